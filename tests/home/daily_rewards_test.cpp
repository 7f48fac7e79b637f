// The home screen's daily reward (the seven-day cycle over stored dates), the pre-registration
// reward that follows a collection, the rating panel and the cross-promotion strip.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>

#include "home/home_manager.h"
#include "home/scroll_snap_rect.h"
#include "home/value_manager.h"
#include "services/ads.h"
#include "services/prefs_manager.h"
#include "tests/support/home_fixture.h"
#include "tests/support/scoped_time_zone.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;
using std::chrono::hours;

// Checks the home screen's timed offers by storing a date and a day before the game starts, then
// running scripted taps and waits against a clock the tests control. The offer depends on the age
// of the stored date when the home screen is built: nothing within a day, the next day of the
// cycle within two, day one after that. Collecting pays at once; the icon's flight, the closing of
// the dialog and the pre-registration panel follow on timers. So lastOffer() or neverOffered()
// comes before start(), and collect() once the dialog is up.
class DailyReward : public HomeFixture {
protected:
    // The last offer `ago` before the game's start (negative: ahead of it), on `day`.
    void lastOffer(std::chrono::seconds ago, int day) {
        // Subtracting a negative span gives a date ahead of the start. The date is encoded as
        // local time, so the time zone a test wants must be set before this call.
        pendingStore->setString("OldDate", dailyRewardDate(fixedStart() - ago));
        pendingStore->setInt("WhichDay", day);
    }
    void neverOffered() {
        pendingStore->setString("OldDate", "");
        pendingStore->setInt("WhichDay", 0);
    }
    // To the home screen, and on to just past the moment an offer would show.
    void homeAndOffer() {
        start();
        toHome();
        // OfferAndStoredState finds the dialog absent after 0.7 seconds of waiting and present
        // after 0.9, so a full second is past that moment.
        run("wait 1");
    }
    bool dialogShown() { return active("@HomeManager.DailyRewardDialog"); }
    // The days whose current-day mark shows, e.g. "3".
    std::string markedDays() {
        // Marks are strung together, so two days marked at once, say 3 and 4, give "34" and fail a
        // comparison with a single day.
        std::string out;
        for (int day = 1; day <= 7; ++day)
            if (active("@HomeManager.DailyRewardDialog/#" + std::to_string(day) + "/#0")) out += std::to_string(day);
        return out;
    }
    // The marks a day shows: its own, none on day 7.
    static std::string marksOf(int day) { return day == 7 ? "" : std::to_string(day); }
    std::string storedDate() { return store().getString("OldDate", "(none)"); }
    int storedDay() { return store().getInt("WhichDay", -1); }
    // Whether the stored date is the moment the home screen was built (within the few
    // seconds since).
    bool dateIsNow() {
        SystemTime local;
        // A date that does not decode fails here. A date ahead of the clock gives a negative
        // difference and fails the range below, so only one from the last 3 seconds passes.
        if (!PrefsManager::decodeLocalDateCode(storedDate(), local)) return false;
        const auto since = clock->localNow() - local;
        return since >= std::chrono::seconds(0) && since < std::chrono::seconds(3);
    }
    void collect() { run("tap @HomeManager.DailyRewardDialog/#9"); }

    // Keeps the stored local dates independent of the machine's own zone. A test that needs
    // another zone creates a second one in its body before it stores a date.
    ScopedTimeZone zone{"UTC0"};
};

struct StoredDateCase {
    const char* name;
    enum Kind { Never, Ago, Raw } kind;
    long long hoursAgo;  // for Ago; negative lies ahead
    const char* raw;     // for Raw
    int storedDay;
    int offered;       // the day offered, 0 for none
    // Kept apart from offered because a date more than 48 hours ahead is replaced by the present
    // one although no day is offered.
    bool dateMovesToNow;
};

// GoogleTest picks this up by its name and argument type; without it a failure would list the
// struct's raw bytes.
void PrintTo(const StoredDateCase& c, std::ostream* os) { *os << c.name; }

class DailyRewardDates : public DailyReward, public ::testing::WithParamInterface<StoredDateCase> {};

