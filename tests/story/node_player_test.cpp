// The node player: the order and timing of a node's actions, its dialogue sequence, the
// background change and the bed-scene outfit rule, camera nodes, the blur, and the calls it
// makes into stage parts that this build does not offer yet.

#include <gtest/gtest.h>

#include "platform/stage.h"
#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
#include "story/model/node_manager.h"
#include "tests/support/stage_fixture.h"

namespace sg::test {
namespace {

using Strings = std::vector<std::string>;

// Each test writes chapter 0 as a list of JSON nodes, starts it, drives it with frames and taps,
// and reads back what the stage, the preference store and the recorded events show. The chapter,
// and whatever belongs in pendingStore, has to be in place before start(0). Played nodes are
// listed as "part.node", so "0.2" is the third node of the first part.
class NodePlayerTest : public StageFixture {
protected:
    // Frames until the stage shows no typing any more (at most 10 s).
    void finishTyping() {
        // stopClickForText is up from the moment a line is shown until its last character is
        // typed. Running into the 10 s limit raises no failure here, so callers check the text or
        // the lines afterwards.
        driver->advanceUntil([this] { return !stage().stopClickForText; }, 10);
    }
    // A substring is enough, so a test quotes just the telling part of a warning and the wording
    // around it may change.
    bool contains(const Strings& list, const std::string& part) {
        for (const auto& s : list)
            if (s.find(part) != std::string::npos) return true;
        return false;
    }
};

// Start and end are equal, so neither has a distance to walk. The end values 2 and -2 are what the
// frame-counting test watches for to see each move begin.
const char* sophiaAndJack =
    R"({"Characterrs": [{"Name": "Sophia", "IsOn": true, "PosStart": 2, "PosEnd": 2},
                        {"Name": "Jack", "IsOn": true, "PosStart": -2, "PosEnd": -2}]})";

TEST_F(NodePlayerTest, ThreeLinesShowOnePerTapThenTheNodeAdvances) {
    // The three lines cover the three kinds of box: a cue for Sophia makes speech, no cue makes
    // narration, and IsThinking with a cue makes a thought. The empty second node gives the story
    // somewhere to go after the last line.
    writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Sophia", "IsOn": true, "PosStart": 1, "PosEnd": 1}],
        "EnableText": true, "Texts": [
          {"TextToSet": "first", "AnimList": [{"Character": "Sophia", "Animation": "NORMALP1"}]},
          {"TextToSet": "second"},
          {"TextToSet": "third", "IsThinking": true, "AnimList": [{"Character": "Sophia", "Animation": "SADP1"}]}]})",
                             "{}"}));
    start(0);
    EXPECT_TRUE(linesShown().empty()) << "the first line waits for the end of the next frame";
    frames(1);
    EXPECT_EQ(linesShown(), Strings{"speech:Sophia:first"});
    EXPECT_TRUE(stage().stopClickForText);
    EXPECT_EQ(stage().ConversationText->text, "") << "typing starts at the next frame end";
    finishTyping();
    EXPECT_EQ(stage().ConversationText->text, "first");
    EXPECT_EQ(stage().NameTextConversation->text, "Sophia");
    // Each tap has to follow finishTyping, because a tap on a line that is still typing is dropped
    // and the count of lines would fall behind.
    tapStory();
    finishTyping();
    tapStory();
    finishTyping();
    // The prefix tells which kind of box showed the line and the middle part names the speaker.
    // The second line has no cue, so its name is empty and two colons meet.
    EXPECT_EQ(linesShown(), (Strings{"speech:Sophia:first", "narrator::second", "thought:Sophia:third"}));
    EXPECT_EQ(nodesPlayed(), Strings{"0.0"});
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"})) << "the tap after the last line ends the dialogue and advances";
    // Every box has to be closed once the story has moved on, whichever kind showed last. Index 1
    // holds speech and index 2 thought.
    EXPECT_FALSE(stage().Cases[0]->activeSelf());
    EXPECT_FALSE(stage().Cases[1]->activeSelf());
    EXPECT_FALSE(stage().Cases[2]->activeSelf());
}

TEST_F(NodePlayerTest, ATapWhileALineTypesIsDroppedAndIdleWaitsForTheLine) {
    // The line is long so that it is still typing after two frames: the first shows it, the second
    // starts the typing.
    writeChapter(0, onePart({R"({"EnableText": true, "Texts": [{"TextToSet": "a rather long line that takes a while to type out"}]})",
                             "{}"}));
    start(0);
    frames(2);
    ASSERT_TRUE(stage().stopClickForText);
    tapStory(false);
    EXPECT_EQ(nodesPlayed(), Strings{"0.0"});
    // storyTapWouldAct answers the same question as the tap above without making one, so the two
    // have to agree while a line types.
    EXPECT_FALSE(stage().storyTapWouldAct());
    ASSERT_TRUE(idle());
    EXPECT_FALSE(stage().stopClickForText);
    EXPECT_EQ(stage().NormalText->text, "a rather long line that takes a while to type out");
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"})) << "a one-line node: the first complete tap advances";
}

