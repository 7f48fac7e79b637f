/*
 * Runs the home screen: it builds the chapter list from the catalogue, chooses the dialog for a
 * tapped chapter and loads the chapter scene behind a progress bar. A tap goes through tileClick
 * or continueClick to the buy dialog or the start dialog, and both lead to startLoadingChapter.
 * That starts the scene load on hold; the continue button then calls loadingContinue, and
 * openChapter releases the scene. Locks, purchases and reading progress are kept by PrefsManager.
 * Chapter positions count from 0 and are shown to the player plus one.
 */
#include "home/home_manager.h"

#include <algorithm>

#include "home/chapter_opening.h"
#include "home/dialogs.h"
#include "home/global_controls.h"
#include "home/global_data.h"
#include "home/value_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/game_settings.h"
#include "services/interface_keys.h"
#include "services/prefs_manager.h"
#include "services/tx_loc.h"
#include "services/web_address.h"
#include "story/model/chapter_loader.h"

namespace sg {

Ref<HomeManager> HomeManager::instance;

void HomeManager::resetStatics() {
    instance.reset();
    currentDatee = {};
    OldDatee = {};
}

namespace {

GameObject* childOf(GameObject* object, std::size_t k) { return object ? object->child(k) : nullptr; }

void setActive(GameObject* object, bool active) {
    if (object) object->setActive(active);
}

// An interface text on the object's label, its placeholders filled with the numbers.
void showText(GameObject* object, std::string_view key, std::vector<std::string> numbers = {}) {
    if (tx_LOC* label = tx_LOC::of(object)) label->Show(std::string(key), std::move(numbers));
}

void setPicture(GameObject* object, const Asset<Sprite>& sprite) {
    // An entry without a sprite keeps the picture that the object already has.
    if (!sprite) return;
    if (Image* image = object ? object->getComponent<Image>() : nullptr) image->sprite = sprite;
}

void bindTap(GameObject* object, std::function<void()> action) {
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button) {
        Log::warning((object ? object->path() : std::string("a button the home screen needs")) +
                     " has no Button to take taps");
        return;
    }
    // The dialogs are reused for different chapters. Without this step a tap would also run the
    // action bound for the chapter shown before.
    button->onClick.removeAllListeners();
    button->onClick.addListener(std::move(action));
}

// Logs when there is no wallet and still returns null, so the caller has to check the result
// before paying.
ValueManager* wallet() {
    ValueManager* w = ValueManager::instance.get();
    if (!w) Log::warning("no wallet (ValueManager) is live");
    return w;
}

}  // namespace

void HomeManager::visitFields(FieldVisitor& v) {
    field(v, "ChaptersMenuItemSciptable", ChaptersMenuItemSciptable);
    field(v, "chapterDetailScriptable", chapterDetailScriptable);
    field(v, "ChaptersSciptable", ChaptersSciptable);
    field(v, "Chaptersroot", Chaptersroot);
    field(v, "ChaptersContainer", ChaptersContainer);
    field(v, "ListOfChapters", ListOfChapters);
    field(v, "LastChapter", LastChapter);
    field(v, "ChapterStartDialog", ChapterStartDialog);
    field(v, "BuyChapterDialog", BuyChapterDialog);
    field(v, "LoadingDialog", LoadingDialog);
    field(v, "InfoDialog", InfoDialog);
    field(v, "stepTime", stepTime);
    field(v, "timeForSplash", timeForSplash);
    field(v, "TimerDialog", TimerDialog);
    field(v, "NoVideoPanel", NoVideoPanel);
    field(v, "continueButton", continueButton);
    field(v, "timeText", timeText);
    field(v, "LoadingText", LoadingText);
    field(v, "ContinueToChapter", ContinueToChapter);
    field(v, "InstallButton", InstallButton);
    field(v, "DailyRewardDialog", DailyRewardDialog);
    field(v, "PreregistrationPanel", PreregistrationPanel);
    field(v, "RateDialog", RateDialog);
    field(v, "CrossPromoScriptable", CrossPromoScriptable);
    field(v, "CrossPromoRoot", CrossPromoRoot);
    field(v, "CrossPromoViewPager", CrossPromoViewPager);
}

void HomeManager::awake() {
    // A second home screen removes its object and leaves instance with the first.
    if (instance && instance.get() != this) {
        engine()->destroy(gameObject());
        return;
    }
    instance = Ref<HomeManager>(*this);
}

