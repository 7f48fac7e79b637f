#pragma once
// Application services: the system browser, frame-rate and touch settings, the authoring flag.

#include <string>
#include <vector>

namespace sg {

class AppServices {
public:
    virtual ~AppServices() = default;
    virtual void openUrl(const std::string& url) = 0;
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
    std::vector<std::string> openedUrls;
};

}  // namespace sg
