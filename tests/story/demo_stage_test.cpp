// The demo pack's chapter stage: every piece the stage director addresses is there, the cast
// is complete and dressable, every controller offers the 44 states with reachable reaction
// listeners, and chapter 0 uses every kind of stage beat.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#include "app/game.h"
#include "platform/headless/headless_driver.h"
#include "story/char_control.h"
#include "story/main_manager.h"
#include "story/model/story_names.h"
#include "tests/support/demo_fixture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/story_fixture.h"

namespace sg::test {
namespace {

// Boots the demo pack for each test and compares the live stage with the name tables the story
// code uses. The constructor does the booting, so a test body starts with the stage already wired
// and can take it from `stage()`. Problems raised while loading, dressing or animating land in the
// shared `events` log, which is why the tests that act on the stage look for warnings again at
// their end. The last test works differently: it reads the chapter's JSON from the source tree and
// tallies what the nodes contain, without playing them.
class DemoStageTest : public DemoFixture {
protected:
    // The first argument is the skin-chosen flag; with it set the tests start on the stage and not
    // in the skin choice.
    DemoStageTest() { bootDemo(true, 1); }
    static nlohmann::json chapter0() {
        std::ifstream in(std::filesystem::path(SG_SOURCE_DIR) / "content/chapters/chapter0.json");
        return nlohmann::json::parse(in);
    }
};

TEST_F(DemoStageTest, TheSceneLoadsWithoutProblemsAndWiresEveryStagePiece) {
    // The streamed `front()` is evaluated only when the expectation fails, so it is never called
    // on an empty list.
    EXPECT_TRUE(events->of("warning").empty()) << events->of("warning").front();
    MainManager& m = stage();
    EXPECT_TRUE(m.Prefabss && m.CaseForBg && m.Cam && m.PhoneCallEnd && m.CharsRoot && m.CaseAll && m.WardButton &&
                m.Blur && m.EnteringObjects && m.EnteringObject && m.EffectsRoot && m.particles && m.Tap);
    // The order of the boxes matters elsewhere: index 0 is the narrator's, 1 the conversation's
    // and 2 the thought's.
    ASSERT_EQ(m.Cases.size(), 3u);
    for (auto& box : m.Cases) EXPECT_TRUE(box);
    EXPECT_TRUE(m.FirstText && m.NormalText && m.FirstTextThink && m.ThinkText && m.NameTextThink &&
                m.FirstTextConversation && m.ConversationText && m.NameTextConversation);
    EXPECT_TRUE(m.NaratorDialog && m.TextDialog && m.TextDialogPointer && m.ThinkDialog && m.ThinkCloud);
    EXPECT_TRUE(m.Blur->getComponent<Button>());
    EXPECT_FALSE(m.PhoneCallEnd->raycastTarget) << "the cover must not swallow taps";
    // Nothing on the dialogue boxes may take the story's taps.
    for (auto& box : m.Cases) {
        std::vector<Graphic*> graphics;
        box->getComponentsInChildren(graphics, true);
        for (Graphic* g : graphics) EXPECT_FALSE(g->raycastTarget) << g->gameObject().path();
    }
}

TEST_F(DemoStageTest, TheCastIsCompleteAndEveryOneCanBeDressedAndAnimated) {
    MainManager& m = stage();
    const auto& names = characterNames();
    // This has to be an ASSERT, because the loop below uses positions in the name table as indices
    // into `Chars`.
    ASSERT_EQ(m.Chars.size(), names.size());
    // The first cast entry is the exception to the naming rule: its object is called "Char1", so
    // the loop compares object names only from index 1 on.
    EXPECT_EQ(m.Chars[0].Character->gameObject().name(), "Char1");
    for (std::size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(m.Chars[i].NameOfChar, names[i]);
        CharControl* c = m.Chars[i].Character.get();
        ASSERT_NE(c, nullptr);
        if (i > 0) {
            EXPECT_EQ(c->gameObject().name(), names[i]) << "a node dresses an entering character by this name";
        }
        EXPECT_EQ(m.getCharacterPositionInList(names[i]), static_cast<int>(i));
        c->gameObject().setActive(true);
        // Only the first cast entry is checked for outfits per skin. Each skin must bring at least
        // 13, so a choice of skin never leaves her with a shorter wardrobe.
        if (i == 0) {
            ASSERT_GE(c->ClothsForSkin.size(), 2u);
            for (const auto& skin : c->ClothsForSkin) EXPECT_GE(skin->Cloths.size(), 13u);
        }
        m.SetCustomCloth(names[i], 1);
        // Dressing must leave an animator in `AnimCurrect`; the ASSERT guards the dereference on
        // the next line.
        ASSERT_TRUE(c->AnimCurrect);
        const AnimatorController& controller = *c->AnimCurrect->controller;
        std::set<std::string> states;
        for (const auto& s : controller.states) states.insert(s.name);
        for (const std::string& listed : animationNames()) {
            // The star is a mark in the list and not part of the state's name, so it is dropped
            // before the lookup: "ABC*" is searched as "ABC", while "KISS1" stays as it is.
            std::string name;
            for (char ch : listed)
                if (ch != '*') name += ch;
            EXPECT_TRUE(states.contains(name)) << name;
        }
        // Talking is switched through this parameter, and the end of a typed line clears it, so
        // every controller has to declare it.
        EXPECT_TRUE(controller.parameters.contains("isTalking"));
        c->SetBackend(0);
        EXPECT_TRUE(c->AnimCurrect) << "a kiss outfit";
    }
    EXPECT_TRUE(events->of("warning").empty()) << events->of("warning").front();
}

TEST_F(DemoStageTest, EveryReactionReachesItsListener) {
    MainManager& m = stage();
    CharControl& sophia = *m.characterNamed("Sophia");
    sophia.gameObject().setActive(true);
    m.SetCustomCloth("Sophia", 0);
    driver->frames(2);
    for (const std::string& listed : animationNames()) {
        // Only starred names are reactions, the ones expected to hold back clicks until they have
        // played. The star stays on the name passed to `PlayAnimCharacter`.
        if (listed.back() != '*') continue;
        SCOPED_TRACE(listed);
        m.PlayAnimCharacter("Sophia", listed, 0);
        driver->frames(2);
        // The click lock must be up soon after the start and gone once the reaction has had time
        // to finish. A lock that stayed up would mean the listener that releases it was not
        // reached.
        EXPECT_TRUE(m.stopClickForAnimation);
        driver->advance(3);
        EXPECT_FALSE(m.stopClickForAnimation) << "now in " << sophia.AnimCurrect->currentStateName();
    }
    EXPECT_TRUE(events->of("warning").empty()) << events->of("warning").front();
}

TEST_F(DemoStageTest, ChapterZeroUsesEveryKindOfStageBeat) {
    std::set<std::string> used;
    std::set<std::string> backgrounds, animations;
    bool walkInFromLeft = false, walkInFromRight = false, walkOffLeft = false, walkOffRight = false;
    const nlohmann::json chapter = chapter0();
    for (const auto& part : chapter["parts"]) {
        for (const auto& node : part["nodes"]) {
            // `value()` supplies a default for an absent field, but `[]` on const JSON needs the
            // key to exist. `BgName` is therefore read only where `ChangeBg` is set, and such a
            // node must carry it.
            if (node.value("ChangeBg", false)) backgrounds.insert(node["BgName"].get<std::string>());
            for (const auto& c : node.value("Characterrs", nlohmann::json::array())) {
                const float from = c.value("PosStart", 0.0f), to = c.value("PosEnd", 0.0f);
                if (c.value("IsOn", false)) {
                    // A walk-in has to start more than 4 units from the centre and move inwards:
                    // -6 to -2 counts as from the left, -3 to -2 does not. For walk-offs only the
                    // end position is looked at.
                    walkInFromLeft |= from < -4 && to > from;
                    walkInFromRight |= from > 4 && to < from;
                } else {
                    walkOffLeft |= to < -4;
                    walkOffRight |= to > 4;
                }
                if (c.value("Flip", false)) used.insert("flip");
                if (c.value("Layer", 0) != 0) used.insert("layer");
            }
            // Shared by the node's own animation list and the lists of its lines, so both feed the
            // same sets.
            auto cues = [&](const nlohmann::json& list) {
                for (const auto& a : list) {
                    animations.insert(a["Animation"].get<std::string>());
                    if (a.value("Delay", 0.0f) > 0) used.insert("delayed animation");
                }
            };
            cues(node.value("AnimationList", nlohmann::json::array()));
            for (const auto& line : node.value("Texts", nlohmann::json::array())) {
                const auto list = line.value("AnimList", nlohmann::json::array());
                cues(list);
                // The empty list is tested before the thinking flag, so here a line without
                // animations counts as the narrator's whatever its other fields say.
                if (list.empty()) used.insert("narrator");
                else if (line.value("IsThinking", false)) used.insert(line.value("customPositions", false) ? "custom thought" : "thought");
                else used.insert(line.value("customPositions", false) ? "custom speech" : "speech");
            }
            if (node.value("MoveCamera", false)) {
                used.insert(node.value("zoomForPhoneCall", false) ? "phone framing" : "camera move");
                // 5 is the zoom taken for an absent field, so only a different value counts, and
                // only on a node that moves the camera.
                if (node.value("Zoom", 5.0f) != 5.0f) used.insert("zoom");
            }
            if (node.value("IsBlur", false)) used.insert("blur");
            if (node.value("IsEnteringObject", false)) used.insert("entering object");
        }
    }
    EXPECT_TRUE(backgrounds.contains("BED"));
    EXPECT_GE(backgrounds.size(), 3u);
    EXPECT_TRUE(walkInFromLeft && walkInFromRight && walkOffLeft && walkOffRight);
    EXPECT_TRUE(animations.contains("KISS1"));
    bool reaction = false;
    // Names were collected with their star, so the last character tells a reaction from a plain
    // animation.
    for (const auto& a : animations) reaction |= a.back() == '*';
    EXPECT_TRUE(reaction);
    // "custom thought" is collected above but not demanded here; the test over all chapters asks
    // for thoughts placed by hand.
    for (const char* kind : {"flip", "layer", "delayed animation", "narrator", "thought", "speech", "custom speech",
                             "camera move", "zoom", "phone framing", "blur", "entering object"})
        EXPECT_TRUE(used.contains(kind)) << kind;
}

}  // namespace
}  // namespace sg::test
