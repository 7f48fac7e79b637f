// The demo pack's chapter screen laid out around its characters: every outfit says where the
// head is, a bubble waits for a speaker still walking in and then sits clear of her face with
// its tail towards her mouth, and the dress room shows the heroine alone, clear of its
// controls, giving her her size back when it closes; a call line reads at a bubble's size unless
// its box is too small for it, and an Arabic thought reads at the size of the same line spoken.

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/framed_text.h"
#include "platform/stage.h"
#include "platform/utf8.h"
#include "story/bubble_layout.h"
#include "story/char_control.h"
#include "story/head_box.h"
#include "story/main_manager.h"
#include "tests/support/demo_fixture.h"

namespace sg::test {
namespace {

class DemoLayoutTest : public DemoFixture {
protected:
    DemoLayoutTest() {
        bootDemo(true, 2);
        driver->advance(1);  // past the chapter's first background
    }
    CharControl& cast(std::size_t i) { return *stage().Chars[i].Character; }
    Rect headOf(CharControl& c) { return c.item->getComponent<HeadBox>()->canvasRect(*stage().Cam); }
    static Rect rectOf(const RectTransform* r) { return r ? r->worldRect() : Rect{}; }
};

TEST_F(DemoLayoutTest, EveryOutfitDeclaresAHeadAroundItsMouth) {
    MainManager& m = stage();
    for (std::size_t i = 0; i < m.Chars.size(); ++i) {
        CharControl& c = cast(i);
        std::vector<const ClothScriptable*> catalogues{c.Cloth.get()};
        for (const auto& skin : c.ClothsForSkin) catalogues.push_back(skin.get());
        for (const ClothScriptable* catalogue : catalogues) {
            if (!catalogue) continue;
            for (const Cloth& outfit : catalogue->Cloths) {
                const GameObject* root = outfit.PrefabCloth ? outfit.PrefabCloth->root.get() : nullptr;
                ASSERT_NE(root, nullptr) << m.Chars[i].NameOfChar;
                const HeadBox* head = root->getComponent<HeadBox>();
                ASSERT_NE(head, nullptr) << outfit.PrefabCloth.path() << " says nothing of its head";
                // A head of a figure 8.7 units tall: above the shoulders, about as wide as tall.
                EXPECT_GT(head->center.y - head->size.y / 2, 6.5f) << outfit.PrefabCloth.path();
                EXPECT_LT(head->center.y + head->size.y / 2, 9.6f) << outfit.PrefabCloth.path();
                EXPECT_GT(head->size.x, 1.0f) << outfit.PrefabCloth.path();
                EXPECT_LT(std::abs(head->mouth.x - head->center.x), head->size.x / 2) << outfit.PrefabCloth.path();
                EXPECT_LT(std::abs(head->mouth.y - head->center.y), head->size.y / 2) << outfit.PrefabCloth.path();
            }
        }
    }
}

TEST_F(DemoLayoutTest, ABubbleWaitsForItsSpeakerToWalkInThenSitsClearOfEveryFace) {
    MainManager& m = stage();
    m.GoChar(7, 1.5, 1.5, 0, false, 0, true);  // George stands on the right
    m.speakerWalksTo(-1.5, 0);
    m.GoChar(0, -6.5, -1.5, 0, true, 0, true);  // Destiny walks in from the left
    m.SetText("Is it strong? I need something strong this morning.", 0, "Destiny");
    m.setNormalTextDialog(-75, -150, 0, "left");
    driver->frames(2);
    ASSERT_TRUE(cast(0).isWalking());
    EXPECT_TRUE(m.Cases[1]->activeSelf()) << "the speech box is the one shown";
    EXPECT_FALSE(m.TextDialog->gameObject().activeSelf()) << "but its bubble waits while she walks";
    EXPECT_TRUE(m.ConversationText->text.empty()) << "and nothing is typed yet";
    EXPECT_TRUE(m.stopClickForText);
    ASSERT_TRUE(driver->advanceUntil([&] { return !cast(0).isWalking(); }, 5));
    ASSERT_TRUE(driver->advanceUntil([&] { return !m.stopClickForText; }, 5));
    EXPECT_EQ(m.ConversationText->text, "Is it strong? I need something strong this morning.");
    ASSERT_TRUE(m.TextDialog->gameObject().activeSelf());

    const Rect bubble = rectOf(m.TextDialog.get());
    const Rect tag = rectOf(m.NameTextConversation->gameObject().parent()->rectTransform());
    const Rect tail = rectOf(m.TextDialogPointer.get());
    const Rect area = rectOf(m.BubbleArea.get());
    const Rect her = headOf(cast(0)), his = headOf(cast(7));
    for (const Rect& part : {bubble, tag})
        for (const Rect& head : {her, his}) EXPECT_FALSE(overlaps(part, head));
    EXPECT_FALSE(overlaps(tail, his));
    EXPECT_LE(bubble.y + bubble.height, her.y) << "under her chin";
    EXPECT_GE(bubble.x, area.x - 0.5f);
    EXPECT_LE(bubble.x + bubble.width, area.x + area.width + 0.5f);
    // The tail leaves the top edge under her mouth and points up at it.
    const Vec2 mouth = cast(0).item->getComponent<HeadBox>()->canvasMouth(*m.Cam);
    const Rect pointer = rectOf(m.TextDialogPointer.get());
    EXPECT_NEAR(pointer.x + pointer.width / 2, mouth.x, 2);
    EXPECT_NEAR(m.TextDialogPointer->gameObject().transform().rotation(), 180, 0.5);
    EXPECT_LT(pointer.y, bubble.y + bubble.height) << "it starts inside the outline";
    EXPECT_LT(pointer.y + pointer.height, her.y) << "and stops short of her face";
    // The text keeps inside the bubble's padding.
    EXPECT_EQ(m.ConversationText->gameObject().getComponent<FramedText>()->overflow(), "");
}

TEST_F(DemoLayoutTest, ACallLineReadsAtTheBubblesSizeAndShrinksOnlyToFitItsBox) {
    MainManager& m = stage();
    m.OpenPhone("Destiny", "Emma", "destiniroom", "kitchen");
    driver->frames(2);
    const std::string lines[] = {"Hi!", "Huge. Loud. Wonderful.",
                                 "Huge. Loud. Wonderful. A man spilled my coffee and my boss gave me a library.",
                                 "So? Tell me everything! Is the city huge? Are people rude? Did you eat anything "
                                 "at all today, or only coffee again, like last winter?"};
    std::map<std::string, int> sizeIn;  // each line's size in the first party's box
    for (bool first : {true, false}) {
        for (const std::string& line : lines) {
            m.CreatePhoneText(line, first, "", "", 0);
            driver->advance(3);
            GameObject& box = *m.CaseForTextPhone[first ? 0 : 1];
            Text& typed = *box.find("Box/Line")->getComponent<Text>();
            const int bubbleSize = MainManager::dialogFontSize(utf8Length(line));
            const std::string what = std::string(first ? "first" : "second") + " box, \"" + line + "\"";
            ASSERT_EQ(typed.text, line) << what;
            EXPECT_LE(typed.fontSize, bubbleSize) << what;
            // The two parties' boxes hold a line at one size: a call does not jump in size
            // when the other party answers.
            if (first) sizeIn[line] = typed.fontSize;
            else EXPECT_EQ(typed.fontSize, sizeIn[line]) << what;
            const FramedText& frame = *typed.gameObject().getComponent<FramedText>();
            EXPECT_EQ(frame.overflow(), "") << what;
            // Smaller than a bubble's only where one size more would not fit.
            if (typed.fontSize < bubbleSize) {
                const int shown = typed.fontSize;
                typed.fontSize = shown + 1;
                EXPECT_NE(frame.overflow(), "") << what << " at size " << shown + 1;
                typed.fontSize = shown;
            }
        }
    }
}

TEST_F(DemoLayoutTest, EveryLineOfACallReadsAtOneSizeThatFitsEachLineInItsBox) {
    MainManager& m = stage();
    m.OpenPhone("Destiny", "Emma", "destiniroom", "kitchen");
    const std::vector<std::pair<std::string, bool>> call = {
        {"So? Tell me everything! Is the city huge? Are people rude?", false},
        {"Huge. Loud. Wonderful. A man spilled my coffee and my boss gave me a library.", true},
        {"A man? Which man? Is he single? Mum will want a full report.", false},
        {"Goodnight, Emma!", true}};
    m.setCallLines(call);
    driver->frames(2);
    int size = 0;
    for (const auto& [line, first] : call) {
        m.CreatePhoneText(line, first, "", "", 0);
        driver->advance(3);
        Text& typed = *m.CaseForTextPhone[first ? 0 : 1]->find("Box/Line")->getComponent<Text>();
        ASSERT_EQ(typed.text, line);
        if (size == 0) size = typed.fontSize;
        EXPECT_EQ(typed.fontSize, size) << "\"" << line << "\"";
        EXPECT_EQ(typed.gameObject().getComponent<FramedText>()->overflow(), "") << "\"" << line << "\"";
    }
    // The size is the longest line's, not the smallest there is.
    EXPECT_GT(size, 24);
    // Once the call is over, a line takes its own size again.
    m.ClosePhone();
    m.OpenPhone("Destiny", "Emma", "destiniroom", "kitchen");
    m.CreatePhoneText("Goodnight, Emma!", true, "", "", 0);
    driver->advance(3);
    EXPECT_GT(m.CaseForTextPhone[0]->find("Box/Line")->getComponent<Text>()->fontSize, size);
}

TEST_F(DemoLayoutTest, TheDressRoomShowsHerAloneClearOfItsControlsAndGivesHerSizeBack) {
    MainManager& m = stage();
    m.GoChar(0, -1.5, -1.5, 0, true, 0, true);
    m.GoChar(1, 1.5, 1.5, 1, false, 0, true);  // Sophia, nearer than the heroine
    driver->advance(0.2);
    const Vec3 before = cast(0).transform().localScale();
    m.ClothED(true, {}, false);
    ASSERT_TRUE(m.dressRoomOpen());
    driver->advance(1);
    const float backdrop = m.Clothroom[0]->transform().position().z;
    EXPECT_LT(cast(0).transform().position().z, backdrop) << "she stands in front of the room";
    EXPECT_GT(cast(1).transform().position().z, backdrop) << "Sophia is behind it";
    EXPECT_FLOAT_EQ(cast(0).transform().localScale().x, before.x * m.DressRoomScale);
    EXPECT_FALSE(m.GoToHomeButton->activeSelf());
    EXPECT_FALSE(m.Tap->activeSelf()) << "no tap hint: a story tap does nothing here";
    const Rect head = headOf(cast(0));
    std::vector<Graphic*> controls;
    m.Clothroom[1]->child(0)->getComponentsInChildren(controls);
    for (const Graphic* g : controls)
        EXPECT_FALSE(overlaps(rectOf(g->gameObject().rectTransform()), head)) << g->gameObject().path() << " over her head";
    m.selected();
    driver->advance(0.5);
    EXPECT_FALSE(m.dressRoomOpen());
    EXPECT_EQ(cast(0).transform().localScale().x, before.x);
    EXPECT_EQ(cast(0).transform().localScale().y, before.y);
    EXPECT_TRUE(m.GoToHomeButton->activeSelf());
}

}  // namespace
}  // namespace sg::test