TEST_P(DailyRewardDates, OfferAndStoredState) {
    const StoredDateCase& c = GetParam();
    switch (c.kind) {
        case StoredDateCase::Never: neverOffered(); break;
        case StoredDateCase::Ago: lastOffer(hours(c.hoursAgo), c.storedDay); break;
        case StoredDateCase::Raw:
            pendingStore->setString("OldDate", c.raw);
            pendingStore->setInt("WhichDay", c.storedDay);
            break;
    }
    const std::string before = pendingStore->getString("OldDate", "");
    start();
    toHome();
    run("wait 0.7");
    EXPECT_FALSE(dialogShown()) << "not before one second";
    run("wait 0.2");
    EXPECT_EQ(dialogShown(), c.offered != 0);
    if (c.offered != 0) {
        EXPECT_EQ(markedDays(), marksOf(c.offered));
        EXPECT_EQ(storedDay(), c.offered);
    } else {
        EXPECT_EQ(storedDay(), c.storedDay) << "the day stays";
    }
    if (c.dateMovesToNow) {
        EXPECT_TRUE(dateIsNow()) << storedDate();
    } else {
        EXPECT_EQ(storedDate(), before);
    }
}

// The cases sit an hour to either side of the limits. With day 3 stored, 23 hours give nothing, 25
// give day 4 and 49 give day 1; after 25 hours the stored days 7, 42 and -3 lead to day 1 as well.
// Ahead of the clock, 47 hours leave the date alone and 49 replace it.
INSTANTIATE_TEST_SUITE_P(
    Table, DailyRewardDates,
    ::testing::Values(StoredDateCase{"FirstRunOffersDayOne", StoredDateCase::Never, 0, "", 0, 1, true},
                      StoredDateCase{"After23HoursNothing", StoredDateCase::Ago, 23, "", 3, 0, false},
                      StoredDateCase{"After25HoursTheNextDay", StoredDateCase::Ago, 25, "", 3, 4, true},
                      StoredDateCase{"After47HoursTheNextDay", StoredDateCase::Ago, 47, "", 5, 6, true},
                      StoredDateCase{"After49HoursDayOneAgain", StoredDateCase::Ago, 49, "", 3, 1, true},
                      StoredDateCase{"AWeekLaterDayOneAgain", StoredDateCase::Ago, 24 * 7, "", 6, 1, true},
                      StoredDateCase{"AfterDaySixComesDaySeven", StoredDateCase::Ago, 25, "", 6, 7, true},
                      StoredDateCase{"AfterDaySevenComesDayOne", StoredDateCase::Ago, 25, "", 7, 1, true},
                      StoredDateCase{"ADayStoredOutsideTheCycleStartsAgain", StoredDateCase::Ago, 25, "", 42, 1, true},
                      StoredDateCase{"ANegativeStoredDayStartsAgain", StoredDateCase::Ago, 25, "", -3, 1, true},
                      // The clock was set back: nothing now, and nothing stored.
                      StoredDateCase{"AnHourAheadNothing", StoredDateCase::Ago, -1, "", 4, 0, false},
                      StoredDateCase{"FortySevenHoursAheadNothing", StoredDateCase::Ago, -47, "", 4, 0, false},
                      // Further ahead: a damaged value, the next offer 24 hours from now.
                      StoredDateCase{"FortyNineHoursAheadNothingAndTheWaitStartsNow", StoredDateCase::Ago, -49, "", 4,
                                     0, true},
                      StoredDateCase{"AYearAheadNothingAndTheWaitStartsNow", StoredDateCase::Ago, -24 * 365, "", 4, 0,
                                     true},
                      // A damaged value counts as a missed day.
                      StoredDateCase{"UnreadableTextIsAMissedDay", StoredDateCase::Raw, 0, "yesterday", 4, 1, true},
                      StoredDateCase{"ACodeWithoutTheLocalMarkIsAMissedDay", StoredDateCase::Raw, 0,
                                     "638700000000000000", 4, 1, true},
                      StoredDateCase{"ACodeBeyondTheCalendarIsAMissedDay", StoredDateCase::Raw, 0,
                                     "-1", 4, 1, true}),
    [](const auto& info) { return std::string(info.param.name); });

