// The dialogue boxes: a line is typed into the narrator box, the speech bubble or the thought
// bubble, eight characters every two frames; the bubbles are placed by their speaker.

#include <algorithm>
#include <numbers>

#include "home/global_data.h"
#include "platform/engine.h"
#include "platform/framed_text.h"
#include "platform/log.h"
#include "platform/stage.h"
#include "platform/utf8.h"
#include "story/bubble_layout.h"
#include "story/fit_to_text.h"
#include "story/head_box.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"
#include "story/story_services.h"
#include "story/typing_pace.h"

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
void placeByRule(RectTransform* bubble, RectTransform* pointer, float bubbleX, float pointerX, float rotation,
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

// How long at most a bubble waits for its speaker's move to start, beyond the move's delay.
constexpr double speakerWaitSlack = 0.6;

// The full-text label of each typing-routine index.
Ref<Text> fullLabel(const MainManager& m, int which) {
    return which == 0 ? m.FirstText : which == 1 ? m.FirstTextThink : m.FirstTextConversation;
}

// Puts a rectangle's pivot at a canvas point.
void moveTo(RectTransform& rect, Vec2 canvasPoint) {
    GameObject* parent = rect.gameObject().parent();
    const Vec3 local = parent ? parent->transform().inverseTransformPoint({canvasPoint.x, canvasPoint.y, 0})
                              : Vec3{canvasPoint.x, canvasPoint.y, 0};
    rect.anchoredPosition = Vec2{local.x, local.y} - rect.anchorReference();
}

// Puts a rectangle at a canvas rectangle (its size stays).
void moveTo(RectTransform& rect, const Rect& where) {
    moveTo(rect, Vec2{where.x + rect.pivot.x * where.width, where.y + rect.pivot.y * where.height});
}

// A name tag on a bubble's top edge at its left or right corner.
void putTagAt(RectTransform& tag, bool left, float inset) {
    tag.anchorMin.x = tag.anchorMax.x = left ? 0.0f : 1.0f;
    tag.pivot.x = left ? 0.0f : 1.0f;
    tag.anchoredPosition.x = left ? inset : -inset;
}

// The head of a cast member as the camera shows it; false when her art declares none.
bool headOf(const CharControl& c, const Camera& camera, Rect& head, Vec2& mouth) {
    const GameObject* outfit = c.item.get();
    const HeadBox* box = outfit ? outfit->getComponent<HeadBox>() : nullptr;
    if (!box) return false;
    head = box->canvasRect(camera);
    mouth = box->canvasMouth(camera);
    return true;
}

}  // namespace

int MainManager::dialogFontSize(std::size_t characters) {
    const long size = GlobalData::textInDialogFontSizeMax -
                      static_cast<long>(characters / static_cast<std::size_t>(GlobalData::textInDialogFontSizeDivider));
    return static_cast<int>(std::max<long>(size, dialogFontSizeFloor));
}

int MainManager::lineFontSize(bool narrator, std::size_t characters) {
    return narrator ? narratorFontSize : dialogFontSize(characters);
}

void MainManager::SetText(const std::string& What, int Which, const std::string& Who) {
    currentCharacterForText = Who;
    // A move told for this line holds its bubble; a line without one waits for no move.
    if (!speakerMoveTold_) {
        speakerMoves_ = false;
        bubbleWaitUntil_ = 0;
    }
    speakerMoveTold_ = false;
    const std::size_t characters = utf8Length(What);
    for (Text* label : {FirstText.get(), FirstTextThink.get(), FirstTextConversation.get()}) {
        if (!label) continue;
        label->text = What;
        label->fontSize = lineFontSize(label == FirstText.get(), characters);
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
        label->fontSize = typedFontSize(which);
        label->text.clear();
        // Laid out as the whole line from the start: rows break where they will, and a
        // right-to-left line grows from the right end of its first row.
        label->finalText.clear();
        for (const std::string& character : TextToSet) label->finalText += character;
        label->alignment = storyAlignment(TextAnchor::UpperLeft);
    }
    // A bubble whose speaker is still coming shows (and types) once she stands in her place.
    // After a walk-in, during which the player's taps were refused, the line that shows late
    // gets the time a line shown by a tap has before the next tap can end it.
    if (which != 0) {
        heldForWalk_ = false;
        placeBubble();
        while (bubbleHeld_) {
            co_await nextFrame();
            placeBubble();
        }
        if (heldForWalk_) startTapDebounce();
    }
    TypingPace pace(TextToSet.size(), charactersPerStep);
    while (!TextToSet.empty()) {
        co_await endOfFrame();
        Text* label = typed.get();
        if (pace.typeDue(TextToSet, label ? &label->text : nullptr, engine() ? engine()->realTime() : 0)) break;
    }
    if (Text* label = typed.get()) label->finalText.clear();
    stopTalking();
    stopClickForText = false;
    NodeManager::CanText = true;
}

int MainManager::typedFontSize(int which) {
    const int size = lineFontSize(which == 0, TextToSet.size());
    Text* full = fullLabel(*this, which).get();
    if (!full || !full->bestFit) return size;
    // The full-text label measures the line in the tallest box; where it had to shrink, the
    // typed line takes the same size.
    if (GameObject* box = full->gameObject().parent())
        if (FitToText* fit = box->getComponent<FitToText>()) fit->fit();
    return std::min(size, full->shownFontSize());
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
    placeByRule(TextDialog.get(), TextDialogPointer.get(), dialogPosition, pointerPosition, pointerRotation,
                pointerSide, "speech bubble");
    bubbleRuleX_[0] = dialogPosition;
    placeBubble();
}