TEST_F(NodePlayerTest, ABackgroundChangeShowsNothingElseStoresThePositionAndPassesOnAfterAFifthOfASecond) {
    // The middle node carries dialogue besides its background change, to prove that the change
    // wins: "never shown" must not turn up among the lines.
    writeChapter(0, onePart({"{}", R"({"ChangeBg": true, "BgName": "rooftop", "EnableText": true,
                                        "Texts": [{"TextToSet": "never shown"}]})",
                             "{}"}));
    start(0);
    tapStory(false);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
    EXPECT_EQ(store().getInt("Part0", -1), 0);
    // The stored number is one below the node that is playing: node 1 sets the background and 0 is
    // stored. The start then goes on at the stored number plus one, which is node 1 again.
    EXPECT_EQ(store().getInt("Node0", -9), 0) << "resume starts again at the node that set the background";
    EXPECT_EQ(events->of("bg").size(), 1u);
    // The two steps bracket the fifth of a second: at 0.15 s the background node still holds the
    // story, at 0.25 s it has passed it on.
    advance(0.15);
    EXPECT_EQ(nodesPlayed().size(), 2u);
    advance(0.1);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1", "0.2"}));
    EXPECT_TRUE(linesShown().empty());
    ASSERT_EQ(stage().EffectsRoot->childCount(), 1u) << "the rooftop's effect";
    EXPECT_EQ(stage().CaseForBg->child(0)->name(), "rooftop");
}

// The blur takes the story on to the background change while Sophia still walks in; taking her
// off stage there ends her walk, which used to let the story take taps before the background
// node had passed it on itself.
TEST_F(NodePlayerTest, ABackgroundChangeTakesNoTapBeforeItPassesTheStoryOnItself) {
    // Sophia has twelve units to walk, from -8 to 4, while "hi" types in a moment. After one
    // second the line is complete and she is still on her way, which is the state this test needs.
    writeChapter(0, onePart({R"({"IsBlur": true, "BlurWidht": 300, "BlurHeight": 200, "EnableText": true,
                                  "Texts": [{"TextToSet": "hi"}],
                                  "Characterrs": [{"Name": "Sophia", "IsOn": true, "PosStart": -8, "PosEnd": 4}]})",
                             R"({"ChangeBg": true, "BgName": "rooftop"})", "{}", "{}"}));
    start(0);
    advance(1);
    ASSERT_TRUE(stage().stopClickForMove);
    ASSERT_FALSE(stage().stopClickForText);
    tapStory(false);  // on the blur: ends the dialogue
    ASSERT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
    // The background change has switched her off in mid-walk. The story must stay closed to taps
    // even though nobody is walking or typing now.
    ASSERT_FALSE(character("Sophia").gameObject().activeSelf());
    EXPECT_FALSE(stage().storyTapWouldAct());
    // Two frames let anything that follows from her ended walk take effect, while the background
    // node is still waiting to pass the story on.
    frames(2);
    tapStory(false);        // the blur again
    driver->tap({10, 10});  // the tap area, beside the blur
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
    advance(0.2);
    // Two taps were made during the wait. Had either been taken, a further node would stand in
    // this list, or the background node would have moved the story a second time.
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1", "0.2"})) << "the background node passes the story on once";
    EXPECT_EQ(stage().EffectsRoot->childCount(), 1u) << "and finishes its own step: the rooftop's effect";
    advance(0.7);  // the tap area's debounce of the tap it dropped
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1", "0.2", "0.3"}));
}

// Three walk in and the one who speaks arrives second: her bubble waits for her, types, and
// then stays while the last of them still walks. A player who taps all along never loses the
// line: the first to arrive used to free the taps for everyone still on the way.
TEST_F(NodePlayerTest, TapsWhileTheCastWalksInNeverTakeTheLineAway) {
    // The distances set the order of arrival: Sophia walks 1 unit (-8 to -7), Maria 4 (8 to 4) and
    // Jack 7 (-9 to -2). Maria therefore speaks while Jack has about three units left to go.
    writeChapter(0, onePart({R"({"EnableText": true,
        "Texts": [{"TextToSet": "Hello there, both of you!", "AnimList": [{"Character": "Maria", "Animation": "NORMALP1"}]}],
        "Characterrs": [{"Name": "Sophia", "IsOn": true, "PosStart": -8, "PosEnd": -7},
                        {"Name": "Maria", "IsOn": true, "PosStart": 8, "PosEnd": 4},
                        {"Name": "Jack", "IsOn": true, "PosStart": -9, "PosEnd": -2}]})",
                             "{}"}));
    start(0);
    // The line counts as shown when the speech case and the bubble are both active and the whole
    // text is there. A half-typed line does not count.
    const auto lineShown = [this] {
        return stage().Cases[1]->activeSelf() && stage().TextDialog->gameObject().activeSelf() &&
               stage().ConversationText->text == "Hello there, both of you!";
    };
    // The loop looks for the line before it taps, so the round that first finds it complete still
    // taps once. The checks after the loop then show that this tap did not take the line away.
    // Sixty rounds of 0.1 s give up after 6 s.
    bool everShown = false;
    // An impatient player: a tap every tenth of a second until Jack, the last, stands.
    for (int k = 0; k < 60 && !everShown; ++k) {
        advance(0.1);
        everShown = lineShown();
        driver->tap(stage().GlobalClickButton->gameObject().rectTransform()->worldRect().center());
    }
    ASSERT_TRUE(everShown) << "Maria's line was typed once she stood";
    ASSERT_EQ(nodesPlayed(), Strings{"0.0"}) << "a tap while Jack walks took Maria's line away";
    ASSERT_FALSE(character("Sophia").isWalking());
    ASSERT_FALSE(character("Maria").isWalking());
    ASSERT_TRUE(character("Jack").isWalking());
    // Each round checks the flag, taps, and checks that the node and the line are still there
    // before time moves on. The moves flag must hold until the last walker stands, not just until
    // the speaker does.
    while (character("Jack").isWalking()) {
        EXPECT_TRUE(stage().stopClickForMove) << "Jack still walks";
        driver->tap(stage().GlobalClickButton->gameObject().rectTransform()->worldRect().center());
        ASSERT_EQ(nodesPlayed(), Strings{"0.0"}) << "a tap while Jack walks took Maria's line away";
        ASSERT_TRUE(lineShown());
        advance(0.1);
    }
    EXPECT_FALSE(stage().stopClickForMove);
    ASSERT_TRUE(idle(1));
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"})) << "once everyone stands, a tap ends the line";
}

