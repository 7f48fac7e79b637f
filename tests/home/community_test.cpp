// Community rewards: a visit to one of the maker's pages (or a share) pays once, when the
// player comes back to the app and taps the reward dialog.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "home/global_controls.h"
#include "home/value_manager.h"
#include "platform/ui.h"
#include "services/prefs_manager.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;

// Drives the community screen with scripted taps and checks what a link opens, when the reward
// dialog appears and what it pays. The usual path is a tap on a link's #0 button, a return of the
// focus, one dialog, a tap on it, then the payment and the switch to the link's #1 button.
// openCommunity() must run first, and whatever a test writes into the pack has to be there before
// it. Balances are expected as totals on top of 25 diamonds and 2 keys.
class Community : public HomeFixture {
protected:
    void openCommunity() {
        start();
        toHome();
        run("tap Shell/Bar/Menu\ntap Shell/Screens/Menu/Community");
        clearEvents();
    }
    std::string link(int p) { return "Shell/Screens/Community/Link" + std::to_string(p); }
    // Counts openings only: the log marks an opening with + and a closing with -, so a dialog that
    // came and went still counts as one until clearEvents().
    int rewardDialogs() {
        const auto shown = dialogs();
        return static_cast<int>(std::count(shown.begin(), shown.end(), "RewardDialogCommunity+"));
    }
};

TEST_F(Community, FirstLaunchShowsNoLinkRewarded) {
    openCommunity();
    for (int p = 0; p < 5; ++p) {
        EXPECT_TRUE(active(link(p) + "/#0")) << p;
        EXPECT_FALSE(active(link(p) + "/#1")) << p;
    }
}

TEST_F(Community, EachLinkShowsWhatItPaysInWhichCurrency) {
    openCommunity();
    const char* pays[] = {"+1 diamond", "+1 diamond", "+1 diamond", "+1 key", "+2 diamond"};
    for (int p = 0; p < 5; ++p) {
        GameObject* icon = find(link(p) + "/#0/Icon");
        const Image* image = icon ? icon->getComponent<Image>() : nullptr;
        ASSERT_TRUE(image && image->sprite) << p;
        EXPECT_TRUE(active(link(p) + "/#0/Icon")) << p;
        const std::string& sprite = image->sprite->path;
        // A sprite that is neither icon yields its own path as the currency, so a failed
        // comparison names the image that was found.
        const std::string currency = sprite.find("icon_key") != std::string::npos       ? "key"
                                     : sprite.find("icon_diamond") != std::string::npos ? "diamond"
                                                                                        : sprite;
        EXPECT_EQ(label(link(p) + "/#0/Amount") + " " + currency, pays[p]) << p;
    }
}

TEST_F(Community, AVisitPaysOnceWhenThePlayerComesBackAndTapsTheDialog) {
    openCommunity();
    run("tap " + link(0) + "/#0");
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://storygame.example/community/facebook"});
    EXPECT_EQ(rewardDialogs(), 0) << "nothing before the app is back";
    run("focus lost\nfocus gained\nframes 1");
    EXPECT_EQ(rewardDialogs(), 1);
    // A second return without a new visit must find nothing pending, or each switch between apps
    // would add a dialog.
    run("focus lost\nfocus gained\nframes 1");
    EXPECT_EQ(rewardDialogs(), 1) << "one dialog per visit";
    EXPECT_EQ(label("@GlobalControls.RewardPanel/#0/#2"), "1");
    EXPECT_TRUE(active("@GlobalControls.RewardPanel/#0/#4"));
    EXPECT_FALSE(active("@GlobalControls.RewardPanel/#0/#3"));
    EXPECT_TRUE(events->of("wallet").empty()) << "paid only when tapped";

    // Both taps land before the dialog has gone, so the second one must not pay again: 25 + 1
    // gives 26, not 27.
    run("tap @GlobalControls.RewardPanel/#0/#0\ntap @GlobalControls.RewardPanel\nwait 0.6");
    EXPECT_EQ(ValueManager::Diamonds, 26) << "the collect button and the panel pay once together";
    EXPECT_TRUE(PrefsManager::isCommunityRewarded(0));
    EXPECT_FALSE(active(link(0) + "/#0"));
    EXPECT_TRUE(active(link(0) + "/#1"));
    EXPECT_FALSE(GlobalControls::instance->RewardPanel) << "the dialog is gone after half a second";
    EXPECT_THAT(dialogs(), ElementsAre("RewardDialogCommunity+", "RewardDialogCommunity-"));

    clearEvents();
    run("tap " + link(0) + "/#1\nfocus lost\nfocus gained\nframes 1");
    // The list still holds the address from the first visit, since clearEvents() does not empty
    // it, so 2 means one new opening.
    EXPECT_EQ(openedUrls().size(), 2u) << "the rewarded button still opens the page";
    EXPECT_EQ(rewardDialogs(), 0);
    EXPECT_EQ(ValueManager::Diamonds, 26);
}