void HomeManager::onEnable() {
    // The offer works from the catalogue and the saved locks, not from ListOfChapters, so it does
    // not depend on initChapters having run.
    nextChapterOffer();
    if (GlobalControls* shell = GlobalControls::instance.get()) {
        shell->showHeader();
        shell->openBar();
    } else {
        Log::warning("the home screen has no shell (GlobalControls) to show the header");
    }
}

void HomeManager::start() {
    initChapters();
    initCrossPromo();
    initDailyReward();
}

// ---- catalogue ----

int HomeManager::chapterCount() const {
    const ChapterMenuItemScriptable* menu = ChaptersMenuItemSciptable.get();
    // A missing catalogue counts as zero chapters, so loops over the count do nothing.
    return menu ? static_cast<int>(menu->Items.size()) : 0;
}

// Returns null for a position outside the catalogue. The pointer leads into the catalogue's own
// list and is not the caller's to free.
const ChapterMenuItem* HomeManager::menuItem(int c) const {
    const ChapterMenuItemScriptable* menu = ChaptersMenuItemSciptable.get();
    if (!menu || c < 0 || c >= static_cast<int>(menu->Items.size())) return nullptr;
    return &menu->Items[static_cast<std::size_t>(c)];
}

bool HomeManager::hasChapterContent(int c) const {
    const ChapterSciptable* chapters = ChaptersSciptable.get();
    if (!chapters) return true;  // nothing to tell: the chapter scene decides
    if (c < 0 || c >= static_cast<int>(chapters->Prefabs.size())) return false;
    // A chapter that is listed but has an empty Prefabb counts as having no content.
    return static_cast<bool>(chapters->Prefabs[static_cast<std::size_t>(c)].Prefabb);
}

// True means that the player has been told and the caller must stop.
bool HomeManager::refuseWithoutContent(int c) {
    if (hasChapterContent(c)) return false;
    Log::info("chapter " + std::to_string(c) + " has no content yet: \"Coming soon\"");
    showInfo(interfaceKey::comingSoon);
    return true;
}

// Finds the highest unlocked position, even past a locked one, and gives 0 when none is unlocked.
// With chapters 0, 1 and 3 unlocked it returns 3, whereas nextChapterOffer stops at the first lock
// and arrives at 1.
int HomeManager::lastUnlockedChapter() const {
    int last = 0;
    for (int i = 0; i < chapterCount(); ++i)
        if (!PrefsManager::isChapterLocked(i)) last = i;
    return last;
}

// ---- the list ----

void HomeManager::placeTile(GameObject& tile, int column) {
    if (RectTransform* rect = tile.rectTransform()) {
        const float x = column == 0 ? 0.25f : 0.75f;
        // Both anchors get the same x, so the tile hangs on a point and is not stretched: a
        // quarter of the row's width for column 0, three quarters for the other.
        rect->anchorMin.x = rect->anchorMax.x = x;
        rect->anchoredPosition.x = 0;
    }
}

void HomeManager::hideChapterItem(GameObject& item) {
    // The tile object itself stays active; only its children 0 to 5 are switched off, so it still
    // fills its half of the row.
    for (std::size_t k = 0; k <= 5; ++k) setActive(item.child(k), false);
}