// A bubble that waited for its speaker to walk in shows late: the tap that comes the moment it
// has typed does not take it away; it has the time of a line shown by a tap.
TEST_F(NodePlayerTest, ALineThatWaitedForItsSpeakerIsNotEndedTheMomentItHasTyped) {
    // Maria has four units to walk before she can speak, so her bubble is held back well past the
    // frame in which a line would otherwise show.
    writeChapter(0, onePart({R"({"EnableText": true,
        "Texts": [{"TextToSet": "Made it!", "AnimList": [{"Character": "Maria", "Animation": "NORMALP1"}]}],
        "Characterrs": [{"Name": "Maria", "IsOn": true, "PosStart": 8, "PosEnd": 4}]})",
                             "{}"}));
    start(0);
    frames(3);
    ASSERT_TRUE(stage().bubbleHeldBack());
    // The wait is split in two: first until the bubble is let go, then until its text is complete.
    // That puts the next tap right at the end of the typing, the moment under test.
    driver->advanceUntil([this] { return !stage().bubbleHeldBack(); }, 5);
    ASSERT_FALSE(character("Maria").isWalking());
    driver->advanceUntil([this] { return !stage().stopClickForText; }, 1);
    ASSERT_EQ(stage().ConversationText->text, "Made it!");
    tapStory(false);
    EXPECT_EQ(nodesPlayed(), Strings{"0.0"}) << "the tap the moment the line had typed ended it";
    EXPECT_TRUE(stage().TextDialog->gameObject().activeSelf());
    // After 0.7 s more the line has had its time, and the same tap now ends it and moves the story
    // on.
    advance(0.7);
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
}

TEST_F(NodePlayerTest, ResumeAtTheStoredBackgroundNode) {
    // The position is written before the start, since that is when it is read. A stored node of 1
    // means play begins at node 2, the background node, and not at node 1.
    pendingStore->setInt("Part0", 0);
    pendingStore->setInt("Node0", 1);
    writeChapter(0, onePart({"{}", "{}", R"({"ChangeBg": true, "BgName": "office"})", "{}"}));
    start(0);
    EXPECT_EQ(nodesPlayed(), Strings{"0.2"});
    advance(0.25);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.2", "0.3"}));
    EXPECT_EQ(store().getInt("Node0", -9), 1) << "the same position is stored again";
}

TEST_F(NodePlayerTest, AtActivationExactlyTheNodesCharactersAreShownAndTheirMovesStartTwoFramesApart) {
    // Emma is in the first node and missing from the second, so the tap has to clear her away as
    // well as bring on Sophia and Jack.
    writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Emma", "IsOn": true, "PosStart": 0, "PosEnd": 0}]})",
                             sophiaAndJack}));
    start(0);
    advance(0.1);
    EXPECT_TRUE(character("Emma").gameObject().activeSelf());
    tapStory(false);
    EXPECT_TRUE(character("Sophia").gameObject().activeSelf());
    EXPECT_TRUE(character("Jack").gameObject().activeSelf());
    EXPECT_FALSE(character("Emma").gameObject().activeSelf());
    // Leaving the stage means two things: the object is switched off and its position is set to
    // offStageX, so she is not left standing at her old spot.
    EXPECT_EQ(character("Emma").gameObject().transform().position().x, CharControl::offStageX);
    // The moves start in list order, two frames apart.
    int sophiaFrame = -1, jackFrame = -1;
    // PositionEnd takes the node's value when a move starts, so the first frame that shows it
    // marks the start. Just the gap between the two is checked, not the frame on which the first
    // begins. A move that never starts leaves -1 and fails the checks.
    for (int frame = 1; frame <= 10; ++frame) {
        frames(1);
        if (sophiaFrame < 0 && character("Sophia").PositionEnd == 2) sophiaFrame = frame;
        if (jackFrame < 0 && character("Jack").PositionEnd == -2) jackFrame = frame;
    }
    ASSERT_GT(sophiaFrame, 0);
    EXPECT_EQ(jackFrame - sophiaFrame, 2);
}

