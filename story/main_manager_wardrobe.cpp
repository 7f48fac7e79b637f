// The dress room: opening and closing it, browsing, buying and taking outfits, and the
// follow-up question. (Dressing a character directly for a node, SetCustomCloth, is in
// main_manager_cast.cpp.)

#include "home/value_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/interface_keys.h"
#include "services/prefs_manager.h"
#include "services/tx_loc.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"
#include "story/row_layout.h"
#include "story/story_services.h"

namespace sg {

namespace {

// Drives a visit to the dress room through three states: Closed, Browsing and Question. ClothED
// opens it, saving her place, scale and the camera, and puts them back on closing. While browsing,
// Arrows tries outfits on without storing them, and CheckStatement picks which of the three
// buttons fits the outfit shown. Taking one stores it first and then goes through
// showClothQuestion, which either asks the node's question or closes the room. The worn and owned
// outfits live in PrefsManager, so whatever is not stored there is undone when the room closes.
constexpr std::string_view clothroomName = "Clothroom";
constexpr std::string_view questionName = "ClothQuestion";

// The dress room's cover fade: one step of 0.04 every 0.04 s, about a second.
constexpr float fadeStep = 0.04f;
constexpr float fadeStepSeconds = 0.04f;
constexpr float fadeLength = 1;

// The camera frames her: after a short delay it goes to the origin and to size 5, quickly.
constexpr double framingDelay = 0.12;
constexpr double framingSeconds = 0.05;
constexpr float framingSize = 5;

void setShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.get()) o->setActive(shown);
}

Text* labelIn(GameObject* object) { return object ? object->getComponentInChildren<Text>(true) : nullptr; }

}  // namespace

// Sends the event without checking for a change, unlike showPanel, so callers must call it once
// for each real opening or closing.
void MainManager::reportDialog(std::string_view name, bool open) {
    if (Engine* e = engine()) e->events().emit("dialog", EventFields{{"name", name}, {"open", open}});
}

// The main character is whoever stands first in the cast; the wardrobe, the catalogue and the
// dress room all depend on that order.
CharControl* MainManager::mainCharacter() const {
    return Chars.empty() ? nullptr : Chars.front().Character.get();
}

const ClothScriptable* MainManager::mainCatalogue() const {
    const CharControl* main = mainCharacter();
    return main ? main->wardrobeCatalogue() : nullptr;
}

// Null for a number outside the catalogue, including the -1 that browsedOutfit returns. The
// pointer leads into the catalogue itself, so it is for immediate use, not for keeping.
const Cloth* MainManager::outfitRecord(int outfit) const {
    const ClothScriptable* catalogue = mainCatalogue();
    if (!catalogue || outfit < 0 || outfit >= static_cast<int>(catalogue->Cloths.size())) return nullptr;
    return &catalogue->Cloths[static_cast<std::size_t>(outfit)];
}

// A selection is offered whole. Without one, a catalogue of 8 gives 7 offers, numbers 0 to 6. An
// empty catalogue gives -1, which is why ClothED tests for less than 1 rather than for 0.
int MainManager::offerCount() const {
    if (!clothsForDressRoom.empty()) return static_cast<int>(clothsForDressRoom.size());
    const ClothScriptable* catalogue = mainCatalogue();
    // The catalogue's last outfit (the pyjamas of the bed scenes) is never offered here.
    return catalogue ? static_cast<int>(catalogue->Cloths.size()) - 1 : 0;
}

// Turns the browsing position into a catalogue number. Without a selection the two are the same.
// With a selection of outfits 4, 7 and 2, position 1 means outfit 7, and a position outside the
// list gives -1.
int MainManager::browsedOutfit() const {
    if (clothsForDressRoom.empty()) return counterCloth;
    if (counterCloth < 0 || counterCloth >= static_cast<int>(clothsForDressRoom.size())) return -1;
    return clothsForDressRoom[static_cast<std::size_t>(counterCloth)].WhatOutfit;
}

bool MainManager::panelShowing() const {
    for (const Ref<GameObject>* panel : {&PhoneUI, &SmsPanel, &ChoiceUI})
        if (*panel && (*panel)->activeInHierarchy()) return true;
    return false;
}

// ---- opening and closing ---------------------------------------------------------------------

