#pragma once
// The home screen: the chapter list in rows of two, the continue panel for the furthest
// unlocked chapter, the chapter detail dialog that sells a chapter for a Key, the start
// dialog, the loading dialog that loads the chapter scene in the background, the offer of the
// next chapter after a completed one, the wait timer for a player without a Key, the daily
// reward with the pre-registration reward that follows it, the rating panel and the
// cross-promotion strip.
//
// The home scene is rebuilt on every visit, so the list, the bindings and the background load
// start afresh each time. Each opening of a dialog binds its buttons to the chapter it shows;
// bindings of earlier openings no longer act.
//
// A chapter the chapter catalogue has no template for cannot be bought or opened: the info
// dialog says "Coming soon" instead.
//
// Every text the home screen puts on a label is an interface text (services/interface_keys.h),
// the chapters' titles and descriptions too: the menu and detail catalogues hold their keys (a
// title with no entry is shown as written).
//
// The daily reward is a seven-day cycle offered at most once per 24 hours and once per home
// visit, one second after the home screen is built; the date of the last offer moves when the
// reward is offered, so an offer that is not collected is lost. A stored date that cannot be
// read counts as a missed day (day 1 again); a date in the future offers nothing and starts
// the 24 hours again from now. Each offer, and each opening of the pre-registration panel,
// pays once however often its button is tapped.

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/clock.h"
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

    // ---- daily reward, pre-registration, rating, cross-promotion ----
    struct DailyReward {
        int keys = 0;
        int diamonds = 0;
    };
    // Day 1 to 7 of the cycle; nothing for any other day.
    [[nodiscard]] static DailyReward dailyRewardFor(int day);
    static constexpr int preregistrationKeys = 2;
    static SystemTime currentDatee;  // local time now, when the reward was last set up
    static SystemTime OldDatee;      // the stored last offer, as a local time
    std::chrono::microseconds differencee{0};
    int DifferenceDays = 0;
    int WhichDay = 0;
    Ref<GameObject> DailyRewardDialog;     // 1-7 the day items (0 mark, 2 reward icon), 9 collect
    Ref<GameObject> PreregistrationPanel;  // 1 the Key icon, 2 collect, 5 the fly target
    Ref<GameObject> RateDialog;            // 4, 5, 6 buttons that close it
    Asset<::sg::CrossPromoScriptable> CrossPromoScriptable;
    Ref<GameObject> CrossPromoRoot;       // the entries are made here
    Ref<GameObject> CrossPromoViewPager;  // the carousel, activated once they are in place

    // ---- chapter list ----
    void initChapters();
    // The chapter's title and description from the detail catalogue, into the two labels.
    void showChapterDetail(int position, GameObject* title, GameObject* description);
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
    Routine LoadingDots();
    // The loading dialog's state: loading (label, bar, dots) or loaded (the continue button).
    void showLoadingDone(bool done);
    void showInfo(std::string_view key);  // the info dialog with an interface text
    [[nodiscard]] int chapterCount() const;
    [[nodiscard]] int lastUnlockedChapter() const;
    [[nodiscard]] bool hasChapterContent(int c) const;

    // ---- wait timer ----
    void ShowTimerPanel(int chapter);
    void setTimeForPanel();
    Routine CountdownTime();
    void speedUpTime();
    // A speed-up video ended without its reward (closed early, failed, or none was ready and the
    // no-video panel closed): the countdown it stopped runs on, recomputed from the store.
    void resumeCountdownTime();
    void closeTimerPanel();
    // The wait left, in seconds: the wait length less the whole seconds since its start and
    // the speed-ups; below zero once it is over. With no readable start the wait counts as over.
    [[nodiscard]] static long long remainingSeconds(std::optional<std::chrono::seconds> elapsed, int speedUps);
    // "4:00:00", "1:05:07": hours unpadded, minutes and seconds in two digits.
    [[nodiscard]] static std::string formatTime(int hour, int min, int sec);

    // ---- daily reward, pre-registration, rating, cross-promotion ----
    void initDailyReward();
    Routine ShowDailyReward();
    void selectCurrentDayForReward(int position = 0);  // the argument is not used
    void showDayClaimed(int day, bool claimed);
    void showClaimDone(bool done);
    void CollectDaily();
    Routine WaitToDisable(std::string what, int howmuch);
    void showPreregistrationPanel();
    Routine GetPreregistrationReward();
    void ShowRatePanel();
    void initCrossPromo();
    // The address of cross-promotion entry k: the pack's setting for it, else the entry's own.
    [[nodiscard]] static std::string crossPromoLink(const CrossPromoItem& item, std::size_t k);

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
    // The timer panel's continue button (the wait is over) or its Keys offer (still waiting).
    void showWaitOver(bool over);
    void restartCountdownTime();
    Routine resumeCountdownAfterNoVideoPanel();
    [[nodiscard]] const ChapterMenuItem* menuItem(int c) const;
    void offerDailyReward(int day);
    bool dailyRewardPending_ = false;      // the current offer has not been collected
    bool preregistrationPending_ = false;  // the open pre-registration panel has not paid
};

}  // namespace sg
