/*
 * Prepares the shop screen every time its object becomes active: binds the taps, paints the
 * selected tab, decides whether the free buttons show and copies the catalogue into the offer
 * cards. The selected tab lives in the wallet's static IsDiamond, not here: whoever opens the shop
 * sets it first, a tab tap overwrites it, and changeTabs repaints from it. Requests leave this
 * class in two directions, to Ads for a free video and to the wallet for closing.
 */
#include "home/shop_manager.h"

#include "home/value_manager.h"
#include "platform/log.h"
#include "platform/ui.h"
#include "services/ads.h"
#include "services/interface_keys.h"
#include "services/tx_loc.h"

namespace sg {

namespace {

// Clears the button's listeners before adding the new one, because onEnable binds again on each
// activation and one tap would otherwise run the action several times. Listeners added elsewhere
// are dropped too. A null object is skipped silently, an object without a Button is logged.
void bindTap(GameObject* object, std::function<void()> action, std::string_view what) {
    if (!object) return;
    Button* button = object->getComponent<Button>();
    if (!button) {
        Log::warning("the shop's " + std::string(what) + " " + object->path() + " has no Button to take taps");
        return;
    }
    button->onClick.removeAllListeners();
    button->onClick.addListener(std::move(action));
}

// Changes the alpha alone, so the authored tint survives switching tabs back and forth.
void setOpacity(GameObject* object, float alpha) {
    if (Image* image = object ? object->getComponent<Image>() : nullptr) image->color.a = alpha;
}

void setLabelColor(GameObject* object, Color color) {
    if (Text* text = object ? object->getComponentInChildren<Text>(true) : nullptr) text->color = color;
}

void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}

}  // namespace

void ShopManager::visitFields(FieldVisitor& v) {
    field(v, "Tabs", Tabs);
    field(v, "TicketsPanel", TicketsPanel);
    field(v, "DiamondsPanel", DiamondsPanel);
    field(v, "freeTickets", freeTickets);
    field(v, "freeDiamonds", freeDiamonds);
    field(v, "closeButton", closeButton);
    field(v, "ShopScriptable", ShopScriptable);
    field(v, "Items", Items);
}

// The tap handlers hold a Ref and test it when they run, since a tap may come after this component
// is gone.
void ShopManager::onEnable() {
    Ref<ShopManager> self(*this);
    // Both tabs are bound or neither is. Children 2 and 3 take no taps but count here because
    // changeTabs colours them.
    if (GameObject* tabs = Tabs.get(); tabs && tabs->childCount() >= 4) {
        bindTap(tabs->child(0), [self] {
            if (self) self->changeTabs(false);
        }, "Keys tab");
        bindTap(tabs->child(1), [self] {
            if (self) self->changeTabs(true);
        }, "Diamonds tab");
    } else {
        Log::warning("the shop's tab bar (Tabs) needs four children: the Keys and Diamonds tabs and their labels");
    }
    bindTap(freeTickets.get(), [self] {
        if (self) self->FreeValute(true);
    }, "free-Keys button");
    bindTap(freeDiamonds.get(), [self] {
        if (self) self->FreeValute(false);
    }, "free-Diamonds button");
    bindTap(closeButton.get(), [self] {
        if (self) self->Close();
    }, "close button");

    // The overload without an argument keeps the tab the opener chose; the other one would
    // overwrite it.
    changeTabs();
    // The hint line changes only when the shop was opened for a price too high. The flag is left
    // set here; the wallet clears it at the next ordinary opening.
    if (GameObject* hint = DiamondsPanel ? DiamondsPanel->child(1) : nullptr; hint && ValueManager::ShortOfDiamonds) {
        if (tx_LOC* text = tx_LOC::of(hint)) text->Show(std::string(interfaceKey::shopNotEnoughDiamonds));
        if (Text* label = hint->getComponent<Text>()) label->color = shortOfDiamondsColour;
    }
    setActive(freeDiamonds.get(), Ads::IHaveWW);
    setActive(freeTickets.get(), Ads::IHaveWW);
    fillItems();
}

// Stores the choice before repainting, as the repaint reads nothing but IsDiamond.
void ShopManager::changeTabs(bool diamonds) {
    ValueManager::IsDiamond = diamonds;
    changeTabs();
}

// Sets both sides each time, so it can run repeatedly from any earlier look. With IsDiamond true
// the Keys tab gets alpha 0 and a gold label, the Diamonds tab alpha 1 and a black one, and only
// DiamondsPanel is active. The unselected tab is faded, not deactivated, because the same object
// carries the Button that selects it.
void ShopManager::changeTabs() {
    const bool diamonds = ValueManager::IsDiamond;
    GameObject* tabs = Tabs.get();
    GameObject* keysTab = tabs ? tabs->child(0) : nullptr;
    GameObject* diamondsTab = tabs ? tabs->child(1) : nullptr;
    GameObject* keysLabel = tabs ? tabs->child(2) : nullptr;
    GameObject* diamondsLabel = tabs ? tabs->child(3) : nullptr;
    setOpacity(keysTab, diamonds ? 0.0f : 1.0f);
    setOpacity(diamondsTab, diamonds ? 1.0f : 0.0f);
    setLabelColor(keysLabel, diamonds ? tabHighlight : selectedLabel);
    setLabelColor(diamondsLabel, diamonds ? selectedLabel : tabHighlight);
    setActive(TicketsPanel.get(), !diamonds);
    setActive(DiamondsPanel.get(), diamonds);
}

// The buttons' visibility was settled in onEnable, so a tap can still arrive once no video is on
// offer; hence the second test.
void ShopManager::FreeValute(bool ticket) {
    // The offer is used up by the request: a second tap finds no video until the host has
    // another one.
    if (!Ads::IHaveWW) return;
    Ads::ShowVideo(ticket ? Ads::kindKeys : Ads::kindDiamonds);
}

// ShopEdKey(false) closes the shop whichever tab is showing.
void ShopManager::Close() {
    if (ValueManager* wallet = ValueManager::instance.get()) {
        wallet->ShopEdKey(false);
    } else {
        Log::warning("the shop cannot close: no wallet (ValueManager) is live");
    }
}

// Without a catalogue the cards keep their authored content.
void ShopManager::fillItems() {
    const ::sg::ShopScriptable* catalogue = ShopScriptable.get();
    if (!catalogue) return;
    if (Items.size() != catalogue->Items.size())
        Log::warning("the shop shows " + std::to_string(Items.size()) + " offer cards for " +
                     std::to_string(catalogue->Items.size()) + " shop catalogue entries");
    // With 6 cards and 4 entries, cards 0 to 3 are filled and cards 4 and 5 stay as authored;
    // surplus entries are not shown.
    const std::size_t n = std::min(Items.size(), catalogue->Items.size());
    for (std::size_t k = 0; k < n; ++k) {
        GameObject* card = Items[k].get();
        if (!card) continue;
        const ShopItem& item = catalogue->Items[k];
        // An entry without a picture leaves the authored one, whereas the amount below is
        // overwritten even by an empty text.
        if (Image* picture = card->child(0) ? card->child(0)->getComponent<Image>() : nullptr; picture && item.Img)
            picture->sprite = item.Img;
        if (Text* count = card->child(1) ? card->child(1)->getComponentInChildren<Text>(true) : nullptr)
            count->text = item.Count;
        if (GameObject* old = card->child(2)) {
            old->setActive(!item.OldCount.empty());
            if (Text* text = old->getComponentInChildren<Text>(true)) text->text = item.OldCount;
        }
        setActive(card->child(3), item.Flag);
    }
}

}  // namespace sg