void MainManager::ClothED(bool i, const std::vector<CustomCloths>& cloths, bool fromDressRoom) {
    clothsForDressRoom = cloths;
    CharControl* main = mainCharacter();

    if (!i) {
        if (!dressRoomOpen()) return;  // nothing to close: she is not moved to a stale place
        // Her place and scale come back from what the opening saved. Unless the visit ended
        // through the room itself and she has a custom outfit, she gets the stored one, which
        // takes off anything merely tried on.
        if (main) {
            if (PositionCloth.size() > 1) main->transform().setPosition(PositionCloth[1]);
            main->transform().setLocalScale(preWardropeScale_);
            if (fromDressRoom || !main->CustomCloth) main->SetCloth(PrefsManager::getWardrobe());
            else main->SetClothCustom(main->WhatOutfitCustom);
        }
        for (const Ref<GameObject>& part : Clothroom) setShown(part, false);
        setShown(GoToHomeButton, true);
        restoreCamera();
        setShown(CaseAll, true);
        dressRoom_ = DressRoomState::Closed;
        // A question belongs to the visit its node opened: the next visit asks only its own.
        afterClothQuest = false;
        reportDialog(clothroomName, false);
        return;
    }

    if (dressRoomOpen()) {
        Log::warning("the dress room is already open: a second visit is not started");
        return;
    }
    // A visit that does not take place takes its follow-up question with it.
    auto refuse = [this](std::string_view why, bool warn = true) {
        // Left standing, the flag would make a later visit ask a question that belongs to this
        // node.
        afterClothQuest = false;
        if (warn) Log::warning(std::string(why));
        else Log::info(std::string(why));
    };
    if (panelShowing()) {
        refuse("the dress room does not open over the phone, chat or choice panel", false);
        return;
    }
    if (!main || !main->gameObject().activeInHierarchy()) {
        refuse(main ? "the main character is not on stage: the dress room is not opened"
                    : "the chapter scene has no main character: the dress room is not opened");
        return;
    }
    if (Clothroom.size() < 2 || !Clothroom[0] || !Clothroom[1]) {
        refuse("the chapter scene has no dress room (Clothroom): the story goes on without it");
        return;
    }
    const ClothScriptable* catalogue = mainCatalogue();
    // Entries the catalogue lacks are dropped before the offers are counted. Dots, positions and
    // outfits then match one to one, and each position leads to an existing outfit.
    if (!clothsForDressRoom.empty()) {
        std::vector<CustomCloths> offered;
        for (const CustomCloths& entry : clothsForDressRoom) {
            if (outfitRecord(entry.WhatOutfit)) offered.push_back(entry);
            else
                Log::warning("the dress room's selection names outfit " + std::to_string(entry.WhatOutfit) +
                             ", which the main character's catalogue does not have: it is not offered");
        }
        if (offered.empty()) {
            refuse("no outfit of the dress room's selection exists: the dress room is not opened");
            return;
        }
        clothsForDressRoom = std::move(offered);
    }
    const int offer = offerCount();
    if (offer < 1) {
        refuse("the main character's outfit catalogue has " + std::to_string(catalogue ? catalogue->Cloths.size() : 0) +
               " outfits, too few to offer any in the dress room: the story goes on without it");
        return;
    }
    if (main->isWalking()) {
        // She is framed in the dressing corner: a walk that went on would carry her away.
        Transform& t = main->transform();
        // Ends the walk by hand: she is put at its end point and the arrival step is run now. That
        // step may take her off the stage, hence the second check before anything of the room is
        // shown.
        const Vec3 here = t.localPosition();
        t.setLocalPosition({main->PositionEnd, here.y, here.z});
        main->SetOnCompleteAfterCharacterMove();
        if (!main->gameObject().activeInHierarchy()) {
            refuse("the main character left the stage: the dress room is not opened");
            return;
        }
    }

    fadeCover(fadeStep, fadeStepSeconds, fadeLength);
    if (PositionCloth.size() < 2) {
        Log::warning("the chapter scene gives no place in the dress room (PositionCloth): she stays where she is");
        // Adds her present place for each missing entry, so that the uses of indexes 0 and 1 below
        // stay within the list.
        PositionCloth.resize(2, main->transform().position());
    }
    // Has to come before she is moved to PositionCloth[0]; closing the room returns her to this
    // place.
    PositionCloth[1] = main->transform().position();
    // Outfit 0 is marked as owned at each opening, so the room offers it to put on and not to buy.
    PrefsManager::writeInt(PrefsManager::ownedOutfitKey(0), 1);
    if (!PrefsManager::flush()) Log::error("the dress room: the store could not be saved");
    counterCloth = PrefsManager::getWardrobe();

    setShown(Clothroom[0], true);
    setShown(Clothroom[1], true);
    main->transform().setPosition(PositionCloth[0]);
    // Framed so that the room's name banner and dots clear her head, her shoes still in view.
    preWardropeScale_ = main->transform().localScale();
    // The unscaled value was saved just above and is what closing restores. Saving it after this
    // line would leave her enlarged for the rest of the scene.
    main->transform().setLocalScale(preWardropeScale_ * DressRoomScale);
    main->PlayAnim("IDDLENORMAL", 0.05f, 0);
    setShown(CaseAll, false);
    createDots(offer);
    dressRoom_ = DressRoomState::Browsing;
    setShown(ClothQuestion, false);
    showDressRoom();
    bindOutfitButtons();
    CheckStatement(counterCloth);
    setShown(GoToHomeButton, false);
    frameDressRoom();
    reportDialog(clothroomName, true);
}

