// The chapter runner: where a chapter starts and resumes, how taps move it on, how it follows
// the branch signals of a choice, what it stores, and how it ends.

#include <gtest/gtest.h>

#include <algorithm>

#include "home/global_data.h"
#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"
#include "tests/support/story_fixture.h"

namespace sg::test {
namespace {

using Strings = std::vector<std::string>;

class ChapterRunnerTest : public StoryFixture {
protected:
    void tapTimes(int n) {
        for (int i = 0; i < n; ++i) tapStory();
    }
};

TEST_F(ChapterRunnerTest, FreshChapterStartsAtItsFirstNodeAndStoresItsPartCount) {
    writeChapter(0, plainChapter({2, 3, 1}));
    start(0);
    EXPECT_EQ(nodesPlayed(), Strings{"0.0"});
    EXPECT_EQ(store().getInt("ChapterPartsCount0", -1), 3);
    EXPECT_EQ(GlobalData::_chapterPosition, 0);
    EXPECT_EQ(MainManager::instance->Chap->name(), "0");
}

TEST_F(ChapterRunnerTest, ResumesAtTheNodeAfterTheStoredOne) {
    writeChapter(2, plainChapter({1, 1, 8}));
    pendingStore->setInt("Part2", 2);
    pendingStore->setInt("Node2", 4);
    start(2);
    EXPECT_EQ(nodesPlayed(), Strings{"2.5"});
    EXPECT_EQ(ChapterManager::Chapter, 2);
}

TEST_F(ChapterRunnerTest, StoredPositionsThatDoNotFitTheChapter) {
    struct Case {
        int part, node;
        Strings firstNodes;
        const char* why;
    };
    const Case cases[] = {
        {1, 2, {"1.0"}, "a node past the last restarts the part"},
        {1, 1, {"2.0"}, "the last node's index means the part is finished"},
        {0, -7, {"0.0"}, "a tampered negative node restarts the part"},
        {-3, 0, {"0.0"}, "a negative part restarts the chapter"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        game.reset();
        pendingStore = makeMemoryPreferenceStore();
        pendingStore->setInt("mainCharacterSkinSelected", 1);
        pendingStore->setInt("Part0", c.part);
        pendingStore->setInt("Node0", c.node);
        writeChapter(0, plainChapter({1, 2, 1}));
        events = nullptr;
        start(0);
        EXPECT_EQ(nodesPlayed(), c.firstNodes);
    }
}

TEST_F(ChapterRunnerTest, StoredPartPastTheLastFinishesTheChapterAtOnce) {
    writeChapter(0, plainChapter({1, 1}));
    pendingStore->setInt("Part0", 5);
    start(0);
    EXPECT_TRUE(nodesPlayed().empty());
    EXPECT_EQ(events->of("chapter-end").size(), 1u);
    EXPECT_EQ(store().getInt("isChapterFinished0", 0), 1);
    const auto warnings = events->of("warning");
    EXPECT_EQ(std::count_if(warnings.begin(), warnings.end(),
                            [](const std::string& w) {
                                return w.find("stored part 5 of chapter 0 is past its last part (2 parts)") !=
                                       std::string::npos;
                            }),
              1)
        << ::testing::PrintToString(warnings);
}

TEST_F(ChapterRunnerTest, TapsAdvanceNodeByNodeAndPartByPart) {
    writeChapter(0, plainChapter({2, 0, 1}));
    start(0);
    tapTimes(2);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1", "2.0"})) << "an empty part is passed over";
}

TEST_F(ChapterRunnerTest, TwoTapsWithinTheDebounceAdvanceOnce) {
    writeChapter(0, plainChapter({4}));
    start(0);
    tapStory(false);
    advance(0.5);
    tapStory(false);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
    advance(0.3);
    tapStory(false);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1", "0.2"}));
}

TEST_F(ChapterRunnerTest, BlockedTapsAreDroppedNotQueued) {
    writeChapter(0, plainChapter({3}));
    start(0);
    MainManager& stage = *MainManager::instance;
    bool MainManager::*blocks[] = {&MainManager::stopClick, &MainManager::stopClickForText,
                                   &MainManager::stopClickForAnimation, &MainManager::stopClickForMove,
                                   &MainManager::stopClickForDelay};
    for (auto block : blocks) {
        stage.*block = true;
        tapStory();
        stage.*block = false;
        advance(1);
    }
    EXPECT_EQ(nodesPlayed(), Strings{"0.0"});
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
}

TEST_F(ChapterRunnerTest, ATapNeedsCanClickAndNoCameraMove) {
    writeChapter(0, plainChapter({3}));
    start(0);
    ChapterManager::cameraMooving = true;
    tapStory();
    ChapterManager::cameraMooving = false;
    ChapterManager::CanClick = false;
    tapStory();
    EXPECT_EQ(nodesPlayed(), Strings{"0.0"});
    ChapterManager::CanClick = true;
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
}

TEST_F(ChapterRunnerTest, OptionPartsAreSkippedAfterTheChosenBranch) {
    // Part 4 holds a three-option choice; options are parts 5, 6, 7; reading goes on at 8.
    writeChapter(0, plainChapter({1, 1, 1, 1, 1, 1, 2, 1, 1}));
    pendingStore->setInt("Part0", 4);
    start(0);
    ChapterManager& runner = *MainManager::instance->ChapMng;
    ChapterManager::IsChoice = true;
    ChapterManager::HowMuchChoice = 7;
    runner.GoToPart(ChapterManager::WhatPart + 1 + 1, false);  // option 1
    tapTimes(2);
    EXPECT_EQ(nodesPlayed(), (Strings{"4.0", "6.0", "6.1", "8.0"}));
    EXPECT_FALSE(ChapterManager::IsChoice);
}

TEST_F(ChapterRunnerTest, SubChoiceBranchJumpsBySubChoicesFromItsBase) {
    struct Case {
        int subPosition;
        int expectedNext;
    };
    for (const Case c : {Case{-1, 3 + 2}, Case{1, 1 + 2}}) {
        game.reset();
        pendingStore = makeMemoryPreferenceStore();
        pendingStore->setInt("mainCharacterSkinSelected", 1);
        pendingStore->setInt("Part0", 3);
        writeChapter(0, plainChapter({1, 1, 1, 1, 1, 1, 1}));
        start(0);
        ChapterManager::IsSubChoice = true;
        ChapterManager::IsChoice = true;
        ChapterManager::SubChoices = 2;
        ChapterManager::SubPosition = c.subPosition;
        tapStory();
        EXPECT_EQ(nodesPlayed().back(), std::to_string(c.expectedNext) + ".0") << "SubPosition " << c.subPosition;
        EXPECT_FALSE(ChapterManager::IsSubChoice);
        EXPECT_FALSE(ChapterManager::IsChoice);
    }
}

TEST_F(ChapterRunnerTest, BranchSignalsLeftFromAnotherChapterAreClearedAtStart) {
    writeChapter(0, plainChapter({1, 1, 1}));
    ChapterManager::IsChoice = true;
    ChapterManager::HowMuchChoice = 9;
    ChapterManager::IsSubChoice = true;
    ChapterManager::SubChoices = 4;
    start(0);
    tapTimes(2);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "1.0", "2.0"}));
}

