// The chapter's end: one Diamond for collecting, two after a rewarded video, the rating panel
// after the first chapter's single reward, and each panel paying once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "home/value_manager.h"
#include "services/ads.h"
#include "services/prefs_manager.h"
#include "story/main_manager.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;

// Plays chapters to their end by script and checks what is paid, shown and opened next.
// toRewardPanel brings up the reward panel and empties the event log, a button is tapped, and the
// tests then read wallet events, dialogs, scene changes and host calls. A single reward takes the
// balance to 26 and a double one to 27. After about a second the panel closes, and either the
// rating panel opens or the story goes back to the Start scene.
class ChapterEnd : public HomeFixture {
protected:
    // Opens the chapter directly and plays it to its reward panel.
    void toRewardPanel(int chapter, bool authoring = false) {
        start(chapter, authoring);
        run("wait 0.5\nplay 10");
        // ASSERT_TRUE can be used only in a function that returns void, so this helper hands back
        // nothing. The events are cleared after it so that the tests see just what follows the
        // panel.
        ASSERT_TRUE(active("@MainManager.GetRewardPanel")) << "chapter " << chapter << " ends on its reward panel";
        clearEvents();
    }
    void collect() { run("tap @MainManager.GetRewardPanel/#2/#0"); }
    // Gives the balance after each payment, in order. A match with one element therefore proves
    // the amount and also that nothing was paid a second time.
    std::vector<std::string> wallet() const {
        std::vector<std::string> out;
        for (const auto& f : events->of("wallet")) out.push_back(std::to_string(nlohmann::json::parse(f)["diamonds"].get<int>()));
        return out;
    }
};

TEST_F(ChapterEnd, TheFirstChapterPaysOneDiamondThenAsksForARating) {
    toRewardPanel(0);
    EXPECT_TRUE(active("@MainManager.GetRewardPanel/#2/#1")) << "a video is ready: the double button shows";
    EXPECT_EQ(label("@MainManager.GetRewardPanel/#3") + " " + label("@MainManager.GetRewardPanel/#4"), "+1 Diamond");
    collect();
    EXPECT_TRUE(PrefsManager::isRewardedForChapter(0)) << "stored before anything else";
    EXPECT_THAT(wallet(), ElementsAre("26"));
    // Together with the 0.5 s further down this makes 1.1 s. The icon's flight is over at 0.6 s,
    // but the panel's second is not.
    run("wait 0.6");
    // Another child may move up into position 1 once the icon is gone, so the name has to be
    // checked as well as the position.
    EXPECT_FALSE(find("@MainManager.GetRewardPanel/#1") &&
                 find("@MainManager.GetRewardPanel/#1")->name() == "Diamond")
        << "the icon flew to the panel's counter and was removed";
    EXPECT_TRUE(active("@MainManager.GetRewardPanel")) << "the panel stays for a second";
    run("wait 0.5");
    EXPECT_THAT(dialogs(), ElementsAre("GetRewardPanel-", "RateDialog+"));
    EXPECT_EQ(scenes(), std::vector<std::string>{}) << "the rating panel holds the chapter's end";
}

class RateButtons : public ChapterEnd, public ::testing::WithParamInterface<int> {};

// The parameter is the button's child index in the rating panel. Buttons 5, 6 and 7 all lead home
// with the chapter finished, and 7 alone calls the host.
TEST_P(RateButtons, EachContinuesHomeAndOnlyTheRateButtonCallsTheHost) {
    toRewardPanel(0);
    collect();
    // Long enough for the reward panel to close after its second and for the rating panel to open.
    run("wait 1.1");
    ASSERT_TRUE(active("@MainManager.RateDialog"));
    clearEvents();
    run("tap @MainManager.RateDialog/#" + std::to_string(GetParam()) + "\nwait 0.2");
    EXPECT_EQ(scenes(), std::vector<std::string>{"Start"});
    const auto calls = hostCalls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "Rate()"), GetParam() == 7 ? 1 : 0);
    EXPECT_EQ(PrefsManager::isRateClickYes() || PrefsManager::isRateClickNo(), false) << "no answer is stored";
    EXPECT_TRUE(PrefsManager::isChapterFinished(0));
}

INSTANTIATE_TEST_SUITE_P(Buttons, RateButtons, ::testing::Values(5, 6, 7));

// One row of the table: the chapter to play, the settings stored beforehand, and whether the
// rating panel is expected instead of the Start scene.
struct RewardCase {
    const char* name;
    int chapter;
    std::vector<std::pair<const char*, int>> stored;
    bool rating;
};

class SingleReward : public ChapterEnd, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(SingleReward, RatingPanelOnlyForTheFirstChapterWithoutAStoredAnswer) {
    // The settings are stored before toRewardPanel starts the chapter, so they are there from the
    // beginning.
    for (const auto& [key, value] : GetParam().stored) pendingStore->setInt(key, value);
    toRewardPanel(GetParam().chapter);
    collect();
    run("wait 1.2");
    EXPECT_THAT(wallet(), ElementsAre("26"));
    if (GetParam().rating) {
        EXPECT_TRUE(active("@MainManager.RateDialog"));
    } else {
        EXPECT_EQ(scenes(), std::vector<std::string>{"Start"});
    }
}

