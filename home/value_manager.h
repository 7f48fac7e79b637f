#pragma once
// The wallet: the Diamonds and Keys balances for the whole process, their two counter labels,
// and the shop overlay ("Shop", loaded additively over whatever scene shows). Every grant and
// spend of either currency goes through AdDiamonds / AdKeys, which store the balance at once.
//
// One wallet exists: its object survives scene loads, and a wallet created while one is live
// removes its own object. Balances never go below zero, and a change whose sum does not fit in
// 32 bits is refused the same way (the balance stays); either way the labels are refreshed and
// the balance stored again.
//
// The open guard (IsClicked) holds while the shop is loading or loaded; a shop that a scene
// change took away without a close does not keep it from opening again.

#include <string_view>

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace sg {

class ValueManager final : public Component {
    SG_COMPONENT(ValueManager)
public:
    static Ref<ValueManager> instance;
    static int Keys;
    static int Diamonds;
    // The tab the shop shows when it opens: true Diamonds, false Keys.
    static bool IsDiamond;
    // The shop was opened because a price was more than the Diamonds held: it says so.
    static bool ShortOfDiamonds;
    static void resetStatics();

    static constexpr std::string_view shopScene = "Shop";

    Ref<Text> TicketText;   // shows Keys
    Ref<Text> DiamondText;  // shows Diamonds
    // From the request to open the shop until it is closed again; blocks a second opening.
    bool IsClicked = false;

    void AdDiamonds(int i);
    void AdKeys(int i);
    // true: open the shop on the Diamonds tab; false: close the shop.
    void ShopEdDiamond(bool i);
    // true: open the shop on the Keys tab; false: close the shop.
    void ShopEdKey(bool i);
    // The Diamonds tab opened for a price the wallet cannot pay.
    void ShopShortOfDiamonds();

    // balance + change under the wallet's rule: the sum when it is 0 or more and fits in 32
    // bits, otherwise the balance unchanged.
    [[nodiscard]] static int applyChange(int balance, int change);

    void visitFields(FieldVisitor& v) override {
        field(v, "TicketText", TicketText);
        field(v, "DiamondText", DiamondText);
    }

protected:
    void awake() override;

private:
    void openShop(bool diamonds);
    void closeShop();
    void setLabel(const Ref<Text>& label, int value);
    void reportBalances();
    Routine unloadShopWhenLoaded();

    Ref<AsyncOperation> shopLoading_;  // the shop's load while it is under way
};

}  // namespace sg
