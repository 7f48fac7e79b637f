/*
 * Turns the browser's visibility events into a focus flag and a callback on each change. The
 * constructor reads the present state without reporting it, so a page that opens hidden shows only
 * in focused().
 */
#include "platform/web/page_focus.h"

#include <emscripten/html5.h>

#include "platform/log.h"

namespace sg {

PageFocus::PageFocus(std::function<void(bool)> changed) : changed_(std::move(changed)) {
    EmscriptenVisibilityChangeEvent state{};
    if (emscripten_get_visibility_status(&state) == EMSCRIPTEN_RESULT_SUCCESS) focused_ = !state.hidden;
    // The browser keeps this object's bare address, so the destructor must take the handler away
    // before the memory goes.
    emscripten_set_visibilitychange_callback(this, false, [](int type, const EmscriptenVisibilityChangeEvent* event, void* self) {
        return onVisibility(type, event, self);
    });
}

PageFocus::~PageFocus() { emscripten_set_visibilitychange_callback(nullptr, false, nullptr); }

int PageFocus::onVisibility(int, const void* event, void* self) {
    auto& focus = *static_cast<PageFocus*>(self);
    const bool focused = !static_cast<const EmscriptenVisibilityChangeEvent*>(event)->hidden;
    // An event that repeats the known state stops here, which keeps `changed` to one call per
    // change.
    if (focused == focus.focused_) return false;
    focus.focused_ = focused;
    Log::info(focused ? "page: shown again (focus gained)" : "page: hidden (focus lost)");
    if (focus.changed_) focus.changed_(focused);
    return false;
}

}  // namespace sg
