#pragma once
// Runs the engine headless on simulated time: exactly 1/60 s per frame, the simulated wall
// clock moving with it, pointer input injected in canvas units.

#include <functional>

#include "platform/clock.h"
#include "platform/engine.h"

namespace sg {

class HeadlessDriver {
public:
    static constexpr double frameTime = 1.0 / 60.0;

    HeadlessDriver(Engine& engine, SimulatedClock& clock) : engine_(engine), clock_(clock) {}

    void frame();
    void frames(int count);
    // Frames until at least `seconds` of simulated time have passed.
    void advance(double seconds);
    // Frames until the condition holds or `limit` seconds have passed; true when it held.
    bool advanceUntil(const std::function<bool()>& condition, double limit);
    // A press and release at a canvas point, delivered in the next frame, which is run.
    void tap(Vec2 point);
    // A press at `from`, moves to `to` spread over `seconds`, and a release there.
    void drag(Vec2 from, Vec2 to, double seconds);

    [[nodiscard]] double seconds() const { return static_cast<double>(frames_) * frameTime; }

private:
    Engine& engine_;
    SimulatedClock& clock_;
    long long frames_ = 0;
};

}  // namespace sg