void MainManager::setNormalTextDialog(float dialogPosition, float, float pointerPosition, float pointerRotation,
                                      const std::string& pointerSide) {
    setNormalTextDialog(dialogPosition, pointerPosition, pointerRotation, pointerSide);
}

void MainManager::setThinkDialog(float dialogPosition, float cloudPosition, float cloudRotation,
                                 const std::string& cloudSide) {
    placeByRule(ThinkDialog.get(), ThinkCloud.get(), dialogPosition, cloudPosition, cloudRotation, cloudSide,
                "thought bubble");
    bubbleRuleX_[1] = dialogPosition;
    placeBubble();
}

void MainManager::setThinkDialog(float dialogPosition, float, float cloudPosition, float cloudRotation,
                                 const std::string& cloudSide) {
    setThinkDialog(dialogPosition, cloudPosition, cloudRotation, cloudSide);
}

void MainManager::speakerWalksTo(float endX, float delay) {
    speakerMoves_ = true;
    speakerMoveTold_ = true;
    speakerEndX_ = endX;
    if (Engine* e = engine()) bubbleWaitUntil_ = e->realTime() + std::max(0.0f, delay) + speakerWaitSlack;
}

bool MainManager::speakerOnTheWay(const CharControl* speaker) const {
    if (!speaker) return false;
    if (speaker->isWalking()) return true;
    const Engine* e = engine();
    if (!e || e->realTime() >= bubbleWaitUntil_) return false;
    // Before her move has started: not on stage yet, or not yet where the node puts her.
    const GameObject& o = speaker->gameObject();
    return !o.activeInHierarchy() || (speakerMoves_ && std::abs(o.transform().localPosition().x - speakerEndX_) > 0.01f);
}

void MainManager::placeBubble() {
    const bool speech = Cases.size() > 1 && Cases[1] && Cases[1]->activeSelf();
    const bool thought = !speech && Cases.size() > 2 && Cases[2] && Cases[2]->activeSelf();
    bubbleHeld_ = false;
    if (!speech && !thought) return;
    RectTransform* bubble = speech ? TextDialog.get() : ThinkDialog.get();
    RectTransform* tail = speech ? TextDialogPointer.get() : ThinkCloud.get();
    Text* name = speech ? NameTextConversation.get() : NameTextThink.get();
    if (!bubble || !tail) return;
    CharControl* speaker = characterNamed(currentCharacterForText);
    if (!speaker && currentCharacterForText == CharControl::mainCharacterObject) speaker = characterNamed("Destiny");
    bubbleHeld_ = speakerOnTheWay(speaker);
    if (bubbleHeld_ && speaker && speaker->isWalking()) heldForWalk_ = true;
    bubble->gameObject().setActive(!bubbleHeld_);
    tail->gameObject().setActive(!bubbleHeld_);
    if (bubbleHeld_) return;

    if (FitToText* fit = bubble->gameObject().getComponent<FitToText>()) fit->fit();
    const Camera* camera = Cam.get();
    BubbleStage stage;
    if (!camera || !speaker || !speaker->gameObject().activeInHierarchy() || !headOf(*speaker, *camera, stage.speakerHead, stage.mouth))
        return;  // nobody to point at: the rule's placement stands
    for (const auto& entry : Chars) {
        const CharControl* other = entry.Character.get();
        Rect head;
        Vec2 mouth;
        if (other && other != speaker && other->gameObject().activeInHierarchy() && headOf(*other, *camera, head, mouth))
            stage.otherHeads.push_back(head);
    }
    stage.area = BubbleArea ? BubbleArea->worldRect() : Rect{0, 0, Canvas::referenceWidth, Canvas::referenceHeight};

    BubbleShape shape;
    shape.size = bubble->size();
    RectTransform* tag = nullptr;
    if (name && name->gameObject().parent() && name->gameObject().parent()->parent() == &bubble->gameObject())
        tag = name->gameObject().parent()->rectTransform();
    if (tag) {
        shape.tagSize = tag->size();
        // The tag's own inset, as the bubble's template has it: placement may move it further in.
        float& own = tagInset_[speech ? 0 : 1];
        if (own < 0) own = std::abs(tag->anchoredPosition.x);
        shape.tagInset = own;
        shape.tagRise = tag->anchoredPosition.y + (1 - tag->pivot.y) * shape.tagSize.y;
    } else {
        shape.tagSize = {};
        shape.tagRise = 0;
    }
    // The tail's pivot is where it leaves the outline: its picture reaches out below it and
    // back inside above it.
    shape.tailLength = tail->size().y * tail->pivot.y;
    shape.tailInside = tail->size().y * (1 - tail->pivot.y);
    shape.tailWidth = tail->size().x;
    shape.maxLean = speech ? 20.0f : 60.0f;
    shape.tailKeepsOff = !speech;
    const float ruleX = Canvas::referenceWidth / 2 + bubbleRuleX_[speech ? 0 : 1];
    const BubblePlacement placed = sg::placeBubble(stage, shape, ruleX);

    moveTo(*bubble, placed.bubble);
    moveTo(*tail, placed.tailBase);
    Transform& t = tail->gameObject().transform();
    // Mirrored when the mouth lies to the left of where the tail leaves the bubble.
    t.setLocalScale(stage.mouth.x < placed.tailBase.x ? Vec3{-1, 1, 1} : Vec3{1, 1, 1});
    const float parentRotation = tail->gameObject().parent() ? tail->gameObject().parent()->transform().rotation() : 0;
    t.setLocalRotation(placed.tailRotation - parentRotation);
    if (tag) putTagAt(*tag, placed.tagOnLeft, placed.tagInset);
}

void MainManager::DisableText() { showOnly(Cases, -1); }

void MainManager::closeAllText() { showOnly(Cases, -1); }

}  // namespace sg
