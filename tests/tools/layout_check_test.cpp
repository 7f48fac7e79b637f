// The screen's layout as the explorer looks at it: a box over a face, a text outside its
// padding or under its box's name tag, a speech tail over its name tag or pointing at a
// neighbour, a name tag nearer a neighbour's head than its speaker's, a speaker's head left off the screen, a head
// past the screen's edge once its walk is over, the tap hint over
// a box's rows or on feet, a dress-room control over the heroine, a label at the screen's side
// and a list drawn outside its viewport are each named; and the demo's chapters, read along
// every path in every language that has their texts, show none of them.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <regex>

#include "home/process_state.h"
#include "platform/framed_text.h"
#include "platform/ui.h"
#include "services/language_codes.h"
#include "services/prefs_manager.h"
#include "services/text_manager.h"
#include "services/tx_loc.h"
#include "story/char_control.h"
#include "story/head_box.h"
#include "story/main_manager.h"
#include "tests/support/demo_fixture.h"
#include "tools/authoring/explorer.h"
#include "tools/authoring/layout_check.h"
#include "tools/authoring/pack.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

bool mentions(const std::vector<std::string>& problems, const std::string& part) {
    for (const auto& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

std::string listed(const std::vector<std::string>& problems) {
    std::string out;
    for (const auto& p : problems) out += "  " + p + "\n";
    return out;
}

class LayoutCheckTest : public test::DemoFixture {
protected:
    LayoutCheckTest() {
        bootDemo(true, 2);
        driver->advance(1);  // past the chapter's first background
        stage().GoChar(0, -1.5, -1.5, 0, true, 0, true);
        driver->advance(0.5);
    }
    // Destiny says "Deal!" in a bubble on her side, with the second of the cast beside her.
    MainManager& destinySpeaksBesideANeighbour() {
        MainManager& m = stage();
        m.GoChar(1, 1.5f, 1.5f, 0, false, 0, true);
        driver->advance(0.5);
        m.SetText("Deal!", 0, "Destiny");
        m.setNormalTextDialog(-75, -150, 0, "left");
        driver->advance(2);
        return m;
    }
};

TEST_F(LayoutCheckTest, NamesABoxOverAFace) {
    MainManager& m = stage();
    m.SetText("The whole city below, and not a sound.", 2, "");
    m.setNaratorDialog(150);
    driver->advance(1);
    EXPECT_TRUE(stageLayoutProblems(m).empty()) << listed(stageLayoutProblems(m));
    m.setNaratorDialog(900);
    driver->frames(1);
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "the narrator box of \"The whole city below")) << listed(stageLayoutProblems(m));
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "meets Destiny's head")) << listed(stageLayoutProblems(m));
}

TEST_F(LayoutCheckTest, NamesATextThatLeavesItsPadding) {
    MainManager& m = stage();
    m.SetText("Fine.", 0, "Destiny");
    m.setNormalTextDialog(-75, -150, 0, "left");
    driver->advance(1);
    EXPECT_TRUE(stageLayoutProblems(m).empty()) << listed(stageLayoutProblems(m));
    // A label that cannot shrink, given far more than its bubble holds.
    Text& typed = *m.ConversationText;
    typed.text = std::string(60, 'x') + std::string(" and so on and so forth") + std::string(400, ' ') + "end";
    for (int i = 0; i < 30; ++i) typed.text += " word";
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "outside the padding of its frame")) << listed(stageLayoutProblems(m));
}

