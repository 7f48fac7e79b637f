#include "story/typing_pace.h"

#include <algorithm>
#include <cmath>

namespace sg {

namespace {
// Frame times are sums of frame steps: a frame end that is due exactly must not read as a
// hair early.
constexpr double frameSlack = 1e-3;
}  // namespace

double TypingPace::framesSinceStart(double now) {
    if (!started_) {
        started_ = true;
        start_ = now;
    }
    return std::max(0.0, now - start_) * framesPerSecond + frameSlack;
}

std::size_t TypingPace::shownAt(double now) {
    // Step k (from 0) is shown at frame end 2k.
    const double steps = std::floor(framesSinceStart(now) / 2) + 1;
    const double due = steps * static_cast<double>(perStep_);
    return due >= static_cast<double>(characters_) ? characters_ : static_cast<std::size_t>(due);
}

bool TypingPace::completeAt(double now) {
    const std::size_t steps = (characters_ + perStep_ - 1) / perStep_;
    if (steps == 0) return true;
    return framesSinceStart(now) >= static_cast<double>(2 * steps - 1);
}

bool TypingPace::typeDue(const std::vector<std::string>& characters, std::string* typed, double now) {
    const std::size_t due = std::min(shownAt(now), characters.size());
    for (; typed_ < due; ++typed_)
        if (typed) *typed += characters[typed_];
    return completeAt(now);
}

}  // namespace sg
