// The dress room: browsing, buying and taking outfits, and the follow-up question.
// (Dressing a character directly for a node, SetCustomCloth, is in main_manager_cast.cpp.)

#include "story/main_manager.h"

namespace sg {

void MainManager::ClothED(bool i, const std::vector<CustomCloths>&, bool) {
    notAvailable(i ? "ClothED(open)" : "ClothED(close)", "the dress room");
}

void MainManager::setAfterClothQuestion(const std::string& question, const std::string&, const std::string&) {
    notAvailable("setAfterClothQuestion(\"" + question + "\")", "the dress room's question");
}

}  // namespace sg