TEST_F(NodePlayerTest, ALineWhoseSpeakerIsNotInTheNodeIsPlacedAtTheCameraWithAWarning) {
    // Olivia is cued but the node lists no characters, so there is no position to place her bubble
    // by. The line is still shown under her name, at offset 0 from the camera.
    writeChapter(0, onePart({R"({"EnableText": true, "Texts": [
        {"TextToSet": "who am I", "AnimList": [{"Character": "Olivia", "Animation": "HAPPYP1"}]}]})"}));
    start(0);
    frames(1);
    EXPECT_EQ(linesShown(), Strings{"speech:Olivia:who am I"});
    EXPECT_TRUE(contains(warnings(), "'Olivia' is not among the node's characters"));
    EXPECT_EQ(stage().TextDialog->anchoredPosition.x, 0);
    EXPECT_EQ(stage().TextDialogPointer->anchoredPosition.x, 0);
    EXPECT_EQ(stage().TextDialogPointer->gameObject().transform().localScale().x, -1) << "d = 0 is the left side";
}

TEST_F(NodePlayerTest, AutomaticBubblePlacementFollowsTheSpeakerRelativeToTheCamera) {
    struct Case {
        bool thinking;
        float posEnd, cameraX, rotation;
        float bubbleX, pointerX, pointerScaleX;
    };
    // With d = posEnd - cameraX held within -2 and 2, the bubble stands at 50 d and its pointer at
    // 100 d. The first row has d = 5 - 1 = 4, held to 2, which gives 100 and 200. The third has d
    // = 1.5 - 0.5 = 1, which gives 50 and 100. The pointer's x scale is 1 on the right and -1 on
    // the left.
    const Case cases[] = {
        {true, 5, 1, 0.5f, 100, 200, 1},     // clamped at 2 units to the right
        {true, -1, 0, 0, -50, -100, -1},    // to the left
        {false, 1.5f, 0.5f, -0.25f, 50, 100, 1},
        {false, -8, 0, 0, -100, -200, -1},  // clamped at 2 units to the left too, not pushed off the screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.posEnd) + " with the camera at " + std::to_string(c.cameraX));
        // Each case runs in a game and a store of its own, so no camera position or saved progress
        // carries over from the case before. The skin has to be written into the new store before
        // the start.
        game.reset();
        pendingStore = makeMemoryPreferenceStore();
        pendingStore->setInt("mainCharacterSkinSelected", 1);
        const std::string pos = std::to_string(c.posEnd);
        // Start and end are the same place, so Logan has no walk to finish and the bubble can show
        // in the first frame.
        writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Logan", "IsOn": true, "PosStart": )" + pos +
                                 R"(, "PosEnd": )" + pos + R"(}], "EnableText": true, "Texts": [
            {"TextToSet": "hm", "IsThinking": )" + std::string(c.thinking ? "true" : "false") +
                                 R"(, "pointerRotation": )" + std::to_string(c.rotation) +
                                 R"(, "AnimList": [{"Character": "Logan", "Animation": "NORMALP1"}]}]})"}));
        start(0);
        // The camera is moved between the start and the first frame, because the line is placed at
        // the end of that frame and measures from where the camera is then.
        stage().Cam->gameObject().transform().setPosition({c.cameraX, 0, -10});
        frames(1);
        RectTransform* bubble = c.thinking ? stage().ThinkDialog.get() : stage().TextDialog.get();
        RectTransform* pointer = c.thinking ? stage().ThinkCloud.get() : stage().TextDialogPointer.get();
        EXPECT_FLOAT_EQ(bubble->anchoredPosition.x, c.bubbleX);
        EXPECT_FLOAT_EQ(pointer->anchoredPosition.x, c.pointerX);
        EXPECT_EQ(pointer->gameObject().transform().localScale().x, c.pointerScaleX);
        // The line gives radians and the transform answers in degrees, hence the factor 180 / pi:
        // 0.5 becomes about 28.65 degrees.
        EXPECT_NEAR(pointer->gameObject().transform().rotation(), c.rotation * 57.29578f, 1e-3) << "radians, as given";
        EXPECT_TRUE(stage().Cases[c.thinking ? 2 : 1]->activeSelf());
    }
}

TEST_F(NodePlayerTest, CustomPlacementUsesTheLinesOwnValues) {
    // The pointer is put at a negative x but told to face right. Automatic placement would pair a
    // negative x with scale -1, so the expected 1 shows that pointerSide is used and not the
    // position.
    writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Logan", "IsOn": true}], "EnableText": true, "Texts": [
        {"TextToSet": "custom", "customPositions": true, "textDialogPosition": 33, "pointerPosition": -120,
         "pointerSide": "right", "pointerRotation": 1, "AnimList": [{"Character": "Logan", "Animation": "NORMALP1"}]}]})"}));
    start(0);
    frames(1);
    EXPECT_EQ(stage().TextDialog->anchoredPosition.x, 33);
    EXPECT_EQ(stage().TextDialogPointer->anchoredPosition.x, -120);
    EXPECT_EQ(stage().TextDialogPointer->gameObject().transform().localScale().x, 1);
}