TEST_F(ChapterRunnerTest, SaveCurrectNodeStoresThePositionOutsideChoiceBranches) {
    writeChapter(0, plainChapter({1, 4}));
    start(0);
    tapTimes(3);  // part 1, node 2
    ChapterManager::SaveCurrectNode();
    EXPECT_EQ(store().getInt("Part0", -9), 1);
    EXPECT_EQ(store().getInt("Node0", -9), 1);
    ChapterManager::IsChoice = true;
    tapStory();
    ChapterManager::SaveCurrectNode();
    EXPECT_EQ(store().getInt("Node0", -9), 1) << "nothing is stored inside a branch";
}

TEST_F(ChapterRunnerTest, PastTheLastPartTheChapterIsRecordedAndHomeLoads) {
    writeChapter(0, plainChapter({1}));
    pendingStore->setInt("Wardrobe", 3);
    pendingStore->setInt("lastClothForChapter0", 3);
    pendingStore->setInt("TimerSpeedup", 2);
    start(0);
    tapStory();
    EXPECT_EQ(events->of("chapter-end"), Strings{R"({"chapter":0})"});
    EXPECT_EQ(store().getInt("ChapterLocked1", 0), 1);
    EXPECT_EQ(store().getInt("isChapterFinished0", 0), 1);
    EXPECT_EQ(store().getInt("lastClothForChapter0", -1), 3);
    EXPECT_EQ(store().getInt("TimerSpeedup", -1), 0);
    EXPECT_EQ(store().getString("TimerForNextChapter", ""), "2026-12-23T10:00:00Z");
    EXPECT_TRUE(GlobalData::nextChapterFlag);
    advance(0.5);
    EXPECT_EQ(events->of("scene").back(), R"({"name":"Start"})");
}

