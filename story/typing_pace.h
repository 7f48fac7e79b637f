#pragma once
// How far a line being typed has got: a step of a few characters every two frames at
// `framesPerSecond`, measured in time from the line's first frame end. A slower or uneven
// frame rate (a window that draws only what changed, a busy device) shows the characters
// that are due by now, so a line takes the same time whatever the frame rate.

#include <cstddef>
#include <string>
#include <vector>

namespace sg {

class TypingPace {
public:
    static constexpr double framesPerSecond = 60;

    TypingPace(std::size_t characters, std::size_t perStep) : characters_(characters), perStep_(perStep ? perStep : 1) {}

    // Characters shown at a frame end at `now` (engine seconds); the first call starts the clock.
    [[nodiscard]] std::size_t shownAt(double now);
    // Whether the line is complete at that frame end: one frame after its last step.
    [[nodiscard]] bool completeAt(double now);
    // One frame end of typing `characters` (UTF-8 each) into `typed`: appends those due by
    // `now` that it lacks and returns whether the line is complete. A null `typed` (the label
    // went away) only keeps time.
    bool typeDue(const std::vector<std::string>& characters, std::string* typed, double now);

private:
    [[nodiscard]] double framesSinceStart(double now);

    std::size_t characters_;
    std::size_t perStep_;
    std::size_t typed_ = 0;
    bool started_ = false;
    double start_ = 0;
};

}  // namespace sg