TEST_F(NodePlayerTest, TheNarratorBoxIsPlacedVertically) {
    // The cue names NONE, which makes this a narrator line with no speaker. The vertical position
    // goes straight into the box's anchored y.
    writeChapter(0, onePart({R"({"EnableText": true, "Texts": [{"TextToSet": "up here", "naratorVerticalPosition": 900,
                                  "AnimList": [{"Character": "NONE", "Animation": "HAPPYP1"}]}]})"}));
    start(0);
    frames(1);
    EXPECT_EQ(linesShown(), Strings{"narrator::up here"});
    EXPECT_EQ(stage().NaratorDialog->anchoredPosition.y, 900);
    EXPECT_TRUE(warnings().empty()) << "a cue for NONE is no fault";
}

TEST_F(NodePlayerTest, BedSceneOutfitRoundTrip) {
    pendingStore->setInt("lastClothForChapter0", 4);  // the chapter opens in the outfit it was left in
    // The empty node between the two backgrounds stops the story in the bed scene, so the outfit
    // and the stored values can be read there before the office gives the old outfit back.
    writeChapter(0, onePart({R"({"ChangeBg": true, "BgName": "BED"})", "{}", R"({"ChangeBg": true, "BgName": "office"})", "{}"}));
    start(0);
    advance(0.25);
    EXPECT_EQ(outfitOf("Destiny"), "main0_12");
    // The outfit she came in with, 4, is set aside under its own key, because Wardrobe is
    // overwritten with the bed scene's 12.
    EXPECT_EQ(store().getInt("lastClothBeforeBad", -1), 4);
    EXPECT_EQ(store().getInt("Wardrobe", -1), 12);
    tapStory();
    advance(0.25);
    EXPECT_EQ(outfitOf("Destiny"), "main0_4");
    // The default here is 0, not -1 as in the other reads, so a missing key cannot pass for the -1
    // that is written once the outfit has been given back.
    EXPECT_EQ(store().getInt("lastClothBeforeBad", 0), -1);
    EXPECT_EQ(store().getInt("Wardrobe", -1), 4);
    EXPECT_EQ(store().getInt("lastClothForChapter0", -1), 4);
}

TEST_F(NodePlayerTest, TwoBedScenesInARowStillGiveBackTheOutfitWornBefore) {
    pendingStore->setInt("lastClothForChapter0", 3);
    // On entering the second bed scene she already wears 12. If that were set aside as the outfit
    // worn before, the office would give back 12 and the 3 would be lost.
    writeChapter(0, onePart({R"({"ChangeBg": true, "BgName": "BED"})", R"({"ChangeBg": true, "BgName": "BED"})",
                             R"({"ChangeBg": true, "BgName": "office"})", "{}"}));
    start(0);
    // Three background nodes in a row take about 0.6 s to pass the story on, so one second reaches
    // the empty last node without a tap.
    advance(1);
    EXPECT_EQ(nodesPlayed().size(), 4u);
    EXPECT_EQ(outfitOf("Destiny"), "main0_3");
    EXPECT_EQ(store().getInt("Wardrobe", -1), 3);
}

// An outfit put on between two bed scenes is the one she goes back to after the second.
TEST_F(NodePlayerTest, AnOutfitPutOnBetweenTwoBedScenesIsTheOneGivenBack) {
    pendingStore->setInt("lastClothForChapter0", 3);
    // The outfit runs 3, 12, 5, 12, 5. The second bed scene has to set aside the 5 put on in
    // between, and not keep the 3 from the first one.
    writeChapter(0, onePart({R"({"ChangeBg": true, "BgName": "BED"})", "{}",
                             R"({"IsCloth": true, "Cloths": [{"NameOfChar": "Destiny", "WhatOutfit": 5}]})",
                             R"({"ChangeBg": true, "BgName": "BED"})", R"({"ChangeBg": true, "BgName": "office"})",
                             "{}"}));
    start(0);
    advance(0.25);
    EXPECT_EQ(outfitOf("Destiny"), "main0_12");
    EXPECT_EQ(store().getInt("lastClothBeforeBad", -1), 3);
    tapStory();
    EXPECT_EQ(outfitOf("Destiny"), "main0_5");
    tapStory();  // the second bed scene, then the office
    advance(0.5);
    EXPECT_EQ(nodesPlayed().size(), 6u);
    EXPECT_EQ(outfitOf("Destiny"), "main0_5") << "the outfit worn into the second bed scene";
    EXPECT_EQ(store().getInt("Wardrobe", -1), 5);
    EXPECT_EQ(store().getInt("lastClothBeforeBad", 0), -1);
}

TEST_F(NodePlayerTest, ACameraNodeTakesTapsOnlyOnceMoveAndZoomHaveArrived) {
    // The node both moves and zooms, and taps have to wait for the later of the two. At 0.8 s the
    // camera is still under way, so the tap made there is dropped.
    writeChapter(0, onePart({R"({"MoveCamera": true, "Move": 2, "MoveVertical": 1, "SpeedMove": 1, "Zoom": 3, "SpeedZoom": 2})",
                             "{}"}));
    start(0);
    advance(0.8);
    EXPECT_TRUE(ChapterManager::cameraMooving);
    tapStory(false);
    EXPECT_EQ(nodesPlayed(), Strings{"0.0"});
    ASSERT_TRUE(idle(3));
    Transform& cam = stage().Cam->gameObject().transform();
    EXPECT_FLOAT_EQ(cam.position().x, 2);
    EXPECT_FLOAT_EQ(cam.position().y, 1);
    EXPECT_FLOAT_EQ(stage().Cam->orthographicSize, 3);
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
}

