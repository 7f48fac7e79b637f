// The wait before the next chapter: four hours from the last completed chapter, less thirty
// minutes per rewarded video, counted down on the home screen's timer panel.

#include <algorithm>
#include <limits>

#include "home/dialogs.h"
#include "home/home_manager.h"
#include "home/value_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/ads.h"
#include "services/prefs_manager.h"

namespace sg {

long long HomeManager::remainingSeconds(std::optional<std::chrono::seconds> elapsed, int speedUps) {
    // A wait that was never started, or whose start cannot be read, is over.
    const long long since = elapsed ? static_cast<long long>(elapsed->count()) : waitLength;
    const long long speedUp = static_cast<long long>(std::max(speedUps, 0)) * speedUpLength;
    // Clocks set back by years, or a tampered count, stay within what the countdown can show.
    constexpr long long limit = std::numeric_limits<int>::max();
    return std::clamp(waitLength - since - speedUp, -limit, limit);
}

std::string HomeManager::formatTime(int hour, int min, int sec) {
    auto twoDigits = [](int v) { return (v < 10 ? "0" : "") + std::to_string(v); };
    return std::to_string(hour) + ":" + twoDigits(min) + ":" + twoDigits(sec);
}

void HomeManager::ShowTimerPanel(int chapter) {
    GameObject* dialog = showDialog(TimerDialog, "TimerDialog");
    if (!dialog) return;
    restartCountdownTime();
    Ref<HomeManager> self(*this);
    if (Button* speedUp = dialog->child(3) ? dialog->child(3)->getComponent<Button>() : nullptr) {
        speedUp->onClick.removeAllListeners();
        speedUp->onClick.addListener([self] {
            if (!self) return;
            playClick();
            self->stopRoutine("CountdownTime");
            if (Ads::isAuthoringEnvironment()) {
                self->speedUpTime();
            } else if (Ads::IHaveWW) {
                Ads::ShowVideo(Ads::kindSpeedUpTime);
            } else {
                showDialog(self->NoVideoPanel, "NoVideoPanel");
                self->startRoutine(self->resumeCountdownAfterNoVideoPanel(), "resumeCountdownAfterNoVideoPanel");
            }
        });
    } else {
        Log::warning("the timer panel has no speed-up button (child 3)");
    }
    continueButton = Ref<GameObject>(dialog->child(9));
    if (Button* go = continueButton ? continueButton->getComponent<Button>() : nullptr) {
        go->onClick.removeAllListeners();
        go->onClick.addListener([self, chapter] {
            if (!self) return;
            playClick();
            if (self->refuseWithoutContent(chapter)) return;
            // The wallet refuses to go below zero: without a Key this costs nothing.
            if (ValueManager* wallet = ValueManager::instance.get()) {
                wallet->AdKeys(-1);
            } else {
                Log::warning("no wallet (ValueManager) is live to take a Key");
            }
            PrefsManager::setBuyedChapter(chapter);
            self->startLoadingChapter(chapter, false);
        });
    } else {
        Log::warning("the timer panel has no continue button (child 9)");
    }
    setTimeForPanel();
}

void HomeManager::setTimeForPanel() {
    long long remaining = remainingSeconds(PrefsManager::getTimerForNextChapter(), PrefsManager::getTimerSpeedup());
    if (remaining < 0) {
        remaining = 0;
    } else {
        showWaitOver(false);
    }
    hour = static_cast<int>(remaining / 3600);
    min = static_cast<int>(remaining % 3600 / 60);
    sec = static_cast<int>(remaining % 60);
    showTime();
}

void HomeManager::showWaitOver(bool over) {
    if (continueButton) continueButton->setActive(over);
    // The Keys offer shares the continue button's place: once the wait is over it has nothing to add.
    if (GameObject* keys = TimerDialog ? TimerDialog->child(8) : nullptr) keys->setActive(!over);
}

void HomeManager::showTime() {
    GameObject* label = TimerDialog ? TimerDialog->child(6) : nullptr;
    timeText = Ref<Text>(label ? label->getComponentInChildren<Text>(true) : nullptr);
    if (Text* text = timeText.get()) text->text = formatTime(hour, min, sec);
}

void HomeManager::restartCountdownTime() {
    // One countdown at a time: a second one would count the wait down twice as fast.
    stopRoutine("CountdownTime");
    startRoutine(CountdownTime(), "CountdownTime");
}

Routine HomeManager::CountdownTime() {
    while (true) {
        co_await seconds(1);
        --sec;
        if (sec < 0) {
            --min;
            sec = 59;
            if (min < 0) {
                --hour;
                min = 59;
            }
        }
        if (hour < 0) {
            // The speed-ups watched are time earned: the wait stays over once the count is
            // cleared (the count alone moved it on, the stored start did not).
            PrefsManager::keepTimerForNextChapterOver(std::chrono::seconds(waitLength));
            PrefsManager::resetTimerSpeedup();
            hour = 0;
            showWaitOver(true);
            co_return;
        }
        showTime();
    }
}

void HomeManager::speedUpTime() {
    PrefsManager::setTimerSpeedup();
    setTimeForPanel();
    // The countdown runs only while the panel is open.
    if (TimerDialog && TimerDialog->activeInHierarchy()) restartCountdownTime();
}

void HomeManager::resumeCountdownTime() {
    if (!TimerDialog || !TimerDialog->activeInHierarchy()) return;
    setTimeForPanel();
    restartCountdownTime();
}

Routine HomeManager::resumeCountdownAfterNoVideoPanel() {
    // However the panel is closed (its authored close control, or anything else).
    while (NoVideoPanel && NoVideoPanel->activeInHierarchy()) co_await nextFrame();
    resumeCountdownTime();
}

void HomeManager::closeTimerPanel() {
    stopRoutine("resumeCountdownAfterNoVideoPanel");
    stopRoutine("CountdownTime");
    hideDialog(TimerDialog, "TimerDialog");
}

}  // namespace sg
