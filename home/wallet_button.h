#pragma once
// A button of the scenes that talks to the wallet: the header counters open the shop on their
// tab, a close button closes it, and a button may grant or spend an amount (for test packs).
// The action and amount are authored; the tap is bound when the button first wakes.

#include <string_view>
#include <vector>

#include "platform/component.h"

namespace sg {

enum class WalletAction { AddDiamonds, AddKeys, OpenShopOnDiamonds, OpenShopOnKeys, CloseShop };

class WalletButton final : public Component {
    SG_COMPONENT(WalletButton)
public:
    WalletAction action = WalletAction::CloseShop;
    int amount = 0;  // for AddDiamonds / AddKeys; negative to spend

    static const std::vector<std::string_view>& actionNames();

    void visitFields(FieldVisitor& v) override {
        enumField(v, "action", action, actionNames());
        field(v, "amount", amount);
    }

    void perform();

protected:
    void awake() override;
};

}  // namespace sg