// The last argument turns the row's name into part of the test name, so names have to be unique
// and free of spaces.
INSTANTIATE_TEST_SUITE_P(Table, SingleReward,
                         ::testing::Values(RewardCase{"FirstChapter", 0, {}, true},
                                           RewardCase{"FirstChapterRatedYes", 0, {{"RateClickYes", 1}}, false},
                                           RewardCase{"FirstChapterRatedNo", 0, {{"RateClickNo", 1}}, false},
                                           RewardCase{"OtherChapter", 2, {}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChapterEnd, TheDoubleRewardPaysTwoAfterTheVideoAndSkipsTheRating) {
    toRewardPanel(0);
    // The tap merely asks the host for a video and uses up the offer. Payment waits for the host's
    // VideoEndedGood with the same DoubleReward key.
    run("tap @MainManager.GetRewardPanel/#2/#1");
    EXPECT_THAT(hostCalls(), ElementsAre("ShowVideo(DoubleReward)"));
    EXPECT_FALSE(Ads::IHaveWW);
    EXPECT_TRUE(wallet().empty()) << "nothing before the video was watched";
    run("host VideoEndedGood DoubleReward\nframes 1");
    EXPECT_EQ(label("@MainManager.GetRewardPanel/#3") + " " + label("@MainManager.GetRewardPanel/#4"), "+2 Diamonds");
    run("wait 1.2");
    EXPECT_THAT(wallet(), ElementsAre("27"));
    EXPECT_TRUE(PrefsManager::isRewardedForChapter(0));
    EXPECT_EQ(scenes(), std::vector<std::string>{"Start"});
    // Chapter 0 without a stored answer would ask for a rating after a single reward, so its
    // absence here comes from the double one.
    const auto shown = dialogs();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "RateDialog+"), 0);
}

TEST_F(ChapterEnd, APanelPaysOnceWhateverArrivesAfterTheFirstCollection) {
    toRewardPanel(1);
    collect();
    collect();
    // A second tap and a late video result both reach a panel that has already paid. Had either
    // counted, the wallet would list a second balance after 26.
    run("host VideoEndedGood DoubleReward\nwait 1.5");
    EXPECT_THAT(wallet(), ElementsAre("26"));
    EXPECT_EQ(scenes(), std::vector<std::string>{"Start"}) << "the chapter is finished once";
}

TEST_F(ChapterEnd, WithoutAReadyVideoTheDoubleButtonIsHidden) {
    start(0);
    // Using up the offer under another key is enough to hide the double button, so readiness is
    // not kept per reward.
    Ads::ShowVideo(Ads::kindKeys);  // the offer is used up and the video never watched
    run("wait 0.5\nplay 10");
    ASSERT_TRUE(active("@MainManager.GetRewardPanel"));
    EXPECT_FALSE(active("@MainManager.GetRewardPanel/#2/#1"));
    EXPECT_TRUE(active("@MainManager.GetRewardPanel/#2/#0"));
}

TEST_F(ChapterEnd, InTheAuthoringEnvironmentTheDoubleButtonPaysAtOnce) {
    toRewardPanel(0, true);
    // No host message is sent here, yet both Diamonds arrive: the authoring environment skips the
    // wait for a video.
    run("tap @MainManager.GetRewardPanel/#2/#1\nwait 1.2");
    EXPECT_THAT(wallet(), ElementsAre("27"));
    EXPECT_EQ(scenes(), std::vector<std::string>{"Start"});
}

// A background change as the chapter's last node, reached through the blur while Sophia walks
// in: taking her off stage frees the story, and a tap there used to end the chapter before the
// background node ended it a second time.
TEST_F(ChapterEnd, ATapDuringTheLastBackgroundChangeDoesNotEndTheChapterTwice) {
    // Sophia has 12 units to walk, 6 s at half a second a unit, so she is still on her way when
    // the taps come at 1.5 s.
    pack.write("chapters/chapter0.json", R"({"parts": [{"nodes": [
        {"IsBlur": true, "BlurWidht": 300, "BlurHeight": 200, "EnableText": true, "Texts": [{"TextToSet": "hi"}],
         "Characterrs": [{"Name": "Sophia", "IsOn": true, "PosStart": -8, "PosEnd": 4}]},
        {"ChangeBg": true, "BgName": "office"}]}]})");
    start(0);
    // The first tap leaves the blur and starts the background change; the second falls into that
    // change, two frames later.
    run("wait 1.5\ntap @MainManager.Blur\nframes 2\ntap @MainManager.Blur");
    EXPECT_TRUE(events->of("chapter-end").empty()) << "the background change is still running";
    run("wait 0.5");
    EXPECT_EQ(events->of("chapter-end").size(), 1u);
    const auto shown = dialogs();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "GetRewardPanel+"), 1);
}

TEST_F(ChapterEnd, ACollectedChapterEndsWithoutThePanelNextTime) {
    pendingStore->setInt("isRewardedForChapter0", 1);
    start(0);
    run("wait 0.5\nplay 10");
    const auto shown = dialogs();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "GetRewardPanel+"), 0);
    EXPECT_TRUE(events->of("wallet").empty());
    // The events were not cleared after start, so only the last scene is compared.
    EXPECT_EQ(scenes().back(), "Start");
}

}  // namespace
}  // namespace sg::test
