// The text-message chat: its panel, the column of message bubbles that scrolls up by one
// bubble per message, and the incoming-message button.

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "story/fit_to_text.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"
#include "story/story_services.h"

namespace sg {

namespace {

// Runs the text-message thread. EDSms opens or closes the panel and resets the running layout;
// CreateSms starts CreateSmsWait, which waits, builds a bubble under CaseForSmss, measures it with
// reachOf and places it below the previous one while the column slides up. smsNextY_,
// smsLastBelow_ and CounterSms carry the layout from one message to the next. NodeManager::CanSms
// stays false from the start of a message until half a second after it was handled.
void destroyChildren(GameObject& holder) {
    while (GameObject* child = holder.child(0)) destroyObject(*child);
}

// How far a message's bubble (child 0) and sender picture (child 2) reach above and below the
// row's own place.
struct Reach {
    float above = 0, below = 0;
};

// Covers both parts together, leaving out the text label (child 1). A row without a RectTransform
// reaches nowhere, and both distances are 0.
Reach reachOf(GameObject& row) {
    const RectTransform* rect = row.rectTransform();
    if (!rect) return {};
    const float place = row.transform().position().y;
    Reach r;
    bool any = false;
    for (std::size_t k : {0u, 2u}) {
        const RectTransform* part = row.child(k) ? row.child(k)->rectTransform() : nullptr;
        if (!part) continue;
        const Rect w = part->worldRect();
        // The first part found sets both distances outright, since comparing with the initial 0
        // would be wrong for a part lying wholly above or below the place. With the place at 500
        // and a part from 460 to 530, above is 30 and below is 40.
        r.above = any ? std::max(r.above, w.y + w.height - place) : w.y + w.height - place;
        r.below = any ? std::max(r.below, place - w.y) : place - w.y;
        any = true;
    }
    // With neither part present the row's own rectangle is split at its pivot: height 100 and
    // pivot 0.25 give 75 above and 25 below.
    if (!any) r = {rect->size().y * (1 - rect->pivot.y), rect->size().y * rect->pivot.y};
    return r;
}

}  // namespace

void MainManager::EDSms(bool i) {
    fadeCover(0.04f, 0.04f, 1);
    if (i) {
        if (!SmsPanel) Log::warning("the chapter scene has no chat screen (SmsPanel)");
        showPanel(SmsPanel, "SmsPanel", true);
        CounterSms = 0;
        // The next message is the first again and must start at the top of the column, not below
        // rows of an earlier chat.
        smsNextY_ = smsLastBelow_ = 0;
        IncommingSmsED(false, {});
        return;
    }
    showPanel(SmsPanel, "SmsPanel", false);
    if (GameObject* column = CaseForSmss.get()) destroyChildren(*column);
    CounterSms = 0;
    smsNextY_ = smsLastBelow_ = 0;
}

void MainManager::IncommingSmsED(bool i, std::function<void()> Act) {
    incomingButton(IncommingSms, "IncommingSms", "sms", i, std::move(Act));
}

void MainManager::setSmsCharName(const std::string& name) {
    if (Text* label = SmsCharacterName.get()) label->text = name;
    setRingingName(IncommingSms, name);
}

void MainManager::setRingingName(const Ref<Button>& button, const std::string& name) {
    Button* b = button.get();
    sg::Text* label = b ? b->gameObject().getComponentInChildren<sg::Text>(true) : nullptr;
    if (!label) return;
    label->text = name;
    // The label's parent is hidden along with an empty name, unless that parent is the button
    // itself, which would vanish with it.
    if (GameObject* plate = label->gameObject().parent(); plate && plate != &b->gameObject()) plate->setActive(!name.empty());
}

void MainManager::CreateSms(const std::string& Text, const std::string& Who, bool i, float time) {
    startRoutine(CreateSmsWait(Text, Who, i, time), "CreateSmsWait");
}

// The strings are taken by value because the routine outlives the call that started it; references
// could dangle after the first wait.
Routine MainManager::CreateSmsWait(std::string Text, std::string Who, bool i, float t) {
    NodeManager::CanSms = false;
    // Stays -1 when the sender is not in the cast, which later selects UnknownImage instead of
    // castPicture.
    CurrectChar = -1;
    for (std::size_t k = 0; k < Chars.size(); ++k) {
        if (Chars[k].NameOfChar == Who) {
            CurrectChar = static_cast<int>(k);
            break;
        }
    }
    co_await seconds(t);

    // Template 0 is for the player's own messages, 1 for received ones.
    const std::size_t kind = i ? 0 : 1;
    const Template* bubbleTemplate = kind < SmsPrefabs.size() ? SmsPrefabs[kind].get() : nullptr;
    GameObject* column = CaseForSmss.get();
    // Emitted before the scene is checked, so the event goes out even when no bubble can be made.
    if (Engine* e = engine()) e->events().emit("sms", EventFields{{"who", Who}, {"mine", i}, {"text", Text}});
    if (!column || !bubbleTemplate || !bubbleTemplate->root) {
        Log::warning(std::string("the chapter scene has no ") +
                     (!column ? "message column (CaseForSmss)" : i ? "bubble for own messages (SmsPrefabs#0)"
                                                                   : "bubble for received messages (SmsPrefabs#1)") +
                     ": the message is not shown");
    } else {
        GameObject& bubble = engine()->instantiate(*bubbleTemplate->root, *column);
        itemsms = Ref<GameObject>(bubble);
        if (sg::Text* label = bubble.child(1) ? bubble.child(1)->getComponentInChildren<sg::Text>(true) : nullptr) {
            label->text = Text;
            label->alignment = storyAlignment(label->alignment);
        } else Log::warning("the message bubble template has no text label (child 1)");
        Image* picture = bubble.child(2) ? bubble.child(2)->getComponent<Image>() : nullptr;
        if (picture) {
            picture->sprite = CurrectChar < 0 ? UnknownImage : castPicture(static_cast<std::size_t>(CurrectChar));
        } else {
            Log::warning("the message bubble template has no sender picture (child 2)");
        }
        // The bubble takes its text's size first, then the row its place below the last one.
        if (GameObject* box = bubble.child(0))
            if (FitToText* fit = box->getComponent<FitToText>()) fit->fit();
        const Reach reach = reachOf(bubble);
        // The first row stays at 0. After that the step runs from place to place: a last row
        // reaching 40 down and a new one reaching 30 up give 70 plus smsGap.
        if (CounterSms > 0) smsNextY_ += smsLastBelow_ + smsGap + reach.above;
        smsLastBelow_ = reach.below;
        // The column rises by as much as the new row is placed lower, so the newest message ends
        // at the same height on screen and older ones move up.
        engine()->tweens().moveLocalY(*column, smsNextY_ + smsColumnOffset, 0.1);
        if (RectTransform* rect = bubble.rectTransform()) rect->anchoredPosition = {0, -smsNextY_};
    }
    CounterSms += 1;
    co_await seconds(0.5);
    NodeManager::CanSms = true;
}

}  // namespace sg