TEST_F(NodePlayerTest, PhoneCallFramingAndTheCameraResetOfTheNextBackground) {
    // The phone call framing overrides the node's own MoveVertical of 4 and Zoom of 1. Centre
    // -2.53 with half height 2.53 shows y from -5.06 to 0, about the lower half of the resting
    // view.
    writeChapter(0, onePart({R"({"MoveCamera": true, "Move": -1, "SpeedMove": 2, "SpeedZoom": 2, "zoomForPhoneCall": true,
                                  "zoomPosition": "down", "MoveVertical": 4, "Zoom": 1})",
                             R"({"ChangeBg": true, "BgName": "office"})", "{}"}));
    start(0);
    ASSERT_TRUE(idle(3));
    Transform& cam = stage().Cam->gameObject().transform();
    EXPECT_FLOAT_EQ(cam.position().y, -2.53f);
    EXPECT_FLOAT_EQ(stage().Cam->orthographicSize, 2.53f);
    tapStory(false);
    // The background change puts the camera back at the origin with size 5, although the office
    // node says nothing about the camera.
    advance(0.5);
    EXPECT_FLOAT_EQ(cam.position().x, 0);
    EXPECT_FLOAT_EQ(cam.position().y, 0);
    EXPECT_FLOAT_EQ(stage().Cam->orthographicSize, 5);
}

TEST_F(NodePlayerTest, ADelayedCameraMoveThatArrivesBeforeTheNodeSettlesStillLetsTheStoryOn) {
    // The high speed and short delay make the move end very early, and Zoom 5 is the resting size,
    // so there is nothing to zoom. The arrival must not be missed: taps have to be open and the
    // moving flag down afterwards.
    writeChapter(0, onePart({R"({"MoveCamera": true, "Move": 1, "DelayMove": 0.05, "SpeedMove": 10,
                                  "Zoom": 5, "SpeedZoom": 10})",
                             "{}"}));
    start(0);
    advance(1);
    EXPECT_FALSE(ChapterManager::cameraMooving);
    EXPECT_TRUE(ChapterManager::CanClick);
    ASSERT_TRUE(idle(1));
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
}

TEST_F(NodePlayerTest, ACameraSpeedOfZeroMovesAtOnceInsteadOfNever) {
    // SpeedMove is left out, which counts as zero. The camera still has to arrive at 3, and the
    // warning names the field so that the author of the chapter can find it.
    writeChapter(0, onePart({R"({"MoveCamera": true, "Move": 3})", "{}"}));
    start(0);
    ASSERT_TRUE(idle(2));
    EXPECT_FLOAT_EQ(stage().Cam->gameObject().transform().position().x, 3);
    EXPECT_TRUE(contains(warnings(), "SpeedMove"));
}

TEST_F(NodePlayerTest, OneTapOnTheBlurAdvancesExactlyOneNode) {
    const std::string blur = R"({"IsBlur": true, "BlurWidht": 300, "BlurHeight": 200, "BlurX": 0, "BlurY": 0})";
    // Two blur nodes follow each other so that the blur is shown again without a plain node
    // between them.
    writeChapter(0, onePart({blur, blur, "{}", "{}"}));
    start(0);
    advance(0.5);
    ASSERT_TRUE(stage().Blur->activeSelf());
    EXPECT_EQ(stage().Blur->rectTransform()->size().x, 300);
    // The count matters because each listener forwards the tap: a second one left from an earlier
    // showing would advance two nodes with one tap. It is back to 0 once the blur is hidden.
    ASSERT_EQ(stage().Blur->getComponent<Button>()->onClick.listenerCount(), 1u);
    tapStory(false);  // the blur lies over the centre of the tap area
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
    advance(0.5);
    EXPECT_EQ(stage().Blur->getComponent<Button>()->onClick.listenerCount(), 1u) << "shown again, forwarding once";
    tapStory(false);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1", "0.2"}));
    advance(0.5);
    EXPECT_FALSE(stage().Blur->activeSelf());
    EXPECT_EQ(stage().Blur->getComponent<Button>()->onClick.listenerCount(), 0u);
}

