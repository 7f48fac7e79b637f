/*
 * Checks the saved settings through a store that records each access and a clock that moves only
 * when told. A fixture connects both to the static PrefsManager before each test and disconnects
 * them afterwards; a test then writes through PrefsManager and looks into the inner store, or
 * plants a value there and reads it through PrefsManager. Tables cover the defaults, the writers
 * and the flags, and single tests cover fallbacks, a store or clock that has gone, the wait timer
 * and the daily-reward date code. Warnings are collected from the log, since bad or lost data is
 * reported there and not by exceptions.
 */
#include "services/prefs_manager.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_time_zone.h"

#include <cstdlib>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/log.h"
#include "platform/preference_store.h"

namespace sg {
namespace {
using test::ScopedTimeZone;

using std::chrono::microseconds;
using std::chrono::seconds;

// Text that does not parse is recorded as a test failure, but the function still returns, so the
// test goes on with whatever time holds.
SystemTime at(std::string_view iso) {
    SystemTime time;
    EXPECT_TRUE(parseIsoUtc(iso, time)) << iso;
    return time;
}


// A memory store that records what is done to it, in order: "get KEY", "set KEY", "flush".
class RecordingStore final : public PreferenceStore {
public:
    // The access is noted first and then passed on, so calls shows reads and writes in the order
    // they reach the store.
    int getInt(std::string_view key, int defaultValue) override {
        calls.push_back("get " + std::string(key));
        return inner->getInt(key, defaultValue);
    }
    std::string getString(std::string_view key, std::string_view defaultValue) override {
        calls.push_back("get " + std::string(key));
        return inner->getString(key, defaultValue);
    }
    void setInt(std::string_view key, int value) override {
        calls.push_back("set " + std::string(key));
        inner->setInt(key, value);
    }
    void setString(std::string_view key, std::string_view value) override {
        calls.push_back("set " + std::string(key));
        inner->setString(key, value);
    }
    // Notes the flush and reports success without passing it to the inner store, which needs none
    // for its values to be read back.
    bool flush() override {
        calls.push_back("flush");
        return true;
    }

    // Tests use this directly to plant or inspect values without leaving a trace in calls. It can
    // also be replaced by a fresh store in the middle of a test.
    std::unique_ptr<PreferenceStore> inner = makeMemoryPreferenceStore();
    std::vector<std::string> calls;
};

// Holds the store and the clock that PrefsManager is pointed at during a test. They belong to the
// fixture, and PrefsManager works with them without owning them.
class PrefsManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // setSink hands back the sink that was in use, which is kept so that TearDown can restore
        // it. Only entries at exactly the warning level are collected.
        previousSink_ = Log::setSink([this](LogLevel level, std::string_view message) {
            if (level == LogLevel::Warning) warnings.emplace_back(message);
        });
        PrefsManager::use(store, clock);
    }
    void TearDown() override {
        // Lets go of the store and the clock before the fixture's members are destroyed, so the
        // static state does not carry over into the next test.
        PrefsManager::resetStatics();
        Log::setSink(std::move(previousSink_));
    }
    // Looks for a part of the message, so a test can ask for a key in its quotes, such as
    // "DiamondsCount", without depending on the rest of the wording.
    bool warned(std::string_view fragment) const {
        for (const auto& w : warnings) {
            if (w.find(fragment) != std::string::npos) return true;
        }
        return false;
    }

    RecordingStore store;
    SimulatedClock clock{at("2026-12-23T10:00:00Z")};
    std::vector<std::string> warnings;

private:
    Log::Sink previousSink_;
};

// ---------------------------------------------------------------------------------------------
// Defaults of a fresh install.

struct DefaultCase {
    // The what text appears in the failure message, because all rows run inside one test. The
    // readers return int, so flags are converted to 0 or 1.
    const char* what;
    std::function<int()> read;
    int expected;
};

