/*
 * Keeps a single shell alive across scene loads and answers the taps on its drawer, language list
 * and community links. awake claims the static instance and fills links, and start then wires the
 * buttons. The drawer works by switching the children of ScreensRoot on and off by position. A
 * community reward passes through several calls: communityClick notes the link, the return of
 * focus hands it to continueToReward, a tap on the dialog built there pays through reward, and
 * closeReward removes the dialog.
 */
#include "home/global_controls.h"

#include "home/dialogs.h"
#include "home/global_data.h"
#include "home/value_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "services/ads.h"
#include "services/game_settings.h"
#include "services/interface_keys.h"
#include "services/language_codes.h"
#include "services/prefs_manager.h"
#include "services/tx_loc.h"
#include "services/web_address.h"

namespace sg {

Ref<GlobalControls> GlobalControls::instance;
const std::array<std::string_view, 10> GlobalControls::languages = languageCodes;
std::array<std::string, 5> GlobalControls::links;

namespace {
constexpr std::string_view rewardDialogName = "RewardDialogCommunity";
constexpr const char* linkNames[] = {"the Facebook page", "the Instagram page", "the Pinterest page",
                                     "the YouTube channel"};

void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}

// Gives the object's Button a single action. A null object is passed over silently, while an
// object that lacks a Button is logged by its path.
void bindTap(GameObject* object, std::function<void()> action) {
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button) {
        if (object) Log::warning(object->path() + " has no Button to take taps");
        return;
    }
    // Old listeners go first, so binding the same button again replaces its action; otherwise one
    // tap would run both.
    button->onClick.removeAllListeners();
    button->onClick.addListener(std::move(action));
}
}  // namespace

// Clears what outlives the shell object, so that the next awake finds no instance, claims the
// place and fills links again.
void GlobalControls::resetStatics() {
    instance.reset();
    links = {};
}

void GlobalControls::visitFields(FieldVisitor& v) {
    field(v, "ScreensRoot", ScreensRoot);
    field(v, "MainHeader", MainHeader);
    field(v, "SettingsHeader", SettingsHeader);
    field(v, "SettingsTitle", SettingsTitle);
    field(v, "screenTitles", screenTitles);
    field(v, "VersionLabel", VersionLabel);
    field(v, "BarBackground", BarBackground);
    field(v, "languagesRoot", languagesRoot);
    field(v, "buttons", buttons);
    field(v, "RewardDialogCommunity", RewardDialogCommunity);
    field(v, "RewardPanel", RewardPanel);
    field(v, "languageButtons", languageButtons);
}

void GlobalControls::awake() {
    // A second shell leaves before it touches instance or links, so the live one keeps its state.
    if (instance && instance.get() != this) {
        engine()->destroy(gameObject());
        return;
    }
    instance = Ref<GlobalControls>(*this);
    engine()->scenes().dontDestroyOnLoad(gameObject());
    const GameSettings& settings = GameSettings::current;
    // The order is a contract: buttons, linkNames and the saved reward flags use the same
    // positions, and the reward code singles out positions 3 and 4.
    links = {settings.facebookUrl, settings.instagramUrl, settings.pinterestUrl, settings.youtubeUrl,
             std::string(shareLink)};
}

void GlobalControls::start() {
    initLanguages();
    initCommunityButtons();
    if (tx_LOC* version = tx_LOC::of(VersionLabel.get()))
        version->Show(std::string(interfaceKey::aboutVersion), {GameSettings::current.gameVersion()});
}

// ---- header and bar ----

void GlobalControls::showHeader() {
    if (GameObject* header = MainHeader.get()) {
        header->setActive(true);
        setActive(header->child(0), true);
    }
}

void GlobalControls::hideHeader() { setActive(MainHeader.get(), false); }

void GlobalControls::closeBar() { setActive(BarBackground.get(), false); }

void GlobalControls::openBar() { setActive(BarBackground.get(), true); }

// ---- drawer ----

void GlobalControls::NavigationDrawerClick() {
    // Outside the Home state the drawer's taps have no effect; the back button and
    // OpenScreenForTab make the same check.
    if (GlobalData::_currentAppState != AppState::Home) return;
    setActive(SettingsHeader.get(), true);
    setActive(ScreensRoot ? ScreensRoot->child(0) : nullptr, true);
    showScreenTitle(0);
    mirrorMenuRows();
}

void GlobalControls::NavigationDrawerBackClick() {
    if (GlobalData::_currentAppState != AppState::Home) return;
    GameObject* screens = ScreensRoot.get();
    if (!screens) return;
    GameObject* menu = screens->child(0);
    // Child 0 is the menu. When it is showing, back closes the drawer: the main header returns and
    // position -1 leaves no screen on. From a deeper screen, back leads to the menu at position 0
    // and the drawer stays open.
    if (menu && menu->activeSelf()) {
        showHeader();
        setActive(SettingsHeader.get(), false);
        OpenScreenForTab(-1);
    } else {
        OpenScreenForTab(0);
    }
}

