#include "story/main_manager.h"

#include "home/global_controls.h"
#include "home/global_data.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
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
}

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
    if (acts && (tapHintDue_ || tapRefused_)) Tap->setActive(true);
    else if (!acts) Tap->setActive(false);
}

}  // namespace sg
