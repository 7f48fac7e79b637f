// The wait before the next chapter: four hours from the last completion, thirty minutes less
// per rewarded video, counted down each second on the timer panel.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

#include "home/home_manager.h"
#include "home/value_manager.h"
#include "services/ads.h"
#include "services/prefs_manager.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;
using std::chrono::seconds;

// Checks the wait first as bare arithmetic, a table run through remainingSeconds and formatTime,
// and then on the timer panel in the running game. The full wait is 14400 seconds, from which the
// elapsed time and 1800 seconds per speed-up are taken off. openPanel stores the chapter state and
// the start of the wait before the game starts, then taps its way to the panel; the tests compare
// its label after simulated waits, rewards from the host and reopenings.
struct TimeCase {
    const char* name;
    std::optional<long long> elapsed;
    int speedUps;
    const char* shown;
};

class TimerArithmetic : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimerArithmetic, RemainingTimeAsTheLabelShowsIt) {
    const TimeCase& c = GetParam();
    const std::optional<seconds> elapsed = c.elapsed ? std::optional<seconds>(seconds(*c.elapsed)) : std::nullopt;
    long long remaining = HomeManager::remainingSeconds(elapsed, c.speedUps);
    // A negative rest is raised to zero before it is split into hours, minutes and seconds, as
    // could arise for 20000 seconds elapsed out of 14400.
    if (remaining < 0) remaining = 0;
    EXPECT_EQ(HomeManager::formatTime(static_cast<int>(remaining / 3600), static_cast<int>(remaining % 3600 / 60),
                                      static_cast<int>(remaining % 60)),
              c.shown);
}