namespace sg::test {
namespace {

// The demo's thoughts in a language whose rows a fallback face draws, as tall as their ink.
std::vector<std::string> thoughtsOf(const std::string& catalogue) {
    std::ifstream in(std::filesystem::path(SG_SOURCE_DIR) / "content" / catalogue);
    std::vector<std::string> thoughts;
    std::string line;
    bool thought = false;
    while (std::getline(in, line)) {
        if (line.starts_with("msgid \"")) thought = line.ends_with("_think\"");
        else if (thought && line.starts_with("msgstr \"") && line.size() > 9) thoughts.push_back(line.substr(8, line.size() - 9));
    }
    return thoughts;
}

TEST_F(DemoLayoutTest, AnArabicThoughtReadsAtTheSizeOfTheSameLineSpoken) {
    MainManager& m = stage();
    std::vector<std::string> thoughts;
    for (int k = 1; k <= 5; ++k)
        for (std::string& t : thoughtsOf("Languages/chapter" + std::to_string(k) + "/local_ar.txt")) thoughts.push_back(std::move(t));
    ASSERT_GE(thoughts.size(), 10u);
    for (const std::string& line : thoughts) {
        m.SetText(line, 0, "Destiny");
        driver->advance(4);
        ASSERT_EQ(m.ConversationText->text, line);
        const int spoken = m.ConversationText->fontSize;
        m.SetText(line, 1, "Destiny");
        driver->advance(4);
        ASSERT_EQ(m.ThinkText->text, line);
        // The cloud's oval leaves less room than the bubble's corners: it may cost a size, no more.
        EXPECT_GE(m.ThinkText->fontSize, spoken - 1) << '"' << line << '"';
        EXPECT_EQ(m.ThinkText->gameObject().getComponent<FramedText>()->overflow(), "") << '"' << line << '"';
    }
}

}  // namespace
}  // namespace sg::test
