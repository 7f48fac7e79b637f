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

TEST_F(StageDirectorTest, ASecondFadeRestartsTheCoverInsteadOfDoublingItsSpeed) {
    start(0);
    stage().fadeCover(0.04f, 0.04f, 1);
    advance(0.5);
    stage().fadeCover(0.04f, 0.04f, 1);
    EXPECT_EQ(runFade().first, 25);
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

TEST_F(StageDirectorTest, TheBlurForwardsTapsEvenThroughTheDebounceButNotThroughAStopClick) {
    const std::string blur = R"({"IsBlur": true, "BlurWidht": 200, "BlurHeight": 200})";
    writeChapter(0, onePart({blur, blur, blur, blur}));
    start(0);
    advance(0.5);
    tapStory(false);
    EXPECT_EQ(nodesPlayed().size(), 2u);
    EXPECT_FALSE(stage().storyTapWouldAct(stage().Blur.get())) << "idle waits for the stage to settle";
    advance(0.4);
    tapStory(false);
    EXPECT_EQ(nodesPlayed().size(), 3u) << "the blur itself does not wait for the debounce";
    EXPECT_FALSE(stage().clickHandleEnable) << "but its taps start the tap area's debounce";
    advance(0.7);
    EXPECT_TRUE(stage().storyTapWouldAct(stage().Blur.get()));
    stage().StopClick();
    EXPECT_FALSE(stage().storyTapWouldAct(stage().Blur.get()));
    tapStory(false);
    EXPECT_EQ(nodesPlayed().size(), 3u);
}

}  // namespace
}  // namespace sg::test
