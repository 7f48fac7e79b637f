/*
 * Turns a tap into one wallet call chosen by the authored action. The wallet is looked up at each
 * tap, so the button may wake before the wallet exists.
 */
#include "home/wallet_button.h"

#include "home/value_manager.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace sg {

// The names stand in the order of WalletAction; a new action needs its name at the same place in
// both. The static vector keeps the returned reference valid.
const std::vector<std::string_view>& WalletButton::actionNames() {
    static const std::vector<std::string_view> names{"AddDiamonds", "AddKeys", "OpenShopOnDiamonds",
                                                     "OpenShopOnKeys", "CloseShop"};
    return names;
}

void WalletButton::awake() {
    Button* button = gameObject().getComponent<Button>();
    if (!button) {
        Log::warning("the wallet button " + gameObject().path() + " has no Button to take taps");
        return;
    }
    Ref<WalletButton> self(*this);
    button->onClick.addListener([self] {
        if (WalletButton* b = self.get()) b->perform();
    });
}

void WalletButton::perform() {
    ValueManager* wallet = ValueManager::instance.get();
    if (!wallet) {
        Log::warning("the wallet button " + gameObject().path() + " was tapped, but no wallet (ValueManager) is live");
        return;
    }
    switch (action) {
        // The amount passes with its sign: -3 spends 3, and the wallet refuses it if fewer are
        // held.
        case WalletAction::AddDiamonds: wallet->AdDiamonds(amount); break;
        case WalletAction::AddKeys: wallet->AdKeys(amount); break;
        case WalletAction::OpenShopOnDiamonds: wallet->ShopEdDiamond(true); break;
        case WalletAction::OpenShopOnKeys: wallet->ShopEdKey(true); break;
        // This closes the shop on the Diamonds tab as well.
        case WalletAction::CloseShop: wallet->ShopEdKey(false); break;
    }
}

}  // namespace sg
