/*
 * Turns simulated seconds into whole frames and feeds pointer input to the engine around them. All
 * of it passes through frame(), which moves the clock before stepping the engine, so code run by a
 * step already sees the new time.
 */
#include "platform/headless/headless_driver.h"

#include <algorithm>
#include <cmath>

namespace sg {

void HeadlessDriver::frame() {
    ++frames_;
    clock_.advance(std::chrono::microseconds(static_cast<long long>(std::llround(frameTime * 1e6))));
    engine_.step(frameTime);
}

void HeadlessDriver::frames(int count) {
    for (int i = 0; i < count; ++i) frame();
}

void HeadlessDriver::advance(double s) {
    // Takes off 1e-9 before rounding up so that float error cannot add a frame: 0.1 s gives 6
    // frames, 0.11 s gives 7, and a negative time gives 0.
    const long long count = std::max(0LL, static_cast<long long>(std::ceil(s / frameTime - 1e-9)));
    for (long long i = 0; i < count; ++i) frame();
}

bool HeadlessDriver::advanceUntil(const std::function<bool()>& condition, double limit) {
    const long long maxFrames = static_cast<long long>(std::ceil(limit / frameTime - 1e-9));
    for (long long i = 0; i <= maxFrames; ++i) {
        if (condition()) return true;
        if (i == maxFrames) break;
        frame();
    }
    return false;
}

void HeadlessDriver::tap(Vec2 point) {
    engine_.queuePointer({PointerInput::Phase::Down, point});
    engine_.queuePointer({PointerInput::Phase::Up, point});
    frame();
}

void HeadlessDriver::drag(Vec2 from, Vec2 to, double s) {
    const int steps = std::max(1, static_cast<int>(std::ceil(s / frameTime - 1e-9)));
    engine_.queuePointer({PointerInput::Phase::Down, from});
    frame();
    for (int i = 1; i <= steps; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(steps);
        engine_.queuePointer({PointerInput::Phase::Move, {lerp(from.x, to.x, t), lerp(from.y, to.y, t)}});
        // The release shares the last move's frame, so a drag runs steps + 1 frames in all.
        if (i == steps) engine_.queuePointer({PointerInput::Phase::Up, to});
        frame();
    }
}

}  // namespace sg
