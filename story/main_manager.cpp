#include "story/main_manager.h"

#include <algorithm>

#include "home/global_controls.h"
#include "home/global_data.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
#include "story/head_box.h"
#include "story/model/chapter_loader.h"

namespace sg {

Ref<MainManager> MainManager::instance;

int MainManager::counterCloth = 0;

void MainManager::resetStatics() {
    instance.reset();
    counterCloth = 0;
}

void MainManager::visitFields(FieldVisitor& v) {
    // BG
    field(v, "Prefabss", Prefabss);
    field(v, "CaseForBg", CaseForBg);
    // Camera
    field(v, "Cam", Cam);
    // Text
    field(v, "Cases", Cases);
    field(v, "FirstText", FirstText);
    field(v, "NormalText", NormalText);
    field(v, "CaseDownCard", CaseDownCard);
    field(v, "NameText", NameText);
    // TextThink
    field(v, "FirstTextThink", FirstTextThink);
    field(v, "ThinkText", ThinkText);
    field(v, "NameTextThink", NameTextThink);
    field(v, "ThinkDialog", ThinkDialog);
    field(v, "ThinkCloud", ThinkCloud);
    field(v, "TextDialog", TextDialog);
    field(v, "TextDialogPointer", TextDialogPointer);
    // TextConversation
    field(v, "FirstTextConversation", FirstTextConversation);
    field(v, "ConversationText", ConversationText);
    field(v, "NameTextConversation", NameTextConversation);
    field(v, "NaratorDialog", NaratorDialog);
    field(v, "ConversationDialog", ConversationDialog);
    field(v, "ConversationCloud", ConversationCloud);
    // SMS
    field(v, "SmsPanel", SmsPanel);
    field(v, "CaseForSmss", CaseForSmss);
    field(v, "SmsPrefabs", SmsPrefabs);
    field(v, "IncommingSms", IncommingSms);
    field(v, "SmsCharacterName", SmsCharacterName);
    // PhoneCall
    field(v, "CaseForPhoneBg", CaseForPhoneBg);
    field(v, "PositionPhone", PositionPhone);
    field(v, "PhoneUI", PhoneUI);
    field(v, "CaseForTextPhone", CaseForTextPhone);
    field(v, "IncommingPhone", IncommingPhone);
    field(v, "PhoneCallEnd", PhoneCallEnd);
    // Characters
    field(v, "CharsRoot", CharsRoot);
    field(v, "Chars", Chars);
    field(v, "UnknownImage", UnknownImage);
    // Choice
    field(v, "ChoiceUI", ChoiceUI);
    field(v, "CaseForChoices", CaseForChoices);
    field(v, "ChoiceTemplate", ChoiceTemplate);
    field(v, "ChoiceTemplateFree", ChoiceTemplateFree);
    field(v, "QuestionChoice", QuestionChoice);
    field(v, "NoQuestionName", NoQuestionName);
    // ClothRoom
    field(v, "Clothroom", Clothroom);
    field(v, "Buttons", Buttons);
    field(v, "NameOfCloth", NameOfCloth);
    field(v, "Price", Price);
    field(v, "PositionCloth", PositionCloth);
    field(v, "DressRoomScale", DressRoomScale);
    field(v, "ClothPositionPointersRoot", ClothPositionPointersRoot);
    field(v, "ClothPositionSelected", ClothPositionSelected);
    field(v, "ClothPositionUnselected", ClothPositionUnselected);
    field(v, "ClothePointerTemplate", ClothePointerTemplate);
    field(v, "ClothQuestion", ClothQuestion);
    field(v, "CaseAll", CaseAll);
    field(v, "WardButton", WardButton);
    field(v, "ChooseCharacter", ChooseCharacter);
    field(v, "SkinScriptable", SkinScriptable);
    field(v, "SkinItemsRoot", SkinItemsRoot);
    field(v, "CharacterSkinChooseItemsRoot", CharacterSkinChooseItemsRoot);
    field(v, "SelectSkinButton", SelectSkinButton);
    field(v, "ListOfChapters", ListOfChapters);
    // Global
    field(v, "GlobalClickButton", GlobalClickButton);
    // Blur
    field(v, "Blur", Blur);
    // Chapters
    field(v, "ChaptersSciptable", ChaptersSciptable);
    field(v, "Chapters", Chapters);
    // Global
    field(v, "GoToHomeButton", GoToHomeButton);
    // Entering Objects
    field(v, "EnteringObjects", EnteringObjects);
    field(v, "EnteringObject", EnteringObject);
    // Tap
    field(v, "Tap", Tap);
    // Panels
    field(v, "GetRewardPanel", GetRewardPanel);
    field(v, "RateDialog", RateDialog);
    // Bubbles
    field(v, "BubbleArea", BubbleArea);
    // Effects
    field(v, "EffectsRoot", EffectsRoot);
    field(v, "particles", particles);
    field(v, "dressParticle", dressParticle);
}

void MainManager::awake() {
    if (instance && instance.get() != this) {
        engine()->destroy(gameObject());
        return;
    }
    instance = Ref<MainManager>(*this);
    engine()->app().multiTouchEnabled = false;
    progress = 1;
    stepTime = 0.03f;
    timeForSplash = 1.2f;
}

void MainManager::onEnable() {
    if (!PrefsManager::isMainCharacterSkinSelected()) initSkinChoose();
    if (GlobalControls* shell = GlobalControls::instance.get()) shell->closeBar();
}

void MainManager::start() {
    if (PrefsManager::isMainCharacterSkinSelected()) {
        if (Chapters) Chapters->setActive(true);
        CreateChapter();
    }
}

void MainManager::update() {
    placeBubble();
    updateTapHint();
    updateHomeButton();
    updateBuyButton();
}

void MainManager::lateUpdate() { keepEnteringObjectOnStage(); }

void MainManager::updateHomeButton() {
    // The way home sits in the top bar, above the chapter's screens: it goes while a screen
    // that must be answered first is up (the dress room, the skin choice, the chapter's end).
    GameObject* home = GoToHomeButton.get();
    if (!home) return;
    auto shown = [](const Ref<GameObject>& panel) { return panel && panel->activeInHierarchy(); };
    const bool answerFirst = dressRoomOpen() || skinChoiceOpen_ || shown(GetRewardPanel) || shown(RateDialog);
    if (home->activeSelf() == answerFirst) home->setActive(!answerFirst);
}

void MainManager::onDisable() { stopClickTimer(); }

void MainManager::startChapter() {
    if (Chap) return;  // one chapter per stage
    if (Chapters) CreateChapter();
}

void MainManager::CreateChapter() {
    const int position = GlobalData::_chapterPosition;
    const ChapterSciptable* catalogue = ChaptersSciptable.get();
    const ChapterTemplate* chapter = nullptr;
    if (catalogue && position >= 0 && position < static_cast<int>(catalogue->Prefabs.size()))
        chapter = catalogue->Prefabs[static_cast<std::size_t>(position)].Prefabb.get();
    if (!chapter || !chapter->root || !Chapters) {
        Log::warning("chapter " + std::to_string(position) + " has no template in the chapter catalogue: back home");
        engine()->scenes().loadScene("Start");
        return;
    }
    auto copy = chapter->root->cloneTree();
    copy->setName(std::to_string(position));
    Chap = Ref<GameObject>(Chapters->adopt(std::move(copy)));
    if (Button* button = GlobalClickButton.get()) {
        Ref<MainManager> self(*this);
        button->onClick.addListener([self] {
            if (self) self->onGlobalClick();
        });
    }
}

void MainManager::onGlobalClick() {
    // The dress room covers the story: nothing advances underneath it.
    if (stopClick || !clickHandleEnable || stopClickForAnimation || stopClickForText || stopClickForMove ||
        stopClickForDelay || dressRoomOpen()) {
        tapRefused_ = true;
        return;
    }
    tapRefused_ = false;
    if (ChapterManager* chapter = runner()) chapter->Click();
    startTapDebounce();
}

void MainManager::startTapDebounce() {
    stopRoutine("debounceTap");
    clickHandleEnable = false;
    startRoutine(debounceTap(), "debounceTap");
}

Routine MainManager::debounceTap() {
    co_await seconds(0.7);
    clickHandleEnable = true;
}

ChapterManager* MainManager::runner() const {
    GameObject* chap = Chap.get();
    return chap ? chap->getComponent<ChapterManager>() : nullptr;
}

bool MainManager::storyTapWouldAct() const {
    return storyTapWouldAct(GlobalClickButton ? &GlobalClickButton->gameObject() : nullptr);
}

bool MainManager::storyTapWouldAct(const GameObject* target) const {
    const ChapterManager* chapter = runner();
    if (!target || !chapter || !ChapMng) return false;
    // The blur forwards taps itself, without the debounce and the other blocks; a tap on it is
    // still only said to act once the stage has settled as for the tap area.
    const bool blur = Blur && target == Blur.get();
    if (blur && !blurForwarding_) return false;
    if (!blur && (!GlobalClickButton || target != &GlobalClickButton->gameObject())) return false;
    if (stopClick || !clickHandleEnable || stopClickForAnimation || stopClickForText || stopClickForMove ||
        stopClickForDelay || dressRoomOpen())
        return false;
    // The second of a taken answer belongs to the choice: its branch comes by itself.
    if (choiceTaken_ && ChoiceUI && ChoiceUI->activeInHierarchy()) return false;
    return chapter->clickWouldAct();
}

void MainManager::notAvailable(std::string_view operation, std::string_view what) {
    Log::warning(std::string(operation) + ": " + std::string(what) + " is not available in this build");
}

void MainManager::clickTimer() { startRoutine(showTapHint(), "clickTimer"); }

Routine MainManager::showTapHint() {
    co_await seconds(5);
    tapHintDue_ = true;
    updateTapHint();
}

void MainManager::stopClickTimer() {
    stopRoutine("clickTimer");
    tapHintDue_ = false;
    if (Tap) Tap->setActive(false);
}

void MainManager::updateTapHint() {
    // Shown only while a tap on the story would act: once its timer has run, or as soon as the
    // story is ready again after a tap it had to refuse (a walk, a line still typing).
    if (!Tap) return;
    const bool acts = storyTapWouldAct();
    // Placed every frame, shown or not, so that it is in its place the moment it shows.
    placeTapHint();
    if (acts && (tapHintDue_ || tapRefused_)) Tap->setActive(true);
    else if (!acts) Tap->setActive(false);
}

void MainManager::placeTapHint() {
    RectTransform* hint = Tap ? Tap->rectTransform() : nullptr;
    const GameObject* parent = Tap ? Tap->parent() : nullptr;
    if (!hint || !parent || !parent->rectTransform()) return;
    if (!tapHintHome_) tapHintHome_ = hint->anchoredPosition;
    // The box being read, with what hangs on its edges.
    const RectTransform* box = nullptr;
    std::vector<const RectTransform*> parts;
    auto shownRect = [](const GameObject* o) { return o && o->activeInHierarchy() ? o->rectTransform() : nullptr; };
    auto caseShown = [&](std::size_t k) { return k < Cases.size() && Cases[k] && Cases[k]->activeInHierarchy(); };
    if (caseShown(1)) {
        box = TextDialog.get();
        parts = {TextDialogPointer.get(), NameTextConversation ? shownRect(NameTextConversation->gameObject().parent()) : nullptr};
    } else if (caseShown(2)) {
        box = ThinkDialog.get();
        parts = {ThinkCloud.get(), NameTextThink ? shownRect(NameTextThink->gameObject().parent()) : nullptr};
    } else if (caseShown(0)) {
        box = NaratorDialog.get();
    }
    std::vector<Rect> keepClear;
    for (const RectTransform* part : parts)
        if (part && part->gameObject().activeInHierarchy()) keepClear.push_back(part->worldRect());
    if (const Camera* camera = Cam.get())
        for (const auto& entry : Chars) {
            const CharControl* c = entry.Character.get();
            const HeadBox* head = c && c->gameObject().activeInHierarchy() && c->item ? c->item->getComponent<HeadBox>() : nullptr;
            if (!head) continue;
            keepClear.push_back(head->canvasRect(*camera));
            keepClear.push_back(head->canvasFeetRect(*camera));
        }
    auto meets = [](const Rect& a, const Rect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    // Between the hint's centre and its anchored position: the anchors' point in the parent,
    // the pivot's offset from the centre.
    const Vec2 size = hint->size();
    const Rect p = parent->rectTransform()->worldRect();
    const Vec2 anchor{p.x + p.width * hint->anchorMin.x, p.y + p.height * hint->anchorMin.y};
    const Vec2 offset{anchor.x + (0.5f - hint->pivot.x) * size.x, anchor.y + (0.5f - hint->pivot.y) * size.y};
    std::vector<Vec2> candidates;
    if (const GameObject* column = CaseForSmss.get(); column && column->activeInHierarchy() && column->parent() &&
                                                             SmsPanel && SmsPanel->find("Phone")) {
        // The chat: on the phone's lower rim, under its screen, clear of every message.
        const RectTransform* screen = column->parent()->rectTransform();
        const RectTransform* phone = SmsPanel->find("Phone")->rectTransform();
        if (screen && phone) {
            const Rect view = screen->worldRect(), body = phone->worldRect();
            candidates = {{view.x + view.width / 2, (body.y + view.y) / 2}};
        }
        for (std::size_t k = 0; k < column->childCount(); ++k)
            if (const GameObject* message = column->child(k); message && message->activeInHierarchy() && message->rectTransform())
                keepClear.push_back(message->rectTransform()->worldRect());
    } else if (box && box->gameObject().activeInHierarchy()) {
        // Just outside the box, a clear gap from its frame, near a corner: under the lower right
        // first, then under the lower left, then over the upper corners.
        const Rect b = box->worldRect();
        constexpr float inset = 28;
        const float right = b.x + b.width - inset - size.x / 2, left = b.x + inset + size.x / 2;
        const float below = b.y - tapHintGap - size.y / 2, above = b.y + b.height + tapHintGap + size.y / 2;
        candidates = {{right, below}, {left, below}, {right, above}, {left, above}};
        // Every frame around the box (its tail, its name tag) keeps the same gap.
        for (Rect& r : keepClear) r = r.grown(tapHintGap);
        keepClear.push_back(b.grown(tapHintGap));
    }
    if (candidates.empty()) {
        // No box: along the foot of the screen from the middle outwards, between the feet; above
        // them when they leave no gap.
        const float y = offset.y + tapHintHome_->y, middle = p.x + p.width / 2;
        for (float dx = 0; dx <= p.width / 2 - size.x / 2; dx += 20) {
            candidates.push_back({middle - dx, y});
            if (dx > 0) candidates.push_back({middle + dx, y});
        }
        candidates.push_back({middle, y + 90});
    }
    // Where every place meets something, the first that is on the screen.
    std::optional<Vec2> firstOnScreen;
    Vec2 centre{};
    bool placed = false;
    for (const Vec2& c : candidates) {
        const Rect plate{c.x - size.x / 2, c.y - size.y / 2, size.x, size.y};
        if (!p.encloses(plate)) continue;
        if (std::none_of(keepClear.begin(), keepClear.end(), [&](const Rect& r) { return meets(plate, r); })) {
            centre = c;
            placed = true;
            break;
        }
        if (!firstOnScreen) firstOnScreen = c;
    }
    if (!placed) centre = firstOnScreen.value_or(candidates.front());
    hint->anchoredPosition = {centre.x - offset.x, centre.y - offset.y};
}

}  // namespace sg
