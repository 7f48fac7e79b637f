// The choice panel: the question, one button per answer, and the branch an answer leads to.

#include "story/main_manager.h"

namespace sg {

void MainManager::EDChoices(bool i, const std::string& Question, const std::string&) {
    // Every node clears the panel when it starts; with no panel there is nothing to clear.
    if (i) notAvailable("EDChoices(\"" + Question + "\")", "the choice panel");
}

void MainManager::CreateChoice(int i, const std::string& Text, int, int) {
    notAvailable("CreateChoice(" + std::to_string(i) + ", \"" + Text + "\")", "the choice panel");
}

void MainManager::CreateChoice(int pos, const std::string& Text, int, int, int, int, int) {
    notAvailable("CreateChoice(" + std::to_string(pos) + ", \"" + Text + "\")", "the choice panel");
}

}  // namespace sg
