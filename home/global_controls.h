#pragma once
// The shell around every scene: the header with the currency counters, the navigation drawer
// and its screens, the language list, the privacy page and the community rewards for
// visiting the maker's pages or sharing the game.
//
// One shell lives through every scene change (its object survives scene loads); a shell made
// while one is live removes its own object. Because it is kept, the bar that a chapter hides
// is shown again by the home screen (openBar).

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"

namespace sg {

class GlobalControls final : public Component {
    SG_COMPONENT(GlobalControls)
public:
    static Ref<GlobalControls> instance;
    // The language list, in the order of the language buttons.
    static const std::array<std::string_view, 10> languages;
    // The community links by position: the maker's pages on Facebook, Instagram, Pinterest and
    // YouTube (addresses from the pack's settings), then "share" (through the host).
    static std::array<std::string, 5> links;
    static constexpr std::string_view shareLink = "share";
    static void resetStatics();

    Ref<GameObject> ScreensRoot;     // child 0 the drawer menu, child 2 the community screen
    Ref<GameObject> MainHeader;      // child 0 its bar, child 1 the Diamonds counter, child 2 the Keys counter
    Ref<GameObject> SettingsHeader;  // shown while the drawer is open
    // The header's title while the drawer is open, and the interface key of each screen's
    // title (by position; "" or no entry: the title stays as it is).
    Ref<GameObject> SettingsTitle;
    std::vector<std::string> screenTitles;
    Ref<GameObject> VersionLabel;  // the about screen's "Version {0}", the game's version
    Ref<GameObject> BarBackground;   // hidden while a chapter shows
    Ref<GameObject> languagesRoot;   // one button per language; child 0 of each is its mark
    std::vector<Ref<GameObject>> buttons;  // per community link: child 0 not yet rewarded, child 1 rewarded
    Asset<Template> RewardDialogCommunity;
    Ref<GameObject> RewardPanel;                // run-time: the reward dialog shown
    std::vector<Ref<GameObject>> languageButtons;  // run-time: the children of languagesRoot
    int continueReward = -1;  // the link whose reward waits for the app's return; -1 none

    void showHeader();
    void hideHeader();
    void closeBar();
    void openBar();
    void NavigationDrawerClick();
    void NavigationDrawerBackClick();
    void OpenScreenForTab(int position);
    void openPrivacyPolicy();

    // A tap on the community link's button: opens the page (or shares) and, when not yet
    // rewarded, keeps the link for the reward on return.
    void communityClick(int position, bool rewarded);
    void continueToReward(int p);
    void reward(int p);
    Routine closeReward();

    void onApplicationFocus(bool focused) override;

    void visitFields(FieldVisitor& v) override;

protected:
    void awake() override;
    void start() override;

private:
    void initLanguages();
    void initCommunityButtons();
    void selectLanguage(std::size_t k);
    void showScreenTitle(int position);
    void mirrorMenuRows();
    void collectReward(int p);
    bool rewardCollected_ = false;  // the shown reward dialog has paid
};

}  // namespace sg