void HomeManager::initChapters() {
    const ChapterMenuItemScriptable* menu = ChaptersMenuItemSciptable.get();
    if (!menu) {
        Log::warning("the home screen has no chapter menu catalogue (ChaptersMenuItemSciptable)");
        return;
    }
    const int n = chapterCount();
    // Each entry has a slot from the start, empty until its tile is made. That keeps an index in
    // this list equal to the chapter position even when a tile's template is missing.
    ListOfChapters.assign(static_cast<std::size_t>(n), Ref<GameObject>());
    GameObject* root = Chaptersroot.get();
    const GameObject* rowTemplate = ChaptersContainer ? ChaptersContainer->root.get() : nullptr;
    if (!root || !rowTemplate) {
        Log::warning("the home screen has no list (Chaptersroot) or row template (ChaptersContainer)");
    } else {
        Engine& e = *engine();
        // Rows are stacked from the top of the list; the two tiles of a row sit in its halves.
        const float rowHeight = rowTemplate->rectTransform() ? rowTemplate->rectTransform()->sizeDelta.y : 0;
        auto makeTile = [&](GameObject& row, int entry, int column) -> GameObject* {
            const ChapterMenuItem& item = menu->Items[static_cast<std::size_t>(entry)];
            if (!item.Template || !item.Template->root) {
                Log::warning("chapter menu entry " + std::to_string(entry) + " has no tile template");
                return nullptr;
            }
            GameObject& tile = e.instantiate(*item.Template->root, row);
            placeTile(tile, column);
            return &tile;
        };
        int rows = 0;
        // Each pass makes one row for two entries. Five entries give rows starting at 0, 2 and 4,
        // placed at 0, -1 and -2 row heights, and the last row gets a hidden copy of entry 4 in
        // its right half. The copy is not stored in ListOfChapters, so it gets no picture or tap
        // action below.
        for (int i = 0; i < n; i += 2, ++rows) {
            GameObject& row = e.instantiate(*rowTemplate, *root);
            if (RectTransform* rect = row.rectTransform()) rect->anchoredPosition.y = -rowHeight * static_cast<float>(rows);
            if (GameObject* tile = makeTile(row, i, 0)) ListOfChapters[static_cast<std::size_t>(i)] = Ref<GameObject>(tile);
            if (i + 1 < n) {
                if (GameObject* tile = makeTile(row, i + 1, 1))
                    ListOfChapters[static_cast<std::size_t>(i + 1)] = Ref<GameObject>(tile);
            } else if (GameObject* filler = makeTile(row, i, 1)) {
                hideChapterItem(*filler);
            }
        }
        // The list grows to hold its rows but does not shrink below its authored height. Three
        // rows of 400 need 1200, so a list of 1000 becomes 1200 and one of 1500 stays.
        if (RectTransform* rect = root->rectTransform())
            rect->setSize({rect->size().x, std::max(rect->size().y, rowHeight * static_cast<float>(rows))});
    }

    Ref<HomeManager> self(*this);
    for (int i = 0; i < n; ++i) {
        GameObject* tile = ListOfChapters[static_cast<std::size_t>(i)].get();
        if (!tile) continue;
        const ChapterMenuItem& item = menu->Items[static_cast<std::size_t>(i)];
        // Picture and title go together: an entry without a picture keeps both as its tile
        // template has them.
        if (item.Img) {
            setPicture(childOf(tile->child(0), 0), item.Img);
            showText(tile->child(3), item.Title);
        }
        // The coming-soon tile's picture says it all; a padlock would cover its door.
        setActive(tile->child(4), PrefsManager::isChapterLocked(i) && i < comingSoonPosition);
        bindTap(tile->child(5), [self, i] {
            if (self) self->tileClick(i);
        });
    }

    if (GameObject* panel = LastChapter.get()) {
        const int last = lastUnlockedChapter();
        if (const ChapterMenuItem* item = menuItem(last)) setPicture(childOf(panel->child(0), 0), item->Img);
        showText(panel->child(1), interfaceKey::chapterNumber, {std::to_string(last + 1)});
        const int parts = PrefsManager::getChapterPartsCount(last);
        // The bar shows the current part as a share of all parts: part 3 of 12 fills 0.25. A count
        // of zero or less gives an empty bar and avoids dividing by zero, and the clamp holds a
        // saved part beyond the count at a full bar.
        const float fill = parts <= 0 ? 0.0f
                                      : std::clamp(static_cast<float>(PrefsManager::getChapterCurrentPart(last)) *
                                                       (1.0f / static_cast<float>(parts)),
                                                   0.0f, 1.0f);
        if (Image* bar = panel->child(3) ? panel->child(3)->getComponent<Image>() : nullptr) bar->fillAmount = fill;
        bindTap(panel->child(5), [self] {
            if (self) self->continueClick();
        });
    }
}

void HomeManager::tileClick(int c) {
    playClick();
    // With unlockAllChaptersForTest on, a locked chapter passes this check and goes on to the
    // purchase check below.
    if (PrefsManager::isChapterLocked(c) && !GlobalData::unlockAllChaptersForTest) {
        // Chapters before the coming-soon position are explained as locked; those from that
        // position on are announced as coming soon.
        showInfo(c < comingSoonPosition ? interfaceKey::chapterLockedInfo : interfaceKey::comingSoon);
        return;
    }
    // Chapter 0 is exempt, so it does not need to have been bought.
    if (c != 0 && !PrefsManager::isBuyedChapter(c)) {
        openBuyChapterDialog(c);
        return;
    }
    // What is left for the last line is chapter 0 on its first opening, which gets the detail
    // dialog in place of the start dialog.
    if (c != 0 || !PrefsManager::isFirstOpenFirstChapter()) {
        openStartDialog(c, true);
        return;
    }
    openBuyChapterDialog(0);
}

