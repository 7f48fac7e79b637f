/*
 * Turns dialogs on and off and emits an event when that changes something. showDialog and
 * hideDialog both resolve their reference and end in setDialogShown, which does the comparing,
 * switching and reporting.
 */
#include "home/dialogs.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "services/sound_manager.h"

namespace sg {

void reportDialog(Engine& engine, std::string_view name, bool open) {
    engine.events().emit("dialog", EventFields{{"name", name}, {"open", open}});
}

void setDialogShown(GameObject& dialog, std::string_view name, bool shown) {
    // The test reads the dialog's own flag, so a dialog switched on under a hidden parent already
    // counts as shown.
    if (dialog.activeSelf() == shown) return;
    dialog.setActive(shown);
    // The switch has happened by now; a dialog without an engine changes without an event.
    if (Engine* e = dialog.engine()) reportDialog(*e, name, shown);
}

GameObject* showDialog(const Ref<GameObject>& dialog, std::string_view name) {
    GameObject* object = dialog.get();
    if (!object) {
        Log::warning("the scene has no " + std::string(name) + " to show");
        return nullptr;
    }
    setDialogShown(*object, name, true);
    return object;
}

void hideDialog(const Ref<GameObject>& dialog, std::string_view name) {
    if (GameObject* object = dialog.get()) setDialogShown(*object, name, false);
}

void playClick() {
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySoundEffect("click");
}

}  // namespace sg
