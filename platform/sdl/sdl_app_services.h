#pragma once
// App services of the window: addresses open in the system browser.

#include "platform/app_services.h"

namespace sg {

class SdlAppServices final : public AppServices {
public:
    void openUrl(const std::string& url) override;
};

}  // namespace sg
