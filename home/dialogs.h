#pragma once
// Showing and hiding the game's dialogs and panels. Each change is reported as a "dialog"
// event named after the game's field that holds the dialog (BuyChapterDialog, TimerDialog,
// GetRewardPanel, ...); showing a dialog that is shown, or hiding a hidden one, reports
// nothing. A dialog that the scene does not have is logged once per call.

#include <string_view>

#include "platform/game_object.h"

namespace sg {

// Returns the dialog when it exists.
GameObject* showDialog(const Ref<GameObject>& dialog, std::string_view name);
void hideDialog(const Ref<GameObject>& dialog, std::string_view name);
void setDialogShown(GameObject& dialog, std::string_view name, bool shown);

// Reports a dialog made or removed by the game itself (an instance of a dialog template).
void reportDialog(Engine& engine, std::string_view name, bool open);

// The "click" effect of the game's dialog buttons.
void playClick();

}  // namespace sg
