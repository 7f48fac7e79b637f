#pragma once
// The stage director of the chapter scene: holds every piece of the stage and offers the
// operations that set the scene. One per chapter scene, reached through `instance`.

#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "story/model/catalogues.h"

namespace sg {

class ChapterManager;

class MainManager final : public Component {
    SG_COMPONENT(MainManager)
public:
    static Ref<MainManager> instance;
    static void resetStatics();

    Ref<ChapterManager> ChapMng;

    // Chapters
    Asset<ChapterSciptable> ChaptersSciptable;
    Ref<GameObject> Chapters;
    Ref<GameObject> Chap;
    bool stopClick = false;

    // Global
    Ref<Button> GlobalClickButton;

    // Tap
    Ref<GameObject> Tap;

    // ClothRoom (skin choice)
    Ref<GameObject> ChooseCharacter;

    // Panels
    Ref<GameObject> GetRewardPanel;
    Ref<GameObject> RateDialog;
    int chapterAfterReward = 0;  // the chapter whose reward a watched video doubles

    // Tap blocks of the stage
    int stopClickForAnimationCount = 0;
    bool stopClickForAnimation = false;
    bool stopClickForDelay = false;
    bool stopClickForMove = false;
    bool clickHandleEnable = true;
    bool stopClickForText = false;

    // ---- chapter entry and taps ----
    void startChapter();
    void CreateChapter();
    void EnableClick() { stopClick = false; }
    void StopClick() { stopClick = true; }
    void clickTimer();
    void stopClickTimer();
    // The handler of the full-screen tap area.
    void onGlobalClick();
    // A story tap now would be taken (no block, no debounce) and would move the story on.
    [[nodiscard]] bool storyTapWouldAct() const;

    // ---- skin choice ----
    void initSkinChoose();

    // ---- chapter end (chapter_end.cpp) ----
    // The reward panel for the chapter just passed: collect one Diamond, or two after a
    // rewarded video; after the first chapter the rating panel may follow. A panel pays once.
    void showGetReward(int chapter);
    Routine GetReward(int chapter);
    Routine GetReward2(int chapter);
    void doubleRewardAfterVideoEnded();
    void ShowRatePanel(bool continueChapter);
    // Back to the home screen without finishing the chapter.
    void closeChapter();

    void visitFields(FieldVisitor& v) override;

protected:
    void awake() override;
    void onEnable() override;
    void start() override;
    void onDisable() override;

private:
    // Chapter end: the reward panel is up and has not paid yet; the way home was taken.
    bool rewardOpen_ = false;
    bool closing_ = false;
    void finishChapter();

    Routine debounceTap();
    Routine showTapHint();
};

}  // namespace sg
