// The home screen's smaller rewards: the seven-day daily reward, the pre-registration reward
// that follows a collected daily reward while the host reports one, the rating panel and the
// cross-promotion strip.

#include <functional>

#include "home/dialogs.h"
#include "home/global_controls.h"
#include "home/global_data.h"
#include "home/home_manager.h"
#include "home/value_manager.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "services/ads.h"
#include "services/game_settings.h"
#include "services/interface_keys.h"
#include "services/prefs_manager.h"
#include "services/tx_loc.h"
#include "services/web_address.h"

namespace sg {

SystemTime HomeManager::currentDatee{};
SystemTime HomeManager::OldDatee{};

namespace {

constexpr std::string_view dailyDialogName = "DailyRewardDialog";
constexpr std::string_view preregistrationName = "PreregistrationPanel";
constexpr std::string_view rateDialogName = "RateDialog";
constexpr int cycleLength = 7;
// The LL suffix makes the product 64-bit: 86,400,000,000 does not fit in a 32-bit int.
constexpr std::int64_t microsPerDay = 86'400LL * 1'000'000;

// Earlier listeners are removed first because the pre-registration and rating panels bind their
// buttons at each opening; without that, the third opening would run the action three times on one
// tap. It also drops listeners that other code put on the same button.
void bindTap(GameObject* object, std::function<void()> action, std::string_view what) {
    Button* button = object ? object->getComponent<Button>() : nullptr;
    if (!button) {
        Log::warning(std::string(what) + (object ? " (" + object->path() + ")" : std::string()) +
                     " has no Button to take taps");
        return;
    }
    button->onClick.removeAllListeners();
    button->onClick.addListener(std::move(action));
}

// A null parent gives null, so lookups can be nested and tested once at the end.
GameObject* childOf(GameObject* object, std::size_t k) { return object ? object->child(k) : nullptr; }

GameObject* headerCounter(std::size_t k) {
    GlobalControls* shell = GlobalControls::instance.get();
    return shell ? childOf(shell->MainHeader.get(), k) : nullptr;
}

// Callers credit the wallet before they come here, so a missing icon or counter costs the
// animation and not the reward.
void fly(GameObject* icon, GameObject* target) {
    if (!icon || !target) {
        Log::warning(std::string("the reward icon cannot fly: ") + (icon ? "no counter to fly to" : "it is missing"));
        return;
    }
    GlobalData::moveObject(*icon, *target, 0.5f);
}

}  // namespace

HomeManager::DailyReward HomeManager::dailyRewardFor(int day) {
    switch (day) {
        case 1: return {0, 3};
        case 2: return {1, 0};
        case 3: return {0, 7};
        case 4: return {2, 0};
        case 5: return {0, 15};
        case 6: return {3, 0};
        case 7: return {3, 5};
        default: return {};
    }
}

// ---- daily reward ----

void HomeManager::initDailyReward() {
    // Each day item's heading names its day, the number where the language puts it ("Day 3").
    for (int day = 1; day <= cycleLength; ++day)
        if (tx_LOC* heading = tx_LOC::of(childOf(childOf(DailyRewardDialog.get(), static_cast<std::size_t>(day)), 1)))
            heading->Show(std::string(interfaceKey::dailyRewardDay), {std::to_string(day)});
    currentDatee = engine()->clock().localNow();
    const std::string stored = PrefsManager::getOldDateForDailyRewarad();
    // With no stored date the cycle begins at day 1, and DifferenceDays gets the value of an
    // unbroken streak.
    if (stored.empty()) {
        DifferenceDays = 1;
        offerDailyReward(1);
    } else if (!PrefsManager::decodeLocalDateCode(stored, OldDatee)) {
        // Always written by the game as a whole number: this one was damaged or tampered with.
        Log::warning("the stored date of the last daily reward (\"OldDate\" = " + Log::quoted(stored) +
                     ") cannot be read: it counts as a missed day");
        // Two is the smallest difference that counts as a missed day in the comparison further
        // down.
        DifferenceDays = 2;
        offerDailyReward(1);
    } else {
        differencee = std::chrono::duration_cast<std::chrono::microseconds>(currentDatee - OldDatee);
        // The division drops the fraction, so these are full 24-hour spans and not calendar days:
        // 23 hours give 0, 24 to just under 48 give 1, and 48 give 2. Five hours in the future
        // also give 0.
        DifferenceDays = static_cast<int>(differencee.count() / microsPerDay);
        WhichDay = PrefsManager::readInt(PrefsManager::whichDayKey, 0);
        // Zero is let through as "no day yet" and leads to day 1 below.
        if (WhichDay < 0 || WhichDay > cycleLength) {
            Log::warning("the stored daily-reward day (\"WhichDay\" = " + std::to_string(WhichDay) +
                         ") is not a day of the cycle: the cycle starts again");
            WhichDay = 0;
        }
        // This is also the ordinary second visit on the same day: 23 hours after the last offer
        // the quotient is 0 and nothing is offered.
        if (DifferenceDays <= 0) {
            // A last offer up to two days ahead: the clock was set back. Nothing is offered and
            // nothing stored, so setting the clock back and forth earns nothing. Further ahead
            // it can only be a damaged or wrongly set value: waiting for it could take years, so
            // the 24 hours start again from now.
            if (differencee < -std::chrono::hours(48)) {
                // A difference of -47 hours leaves the stored date alone, while -49 hours replaces
                // it. WhichDay is not written here, so the streak can go on from the same day.
                Log::warning("the last daily reward (\"OldDate\" = " + Log::quoted(stored) +
                             ") lies more than two days ahead: none now, the next one in 24 hours");
                PrefsManager::setOldDateForDailyRewarad();
            }
        } else if (DifferenceDays == 1) {
            // A stored day 3 offers day 4; a stored 7 or 0 offers day 1.
            offerDailyReward(WhichDay >= 1 && WhichDay < cycleLength ? WhichDay + 1 : 1);
        } else {
            offerDailyReward(1);
        }
    }
    // The collect button is bound whichever branch ran, even when nothing was offered;
    // CollectDaily turns away a tap with no reward pending.
    Ref<HomeManager> self(*this);
    bindTap(childOf(DailyRewardDialog.get(), 9), [self] {
        if (!self) return;
        playClick();
        self->CollectDaily();
    }, "the daily reward's collect button");
}

// The day and the date are stored when the reward is offered, not when it is collected. A reward
// left uncollected therefore still uses up its day, and the wait for the next one runs from the
// offer.
void HomeManager::offerDailyReward(int day) {
    // Starting the routine first does no harm: it waits a second before showing the dialog, and by
    // then the code below has set up the tiles.
    startRoutine(ShowDailyReward(), "ShowDailyReward");
    WhichDay = day;
    dailyRewardPending_ = true;
    PrefsManager::writeInt(PrefsManager::whichDayKey, WhichDay);
    PrefsManager::flush();
    PrefsManager::setOldDateForDailyRewarad();
    // This reads WhichDay, so it has to come after the assignment above.
    selectCurrentDayForReward();
}

Routine HomeManager::ShowDailyReward() {
    co_await seconds(1);
    showDialog(DailyRewardDialog, dailyDialogName);
}

// A day tile's tick: the days of the cycle already claimed show it in place of their icon.
void HomeManager::showDayClaimed(int day, bool claimed) {
    // The tiles are the dialog's children 1 to 7, so the day number is also the child index.
    // Within a tile, child 0 is the mark, 1 the heading, 2 the icon and 4 the tick; reordering
    // them in the scene breaks these lookups.
    GameObject* tile = childOf(DailyRewardDialog.get(), static_cast<std::size_t>(day));
    if (GameObject* tick = childOf(tile, 4)) tick->setActive(claimed);
    if (GameObject* icon = childOf(tile, 2)) icon->setActive(!claimed);
}

// The claim button greys once the day's reward is taken, until the dialog closes; only then does
// the line asking the player to come back tomorrow show (before, the claim button speaks).
void HomeManager::showClaimDone(bool done) {
    if (GameObject* tomorrow = childOf(DailyRewardDialog.get(), 8)) tomorrow->setActive(done);
    GameObject* claim = childOf(DailyRewardDialog.get(), 9);
    // Only the colour changes here; it is dailyRewardPending_ that makes further taps do nothing.
    if (Image* button = claim ? claim->getComponent<Image>() : nullptr)
        button->color = done ? Color{0.8f, 0.77f, 0.84f, 0.7f} : Color{1, 1, 1, 1};
}

// Redraws all the tiles from WhichDay. With WhichDay at 4, tiles 1 to 3 show ticks, 4 to 7 show
// icons, and only tile 4 carries the mark.
void HomeManager::selectCurrentDayForReward(int) {
    GameObject* dialog = DailyRewardDialog.get();
    if (!dialog) return;
    for (int day = 1; day <= cycleLength; ++day) {
        if (GameObject* mark = childOf(dialog->child(static_cast<std::size_t>(day)), 0)) mark->setActive(false);
        showDayClaimed(day, day < WhichDay);
    }
    showClaimDone(false);
    // Day 7 shows no mark.
    if (WhichDay >= 1 && WhichDay < cycleLength)
        if (GameObject* mark = childOf(dialog->child(static_cast<std::size_t>(WhichDay)), 0)) mark->setActive(true);
}

// Pays out the offered day once. The tile's tick is switched on directly and not through
// showDayClaimed, which would also hide the icon that WaitToDisable is about to fly.
void HomeManager::CollectDaily() {
    if (!dailyRewardPending_) {
        Log::info("the daily reward was collected already");
        return;
    }
    const DailyReward reward = dailyRewardFor(WhichDay);
    if (reward.keys == 0 && reward.diamonds == 0) return;
    // Cleared before the routines start, because the dialog stays up for another second and a
    // second tap in that time must not pay again.
    dailyRewardPending_ = false;
    showClaimDone(true);
    // The tick shows as the icon flies off to its counter.
    if (GameObject* tick = childOf(childOf(DailyRewardDialog.get(), static_cast<std::size_t>(WhichDay)), 4))
        tick->setActive(true);
    // Day 7 is the one day with both keys and diamonds, so two routines run side by side, each
    // crediting its own currency and then going through the same closing steps.
    if (reward.keys > 0) startRoutine(WaitToDisable("key", reward.keys));
    if (reward.diamonds > 0) startRoutine(WaitToDisable("diamond", reward.diamonds));
}

// The name is taken by value because a coroutine can outlive the temporary string its caller
// passes. The wallet is credited before the first wait, so the payment does not depend on the
// animation or on the dialog closing.
Routine HomeManager::WaitToDisable(std::string what, int howmuch) {
    ValueManager* wallet = ValueManager::instance.get();
    GameObject* target = nullptr;
    bool known = true;
    if (what == "key") {
        if (wallet) wallet->AdKeys(howmuch);
        target = headerCounter(2);
    } else if (what == "diamond") {
        if (wallet) wallet->AdDiamonds(howmuch);
        target = headerCounter(1);
    } else {
        // An unknown name credits and flies nothing, but the dialog still closes below.
        known = false;
    }
    if (known) {
        if (!wallet) Log::warning("no wallet (ValueManager) is live: the daily reward is lost");
        fly(childOf(childOf(DailyRewardDialog.get(), static_cast<std::size_t>(WhichDay)), 2), target);
    }
    co_await seconds(1);
    hideDialog(DailyRewardDialog, dailyDialogName);
    co_await seconds(0.7);
    // The flag is read after both waits, about 1.7 seconds after the tap, so a value that arrives
    // in the meantime still counts.
    if (Ads::preregistrationReward) showPreregistrationPanel();
}

// ---- pre-registration ----

void HomeManager::showPreregistrationPanel() {
    GameObject* panel = showDialog(PreregistrationPanel, preregistrationName);
    if (!panel) return;
    if (tx_LOC* gift = tx_LOC::of(panel->child(4)))
        gift->ShowCount(std::string(interfaceKey::preregistrationGift), preregistrationKeys);
    // Each opening is worth one reward: the flag is raised here and the first tap lowers it.
    preregistrationPending_ = true;
    Ref<HomeManager> self(*this);
    bindTap(panel->child(2), [self] {
        if (self) self->startRoutine(self->GetPreregistrationReward(), "GetPreregistrationReward");
    }, "the pre-registration panel's collect button");
}

Routine HomeManager::GetPreregistrationReward() {
    playClick();
    if (!preregistrationPending_) co_return;  // a second tap on the same opening
    // Lowered before the wait below, so taps during the second in which the panel is still open
    // find nothing to collect.
    preregistrationPending_ = false;
    if (ValueManager* wallet = ValueManager::instance.get()) {
        wallet->AdKeys(preregistrationKeys);
    } else {
        Log::warning("no wallet (ValueManager) is live: the pre-registration reward is lost");
    }
    GameObject* panel = PreregistrationPanel.get();
    // Icon and target both belong to the panel here, so unlike the daily reward this flight needs
    // no header from GlobalControls.
    fly(childOf(panel, 1), childOf(panel, 5));
    co_await seconds(1);
    hideDialog(PreregistrationPanel, preregistrationName);
}

// ---- rating ----

void HomeManager::ShowRatePanel() {
    GameObject* dialog = showDialog(RateDialog, rateDialogName);
    if (!dialog) return;
    Ref<HomeManager> self(*this);
    // The three buttons share one listener, so whichever is tapped, the panel hides and the click
    // plays.
    for (std::size_t k : {4, 5, 6})
        bindTap(dialog->child(k), [self] {
            if (!self) return;
            hideDialog(self->RateDialog, rateDialogName);
            playClick();
        }, "a button of the rating panel");
}

// ---- cross-promotion ----

std::string HomeManager::crossPromoLink(const CrossPromoItem& item, std::size_t k) {
    // A link from the settings replaces the entry's own by position, and an empty one counts as
    // absent. With a list of one empty and one filled link, entry 0 keeps its own, entry 1 takes
    // the second, and entry 2 keeps its own.
    const std::vector<std::string>& links = GameSettings::current.crossPromoLinks;
    if (k < links.size() && !links[k].empty()) return links[k];
    return item.Link;
}

void HomeManager::initCrossPromo() {
    // The type is written with its full scope because the member of the same name hides it inside
    // the class.
    const ::sg::CrossPromoScriptable* catalogue = CrossPromoScriptable.get();
    GameObject* root = CrossPromoRoot.get();
    GameObject* pager = CrossPromoViewPager.get();
    if (pager && pager->activeSelf())
        Log::warning("the cross-promotion carousel " + pager->path() +
                     " is active before its entries are made: it will not page through them");
    if (catalogue && !root) Log::warning("the home screen has no CrossPromoRoot for the cross-promotion entries");
    if (catalogue && root) {
        Engine& e = *engine();
        for (std::size_t k = 0; k < catalogue->Items.size(); ++k) {
            const CrossPromoItem& item = catalogue->Items[k];
            // A skipped entry still uses up its index, so the entries after it keep their own
            // places in the settings' link list.
            if (!item.Template || !item.Template->root) {
                Log::warning("cross-promotion entry " + std::to_string(k) + " has no template");
                continue;
            }
            GameObject& entry = e.instantiate(*item.Template->root, *root);
            // An item without a picture leaves the template's own sprite in place.
            if (Image* picture = entry.child(0) ? entry.child(0)->getComponent<Image>() : nullptr; picture && item.Img)
                picture->sprite = item.Img;
            Ref<HomeManager> self(*this);
            // The link is settled now and copied into the listener, so a later change to the
            // settings does not reach an entry already made.
            const std::string link = crossPromoLink(item, k);
            bindTap(&entry, [self, link] {
                if (self) openWebAddress(*self->engine(), link, "a cross-promotion link");
            }, "a cross-promotion entry");
        }
    }
    // Activated last so that the entries exist by then; this happens even when there is no
    // catalogue or root.
    if (pager) pager->setActive(true);
}

}  // namespace sg
