#pragma once
// A button of the scenes that calls one of the game's screen operations: closing a dialog,
// the timer panel's close, the navigation drawer and its screens, the privacy page, the
// header, the chapter's way home and the home screen's rating panel. The action is authored; the tap is bound when the
// button first wakes. Closing plays the "click" effect unless `click` is off.

#include <string>
#include <string_view>
#include <vector>

#include "platform/component.h"
#include "platform/game_object.h"

namespace sg {

enum class ScreenAction {
    CloseDialog,       // hides `dialog`, reported under `dialogName`
    CloseTimerPanel,   // HomeManager.closeTimerPanel
    OpenDrawer,        // GlobalControls.NavigationDrawerClick
    DrawerBack,        // GlobalControls.NavigationDrawerBackClick
    OpenScreen,        // GlobalControls.OpenScreenForTab(screen)
    OpenPrivacyPolicy,
    ShowHeader,
    HideHeader,
    CloseChapter,      // MainManager.closeChapter
    ShowRatePanel,     // HomeManager.ShowRatePanel
};

class ActionButton final : public Component {
    SG_COMPONENT(ActionButton)
public:
    ScreenAction action = ScreenAction::CloseDialog;
    Ref<GameObject> dialog;
    std::string dialogName;
    int screen = 0;
    bool click = true;

    static const std::vector<std::string_view>& actionNames();

    void visitFields(FieldVisitor& v) override {
        enumField(v, "action", action, actionNames());
        field(v, "dialog", dialog);
        field(v, "dialogName", dialogName);
        field(v, "screen", screen);
        field(v, "click", click);
    }

    void perform();

protected:
    void awake() override;
};

}  // namespace sg
