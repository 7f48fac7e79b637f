// Characters on stage: the move model, facing and depth, the tap blocks of walks, delayed and
// reaction animations, the kiss outfit, dressing, and finding characters by name.

#include <gtest/gtest.h>

#include <functional>

#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
#include "tests/support/stage_fixture.h"

namespace sg::test {
namespace {

// Runs a chapter of one part with two empty nodes and checks how the stage moves, dresses and
// animates its characters as time passes. A test calls start before it touches the stage, brings
// somebody on with placed or GoChar, asks for a move, animation or outfit, then lets time run with
// frames or advance before reading positions, outfits and states. Three stage flags, for moves,
// delays and reactions, hold story taps and are shared by the whole cast. Much of the checking is
// therefore about which event raises a flag and which one lowers it.
class CastTest : public StageFixture {
protected:
    void SetUp() override { writeChapter(0, onePart({"{}", "{}"})); }
    // Brings a character on stage at x without a walk.
    CharControl& placed(const std::string& name, float x) {
        // Start and end are the same x, so GoChar places the character at once instead of walking.
        // Destiny is looked up here under the name Char1, which gives the same index 0 as her own
        // name.
        stage().GoChar(stage().getCharacterPositionInList(name == "Destiny" ? "Char1" : name), x, x, 0, false, 0, true);
        frames(2);
        return character(name);
    }
    // The three blocks are raised and released independently, so a test that wants taps to be free
    // has to see them all down.
    bool anyTapBlock() {
        const MainManager& m = stage();
        return m.stopClickForMove || m.stopClickForDelay || m.stopClickForAnimation;
    }
    // Matches a part of the text, so a test can look for the telling words of a warning without
    // repeating the whole message.
    static bool mentions(const std::vector<std::string>& list, const std::string& part) {
        for (const auto& s : list)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }
};

TEST_F(CastTest, AWalkTakesHalfASecondAUnitFacingItsWayThenArrivesFacingByFlip) {
    start(0);
    // The arguments after the index 1 are start x, end x, layer, flip, delay and whether the
    // character stays on stage. From -3 to 2 is 5 units, which takes 2.5 s.
    stage().GoChar(1, -3, 2, 2, true, 0, true);
    frames(2);
    CharControl& sophia = character("Sophia");
    Transform& t = sophia.gameObject().transform();
    EXPECT_TRUE(sophia.gameObject().activeSelf());
    EXPECT_EQ(outfitOf("Sophia"), "other_0") << "dressed on its way in";
    EXPECT_EQ(t.localScale().x, -1) << "walking towards larger x";
    // Depth is the negated layer: layer 2 gives z -2.
    EXPECT_EQ(t.localPosition().z, -2);
    EXPECT_TRUE(stage().stopClickForMove);
    EXPECT_FALSE(ChapterManager::CanClick);
    EXPECT_EQ(stateOf("Sophia"), "WALK");
    // Half of the 2.5 s walk covers 2.5 of the 5 units, so x is near -3 + 2.5 = -0.5. The
    // tolerance leaves room for the frames that ran before.
    advance(1.25);
    EXPECT_NEAR(t.position().x, -0.5f, 0.1f);
    EXPECT_FALSE(stage().storyTapWouldAct());
    advance(1.25);
    EXPECT_FLOAT_EQ(t.position().x, 2);
    EXPECT_FALSE(stage().stopClickForMove);
    EXPECT_TRUE(ChapterManager::CanClick);
    EXPECT_EQ(t.localScale().x, -1) << "Flip";
    // The idle state is read a frame after the arrival, once the animator has had an update.
    frames(1);
    EXPECT_EQ(stateOf("Sophia"), "IDDLENORMAL");
}

TEST_F(CastTest, ArrivingWithoutAWalk) {
    start(0);
    CharControl& jack = placed("Jack", 1.5f);
    Transform& t = jack.gameObject().transform();
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.5f);
    EXPECT_FALSE(stage().stopClickForMove);
    EXPECT_TRUE(jack.startAnimation) << "left true for the next arrival";
    // Puts Jack in a state other than idle, so that the idle state seen after SetPref must come
    // from SetPref itself.
    jack.AnimCurrect->crossFade("HAPPYP1", 0);
    frames(1);
    // Already at the end and staying: keeps x, takes the depth, plays the idle state, releases CanClick.
    jack.SetPref(-4, 1.5f, 3, true, true);
    EXPECT_FLOAT_EQ(t.localPosition().x, 1.5f);
    EXPECT_EQ(t.localPosition().z, -3);
    EXPECT_EQ(t.localScale().x, -1);
    EXPECT_TRUE(ChapterManager::CanClick);
    frames(2);
    EXPECT_EQ(stateOf("Jack"), "IDDLENORMAL");
    // No walk with PosS == PosE: placed at once and no idle state.
    jack.AnimCurrect->crossFade("SADP1", 0);
    frames(1);
    jack.SetPref(-1, -1, 1, false, true);
    EXPECT_FLOAT_EQ(t.localPosition().x, -1);
    EXPECT_EQ(t.localPosition().z, -1);
    EXPECT_EQ(t.localScale().x, 1);
    frames(2);
    EXPECT_EQ(stateOf("Jack"), "SADP1");
}

// Leaving without a walk ends off stage: hidden, parked at x -50 and depth 0, the wardrobe
// button hidden with the main character.
TEST_F(CastTest, LeavingWithoutAWalkParksHerOffStageAndHidesTheWardrobeButton) {
    // The field at is where she stands beforehand; from and to are what SetPref is given as the
    // start and end of the move.
    struct Case {
        float at, from, to;
        const char* why;
    };
    start(0);
    // None of the three may start a walk. The first two have equal start and end, and in the third
    // the end, 1, is the place where she already stands, so the start at -2 does not matter.
    for (const Case& c : {Case{0, 0, 0, "from where she stands"}, Case{1, 3, 3, "from a place she is not at"},
                          Case{1, -2, 1, "with a walk that would start elsewhere"}}) {
        SCOPED_TRACE(c.why);
        CharControl& destiny = placed("Destiny", c.at);
        // Each round hides the button and takes her off stage, so both have to be brought back
        // before the next case can show anything.
        stage().WardButton->setActive(true);
        destiny.SetPref(c.from, c.to, 2, false, false);
        EXPECT_FALSE(destiny.gameObject().activeSelf());
        EXPECT_FALSE(stage().WardButton->activeSelf());
        EXPECT_EQ(destiny.gameObject().transform().position().x, CharControl::offStageX);
        // Layer 2 would put her at z -2; parking resets the depth instead of applying the layer.
        EXPECT_EQ(destiny.gameObject().transform().position().z, 0);
    }
}

TEST_F(CastTest, WalkingOffEndsOffStage) {
    start(0);
    CharControl& emma = placed("Emma", 1);
    // The last argument is false, so Emma is taken off when she arrives. She has 4 units to go,
    // which is 2 s, and the 2.1 s below pass that.
    stage().GoChar(4, 1, 5, 0, false, 0, false);
    frames(2);
    EXPECT_TRUE(emma.isWalking());
    // The walk turns her towards larger x although flip is false; during a walk the direction
    // decides the facing.
    EXPECT_EQ(emma.gameObject().transform().localScale().x, -1);
    advance(2.1);
    EXPECT_FALSE(emma.gameObject().activeSelf());
    EXPECT_EQ(emma.gameObject().transform().position().x, CharControl::offStageX);
    EXPECT_FALSE(stage().stopClickForMove);
}

TEST_F(CastTest, WithTwoWalkersTheTapIsReleasedOnlyWhenTheSecondArrives) {
    start(0);
    stage().GoChar(1, 0, 1, 0, false, 0, true);  // 0.5 s
    stage().GoChar(2, 0, 3, 0, false, 0, true);  // 1.5 s
    frames(2);
    // After 0.6 s Sophia's walk of one unit is over while Maria still has more than half of hers
    // left, so one arrival must not release the block that both share.
    advance(0.6);
    EXPECT_FALSE(character("Sophia").isWalking());
    EXPECT_TRUE(character("Maria").isWalking());
    EXPECT_FALSE(ChapterManager::CanClick);
    EXPECT_FALSE(idle(0.5));
    advance(1);
    EXPECT_TRUE(ChapterManager::CanClick);
    EXPECT_TRUE(idle(0.1));
}

TEST_F(CastTest, AMoveAskedWhileWalkingIsDropped) {
    start(0);
    stage().GoChar(1, 0, 4, 0, false, 0, true);
    frames(2);
    // Differs from the running walk in its end, layer and flip. PositionEnd staying at 4 shows
    // that the request is neither applied nor allowed to redirect the walk.
    character("Sophia").SetPref(9, 9, 5, true, true);
    EXPECT_EQ(character("Sophia").PositionEnd, 4);
    EXPECT_TRUE(character("Sophia").isWalking());
}

TEST_F(CastTest, ADelayedReactionHoldsTapsUntilItsListenerState) {
    start(0);
    placed("Destiny", 0);
    // The star marks a reaction that holds taps while it plays. With a delay of 1.5 s the hold has
    // two stages: stopClickForDelay until the animation starts, then stopClickForAnimation until
    // the listener state is reached.
    stage().PlayAnimCharacter("Destiny", "SMILE*", 1.5f);
    EXPECT_TRUE(stage().stopClickForDelay);
    EXPECT_FALSE(character("Destiny").startAnimation);
    advance(1.4);
    EXPECT_TRUE(stage().stopClickForDelay);
    EXPECT_FALSE(stage().stopClickForAnimation);
    // Brings the total to 1.52 s, just past the delay, where one block hands over to the other
    // without a gap for taps.
    advance(0.12);
    EXPECT_FALSE(stage().stopClickForDelay);
    EXPECT_TRUE(stage().stopClickForAnimation);
    EXPECT_EQ(stage().stopClickForAnimationCount, 1);
    frames(1);
    EXPECT_EQ(stateOf("Destiny"), "SMILE") << "played without its star";
    // The tap arrives during the reaction, so the list of played nodes must stay at the one that
    // start played.
    tapStory(false);
    EXPECT_EQ(nodesPlayed().size(), 1u) << "held";
    // By now SMILE has run out and the animator has moved on to SMILESTATE, the state whose
    // listener releases the block.
    advance(StageFixture::reactionSeconds);
    EXPECT_EQ(stateOf("Destiny"), "SMILESTATE");
    EXPECT_FALSE(stage().stopClickForAnimation);
    EXPECT_TRUE(idle(1));
}

// The delay block is shared: the first delayed animation to start lifts it, also while
// another one still waits, and that one does not raise it again when it starts.
TEST_F(CastTest, TheFirstDelayedAnimationToStartLiftsTheDelayBlock) {
    start(0);
    placed("Dylan", 1);
    placed("Destiny", -1);
    stage().PlayAnimCharacter("Dylan", "KISS1", 0.5f);
    stage().PlayAnimCharacter("Destiny", "SUPRISED*", 1.4f);
    // At 0.4 s both animations wait; 0.2 s later Dylan's delay of 0.5 s is over but Destiny's 1.4
    // s is not.
    advance(0.4);
    EXPECT_TRUE(stage().stopClickForDelay);
    advance(0.2);
    EXPECT_EQ(stateOf("Dylan"), "KISS1");
    EXPECT_FALSE(stage().stopClickForDelay) << "lifted although Destiny's reaction still waits";
    EXPECT_TRUE(idle(0.5)) << "a story tap would be taken meanwhile";
    // The steps add up to at least 1.45 s, past Destiny's delay. Her star then raises the
    // animation block, which is separate from the delay block.
    advance(0.85);
    EXPECT_FALSE(stage().stopClickForDelay);
    EXPECT_TRUE(stage().stopClickForAnimation) << "Destiny's reaction holds taps once it plays";
}

TEST_F(CastTest, AReactionThatNeverReachesAListenerDoesNotHoldTapsForGood) {
    start(0);
    placed("Jack", 0);
    // WINK has no listener state to end the hold, so waiting for one would lock the story. The
    // stage gives up the block within two frames and leaves a warning instead.
    stage().PlayAnimCharacter("Jack", "WINK*", 0);
    frames(2);
    EXPECT_FALSE(stage().stopClickForAnimation);
    EXPECT_TRUE(mentions(warnings(), "never reaches a state with the ReactionStateListener"));
}

TEST_F(CastTest, TakingACharacterOffStageReleasesTheBlocksSheHeld) {
    start(0);
    placed("Olivia", 0);
    stage().PlayAnimCharacter("Olivia", "SCARED*", 0);
    frames(2);
    ASSERT_TRUE(stage().stopClickForAnimation);
    // Together with Olivia's reaction this makes one character for each kind of block: Maria walks
    // 6 units for 3 s and Emma waits 2 s for her animation.
    stage().GoChar(2, 0, 6, 0, false, 0, true);
    stage().PlayAnimCharacter("Emma", "HAPPYP1", 2);
    frames(2);
    ASSERT_TRUE(anyTapBlock());
    stage().DisableAllCharacters();
    EXPECT_FALSE(anyTapBlock());
    EXPECT_TRUE(ChapterManager::CanClick);
    // Longer than both the 3 s walk and the 2 s delay, so a move or animation that outlived the
    // clearing would have brought somebody back by now.
    advance(3.5);
    for (const char* name : {"Olivia", "Maria", "Emma"})
        EXPECT_EQ(character(name).gameObject().transform().position().x, CharControl::offStageX) << name;
}

TEST_F(CastTest, AReactionCutOffByAnotherAnimationOrOutfitNoLongerHoldsTaps) {
    start(0);
    placed("Sophia", 0);
    placed("Jack", 2);
    // what labels the case in a failure message, and cut is the call that interrupts Sophia's
    // running reaction.
    struct Case {
        const char* what;
        std::function<void()> cut;
    };
    const Case cases[] = {
        {"a walk", [&] { stage().GoChar(1, 0, 1, 0, false, 0, true); }},
        {"another animation", [&] { stage().PlayAnimCharacter("Sophia", "NORMALP1", 0); }},
        {"another outfit", [&] { stage().SetCustomCloth("Sophia", 1); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        stage().PlayAnimCharacter("Sophia", "CONFUSED*", 0);
        frames(2);
        ASSERT_TRUE(stage().stopClickForAnimation);
        c.cut();
        frames(2);
        EXPECT_FALSE(stage().stopClickForAnimation);
        // Lets the interruption finish before the next case starts; the walk of one unit needs 0.5
        // s of it.
        advance(1.5);
    }
    // Another character's pending reaction keeps holding.
    stage().PlayAnimCharacter("Jack", "SCARED*", 0);
    // Two reactions are pending at once. Cutting Sophia's may take away only her share of the
    // hold, and the flag drops when Jack's reaction ends.
    stage().PlayAnimCharacter("Sophia", "SCARED*", 0);
    frames(2);
    stage().PlayAnimCharacter("Sophia", "SADP1", 0);
    frames(2);
    EXPECT_TRUE(stage().stopClickForAnimation);
    advance(StageFixture::reactionSeconds);
    EXPECT_FALSE(stage().stopClickForAnimation);
}

TEST_F(CastTest, KissTwiceDressesTheKissOutfitOnceAndTheNextAnimationPutsTheOutfitBack) {
    start(0);
    placed("Dylan", 0);
    stage().PlayAnimCharacter("Dylan", "KISS1", 0);
    frames(1);
    EXPECT_EQ(outfitOf("Dylan"), "kiss_0");
    // Remembers the outfit object itself, because the name kiss_0 would read the same after
    // dressing a second time.
    const GameObject* kissOutfit = character("Dylan").item.get();
    stage().PlayAnimCharacter("Dylan", "KISS1", 0);
    frames(2);
    EXPECT_EQ(character("Dylan").item.get(), kissOutfit) << "not dressed a second time";
    EXPECT_EQ(stateOf("Dylan"), "KISS1");
    stage().PlayAnimCharacter("Dylan", "HAPPYP1", 0);
    frames(2);
    EXPECT_EQ(outfitOf("Dylan"), "other_0");
    EXPECT_EQ(stateOf("Dylan"), "HAPPYP1");
    EXPECT_FALSE(character("Dylan").backClothEnabled);
}

TEST_F(CastTest, AfterAKissTheOutfitWornBeforeComesBack) {
    start(0);
    placed("Logan", 0);
    // Outfit 2 differs from the default other_0, so the last check can tell a restored outfit from
    // a reset to the default.
    stage().SetCustomCloth("Logan", 2);
    stage().PlayAnimCharacter("Logan", "KISS1", 0);
    frames(1);
    stage().PlayAnimCharacter("Logan", "NORMALP1", 0);
    frames(1);
    EXPECT_EQ(outfitOf("Logan"), "other_2");
}

TEST_F(CastTest, AnAnimationForANameOutsideTheCastPlaysNothing) {
    start(0);
    placed("George", 0);
    stage().PlayAnimCharacter("George", "SADP1", 0);
    frames(2);
    stage().PlayAnimCharacter("Nobody", "HAPPYP1", 0);
    frames(2);
    EXPECT_EQ(stateOf("George"), "SADP1");
    // The index is still the one left by George's call; an unknown name is rejected before it can
    // replace it.
    EXPECT_EQ(stage().PlayAnimInt, 7);
    EXPECT_TRUE(mentions(warnings(), "'Nobody', who is not in the cast"));
}

TEST_F(CastTest, ATwoPartOutfitDrivesBodyAndDressTogether) {
    start(0);
    CharControl& maria = placed("Maria", 0);
    // Body and skirt have an animator each, and both must get the same state or the dress would
    // come apart from the body. The star is removed for both.
    ASSERT_TRUE(maria.AnimCurrect);
    ASSERT_TRUE(maria.AnimDressCurent);
    EXPECT_EQ(maria.AnimCurrect->gameObject().name(), "Body");
    EXPECT_EQ(maria.AnimDressCurent->gameObject().name(), "Skirt");
    stage().PlayAnimCharacter("Maria", "DANCE1*", 0);
    frames(2);
    EXPECT_EQ(maria.AnimCurrect->currentStateName(), "DANCE1");
    EXPECT_EQ(maria.AnimDressCurent->currentStateName(), "DANCE1");
}

TEST_F(CastTest, ShowingAndHidingByFlagsAndFindingByName) {
    start(0);
    // The flags go by cast index: 0 is Destiny, 1 Sophia, 2 Maria. Characters beyond the end of
    // the list are left as they are.
    stage().closeAllCharacters({true, false, true});
    EXPECT_TRUE(character("Destiny").gameObject().activeSelf());
    EXPECT_FALSE(character("Sophia").gameObject().activeSelf());
    EXPECT_TRUE(character("Maria").gameObject().activeSelf());
    EXPECT_FALSE(character("Richard").gameObject().activeSelf()) << "an index without a flag is skipped";
    EXPECT_EQ(stage().getCharacterPositionInList("Destiny"), 0);
    EXPECT_EQ(stage().getCharacterPositionInList("Char1"), 0);
    EXPECT_EQ(stage().getCharacterPositionInList("Richard"), 9);
    // Names that are not found, including the empty one, give -1, so callers have to check before
    // they index the cast.
    EXPECT_EQ(stage().getCharacterPositionInList("NONE"), -1);
    EXPECT_EQ(stage().getCharacterPositionInList(""), -1);
}

TEST_F(CastTest, TheMainCharacterIsDressedInHerStoredOutfitOfHerSkin) {
    // Stored values go in before start. Skin 1 and outfit 7 make up the outfit name main1_7.
    pendingStore->setInt("MainCharacterSkin", 1);
    pendingStore->setInt("lastClothForChapter0", 7);
    start(0);
    placed("Destiny", 0);
    EXPECT_EQ(outfitOf("Destiny"), "main1_7");
    stage().SetCustomCloth("Char1", 9);
    EXPECT_EQ(outfitOf("Destiny"), "main1_9");
    EXPECT_EQ(store().getInt("Wardrobe", -1), 9);
    EXPECT_TRUE(character("Destiny").CustomCloth);
}

TEST_F(CastTest, DressingSomeoneOutsideTheCastDressesNobody) {
    start(0);
    placed("Sophia", 0);
    stage().SetCustomCloth("Sophia", 1);
    // Sophia keeping other_1 shows that an unknown name does not fall back to the character
    // dressed last.
    stage().SetCustomCloth("Stranger", 2);
    EXPECT_EQ(outfitOf("Sophia"), "other_1");
    EXPECT_TRUE(mentions(warnings(), "'Stranger', who is not in the cast"));
}

TEST_F(CastTest, ANewOutfitWhileWalkingWalksToo) {
    start(0);
    stage().GoChar(1, 0, 3, 0, false, 0, true);
    // Four frames are far less than the 1.5 s walk, so Sophia is still on her way when the outfit
    // changes and the new one has to take up WALK.
    frames(4);
    ASSERT_EQ(stateOf("Sophia"), "WALK");
    stage().SetCustomCloth("Sophia", 2);
    frames(2);
    EXPECT_EQ(outfitOf("Sophia"), "other_2");
    EXPECT_EQ(stateOf("Sophia"), "WALK");
}

}  // namespace
}  // namespace sg::test
