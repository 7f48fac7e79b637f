// The demo pack's dress room and skin choice: every piece the stage addresses is there, the
// controls take taps where they are drawn (nothing lies on top of them), the room covers the
// story's tap area, and each skin's swatch, preview and outfit catalogue belong together.

#include <gtest/gtest.h>

#include <filesystem>

#include "app/game.h"
#include "platform/event_system.h"
#include "platform/headless/headless_driver.h"
#include "story/main_manager.h"
#include "tests/support/demo_fixture.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/story_fixture.h"

namespace sg::test {
namespace {

// Works the skin choice and the dress room through taps at screen positions, so layout and drawing
// order are tested together with the logic. Each test calls `boot` before anything else, because
// the flag it passes decides whether the skin choice opens or the chapter runs. `tap` asks the
// event system what lies at an object's centre and sends the tap to that same point. Results are
// read from the stage's state and from the saved prefs.
class DemoWardrobeTest : public DemoFixture {
protected:
    void boot(bool skinChosen) { bootDemo(skinChosen, 2); }
    Vec2 centre(const GameObject& o) { return o.rectTransform()->worldRect().center(); }
    // What a tap at the object's centre reaches.
    GameObject* hitAt(const GameObject& o) {
        return game->engine().eventSystem().clickTargetAt(centre(o));
    }
    void tap(const GameObject& o) {
        // A failed ASSERT in a helper leaves only the helper: the tap is not sent, but the calling
        // test goes on.
        ASSERT_EQ(hitAt(o), &o) << o.path() << " is covered";
        driver->tap(centre(o));
    }
};

TEST_F(DemoWardrobeTest, TheSkinChoiceShowsEverySkinAndStartsTheChapterWithTheOneTapped) {
    boot(false);
    EXPECT_TRUE(events->of("warning").empty()) << events->of("warning").front();
    MainManager& m = stage();
    ASSERT_TRUE(m.skinChoiceOpen());
    ASSERT_EQ(m.SkinScriptable->Items.size(), 3u);
    GameObject& row = *m.SkinItemsRoot;
    ASSERT_EQ(row.childCount(), 3u);
    // The swatches must stand from left to right in the order of their skin numbers, since the
    // child index is used as the skin below.
    EXPECT_LT(centre(*row.child(0)).x, centre(*row.child(1)).x);
    EXPECT_LT(centre(*row.child(1)).x, centre(*row.child(2)).x);
    EXPECT_EQ(m.CharacterSkinChooseItemsRoot->childCount(), 1u);
    EXPECT_EQ(m.CharacterSkinChooseItemsRoot->child(0)->name(), "SkinPreview0");
    for (std::size_t p = 0; p < 3; ++p) {
        ASSERT_TRUE(m.Chars[0].Character->ClothsForSkin[p]) << "skin " << p << " has her outfits";
        EXPECT_EQ(m.Chars[0].Character->ClothsForSkin[p]->Cloths.size(), 13u);
    }
    EXPECT_EQ(game->engine().eventSystem().raycast(centre(m.GlobalClickButton->gameObject())), m.ChooseCharacter.get())
        << "the panel covers the story";

    // The third swatch stands for skin 2. The tap has to replace the preview, and the select
    // button then stores the number.
    tap(*row.child(2));
    EXPECT_EQ(m.CharacterSkinChooseItemsRoot->child(0)->name(), "SkinPreview2");
    tap(m.SelectSkinButton->gameObject());
    // The fallback values differ from the expected ones, so a key that was never written fails the
    // check. With -1 an unset skin also cannot be taken for skin 0.
    EXPECT_EQ(game->engine().prefs().getInt("MainCharacterSkin", -1), 2);
    EXPECT_EQ(game->engine().prefs().getInt("mainCharacterSkinSelected", 0), 1);
    driver->frames(2);
    EXPECT_FALSE(events->of("node").empty()) << "chapter 0 began";
}

TEST_F(DemoWardrobeTest, TheDressRoomTakesItsTapsAndCoversTheStory) {
    boot(true);
    driver->advance(1);  // past the chapter's first background
    MainManager& m = stage();
    m.GoChar(0, -1, -1, 0, false, 0, true);
    driver->advance(0.2);
    m.ClothED(true, {}, false);
    ASSERT_TRUE(m.dressRoomOpen());
    EXPECT_TRUE(events->of("warning").empty()) << events->of("warning").front();
    // Twelve dots, although a skin's catalogue holds 13 outfits: browsing runs over the offered
    // ones, counted from 0 to 11.
    EXPECT_EQ(m.pointers.size(), 12u);
    for (std::size_t k = 1; k < m.pointers.size(); ++k)
        EXPECT_GT(centre(*m.pointers[k]).x, centre(*m.pointers[k - 1]).x) << "the dots stand in a row";
    GameObject* underStoryTap = game->engine().eventSystem().raycast(centre(m.GlobalClickButton->gameObject()));
    ASSERT_NE(underStoryTap, nullptr);
    // The centre may fall on the panel itself or on something inside it, and both keep the tap
    // from the story.
    EXPECT_TRUE(underStoryTap->isDescendantOf(*m.Clothroom[1]) || underStoryTap == m.Clothroom[1].get())
        << "the story's tap area is covered, not " << underStoryTap->path();
    EXPECT_EQ(m.NameOfCloth->text, "Everyday jeans") << "the outfit's name, translated";

    GameObject& controls = *m.Clothroom[1]->child(0);
    tap(*controls.findChild("Next"));
    tap(*controls.findChild("Next"));
    EXPECT_EQ(MainManager::counterCloth, 2);
    EXPECT_EQ(m.Price->text, "15");
    // The counter goes from 2 to 1 to 0, and the third tap wraps it round to 11.
    tap(*controls.findChild("Previous"));
    tap(*controls.findChild("Previous"));
    tap(*controls.findChild("Previous"));
    EXPECT_EQ(MainManager::counterCloth, 11) << "wrapped to the last offered outfit";

    // The question has to be set before the outfit is confirmed, because confirming is what opens
    // it.
    m.setAfterClothQuestion("Happy with it?", "Let me look again", "Yes, let's go");
    EXPECT_TRUE(events->of("warning").empty()) << events->of("warning").front();
    tap(*m.Buttons[2]);  // outfit 11 costs 6 of the 25 Diamonds a new player has
    // Payment is taken when the outfit is confirmed, so the balance is already lower while the
    // question is still open.
    EXPECT_EQ(game->engine().prefs().getInt("DiamondsCount", -1), 19);
    ASSERT_TRUE(m.ClothQuestion->activeSelf());
    GameObject& answers = *m.ClothQuestion->child(0);
    tap(*answers.child(0));
    EXPECT_FALSE(m.ClothQuestion->activeSelf()) << "the first answer goes back to browsing";
    // Confirming again must bring the question back, otherwise the tap on its second answer would
    // find nothing to hit.
    tap(*m.Buttons[0]);
    tap(*answers.child(1));
    EXPECT_FALSE(m.dressRoomOpen()) << "the second answer closes the room";
    EXPECT_TRUE(m.dressParticle->activeSelf());
    driver->advance(2);
    EXPECT_FALSE(m.dressParticle->child(0)->activeSelf()) << "the sparkle plays once";
}

}  // namespace
}  // namespace sg::test