void HomeManager::continueClick() {
    playClick();
    const int c = lastUnlockedChapter();
    if (PrefsManager::isFirstOpenFirstChapter() && c == 0) {
        openBuyChapterDialog(0);
    } else if (PrefsManager::isBuyedChapter(c)) {
        openStartDialog(c, true);
    } else {
        openBuyChapterDialog(c);
    }
}

void HomeManager::nextChapterOffer() {
    int p = 0;
    // Walks up to the first locked chapter, so p is the end of the unbroken unlocked run. With 0
    // to 2 unlocked and 3 locked, p ends at 2.
    for (int c = 0; c < chapterCount() && !PrefsManager::isChapterLocked(c); ++c) p = c;
    if (GlobalData::nextChapterFlag) {
        // Passing false makes the start dialog ask for a replay, which restarts the chapter if it
        // is already finished.
        if (PrefsManager::isBuyedChapter(p)) openStartDialog(p, false);
        else openBuyChapterDialog(p);
    }
    // The flag is used up here, whether or not a dialog opened, so the next time the home screen
    // is enabled it does not repeat the offer.
    GlobalData::nextChapterFlag = false;
}

void HomeManager::showInfo(std::string_view key) {
    showText(childOf(childOf(InfoDialog.get(), 0), 0), key);
    showDialog(InfoDialog, "InfoDialog");
}

// ---- dialogs ----

void HomeManager::openBuyChapterDialog(int position) {
    const ChapterMenuItem* item = menuItem(position);
    GameObject* dialog = BuyChapterDialog.get();
    // Both are checked before anything changes, so a failed call leaves the dialog as it was.
    if (!item || !dialog) {
        Log::warning("the chapter detail dialog cannot show chapter " + std::to_string(position) +
                     (dialog ? ": the chapter menu has no such entry" : ": the home screen has no BuyChapterDialog"));
        return;
    }
    setPicture(childOf(dialog->child(1), 0), item->ImgDialog);
    showChapterDetail(position, dialog->child(8), dialog->child(9));
    showText(dialog->child(11), interfaceKey::chapterHeading, {std::to_string(position + 1)});
    if (tx_LOC* price = tx_LOC::of(dialog->child(6)))
        price->ShowCount(std::string(interfaceKey::chapterPrice), GlobalData::chapter_open_price);
    const bool comingSoon = position == comingSoonPosition;
    const bool first = position == 0;
    // Only a chapter that is neither first nor coming soon has a price, so just then are children
    // 4, 6 and 7 shown; child 6 is the price label. Child 10 stands in for a coming-soon chapter
    // and child 12 for the first one.
    for (std::size_t k : {4, 6, 7}) setActive(dialog->child(k), !comingSoon && !first);
    setActive(dialog->child(10), comingSoon);
    setActive(dialog->child(12), first);

    Ref<HomeManager> self(*this);
    // The same button, child 3, gets one of three actions: close the dialog, start chapter 0
    // without payment, or pay where needed and start.
    if (comingSoon) {
        bindTap(dialog->child(3), [self] {
            if (!self) return;
            playClick();
            hideDialog(self->BuyChapterDialog, "BuyChapterDialog");
        });
    } else if (first) {
        // Cleared when the dialog opens, not when the chapter starts. If the player leaves the
        // dialog, the next tap on tile 0 leads to the start dialog.
        PrefsManager::setFirstOpenFirstChapter(false);
        bindTap(dialog->child(3), [self] {
            if (!self) return;
            playClick();
            self->startLoadingChapter(0, false);
        });
    } else {
        bindTap(dialog->child(3), [self, position] {
            if (!self) return;
            playClick();
            // This comes before the payment, so no key is spent on a chapter that has nothing to
            // open.
            if (self->refuseWithoutContent(position)) return;
            // Ownership is read at the tap and not when the dialog was filled, so tapping again
            // after a purchase does not cost another key.
            if (!PrefsManager::isBuyedChapter(position)) {
                // With 0 keys and a price of 1 the result is -1 and the timer panel opens; with 1
                // key it is 0 and the purchase goes ahead.
                if (ValueManager::Keys - GlobalData::chapter_open_price < 0) {
                    self->ShowTimerPanel(position);
                    return;
                }
                ValueManager* keys = wallet();
                // Leaves before the chapter is marked as bought, so a purchase is not recorded
                // without its payment.
                if (!keys) return;
                keys->AdKeys(-GlobalData::chapter_open_price);
                PrefsManager::setBuyedChapter(position);
            }
            self->startLoadingChapter(position, false);
        });
    }
    // Shown last, when the texts, pictures and action belong to the requested chapter.
    showDialog(BuyChapterDialog, "BuyChapterDialog");
}