// Not every default is 0: a new player has 2 tickets and 25 diamonds, sound is on, the current
// node is -1, and chapter 0 is open while chapters 1 and 9 are locked. The same table is run again
// without a store, so the defaults cannot depend on one being present.
const DefaultCase defaults[] = {
    {"getChapterCurrentPart", [] { return PrefsManager::getChapterCurrentPart(3); }, 0},
    {"getChapterCurrentNode", [] { return PrefsManager::getChapterCurrentNode(3); }, -1},
    {"getChapterPartsCount", [] { return PrefsManager::getChapterPartsCount(3); }, 0},
    {"isChapterLocked(0)", [] { return int(PrefsManager::isChapterLocked(0)); }, 0},
    {"isChapterLocked(1)", [] { return int(PrefsManager::isChapterLocked(1)); }, 1},
    {"isChapterLocked(9)", [] { return int(PrefsManager::isChapterLocked(9)); }, 1},
    {"isBuyedChapter", [] { return int(PrefsManager::isBuyedChapter(2)); }, 0},
    {"isChapterFinished", [] { return int(PrefsManager::isChapterFinished(2)); }, 0},
    {"isRewardedForChapter", [] { return int(PrefsManager::isRewardedForChapter(2)); }, 0},
    {"getLastClothForChapter(0)", [] { return PrefsManager::getLastClothForChapter(0); }, 0},
    {"getLastClothForChapter(4)", [] { return PrefsManager::getLastClothForChapter(4); }, 0},
    {"isMainCharacterSkinSelected", [] { return int(PrefsManager::isMainCharacterSkinSelected()); }, 0},
    {"getMainCharacterSkin", [] { return PrefsManager::getMainCharacterSkin(); }, 0},
    {"getWardrobe", [] { return PrefsManager::getWardrobe(); }, 0},
    {"getLastClothBeforeBad", [] { return PrefsManager::getLastClothBeforeBad(); }, -1},
    {"getTicketsCount", [] { return PrefsManager::getTicketsCount(); }, 2},
    {"getDiamondsCount", [] { return PrefsManager::getDiamondsCount(); }, 25},
    {"getTimerSpeedup", [] { return PrefsManager::getTimerSpeedup(); }, 0},
    {"isRateClickNo", [] { return int(PrefsManager::isRateClickNo()); }, 0},
    {"isRateClickYes", [] { return int(PrefsManager::isRateClickYes()); }, 0},
    {"isRateClickLater", [] { return int(PrefsManager::isRateClickLater()); }, 0},
    {"isSoundEnable", [] { return int(PrefsManager::isSoundEnable()); }, 1},
    {"isFacebookRewarded", [] { return int(PrefsManager::isFacebookRewarded()); }, 0},
    {"isInstagramRewarded", [] { return int(PrefsManager::isInstagramRewarded()); }, 0},
    {"isPinterestRewarded", [] { return int(PrefsManager::isPinterestRewarded()); }, 0},
    {"isYoutubeRewarded", [] { return int(PrefsManager::isYoutubeRewarded()); }, 0},
    {"isShareRewarded", [] { return int(PrefsManager::isShareRewarded()); }, 0},
    {"isCommunityRewarded", [] { return int(PrefsManager::isCommunityRewarded(1)); }, 0},
    {"isFirstOpenFirstChapter", [] { return int(PrefsManager::isFirstOpenFirstChapter()); }, 1},
    {"getLastCombination", [] { return PrefsManager::getLastCombination(); }, 0},
};

TEST_F(PrefsManagerTest, AFreshInstallReadsTheDefaults) {
    for (const auto& c : defaults) EXPECT_EQ(c.read(), c.expected) << c.what;
    // These three do not return an int, so they cannot be rows of the table.
    EXPECT_EQ(PrefsManager::getSelectedLanguage(), "en");
    EXPECT_EQ(PrefsManager::getOldDateForDailyRewarad(), "");
    EXPECT_EQ(PrefsManager::getTimerForNextChapter(), std::nullopt);
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PrefsManagerTest, WithoutAStoreReadsGiveDefaultsAndWritesAreDroppedWithAWarning) {
    // Undoes what SetUp connected, which leaves PrefsManager with neither store nor clock.
    PrefsManager::resetStatics();
    for (const auto& c : defaults) EXPECT_EQ(c.read(), c.expected) << c.what;
    PrefsManager::setDiamondsCount(1000);
    PrefsManager::setSelectedLanguage("ar");
    PrefsManager::setTimerForNextChapter();
    EXPECT_TRUE(warned("\"DiamondsCount\""));
    EXPECT_TRUE(warned("\"SelectedLanguage\""));
    // The 1000 written above was dropped and not remembered anywhere: the reader still gives the
    // default.
    EXPECT_EQ(PrefsManager::getDiamondsCount(), 25);
    EXPECT_FALSE(PrefsManager::flush());
    // The fixture's store still exists but is no longer connected, so not one access may have
    // reached it.
    EXPECT_TRUE(store.calls.empty());
}

