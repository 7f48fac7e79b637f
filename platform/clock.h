#pragma once
// Wall clock as the game sees it. Game code never reads the system clock itself: the engine
// hands it one of these, real in a window, simulated in headless runs and tests.

#include <chrono>

#include "platform/ref.h"
#include <cstdint>
#include <string>
#include <string_view>

namespace sg {

using SystemTime = std::chrono::time_point<std::chrono::system_clock, std::chrono::microseconds>;

class Clock : public Object {
public:
    virtual ~Clock() = default;
    [[nodiscard]] virtual SystemTime utcNow() const = 0;
    // Offset of local time from UTC at the given instant, in seconds (follows TZ).
    [[nodiscard]] virtual std::int64_t utcOffsetSeconds(SystemTime at) const;
    [[nodiscard]] SystemTime localNow() const;  // utcNow() shifted by the local offset
};

// The machine's own clock.
class SystemClock final : public Clock {
public:
    [[nodiscard]] SystemTime utcNow() const override;
};

// A clock that only moves when told to: starts at a given instant and advances with
// simulated time (the headless runner moves it every frame, `clock +S` jumps it).
class SimulatedClock final : public Clock {
public:
    explicit SimulatedClock(SystemTime start) : now_(start) {}
    [[nodiscard]] SystemTime utcNow() const override { return now_; }
    void advance(std::chrono::microseconds by) { now_ += by; }
    void set(SystemTime to) { now_ = to; }

private:
    SystemTime now_;
};

// Parses "2026-12-23T10:00:00Z" (also with fractional seconds); false when the text is not one.
bool parseIsoUtc(std::string_view text, SystemTime& out);
// Formats as "2026-12-23T10:00:00Z" (whole seconds).
std::string formatIsoUtc(SystemTime at);

}  // namespace sg
