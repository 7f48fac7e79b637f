// The stage director's scene operations: backgrounds, the black cover fade, effects and
// clearing the main interface.

#include <gtest/gtest.h>

#include "story/chapter_manager.h"
#include "tests/support/stage_fixture.h"

namespace sg::test {
namespace {

class StageDirectorTest : public StageFixture {
protected:
    void SetUp() override { writeChapter(0, onePart({"{}", "{}"})); }
    Image& cover() { return *stage().PhoneCallEnd; }
    // Runs a started fade to its end: how many opacity steps it took and how long.
    std::pair<int, double> runFade() {
        int steps = 0;
        float last = cover().color.a;
        const double begin = driver->seconds();
        while (cover().gameObject().activeSelf() && steps < 1000) {
            frames(1);
            if (cover().color.a != last) {
                ++steps;
                last = cover().color.a;
            }
        }
        return {steps, driver->seconds() - begin};
    }
};

TEST_F(StageDirectorTest, TheCoverFadesInAFixedNumberOfSteps) {
    struct Case {
        float step, stepTime, length;
        int steps;
    };
    start(0);
    for (const Case c : {Case{0.026666667f, 0.04f, 1.5f, 38}, Case{0.025f, 0.03f, 1.2f, 41}, Case{0.04f, 0.04f, 1, 25}}) {
        SCOPED_TRACE(c.steps);
        stage().fadeCover(c.step, c.stepTime, c.length);
        EXPECT_TRUE(cover().gameObject().activeSelf());
        EXPECT_EQ(cover().color.a, 1);
        EXPECT_EQ(stage().timeForSplash, c.length);
        const auto [steps, seconds] = runFade();
        EXPECT_EQ(steps, c.steps);
        EXPECT_LE(cover().color.a, 0);
        // Each step waits its step time, rounded up to whole frames.
        EXPECT_NEAR(seconds, c.steps * std::ceil(c.stepTime * 60 - 1e-6) / 60, 0.02);
    }
}

TEST_F(StageDirectorTest, TheBackgroundChangesCoverIsGoneWithinTwoSeconds) {
    start(0);
    stage().blackTransition();
    advance(1.4);
    EXPECT_TRUE(cover().gameObject().activeSelf());
    EXPECT_GT(cover().color.a, 0);
    advance(0.6);
    EXPECT_FALSE(cover().gameObject().activeSelf());
}

// Both fades step the shared progress: from the second start the cover is gone in about half
// the time one fade takes.
TEST_F(StageDirectorTest, ASecondFadeWhileOneRunsStepsTheSameProgress) {
    start(0);
    stage().fadeCover(0.04f, 0.04f, 1);
    const double alone = runFade().second;
    stage().fadeCover(0.04f, 0.04f, 1);
    advance(0.5);
    stage().fadeCover(0.04f, 0.04f, 1);
    EXPECT_EQ(cover().color.a, 1);
    const double together = runFade().second;
    EXPECT_GT(together, alone * 0.4);
    EXPECT_LT(together, alone * 0.6);
}

TEST_F(StageDirectorTest, AnUnknownBackgroundShowsTheFirstAndStillStoresThePosition) {
    start(0);
    ChapterManager::WhatPart = 0;
    ChapterManager::Node = 1;
    stage().SetBg("nowhere");
    ASSERT_EQ(stage().CaseForBg->childCount(), 1u);
    EXPECT_EQ(stage().CaseForBg->child(0)->name(), "office");
    EXPECT_EQ(stage().BgCurrect, 0);
    EXPECT_EQ(store().getInt("Node0", -9), 0);
    stage().SetBg("BED");
    ASSERT_EQ(stage().CaseForBg->childCount(), 1u) << "exactly one background";
    EXPECT_EQ(stage().CaseForBg->child(0)->name(), "BED");
    EXPECT_EQ(stage().BgCurrect, 2);
    EXPECT_EQ(events->of("bg").size(), 2u);
}

TEST_F(StageDirectorTest, PositionsInsideAChoiceBranchAreNotStored) {
    start(0);
    ChapterManager::IsChoice = true;
    ChapterManager::Node = 4;
    stage().SetBg("office");
    EXPECT_EQ(store().getInt("Node0", -9), -9);
    ChapterManager::IsChoice = false;
}

TEST_F(StageDirectorTest, EffectsFollowTheBackground) {
    start(0);
    stage().showEffect("rooftop");
    stage().showEffect("rooftop");
    EXPECT_EQ(stage().EffectsRoot->childCount(), 1u);
    stage().showEffect("office");
    EXPECT_EQ(stage().EffectsRoot->childCount(), 0u) << "a background without an effect removes the last one";
}

TEST_F(StageDirectorTest, ClearNodeHidesTheFirstFourPiecesOfTheMainInterface) {
    start(0);
    GameObject& all = *stage().CaseAll;
    for (std::size_t i = 0; i < all.childCount(); ++i) all.child(i)->setActive(true);
    stage().clearNode();
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FALSE(all.child(i)->activeSelf()) << i;
}

// The blur forwards taps without the tap area's debounce and does not start it either: a tap
// on the stage 0.4 s after a tap on the blur advances. A stop-click holds it like the tap area.
TEST_F(StageDirectorTest, TheBlurNeitherWaitsForNorStartsTheDebounceButHoldsOnAStopClick) {
    const std::string blur = R"({"IsBlur": true, "BlurWidht": 200, "BlurHeight": 200})";
    writeChapter(0, onePart({blur, blur, "{}", blur, "{}"}));
    start(0);
    advance(0.5);
    tapStory(false);
    EXPECT_EQ(nodesPlayed().size(), 2u);
    advance(0.4);
    tapStory(false);
    EXPECT_EQ(nodesPlayed().size(), 3u) << "the blur does not wait for the debounce";
    EXPECT_TRUE(stage().clickHandleEnable) << "nor does it start it";
    advance(0.4);
    ASSERT_FALSE(stage().Blur->activeSelf());
    tapStory(false);
    EXPECT_EQ(nodesPlayed().size(), 4u) << "a stage tap 0.4 s after a blur tap advances";
    advance(0.7);
    EXPECT_TRUE(stage().storyTapWouldAct(stage().Blur.get()));
    stage().StopClick();
    EXPECT_FALSE(stage().storyTapWouldAct(stage().Blur.get()));
    tapStory(false);
    EXPECT_EQ(nodesPlayed().size(), 4u);
}

}  // namespace
}  // namespace sg::test