TEST_F(LayoutCheckTest, NamesAListDrawnOutsideItsViewport) {
    MainManager& m = stage();
    // The chat's column scrolls behind the phone's screen, which clips it.
    m.EDSms(true);
    for (int i = 0; i < 6; ++i) {
        m.CreateSms("Message " + std::to_string(i), i % 2 ? "Destiny" : "Sophia", i % 2 == 1, 0);
        driver->advance(0.7);
    }
    EXPECT_NE(m.CaseForSmss->parent()->getComponent<RectMask>(), nullptr);
    EXPECT_TRUE(stageLayoutProblems(m).empty()) << listed(stageLayoutProblems(m));
    m.EDSms(false);
    // A scroll view whose content is taller than it: drawn outside it until a mask clips it.
    GameObject& canvas = *m.CaseAll->parent();
    GameObject& view = canvas.createChild("List");
    auto& viewRect = view.addComponent<RectTransform>();
    viewRect.anchoredPosition = {0, 0};
    viewRect.sizeDelta = {300, 200};
    auto& scroll = view.addComponent<ScrollRect>();
    GameObject& content = view.createChild("Content");
    auto& contentRect = content.addComponent<RectTransform>();
    contentRect.sizeDelta = {300, 600};
    content.addComponent<Image>().raycastTarget = false;
    scroll.content = Ref<RectTransform>(contentRect);
    driver->frames(1);
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "outside the viewport")) << listed(stageLayoutProblems(m));
    view.addComponent<RectMask>();
    EXPECT_FALSE(mentions(stageLayoutProblems(m), "outside the viewport")) << listed(stageLayoutProblems(m));
}

TEST_F(LayoutCheckTest, NamesARowUnderItsBoxsNameTag) {
    MainManager& m = stage();
    struct Case {
        const char* what;
        int which;  // as SetText takes it
        std::function<void()> place;
        Text* label;
        Text* name;
    };
    const Case cases[] = {
        {"speech bubble", 0, [&] { m.setNormalTextDialog(-75, -150, 0, "left"); }, m.ConversationText.get(),
         m.NameTextConversation.get()},
        {"thought bubble", 1, [&] { m.setThinkDialog(-75, -150, 0, "left"); }, m.ThinkText.get(), m.NameTextThink.get()},
    };
    for (const Case& c : cases) {
        m.SetText("Fine, thank you, and a second row of words to come.", c.which, "Destiny");
        c.place();
        driver->advance(2);
        const std::string named = "of the " + std::string(c.what);
        ASSERT_TRUE(c.label && c.name && c.label->gameObject().activeInHierarchy()) << c.what;
        EXPECT_FALSE(mentions(stageLayoutProblems(m), "meets its name tag")) << c.what << "\n" << listed(stageLayoutProblems(m));
        // The tag let down onto the first row.
        RectTransform& tag = *c.name->gameObject().parent()->rectTransform();
        const Rect row = c.label->shownRows().front().rect;
        const Rect plate = tag.worldRect();
        tag.anchoredPosition.y -= plate.y - row.y;
        EXPECT_TRUE(mentions(stageLayoutProblems(m), named + " of \"Fine, thank you")) << c.what << "\n" << listed(stageLayoutProblems(m));
        EXPECT_TRUE(mentions(stageLayoutProblems(m), "meets its name tag")) << c.what << "\n" << listed(stageLayoutProblems(m));
    }
}

TEST_F(LayoutCheckTest, NamesASpeechTailOverItsNameTag) {
    MainManager& m = stage();
    m.SetText("Deal!", 0, "Destiny");
    m.setNormalTextDialog(-75, -150, 0, "left");
    driver->advance(2);
    EXPECT_FALSE(mentions(stageLayoutProblems(m), "meets its name tag")) << listed(stageLayoutProblems(m));
    // The tag slid along the bubble's top edge onto the tail.
    RectTransform& tag = *m.NameTextConversation->gameObject().parent()->rectTransform();
    tag.anchoredPosition.x += m.TextDialogPointer->worldRect().center().x - tag.worldRect().center().x;
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "of the speech bubble of \"Deal!\" meets its name tag"))
        << listed(stageLayoutProblems(m));
}