void HomeManager::showChapterDetail(int position, GameObject* title, GameObject* description) {
    const ChapterDescriptionScriptable* details = chapterDetailScriptable.get();
    // A position without a detail entry leaves the title and description as they are.
    if (!details || position < 0 || position >= static_cast<int>(details->Items.size())) return;
    const ChapterDetailItem& detail = details->Items[static_cast<std::size_t>(position)];
    showText(title, detail.Title);
    showText(description, detail.Description);
}

void HomeManager::openStartDialog(int position, bool continueFlag) {
    GameObject* dialog = showDialog(ChapterStartDialog, "ChapterStartDialog");
    if (!dialog) return;
    if (const ChapterMenuItem* item = menuItem(position)) setPicture(childOf(dialog->child(1), 0), item->ImgDialog);
    showChapterDetail(position, dialog->child(5), dialog->child(7));
    showText(dialog->child(6), interfaceKey::chapterOfAll,
             {std::to_string(position + 1), std::to_string(chapterCount())});
    Ref<HomeManager> self(*this);
    // A replay is only a request: loadingContinue resets the saved place just when the chapter is
    // finished, so a chapter in progress goes on from where it was.
    const bool playAgain = !continueFlag;
    bindTap(dialog->child(3), [self, position, playAgain] {
        if (!self) return;
        playClick();
        self->startLoadingChapter(position, playAgain);
    });
}

void HomeManager::startLoadingChapter(int position, bool playAgain) {
    // Repeats the check made by the buy dialog, because the start dialog and chapter 0 arrive here
    // without it.
    if (refuseWithoutContent(position)) return;
    hideDialog(ChapterStartDialog, "ChapterStartDialog");
    GameObject* dialog = showDialog(LoadingDialog, "LoadingDialog");
    if (dialog) {
        loadingBG = Ref<Image>(dialog->child(0) ? dialog->child(0)->getComponent<Image>() : nullptr);
        if (const ChapterMenuItem* item = menuItem(position); item && loadingBG && item->ImgDialog)
            loadingBG->sprite = item->ImgDialog;
        // The parts are taken from the dialog on each opening, which replaces any values that
        // visitFields gave these fields.
        InstallButton = Ref<GameObject>(dialog->child(3));
        loadingDialogProgressBar = Ref<Image>(dialog->child(5) ? dialog->child(5)->getComponent<Image>() : nullptr);
        LoadingText = Ref<GameObject>(dialog->child(10));
        ContinueToChapter = Ref<GameObject>(dialog->child(12));
        // The dialog may still show the continue button from an earlier load, so it is put back to
        // its loading state first.
        showLoadingDone(false);
        if (loadingDialogProgressBar) loadingDialogProgressBar->fillAmount = 0;
        Ref<HomeManager> self(*this);
        bindTap(ContinueToChapter.get(), [self, position, playAgain] {
            if (!self) return;
            playClick();
            self->loadingContinue(position, playAgain);
        });
        bindTap(InstallButton.get(), [self] {
            if (self) openWebAddress(*self->engine(), GameSettings::current.storeUrl, "the store page");
        });
    }
    // Written as a negated test so that a value that is not a number is caught as well as zero and
    // negatives. Either would spoil the division below or leave Countdown without an end.
    if (!(timeForSplash > 0) || !(stepTime > 0)) {
        Log::warning("the loading dialog's timing is not positive: 3 s in steps of 0.02 s is used");
        timeForSplash = 3;
        stepTime = 0.02f;
    }
    progress = 0;
    // The share of the bar filled per step. With 3 s in steps of 0.02 s there are 150 steps, each
    // adding about 0.0067.
    progressCount = 1 / (timeForSplash / stepTime);
    // A routine left from an earlier call is stopped first; two countdowns would both add to
    // progress and fill the bar twice as fast.
    stopRoutine("Countdown");
    startRoutine(Countdown(), "Countdown");
    stopRoutine("LoadingDots");
    startRoutine(LoadingDots(), "LoadingDots");
    // A load already under way is reused, so opening the dialog again does not start a second one.
    if (!asyncOperationMainScene) asyncOperationMainScene = engine()->scenes().loadSceneAsync(chapterScene);
    // Holds the loaded scene back until the player taps continue; openChapter sets this to true.
    if (AsyncOperation* load = asyncOperationMainScene.get()) load->allowSceneActivation = false;
}