// Three speed-ups after an hour leave 14400 - 3600 - 5400 = 5400 seconds, 1:30:00. The clock set
// back 80 years would leave more than an int holds, so the rest stops at 2147483647 seconds,
// 596523:14:07; the LL keeps the input itself from overflowing. A negative speed-up count is taken
// as none, and the largest one must not wrap.
INSTANTIATE_TEST_SUITE_P(
    Table, TimerArithmetic,
    ::testing::Values(TimeCase{"JustCompleted", 0, 0, "4:00:00"}, TimeCase{"OneHourAgo", 3600, 0, "3:00:00"},
                      TimeCase{"ThreeSpeedUpsAfterOneHour", 3600, 3, "1:30:00"},
                      TimeCase{"OddSeconds", 14400 - 3907, 0, "1:05:07"}, TimeCase{"Past", 20000, 0, "0:00:00"},
                      TimeCase{"SpeedUpsBeyondTheWait", 0, 9, "0:00:00"},
                      TimeCase{"ClockSetBackAnHour", -3600, 0, "5:00:00"},
                      TimeCase{"ClockSetBackYears", -3600LL * 24 * 365 * 80, 0, "596523:14:07"},
                      TimeCase{"NoStartStored", std::nullopt, 0, "0:00:00"},
                      TimeCase{"TamperedSpeedUps", 0, std::numeric_limits<int>::max(), "0:00:00"},
                      TimeCase{"NegativeSpeedUps", 3600, -5, "3:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

class WaitTimer : public HomeFixture {
protected:
    // Chapter 1 unlocked and not bought, no Key, the wait started `ago` seconds before the
    // game's start.
    void openPanel(std::optional<long long> ago, int speedUps = 0) {
        // The values go into the pending store because the game reads them once it starts. With no
        // Key, the buy dialog's button leads to the timer panel instead of spending one.
        pendingStore->setInt("ChapterLocked1", 1);
        pendingStore->setInt("TicketsCount", 0);
        pendingStore->setInt("TimerSpeedup", speedUps);
        // Without a value the key is not written at all, which is the case of no wait stored.
        if (ago) pendingStore->setString("TimerForNextChapter", formatIsoUtc(fixedStart() - seconds(*ago)));
        start();
        toHome();
        run("tap @HomeManager.ListOfChapters#1/#5\nwait 0.1\ntap @HomeManager.BuyChapterDialog/#3");
        ASSERT_TRUE(active("@HomeManager.TimerDialog"));
        clearEvents();
    }
    // The panel's parts are found by child position: 6 is the time, 8 the Keys offer, 9 the
    // continue button.
    std::string shown() { return label("@HomeManager.TimerDialog/#6"); }
    bool continueShown() { return active("@HomeManager.TimerDialog/#9"); }
    bool keysOfferShown() { return active("@HomeManager.TimerDialog/#8"); }
};

TEST_F(WaitTimer, AnHourAfterCompletionItShowsThreeHoursAndCountsDown) {
    openPanel(3600 - 3);  // the three seconds of the splash
    EXPECT_EQ(shown(), "3:00:00");
    EXPECT_FALSE(continueShown());
    EXPECT_TRUE(keysOfferShown());
    run("wait 1");
    EXPECT_EQ(shown(), "2:59:59");
    run("wait 2");
    EXPECT_EQ(shown(), "2:59:57");
}

TEST_F(WaitTimer, AWaitThatHasPassedShowsZeroAndTheContinueButtonWithinASecond) {
    openPanel(20000);
    // Zero shows at once, but the continue button waits for the countdown's next second.
    EXPECT_EQ(shown(), "0:00:00");
    run("wait 1");
    EXPECT_TRUE(continueShown());
    EXPECT_FALSE(keysOfferShown()) << "continue takes the Keys offer's place";
    EXPECT_EQ(shown(), "0:00:00");
    run("tap @HomeManager.TimerDialog/#9\nwait 0.1");
    EXPECT_EQ(ValueManager::Keys, 0) << "no Key, nothing spent";
    EXPECT_TRUE(PrefsManager::isBuyedChapter(1));
    EXPECT_TRUE(active("@HomeManager.LoadingDialog"));
}

TEST_F(WaitTimer, TheKeysOfferOpensTheShopOnKeysOverThePanel) {
    openPanel(3600 - 3);
    run("tap @HomeManager.TimerDialog/#8/#1\nwait 0.5");
    EXPECT_TRUE(active("@ShopManager.TicketsPanel"));
    EXPECT_FALSE(active("@ShopManager.DiamondsPanel"));
    EXPECT_TRUE(active("@HomeManager.TimerDialog")) << "the wait stays open under the shop";
}

TEST_F(WaitTimer, NoWaitStoredCountsAsOver) {
    openPanel(std::nullopt);
    EXPECT_EQ(shown(), "0:00:00");
    run("wait 1");
    EXPECT_TRUE(continueShown());
}

TEST_F(WaitTimer, AKeyGainedMeanwhileIsSpentOnContinue) {
    openPanel(20000);
    ValueManager::instance->AdKeys(1);
    run("wait 1\ntap @HomeManager.TimerDialog/#9\nwait 0.1");
    EXPECT_EQ(ValueManager::Keys, 0);
    EXPECT_EQ(PrefsManager::getTicketsCount(), 0);
}

TEST_F(WaitTimer, ACountdownThatRunsOutShowsContinueAndClearsTheSpeedUps) {
    // Five seconds short of 14400, three of which pass in the splash, so two are left on the
    // label.
    openPanel(14400 - 2 - 3, 0);
    EXPECT_EQ(shown(), "0:00:02");
    run("wait 2");
    EXPECT_EQ(shown(), "0:00:00");
    EXPECT_FALSE(continueShown());
    // Written straight to the store during the countdown, so that the 0 read at the end proves
    // that running out clears the count.
    store().setInt("TimerSpeedup", 2);
    run("wait 1");
    EXPECT_TRUE(continueShown());
    EXPECT_EQ(PrefsManager::getTimerSpeedup(), 0);
}

TEST_F(WaitTimer, SpeedUpsWatchedDownToZeroStayEarnedWhenThePanelIsOpenedAgain) {
    openPanel(3600 - 3);
    // Six times 1800 seconds is 10800, exactly the three hours left.
    for (int i = 0; i < 6; ++i) run("host VideoEndedGood speedUpTime\nframes 1");
    EXPECT_EQ(shown(), "0:00:00");
    run("wait 1");
    EXPECT_TRUE(continueShown());
    EXPECT_EQ(PrefsManager::getTimerSpeedup(), 0);
    // With the count cleared, a rest worked out from the old start alone would be back near three
    // hours. The reopened panel has to show zero, so what was earned must outlast the count.
    run("tap @HomeManager.TimerDialog/#2\nwait 1\ntap @HomeManager.BuyChapterDialog/#3");
    EXPECT_EQ(shown(), "0:00:00");
    EXPECT_TRUE(continueShown());
    run("wait 2");
    EXPECT_EQ(shown(), "0:00:00");
}

TEST_F(WaitTimer, SpeedUpsTakeHalfAnHourEachWithoutSpeedingTheCountdown) {
    openPanel(3600 - 3);
    run("host VideoEndedGood speedUpTime\nhost VideoEndedGood speedUpTime\nframes 1");
    EXPECT_EQ(PrefsManager::getTimerSpeedup(), 2);
    EXPECT_EQ(shown(), "2:00:00");
    run("wait 3");
    // Two countdowns side by side would have taken off six seconds and shown 1:59:54.
    EXPECT_EQ(shown(), "1:59:57") << "one countdown, one second a second";
}

TEST_F(WaitTimer, TheSpeedUpButtonAsksForAVideoAndStopsTheCountdown) {
    openPanel(3600 - 3);
    run("tap @HomeManager.TimerDialog/#3");
    EXPECT_THAT(hostCalls(), ElementsAre("ShowVideo(speedUpTime)"));
    run("wait 2");
    EXPECT_EQ(shown(), "3:00:00") << "stopped while the video plays";
    // The two seconds spent stopped count too: 10800 - 2 - 1800 = 8998, shown as 2:29:58.
    run("host VideoEndedGood speedUpTime\nframes 1");
    EXPECT_EQ(shown(), "2:29:58");
    run("wait 1");
    EXPECT_EQ(shown(), "2:29:57");
}

TEST_F(WaitTimer, WithoutAReadyVideoTheSpeedUpButtonShowsTheNoVideoPanel) {
    openPanel(3600 - 3);
    Ads::IHaveWW = false;
    run("tap @HomeManager.TimerDialog/#3");
    EXPECT_THAT(dialogs(), ElementsAre("NoVideoPanel+"));
    EXPECT_TRUE(hostCalls().empty());
    run("wait 2");
    EXPECT_EQ(shown(), "3:00:00") << "the countdown stays stopped while the panel shows";
    run("tap @HomeManager.NoVideoPanel/#1");
    EXPECT_FALSE(active("@HomeManager.NoVideoPanel"));
    run("frames 1");
    EXPECT_EQ(shown(), "2:59:58") << "recomputed once the panel is closed";
    run("wait 1");
    EXPECT_EQ(shown(), "2:59:57") << "and counting down again";
}

// A speed-up video that ends without its reward (the host offers a video again, or the game
// is back in focus as the host's video screen goes): the countdown it stopped runs on.
class UnwatchedSpeedUp : public WaitTimer, public ::testing::WithParamInterface<const char*> {};

TEST_P(UnwatchedSpeedUp, LetsTheCountdownRunOn) {
    openPanel(3600 - 3);
    run("tap @HomeManager.TimerDialog/#3\nwait 2");
    EXPECT_EQ(shown(), "3:00:00") << "stopped while the video plays";
    // Each parameter is script text for one ending, the second of them two lines long. The label
    // then jumps by the two seconds it stood still.
    run(std::string(GetParam()) + "\nframes 1");
    EXPECT_EQ(shown(), "2:59:58");
    run("wait 1");
    EXPECT_EQ(shown(), "2:59:57");
    EXPECT_EQ(PrefsManager::getTimerSpeedup(), 0) << "nothing was earned";
}

INSTANTIATE_TEST_SUITE_P(Endings, UnwatchedSpeedUp, ::testing::Values("host SetVideoTrue", "focus lost\nfocus gained"));

TEST_F(WaitTimer, ClosingThePanelStopsTheCountdownAndReopeningRecomputes) {
    openPanel(3600 - 3);
    run("tap @HomeManager.TimerDialog/#2");
    EXPECT_THAT(dialogs(), ElementsAre("TimerDialog-"));
    // The clock jumps 1800 seconds ahead and one more second passes while the panel is closed:
    // 10800 - 1801 = 8999, shown as 2:29:59.
    run("clock +1800\nwait 1\ntap @HomeManager.BuyChapterDialog/#3");
    EXPECT_EQ(shown(), "2:29:59");
}

TEST_F(WaitTimer, ASpeedUpForAClosedPanelCountsWithoutACountdown) {
    openPanel(3600 - 3);
    // The reward arrives after the closing: it is stored as a speed-up, while the closed panel's
    // label must not start moving.
    run("tap @HomeManager.TimerDialog/#2\nhost VideoEndedGood speedUpTime\nframes 1");
    EXPECT_EQ(PrefsManager::getTimerSpeedup(), 1);
    const std::string frozen = shown();
    run("wait 2");
    EXPECT_EQ(shown(), frozen);
}

}  // namespace
}  // namespace sg::test
