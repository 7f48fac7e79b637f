/*
 * Sends a tap on a dress-room button to the stage director as the call its action selects, and
 * finds which follow-up answer closes the room. The director is looked up at each tap, so a button
 * may wake before it.
 */
#include "story/dress_room_button.h"

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "story/main_manager.h"

namespace sg {

// Same order as the enum's values; keep the two in step.
const std::vector<std::string_view>& DressRoomButton::actionNames() {
    static const std::vector<std::string_view> names{"Next", "Previous", "ContinueToDressRoom", "CloseDressRoom"};
    return names;
}

void DressRoomButton::awake() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) {
        Log::warning("the dress-room button " + gameObject().path() + " has no Button to take taps");
        return;
    }
    // Held as a Ref, so a tap after this component is gone does nothing.
    Ref<DressRoomButton> self(*this);
    button->onClick.addListener([self] {
        if (DressRoomButton* b = self.get()) b->perform();
    });
}

void DressRoomButton::perform() {
    MainManager* stage = MainManager::instance.get();
    if (!stage) {
        Log::warning("the dress-room button " + gameObject().path() + " was tapped, but no stage director is live");
        return;
    }
    switch (action) {
        case DressRoomAction::Next: stage->Arrows(true); break;
        case DressRoomAction::Previous: stage->Arrows(false); break;
        case DressRoomAction::ContinueToDressRoom: stage->continueToDressRoom(); break;
        case DressRoomAction::CloseDressRoom: stage->closeDressRoom(); break;
    }
}

int closingAnswerAmong(const GameObject* answers) {
    // The first match wins: closing buttons at children 0 and 2 give 0.
    for (std::size_t i = 0; answers && i < answers->childCount(); ++i)
        if (auto* button = answers->child(i)->getComponent<DressRoomButton>();
            button && button->action == DressRoomAction::CloseDressRoom)
            return static_cast<int>(i);
    // Also reached for null or childless answers, so child 1 may not exist.
    return 1;
}

}  // namespace sg