TEST_F(LayoutCheckTest, NamesANameTagNearerANeighboursHeadThanItsSpeakers) {
    ASSERT_GT(stage().Chars.size(), 1u);
    MainManager& m = destinySpeaksBesideANeighbour();
    const std::string neighbour = m.Chars[1].NameOfChar;
    EXPECT_FALSE(mentions(stageLayoutProblems(m), "lies nearer")) << listed(stageLayoutProblems(m));
    // The tag slid along the bubble's top edge to the neighbour's side.
    const Rect other = m.Chars[1].Character->item->getComponent<HeadBox>()->canvasRect(*m.Cam);
    RectTransform& tag = *m.NameTextConversation->gameObject().parent()->rectTransform();
    tag.anchoredPosition.x += other.center().x - tag.worldRect().center().x;
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "of the speech bubble of \"Deal!\" lies nearer " + neighbour + "'s head"))
        << listed(stageLayoutProblems(m));
}

TEST_F(LayoutCheckTest, NamesASpeechTailThatPointsAtANeighbour) {
    ASSERT_GT(stage().Chars.size(), 1u);
    MainManager& m = destinySpeaksBesideANeighbour();
    const std::string neighbour = m.Chars[1].NameOfChar;
    EXPECT_FALSE(mentions(stageLayoutProblems(m), "points at")) << listed(stageLayoutProblems(m));
    // The tail slid along the bubble's edge under the neighbour's mouth.
    const Vec2 mouth = m.Chars[1].Character->item->getComponent<HeadBox>()->canvasMouth(*m.Cam);
    RectTransform& tail = *m.TextDialogPointer;
    tail.anchoredPosition.x += mouth.x - tail.worldRect().center().x;
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "the tail of the speech bubble of \"Deal!\" points at"))
        << listed(stageLayoutProblems(m));
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "nearer " + neighbour + "'s mouth than Destiny's"))
        << listed(stageLayoutProblems(m));
}

TEST_F(LayoutCheckTest, NamesASpeakerWhoseHeadTheCameraLeavesOut) {
    MainManager& m = stage();
    struct Case {
        const char* what;
        int which;  // as SetText takes it
        std::function<void()> place;
    };
    const Case cases[] = {
        {"speech", 0, [&] { m.setNormalTextDialog(-75, -150, 0, "left"); }},
        {"thought", 1, [&] { m.setThinkDialog(-75, -150, 0, "left"); }},
    };
    GameObject& camera = m.Cam->gameObject();
    const Vec3 framing = camera.transform().localPosition();
    const float size = m.Cam->orthographicSize;
    for (const Case& c : cases) {
        camera.transform().setLocalPosition(framing);
        m.Cam->orthographicSize = size;
        m.SetText("Page 31... a pavilion made of glass.", c.which, "Destiny");
        c.place();
        driver->advance(2);
        EXPECT_FALSE(mentions(stageLayoutProblems(m), "lies off the screen")) << c.what << "\n" << listed(stageLayoutProblems(m));
        // A close-up on her lower half.
        camera.transform().setLocalPosition({framing.x - 1.5f, -2.5f, framing.z});
        m.Cam->orthographicSize = 2.5f;
        driver->frames(1);
        EXPECT_TRUE(mentions(stageLayoutProblems(m), "Destiny's head")) << c.what << "\n" << listed(stageLayoutProblems(m));
        EXPECT_TRUE(mentions(stageLayoutProblems(m), "lies off the screen")) << c.what << "\n" << listed(stageLayoutProblems(m));
    }
    camera.transform().setLocalPosition(framing);
    m.Cam->orthographicSize = size;
}