// Local times are compared, in the zone of the device.
TEST_F(DailyReward, FarFromUtc23HoursStillOfferNothing) {
    // POSIX zone strings count westward, so -14 means 14 hours ahead of UTC. If the stored date
    // were taken as UTC and the present as local time, 23 hours would look like 37 and bring an
    // offer.
    ScopedTimeZone kiribati("<+14>-14");
    lastOffer(hours(23), 2);
    homeAndOffer();
    EXPECT_FALSE(dialogShown());
}

TEST_F(DailyReward, FarFromUtc25HoursOfferTheNextDay) {
    ScopedTimeZone kiribati("<+14>-14");
    // The mix-up the other way round, a local date against a UTC present, would turn 25 hours into
    // 11 and hide the offer.
    lastOffer(hours(25), 2);
    homeAndOffer();
    EXPECT_TRUE(dialogShown());
    EXPECT_EQ(markedDays(), "3");
    EXPECT_TRUE(dateIsNow());
}

struct DayCase {
    int day;
    int diamonds;
    int keys;
};

void PrintTo(const DayCase& c, std::ostream* os) { *os << "day " << c.day; }

class DailyRewardPayments : public DailyReward, public ::testing::WithParamInterface<DayCase> {};

TEST_P(DailyRewardPayments, TheCollectButtonPaysTheDaysRewardOnceAndClosesTheDialog) {
    const DayCase& c = GetParam();
    // Stores the day before the wanted one. Day 1 is reached from day 7, since the cycle wraps,
    // and 25 hours keep the streak alive.
    lastOffer(hours(25), c.day == 1 ? 7 : c.day - 1);
    homeAndOffer();
    ASSERT_TRUE(dialogShown());
    ASSERT_EQ(markedDays(), marksOf(c.day));
    Ref<GameObject> icon(find("@HomeManager.DailyRewardDialog/#" + std::to_string(c.day) + "/#2"));
    ASSERT_TRUE(icon);
    clearEvents();
    collect();
    collect();  // a second tap while the dialog is still up
    EXPECT_EQ(ValueManager::Diamonds, 25 + c.diamonds);
    EXPECT_EQ(ValueManager::Keys, 2 + c.keys);
    EXPECT_EQ(PrefsManager::getDiamondsCount(), 25 + c.diamonds);
    EXPECT_EQ(PrefsManager::getTicketsCount(), 2 + c.keys);
    // One wallet event for each currency that changes: day 7 pays both and expects 2, the other
    // days 1. The second tap must add none.
    EXPECT_EQ(events->of("wallet").size(), (c.diamonds > 0 ? 1u : 0u) + (c.keys > 0 ? 1u : 0u));
    EXPECT_EQ(events->of("sound"),
              (std::vector<std::string>{R"({"player":"effect","name":"click"})", R"({"player":"effect","name":"click"})"}));
    // Three stages are told apart: the icon is gone by 0.6 seconds, the dialog by 1.1, and at 3.1
    // the 1.7 second delay of the pre-registration panel is well over.
    run("wait 0.6");
    EXPECT_FALSE(icon) << "the reward icon flew to its counter and is gone";
    EXPECT_TRUE(dialogShown());
    run("wait 0.5");
    EXPECT_FALSE(dialogShown());
    EXPECT_THAT(dialogs(), ElementsAre("DailyRewardDialog-"));
    run("wait 2");
    EXPECT_FALSE(active("@HomeManager.PreregistrationPanel")) << "no pre-registration reported";
}

// A full week pays 30 diamonds (3 + 7 + 15 + 5) and 9 keys (1 + 2 + 3 + 3). Days 1, 3 and 5 pay
// diamonds, days 2, 4 and 6 keys, and day 7 both.
INSTANTIATE_TEST_SUITE_P(Schedule, DailyRewardPayments,
                         ::testing::Values(DayCase{1, 3, 0}, DayCase{2, 0, 1}, DayCase{3, 7, 0}, DayCase{4, 0, 2},
                                           DayCase{5, 15, 0}, DayCase{6, 0, 3}, DayCase{7, 5, 3}),
                         [](const auto& info) { return "Day" + std::to_string(info.param.day); });

