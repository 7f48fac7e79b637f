#pragma once
// The splash screen: a progress bar fills while the home scene "Start" loads behind it (from
// one second after start, with its activation held back); the continue button, shown once
// the bar is full, lets the home scene replace the splash.
//
// The bar's duration and step come from the scene (timeForSplash, stepTime) or, when they are
// not authored, from the pack's settings. The shell is kept across scenes, so the splash hides
// the header that continuing shows again.

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class SplashScript final : public Component {
    SG_COMPONENT(SplashScript)
public:
    static constexpr double homeLoadDelay = 1;  // seconds after start

    Ref<GameObject> continueButton;
    Ref<GameObject> progressObject;
    Ref<Image> progressBar;
    float timeForSplash = 0;  // 0: splashTime of game.json
    float stepTime = 0;       // 0: splashStepTime of game.json
    float progress = 0;
    float progressCount = 0;
    Ref<AsyncOperation> asyncOperation;

    void continueClick();

    void visitFields(FieldVisitor& v) override {
        field(v, "continueButton", continueButton);
        field(v, "progressObject", progressObject);
        field(v, "progressBar", progressBar);
        field(v, "timeForSplash", timeForSplash);
        field(v, "stepTime", stepTime);
    }

protected:
    void start() override;

private:
    Routine progressRoutine();
    Routine loadRoutine();
    bool continued_ = false;
};

}  // namespace sg
