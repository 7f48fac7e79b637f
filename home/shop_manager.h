#pragma once
// The shop screen, the "Shop" scene that the wallet lays over the home or chapter scene: two
// tabs, Keys and Diamonds, each with its panel, and on each panel a button that earns one unit
// of that currency for a rewarded video (granted when the host reports the video watched).
//
// The tab shown is the wallet's IsDiamond, set by whoever opened the shop; the selected tab
// shows its background picture and a black label, the other one is bare with a gold label.
// Whether the free buttons show is decided once, when the shop becomes active. The offer
// cards of the panels show the shop catalogue's entries, card k entry k.

#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "story/model/catalogues.h"

namespace sg {

class ShopManager final : public Component {
    SG_COMPONENT(ShopManager)
public:
    // "#edce7b": the label colour of the tab that is not selected.
    static constexpr Color tabHighlight{237 / 255.0f, 206 / 255.0f, 123 / 255.0f, 1};
    static constexpr Color selectedLabel{0, 0, 0, 1};
    static constexpr Color shortOfDiamondsColour{244 / 255.0f, 140 / 255.0f, 164 / 255.0f, 1};  // the "not enough" line

    // Child 0 the Keys tab (image and button), 1 the Diamonds tab, 2 the Keys tab's label,
    // 3 the Diamonds tab's label.
    Ref<GameObject> Tabs;
    Ref<GameObject> TicketsPanel;
    Ref<GameObject> DiamondsPanel;
    Ref<GameObject> freeTickets;
    Ref<GameObject> freeDiamonds;
    Ref<GameObject> closeButton;
    // Offer cards: child 0 the picture, 1 the amount, 2 the former amount (hidden when the
    // entry has none), 3 the highlight (shown when the entry's Flag is set).
    Asset<::sg::ShopScriptable> ShopScriptable;
    std::vector<Ref<GameObject>> Items;

    // Shows the tab the wallet's IsDiamond names.
    void changeTabs();
    void changeTabs(bool diamonds);
    // The free buttons: true asks for a video of kind "keys", false of kind "diamonts"; only
    // while a video can be offered.
    void FreeValute(bool ticket);
    // Closes the overlay through the wallet; the scene underneath goes on as it was.
    void Close();

    void visitFields(FieldVisitor& v) override;

protected:
    void onEnable() override;

private:
    void fillItems();
};

}  // namespace sg