TEST_F(ChapterRunnerTest, RewardCollectedEarlierFinishesWithoutTheRewardScreen) {
    writeChapter(0, plainChapter({1}));
    pendingStore->setInt("isRewardedForChapter0", 1);
    start(0);
    const auto warningsBefore = events->of("warning").size();
    tapStory();
    EXPECT_EQ(events->of("warning").size(), warningsBefore) << "no reward screen was asked for";
    EXPECT_EQ(store().getInt("isChapterFinished0", 0), 1);
}

TEST_F(ChapterRunnerTest, ChapterWithoutATemplateGoesBackHome) {
    writeChapter(0, plainChapter({1}));
    start(3);
    advance(0.1);
    EXPECT_TRUE(nodesPlayed().empty());
    EXPECT_EQ(events->of("scene").back(), R"({"name":"Start"})");
    EXPECT_FALSE(events->of("warning").empty());
}

TEST_F(ChapterRunnerTest, TapHintShowsFiveSecondsAfterTheTimerStartsAndHidesWhenStopped) {
    writeChapter(0, plainChapter({1}));
    start(0);
    MainManager& stage = *MainManager::instance;
    stage.clickTimer();
    advance(4.9);
    EXPECT_FALSE(stage.Tap->activeSelf());
    advance(0.2);
    EXPECT_TRUE(stage.Tap->activeSelf());
    stage.stopClickTimer();
    EXPECT_FALSE(stage.Tap->activeSelf());
    stage.clickTimer();
    stage.stopClickTimer();
    advance(6);
    EXPECT_FALSE(stage.Tap->activeSelf()) << "a stopped timer never shows the hint";
}

TEST_F(ChapterRunnerTest, TheTapHintShowsOnlyWhileATapWouldActAndAfterATapWasRefused) {
    writeChapter(0, plainChapter({4}));
    start(0);
    MainManager& stage = *MainManager::instance;
    // Its timer has run, but a line is still being typed: no hint until the tap would act.
    stage.clickTimer();
    stage.stopClickForText = true;
    advance(5.5);
    EXPECT_FALSE(stage.Tap->activeSelf());
    stage.stopClickForText = false;
    advance(0.1);
    EXPECT_TRUE(stage.Tap->activeSelf());
    stage.stopClickForMove = true;
    advance(0.1);
    EXPECT_FALSE(stage.Tap->activeSelf()) << "gone while a walk blocks the taps";
    stage.stopClickForMove = false;
    stage.stopClickTimer();
    advance(6);
    EXPECT_FALSE(stage.Tap->activeSelf()) << "no timer, no hint";
    // A tap refused while a character walks: the hint says when the story is ready again.
    stage.stopClickForMove = true;
    tapStory(false);
    advance(1);
    EXPECT_FALSE(stage.Tap->activeSelf());
    stage.stopClickForMove = false;
    advance(0.1);
    EXPECT_TRUE(stage.Tap->activeSelf());
    tapStory(false);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
    advance(1);
    EXPECT_FALSE(stage.Tap->activeSelf()) << "a tap taken answers the hint";
}

TEST_F(ChapterRunnerTest, ASecondStageDirectorRemovesItself) {
    writeChapter(0, plainChapter({1}));
    start(0);
    Ref<MainManager> first = MainManager::instance;
    GameObject& extra = game->engine().scenes().activeScene()->createRoot("Extra");
    Ref<GameObject> extraRef(extra);
    extra.addComponent<MainManager>();
    EXPECT_FALSE(extraRef);
    EXPECT_EQ(MainManager::instance.get(), first.get());
}

}  // namespace
}  // namespace sg::test