TEST_F(Community, TheRewardStaysWhenTheAppIsLeftAgainBeforeCollecting) {
    openCommunity();
    // No focus loss comes before the first return: the tap alone makes the reward pending. The
    // wait of 1 second is twice the time a collected dialog takes to disappear.
    run("tap " + link(1) + "/#0\nfocus gained\nframes 1\nfocus lost\nfocus gained\nwait 1");
    EXPECT_EQ(rewardDialogs(), 1);
    EXPECT_TRUE(GlobalControls::instance->RewardPanel) << "the dialog waits in place";
    EXPECT_FALSE(PrefsManager::isCommunityRewarded(1));
}

struct RewardCase {
    const char* name;
    int position;
    const char* amount;
    bool key;
    // Totals after the payment, not increments: Share pays 2 diamonds, so 25 becomes 27 while the
    // keys stay at 2.
    int diamonds, keys;
};

class CommunityRewards : public Community, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(CommunityRewards, EachLinkPaysItsOwnRewardToItsCounter) {
    const RewardCase& c = GetParam();
    openCommunity();
    run("tap " + link(c.position) + "/#0\nfocus gained\nframes 1");
    EXPECT_EQ(label("@GlobalControls.RewardPanel/#0/#2"), c.amount);
    EXPECT_EQ(active("@GlobalControls.RewardPanel/#0/#3"), c.key);
    EXPECT_EQ(active("@GlobalControls.RewardPanel/#0/#4"), !c.key);
    // Icon and header counter are picked by the same flag: a key flies from #3 to counter #2, a
    // diamond from #4 to counter #1.
    GameObject* icon = find(std::string("@GlobalControls.RewardPanel/#0/#") + (c.key ? "3" : "4"));
    GameObject* counter = find(std::string("@GlobalControls.MainHeader/#") + (c.key ? "2" : "1"));
    ASSERT_TRUE(icon && counter);
    // The reference turns false when the object is destroyed, which the raw pointer cannot show,
    // so the checks after the tap go through it.
    Ref<GameObject> flying(icon);
    const Vec3 target = counter->transform().position();
    auto distance = [&](Vec3 p) { return std::hypot(p.x - target.x, p.y - target.y); };
    const float before = distance(icon->transform().position());
    ASSERT_GT(before, 100);
    run("tap @GlobalControls.RewardPanel/#0/#0\nwait 0.25");
    ASSERT_TRUE(flying);
    // The tolerance grows with the distance: if 400 units lay ahead at the start, 150 to 250 must
    // remain here.
    EXPECT_NEAR(distance(flying->transform().position()), before / 2, before / 8) << "halfway after a quarter second";
    run("wait 0.35");
    EXPECT_FALSE(flying) << "removed on arrival";
    EXPECT_EQ(ValueManager::Diamonds, c.diamonds);
    EXPECT_EQ(ValueManager::Keys, c.keys);
}

INSTANTIATE_TEST_SUITE_P(Table, CommunityRewards,
                         ::testing::Values(RewardCase{"Instagram", 1, "1", false, 26, 2},
                                           RewardCase{"YouTube", 3, "1", true, 25, 3},
                                           RewardCase{"Share", 4, "2", false, 27, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Community, ShareGoesThroughTheHost) {
    openCommunity();
    run("tap " + link(4) + "/#0");
    EXPECT_THAT(hostCalls(), ElementsAre("Share()"));
    EXPECT_TRUE(openedUrls().empty());
}

TEST_F(Community, ALinkWithoutAWebAddressOpensNothing) {
    pack.write("game.json", R"({"splashTime": 1, "pinterestUrl": "file:///etc/passwd", "facebookUrl": ""})");
    openCommunity();
    run("tap " + link(2) + "/#0\ntap " + link(0) + "/#0");
    EXPECT_TRUE(openedUrls().empty());
    EXPECT_EQ(warnings().size(), 2u);
}

}  // namespace
}  // namespace sg::test