TEST_F(DailyReward, TheIconFliesToItsHeaderCounter) {
    lastOffer(hours(25), 3);  // day 4: Keys
    homeAndOffer();
    GameObject* icon = find("@HomeManager.DailyRewardDialog/#4/#2");
    GameObject* keys = find("@GlobalControls.MainHeader/#2");
    ASSERT_TRUE(icon && keys);
    const Vec3 from = icon->transform().position();
    const Vec3 to = keys->transform().position();
    collect();
    run("wait 0.25");
    const Vec3 mid = icon->transform().position();
    // A tenth of the way is allowed on each axis. The added 1 keeps an axis on which the icon
    // barely moves from needing an exact match.
    EXPECT_NEAR(mid.x, (from.x + to.x) / 2, std::abs(to.x - from.x) * 0.1f + 1);
    EXPECT_NEAR(mid.y, (from.y + to.y) / 2, std::abs(to.y - from.y) * 0.1f + 1);
}

TEST_F(DailyReward, TwoSimulatedDaysOfferDayOneThenDayTwoAndOnlyOnceADay) {
    neverOffered();
    homeAndOffer();
    ASSERT_TRUE(dialogShown());
    collect();
    run("wait 1.5");
    EXPECT_EQ(ValueManager::Diamonds, 28);
    // Leaves for a chapter and returns, because the stored date is looked at when the home screen
    // is built; advancing the clock on an open home screen would not test that.
    const std::string goAndComeBack =
        "tap @HomeManager.LastChapter/#5\nwait 0.2\ntap @HomeManager.BuyChapterDialog/#3\nwait 5.5\n"
        "tap @HomeManager.LoadingDialog/#12\nwait 1\ntap @MainManager.GoToHomeButton\nwait 0.2";

    // 90000 seconds are 25 hours: more than a day and less than two, so day 1 is followed by day
    // 2.
    run("clock +90000\n" + goAndComeBack);
    EXPECT_EQ(scenes().back(), "Start");
    clearEvents();
    run("wait 1");
    EXPECT_THAT(dialogs(), ElementsAre("DailyRewardDialog+"));
    EXPECT_EQ(markedDays(), "2");
    collect();
    run("wait 1.5");
    EXPECT_EQ(ValueManager::Keys, 3);

    clearEvents();
    run("clock +3600\n" + goAndComeBack + "\nwait 1.5");
    const std::vector<std::string> shown = dialogs();
    EXPECT_EQ(std::count(shown.begin(), shown.end(), "DailyRewardDialog+"), 0) << "one offer a day";
    EXPECT_EQ(storedDay(), 2);
}

// Setting the clock back a day and forward again earns no extra reward: the offer that lies
// ahead is not moved to the moment the clock was back.
TEST_F(DailyReward, SettingTheClockBackAndForthEarnsNothing) {
    lastOffer(-hours(24), 2);  // offered at a clock a day ahead of this launch
    homeAndOffer();
    EXPECT_FALSE(dialogShown());
    const std::string ahead = storedDate();
    const auto reopenHome = [this] {
        // Builds the home screen anew without a chapter in between; 1.2 seconds take it past the
        // moment of an offer.
        engine().scenes().loadScene("Start");
        run("wait 1.2");
    };
    // 86400 seconds bring the clock level with the stored date. Had the first launch moved that
    // date back to its own present, a full day would now seem to have passed and day 3 would be
    // offered.
    run("clock +86400");  // the clock forward again, to where it was
    reopenHome();
    EXPECT_FALSE(dialogShown()) << "less than a day since the real offer";
    EXPECT_EQ(storedDate(), ahead);
    EXPECT_EQ(ValueManager::Diamonds, 25);
    EXPECT_EQ(ValueManager::Keys, 2);
    run("clock +90000");
    reopenHome();
    EXPECT_TRUE(dialogShown()) << "a day after the real offer, the next day comes";
    EXPECT_EQ(storedDay(), 3);
}

// ---- pre-registration ----