// PrefsManager is not told that the store goes away; it has to notice this itself. Inside the
// block 40 is read back, and after the block the same reader gives the default 25 and a write is
// dropped with a warning.
TEST_F(PrefsManagerTest, AStoreThatIsGoneCountsAsNoStore) {
    {
        RecordingStore shortLived;
        PrefsManager::use(shortLived, clock);
        PrefsManager::setDiamondsCount(40);
        EXPECT_EQ(PrefsManager::getDiamondsCount(), 40);
    }
    EXPECT_EQ(PrefsManager::getDiamondsCount(), 25);
    PrefsManager::setDiamondsCount(41);
    EXPECT_TRUE(warned("\"DiamondsCount\""));
}

// ---------------------------------------------------------------------------------------------
// Every writer: the exact key, the stored value, a flush after the write, and the reader.

struct WriteCase {
    // One writer with the exact key and number it must leave in the store, and the reader that
    // must return that number. The key is spelled out here and not built with PrefsManager::key,
    // so a changed spelling, which would orphan values already saved, makes the test fail.
    const char* what;
    std::function<void()> write;
    std::string key;
    int stored;
    std::function<int()> read;
};

// The rows run in this order on one store. That matters for setTimerSpeedup, which adds to the
// counter and gives 1 only because no earlier row has raised it. ChapterLocked holds 1 for an
// unlocked chapter, so its reader is negated. The -3 diamonds show that a negative count is stored
// as it is.
const WriteCase writes[] = {
    {"saveChapterCurrentPart", [] { PrefsManager::saveChapterCurrentPart(3, 2); }, "Part3", 2,
     [] { return PrefsManager::getChapterCurrentPart(3); }},
    {"saveChapterCurrentNode", [] { PrefsManager::saveChapterCurrentNode(12, 5); }, "Node12", 5,
     [] { return PrefsManager::getChapterCurrentNode(12); }},
    {"saveChapterPartsCount", [] { PrefsManager::saveChapterPartsCount(0, 9); }, "ChapterPartsCount0", 9,
     [] { return PrefsManager::getChapterPartsCount(0); }},
    {"unlockChapter", [] { PrefsManager::unlockChapter(2); }, "ChapterLocked2", 1,
     [] { return int(!PrefsManager::isChapterLocked(2)); }},
    {"lockChapter", [] { PrefsManager::lockChapter(2); }, "ChapterLocked2", 0,
     [] { return int(!PrefsManager::isChapterLocked(2)); }},
    {"setBuyedChapter", [] { PrefsManager::setBuyedChapter(6); }, "BuyedChapter_6", 1,
     [] { return int(PrefsManager::isBuyedChapter(6)); }},
    {"setChapterFinished true", [] { PrefsManager::setChapterFinished(1, true); }, "isChapterFinished1", 1,
     [] { return int(PrefsManager::isChapterFinished(1)); }},
    {"setChapterFinished false", [] { PrefsManager::setChapterFinished(1, false); }, "isChapterFinished1", 0,
     [] { return int(PrefsManager::isChapterFinished(1)); }},
    {"setRewardedForChapter", [] { PrefsManager::setRewardedForChapter(7, true); }, "isRewardedForChapter7", 1,
     [] { return int(PrefsManager::isRewardedForChapter(7)); }},
    {"setLastClothForChapter", [] { PrefsManager::setLastClothForChapter(2, 5); }, "lastClothForChapter2", 5,
     [] { return PrefsManager::getLastClothForChapter(2); }},
    {"setMainCharacterSkinSelected", [] { PrefsManager::setMainCharacterSkinSelected(); },
     "mainCharacterSkinSelected", 1, [] { return int(PrefsManager::isMainCharacterSkinSelected()); }},
    {"setMainCharacterSkin", [] { PrefsManager::setMainCharacterSkin(3); }, "MainCharacterSkin", 3,
     [] { return PrefsManager::getMainCharacterSkin(); }},
    {"setWardrobe", [] { PrefsManager::setWardrobe(4); }, "Wardrobe", 4, [] { return PrefsManager::getWardrobe(); }},
    {"setLastClothBeforeBad", [] { PrefsManager::setLastClothBeforeBad(12); }, "lastClothBeforeBad", 12,
     [] { return PrefsManager::getLastClothBeforeBad(); }},
    {"setTicketsCount", [] { PrefsManager::setTicketsCount(9); }, "TicketsCount", 9,
     [] { return PrefsManager::getTicketsCount(); }},
    {"setDiamondsCount", [] { PrefsManager::setDiamondsCount(-3); }, "DiamondsCount", -3,
     [] { return PrefsManager::getDiamondsCount(); }},
    {"setTimerSpeedup", [] { PrefsManager::setTimerSpeedup(); }, "TimerSpeedup", 1,
     [] { return PrefsManager::getTimerSpeedup(); }},
    {"resetTimerSpeedup", [] { PrefsManager::resetTimerSpeedup(); }, "TimerSpeedup", 0,
     [] { return PrefsManager::getTimerSpeedup(); }},
    {"isRateClickNo(true)", [] { PrefsManager::isRateClickNo(true); }, "RateClickNo", 1,
     [] { return int(PrefsManager::isRateClickNo()); }},
    {"isRateClickYes(true)", [] { PrefsManager::isRateClickYes(true); }, "RateClickYes", 1,
     [] { return int(PrefsManager::isRateClickYes()); }},
    {"isRateClickLater(true)", [] { PrefsManager::isRateClickLater(true); }, "RateClickLater", 1,
     [] { return int(PrefsManager::isRateClickLater()); }},
    {"setSoundEnable(false)", [] { PrefsManager::setSoundEnable(false); }, "SoundEnable", 0,
     [] { return int(PrefsManager::isSoundEnable()); }},
    {"setFacebookRewarded", [] { PrefsManager::setFacebookRewarded(true); }, "FacebookRewarded", 1,
     [] { return int(PrefsManager::isFacebookRewarded()); }},
    {"setInstagramRewarded", [] { PrefsManager::setInstagramRewarded(true); }, "InstagramRewarded", 1,
     [] { return int(PrefsManager::isInstagramRewarded()); }},
    {"setPinterestRewarded", [] { PrefsManager::setPinterestRewarded(true); }, "PinterestRewarded", 1,
     [] { return int(PrefsManager::isPinterestRewarded()); }},
    {"setYoutubeRewarded", [] { PrefsManager::setYoutubeRewarded(true); }, "YoutubeRewarded", 1,
     [] { return int(PrefsManager::isYoutubeRewarded()); }},
    {"setShareRewarded", [] { PrefsManager::setShareRewarded(true); }, "ShareRewarded", 1,
     [] { return int(PrefsManager::isShareRewarded()); }},
    {"setCommunityRewarded(status, position)", [] { PrefsManager::setCommunityRewarded(true, 3); },
     "communityRewarded3", 1, [] { return int(PrefsManager::isCommunityRewarded(3)); }},
    {"setFirstOpenFirstChapter(false)", [] { PrefsManager::setFirstOpenFirstChapter(false); },
     "FirstOpenFirstChapter", 0, [] { return int(PrefsManager::isFirstOpenFirstChapter()); }},
    {"setLastCombination", [] { PrefsManager::setLastCombination(8); }, "LastCombination", 8,
     [] { return PrefsManager::getLastCombination(); }},
};

