// The chapter's end: the reward panel (one Diamond, or two after a rewarded video), the rating
// panel after the first chapter, and the way home without finishing.

#include "home/dialogs.h"
#include "home/global_data.h"
#include "home/value_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/ads.h"
#include "services/interface_keys.h"
#include "services/prefs_manager.h"
#include "services/sound_manager.h"
#include "services/tx_loc.h"
#include "story/chapter_manager.h"
#include "story/main_manager.h"

namespace sg {

namespace {

// Turns the end of a chapter into one payout and one way out. showGetReward opens the panel and
// raises rewardOpen_; the first claim, single or doubled, lowers it and starts the matching
// routine, which marks the chapter rewarded, pays, waits a second and hides the panel. Control
// then reaches finishChapter, directly or through the rating panel, and the chapter's runner
// unlocks the next chapter and loads the home scene. closeChapter goes home without any of this.
constexpr std::string_view homeScene = "Start";
constexpr int chapterReward = 1;  // Diamonds
constexpr int doubledReward = 2;  // after a rewarded video

// The panel's amount ("+1") and the noun under it in the form the amount takes.
void showRewardAmount(GameObject* panel, int diamonds) {
    if (!panel) return;
    if (Text* amount = panel->child(3) ? panel->child(3)->getComponent<Text>() : nullptr)
        amount->text = "+" + std::to_string(diamonds);
    if (tx_LOC* noun = tx_LOC::of(panel->child(4)))
        noun->ShowCount(std::string(interfaceKey::rewardDiamonds), diamonds);
}

// Earlier listeners are dropped first: a panel shown again would otherwise also run the actions
// bound for its previous showing.
void bindTap(GameObject* object, std::function<void()> action) {
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button) {
        Log::warning((object ? object->path() : std::string("a chapter-end button")) + " has no Button to take taps");
        return;
    }
    button->onClick.removeAllListeners();
    button->onClick.addListener(std::move(action));
}

void addDiamonds(int amount, int chapter) {
    if (ValueManager* wallet = ValueManager::instance.get()) {
        wallet->AdDiamonds(amount);
    } else {
        Log::warning("no wallet is live: the reward of chapter " + std::to_string(chapter) + " is not paid");
    }
}

}  // namespace

// Without a runner nothing is unlocked or marked finished, but the player still gets home instead
// of staying on an ended chapter.
void MainManager::finishChapter() {
    GameObject* chap = Chap.get();
    if (ChapterManager* runner = chap ? chap->getComponent<ChapterManager>() : nullptr) {
        runner->continueToNextChapter();
    } else {
        Log::warning("the chapter's runner is gone: back home without finishing the chapter");
        engine()->scenes().loadSceneAsync(homeScene);
    }
}

void MainManager::showGetReward(int chapter) {
    GameObject* panel = showDialog(GetRewardPanel, "GetRewardPanel");
    if (!panel) {
        Log::warning("chapter " + std::to_string(chapter) + " ends without its reward panel (GetRewardPanel)");
        finishChapter();
        return;
    }
    // Guards the payout: both claims test this flag and lower it before their routine starts, so a
    // second tap during the one-second wait pays nothing.
    rewardOpen_ = true;
    showRewardAmount(panel, chapterReward);
    // A video's doubling always concerns the chapter whose panel shows.
    chapterAfterReward = chapter;
    GameObject* group = panel->child(2);
    GameObject* collect = group ? group->child(0) : nullptr;
    GameObject* twice = group ? group->child(1) : nullptr;
    Ref<MainManager> self(*this);
    bindTap(collect, [self, chapter] {
        if (!self || !self->rewardOpen_) return;
        self->rewardOpen_ = false;
        self->startRoutine(self->GetReward(chapter), "GetReward");
    });
    bindTap(twice, [self, chapter] {
        if (!self || !self->rewardOpen_) return;
        // doubleRewardAfterVideoEnded takes no argument, so the chapter has to wait in this member
        // while the video plays.
        self->chapterAfterReward = chapter;
        if (Ads::isAuthoringEnvironment()) {
            self->doubleRewardAfterVideoEnded();
        } else {
            // rewardOpen_ stays raised here, so the single reward can still be collected if no
            // doubled one arrives. Once it is collected, a late doubled one is ignored.
            Ads::ShowVideo(Ads::kindDoubleReward);
        }
    });
    if (twice) twice->setActive(Ads::isAuthoringEnvironment() || Ads::IHaveWW);
}

Routine MainManager::GetReward(int chapter) {
    // Marked before the wait: if the scene is left during that second, GoToPart finds the chapter
    // rewarded next time and skips the panel.
    PrefsManager::setRewardedForChapter(chapter, true);
    addDiamonds(chapterReward, chapter);
    if (GameObject* panel = GetRewardPanel.get())
        if (GameObject* icon = panel->child(1); icon && panel->child(6))
            GlobalData::moveObject(*icon, *panel->child(6), 0.5f);
    co_await seconds(1);
    hideDialog(GetRewardPanel, "GetRewardPanel");
    // Only chapter 0 with neither answer stored asks for a rating; chapter 3, say, finishes at
    // once. The rating panel gets true, which hands it the duty to finish the chapter.
    if (chapter != 0 || PrefsManager::isRateClickNo() || PrefsManager::isRateClickYes()) {
        finishChapter();
    } else {
        ShowRatePanel(true);
    }
    playClick();
}

void MainManager::doubleRewardAfterVideoEnded() {
    if (!rewardOpen_) {
        Log::warning("a double reward arrived while no chapter-end reward is waiting: it is ignored");
        return;
    }
    rewardOpen_ = false;
    startRoutine(GetReward2(chapterAfterReward), "GetReward2");
}

// Pays 2 in place of the single 1, not on top of it, and finishes without the rating panel, even
// after chapter 0.
Routine MainManager::GetReward2(int chapter) {
    PrefsManager::setRewardedForChapter(chapter, true);
    addDiamonds(doubledReward, chapter);
    showRewardAmount(GetRewardPanel.get(), doubledReward);
    if (GameObject* panel = GetRewardPanel.get())
        if (GameObject* icon = panel->child(1); icon && panel->child(6))
            GlobalData::moveObject(*icon, *panel->child(6), 0.5f);
    co_await seconds(1);
    hideDialog(GetRewardPanel, "GetRewardPanel");
    finishChapter();
    playClick();
}

// With continueChapter true, every way out must finish the chapter, a missing dialog included;
// with false the panel merely closes.
void MainManager::ShowRatePanel(bool continueChapter) {
    GameObject* dialog = showDialog(RateDialog, "RateDialog");
    if (!dialog) {
        if (continueChapter) finishChapter();
        return;
    }
    Ref<MainManager> self(*this);
    // Children 5, 6 and 7 all close the dialog, but only 7 goes on to Ads::Rate.
    for (std::size_t k : {5, 6, 7}) {
        const bool rate = k == 7;
        bindTap(dialog->child(k), [self, rate, continueChapter] {
            // A tap that finds the dialog already inactive is dropped, so it cannot finish the
            // chapter a second time.
            if (!self || !self->RateDialog || !self->RateDialog->activeSelf()) return;
            hideDialog(self->RateDialog, "RateDialog");
            if (rate) Ads::Rate();
            if (continueChapter) self->finishChapter();
            playClick();
        });
    }
}

void MainManager::closeChapter() {
    // Repeated calls stop here, so the home scene is requested only once.
    if (closing_) return;
    closing_ = true;
    engine()->scenes().loadSceneAsync(homeScene);
    if (SoundManager* sound = SoundManager::instance.get()) sound->PlaySound("default");
}

}  // namespace sg