TEST_F(DailyReward, AfterACollectionThePreregistrationPanelFollowsAndPaysTwoKeysOnce) {
    lastOffer(hours(25), 1);  // day 2: one Key
    homeAndOffer();
    run("host Preregistration x\nframes 1");
    collect();
    run("wait 1.6");
    EXPECT_FALSE(active("@HomeManager.PreregistrationPanel"));
    run("wait 0.15");
    EXPECT_TRUE(active("@HomeManager.PreregistrationPanel")) << "1.7 s after the collection";
    EXPECT_EQ(label("@HomeManager.PreregistrationPanel/#4"), "Here is your gift: 2 keys.");
    EXPECT_EQ(ValueManager::Keys, 3);
    Ref<GameObject> icon(find("@HomeManager.PreregistrationPanel/#1"));
    clearEvents();
    // Both taps come before the panel closes. The first takes the keys from 2 + 1 = 3 to 5, and
    // the second must not make it 7.
    run("tap @HomeManager.PreregistrationPanel/#2\ntap @HomeManager.PreregistrationPanel/#2");
    EXPECT_EQ(ValueManager::Keys, 5) << "two Keys, once";
    EXPECT_EQ(PrefsManager::getTicketsCount(), 5);
    run("wait 0.6");
    EXPECT_FALSE(icon) << "the Key flew to the panel's target";
    run("wait 0.5");
    EXPECT_THAT(dialogs(), ElementsAre("PreregistrationPanel-"));
    EXPECT_EQ(events->of("sound").size(), 2u) << "each tap clicks";
    EXPECT_TRUE(Ads::preregistrationReward) << "never cleared during a run";
}

TEST_F(DailyReward, OnDaySevenThePreregistrationPanelOpensOnceForBothCurrencies) {
    // Day 6 stored means day 7 is offered, which pays both currencies. Two payments must not bring
    // up two panels.
    lastOffer(hours(25), 6);
    homeAndOffer();
    run("host Preregistration x\nframes 1");
    clearEvents();
    collect();
    run("wait 1.8\ntap @HomeManager.PreregistrationPanel/#2\nwait 1.2");
    EXPECT_THAT(dialogs(), ElementsAre("DailyRewardDialog-", "PreregistrationPanel+", "PreregistrationPanel-"));
    EXPECT_EQ(ValueManager::Keys, 2 + 3 + 2);
    EXPECT_EQ(ValueManager::Diamonds, 25 + 5);
}

TEST_F(DailyReward, WithoutADailyCollectionThePreregistrationPanelDoesNotShow) {
    homeAndOffer();  // today's reward was offered already
    // Waits well beyond the 1.7 seconds the panel takes after a collection, so a panel triggered
    // by the message alone would be seen.
    run("host Preregistration x\nwait 3");
    EXPECT_FALSE(active("@HomeManager.PreregistrationPanel"));
    EXPECT_EQ(ValueManager::Keys, 2);
}

// ---- rating ----

TEST_F(DailyReward, TheRatingPanelsButtonsOnlyCloseIt) {
    start();
    toHome();
    for (int button : {4, 5, 6}) {
        clearEvents();
        run("tap Canvas/Rate");
        EXPECT_TRUE(active("@HomeManager.RateDialog"));
        run("tap @HomeManager.RateDialog/#" + std::to_string(button));
        EXPECT_FALSE(active("@HomeManager.RateDialog")) << "button " << button;
        EXPECT_THAT(dialogs(), ElementsAre("RateDialog+", "RateDialog-"));
        EXPECT_TRUE(hostCalls().empty()) << "the host is not asked to rate";
        EXPECT_EQ(events->of("sound").size(), 2u) << "the opening button and the closing one click";
    }
    // -1 is the default handed to getInt(), so reading it back shows that no answer was written
    // under the key.
    for (const char* key : {"RateClickYes", "RateClickNo", "RateClickLater"})
        EXPECT_EQ(store().getInt(key, -1), -1) << key << " was stored";
}

// ---- cross-promotion ----

class CrossPromo : public DailyReward {
protected:
    // Null when the pager is not found or carries no carousel, so callers assert before they use
    // it.
    ScrollSnapRect* carousel() {
        GameObject* pager = find("@HomeManager.CrossPromoViewPager");
        return pager ? pager->getComponent<ScrollSnapRect>() : nullptr;
    }
};