TEST_F(PrefsManagerTest, EveryWriterStoresItsKeyAndFlushesBeforeReturning) {
    for (const auto& c : writes) {
        // Leaves only the accesses of the writer that runs next.
        store.calls.clear();
        c.write();
        ASSERT_FALSE(store.calls.empty()) << c.what;
        EXPECT_EQ(store.calls.back(), "flush") << c.what;
        // Guards the index below: with fewer than two entries, size() - 2 would wrap around to a
        // huge number.
        ASSERT_GE(store.calls.size(), 2u) << c.what;
        // Only the last two entries are compared, because a writer may read before it writes, as a
        // counter does. What matters is that the flush comes directly after the write.
        EXPECT_EQ(store.calls[store.calls.size() - 2], "set " + c.key) << c.what;
        // Read from the inner store with a default that no row uses, so a value that was never
        // written cannot pass as a right one.
        EXPECT_EQ(store.inner->getInt(c.key, -999), c.stored) << c.what;
        EXPECT_EQ(c.read(), c.stored) << c.what;
    }
    store.calls.clear();
    PrefsManager::setSelectedLanguage("ar");
    // Here the whole list is compared, so setting the language must not read anything first.
    EXPECT_EQ(store.calls, (std::vector<std::string>{"set SelectedLanguage", "flush"}));
    EXPECT_EQ(store.inner->getString("SelectedLanguage", ""), "ar");
    EXPECT_EQ(PrefsManager::getSelectedLanguage(), "ar");
}

// ---------------------------------------------------------------------------------------------
// Booleans: any non-zero value is true, except where only 1 counts.

struct FlagCase {
    // A stored key and the reader that turns its number into a flag.
    const char* key;
    std::function<bool()> read;
};