// Rebuilds the row from nothing at each opening, since the number of offers can differ between
// visits.
void MainManager::createDots(int count) {
    pointers.clear();
    GameObject* root = ClothPositionPointersRoot.get();
    if (root)
        while (GameObject* child = root->child(0)) engine()->destroy(*child);
    const Template* dot = ClothePointerTemplate.get();
    if (!root || !dot)
        Log::warning("the dress room has no dots (ClothPositionPointersRoot, ClothePointerTemplate): it opens without them");
    for (int k = 0; k < count; ++k) {
        // Without dots the list still has an entry per offered outfit: browsing counts on it.
        if (root && dot) pointers.emplace_back(engine()->instantiate(*dot->root, *root));
        else pointers.emplace_back();
    }
    // Arranged once all dots exist, so that the layout sees the whole row.
    if (root) RowLayout::arrangeIfLaidOut(*root);
    // The dot of the outfit she wears when it is offered, else the first one; the others keep
    // the template's picture.
    const int worn = PrefsManager::getWardrobe();
    // Looks for the worn outfit among the offers and keeps the first dot when it is not there.
    // With 7 offers, a worn outfit 7 lights dot 0. With the selection 4, 7, 2 the same outfit is
    // at position 1, and that dot is lit.
    litDot_ = 0;
    if (clothsForDressRoom.empty()) {
        if (worn >= 0 && worn < count) litDot_ = worn;
    } else {
        for (std::size_t k = 0; k < clothsForDressRoom.size(); ++k)
            if (clothsForDressRoom[k].WhatOutfit == worn) {
                litDot_ = static_cast<int>(k);
                break;
            }
    }
    lightDot(litDot_, true);
}

// A number out of range or an entry without a dot is ignored, so callers need not know whether the
// scene has dots.
void MainManager::lightDot(int dot, bool selected) {
    if (dot < 0 || dot >= static_cast<int>(pointers.size())) return;
    GameObject* object = pointers[static_cast<std::size_t>(dot)].get();
    if (Image* image = object ? object->getComponentInChildren<Image>(true) : nullptr)
        image->sprite = selected ? ClothPositionSelected : ClothPositionUnselected;
}

void MainManager::bindOutfitButtons() {
    using Take = void (MainManager::*)();
    // The order must match the button numbers in CheckStatement: 0 for the outfit she already
    // wears, 1 for one she owns, 2 for one still to be bought.
    const Take takes[3] = {&MainManager::selected, &MainManager::Select, &MainManager::Buy};
    Ref<MainManager> self(*this);
    for (std::size_t b = 0; b < 3; ++b) {
        GameObject* object = b < Buttons.size() ? Buttons[b].get() : nullptr;
        Button* button = object ? object->getComponent<Button>() : nullptr;
        if (!button) {
            Log::warning("the dress room has no outfit button [" + std::to_string(b) + "] (Buttons) to take taps");
            continue;
        }
        // The buttons are bound again at each opening; with the old listeners left in place, one
        // tap would take the outfit several times.
        button->onClick.removeAllListeners();
        button->onClick.addListener([self, take = takes[b]] {
            if (MainManager* m = self.get()) (m->*take)();
        });
    }
}

