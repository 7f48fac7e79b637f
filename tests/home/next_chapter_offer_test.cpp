// Coming back from a completed chapter: the home screen offers the last chapter of the
// unbroken run of unlocked chapters from the first, and a replay started from that offer
// begins the chapter anew.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "services/prefs_manager.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;

// Each case stores progress, finishes a chapter in a scripted run and compares the dialog and
// heading that the home screen then shows. The fixture's complete() starts the app, so stored
// values go into pendingStore before it is called. The replay test takes the same route, then
// continues through the loading dialog and reads the progress back.
struct OfferCase {
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    int completed;
    std::string dialog;
    std::string heading;
};

class NextChapterOffer : public HomeFixture, public ::testing::WithParamInterface<OfferCase> {
protected:
    // A failed ASSERT leaves only this helper, so the calling test goes on to its own checks.
    void complete(int chapter) {
        pendingStore->setInt("isRewardedForChapter" + std::to_string(chapter), 1);
        start(chapter);
        run("wait 0.5\nplay 10\nwait 0.2");
        ASSERT_EQ(scenes(), (std::vector<std::string>{"Main", "Start"}));
    }
};

TEST_P(NextChapterOffer, OffersTheEndOfTheUnbrokenRun) {
    for (const auto& [key, value] : GetParam().stored) pendingStore->setInt(key, value);
    complete(GetParam().completed);
    // ElementsAre allows exactly one entry, so a second dialog fails the case too.
    EXPECT_THAT(dialogs(), ElementsAre(GetParam().dialog + "+"));
    // The two dialogs keep their heading at different child positions, 11 and 6.
    const std::string heading = GetParam().dialog == "BuyChapterDialog" ? "@HomeManager.BuyChapterDialog/#11"
                                                                        : "@HomeManager.ChapterStartDialog/#6";
    EXPECT_EQ(label(heading), GetParam().heading);
}

// Stored keys count chapters from 0, headings from 1. In OutOfOrder chapters 1 and 3 are open but
// 2 is not, so the run ends at index 1 and the heading says Chapter 2, although chapter 3 was
// finished.
INSTANTIATE_TEST_SUITE_P(
    Table, NextChapterOffer,
    ::testing::Values(
        OfferCase{"InOrderNotBought", {}, 0, "BuyChapterDialog", "Chapter 2"},
        OfferCase{"InOrderBought", {{"BuyedChapter_1", 1}}, 0, "ChapterStartDialog", "Chapter 2/6"},
        OfferCase{"OutOfOrder", {{"ChapterLocked1", 1}, {"ChapterLocked3", 1}}, 3, "BuyChapterDialog", "Chapter 2"},
        OfferCase{"AfterTheLastChapter",
                  {{"ChapterLocked1", 1}, {"ChapterLocked2", 1}, {"ChapterLocked3", 1}, {"ChapterLocked4", 1}},
                  4, "BuyChapterDialog", "Chapter 6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NextChapterOffer, AReplayFromTheOfferStartsAFinishedChapterAnew) {
    pendingStore->setInt("ChapterLocked1", 1);
    pendingStore->setInt("BuyedChapter_1", 1);
    pendingStore->setInt("isChapterFinished1", 1);
    pendingStore->setInt("Part1", 1);
    // The stored node 0 differs from the -1 expected after the restart, so the check shows a real
    // reset.
    pendingStore->setInt("Node1", 0);
    pendingStore->setInt("lastClothForChapter1", 6);
    complete(0);
    run("tap @HomeManager.ChapterStartDialog/#3\nwait 5.5");
    EXPECT_TRUE(PrefsManager::isChapterFinished(1)) << "nothing is reset before continue";
    run("tap @HomeManager.LoadingDialog/#12\nframes 2");
    EXPECT_FALSE(PrefsManager::isChapterFinished(1));
    EXPECT_EQ(PrefsManager::getChapterCurrentPart(1), 0);
    EXPECT_EQ(PrefsManager::getChapterCurrentNode(1), -1) << "resumes at the first node";
    EXPECT_EQ(PrefsManager::getWardrobe(), 6);
    EXPECT_EQ(scenes().back(), "Main");
}

}  // namespace
}  // namespace sg::test
