// The main character's skin choice: it holds the story back on a fresh save, shows exactly one
// preview and a tinted swatch per skin, stores the confirmed skin for good, dresses her from
// that skin's catalogue and starts the chapter once; a chosen skin skips it.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "services/prefs_manager.h"
#include "tests/support/wardrobe_fixture.h"

namespace sg::test {
namespace {

using Strings = std::vector<std::string>;

// The tests follow the choice from a save without one: the constructor prepares the store and a
// two-node chapter, start opens the panel, a swatch tap changes only the preview, and the confirm
// button writes to the store and releases the chapter. Two keys work together:
// mainCharacterSkinSelected tells whether a choice was made, MainCharacterSkin which skin it was.
// Preparation has to come before start. Results are read from the panel's objects, the store and
// the logs of dialogs, effects and played nodes.
class SkinChoiceTest : public WardrobeFixture {
protected:
    SkinChoiceTest() {
        // The constructor runs before the test body, so a test can still overwrite this value
        // before start, as the one with a chosen skin does.
        pendingStore->setInt("mainCharacterSkinSelected", 0);
        writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Destiny", "IsOn": true}]})", "{}"}));
    }
    GameObject& previews() { return *stage().CharacterSkinChooseItemsRoot; }
    GameObject& swatches() { return *stage().SkinItemsRoot; }
    GameObject& swatch(std::size_t p) { return *swatches().child(p); }
    // The one swatch drawn larger than all the others (childCount() when none is).
    std::size_t largestSwatch() {
        std::size_t best = swatches().childCount();
        for (std::size_t p = 0; p < swatches().childCount(); ++p) {
            const float k = swatch(p).transform().localScale().x;
            bool larger = true;
            // An equal scale also rules a swatch out, so a tie for the largest gives none: scales
            // 1, 1.2, 1 return 1, while 1, 1, 1 return the count, 3.
            for (std::size_t q = 0; q < swatches().childCount(); ++q)
                if (q != p && swatch(q).transform().localScale().x >= k) larger = false;
            if (larger) best = p;
        }
        return best;
    }
    std::string previewShown() {
        // EXPECT and not ASSERT, because a fatal assertion can't be used in a function that
        // returns a value. With no preview the name comes back empty and the caller's comparison
        // fails without a null being followed.
        EXPECT_EQ(previews().childCount(), 1u) << "exactly one preview";
        return previews().child(0) ? previews().child(0)->name() : std::string();
    }
    // The default of -1 tells a key that was never written from a stored skin 0.
    int stored(const std::string& key) { return store().getInt(key, -1); }
    bool warned(const std::string& part) {
        for (const auto& w : warnings())
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(SkinChoiceTest, AFreshSaveMeetsThePanelBeforeTheStory) {
    start(0);
    frames(2);
    EXPECT_TRUE(stage().skinChoiceOpen());
    EXPECT_TRUE(stage().ChooseCharacter->activeSelf());
    EXPECT_EQ(dialogs(), (Strings{"ChooseCharacter:open"}));
    EXPECT_FALSE(stage().CharsRoot->activeSelf());
    EXPECT_FALSE(stage().Chapters->activeSelf());
    EXPECT_TRUE(stage().stopClick);
    EXPECT_FALSE(stage().Chap) << "the chapter waits for the choice";
    EXPECT_TRUE(nodesPlayed().empty());
    EXPECT_EQ(previewShown(), "preview_0");
    ASSERT_EQ(swatches().childCount(), 3u);
    // The outer two of three swatches at -150 and 150 give a row centred on 0 with a step of 150.
    EXPECT_FLOAT_EQ(swatch(0).rectTransform()->anchoredPosition.x, -150) << "a row of swatches";
    EXPECT_FLOAT_EQ(swatch(2).rectTransform()->anchoredPosition.x, 150);
    EXPECT_EQ(swatch(0).getComponent<Image>()->color, (Color{1, 0, 0, 1}));
    // The fourth short digit is the alpha, and each digit is doubled: 8 becomes 0x88, which is 136
    // of 255.
    EXPECT_EQ(swatch(1).getComponent<Image>()->color, (Color{0, 1, 0, 136.0f / 255}))
        << "#0F08 is #00FF0088";
    // A colour that can't be read does not cost the skin its swatch: it is drawn white and a
    // warning names the skin.
    EXPECT_EQ(swatch(2).getComponent<Image>()->color, (Color{1, 1, 1, 1})) << "no colour: white";
    EXPECT_EQ(largestSwatch(), 0u) << "skin 0 is previewed first";
    EXPECT_TRUE(warned("skin 2 has the colour \"skin\", which is no HTML colour"));
    EXPECT_FALSE(stage().storyTapWouldAct());
    EXPECT_EQ(stored("MainCharacterSkin"), -1);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
// The swatches are tapped in the order given, and skin is the last of them, or 0 when the list is
// empty.
struct Choice {
    const char* name;
    std::vector<int> swatchesTapped;
    int skin;
};

class SkinConfirmTest : public SkinChoiceTest, public ::testing::WithParamInterface<Choice> {};

TEST_P(SkinConfirmTest, TheConfirmedSkinIsStoredForGoodAndTheChapterStarts) {
    const Choice& c = GetParam();
    // A saved outfit number other than 0 shows that the number is kept while the catalogue follows
    // the skin: confirming skin 1 has to give "main1_4".
    pendingStore->setInt("lastClothForChapter0", 4);
    start(0);
    frames(2);
    for (int p : c.swatchesTapped) {
        tap(swatch(static_cast<std::size_t>(p)));
        EXPECT_EQ(previewShown(), "preview_" + std::to_string(p));
        EXPECT_EQ(largestSwatch(), static_cast<std::size_t>(p)) << "the previewed skin's swatch is marked";
    }
    EXPECT_EQ(stored("MainCharacterSkin"), -1) << "previewing stores nothing";
    EXPECT_EQ(stored("mainCharacterSkinSelected"), 0);
    tap(stage().SelectSkinButton->gameObject());

    EXPECT_EQ(stored("MainCharacterSkin"), c.skin);
    EXPECT_EQ(stored("mainCharacterSkinSelected"), 1);
    EXPECT_FALSE(stage().skinChoiceOpen());
    EXPECT_FALSE(stage().ChooseCharacter->activeSelf());
    EXPECT_TRUE(stage().CharsRoot->activeSelf());
    EXPECT_TRUE(stage().Chapters->activeSelf());
    EXPECT_FALSE(stage().stopClick);
    EXPECT_EQ(outfitOf("Destiny"), "main" + std::to_string(c.skin) + "_4") << "her outfit from the new skin";
    // One "look" for each swatch tapped and one "click" for the confirmation: {2, 1} gives look,
    // look, click. The preview shown when the panel opens adds no sound.
    Strings expected(c.swatchesTapped.size(), "look");
    expected.push_back("click");
    EXPECT_EQ(effectsPlayed(), expected);
    EXPECT_EQ(dialogs(), (Strings{"ChooseCharacter:open", "ChooseCharacter:close"}));
    frames(2);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0"}));
    EXPECT_EQ(stage().Chapters->childCount(), 1u);
    advance(0.5);
    EXPECT_EQ(outfitOf("Destiny"), "main" + std::to_string(c.skin) + "_4") << "still hers when she comes on";
    EXPECT_TRUE(idle());
}

INSTANTIATE_TEST_SUITE_P(SkinChoice, SkinConfirmTest,
                         ::testing::Values(Choice{"WithoutASwatchSkinZero", {}, 0},
                                           Choice{"SwatchTwoThenOneLeavesOnePreviewOfSkinOne", {2, 1}, 1},
                                           Choice{"SwatchTwo", {2}, 2}),
                         [](const ::testing::TestParamInfo<Choice>& info) { return std::string(info.param.name); });

TEST_F(SkinChoiceTest, AChosenSkinSkipsThePanel) {
    // Replaces the 0 written by the constructor. No outfit number is set here, so skin 2 comes
    // with outfit 0, "main2_0".
    pendingStore->setInt("mainCharacterSkinSelected", 1);
    pendingStore->setInt("MainCharacterSkin", 2);
    start(0);
    advance(0.5);
    EXPECT_FALSE(stage().skinChoiceOpen());
    EXPECT_FALSE(stage().ChooseCharacter->activeSelf());
    EXPECT_TRUE(dialogs().empty());
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0"}));
    EXPECT_EQ(outfitOf("Destiny"), "main2_0");
    // The swatches are not built behind a closed panel either.
    EXPECT_EQ(swatches().childCount(), 0u);
}

TEST_F(SkinChoiceTest, ThePanelOpenedAgainStartsOverAndOneConfirmationStartsOneChapter) {
    start(0);
    frames(2);
    // Leaves the panel on a skin other than 0, so that the return to skin 0 after reopening can be
    // seen.
    tap(swatch(2));
    // The stage steps off and on again with the panel open: it starts over, bound once.
    stage().gameObject().setActive(false);
    stage().gameObject().setActive(true);
    // Three and not six: the swatches of the first opening must be gone before the row is built
    // again.
    EXPECT_EQ(swatches().childCount(), 3u);
    EXPECT_EQ(previewShown(), "preview_0");
    EXPECT_EQ(stage().selectedSkin, 0) << "what is confirmed is what is previewed";
    // With two listeners a single tap would confirm twice.
    EXPECT_EQ(stage().SelectSkinButton->onClick.listenerCount(), 1u);
    EXPECT_EQ(stored("MainCharacterSkin"), -1);
    tap(stage().SelectSkinButton->gameObject());
    // Called directly, since the closed panel can no longer be tapped. Both calls must do nothing
    // now: a second confirmation could start another chapter, and a late choice could part the
    // selected skin from the stored one.
    stage().confirmSkin();
    stage().chooseSkin(1);
    frames(2);
    EXPECT_EQ(stage().Chapters->childCount(), 1u);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0"}));
    EXPECT_EQ(stored("MainCharacterSkin"), 0);
    EXPECT_EQ(stage().selectedSkin, 0) << "a swatch after the confirmation does nothing";
}

TEST_F(SkinChoiceTest, LeavingBeforeConfirmingStoresNothing) {
    start(0);
    frames(2);
    tap(swatch(1));
    // Leaves with skin 1 previewed but not confirmed. The flag has to stay 0, as that is the state
    // in which the panel opens on the next start.
    game->engine().scenes().loadScene("Start");
    frames(2);
    EXPECT_EQ(stored("MainCharacterSkin"), -1);
    EXPECT_EQ(stored("mainCharacterSkinSelected"), 0);
}

TEST_F(SkinChoiceTest, SwatchColoursTakeTheShortAndLongHtmlFormsAndNothingElse) {
    struct Case {
        std::string colour;
        Color tint;
        bool warns;
    };
    const float r = 0x33 / 255.0f, g = 0x66 / 255.0f, b = 0x99 / 255.0f;
    // "#369" doubles its digits to "#336699", so the two share a tint, and the 80 of the long form
    // is an alpha of 128 / 255. Among those refused are a missing #, a count of five digits and
    // the letter G, which is not hexadecimal. A refused colour gives white and a warning.
    const std::vector<Case> cases{{"#336699", {r, g, b, 1}, false}, {"#33669980", {r, g, b, 0x80 / 255.0f}, false},
                                  {"#369", {r, g, b, 1}, false},     {"336699", {1, 1, 1, 1}, true},
                                  {"#12345", {1, 1, 1, 1}, true},    {"#GG0000", {1, 1, 1, 1}, true},
                                  {"", {1, 1, 1, 1}, true}};
    nlohmann::json items = nlohmann::json::array();
    // The items share one swatch and one preview template, so the colour is the only thing that
    // differs between them.
    for (const Case& c : cases)
        items.push_back(
            {{"SkinTemplate", "templates/swatch.json"}, {"CharacterTemplate", "templates/preview_0.json"}, {"color", c.colour}});
    // Written before start, so that the stage builds its swatches from this catalogue and item p
    // becomes swatch p.
    pack.write("catalogs/skins.json", nlohmann::json{{"type", "CharacterSkinScriptable"}, {"Items", items}}.dump());
    start(0);
    ASSERT_EQ(swatches().childCount(), cases.size());
    const auto w = warnings();
    for (std::size_t p = 0; p < cases.size(); ++p) {
        SCOPED_TRACE(cases[p].colour);
        EXPECT_EQ(swatch(p).getComponent<Image>()->color, cases[p].tint);
        const std::string mention = "skin " + std::to_string(p) + " has the colour";
        // rfind from position 0 matches only at the start of a warning. Comparing with the
        // expected bool also fails a good colour that draws a warning.
        EXPECT_EQ(std::any_of(w.begin(), w.end(), [&](const std::string& s) { return s.rfind(mention, 0) == 0; }),
                  cases[p].warns);
    }
}

// Built on the plain story fixture, whose content has no panel, so the stage is reached through
// MainManager::instance.
class NoSkinPanelTest : public StoryFixture {};

TEST_F(NoSkinPanelTest, ContentWithoutThePanelPlaysWithTheStoredSkinAndAsksNextTime) {
    pendingStore->setInt("mainCharacterSkinSelected", 0);
    // Nothing is tapped in this test: with no panel to wait for, the chapter has to start by
    // itself although the flag says that no skin was chosen.
    writeChapter(0, plainChapter({2}));
    start(0);
    frames(2);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0"}));
    bool warned = false;
    for (const auto& f : events->of("warning"))
        if (f.find("has no skin-choice panel (ChooseCharacter): the chapter starts with skin 0") != std::string::npos)
            warned = true;
    EXPECT_TRUE(warned);
    EXPECT_EQ(store().getInt("mainCharacterSkinSelected", 0), 0) << "nothing was chosen";
    // The stage stepping off and on again does not start a second chapter.
    MainManager::instance->gameObject().setActive(false);
    MainManager::instance->gameObject().setActive(true);
    // The second enabling finds the flag still 0 and no panel, just as the first did, so only the
    // chapter already running sets the two apart.
    EXPECT_EQ(MainManager::instance->Chapters->childCount(), 1u);
}

}  // namespace
}  // namespace sg::test