TEST_F(NodePlayerTest, EnteringObjectsAndTheirHolder) {
    // The four nodes cover a new object, the same object again, NONE, and a node without an
    // entering object. Just the last of these hides the holder.
    writeChapter(0, onePart({R"({"IsEnteringObject": true, "EnteringObject": "Dog", "EnteringObjectX": 40,
                                  "EnteringObjectY": -30, "EnteringObjectWidth": 600, "EnteringObjectHeight": 700})",
                             R"({"IsEnteringObject": true, "EnteringObject": "Dog"})",
                             R"({"IsEnteringObject": true, "EnteringObject": "NONE"})", "{}"}));
    start(0);
    advance(0.5);
    GameObject& holder = *stage().EnteringObject;
    ASSERT_EQ(holder.childCount(), 1u);
    EXPECT_EQ(holder.child(0)->name(), "Dog");
    // The position is set on the holder and the size on the object inside it, so the two are read
    // from different transforms.
    EXPECT_EQ(holder.rectTransform()->anchoredPosition, (Vec2{40, -30}));
    EXPECT_EQ(holder.child(0)->rectTransform()->size(), (Vec2{600, 700}));
    tapStory();
    EXPECT_EQ(holder.childCount(), 1u) << "the same object twice: still one";
    tapStory();
    EXPECT_EQ(holder.childCount(), 1u) << "NONE leaves the holder as it was";
    EXPECT_TRUE(holder.activeSelf());
    tapStory();
    EXPECT_FALSE(holder.activeSelf());
}

// A prop is placed in canvas units as the camera frames the stage when it appears (here at
// rest: origin, size 5, 128 units a world unit); it keeps to that spot of the stage, and its
// size, as the camera moves, and a new prop is placed as the camera frames the stage then.
TEST_F(NodePlayerTest, AnEnteringObjectMovesAndScalesWithTheCamera) {
    // Dog and roses have the same authored place and size, so a difference between their results
    // can come only from how the camera framed the stage when each was placed.
    const std::string dog = R"("IsEnteringObject": true, "EnteringObject": "Dog", "EnteringObjectX": 40,
                               "EnteringObjectY": -30, "EnteringObjectWidth": 600, "EnteringObjectHeight": 700)";
    const std::string roses = R"("IsEnteringObject": true, "EnteringObject": "Roses", "EnteringObjectX": 40,
                                 "EnteringObjectY": -30, "EnteringObjectWidth": 600, "EnteringObjectHeight": 700)";
    // The dog is placed at rest and kept while the camera moves in, the roses replace it in the
    // zoomed view, the dog is placed anew there, and then it is kept while the camera returns to
    // rest.
    writeChapter(0, onePart({"{" + dog + "}",
                             R"({"MoveCamera": true, "Move": 2, "MoveVertical": 1, "SpeedMove": 1, "Zoom": 3, "SpeedZoom": 2, )" + dog + "}",
                             "{" + roses + "}",
                             "{" + dog + "}",
                             R"({"MoveCamera": true, "Move": 0, "MoveVertical": 0, "SpeedMove": 4, "Zoom": 5, "SpeedZoom": 4, )" + dog + "}",
                             "{}"}));
    start(0);
    advance(0.5);
    GameObject& holder = *stage().EnteringObject;
    ASSERT_EQ(holder.childCount(), 1u);
    RectTransform& spot = *holder.rectTransform();
    // The child is looked up at each call because a new prop replaces it. The holder stays the
    // same object, so a reference to its transform can be kept.
    auto box = [&] { return holder.child(0)->rectTransform()->size(); };
    EXPECT_EQ(spot.anchoredPosition, (Vec2{40, -30}));
    EXPECT_EQ(box(), (Vec2{600, 700}));

    tapStory();
    advance(0.3);
    const Camera& camera = *stage().Cam;
    ASSERT_TRUE(ChapterManager::cameraMooving);
    // At rest 40 canvas units are 40 / 128 = 0.3125 world units, the spot the dog must keep.
    // worldToCanvas measures from the canvas corner and anchoredPosition from its centre, so half
    // the canvas, 360 by 640, is taken off.
    const Vec2 midway = camera.worldToCanvas({40.f / 128, -30.f / 128, 0});
    EXPECT_NEAR(spot.anchoredPosition.x, midway.x - 360, 0.01) << "follows the camera while it moves";
    EXPECT_NEAR(spot.anchoredPosition.y, midway.y - 640, 0.01);
    EXPECT_NEAR(box().x, 600.f / 128 * camera.canvasUnitsPerWorldUnit(), 0.01);

    ASSERT_TRUE(idle(3));
    // Eye at (2, 1), size 3: 1280 / 6 canvas units a world unit.
    const float scale = 1280.f / 6;
    EXPECT_NEAR(spot.anchoredPosition.x, (40.f / 128 - 2) * scale, 0.01);
    EXPECT_NEAR(spot.anchoredPosition.y, (-30.f / 128 - 1) * scale, 0.01);
    EXPECT_NEAR(box().x, 1000, 0.01);
    EXPECT_NEAR(box().y, 700.f / 128 * scale, 0.01);

    tapStory();  // another prop, placed as the zoomed camera shows the stage
    ASSERT_TRUE(idle(3));
    ASSERT_EQ(holder.childCount(), 1u);
    EXPECT_EQ(holder.child(0)->name(), "Roses");
    // The roses stand at their authored 40 and -30 with width 600 although the camera is zoomed
    // in: a new prop does not inherit the shift and scale of the one before.
    EXPECT_NEAR(spot.anchoredPosition.x, 40, 0.01);
    EXPECT_NEAR(spot.anchoredPosition.y, -30, 0.01);
    EXPECT_NEAR(box().x, 600, 0.01);

    tapStory();  // the dog again, placed in the zoomed framing; then the camera goes back to rest
    ASSERT_TRUE(idle(3));
    EXPECT_NEAR(spot.anchoredPosition.x, 40, 0.01);
    tapStory();
    ASSERT_TRUE(idle(3));
    // Placed in the zoomed view, the dog stands 40 / 213.3 = 0.1875 units right of the eye at 2.
    // At rest that is 2.1875 * 128 = 280, and y is 110. Its box shrinks from 600 by 700 to 360 by
    // 420.
    EXPECT_NEAR(spot.anchoredPosition.x, (2 + 40 / scale) * 128, 0.01);
    EXPECT_NEAR(spot.anchoredPosition.y, (1 - 30 / scale) * 128, 0.01);
    EXPECT_NEAR(box().x, 600 / scale * 128, 0.01);
    EXPECT_NEAR(box().y, 700 / scale * 128, 0.01);
}

