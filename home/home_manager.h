#pragma once
// The home screen: the chapter list in rows of two, the continue panel for the furthest
// unlocked chapter, the chapter detail dialog that sells a chapter for a Key, the start
// dialog, the loading dialog that loads the chapter scene in the background, the offer of the
// next chapter after a completed one, and the wait timer for a player without a Key.
//
// The home scene is rebuilt on every visit, so the list, the bindings and the background load
// start afresh each time. Each opening of a dialog binds its buttons to the chapter it shows;
// bindings of earlier openings no longer act.
//
// A chapter the chapter catalogue has no template for cannot be bought or opened: the info
// dialog says "Coming soon" instead.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "story/model/catalogues.h"

namespace sg {

class HomeManager final : public Component {
    SG_COMPONENT(HomeManager)
public:
    static Ref<HomeManager> instance;
    static void resetStatics();

    static constexpr int comingSoonPosition = 5;
    static constexpr std::string_view lockedMessage = "Complete the previous chapter to unlock the next one.";
    static constexpr std::string_view comingSoonMessage = "Coming soon";
    static constexpr std::string_view chapterScene = "Main";

    // ---- chapter list ----
    Asset<ChapterMenuItemScriptable> ChaptersMenuItemSciptable;
    Asset<ChapterDescriptionScriptable> chapterDetailScriptable;
    Asset<ChapterSciptable> ChaptersSciptable;  // which chapters have content to open
    Ref<GameObject> Chaptersroot;
    Asset<Template> ChaptersContainer;  // one row
    std::vector<Ref<GameObject>> ListOfChapters;  // run-time: the tiles by index
    Ref<GameObject> LastChapter;
    Ref<GameObject> ChapterStartDialog;
    Ref<GameObject> BuyChapterDialog;
    Ref<GameObject> LoadingDialog;
    Ref<GameObject> InfoDialog;
    Ref<AsyncOperation> asyncOperationMainScene;  // run-time: the chapter scene's load
    Ref<GameObject> LoadingText;
    Ref<GameObject> ContinueToChapter;
    Ref<GameObject> InstallButton;
    Ref<Image> loadingDialogProgressBar;
    Ref<Image> loadingBG;
    float progress = 0;
    float progressCount = 0;
    float stepTime = 0.02f;
    float timeForSplash = 3;

    // ---- wait timer ----
    static constexpr int waitLength = 14400;    // seconds
    static constexpr int speedUpLength = 1800;  // seconds
    Ref<GameObject> TimerDialog;  // child 3 speed-up, child 6 time label, child 9 continue
    Ref<GameObject> NoVideoPanel;
    Ref<GameObject> continueButton;  // run-time: child 9 of TimerDialog
    Ref<Text> timeText;              // run-time: the label of child 6
    int hour = 0;
    int min = 0;
    int sec = 0;

    // ---- chapter list ----
    void initChapters();
    void hideChapterItem(GameObject& item);
    void tileClick(int c);
    void continueClick();
    void nextChapterOffer();
    void openBuyChapterDialog(int position);
    void openStartDialog(int position, bool continueFlag);
    void startLoadingChapter(int position, bool playAgain);
    void loadingContinue(int position, bool playAgain);
    void openChapter(int i);
    Routine Countdown();
    void showInfo(std::string_view message);
    [[nodiscard]] int chapterCount() const;
    [[nodiscard]] int lastUnlockedChapter() const;
    [[nodiscard]] bool hasChapterContent(int c) const;

    // ---- wait timer ----
    void ShowTimerPanel(int chapter);
    void setTimeForPanel();
    Routine CountdownTime();
    void speedUpTime();
    void closeTimerPanel();
    // The wait left, in seconds: the wait length less the whole seconds since its start and
    // the speed-ups; below zero once it is over. With no readable start the wait counts as over.
    [[nodiscard]] static long long remainingSeconds(std::optional<std::chrono::seconds> elapsed, int speedUps);
    // "4:00:00", "1:05:07": hours unpadded, minutes and seconds in two digits.
    [[nodiscard]] static std::string formatTime(int hour, int min, int sec);

    void visitFields(FieldVisitor& v) override;

protected:
    void awake() override;
    void onEnable() override;
    void start() override;

private:
    // Shows "Coming soon" and answers true when chapter c has nothing to open.
    bool refuseWithoutContent(int c);
    void placeTile(GameObject& tile, int column);
    void showTime();
    void restartCountdownTime();
    [[nodiscard]] const ChapterMenuItem* menuItem(int c) const;
};

}  // namespace sg
