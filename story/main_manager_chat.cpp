// The text-message chat: its panel, the message bubbles and the incoming-message button.

#include "story/main_manager.h"

namespace sg {

void MainManager::EDSms(bool i) {
    if (i) notAvailable("EDSms", "the text-message chat");
}

void MainManager::IncommingSmsED(bool i, std::function<void()>) {
    if (i) notAvailable("IncommingSmsED", "the incoming-message button");
}

void MainManager::setSmsCharName(const std::string& name) {
    notAvailable("setSmsCharName(" + name + ")", "the text-message chat");
}

void MainManager::CreateSms(const std::string& Text, const std::string& Who, bool, float) {
    notAvailable("CreateSms(\"" + Text + "\", " + Who + ")", "the text-message chat");
}

}  // namespace sg