TEST_F(PrefsManagerTest, FlagsTreatAnyNonZeroValueAsTrue) {
    const FlagCase flags[] = {
        {"isChapterFinished4", [] { return PrefsManager::isChapterFinished(4); }},
        {"isRewardedForChapter4", [] { return PrefsManager::isRewardedForChapter(4); }},
        {"BuyedChapter_4", [] { return PrefsManager::isBuyedChapter(4); }},
        {"mainCharacterSkinSelected", [] { return PrefsManager::isMainCharacterSkinSelected(); }},
        {"RateClickNo", [] { return PrefsManager::isRateClickNo(); }},
        {"SoundEnable", [] { return PrefsManager::isSoundEnable(); }},
        {"communityRewarded2", [] { return PrefsManager::isCommunityRewarded(2); }},
        {"FirstOpenFirstChapter", [] { return PrefsManager::isFirstOpenFirstChapter(); }},
        {"ShareRewarded", [] { return PrefsManager::isShareRewarded(); }},
        // Unlocked is any value but 0.
        {"ChapterLocked4", [] { return !PrefsManager::isChapterLocked(4); }},
    };
    for (const auto& flag : flags) {
        // The negative values make sure that the readers test for "not 0" and not for "greater
        // than 0" or "equal to 1".
        for (const int value : {1, 2, -1, std::numeric_limits<int>::min()}) {
            // Written past PrefsManager, since its own setters would store only 0 or 1.
            store.inner->setInt(flag.key, value);
            EXPECT_TRUE(flag.read()) << flag.key << " = " << value;
        }
        store.inner->setInt(flag.key, 0);
        EXPECT_FALSE(flag.read()) << flag.key << " = 0";
    }
}

TEST_F(PrefsManagerTest, ChapterZeroIsNeverLockedNorBoughtWhateverTheStoreHolds) {
    EXPECT_FALSE(PrefsManager::isChapterLocked(0));
    // For another chapter a stored 0 means locked, so this would lock chapter 0 if the value were
    // looked at.
    store.inner->setInt("ChapterLocked0", 0);
    // Planting through the inner store leaves no entry, but the first read might have; clearing
    // makes the check below speak of the second read alone.
    store.calls.clear();
    EXPECT_FALSE(PrefsManager::isChapterLocked(0));
    EXPECT_TRUE(store.calls.empty()) << "the store is not consulted for chapter 0";

    // The same stored 1 counts for chapter 3 and is ignored for chapter 0.
    store.inner->setInt("BuyedChapter_0", 1);
    EXPECT_FALSE(PrefsManager::isBuyedChapter(0));
    store.inner->setInt("BuyedChapter_3", 1);
    EXPECT_TRUE(PrefsManager::isBuyedChapter(3));
}

TEST_F(PrefsManagerTest, TheOutfitOfAChapterFallsBackOneChapterOnly) {
    // A stored -1 means no outfit for the chapter itself, so chapter 5 with -1 takes the 3 of
    // chapter 4. The fallback value is returned as found: if chapter 4 holds -1, the result is -1
    // and chapter 3 is not tried. A stored 0 is a real outfit and stops the fallback.
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> stored;
        int chapter;
        int expected;
    };
    const Case cases[] = {
        {"nothing stored", {}, 5, 0},
        {"only the chapter before", {{"lastClothForChapter4", 7}}, 5, 7},
        {"only two chapters before", {{"lastClothForChapter3", 7}}, 5, 0},
        {"its own", {{"lastClothForChapter5", 2}, {"lastClothForChapter4", 7}}, 5, 2},
        {"its own is 0", {{"lastClothForChapter5", 0}, {"lastClothForChapter4", 7}}, 5, 0},
        {"its own is -1 (none)", {{"lastClothForChapter5", -1}, {"lastClothForChapter4", 3}}, 5, 3},
        {"the chapter before is -1", {{"lastClothForChapter4", -1}}, 5, -1},
        {"chapter 0 with nothing", {}, 0, 0},
        {"chapter 0 with its own", {{"lastClothForChapter0", 4}}, 0, 4},
        {"chapter 1 falls back to chapter 0", {{"lastClothForChapter0", 6}}, 1, 6},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty store, otherwise an outfit of the case before would be
        // found.
        store.inner = makeMemoryPreferenceStore();
        for (const auto& [key, value] : c.stored) store.inner->setInt(key, value);
        EXPECT_EQ(PrefsManager::getLastClothForChapter(c.chapter), c.expected) << c.what;
    }
}

