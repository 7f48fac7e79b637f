/*
 * Connects the outcome of a rewarded video to the object that pays it. The handlers look up the
 * wallet, stage or home screen when they run, not when they are installed, because those objects
 * come and go while the handlers stay in Ads.
 */
#include "home/video_rewards.h"

#include "home/home_manager.h"
#include "home/value_manager.h"
#include "platform/log.h"
#include "services/ads.h"
#include "services/prefs_manager.h"
#include "story/main_manager.h"

namespace sg {

namespace {
// Returns null after logging what was lost, so each caller needs only one test.
ValueManager* wallet(const char* what) {
    ValueManager* w = ValueManager::instance.get();
    if (!w) Log::warning(std::string("no wallet is live: the watched video's ") + what + " is lost");
    return w;
}
}  // namespace

void installVideoRewards() {
    Ads::videoRewards.diamonts = [] {
        if (ValueManager* w = wallet("Diamond")) w->AdDiamonds(1);
    };
    Ads::videoRewards.keys = [] {
        if (ValueManager* w = wallet("Key")) w->AdKeys(1);
    };
    Ads::videoRewards.DoubleReward = [] {
        if (MainManager* stage = MainManager::instance.get()) {
            stage->doubleRewardAfterVideoEnded();
        } else {
            Log::warning("a double reward arrived with no chapter stage to pay it");
        }
    };
    Ads::videoRewards.speedUpTime = [] {
        if (HomeManager* home = HomeManager::instance.get()) {
            home->speedUpTime();
        } else {
            // The home screen went away while the video played: the speed-up still counts.
            PrefsManager::setTimerSpeedup();
            Log::info("a speed-up arrived with no home screen: it counts for the next visit");
        }
    };
    // Only an unwatched speed-up video has something to resume, the home screen's countdown; other
    // kinds need nothing done.
    Ads::videoRewards.notWatched = [](std::string_view kind) {
        if (kind != Ads::kindSpeedUpTime) return;
        if (HomeManager* home = HomeManager::instance.get()) home->resumeCountdownTime();
    };
}

}  // namespace sg
