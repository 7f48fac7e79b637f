// The demo pack's choice, call and chat panels: every piece the stage addresses is there with
// the layout it relies on, nothing on the call or chat screen takes the story's taps, the
// ringing buttons can be tapped, and every answer, question, call line, message and dialogue
// line of the demo chapters fits its box in every language the chapter has.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/event_system.h"
#include "platform/headless/headless_driver.h"
#include "platform/resources.h"
#include "platform/utf8.h"
#include "services/text_catalogue.h"
#include "services/text_manager.h"
#include "story/main_manager.h"
#include "tests/support/demo_fixture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/story_fixture.h"

namespace sg::test {
namespace {

using nlohmann::json;

class DemoPanelsTest : public DemoFixture {
protected:
    DemoPanelsTest() { bootDemo(true, 1); }
    Engine& engine() { return game->engine(); }
    static Text* labelIn(GameObject* object) { return object ? object->getComponentInChildren<Text>(true) : nullptr; }
    // Whether `text` fits the label's rectangle when laid out in it.
    static bool fits(Text& label, const std::string& text) {
        label.text = text;
        label.forceLayout();
        return label.preferredHeight() <= label.gameObject().rectTransform()->size().y + 0.5f;
    }
    // Every text of `field` in the chapter file, as its key.
    static std::vector<std::string> keysOf(const json& node, const std::string& field) {
        std::vector<std::string> out;
        if (node.is_object()) {
            for (auto it = node.begin(); it != node.end(); ++it) {
                if (it.key() == field && it.value().is_string()) out.push_back(it.value().get<std::string>());
                for (auto& k : keysOf(it.value(), field)) out.push_back(k);
            }
        } else if (node.is_array()) {
            for (const auto& item : node)
                for (auto& k : keysOf(item, field)) out.push_back(k);
        }
        return out;
    }
    static json chapter(int n) {
        std::ifstream in(std::filesystem::path(SG_SOURCE_DIR) / ("content/chapters/chapter" + std::to_string(n) + ".json"));
        return json::parse(in);
    }
    static TextTable catalogue(int chapter, const std::string& language) {
        TextTable table;
        std::ifstream in(std::filesystem::path(SG_SOURCE_DIR) /
                         ("content/Languages/chapter" + std::to_string(chapter + 1) + "/local_" + language + ".txt"));
        if (!in) return table;
        std::stringstream text;
        text << in.rdbuf();
        parseCatalogue(text.str(), CatalogueKind::Chapter, table);
        return table;
    }
};

TEST_F(DemoPanelsTest, EveryPanelPieceIsThereWithTheLayoutTheStageUses) {
    MainManager& m = stage();
    ASSERT_TRUE(m.ChoiceUI && m.CaseForChoices && m.ChoiceTemplate && m.ChoiceTemplateFree && m.QuestionChoice &&
                m.NoQuestionName);
    ASSERT_TRUE(m.PhoneUI && m.IncommingPhone && m.SmsPanel && m.CaseForSmss && m.IncommingSms && m.SmsCharacterName &&
                m.UnknownImage);
    ASSERT_EQ(m.CaseForPhoneBg.size(), 2u);
    ASSERT_EQ(m.CaseForTextPhone.size(), 2u);
    ASSERT_EQ(m.PositionPhone.size(), 2u);
    ASSERT_EQ(m.SmsPrefabs.size(), 2u);
    for (GameObject* panel : {m.ChoiceUI.get(), m.PhoneUI.get(), m.SmsPanel.get(), &m.IncommingPhone->gameObject(),
                              &m.IncommingSms->gameObject()})
        EXPECT_FALSE(panel->activeSelf()) << panel->path() << " starts hidden";

    // Answers: a button with an animator that has the picked state, the label in child 0; the
    // priced one's badge (child 1) hidden, with its label in child 0.
    for (const Template* t : {m.ChoiceTemplate.get(), m.ChoiceTemplateFree.get()}) {
        SCOPED_TRACE(t->name());
        GameObject& root = *t->root;
        EXPECT_TRUE(root.getComponent<Button>());
        ASSERT_TRUE(root.getComponent<Animator>());
        EXPECT_TRUE(root.getComponent<Animator>()->controller->state(MainManager::choicePickedState));
        EXPECT_TRUE(labelIn(root.child(0)));
    }
    GameObject* badge = m.ChoiceTemplate->root->child(1);
    ASSERT_NE(badge, nullptr);
    EXPECT_FALSE(badge->activeSelf());
    EXPECT_TRUE(labelIn(badge->child(0)));
    EXPECT_TRUE(labelIn(m.QuestionChoice.get()) && labelIn(m.QuestionChoice->child(1)) && labelIn(m.NoQuestionName.get()));

    // Bubbles: the message label in child 1, the sender picture in child 2.
    for (const auto& bubble : m.SmsPrefabs) {
        ASSERT_TRUE(bubble);
        EXPECT_TRUE(bubble->root->child(1) && bubble->root->child(1)->getComponent<Text>());
        EXPECT_TRUE(bubble->root->child(2) && bubble->root->child(2)->getComponent<Image>());
    }
    // Line boxes: the full line on the box, the typed line in child 0's child 0, the name in
    // child 1's child 0.
    for (const auto& box : m.CaseForTextPhone) {
        ASSERT_TRUE(box);
        EXPECT_TRUE(box->getComponent<Text>());
        EXPECT_TRUE(box->child(0) && box->child(0)->child(0) && box->child(0)->child(0)->getComponent<Text>());
        EXPECT_TRUE(box->child(1) && box->child(1)->child(0) && box->child(1)->child(0)->getComponent<Text>());
    }
    EXPECT_TRUE(events->of("warning").empty()) << events->of("warning").front();
}

TEST_F(DemoPanelsTest, TheCallAndChatScreensLetTheStorysTapsThroughAndTheRingingButtonsCanBeTapped) {
    MainManager& m = stage();
    for (GameObject* screen : {m.PhoneUI.get(), m.SmsPanel.get()}) {
        std::vector<Graphic*> graphics;
        screen->getComponentsInChildren(graphics, true);
        for (Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << g->gameObject().path();
    }
    for (const auto& bubble : m.SmsPrefabs) {
        std::vector<Graphic*> graphics;
        bubble->root->getComponentsInChildren(graphics, true);
        for (Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << bubble->name();
    }
    m.PhoneUI->setActive(true);
    m.SmsPanel->setActive(true);
    const Vec2 storyPoint = m.GlobalClickButton->gameObject().rectTransform()->worldRect().center();
    EXPECT_EQ(engine().eventSystem().clickTargetAt(storyPoint), &m.GlobalClickButton->gameObject());
    for (Button* ring : {m.IncommingPhone.get(), m.IncommingSms.get()}) {
        ring->gameObject().setActive(true);
        EXPECT_EQ(engine().eventSystem().clickTargetAt(ring->gameObject().rectTransform()->worldRect().center()),
                  &ring->gameObject());
        EXPECT_EQ(engine().eventSystem().clickTargetAt(storyPoint), &m.GlobalClickButton->gameObject())
            << "the story's tap point stays free of the ringing button";
        ring->gameObject().setActive(false);
    }
}

TEST_F(DemoPanelsTest, ARingingButtonDimsTheStageAndNamesTheCallerAndTheKindOfCall) {
    MainManager& m = stage();
    auto inside = [](const Rect& inner, const Rect& outer) {
        return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && inner.x + inner.width <= outer.x + outer.width + 0.5f &&
               inner.y + inner.height <= outer.y + outer.height + 0.5f;
    };
    auto apart = [](const Rect& a, const Rect& b) {
        return a.x + a.width <= b.x || b.x + b.width <= a.x || a.y + a.height <= b.y || b.y + b.height <= a.y;
    };
    for (const auto& [ring, key] : {std::pair{m.IncommingPhone, "call_incoming"}, std::pair{m.IncommingSms, "sms_incoming"}}) {
        GameObject& button = ring->gameObject();
        SCOPED_TRACE(button.name());
        m.setRingingName(ring, "Emma");
        button.setActive(true);
        GameObject* dim = button.child(0);
        GameObject* icon = button.child(2);
        GameObject* caller = button.child(3);
        GameObject* kind = button.child(4);
        ASSERT_TRUE(dim && icon && caller && kind);
        // The dim, drawn first, covers the whole screen and takes no tap.
        ASSERT_TRUE(dim->getComponent<Image>());
        EXPECT_FALSE(dim->getComponent<Image>()->raycastTarget);
        EXPECT_GT(dim->getComponent<Image>()->color.a, 0.3f);
        EXPECT_TRUE(inside(button.parent()->rectTransform()->worldRect(), dim->rectTransform()->worldRect()));
        // The caller's name on its plate, the kind of call in the interface language above the icon.
        EXPECT_TRUE(caller->activeSelf());
        EXPECT_EQ(labelIn(caller)->text, "Emma");
        ASSERT_TRUE(labelIn(kind));
        EXPECT_EQ(labelIn(kind)->text, TxtUIMng::GetText(key));
        EXPECT_NE(labelIn(kind)->text, key);
        const Rect kindRect = kind->rectTransform()->worldRect();
        EXPECT_TRUE(apart(kindRect, icon->rectTransform()->worldRect()));
        EXPECT_TRUE(apart(kindRect, caller->rectTransform()->worldRect()));
        EXPECT_TRUE(apart(icon->rectTransform()->worldRect(), caller->rectTransform()->worldRect()));
        button.setActive(false);
    }
}

TEST_F(DemoPanelsTest, EveryTextOfTheDemoChaptersFitsItsBox) {
    MainManager& m = stage();
    GameObject& answers = *m.CaseForChoices;
    GameObject& free = engine().instantiate(*m.ChoiceTemplateFree->root, answers);
    GameObject& priced = engine().instantiate(*m.ChoiceTemplate->root, answers);
    GameObject& mine = engine().instantiate(*m.SmsPrefabs[0]->root, *m.CaseForSmss);
    GameObject& other = engine().instantiate(*m.SmsPrefabs[1]->root, *m.CaseForSmss);
    struct Box {
        const char* field;
        std::vector<Text*> labels;
    };
    const std::vector<Box> boxes = {
        {"TextToSet", {labelIn(free.child(0)), labelIn(priced.child(0))}},  // the answers' keys (below)
        {"QuestionChoice", {labelIn(m.QuestionChoice.get())}},
        {"PhoneText", {labelIn(m.CaseForTextPhone[0]->child(0)), labelIn(m.CaseForTextPhone[1]->child(0))}},
        {"SmsText", {labelIn(mine.child(1)), labelIn(other.child(1))}},
    };
    int checked = 0;
    for (int n = 0; n <= 4; ++n) {
        const json file = chapter(n);
        for (const char* language : {"en", "de", "ar"}) {
            const TextTable table = catalogue(n, language);
            if (table.empty()) continue;
            for (const Box& box : boxes) {
                std::vector<std::string> keys = keysOf(file, box.field);
                if (std::string(box.field) == "TextToSet") {
                    // Only the answers' labels: the keys inside Choices.
                    std::vector<std::string> onlyAnswers;
                    for (const auto& part : file["parts"])
                        for (const auto& node : part["nodes"])
                            for (const auto& c : node.value("Choices", json::array()))
                                onlyAnswers.push_back(c["TextToSet"].get<std::string>());
                    keys = onlyAnswers;
                }
                for (const auto& key : keys) {
                    const std::string text = lookupText(&table, key);
                    for (Text* label : box.labels) {
                        ASSERT_NE(label, nullptr) << box.field;
                        EXPECT_TRUE(fits(*label, text))
                            << "chapter " << n << " " << language << " " << box.field << " '" << text << "' in "
                            << label->gameObject().path();
                        ++checked;
                    }
                }
            }
        }
    }
    EXPECT_GT(checked, 100);
}

// The dialogue boxes hold their whole line at once (the typed label fills up inside the same
// rectangle): narrator lines, thoughts and speech, by the chapter keys' endings (_narr, _think,
// a speaker's name), and the dress room's follow-up question and its answers.
TEST_F(DemoPanelsTest, EveryDialogueLineOfTheDemoChaptersFitsItsBox) {
    MainManager& m = stage();
    Text* narrator = m.FirstText.get();
    Text* thought = m.FirstTextThink.get();
    Text* speech = m.FirstTextConversation.get();
    ASSERT_TRUE(narrator && thought && speech);
    int checked = 0;
    for (int n = 0; n <= 4; ++n) {
        const json file = chapter(n);
        std::vector<std::string> lines;
        for (const auto& part : file["parts"])
            for (const auto& node : part["nodes"])
                for (const auto& line : node.value("Texts", json::array())) {
                    lines.push_back(line["TextToSet"]);
                    // The narrator's box grows upwards from where the line puts it, at most to its
                    // authored height: it stays below the wallet bar at the top (100 units).
                    const float at = line.value("naratorVerticalPosition", 150.0f);
                    EXPECT_LE(at + m.NaratorDialog->size().y, 1280.0f - 100.0f)
                        << "chapter " << n << " " << line["TextToSet"] << " puts the narrator's box too high";
                }
        ASSERT_FALSE(lines.empty()) << "chapter " << n;
        for (const char* language : {"en", "de", "ar"}) {
            const TextTable table = catalogue(n, language);
            if (table.empty()) continue;
            for (const auto& key : lines) {
                Text* box = key.ends_with("_narr") ? narrator : key.ends_with("_think") ? thought : speech;
                const std::string text = lookupText(&table, key);
                EXPECT_NE(text, key) << "chapter " << n << " " << language << " has no text for " << key;
                box->fontSize = MainManager::lineFontSize(box == narrator, utf8Length(text));  // as the stage sets it
                EXPECT_TRUE(fits(*box, text))
                    << "chapter " << n << " " << language << " " << key << " '" << text << "' in " << box->gameObject().path();
                ++checked;
            }
        }
    }
    EXPECT_GT(checked, 400);
}

}  // namespace
}  // namespace sg::test
