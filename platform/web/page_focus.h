#pragma once
// The page's visibility as the game's focus: a hidden tab, a minimised browser or a locked phone
// is focus lost, the page shown again is focus gained. The browser stops a hidden page's frames,
// which pauses the game; its sound is paused with it (sound_unlock.h).

#include <functional>

namespace sg {

class PageFocus {
public:
    // `changed` is called as soon as the browser tells (between frames), once per change.
    explicit PageFocus(std::function<void(bool focused)> changed);
    ~PageFocus();
    PageFocus(const PageFocus&) = delete;
    PageFocus& operator=(const PageFocus&) = delete;

    [[nodiscard]] bool focused() const { return focused_; }

private:
    static int onVisibility(int eventType, const void* event, void* self);
    std::function<void(bool)> changed_;
    bool focused_ = true;
};

}  // namespace sg
