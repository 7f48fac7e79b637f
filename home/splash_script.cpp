/*
 * Runs two routines side by side, one filling the bar and one loading the home scene, and joins
 * them in continueClick. They share only asyncOperation: whoever asks for the load first stores it
 * there, and the tap either releases that load or starts it. The button appears when the bar is
 * full, whether or not the load has finished.
 */
#include "home/splash_script.h"

#include <algorithm>

#include "home/global_controls.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/ads.h"
#include "services/game_settings.h"

namespace sg {

namespace {
constexpr std::string_view homeScene = "Start";

// Takes the first positive value in the order scene, settings, fallback. The result must be above
// zero because start divides by it.
float positiveOr(float authored, float setting, float fallback, const char* what) {
    if (authored > 0) return authored;
    if (setting > 0) return setting;
    Log::warning(std::string("the splash's ") + what + " is not positive: " + std::to_string(fallback) + " s is used");
    return fallback;
}
}  // namespace

void SplashScript::start() {
    timeForSplash = positiveOr(timeForSplash, GameSettings::current.splashTime, 3, "duration");
    stepTime = positiveOr(stepTime, GameSettings::current.splashStepTime, 0.05f, "step");
    // The bar's share per step: 3 s in steps of 0.05 s make 60 steps of about 0.0167 each.
    progressCount = 1 / (timeForSplash / stepTime);
    if (GlobalControls* shell = GlobalControls::instance.get()) shell->hideHeader();
    if (GameObject* button = continueButton.get()) {
        button->setActive(false);
        if (Button* tap = button->getComponent<Button>()) {
            Ref<SplashScript> self(*this);
            tap->onClick.addListener([self] {
                if (self) self->continueClick();
            });
        } else {
            Log::warning("the splash's continue button " + button->path() + " has no Button");
        }
    }
    startRoutine(progressRoutine(), "progress");
    startRoutine(loadRoutine(), "load");
}

Routine SplashScript::progressRoutine() {
    // Progress grows before the wait and the bar shows it afterwards. Adding fractions can
    // overshoot 1, so the fill is capped.
    do {
        progress += progressCount;
        co_await seconds(stepTime);
        if (Image* bar = progressBar.get()) bar->fillAmount = std::min(progress, 1.0f);
    } while (progress < 1);
    if (progressObject) progressObject->setActive(false);
    if (continueButton) continueButton->setActive(true);
}

Routine SplashScript::loadRoutine() {
    co_await seconds(homeLoadDelay);
    if (asyncOperation) co_return;
    asyncOperation = engine()->scenes().loadSceneAsync(homeScene);
    // Holds the loaded scene back until continueClick allows it, or it would replace the splash
    // before the tap.
    if (AsyncOperation* load = asyncOperation.get()) load->allowSceneActivation = false;
}

// Only the first tap counts; a second would ask for the interstitial again.
void SplashScript::continueClick() {
    if (continued_) return;
    continued_ = true;
    Ads::ShowStartInterstital();
    if (GlobalControls* shell = GlobalControls::instance.get()) shell->showHeader();
    if (AsyncOperation* load = asyncOperation.get()) {
        load->allowSceneActivation = true;
    } else {
        // The bar filled before the home scene's load was asked for: ask now.
        stopRoutine("load");
        asyncOperation = engine()->scenes().loadSceneAsync(homeScene);
    }
    Ads::ShowBanner("UP");
}

}  // namespace sg
