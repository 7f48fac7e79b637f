// The choice panel: the question, one button per answer, the price of an answer and the
// record that keeps a paid answer free, and the branch an answer leads to.

#include "home/value_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"
#include "story/part_index.h"
#include "story/story_services.h"

namespace sg {

namespace {

// Offers the answers of a choice, charges for the one picked and starts its branch. EDChoices
// opens the panel and clears the previous state, each CreateChoice adds a button through
// createAnswer, and choiceOffered then reports the collected list as an event. A tap runs
// AddListenerToChoice, whose routine charges through chargeAnswer, marks the choice as taken,
// waits a second and calls startBranch. Plain answers and sub-choices have separate overloads that
// share choiceTaken_, so one pick closes both.
void destroyChildren(GameObject& holder) {
    while (GameObject* child = holder.child(0)) destroyObject(*child);
}

// Passes null through, so lookups of optional children can be chained into setLabel without
// checks.
Text* firstLabel(GameObject* object) { return object ? object->getComponentInChildren<Text>(true) : nullptr; }

void setLabel(Text* label, const std::string& text) {
    if (label) label->text = text;
}

// A single space counts as no question too, and the name-only box is then shown.
bool noQuestion(const std::string& question) { return question.empty() || question == " "; }

// The key must be built from the same four values that chargeAnswer writes, or a paid answer would
// cost again. A missing record reads as 0, not paid.
bool paidBefore(int index) {
    const std::string key =
        PrefsManager::paidChoiceKey(ChapterManager::Chapter, ChapterManager::WhatPart, ChapterManager::Node, index);
    return PrefsManager::readInt(key, 0) == 1;
}

}  // namespace

// Both opening and closing reset the pick and the answer list, so this has to run before the
// answers of a new choice are created.
void MainManager::EDChoices(bool i, const std::string& Question, const std::string& Name) {
    choiceTaken_ = false;
    offeredAnswers_.clear();
    if (!i) {
        showPanel(ChoiceUI, "ChoiceUI", false);
        if (GameObject* buttons = CaseForChoices.get()) destroyChildren(*buttons);
        return;
    }
    // Kept for choiceOffered, which sends them once the answers have been added.
    offeredQuestion_ = Question;
    offeredName_ = Name;
    if (!ChoiceUI) Log::warning("the chapter scene has no choice panel (ChoiceUI): the choice cannot be shown");
    showPanel(ChoiceUI, "ChoiceUI", true);
    GameObject* question = QuestionChoice.get();
    GameObject* nameOnly = NoQuestionName.get();
    setLabel(firstLabel(question), Question);
    setLabel(firstLabel(question ? question->child(1) : nullptr), Name);
    setLabel(firstLabel(nameOnly), Name);
    const bool none = noQuestion(Question);
    if (nameOnly) nameOnly->setActive(none);
    if (question) question->setActive(!none);
}

// The listener holds a Ref and tests it, so a tap that comes after the manager is gone does
// nothing.
void MainManager::CreateChoice(int i, const std::string& Text, int price, int HowmuchChoices) {
    Ref<MainManager> self(*this);
    createAnswer(i, Text, price, [self, i, HowmuchChoices](int asked, Ref<Animator> controller) {
        if (self) self->AddListenerToChoice(i, HowmuchChoices, asked, std::move(controller));
    });
}

// Sub-choices shift the numbering: pos 2 with 3 skipped becomes index 5, and 4 choices with 3
// sub-choices make a howmuch of 7. The shifted index also serves as the key of the paid record.
void MainManager::CreateChoice(int pos, const std::string& Text, int price, int HowmuchChoices, int subChoicesCount,
                               int skipedSubChoices, int currentSubCount) {
    const int index = saturatedInt(PartIndex{pos} + skipedSubChoices);
    const int howmuch = saturatedInt(PartIndex{HowmuchChoices} + subChoicesCount);
    Ref<MainManager> self(*this);
    createAnswer(index, Text, price,
                 [self, index, howmuch, pos, HowmuchChoices, subChoicesCount, skipedSubChoices, currentSubCount](
                     int asked, Ref<Animator> controller) {
                     if (self)
                         self->AddListenerToChoice(index, howmuch, asked, skipedSubChoices, subChoicesCount, pos,
                                                   currentSubCount, HowmuchChoices, std::move(controller));
                 });
}

// Builds one button and binds `pick` to its tap, giving it the price to ask and the button's
// Animator, which may be an empty Ref.
void MainManager::createAnswer(int index, const std::string& Text, int price,
                               std::function<void(int, Ref<Animator>)> pick) {
    if (price < 0) {
        Log::warning("answer '" + Text + "' has the price " + std::to_string(price) + ": it is offered free");
        price = 0;
    }
    // A paid record makes the answer free in full: with price 20 already paid, asked is 0 and the
    // free template is used.
    const bool priced = price != 0 && !paidBefore(index);
    const int asked = priced ? price : 0;
    // Recorded before the scene is checked, so choiceOffered also lists an answer whose button
    // could not be built.
    offeredAnswers_.push_back({Text, asked});
    GameObject* holder = CaseForChoices.get();
    const Template* t = (priced ? ChoiceTemplate : ChoiceTemplateFree).get();
    if (!holder || !t || !t->root) {
        Log::warning(std::string("the chapter scene has no ") +
                     (!holder ? "answer holder (CaseForChoices)"
                              : priced ? "priced answer template (ChoiceTemplate)" : "free answer template (ChoiceTemplateFree)") +
                     ": answer '" + Text + "' cannot be shown");
        return;
    }
    GameObject& button = engine()->instantiate(*t->root, *holder);
    choiceprefabb = Ref<GameObject>(button);
    setLabel(firstLabel(button.child(0)), Text);
    if (priced) {
        if (GameObject* badge = button.child(1)) {
            badge->setActive(true);
            setLabel(firstLabel(badge->child(0)), std::to_string(price));
        } else {
            Log::warning("the priced answer template has no price badge (child 1): the price of '" + Text +
                         "' is not shown");
        }
    }
    if (Button* tap = button.getComponent<Button>()) {
        Ref<Animator> controller;
        if (Animator* a = button.getComponent<Animator>()) controller = Ref<Animator>(*a);
        // The asked price is fixed when the button is made; the paid record is not read again on
        // the tap.
        tap->onClick.addListener([pick = std::move(pick), asked, controller] { pick(asked, controller); });
    } else {
        Log::warning("the answer template has no Button: answer '" + Text + "' cannot be taken");
    }
    // Buttons are offset from the template's own height by their place in the holder: sibling
    // index 2 moves by twice choiceSpacing.
    if (RectTransform* rect = button.rectTransform())
        rect->anchoredPosition = {0, rect->anchoredPosition.y + choiceSpacing * static_cast<float>(button.siblingIndex())};
    // Worked out again for every answer, with the new button already counted, so the last answer
    // leaves the question box at the height for the full list.
    const float boxY = choiceBoxStep * static_cast<float>(holder->childCount()) + choiceBoxBase;
    for (GameObject* box : {QuestionChoice.get(), NoQuestionName.get()})
        if (RectTransform* rect = box ? box->rectTransform() : nullptr) rect->anchoredPosition.y = boxY;
}

void MainManager::choiceOffered() {
    EventFields answers = EventFields::array();
    for (const OfferedAnswer& a : offeredAnswers_) answers.push_back(EventFields{{"text", a.text}, {"price", a.price}});
    if (Engine* e = engine())
        e->events().emit("choice",
                         EventFields{{"question", offeredQuestion_}, {"name", offeredName_}, {"answers", answers}});
}

void MainManager::AddListenerToChoice(int i, int howmuch, int price, Ref<Animator> controller) {
    startRoutine(AddListenerToChoiceWait(i, howmuch, price, std::move(controller)));
}

void MainManager::AddListenerToChoice(int i, int howmuch, int price, int skipedSubChoices, int subChoicesCount,
                                      int pos, int currentSubCount, int HowmuchChoices, Ref<Animator> controller) {
    startRoutine(AddListenerToChoiceWait(i, howmuch, price, skipedSubChoices, subChoicesCount, pos, currentSubCount,
                                         HowmuchChoices, std::move(controller)));
}

// Both arguments count from the current part. With WhatPart 10, index 1 and howmuch 3,
// HowMuchChoice becomes 13 and the branch is entered at part 12; index 0 is the part right after
// the current one.
void MainManager::startBranch(int index, int howmuch) {
    ChapterManager::IsChoice = true;
    ChapterManager::HowMuchChoice = saturatedInt(PartIndex{ChapterManager::WhatPart} + howmuch);
    // The choice held the story's taps; with the answer taken it holds them no more (a branch
    // that opens with neither a line nor a walk would otherwise never be left).
    ChapterManager::CanClick = true;
    if (ChapterManager* chapter = ChapMng.get()) chapter->enterBranch(PartIndex{ChapterManager::WhatPart} + index + 1);
    else Log::warning("an answer was taken, but no chapter is playing: the branch is not started");
    playEffect("choices");
}

// True means the pick may go on. On false the callers leave before setting choiceTaken_, so the
// player can still choose another answer.
bool MainManager::chargeAnswer(int index, int price) {
    // A free answer needs no wallet in the scene.
    if (price <= 0) return true;
    ValueManager* wallet = ValueManager::instance.get();
    if (!wallet) {
        Log::warning("a priced answer was tapped, but the chapter scene has no wallet (ValueManager): it cannot be paid");
        return false;
    }
    // Spending the last diamond is allowed: 10 diamonds pay a price of 10, while 9 open the shop
    // and charge nothing.
    if (ValueManager::Diamonds - price < 0) {
        wallet->ShopShortOfDiamonds();
        playEffect("click");
        return false;
    }
    wallet->AdDiamonds(-price);
    // The record goes with the charge: a reading left during the picked animation must not
    // have to pay for the same answer again.
    PrefsManager::writeInt(
        PrefsManager::paidChoiceKey(ChapterManager::Chapter, ChapterManager::WhatPart, ChapterManager::Node, index), 1);
    // A failed save is only logged: the diamonds are already taken, so the answer still counts as
    // paid.
    if (!PrefsManager::flush()) Log::error("the paid answer could not be recorded: the store was not saved");
    return true;
}

Routine MainManager::AddListenerToChoiceWait(int i, int howmuch, int price, Ref<Animator> controller) {
    // One answer per choice: a second pick would start a second branch jump.
    if (choiceTaken_) co_return;
    if (!chargeAnswer(i, price)) co_return;
    // Set before the one-second wait, so another tap during the picked animation ends at the check
    // above.
    choiceTaken_ = true;
    // Remembers the part the choice was made in, before startBranch leads away from it.
    ChapterManager::SubPosition = ChapterManager::WhatPart;
    if (Engine* e = engine()) e->events().emit("pick", EventFields{{"index", i}, {"price", price}});
    if (Animator* a = controller.get()) a->crossFade(choicePickedState, 0);
    // Leaves the picked state time to show before the story moves on.
    co_await seconds(1);
    startBranch(i, howmuch);
}

// The sub-choice variant. Index and howmuch arrive already shifted, while pos and HowmuchChoices
// are the unshifted values needed for the count below.
Routine MainManager::AddListenerToChoiceWait(int i, int howmuch, int price, int skipedSubChoices, int subChoicesCount,
                                             int pos, int currentSubCount, int HowmuchChoices,
                                             Ref<Animator> controller) {
    if (choiceTaken_) co_return;
    playEffect("click");
    if (!chargeAnswer(i, price)) co_return;
    choiceTaken_ = true;
    // Set only once the answer is taken: an answer the player could not pay for must not leave
    // the sub-choice rule behind for a plain answer picked next.
    ChapterManager::IsSubChoice = true;
    // Counts what is left after this answer's place: 3 sub-choices plus 4 choices, minus 1
    // skipped, minus pos 2, gives 4.
    ChapterManager::SubChoices =
        saturatedInt(PartIndex{subChoicesCount} + HowmuchChoices - skipedSubChoices - pos);
    // An answer without sub-choices of its own count sets SubPosition to -1; otherwise the value
    // from before is kept.
    if (currentSubCount <= 0) ChapterManager::SubPosition = -1;
    // The event carries the unshifted pos, whereas the charge and the branch use the shifted
    // index.
    if (Engine* e = engine()) e->events().emit("pick", EventFields{{"index", pos}, {"price", price}});
    if (Animator* a = controller.get()) a->crossFade(choicePickedState, 0);
    co_await seconds(1);
    startBranch(i, howmuch);
}

}  // namespace sg