void GlobalControls::OpenScreenForTab(int position) {
    if (GlobalData::_currentAppState != AppState::Home) return;
    GameObject* screens = ScreensRoot.get();
    if (!screens) return;
    // The other screens go off before the wanted one goes on. Position -1 equals no index, so this
    // loop then hides them all and the next step shows none.
    for (std::size_t i = 0; i < screens->childCount(); ++i)
        if (static_cast<int>(i) != position) screens->child(i)->setActive(false);
    if (position >= 0) setActive(screens->child(static_cast<std::size_t>(position)), true);
    showScreenTitle(position);
    if (position == 0) mirrorMenuRows();
}

// In a right-to-left interface the menu's rows read from the right: the icon at the right end,
// the chevron at the left pointing left. A row is mirrored as a whole and its icon and label
// mirrored back, so that they stay upright where the row puts them. The back button stays at
// the left end of the header, pointing there.
void GlobalControls::mirrorMenuRows() {
    const float x = tx_LOC::rightToLeft() ? -1.0f : 1.0f;
    GameObject* menu = ScreensRoot ? ScreensRoot->child(0) : nullptr;
    if (!menu) return;
    for (std::size_t i = 0; i < menu->childCount(); ++i) {
        GameObject* row = menu->child(i);
        // Menu children without a Button are not rows and keep their scale.
        if (!row->getComponent<Button>()) continue;
        // The scale is written for both directions, 1 as well as -1, so a menu mirrored earlier is
        // restored when the interface reads from the left again. For a mirrored row the child's
        // scale works out as -1 times -1, which is 1.
        row->transform().setLocalScale({x, 1, 1});
        for (std::size_t k = 0; k < row->childCount(); ++k) row->child(k)->transform().setLocalScale({x, 1, 1});
    }
}

void GlobalControls::showScreenTitle(int position) {
    // Position -1, used to close the drawer, ends here and leaves the title alone, as does a
    // screen without an entry.
    if (position < 0 || position >= static_cast<int>(screenTitles.size())) return;
    const std::string& key = screenTitles[static_cast<std::size_t>(position)];
    if (key.empty()) return;
    if (tx_LOC* title = tx_LOC::of(SettingsTitle.get())) title->Show(key);
}

void GlobalControls::openPrivacyPolicy() {
    openWebAddress(*engine(), GameSettings::current.privacyPolicyUrl, "the privacy page");
}

// ---- languages ----

void GlobalControls::initLanguages() {
    // The list is rebuilt from the scene's children, which replaces whatever visitFields put in
    // it.
    languageButtons.clear();
    GameObject* root = languagesRoot.get();
    if (!root) return;
    for (std::size_t k = 0; k < root->childCount(); ++k) languageButtons.emplace_back(root->child(k));
    if (languageButtons.size() != languages.size())
        Log::warning("the language list has " + std::to_string(languageButtons.size()) + " buttons for " +
                     std::to_string(languages.size()) + " languages");
    Ref<GlobalControls> self(*this);
    // Buttons and languages pair up by index and the loop ends with the shorter list, so a surplus
    // button gets no action from here. The action holds a Ref and not a bare pointer, because the
    // button may be tapped after the shell is gone.
    for (std::size_t k = 0; k < languageButtons.size() && k < languages.size(); ++k)
        bindTap(languageButtons[k].get(), [self, k] {
            if (self) self->selectLanguage(k);
        });
    const std::string selected = PrefsManager::getSelectedLanguage();
    // Marks the saved language. If no code matches it, the marks stay as authored.
    for (std::size_t k = 0; k < languageButtons.size() && k < languages.size(); ++k)
        if (languages[k] == selected)
            if (GameObject* button = languageButtons[k].get()) setActive(button->child(0), true);
}

// k must be a valid index into both lists; the loop that binds the taps ensures that. All marks
// are cleared before one is set, so two languages are not marked at once.
void GlobalControls::selectLanguage(std::size_t k) {
    for (auto& button : languageButtons)
        if (button) setActive(button->child(0), false);
    if (GameObject* button = languageButtons[k].get()) setActive(button->child(0), true);
    PrefsManager::setSelectedLanguage(languages[k]);
}

// ---- community rewards ----

void GlobalControls::initCommunityButtons() {
    Ref<GlobalControls> self(*this);
    for (std::size_t p = 0; p < buttons.size(); ++p) {
        GameObject* entry = buttons[p].get();
        if (!entry) continue;
        if (p >= links.size()) {
            Log::warning("community button " + std::to_string(p) + " has no link: it stays as authored");
            continue;
        }
        const bool rewarded = PrefsManager::isCommunityRewarded(static_cast<int>(p));
        setActive(entry->child(0), !rewarded);
        setActive(entry->child(1), rewarded);
        const int position = static_cast<int>(p);
        // Both children open the link and differ in the flag they pass: child 0 asks for a reward
        // on return, child 1 does not, so a rewarded link can still be visited.
        bindTap(entry->child(0), [self, position] {
            if (self) self->communityClick(position, false);
        });
        bindTap(entry->child(1), [self, position] {
            if (self) self->communityClick(position, true);
        });
    }
}