void MainManager::frameDressRoom() {
    wardrobeCamera_.clear();
    Camera* cam = Cam.get();
    Engine* e = engine();
    if (!cam || !e) return;
    GameObject& camera = cam->gameObject();
    // Place and size are saved before the tweens are made, as restoreCamera sets exactly these
    // values. The tweens are kept as well, so that a visit closed within the delay can cancel
    // them.
    preWardropePosition = camera.transform().position();
    preWardropeSize_ = cam->orthographicSize;
    TweenManager& tweens = e->tweens();
    wardrobeCamera_.emplace_back(tweens.moveX(camera, 0, framingSeconds).setDelay(framingDelay));
    wardrobeCamera_.emplace_back(tweens.moveY(camera, 0, framingSeconds).setDelay(framingDelay));
    Ref<Camera> lens(*cam);
    wardrobeCamera_.emplace_back(tweens.value(camera, cam->orthographicSize, framingSize, framingSeconds)
                                     .setDelay(framingDelay)
                                     .setOnUpdate([lens](float size) {
                                         if (lens) lens->orthographicSize = size;
                                     }));
}

void MainManager::restoreCamera() {
    // A visit closed before its framing ran must not be framed afterwards.
    if (Engine* e = engine())
        for (const Ref<Tween>& tween : wardrobeCamera_)
            if (tween) e->tweens().kill(tween);
    wardrobeCamera_.clear();
    Camera* cam = Cam.get();
    if (!cam) return;
    cam->gameObject().transform().setPosition(preWardropePosition);
    // Her framing is undone whole: the stage goes on at the size it had before the visit.
    cam->orthographicSize = preWardropeSize_;
}

// ---- browsing --------------------------------------------------------------------------------

void MainManager::CheckStatement(int i) {
    auto show = [this](std::size_t b, bool shown) {
        if (b < Buttons.size()) setShown(Buttons[b], shown);
    };
    const Cloth* outfit = outfitRecord(i);
    if (!outfit) Log::warning("the dress room shows outfit " + std::to_string(i) + ", which her catalogue does not have");
    // The worn outfit is tested first, so it gets button 0 whatever the store says about owning
    // it. For the others the stored mark decides between putting on and buying, and just one of
    // the three buttons is shown.
    if (i == PrefsManager::getWardrobe()) {
        show(0, true);
        show(1, false);
        show(2, false);
    } else {
        show(0, false);
        const bool owned = PrefsManager::readInt(PrefsManager::ownedOutfitKey(i), 0) == 1;
        show(1, owned);
        show(2, !owned);
        // A negative price is shown as free, in line with Buy, which sells such an outfit for 0.
        if (!owned) showPrice(outfit ? std::max(outfit->Price, 0) : 0);
    }
    if (NameOfCloth) NameOfCloth->text = outfit ? translate(outfit->Name) : std::string();
}

void MainManager::showPrice(int price) {
    // A free outfit says so rather than "0 Buy".
    if (Price) Price->text = price > 0 ? std::to_string(price) : std::string();
    GameObject* buy = Buttons.size() > 2 ? Buttons[2].get() : nullptr;
    tx_LOC* label = buy ? buy->getComponentInChildren<tx_LOC>(true) : nullptr;
    if (label) label->Show(std::string(price > 0 ? interfaceKey::dressBuy : interfaceKey::dressFree));
    // A free outfit's button shows no Diamond, its word in the middle.
    if (GameObject* icon = buy ? buy->child(2) : nullptr) icon->setActive(price > 0);
    if (RectTransform* rect = label ? label->gameObject().rectTransform() : nullptr) {
        // The label's original x is remembered once, before it is first moved. Read later, it
        // could be the 0 of a free outfit, and the label would never return to its place beside
        // the icon.
        if (!buyLabelX_) buyLabelX_ = rect->anchoredPosition.x;
        rect->anchoredPosition.x = price > 0 ? *buyLabelX_ : 0;
    }
    buyPrice_ = price;
    // Forgets the last result so that the colours are set afresh for the new price.
    buyAffordable_.reset();
    updateBuyButton();
}