// The bar runs on time alone and does not read how far the scene load has come. Steps are added
// before each wait, and the sum can pass 1 slightly, so the fill is capped.
Routine HomeManager::Countdown() {
    do {
        progress += progressCount;
        co_await seconds(stepTime);
        if (Image* bar = loadingDialogProgressBar.get()) bar->fillAmount = std::min(progress, 1.0f);
    } while (progress < 1);
    showLoadingDone(true);
}

// Called with false when loading starts and with true when the bar is full. Hiding LoadingText is
// also what ends LoadingDots.
void HomeManager::showLoadingDone(bool done) {
    setActive(LoadingText.get(), !done);
    setActive(ContinueToChapter.get(), done);
    // The continue button takes the place of the bar and its dots.
    if (GameObject* dialog = LoadingDialog.get())
        for (std::size_t k = 4; k <= 9; ++k) setActive(dialog->child(k), !done);
}

Routine HomeManager::LoadingDots() {
    // Children 6 to 9 of the loading dialog: one dot lit at a time, moving on a few times a second
    // while the bar fills (the dots are hidden once it is full, and the routine ends).
    GameObject* dialog = LoadingDialog.get();
    std::vector<Ref<Image>> dots;
    for (std::size_t k = 6; k <= 9; ++k)
        if (Image* dot = dialog && dialog->child(k) ? dialog->child(k)->getComponent<Image>() : nullptr)
            dots.emplace_back(*dot);
    // The lit and unlit pictures come from the first two dots, so with fewer than two there is
    // nothing to alternate.
    if (dots.size() < 2) co_return;
    // Both sprites are kept before the loop, since the loop overwrites the dots they come from.
    const Asset<Sprite> lit = dots[0]->sprite;
    const Asset<Sprite> unlit = dots[1]->sprite;
    for (std::size_t step = 0;; ++step) {
        // The remainder sends the light round: with four dots, step 5 lights the dot at index 1.
        // Each dot is looked up again because it may be gone after a wait.
        for (std::size_t k = 0; k < dots.size(); ++k)
            if (Image* dot = dots[k].get()) dot->sprite = k == step % dots.size() ? lit : unlit;
        co_await seconds(0.25f);
        if (!LoadingText || !LoadingText->activeInHierarchy()) co_return;
    }
}

void HomeManager::loadingContinue(int position, bool playAgain) {
    // Both conditions are needed: a plain continue keeps a finished chapter's saved state, and a
    // replay does not wipe an unfinished one. The reset comes before openChapter, which lets the
    // chapter scene start.
    if (playAgain && PrefsManager::isChapterFinished(position)) {
        PrefsManager::saveChapterCurrentPart(position, 0);
        PrefsManager::saveChapterCurrentNode(position, -1);
        PrefsManager::setChapterFinished(position, false);
    }
    wearChapterOutfit(position);
    openChapter(position);
}

void HomeManager::openChapter(int i) {
    // The lock is checked again at the last step, with the same test switch as in tileClick. A
    // refusal leaves the loaded scene on hold.
    if (PrefsManager::isChapterLocked(i) && !GlobalData::unlockAllChaptersForTest) {
        Log::info("chapter " + std::to_string(i) + " is locked: it does not open");
        return;
    }
    // Done before the scene is released, so the call has been made by the time the chapter scene
    // becomes active.
    openChapterTexts(i);
    // Normally startLoadingChapter has begun the load; if none is pending, it starts here and is
    // released at once.
    if (!asyncOperationMainScene) asyncOperationMainScene = engine()->scenes().loadSceneAsync(chapterScene);
    if (AsyncOperation* load = asyncOperationMainScene.get()) load->allowSceneActivation = true;
}

}  // namespace sg