void GlobalControls::communityClick(int position, bool rewarded) {
    if (position < 0 || position >= static_cast<int>(links.size())) return;
    const std::string& link = links[static_cast<std::size_t>(position)];
    // The last entry is a marker and not an address. linkNames therefore covers positions 0 to 3,
    // and position 4 takes the share branch.
    if (link == shareLink) {
        Ads::Share();
    } else {
        openWebAddress(*engine(), link, linkNames[position]);
    }
    // There is room for one waiting link. Tapping another before focus returns replaces it, and
    // only the later one leads to a reward dialog.
    if (!rewarded) continueReward = position;
}

void GlobalControls::onApplicationFocus(bool focused) {
    if (!focused || continueReward < 0) return;
    const int p = continueReward;
    // Cleared before the dialog is built, so that the next gain of focus does not offer the same
    // reward again.
    continueReward = -1;
    continueToReward(p);
}

void GlobalControls::continueToReward(int p) {
    if (p < 0 || p >= static_cast<int>(links.size())) return;
    Engine& e = *engine();
    // A reward dialog still open from an earlier visit is removed and reported closed first, so
    // open and closed events stay paired.
    if (GameObject* old = RewardPanel.get()) {
        e.destroy(*old);
        reportDialog(e, rewardDialogName, false);
    }
    RewardPanel.reset();
    GameObject* screen = ScreensRoot ? ScreensRoot->child(2) : nullptr;
    // Nothing has been saved as rewarded at this point, so the link's button still offers its
    // reward and a new tap starts over.
    if (!screen || !RewardDialogCommunity || !RewardDialogCommunity->root) {
        Log::warning("the shell has no community reward dialog (RewardDialogCommunity under the community screen): "
                     "the reward for link " + std::to_string(p) + " waits for the next visit");
        return;
    }
    GameObject& panel = e.instantiate(*RewardDialogCommunity->root, *screen);
    panel.setActive(true);
    RewardPanel = Ref<GameObject>(panel);
    // The flag belongs to the dialog on screen, so each new dialog starts unpaid.
    rewardCollected_ = false;
    reportDialog(e, rewardDialogName, true);

    GameObject* content = panel.child(0);
    GameObject* keyIcon = content ? content->child(3) : nullptr;
    GameObject* diamondIcon = content ? content->child(4) : nullptr;
    // Position 3 pays in keys and the others in diamonds. The icon and the amount shown must agree
    // with what reward pays: 1 key for position 3, 2 diamonds for position 4, 1 diamond for
    // positions 0 to 2.
    const bool key = p == 3;
    setActive(keyIcon, key);
    setActive(diamondIcon, !key);
    if (GameObject* amount = content ? content->child(2) : nullptr)
        if (Text* label = amount->getComponentInChildren<Text>(true)) label->text = p == 4 ? "2" : "1";
    // The icon flies to the matching counter in the main header: child 2 for keys, child 1 for
    // diamonds.
    Ref<GameObject> flying(key ? keyIcon : diamondIcon);
    Ref<GameObject> target(MainHeader ? MainHeader->child(key ? 2 : 1) : nullptr);
    Ref<GlobalControls> self(*this);
    Ref<GameObject> shown(panel);
    auto collect = [self, shown, flying, target, p] {
        GlobalControls* shell = self.get();
        // The same action sits on the button and on the whole panel, so the flag lets just the
        // first tap pay. Comparing the panels stops a tap that belongs to a dialog already
        // replaced.
        if (!shell || shell->rewardCollected_ || shell->RewardPanel != shown) return;
        shell->rewardCollected_ = true;
        shell->reward(p);
        if (flying && target) GlobalData::moveObject(*flying, *target, 0.5f);
        shell->startRoutine(shell->closeReward(), "closeReward");
    };
    bindTap(content ? content->child(0) : nullptr, collect);
    bindTap(&panel, collect);
}

void GlobalControls::reward(int p) {
    ValueManager* wallet = ValueManager::instance.get();
    // Without a wallet the link is not marked as rewarded, so it can be earned on a later visit.
    // The dialog that called this closes all the same.
    if (!wallet) {
        Log::warning("no wallet is live: the community reward for link " + std::to_string(p) + " stays due");
        return;
    }
    PrefsManager::setCommunityRewarded(true, p);
    if (p >= 0 && p < static_cast<int>(buttons.size()))
        if (GameObject* entry = buttons[static_cast<std::size_t>(p)].get()) {
            // Swaps the entry to its rewarded child at once, the same state that
            // initCommunityButtons would set from the saved flag.
            setActive(entry->child(0), false);
            setActive(entry->child(1), true);
        }
    if (p == 3) wallet->AdKeys(1);
    else if (p == 4) wallet->AdDiamonds(2);
    else wallet->AdDiamonds(1);
}

Routine GlobalControls::closeReward() {
    // Half a second matches the icon's flight time in continueToReward; removing the panel earlier
    // would cut the flight short, since the icon is part of it.
    co_await seconds(0.5);
    if (GameObject* panel = RewardPanel.get()) {
        Engine& e = *engine();
        e.destroy(*panel);
        RewardPanel.reset();
        reportDialog(e, rewardDialogName, false);
    }
}

}  // namespace sg