TEST_F(LayoutCheckTest, NamesAHeadThatReachesPastTheScreensEdgeOnceHerWalkIsOver) {
    MainManager& m = stage();
    CharControl& heroine = *m.Chars.front().Character;
    struct Case {
        const char* what;
        float from, to;  // her walk, in stage units
        bool named;
    };
    const Case cases[] = {
        {"standing left of centre", -1.2f, -1.2f, false},
        {"standing at the left edge", -3.0f, -3.0f, true},
        {"standing at the right edge", 3.0f, 3.0f, true},
        {"walking in past the edge", -6.5f, -1.2f, false},
        {"off the stage", CharControl::offStageX, CharControl::offStageX, false},
    };
    // Both looks of the heroine: the curly hair is the wider head.
    for (int skin : {0, 1}) {
        PrefsManager::setMainCharacterSkin(skin);
        heroine.SetCloth(0);
        for (const Case& c : cases) {
            m.GoChar(0, c.from, c.to, 0, true, 0, true);
            driver->frames(2);
            EXPECT_EQ(mentions(stageLayoutProblems(m), "Destiny's head"), c.named)
                << "skin " << skin << ", " << c.what << "\n" << listed(stageLayoutProblems(m));
            EXPECT_EQ(mentions(stageLayoutProblems(m), "reaches past the edge of the screen"), c.named)
                << "skin " << skin << ", " << c.what << "\n" << listed(stageLayoutProblems(m));
            ASSERT_TRUE(driver->advanceUntil([&] { return !heroine.isWalking(); }, 10));
        }
    }
    PrefsManager::setMainCharacterSkin(0);
    heroine.SetCloth(0);
}

TEST_F(LayoutCheckTest, TheTapHintHangsOnTheBoxBeingReadAndIsNamedOverItsRowsOrOnFeet) {
    MainManager& m = stage();
    m.SetText("The whole city below, and not a sound.", 2, "");
    m.setNaratorDialog(500);
    driver->advance(3);
    ASSERT_TRUE(m.storyTapWouldAct()) << "the line is read: a tap moves the story on";
    EXPECT_TRUE(stageLayoutProblems(m).empty()) << listed(stageLayoutProblems(m));
    // The game puts it under the box, a clear gap from its frame, within the box's width.
    const Rect box = m.NaratorDialog->worldRect();
    RectTransform& hint = *m.Tap->rectTransform();
    EXPECT_NEAR(hint.worldRect().y + hint.worldRect().height, box.y - MainManager::tapHintGap, 1);
    EXPECT_GT(hint.worldRect().x, box.x);
    EXPECT_LT(hint.worldRect().x + hint.worldRect().width, box.x + box.width);
    // Hung on the box's edge, it is named for touching the frame.
    const Vec2 placed = hint.anchoredPosition;
    hint.anchoredPosition = placed + Vec2{0, box.y - hint.worldRect().center().y};
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "of the narrator box's frame")) << listed(stageLayoutProblems(m));
    hint.anchoredPosition = placed;
    // Moved onto the box's text (the check looks before the game places it again).
    Text* line = nullptr;
    for (Text* label : [&] { std::vector<Text*> l; m.NaratorDialog->gameObject().getComponentsInChildren(l); return l; }())
        if (!label->shownRows().empty()) line = label;
    ASSERT_NE(line, nullptr);
    const Rect row = line->shownRows().front().rect;
    hint.anchoredPosition = hint.anchoredPosition + Vec2{row.center().x - hint.worldRect().center().x, row.center().y - hint.worldRect().center().y};
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "the tap hint")) << listed(stageLayoutProblems(m));
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "meets row 1")) << listed(stageLayoutProblems(m));

    // Without a box it finds a place between the feet at the foot of the screen.
    m.Cases[0]->setActive(false);
    driver->frames(1);
    ASSERT_TRUE(m.storyTapWouldAct());
    EXPECT_TRUE(stageLayoutProblems(m).empty()) << listed(stageLayoutProblems(m));
    // The stage shows its cast from the knees up: she is lifted until her feet are in view.
    Transform& figure = m.Chars[0].Character->transform();
    const Vec3 at = figure.position();
    figure.setPosition({at.x, -4.9f, at.z});
    driver->frames(1);
    const Rect feet = m.Chars[0].Character->item->getComponent<HeadBox>()->canvasFeetRect(*m.Cam);
    hint.anchoredPosition = hint.anchoredPosition + Vec2{feet.center().x - hint.worldRect().center().x, feet.center().y - hint.worldRect().center().y};
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "meets Destiny's feet")) << listed(stageLayoutProblems(m));
}

