#pragma once
// A button of the dress room whose meaning the chapter scene gives: the two arrows and the two
// answers of the follow-up question (which answer goes back to browsing is the scene's
// choice). The outfit buttons [0] to [2] need none: the stage binds them when the room opens.
// The tap is bound when the button first wakes and goes to the live stage director.

#include <string_view>
#include <vector>

#include "platform/component.h"

namespace sg {

enum class DressRoomAction { Next, Previous, ContinueToDressRoom, CloseDressRoom };

class DressRoomButton final : public Component {
    SG_COMPONENT(DressRoomButton)
public:
    DressRoomAction action = DressRoomAction::Next;

    static const std::vector<std::string_view>& actionNames();

    void visitFields(FieldVisitor& v) override { enumField(v, "action", action, actionNames()); }

    void perform();

protected:
    void awake() override;
};

class GameObject;

// Which of the follow-up question's answers (`answers`: the children of the question box's
// child 0) closes the dress room; the scene decides, and without a say it is answer 1.
[[nodiscard]] int closingAnswerAmong(const GameObject* answers);

}  // namespace sg
