// What a watched video grants in the whole game, whichever screen is showing when the host
// answers.

#include <gtest/gtest.h>

#include "home/value_manager.h"
#include "services/prefs_manager.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

// Sends the host's video messages to a started game and checks what they change in the wallet and
// the stored settings, starting from 25 Diamonds and 2 Keys.
class VideoRewards : public HomeFixture {};

TEST_F(VideoRewards, TheShopKindsPayThroughTheWalletOnAnyScreen) {
    start(0);
    // Two rewards of one kind before a single frame both count: 25 + 2 = 27.
    run("host VideoEndedGood diamonts\nhost VideoEndedGood keys\nhost VideoEndedGood diamonts\nframes 1");
    EXPECT_EQ(ValueManager::Diamonds, 27);
    EXPECT_EQ(ValueManager::Keys, 3);
    EXPECT_EQ(PrefsManager::getDiamondsCount(), 27);
}

TEST_F(VideoRewards, ASpeedUpWithoutTheHomeScreenStillCounts) {
    start(0);
    run("host VideoEndedGood speedUpTime\nframes 1");
    EXPECT_EQ(PrefsManager::getTimerSpeedup(), 1);
}

TEST_F(VideoRewards, ADoubleRewardWithNothingToDoubleIsIgnored) {
    start();
    toHome();
    run("host VideoEndedGood DoubleReward\nframes 1");
    EXPECT_EQ(ValueManager::Diamonds, 25);
    EXPECT_FALSE(warnings().empty());
}

TEST_F(VideoRewards, OddCallbacksChangeNothing) {
    start();
    toHome();
    run("host VideoEndedGood Keys\nhost GivePremissionToRecordAudioFromAS maybe\nhost Unheard 1\nframes 1");
    EXPECT_EQ(ValueManager::Keys, 2);
    // One warning per message: the kind Keys differs from keys in case, maybe is no accepted
    // answer, and Unheard is no known message.
    EXPECT_EQ(warnings().size(), 3u);
}

}  // namespace
}  // namespace sg::test
