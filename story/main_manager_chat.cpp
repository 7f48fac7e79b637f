// The text-message chat: its panel, the column of message bubbles that scrolls up by one
// bubble per message, and the incoming-message button.

#include "platform/engine.h"
#include "platform/log.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"
#include "story/story_services.h"

namespace sg {

namespace {

void destroyChildren(GameObject& holder) {
    while (GameObject* child = holder.child(0)) destroyObject(*child);
}

}  // namespace

void MainManager::EDSms(bool i) {
    fadeCover(0.04f, 0.04f, 1);
    if (i) {
        if (!SmsPanel) Log::warning("the chapter scene has no chat screen (SmsPanel)");
        showPanel(SmsPanel, "SmsPanel", true);
        CounterSms = 0;
        IncommingSmsED(false, {});
        return;
    }
    showPanel(SmsPanel, "SmsPanel", false);
    if (GameObject* column = CaseForSmss.get()) destroyChildren(*column);
    CounterSms = 0;
}

void MainManager::IncommingSmsED(bool i, std::function<void()> Act) {
    incomingButton(IncommingSms, "IncommingSms", "sms", i, std::move(Act));
}

void MainManager::setSmsCharName(const std::string& name) {
    if (Text* label = SmsCharacterName.get()) label->text = name;
}

void MainManager::CreateSms(const std::string& Text, const std::string& Who, bool i, float time) {
    startRoutine(CreateSmsWait(Text, Who, i, time), "CreateSmsWait");
}

Routine MainManager::CreateSmsWait(std::string Text, std::string Who, bool i, float t) {
    NodeManager::CanSms = false;
    CurrectChar = -1;
    for (std::size_t k = 0; k < Chars.size(); ++k) {
        if (Chars[k].NameOfChar == Who) {
            CurrectChar = static_cast<int>(k);
            break;
        }
    }
    co_await seconds(t);

    const std::size_t kind = i ? 0 : 1;
    const Template* bubbleTemplate = kind < SmsPrefabs.size() ? SmsPrefabs[kind].get() : nullptr;
    GameObject* column = CaseForSmss.get();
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
            picture->sprite = CurrectChar < 0 ? UnknownImage : Chars[static_cast<std::size_t>(CurrectChar)].ImgToSet;
        } else {
            Log::warning("the message bubble template has no sender picture (child 2)");
        }
        const float counter = static_cast<float>(CounterSms);
        engine()->tweens().moveLocalY(*column, counter * smsSpacing + smsColumnOffset, 0.1);
        if (RectTransform* rect = bubble.rectTransform()) rect->anchoredPosition = {0, counter * -smsSpacing};
    }
    CounterSms += 1;
    co_await seconds(0.5);
    NodeManager::CanSms = true;
}

}  // namespace sg
