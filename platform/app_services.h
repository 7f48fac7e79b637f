#pragma once
// Application services: the system browser and share sheet, frame-rate and touch settings, the
// authoring flag.

#include <string>
#include <vector>

namespace sg {

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void openUrl(const std::string& url) = 0;
    // Offers an address to share: through the system's share sheet where there is one,
    // otherwise the address opens in the browser.
    virtual void shareUrl(const std::string& url) { openUrl(url); }
    virtual void quit() { quitRequested = true; }

    int targetFrameRate = 60;
    bool multiTouchEnabled = true;
    bool isAuthoringEnvironment = false;
    bool quitRequested = false;
};

// Records what was asked of it (headless runs and tests).
class RecordingAppServices final : public AppServices {
public:
    void openUrl(const std::string& url) override { openedUrls.push_back(url); }
    void shareUrl(const std::string& url) override { sharedUrls.push_back(url); }
    std::vector<std::string> openedUrls;
    std::vector<std::string> sharedUrls;
};

}  // namespace sg