// Compares the balance with the shown price and recolours on a change, so it can be called
// repeatedly and picks up Diamonds gained meanwhile. While the button is hidden it returns before
// storing a result, and the colours are set by the first call that finds it visible.
void MainManager::updateBuyButton() {
    GameObject* buy = Buttons.size() > 2 ? Buttons[2].get() : nullptr;
    if (!buy || !buy->activeInHierarchy()) return;
    const bool affordable = ValueManager::Diamonds >= buyPrice_;
    if (buyAffordable_ == affordable) return;  // set only on a change: the pressed colour is the button's own
    buyAffordable_ = affordable;
    // The price in a warning red and the button dimmed, but still a button: a tap opens the shop.
    constexpr Color shortPrice{0.70f, 0.11f, 0.11f, 1};
    constexpr Color dimmed{0.74f, 0.72f, 0.78f, 1};
    if (Text* price = Price.get()) {
        // The original colour is kept before the first tint, since afterwards the label may hold
        // the warning red; the button's colour below is handled likewise.
        if (!buyPriceColor_) buyPriceColor_ = price->color;
        price->color = affordable ? *buyPriceColor_ : shortPrice;
    }
    if (auto* image = buy->getComponent<Image>()) {
        if (!buyButtonColor_) buyButtonColor_ = image->color;
        image->color = affordable ? *buyButtonColor_ : dimmed;
    }
}

// Steps forward for true and back for false, around the ends: with 7 offers, 6 goes on to 0 and 0
// goes back to 6.
void MainManager::Arrows(bool i) {
    if (dressRoom_ != DressRoomState::Browsing) return;
    playEffect("click");
    const int offer = offerCount();
    const int k = counterCloth;
    // Position 0 is always within the list here, because a visit opens with at least one offer and
    // has an entry for each. The repeated call therefore goes past this branch.
    if (k < 0 || k >= static_cast<int>(pointers.size())) {
        // The first press from a worn outfit that has no dot: from the first dot, pressed again.
        counterCloth = 0;
        Arrows(i);
        return;
    }
    if (i) counterCloth = k + 1 < offer ? k + 1 : 0;
    else counterCloth = k - 1 < 0 ? offer - 1 : k - 1;
    // The old dot is dimmed before the new one is lit. With a single offer both are the same dot,
    // and the other order would leave it dark.
    lightDot(litDot_, false);
    lightDot(counterCloth, true);
    litDot_ = counterCloth;
    const int outfit = browsedOutfit();
    CheckStatement(outfit);
    // Just tried on: nothing is stored, so closing the room dresses her in the stored outfit
    // again.
    if (CharControl* main = mainCharacter()) main->SetCloth(outfit);
}

// ---- taking an outfit ------------------------------------------------------------------------

void MainManager::wearFromNowOn(int outfit) {
    // Stored both as the current outfit and as the last one for this chapter; Buy and Select share
    // this so that the two records do not drift apart.
    PrefsManager::setWardrobe(outfit);
    PrefsManager::setLastClothForChapter(ChapterManager::Chapter, outfit);
}

// Sells the browsed outfit and puts it on. Each refusal leaves before anything is written, and the
// room stays open.
void MainManager::Buy() {
    if (dressRoom_ != DressRoomState::Browsing) return;
    const int outfit = browsedOutfit();
    const Cloth* record = outfitRecord(outfit);
    if (!record) {
        Log::warning("the dress room cannot sell outfit " + std::to_string(outfit) + ": her catalogue does not have it");
        return;
    }
    int price = record->Price;
    if (price < 0) {
        Log::warning("outfit " + std::to_string(outfit) + " has the price " + std::to_string(price) +
                     " in her catalogue: it is sold for 0");
        price = 0;
    }
    ValueManager* wallet = ValueManager::instance.get();
    if (!wallet) {
        Log::warning("no wallet (ValueManager) is live: outfit " + std::to_string(outfit) + " cannot be bought");
        return;
    }
    // A price equal to the balance goes through: 30 Diamonds for an outfit of 30 leave 0. When
    // they fall short, the wallet is told instead and nothing is sold.
    if (ValueManager::Diamonds - price < 0) {
        wallet->ShopShortOfDiamonds();
        return;
    }
    // The outfit is hers before the Diamonds go: a save cut off in between costs the player
    // nothing.
    PrefsManager::writeInt(PrefsManager::ownedOutfitKey(outfit), 1);
    wearFromNowOn(outfit);
    wallet->AdDiamonds(-price);
    // Runs after the outfit is stored, so it now counts as worn and button 0 replaces the buy
    // button. The next call may close the room, which dresses her from the store, so that has to
    // be up to date as well.
    CheckStatement(outfit);
    showClothQuestion();
    showDressEffect();
    playEffect("look");
}

