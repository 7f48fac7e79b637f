#pragma once
// The layout of the chapter screen as it stands at one moment, checked the way a player looks
// at it: no dialogue box, name tag, tail or choice box over a character's head, nor a speech
// tail over its bubble's name tag, nor a name tag nearer another head than its speaker's; the
// head of whoever speaks or thinks on the screen; at the stage's own framing, the whole head of
// everyone standing there (not walking) inside the screen; the dress-room controls clear of the whole
// heroine, with nobody standing in front of her; every framed label's rows inside the padding
// of its frame and clear of its box's name tag, every other label's clear of the screen's sides;
// the tap hint, wherever a tap would move the story on, clear of faces, feet, the rows of boxes,
// their tags and tails, and messages; and nothing of a list (the chat's column, a scroll view's
// content) drawn outside its viewport. The explorer asks at every rest.

#include <string>
#include <vector>

namespace sg {

class GameObject;
class MainManager;
class Scene;

// What is wrong on the chapter screen now, one sentence each; empty when nothing is.
[[nodiscard]] std::vector<std::string> stageLayoutProblems(const MainManager& stage);
// The part of it any screen has: framed labels out of their padding, other labels (outside
// lists) within a margin of the screen's sides, lists drawn outside their viewport. `column`
// is a list content without a scroll view (the chat's), shown through its parent.
[[nodiscard]] std::vector<std::string> sceneLayoutProblems(const Scene& scene, const GameObject* column = nullptr);

}  // namespace sg
