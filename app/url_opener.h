#pragma once
// The system browser on the desktop: the opener program (xdg-open) is started directly with an
// argument vector (posix_spawnp, never through a shell), for http:// and https:// addresses
// only. The game does not wait for it; finished openers are reaped on later calls.

#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/app_services.h"

namespace sg {

class DesktopAppServices final : public AppServices {
public:
    explicit DesktopAppServices(std::string opener = "xdg-open") : opener_(std::move(opener)) {}
    ~DesktopAppServices() override;
    DesktopAppServices(const DesktopAppServices&) = delete;
    DesktopAppServices& operator=(const DesktopAppServices&) = delete;

    void openUrl(const std::string& url) override;
    // Starts the opener for the address; false with the reason when it was refused or could
    // not be started.
    bool open(const std::string& url, std::string& error);
    // Openers started and not yet seen to finish.
    [[nodiscard]] std::size_t running();

private:
    void reap();
    std::string opener_;
    std::vector<pid_t> children_;
};

}  // namespace sg
