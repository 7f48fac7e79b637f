/*
 * Binds a button's tap once, at wake, and turns the authored action into one call on the object
 * that owns the operation. The listener set in awake() leads to perform(), which clicks first and
 * then goes through two switches. Actions that need no GlobalControls return from the first; the
 * others share one null test and are sent on by the second. A missing singleton is logged and the
 * tap does nothing more.
 */
#include "home/action_button.h"

#include "home/dialogs.h"
#include "home/global_controls.h"
#include "home/home_manager.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "story/main_manager.h"

namespace sg {

// The names stand in the order of ScreenAction's enumerators, and visitFields hands both to
// enumField. Add, remove or move an entry in both places together.
const std::vector<std::string_view>& ActionButton::actionNames() {
    static const std::vector<std::string_view> names{"CloseDialog", "CloseTimerPanel",   "OpenDrawer",
                                                     "DrawerBack",  "OpenScreen",        "OpenPrivacyPolicy",
                                                     "ShowHeader",  "HideHeader",        "CloseChapter",
                                                     "ShowRatePanel"};
    return names;
}

void ActionButton::awake() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) {
        Log::warning("the action button " + gameObject().path() + " has no Button to take taps");
        return;
    }
    // The listener holds a Ref instead of a bare this, so a tap that comes after the component is
    // gone finds null and does nothing.
    Ref<ActionButton> self(*this);
    button->onClick.addListener([self] {
        if (ActionButton* b = self.get()) b->perform();
    });
}

void ActionButton::perform() {
    auto missing = [this](const char* what) {
        Log::warning("the action button " + gameObject().path() + " was tapped, but no " + what + " is live");
    };
    // This comes before any target is looked up, so a tap that ends in a warning still clicks.
    if (click) playClick();
    GlobalControls* shell = GlobalControls::instance.get();
    switch (action) {
        case ScreenAction::CloseDialog:
            hideDialog(dialog, dialogName.empty() ? std::string_view("dialog") : std::string_view(dialogName));
            return;
        case ScreenAction::CloseTimerPanel:
            if (HomeManager* home = HomeManager::instance.get()) home->closeTimerPanel();
            else missing("home screen (HomeManager)");
            return;
        case ScreenAction::ShowRatePanel:
            if (HomeManager* home = HomeManager::instance.get()) home->ShowRatePanel();
            else missing("home screen (HomeManager)");
            return;
        case ScreenAction::CloseChapter:
            if (MainManager* stage = MainManager::instance.get()) stage->closeChapter();
            else missing("chapter stage (MainManager)");
            return;
        // The six actions that need the shell leave the switch here and meet the shared null test
        // below.
        default: break;
    }
    if (!shell) {
        missing("shell (GlobalControls)");
        return;
    }
    switch (action) {
        case ScreenAction::OpenDrawer: shell->NavigationDrawerClick(); break;
        case ScreenAction::DrawerBack: shell->NavigationDrawerBackClick(); break;
        case ScreenAction::OpenScreen: shell->OpenScreenForTab(screen); break;
        case ScreenAction::OpenPrivacyPolicy: shell->openPrivacyPolicy(); break;
        case ScreenAction::ShowHeader: shell->showHeader(); break;
        case ScreenAction::HideHeader: shell->hideHeader(); break;
        default: break;
    }
}

}  // namespace sg