TEST_F(NodePlayerTest, OutfitsSetByANodeWithoutTheDressRoom) {
    // The node changes two characters, but just Destiny's number goes into the store: Wardrobe
    // must read 5 and not Sophia's 2. No frame runs before the checks, so the outfits are put on
    // as the node starts.
    writeChapter(0, onePart({R"({"IsCloth": true, "Cloths": [{"NameOfChar": "Sophia", "WhatOutfit": 2},
                                                          {"NameOfChar": "Destiny", "WhatOutfit": 5}]})"}));
    start(0);
    EXPECT_EQ(outfitOf("Sophia"), "other_2");
    EXPECT_EQ(outfitOf("Destiny"), "main0_5");
    EXPECT_EQ(store().getInt("Wardrobe", -1), 5) << "the main character's outfit is stored";
    EXPECT_EQ(store().getInt("lastClothForChapter0", -1), 5);
    EXPECT_EQ(events->of("outfit").size() >= 2u, true);
}

TEST_F(NodePlayerTest, AChatTakesTapsBeforeTheDialogueAndTheDialogueGoesOnOnceTheChatIsOver) {
    for (const char* sequence : {R"("EnableSms": true, "SMS": [{"Character": "Sophia", "SmsText": "hi"}])",
                                 R"("EnablePhone": true, "Phone": [{"IsFirst": true, "PhoneText": "hello"}])"}) {
        SCOPED_TRACE(sequence);
        game.reset();
        pendingStore = makeMemoryPreferenceStore();
        pendingStore->setInt("mainCharacterSkinSelected", 1);
        // Three lines and a one-item sequence take three taps in all. The first ends the sequence
        // and shows line two, the second shows line three, and the third advances.
        writeChapter(0, onePart({std::string(R"({"EnableText": true, "Texts": [{"TextToSet": "one"}, {"TextToSet": "two"},
                                                                 {"TextToSet": "three"}], )") + sequence + "}",
                                 "{}"}));
        start(0);
        frames(2);
        ASSERT_TRUE(idle());
        EXPECT_EQ(linesShown().size(), 1u);
        tapStory();  // ends the chat or call (its only item was shown at the start)
        ASSERT_TRUE(idle());
        EXPECT_EQ(linesShown().size(), 2u) << "the end of the sequence hands the tap on to the dialogue";
        tapStory();
        ASSERT_TRUE(idle());
        EXPECT_EQ(linesShown().size(), 3u);
        tapStory();
        EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
    }
}

TEST_F(NodePlayerTest, ChoiceChatCallAndDressRoomNodesOnAStageWithoutTheirPanelsSaySo) {
    // The choice comes last because it is the one node here that a tap cannot pass. The other
    // three have to let the story through even without their panels.
    writeChapter(0, onePart({R"({"EnableSms": true, "SMS": [{"Character": "Sophia", "SmsText": "hi"}]})",
                             R"({"EnablePhone": true, "Phone": [{"IsFirst": true, "PhoneText": "hello"}]})",
                             R"({"IsCloth": true, "GoToWardrobe": true, "Characterrs": [{"Name": "Destiny", "IsOn": true}]})",
                             R"({"IsChoice": true, "QuestionChoice": "q", "Choices": [{"TextToSet": "a"}, {"TextToSet": "b"}]})"}));
    start(0);
    // Eight rounds leave room for nodes that need more than one tap. The result of idle is not
    // checked in the loop, since the list of played nodes afterwards tells whether the story got
    // through.
    for (int i = 0; i < 8 && nodesPlayed().size() < 4; ++i) {
        idle(5);
        tapStory();
    }
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1", "0.2", "0.3"})) << "the chat and the call still step by tap";
    const Strings w = warnings();
    EXPECT_TRUE(contains(w, "the chapter scene has no chat screen (SmsPanel)"));
    EXPECT_TRUE(contains(w, "the chapter scene has no call screen (PhoneUI)"));
    EXPECT_TRUE(contains(w, "has no dress room (Clothroom): the story goes on without it"));
    EXPECT_TRUE(contains(w, "the chapter scene has no choice panel (ChoiceUI)"));
    advance(1);
    // With a choice open, stopClick stays up, so the stage never counts as idle: the last check
    // expects the two-second wait to fail.
    EXPECT_TRUE(stage().stopClick) << "a choice node blocks the story's taps";
    EXPECT_FALSE(idle(2));
}

}  // namespace
}  // namespace sg::test
