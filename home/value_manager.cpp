/*
 * Keeps both balances in memory, mirrors each change to the store, the labels and a "wallet"
 * event, and runs the shop overlay's life from request to unload. The balances and the two shop
 * flags are static, so other screens read them without holding the wallet. Opening and closing
 * share IsClicked and shopLoading_: the first says what is wanted, the second what the loader is
 * still doing, and both are compared because a tap can come in the middle of a load.
 */
#include "home/value_manager.h"

#include <cstdint>
#include <limits>
#include <string>

#include "platform/engine.h"
#include "platform/log.h"
#include "services/prefs_manager.h"

namespace sg {

Ref<ValueManager> ValueManager::instance;
int ValueManager::Keys = 0;
int ValueManager::Diamonds = 0;
bool ValueManager::IsDiamond = false;
bool ValueManager::ShortOfDiamonds = false;

// Clears the values in memory only; the stored balances stay and are read again by the next awake.
void ValueManager::resetStatics() {
    instance.reset();
    Keys = 0;
    Diamonds = 0;
    IsDiamond = false;
    ShortOfDiamonds = false;
}

namespace {

// A stored balance below zero cannot come from the wallet: the store was tampered with.
int loadedBalance(int stored, std::string_view what) {
    if (stored >= 0) return stored;
    Log::warning("the stored " + std::string(what) + " balance " + std::to_string(stored) +
                 " is below zero: the wallet starts from 0");
    return 0;
}

}  // namespace

// Adds in 64 bits so that the sum cannot overflow before it is tested. From 5, a change of -8
// gives -3 and leaves 5; 2147483647 plus 1 leaves 2147483647.
int ValueManager::applyChange(int balance, int change) {
    const std::int64_t sum = static_cast<std::int64_t>(balance) + change;
    if (sum < 0 || sum > std::numeric_limits<int>::max()) return balance;
    return static_cast<int>(sum);
}

void ValueManager::awake() {
    Engine* e = engine();
    if (e) e->scenes().dontDestroyOnLoad(gameObject());
    // A second wallet leaves before touching the statics, so the live balances are not read over.
    // If the former wallet is gone, its Ref is empty and this one takes its place.
    if (instance && instance.get() != this) {
        if (e) e->destroy(gameObject());
        return;
    }
    instance = Ref<ValueManager>(*this);
    Keys = loadedBalance(PrefsManager::getTicketsCount(), "Keys");
    Diamonds = loadedBalance(PrefsManager::getDiamondsCount(), "Diamonds");
    setLabel(TicketText, Keys);
    setLabel(DiamondText, Diamonds);
}

// The caller gets no sign of a refused change, so a purchase has to compare the price with the
// balance beforehand.
void ValueManager::AdDiamonds(int i) {
    Diamonds = applyChange(Diamonds, i);
    setLabel(DiamondText, Diamonds);
    PrefsManager::setDiamondsCount(Diamonds);
    reportBalances();
}

void ValueManager::AdKeys(int i) {
    Keys = applyChange(Keys, i);
    setLabel(TicketText, Keys);
    setLabel(DiamondText, Diamonds);
    PrefsManager::setTicketsCount(Keys);
    reportBalances();
}

void ValueManager::ShopEdDiamond(bool i) {
    if (i) {
        ShortOfDiamonds = false;
        openShop(true);
    } else {
        closeShop();
    }
}

void ValueManager::ShopEdKey(bool i) {
    if (i) {
        ShortOfDiamonds = false;
        openShop(false);
    } else {
        closeShop();
    }
}

// The flag is set before opening because the shop reads it when it becomes active.
void ValueManager::ShopShortOfDiamonds() {
    ShortOfDiamonds = true;
    openShop(true);
}

void ValueManager::openShop(bool diamonds) {
    Engine* e = engine();
    if (!e) return;
    SceneManager& scenes = e->scenes();
    const bool loading = shopLoading_ && !shopLoading_->isDone();
    if (IsClicked) {
        if (loading || scenes.sceneNamed(shopScene)) return;
        // A scene change took the overlay away without a close: the guard is stale.
        Log::info("the shop was closed by a scene change: it opens again");
    }
    // Tested before IsClicked is set, so a failed opening does not leave the guard closed.
    if (!scenes.isRegistered(shopScene)) {
        Log::warning("the content pack has no shop scene (scenes/Shop.json): the shop stays closed");
        return;
    }
    // Set before the load starts, since the shop picks its tab from it on becoming active.
    IsDiamond = diamonds;
    IsClicked = true;
    if (loading) {
        // Closed and opened again while it was still loading: that load shows it.
        stopRoutine("unloadShopWhenLoaded");
    } else {
        shopLoading_ = scenes.loadSceneAsync(shopScene, LoadMode::Additive);
    }
    e->events().emit("dialog", EventFields{{"name", shopScene}, {"open", true}});
}

// IsClicked drops first, as the delayed unload takes it as the sign that the shop is still
// unwanted. When nothing is loading or loaded, no event goes out.
void ValueManager::closeShop() {
    IsClicked = false;
    Engine* e = engine();
    if (!e) return;
    SceneManager& scenes = e->scenes();
    const bool loading = shopLoading_ && !shopLoading_->isDone();
    const bool loaded = scenes.sceneNamed(shopScene) != nullptr;
    if (!loading && !loaded) return;
    if (loading) {
        // It cannot be unloaded before it exists: unload it as soon as it does.
        startRoutine(unloadShopWhenLoaded(), "unloadShopWhenLoaded");
    } else {
        scenes.unloadScene(shopScene);
    }
    e->events().emit("dialog", EventFields{{"name", shopScene}, {"open", false}});
}

Routine ValueManager::unloadShopWhenLoaded() {
    while (shopLoading_ && !shopLoading_->isDone()) co_await nextFrame();
    // Reopened while waiting: the finished load now belongs to that opening and must stay.
    if (IsClicked) co_return;
    if (Engine* e = engine(); e && e->scenes().sceneNamed(shopScene)) e->scenes().unloadScene(shopScene);
}

void ValueManager::setLabel(const Ref<Text>& label, int value) {
    if (Text* text = label.get()) text->text = std::to_string(value);
}

// Sends both balances after either one is changed, so a listener never needs the other from
// elsewhere.
void ValueManager::reportBalances() {
    if (Engine* e = engine()) e->events().emit("wallet", EventFields{{"diamonds", Diamonds}, {"keys", Keys}});
}

}  // namespace sg
