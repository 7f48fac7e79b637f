#pragma once
// The layout of the chapter screen as it stands at one moment, checked the way a player looks
// at it: no dialogue box, name tag, tail or choice box over a character's head; the dress-room
// controls clear of the heroine's head, with nobody standing in front of her; every framed
// label's rows inside the padding of its frame; and nothing of a list (the chat's column, a
// scroll view's content) drawn outside its viewport. The explorer asks at every rest.

#include <string>
#include <vector>

namespace sg {

class MainManager;

// What is wrong on the screen now, one sentence each; empty when nothing is.
[[nodiscard]] std::vector<std::string> stageLayoutProblems(const MainManager& stage);

}  // namespace sg
