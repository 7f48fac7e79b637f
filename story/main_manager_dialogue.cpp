// The dialogue boxes: a line is typed into the narrator box, the speech bubble or the thought
// bubble, eight characters every two frames; the bubbles are placed by their speaker.

#include <algorithm>
#include <numbers>

#include "home/global_data.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/utf8.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"
#include "story/story_services.h"

namespace sg {

namespace {

constexpr std::size_t charactersPerStep = 8;

void showOnly(const std::vector<Ref<GameObject>>& cases, int shown) {
    for (std::size_t i = 0; i < 3 && i < cases.size(); ++i)
        if (GameObject* box = cases[i].get()) box->setActive(static_cast<int>(i) == shown);
}

std::vector<std::string> charactersOf(const std::string& text) {
    const std::vector<std::size_t> offsets = utf8Offsets(text);
    std::vector<std::string> out;
    out.reserve(offsets.size());
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) out.push_back(text.substr(offsets[i], offsets[i + 1] - offsets[i]));
    return out;
}

// Horizontal placement of a bubble and its pointer; the pointer is mirrored for the left side
// and turned by `rotation` radians in world terms.
void placeBubble(RectTransform* bubble, RectTransform* pointer, float bubbleX, float pointerX, float rotation,
                 const std::string& side, std::string_view what) {
    if (!bubble || !pointer) {
        Log::warning(std::string("the chapter scene's ") + std::string(what) + " has no bubble or pointer to place");
        return;
    }
    bubble->anchoredPosition.x = bubbleX;
    pointer->anchoredPosition.x = pointerX;
    Transform& t = pointer->gameObject().transform();
    t.setLocalScale(side == "left" ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
    const float parentRotation = pointer->gameObject().parent() ? pointer->gameObject().parent()->transform().rotation() : 0;
    t.setLocalRotation(rotation * 180.0f / std::numbers::pi_v<float> - parentRotation);
}

}  // namespace

int MainManager::dialogFontSize(std::size_t characters) {
    const long size = GlobalData::textInDialogFontSizeMax -
                      static_cast<long>(characters / static_cast<std::size_t>(GlobalData::textInDialogFontSizeDivider));
    return static_cast<int>(std::max<long>(size, dialogFontSizeFloor));
}

void MainManager::SetText(const std::string& What, int Which, const std::string& Who) {
    currentCharacterForText = Who;
    const int size = dialogFontSize(utf8Length(What));
    for (Text* label : {FirstText.get(), FirstTextThink.get(), FirstTextConversation.get()}) {
        if (!label) continue;
        label->text = What;
        label->fontSize = size;
    }
    TextToSet = charactersOf(What);
    static constexpr const char* kinds[] = {"speech", "thought", "narrator"};
    if (Which < 0 || Which > 2) {
        Log::warning("a dialogue line of kind " + std::to_string(Which) + " has no box: it is not shown");
        return;
    }
    if (Engine* e = engine())
        e->events().emit("line", EventFields{{"kind", kinds[Which]}, {"who", Who}, {"text", What}});
    stopRoutine("SetText");
    switch (Which) {
        case 0:
            showOnly(Cases, 1);
            startRoutine(SetText(2), "SetText");
            if (Text* name = NameTextConversation.get()) name->text = translate(Who);
            break;
        case 1:
            showOnly(Cases, 2);
            startRoutine(SetText(1), "SetText");
            if (Text* name = NameTextThink.get()) name->text = translate(Who);
            break;
        default:
            showOnly(Cases, 0);
            startRoutine(SetText(0), "SetText");
            break;
    }
}

Routine MainManager::SetText(int which) {
    stopClickForText = true;
    NodeManager::CanText = false;
    const Ref<Text> typed = which == 0 ? NormalText : which == 1 ? ThinkText : ConversationText;
    if (Text* label = typed.get()) {
        label->fontSize = dialogFontSize(TextToSet.size());
        label->text.clear();
        // Laid out as the whole line from the start: rows break where they will, and a
        // right-to-left line grows from the right end of its first row.
        label->finalText.clear();
        for (const std::string& character : TextToSet) label->finalText += character;
        label->alignment = storyAlignment(TextAnchor::UpperLeft);
    }
    for (std::size_t i = 0; i < TextToSet.size(); i += charactersPerStep) {
        co_await endOfFrame();
        if (Text* label = typed.get())
            for (std::size_t k = i; k < i + charactersPerStep && k < TextToSet.size(); ++k) label->text += TextToSet[k];
        co_await endOfFrame();
    }
    if (Text* label = typed.get()) label->finalText.clear();
    stopTalking();
    stopClickForText = false;
    NodeManager::CanText = true;
}

void MainManager::stopTalking() {
    // A narrator line, or a speaker outside the cast, has nobody to calm down.
    const int p = getCharacterPositionInList(currentCharacterForText);
    if (p < 0 || p >= static_cast<int>(Chars.size())) return;
    CharControl* character = Chars[static_cast<std::size_t>(p)].Character.get();
    Animator* animator = character ? character->AnimCurrect.get() : nullptr;
    if (!animator) return;
    animator->setBool("isTalking", false);
    static constexpr std::pair<std::string_view, std::string_view> idle[] = {
        {"HAPPYP1", "IDDLEHAPPYP1"}, {"NORMALP1", "IDDLENORMAL"}, {"ANGRYP1", "IDDLEANGRYP1"}, {"SADP1", "IDDLESADP1"}};
    for (const auto& [talking, calm] : idle) {
        if (animator->isInState(talking)) {
            animator->crossFade(calm, 0.02f);
            return;
        }
    }
}

void MainManager::setNaratorDialog(float dialogPosition) {
    if (RectTransform* box = NaratorDialog.get()) box->anchoredPosition.y = dialogPosition;
}

void MainManager::setNormalTextDialog(float dialogPosition, float pointerPosition, float pointerRotation,
                                      const std::string& pointerSide) {
    placeBubble(TextDialog.get(), TextDialogPointer.get(), dialogPosition, pointerPosition, pointerRotation,
                pointerSide, "speech bubble");
}

void MainManager::setNormalTextDialog(float dialogPosition, float, float pointerPosition, float pointerRotation,
                                      const std::string& pointerSide) {
    setNormalTextDialog(dialogPosition, pointerPosition, pointerRotation, pointerSide);
}

void MainManager::setThinkDialog(float dialogPosition, float cloudPosition, float cloudRotation,
                                 const std::string& cloudSide) {
    placeBubble(ThinkDialog.get(), ThinkCloud.get(), dialogPosition, cloudPosition, cloudRotation, cloudSide,
                "thought bubble");
}

void MainManager::setThinkDialog(float dialogPosition, float, float cloudPosition, float cloudRotation,
                                 const std::string& cloudSide) {
    setThinkDialog(dialogPosition, cloudPosition, cloudRotation, cloudSide);
}

void MainManager::DisableText() { showOnly(Cases, -1); }

void MainManager::closeAllText() { showOnly(Cases, -1); }

}  // namespace sg