// Despite its name, setTimerSpeedup adds one to the stored number, so two calls give 2.
TEST_F(PrefsManagerTest, TheSpeedUpCounterCountsAndResets) {
    PrefsManager::setTimerSpeedup();
    PrefsManager::setTimerSpeedup();
    EXPECT_EQ(store.inner->getInt("TimerSpeedup", 0), 2);
    PrefsManager::resetTimerSpeedup();
    EXPECT_EQ(PrefsManager::getTimerSpeedup(), 0);

    // A tampered counter at the top of the range stays there rather than overflowing.
    store.inner->setInt("TimerSpeedup", std::numeric_limits<int>::max());
    // At the largest int, adding one would be signed overflow, which is undefined in C++, so the
    // counter must stay where it is.
    PrefsManager::setTimerSpeedup();
    EXPECT_EQ(PrefsManager::getTimerSpeedup(), std::numeric_limits<int>::max());
}

// The number follows the name directly, with its sign if it is negative, and is not padded. In
// paidChoiceKey the order is chapter, part, node, choice.
TEST_F(PrefsManagerTest, ComposedKeysAreSpelledOneWay) {
    EXPECT_EQ(PrefsManager::key("Part", 3), "Part3");
    EXPECT_EQ(PrefsManager::key("communityRewarded", 10), "communityRewarded10");
    EXPECT_EQ(PrefsManager::key("Node", -1), "Node-1");
    EXPECT_EQ(PrefsManager::paidChoiceKey(1, 0, 12, 2), "Chap1Part0Node12Choice2");
    EXPECT_EQ(PrefsManager::ownedOutfitKey(0), "Wardrobe0");
}

// The worn outfit is stored under "Wardrobe", and ownership of outfit 0 under "Wardrobe0". The
// keys differ by one character, so each is written and the other checked to be unchanged.
TEST_F(PrefsManagerTest, TheWornOutfitAndOwnedOutfitZeroAreIndependent) {
    PrefsManager::setWardrobe(5);
    PrefsManager::writeInt(PrefsManager::ownedOutfitKey(0), 1);
    // writeInt does not flush, so the caller does it here.
    EXPECT_TRUE(PrefsManager::flush());
    EXPECT_EQ(PrefsManager::getWardrobe(), 5);
    PrefsManager::setWardrobe(0);
    EXPECT_EQ(PrefsManager::readInt(PrefsManager::ownedOutfitKey(0), 0), 1);
    EXPECT_EQ(store.inner->getInt("Wardrobe", -1), 0);
}

// writeInt and writeString only set the value, unlike the named setters, so several writes can
// share one flush. The caller must flush, or the values stay unwritten in a store that saves on
// flush.
TEST_F(PrefsManagerTest, DirectWritesLeaveTheFlushToTheirOwner) {
    store.calls.clear();
    PrefsManager::writeInt(PrefsManager::micOnKey, 1);
    PrefsManager::writeString(PrefsManager::languageKey, "ar");
    EXPECT_EQ(store.calls, (std::vector<std::string>{"set MicOn", "set Language"}));
    EXPECT_TRUE(PrefsManager::flush());
    EXPECT_EQ(store.calls.back(), "flush");
    EXPECT_EQ(PrefsManager::readString(PrefsManager::languageKey, PrefsManager::languageDefault), "ar");
    // Nothing was written under this key, so the default passed in comes back.
    EXPECT_EQ(PrefsManager::readInt(PrefsManager::whichDayKey, 0), 0);
}

// ---------------------------------------------------------------------------------------------
// The wait timer.

TEST_F(PrefsManagerTest, TheWaitStartIsWrittenAsIsoUtcWhateverTheZone) {
    // In December this zone is five hours behind UTC, so a start written in local time would read
    // 05:00 and not 10:00.
    ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
    // The 0.7 seconds must not appear in the text: the start is stored in whole seconds.
    clock.advance(microseconds(700000));
    PrefsManager::setTimerForNextChapter();
    EXPECT_EQ(store.inner->getString("TimerForNextChapter", ""), "2026-12-23T10:00:00Z");
    EXPECT_EQ(store.calls.back(), "flush");
}