TEST_F(LayoutCheckTest, NamesADressRoomControlOverAnyPartOfTheHeroine) {
    MainManager& m = stage();
    m.ClothED(true, {}, false);
    driver->advance(2);  // the camera's framing done
    ASSERT_TRUE(m.dressRoomOpen());
    EXPECT_TRUE(stageLayoutProblems(m).empty()) << listed(stageLayoutProblems(m));
    // The buy button moved beside her knees, well below her head: her hem is behind it.
    GameObject* buy = m.Buttons.size() > 2 ? m.Buttons[2].get() : nullptr;
    ASSERT_NE(buy, nullptr);
    buy->setActive(true);
    RectTransform& rect = *buy->rectTransform();
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.pivot = {0, 0};
    rect.anchoredPosition = {40, 300};
    driver->frames(1);
    EXPECT_TRUE(mentions(stageLayoutProblems(m), "the dress room's Buy")) << listed(stageLayoutProblems(m));
}

TEST_F(LayoutCheckTest, TheTapHintHoldsItsWordsInEveryLanguage) {
    MainManager& m = stage();
    GameObject& hint = *m.Tap;
    hint.setActive(true);
    tx_LOC* words = hint.getComponentInChildren<tx_LOC>(true);
    ASSERT_NE(words, nullptr);
    for (std::string_view code : languageCodes) {
        TxtUIMng::LoadLanguage("local_" + std::string(code));
        words->Show("tap_to_continue");
        driver->frames(1);
        const Text* label = words->gameObject().getComponent<Text>();
        EXPECT_EQ(label->text, TxtUIMng::GetText("tap_to_continue")) << code;
        EXPECT_FALSE(mentions(stageLayoutProblems(m), "of Canvas/Tap")) << code << "\n" << listed(stageLayoutProblems(m));
    }
    TxtUIMng::LoadLanguage("local_en");
}

TEST_F(LayoutCheckTest, NamesALabelAtTheScreensSide) {
    MainManager& m = stage();
    GameObject& canvas = *m.CaseAll->parent();
    // A list whose content may run past the screen's sides (a carousel's pages peek in).
    GameObject& view = canvas.createChild("Pages");
    view.addComponent<RectTransform>().sizeDelta = {720, 200};
    view.addComponent<RectMask>();
    GameObject& pages = view.createChild("Content");
    auto& pagesRect = pages.addComponent<RectTransform>();
    pagesRect.sizeDelta = {2000, 200};
    view.addComponent<ScrollRect>().content = Ref<RectTransform>(pagesRect);
    struct Case {
        const char* what;
        GameObject* parent;
        float x;      // the label's centre from the screen's
        float width;  // its rectangle's
        bool named;
    };
    const Case cases[] = {
        {"clear of both sides", &canvas, 0, 600, false},
        {"centred but as wide as the screen", &canvas, 0, 720, true},
        {"reaching the right side", &canvas, 200, 400, true},
        {"reaching past the left side", &canvas, -250, 400, true},
        {"off the screen altogether", &canvas, 1000, 400, false},
        {"in a list past the side", &pages, 200, 400, false},
    };
    for (const Case& c : cases) {
        GameObject& label = c.parent->createChild("Label");
        auto& rect = label.addComponent<RectTransform>();
        rect.anchoredPosition = {c.x, 0};
        rect.sizeDelta = {c.width, 60};
        Text& text = label.addComponent<Text>();
        text.alignment = TextAnchor::MiddleCenter;
        // Short words, more than a row holds: the first row fills its rectangle's width.
        text.text.clear();
        for (int i = 0; i < 60; ++i) text.text += "m ";
        text.raycastTarget = false;
        driver->frames(1);
        EXPECT_EQ(mentions(stageLayoutProblems(m), "units of the screen's side"), c.named)
            << c.what << "\n" << listed(stageLayoutProblems(m));
        label.setActive(false);
    }
}

// ---- the demo's chapters ----------------------------------------------------------------------

struct Reading {
    int chapter;
    std::string language;
    int skin = 0;  // the heroine's look
};