TEST_F(CrossPromo, TheEntriesAreMadeInOrderBeforeTheCarouselIsSetUpAndOpenTheirLinks) {
    start();
    toHome();
    GameObject* root = find("@HomeManager.CrossPromoRoot");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childCount(), 7u);
    for (std::size_t k = 0; k < 7; ++k)
        EXPECT_EQ(root->child(k)->child(0)->getComponent<Image>()->sprite.path(),
                  "images/ui/promo_" + std::to_string(k) + ".svg");
    ScrollSnapRect* snap = carousel();
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(snap->gameObject().activeInHierarchy());
    EXPECT_EQ(snap->_pageCount, 7);
    EXPECT_TRUE(snap->_showPageSelection);

    // Dragging left by 150 units turns to the next page, so the same tap target opens entry 0
    // first and entry 1 afterwards.
    run("tap @HomeManager.CrossPromoViewPager\ndrag 600 740 450 740 0.1\nwait 1\ntap @HomeManager.CrossPromoViewPager");
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{"https://storygame.example/more/club-nights",
                                                      "https://storygame.example/more/summer-at-the-lake"}));
    // The arrows turn a page each.
    run("tap Canvas/CrossPromo/Next\nwait 1\ntap @HomeManager.CrossPromoViewPager");
    EXPECT_EQ(openedUrls().back(), "https://storygame.example/more/snowed-in");
    // Two presses without a wait between them have to count as two pages, from entry 2 back to
    // entry 0.
    run("tap Canvas/CrossPromo/Previous\ntap Canvas/CrossPromo/Previous\nwait 1\ntap @HomeManager.CrossPromoViewPager");
    EXPECT_EQ(openedUrls().back(), "https://storygame.example/more/club-nights");
}

TEST_F(CrossPromo, WithoutASettingAnEntryUsesItsOwnLinkAndOnlyWebAddressesOpen) {
    // Settings are matched to entries by position. The second entry's setting wins over its own
    // link, and the third has none in the list, so its own link is used and then refused.
    pack.write("game.json", R"({"splashTime": 2.0, "crossPromoLinks": ["", "https://storygame.example/set"]})");
    pack.write("catalogs/cross_promo.json", R"({"type": "CrossPromoScriptable", "Items": [
        {"Template": "templates/cross_promo_item.json", "Img": "images/ui/promo_0.svg", "Link": "https://storygame.example/own"},
        {"Template": "templates/cross_promo_item.json", "Img": "images/ui/promo_1.svg", "Link": "https://storygame.example/ignored"},
        {"Template": "templates/cross_promo_item.json", "Img": "images/ui/promo_2.svg", "Link": "file:///etc/passwd"}]})");
    start();
    toHome();
    const std::string next = "\ndrag 600 740 450 740 0.1\nwait 1\ntap @HomeManager.CrossPromoViewPager";
    run("tap @HomeManager.CrossPromoViewPager" + next + next);
    EXPECT_EQ(openedUrls(), (std::vector<std::string>{"https://storygame.example/own", "https://storygame.example/set"}));
    const std::vector<std::string> problems = warnings();
    EXPECT_EQ(std::count_if(problems.begin(), problems.end(),
                            [](const std::string& w) { return w.find("file:///etc/passwd") != std::string::npos; }),
              1)
        << "the file address is refused with a message";
}

TEST_F(CrossPromo, AnEmptyCatalogueStillActivatesTheCarousel) {
    pack.write("catalogs/cross_promo.json", R"({"type": "CrossPromoScriptable", "Items": []})");
    start();
    toHome();
    ScrollSnapRect* snap = carousel();
    ASSERT_NE(snap, nullptr);
    EXPECT_TRUE(snap->gameObject().activeInHierarchy());
    EXPECT_EQ(snap->_pageCount, 0);
    EXPECT_FALSE(snap->_showPageSelection) << "seven marks for no page";
    // With no page to turn to, neither the passing time nor a drag may open a link or upset the
    // carousel.
    run("wait 8\ndrag 600 740 450 740 0.1\nwait 1");
    EXPECT_TRUE(openedUrls().empty());
}

}  // namespace
}  // namespace sg::test
