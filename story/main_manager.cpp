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

void MainManager::resetStatics() { instance.reset(); }

void MainManager::visitFields(FieldVisitor& v) {
    field(v, "ChaptersSciptable", ChaptersSciptable);
    field(v, "Chapters", Chapters);
    field(v, "GlobalClickButton", GlobalClickButton);
    field(v, "Tap", Tap);
    field(v, "ChooseCharacter", ChooseCharacter);
    field(v, "GetRewardPanel", GetRewardPanel);
    field(v, "RateDialog", RateDialog);
}

void MainManager::awake() {
    if (instance && instance.get() != this) {
        engine()->destroy(gameObject());
        return;
    }
    instance = Ref<MainManager>(*this);
    engine()->app().multiTouchEnabled = false;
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

void MainManager::onDisable() { stopClickTimer(); }

void MainManager::startChapter() {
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
    if (stopClick || !clickHandleEnable || stopClickForAnimation || stopClickForText || stopClickForMove ||
        stopClickForDelay)
        return;
    if (GameObject* chap = Chap.get())
        if (auto* runner = chap->getComponent<ChapterManager>()) runner->Click();
    clickHandleEnable = false;
    startRoutine(debounceTap(), "debounceTap");
}

Routine MainManager::debounceTap() {
    co_await seconds(0.7);
    clickHandleEnable = true;
}

bool MainManager::storyTapWouldAct() const {
    if (stopClick || !clickHandleEnable || stopClickForAnimation || stopClickForText || stopClickForMove ||
        stopClickForDelay)
        return false;
    const GameObject* chap = Chap.get();
    const ChapterManager* runner = chap ? chap->getComponent<ChapterManager>() : nullptr;
    return runner && ChapMng && runner->clickWouldAct();
}

void MainManager::clickTimer() { startRoutine(showTapHint(), "clickTimer"); }

Routine MainManager::showTapHint() {
    co_await seconds(5);
    if (Tap) Tap->setActive(true);
}

void MainManager::stopClickTimer() {
    stopRoutine("clickTimer");
    if (Tap) Tap->setActive(false);
}

void MainManager::initSkinChoose() {
    // Content without a skin-choice screen plays with the stored (default) skin.
    Log::warning(std::string(ChooseCharacter ? "the skin choice is not available in this build"
                                             : "the chapter scene has no skin choice (ChooseCharacter)") +
                 ": the chapter starts with skin " + std::to_string(PrefsManager::getMainCharacterSkin()));
    if (Chapters) Chapters->setActive(true);
    startChapter();
}

}  // namespace sg