TEST_F(PrefsManagerTest, TheWaitIsNowMinusTheStoredStart) {
    PrefsManager::setTimerForNextChapter();
    EXPECT_EQ(PrefsManager::getTimerForNextChapter(), seconds(0));
    // The wait is now 90.6 seconds and is cut to 90, not rounded to 91.
    clock.advance(seconds(90) + microseconds(600000));
    EXPECT_EQ(PrefsManager::getTimerForNextChapter(), seconds(90));
    clock.advance(std::chrono::hours(30));
    // Another 30 hours are 108000 seconds, which gives 108090 in all; the wait is not limited to a
    // day.
    EXPECT_EQ(PrefsManager::getTimerForNextChapter(), seconds(90 + 30 * 3600));

    // A start in the future (the clock was set back) gives a negative wait.
    clock.set(at("2026-12-23T09:59:00Z"));
    // The stored start is still 10:00:00 and the clock now says 09:59:00. The sign is kept, so a
    // caller must be ready for a wait below zero.
    EXPECT_EQ(PrefsManager::getTimerForNextChapter(), seconds(-60));

    // Fractional seconds written by another version still read.
    store.inner->setString("TimerForNextChapter", "2026-12-23T09:57:59.5Z");
    // From 09:57:59.5 to 09:59:00 are 60.5 seconds, again cut to 60.
    EXPECT_EQ(PrefsManager::getTimerForNextChapter(), seconds(60));
    EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(PrefsManagerTest, AnUnreadableWaitStartCountsAsNoneAndIsLogged) {
    // Two of the texts are local date formats and one is no date. The last has the right form but
    // month 13, so the form alone is not enough. The warning must quote the text that was refused.
    for (const char* text : {"12/23/2026 10:00:00 AM", "23.12.2026 10:00:00", "garbage", "2026-13-01T00:00:00Z"}) {
        warnings.clear();
        store.inner->setString("TimerForNextChapter", text);
        EXPECT_EQ(PrefsManager::getTimerForNextChapter(), std::nullopt) << text;
        EXPECT_TRUE(warned(text)) << text;
    }
    // Stored as the wrong kind: the store's warning names the key.
    warnings.clear();
    // A number under a key that is read as text gives the default, so there is no start to parse
    // and the result is again none.
    store.inner->setInt("TimerForNextChapter", 5);
    EXPECT_EQ(PrefsManager::getTimerForNextChapter(), std::nullopt);
    EXPECT_TRUE(warned("TimerForNextChapter"));
}

// The store outlives the block but the clock does not, so PrefsManager has a place to write and no
// time to write. It must leave the key absent and warn, and not store a made-up start.
TEST_F(PrefsManagerTest, WithoutAClockTheWaitStartIsNotWritten) {
    RecordingStore other;
    {
        SimulatedClock shortLived(at("2026-12-23T10:00:00Z"));
        PrefsManager::use(other, shortLived);
    }
    PrefsManager::setTimerForNextChapter();
    EXPECT_TRUE(warned("TimerForNextChapter"));
    // The default "absent" tells a key that was never written from one holding an empty text.
    EXPECT_EQ(other.inner->getString("TimerForNextChapter", "absent"), "absent");
}

// ---------------------------------------------------------------------------------------------
// The daily-reward date code.

TEST_F(PrefsManagerTest, TheDateCodeHasTheLocalTimeLayout) {
    // 2026-12-23T10:00:00Z is 639336168000000000 ticks after 0001-01-01; bit 63 marks local time.
    for (const char* zone : {"UTC0", "IST-5:30", "EST5EDT,M3.2.0,M11.1.0"}) {
        // The instant is stored as UTC ticks, a tick being 100 nanoseconds, so the three zones
        // must all give the same text.
        ScopedTimeZone scoped(zone);
        PrefsManager::setOldDateForDailyRewarad();
        const std::string text = PrefsManager::getOldDateForDailyRewarad();
        // This is the tick count with bit 63 set, read as a signed number: 639336168000000000 -
        // 9223372036854775808 = -8584035868854775808. The minus sign is therefore part of each
        // code with the local mark.
        EXPECT_EQ(text, "-8584035868854775808") << zone;
        const auto bits = static_cast<std::uint64_t>(std::stoll(text));
        // The top two bits are the mark: 2 is binary 10, bit 63 set and bit 62 clear.
        EXPECT_EQ(bits >> 62, 2u) << zone;
        // The lower 62 bits hold the ticks; the mask removes the mark.
        EXPECT_EQ(bits & ((std::uint64_t{1} << 62) - 1), 639336168000000000u) << zone;
    }
}

TEST_F(PrefsManagerTest, TheDateCodeReadsBackAsTheSameLocalTimeToTheTick) {
    // The zones include a half-hour offset and one from the southern hemisphere, whose summer time
    // covers December and not July, so both instants of 2026 are tried with and without summer
    // time.
    for (const char* zone : {"UTC0", "IST-5:30", "EST5EDT,M3.2.0,M11.1.0", "NZST-12NZDT,M9.5.0,M4.1.0/3"}) {
        ScopedTimeZone scoped(zone);
        // The fractions go down to one microsecond, which is ten ticks, so a loss of precision
        // would show. The instant in 1960 lies before the Unix epoch and gives a negative system
        // time.
        for (const char* instant : {"2026-12-23T10:00:00.123456Z", "2026-07-01T23:30:00.000001Z", "1960-02-29T12:00:00Z"}) {
            clock.set(at(instant));
            PrefsManager::setOldDateForDailyRewarad();
            SystemTime decoded;
            ASSERT_TRUE(PrefsManager::decodeLocalDateCode(PrefsManager::getOldDateForDailyRewarad(), decoded))
                << zone << " " << instant;
            // Decoding gives local wall-clock time and not UTC, so it is compared with localNow().
            EXPECT_EQ(decoded, clock.localNow()) << zone << " " << instant;
        }
    }
}

TEST_F(PrefsManagerTest, TheDateCodeIsReadInTheZoneOfTheReader) {
    std::string text;
    {
        ScopedTimeZone zone("IST-5:30");
        PrefsManager::setOldDateForDailyRewarad();
        text = PrefsManager::getOldDateForDailyRewarad();
    }
    // The code was written at 15:30 local time in the +05:30 zone. Since it holds UTC ticks, a
    // reader at UTC gets 10:00 and not 15:30.
    ScopedTimeZone zone("UTC0");
    SystemTime decoded;
    ASSERT_TRUE(PrefsManager::decodeLocalDateCode(text, clock, decoded));
    EXPECT_EQ(decoded, at("2026-12-23T10:00:00Z"));
}

TEST_F(PrefsManagerTest, ANegativeTickCountIsWrappedAndUnwrapped) {
    // Local 0001-01-01T01:00 at +05:30 lies before the first tick in UTC.
    ScopedTimeZone zone("IST-5:30");
    const SystemTime local = at("0001-01-01T01:00:00Z");
    // The second argument is the offset from UTC in seconds, here 19800 for +05:30.
    const std::int64_t code = PrefsManager::encodeLocalDateCode(local, 5 * 3600 + 1800);
    const auto bits = static_cast<std::uint64_t>(code);
    EXPECT_EQ(bits >> 62, 2u);
    // 01:00 local minus 05:30 is four and a half hours before the first tick, or -16200 seconds.
    // The lower 62 bits cannot hold a sign, so 2 to the power 62 is added to the negative tick
    // count.
    EXPECT_EQ(bits & ((std::uint64_t{1} << 62) - 1), (std::uint64_t{1} << 62) - std::uint64_t{16200} * 10'000'000);
    SystemTime decoded;
    ASSERT_TRUE(PrefsManager::decodeLocalDateCode(std::to_string(code), clock, decoded));
    // The decoder has to undo the wrap to arrive at 01:00 again; taken as it stands, the count
    // would be far beyond any valid date.
    EXPECT_EQ(decoded, local);
}

TEST_F(PrefsManagerTest, TextThatIsNoDateCodeIsRefused) {
    ScopedTimeZone zone("UTC0");
    // The rows below that extend or cut this text each change one thing, so their refusal comes
    // from that change alone.
    const std::string valid = PrefsManager::formatLocalDateCode(at("2026-12-23T10:00:00Z"), 0);
    // The whole text must be one signed 64-bit number with the local mark. Spaces at either end
    // are refused, an added digit goes beyond 64 bits, and a plus in place of the minus loses the
    // mark. The last row has the right mark, but its 3.5e18 ticks exceed the roughly 3.16e18 that
    // reach the end of the year 9999.
    const std::string cases[] = {
        "",
        "-",
        "abc",
        "639336168000000000",                                       // no local mark
        std::to_string((std::int64_t{1} << 62) | 639336168000000000),  // marked as UTC
        "-9223372036854775809",                                     // beyond 64 bits
        " " + valid,
        valid + " ",
        valid + "0",
        "+" + valid.substr(1),
        // Local mark with a tick count far past the year 9999.
        std::to_string(static_cast<std::int64_t>((std::uint64_t{1} << 63) | 3'500'000'000'000'000'000u)),
    };
    for (const auto& text : cases) {
        // Starts from a known time so that the check below can prove that a refused text leaves
        // the output untouched.
        SystemTime decoded = at("2000-01-01T00:00:00Z");
        EXPECT_FALSE(PrefsManager::decodeLocalDateCode(text, clock, decoded)) << "accepted: " << text;
        EXPECT_EQ(decoded, at("2000-01-01T00:00:00Z"));
    }
    SystemTime decoded;
    // The unchanged text is accepted, so the refusals above are not due to the base text or to the
    // clock.
    EXPECT_TRUE(PrefsManager::decodeLocalDateCode(valid, clock, decoded));
}

}  // namespace
}  // namespace sg