std::string readingName(const Reading& r) {
    return "chapter" + std::to_string(r.chapter) + "_" + r.language + (r.skin ? "_skin" + std::to_string(r.skin) : "");
}

void PrintTo(const Reading& r, std::ostream* os) { *os << readingName(r); }

// Every chapter of the demo with every language that has its texts.
std::vector<Reading> demoReadings() {
    const fs::path content = fs::path(SG_SOURCE_DIR) / "content";
    std::vector<Reading> readings;
    const std::regex name("local_([a-z]{2})\\.txt");
    for (int chapter = 0; fs::exists(content / "chapters" / ("chapter" + std::to_string(chapter) + ".json")); ++chapter) {
        const fs::path texts = content / "Languages" / ("chapter" + std::to_string(chapter + 1));
        if (!fs::is_directory(texts)) continue;
        std::vector<std::string> languages;
        for (const auto& file : fs::directory_iterator(texts)) {
            std::smatch m;
            const std::string filename = file.path().filename().string();
            if (std::regex_match(filename, m, name)) languages.push_back(m[1]);
        }
        std::sort(languages.begin(), languages.end());
        for (const auto& language : languages) readings.push_back({chapter, language});
    }
    return readings;
}

// Every path of a chapter read to its end; the layout problems its runs saw, those `kept` says.
std::vector<std::string> exploredProblems(const Reading& reading, const std::function<bool(const std::string&)>& kept) {
    ExploreOptions options;
    options.packs = {fs::path(SG_SOURCE_DIR) / "content"};
    options.chapter = reading.chapter;
    options.language = reading.language;
    options.skin = reading.skin;
    options.jobs = 2;
    std::string error;
    auto report = explore(options, error);
    EXPECT_TRUE(report) << error;
    if (!report) return {};
    EXPECT_FALSE(report->runs.empty());
    std::vector<std::string> problems;
    for (const auto& run : report->runs) {
        EXPECT_TRUE(run.outcome == PathRun::Outcome::End || run.outcome == PathRun::Outcome::Merged)
            << outcomeName(run.outcome) << ": " << run.detail;
        for (const auto& p : run.layout)
            if (kept(p)) problems.push_back(p);
    }
    return problems;
}

class DemoLayout : public ::testing::TestWithParam<Reading> {};

TEST_P(DemoLayout, NoPathShowsABoxOverAFaceATextOutOfItsPaddingOrAListOutOfItsViewport) {
    const auto problems = exploredProblems(GetParam(), [](const std::string&) { return true; });
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

// The heroine's curly-haired look has the widest head: the staging keeps it on the screen too
// (where the heads stand is the same in every language).
class DemoStagingWidestHead : public ::testing::TestWithParam<int> {};

TEST_P(DemoStagingWidestHead, KeepsEveryHeadWithinTheScreen) {
    const auto problems = exploredProblems({GetParam(), "en", 1}, [](const std::string& p) {
        return p.find("reaches past the edge of the screen") != std::string::npos;
    });
    EXPECT_TRUE(problems.empty()) << listed(problems);
}

INSTANTIATE_TEST_SUITE_P(Demo, DemoStagingWidestHead, ::testing::Range(0, 5),
                         [](const ::testing::TestParamInfo<int>& info) { return "chapter" + std::to_string(info.param); });

INSTANTIATE_TEST_SUITE_P(Demo, DemoLayout, ::testing::ValuesIn(demoReadings()),
                         [](const ::testing::TestParamInfo<Reading>& info) { return readingName(info.param); });

TEST(DemoLayoutReadings, CoverEveryChapterInEnglishAndTheTranslatedOnesInTheirLanguages) {
    const auto readings = demoReadings();
    auto has = [&](int chapter, const std::string& language) {
        return std::any_of(readings.begin(), readings.end(),
                           [&](const Reading& r) { return r.chapter == chapter && r.language == language; });
    };
    EXPECT_TRUE(has(0, "en") && has(0, "de") && has(0, "ar"));
    EXPECT_TRUE(has(4, "en"));
}

}  // namespace
}  // namespace sg
