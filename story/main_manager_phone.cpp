// Phone calls: the split screen, the call lines and the incoming-call button.

#include "story/main_manager.h"

namespace sg {

void MainManager::OpenPhone(const std::string& Who1, const std::string& Who2, const std::string&, const std::string&) {
    notAvailable("OpenPhone(" + Who1 + ", " + Who2 + ")", "the phone call");
}

void MainManager::CreatePhoneText(const std::string& Text, bool, const std::string&, const std::string&, float) {
    notAvailable("CreatePhoneText(\"" + Text + "\")", "the phone call");
}

void MainManager::ClosePhone() { notAvailable("ClosePhone", "the phone call"); }

void MainManager::IncommingPhoneED(bool i, std::function<void()>) {
    // Hiding a button that cannot be shown does nothing; only the offer needs saying.
    if (i) notAvailable("IncommingPhoneED", "the incoming-call button");
}

}  // namespace sg
