#include "platform/web/browser.h"

#include <emscripten.h>

namespace sg {

namespace {

EM_JS(void, openTab, (const char* url), {
    window.open(UTF8ToString(url), "_blank", "noopener,noreferrer");
});

EM_JS(int, share, (const char* url, const char* title), {
    if (!navigator.share) return 0;
    const data = {url: UTF8ToString(url), title: UTF8ToString(title)};
    if (navigator.canShare && !navigator.canShare(data)) return 0;
    // Closing the sheet without sharing rejects the promise: nothing to do then.
    navigator.share(data).catch(() => {});
    return 1;
});

}  // namespace

void openInNewTab(const std::string& url) { openTab(url.c_str()); }

bool shareThroughSheet(const std::string& url, const std::string& title) { return share(url.c_str(), title.c_str()) != 0; }

}  // namespace sg