void MainManager::Select() {
    if (dressRoom_ != DressRoomState::Browsing) return;
    const int outfit = browsedOutfit();
    if (!outfitRecord(outfit)) {
        Log::warning("the dress room cannot put on outfit " + std::to_string(outfit) + ": her catalogue does not have it");
        return;
    }
    // Checked here too, although CheckStatement shows this button only for owned outfits, so that
    // taking one never rests on the button's state alone.
    if (PrefsManager::readInt(PrefsManager::ownedOutfitKey(outfit), 0) != 1) {
        Log::warning("outfit " + std::to_string(outfit) + " is not hers yet: it has to be bought");
        return;
    }
    wearFromNowOn(outfit);
    CheckStatement(outfit);
    showClothQuestion();
    showDressEffect();
    playEffect("look");
}

// She keeps the outfit she already wears, so nothing is written; the visit just moves on to the
// question or closes.
void MainManager::selected() {
    if (dressRoom_ != DressRoomState::Browsing) return;
    showClothQuestion();
    playEffect("look");
}

void MainManager::showDressEffect() {
    GameObject* effect = dressParticle.get();
    if (!effect) return;
    // Switched off first because switching on an object that is already active changes nothing,
    // and a second outfit would then show no effect.
    effect->setActive(false);
    effect->setActive(true);
}

// ---- the follow-up question ------------------------------------------------------------------

void MainManager::setAfterClothQuestion(const std::string& question, const std::string& answer1,
                                        const std::string& answer2) {
    // The question waits behind this flag until an outfit is taken. Call this before the visit is
    // opened: a refused or finished visit clears the flag, while the texts stay in the box.
    afterClothQuest = true;
    GameObject* box = ClothQuestion.get();
    if (!box) {
        Log::warning("the chapter scene has no follow-up question box (ClothQuestion): the question \"" + question +
                     "\" is not asked");
        afterClothQuest = false;
        return;
    }
    GameObject* answers = box->child(0);
    Text* first = labelIn(answers ? answers->child(0) : nullptr);
    Text* second = labelIn(answers ? answers->child(1) : nullptr);
    Text* asked = labelIn(box->child(1));
    if (!first || !second || !asked)
        Log::warning("the follow-up question box lacks a label (answers at #0/#0 and #0/#1, the question at #1)");
    if (first) first->text = answer1;
    if (second) second->text = answer2;
    if (asked) asked->text = question;
}

// The path shared by all three ways of taking an outfit. The Question state makes Arrows and the
// outfit buttons ignore taps while the box is up.
void MainManager::showClothQuestion() {
    if (afterClothQuest && ClothQuestion) {
        dressRoom_ = DressRoomState::Question;
        ClothQuestion->setActive(true);
        hideDressRoom();
        reportDialog(questionName, true);
    } else {
        closeDressRoom();
    }
}

void MainManager::hideClothQuestion() {
    GameObject* box = ClothQuestion.get();
    // closeDressRoom calls this whether or not a question was asked; the test keeps a closing
    // event from being sent for a box that was never opened.
    if (!box || !box->activeSelf()) return;
    box->setActive(false);
    reportDialog(questionName, false);
}

// The browsing controls are the first child of the second Clothroom part. Hiding just that child
// leaves the room itself visible behind the question.
GameObject* MainManager::browsingControls() const {
    GameObject* room = Clothroom.size() > 1 ? Clothroom[1].get() : nullptr;
    return room ? room->child(0) : nullptr;
}

void MainManager::showDressRoom() {
    if (GameObject* controls = browsingControls()) controls->setActive(true);
}

void MainManager::hideDressRoom() {
    if (GameObject* controls = browsingControls()) controls->setActive(false);
}

// Goes back from the question to browsing. The flag stays set, so the question is asked again when
// the next outfit is taken.
void MainManager::continueToDressRoom() {
    if (dressRoom_ != DressRoomState::Question) return;
    hideClothQuestion();
    showDressRoom();
    dressRoom_ = DressRoomState::Browsing;
}

void MainManager::closeDressRoom() {
    if (!dressRoomOpen()) return;
    fadeCover(fadeStep, fadeStepSeconds, fadeLength);
    hideClothQuestion();
    showDressRoom();
    // Comes last because it sets the state to Closed. The empty list drops the visit's selection,
    // and true has her dressed in the stored outfit rather than a custom one.
    ClothED(false, {}, true);
}

}  // namespace sg
