/*
 * Keeps the game's progress, wallet, timers and flags in a preference store, with the time taken
 * from a clock; both are set by use. Without a store, reads give their default and writes are
 * dropped with a warning. The put functions flush after each write, while the write functions
 * leave that to the caller. Most getters and setters are a key plus a default, so the default
 * decides what a new game looks like. The wait start is stored as UTC text and the daily reward
 * date as a 64-bit number, which the encode and decode functions convert.
 */
#include "services/prefs_manager.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "platform/log.h"

namespace sg {

Ref<PreferenceStore> PrefsManager::store;
Ref<const Clock> PrefsManager::clock;

namespace {

// A tick is 100 nanoseconds, counted from the start of the year 1.
constexpr std::int64_t ticksPerMicrosecond = 10;
constexpr std::int64_t ticksPerSecond = 10'000'000;
constexpr std::int64_t ticksPerDay = ticksPerSecond * 86'400;
constexpr std::int64_t unixEpochTicks = 621'355'968'000'000'000;  // 0001-01-01 to 1970-01-01
constexpr std::int64_t maxTicks = 3'155'378'975'999'999'999;      // 9999-12-31 23:59:59.9999999
// The tick count fills the low 62 bits of a date code and the top bit marks local time. maxTicks
// lies well below this ceiling, so a negative count wrapped to just under it cannot be mistaken
// for an ordinary date.
constexpr std::int64_t ticksCeiling = std::int64_t{1} << 62;
constexpr std::uint64_t localKindBit = std::uint64_t{1} << 63;
constexpr std::uint64_t ticksMask = (std::uint64_t{1} << 62) - 1;

constexpr std::string_view timerForNextChapterKey = "TimerForNextChapter";

int asInt(bool status) { return status ? 1 : 0; }

// Rounds down where plain division rounds towards zero: -15 by 10 gives -2, not -1. Times before
// 1970 are negative and need this. The divisor must be positive.
std::int64_t floorDivide(std::int64_t value, std::int64_t divisor) {
    const std::int64_t quotient = value / divisor;
    return (value % divisor != 0 && value < 0) ? quotient - 1 : quotient;
}

}  // namespace

void PrefsManager::use(PreferenceStore& newStore, const Clock& newClock) {
    store = Ref<PreferenceStore>(newStore);
    clock = Ref<const Clock>(newClock);
}

void PrefsManager::resetStatics() {
    store.reset();
    clock.reset();
}

// --- Store access ---

int PrefsManager::readInt(std::string_view key, int defaultValue) {
    return store ? store->getInt(key, defaultValue) : defaultValue;
}

std::string PrefsManager::readString(std::string_view key, std::string_view defaultValue) {
    return store ? store->getString(key, defaultValue) : std::string(defaultValue);
}

void PrefsManager::writeInt(std::string_view key, int value) {
    if (!store) {
        Log::warning("no preference store: the write of \"" + std::string(key) + "\" is dropped");
        return;
    }
    store->setInt(key, value);
}

void PrefsManager::writeString(std::string_view key, std::string_view value) {
    if (!store) {
        Log::warning("no preference store: the write of \"" + std::string(key) + "\" is dropped");
        return;
    }
    store->setString(key, value);
}

// False without a store, otherwise the store's own answer.
bool PrefsManager::flush() { return store && store->flush(); }

// Without a store the write has already logged its warning, so the flush is passed over silently.
void PrefsManager::putInt(std::string_view key, int value) {
    writeInt(key, value);
    if (store) store->flush();
}

void PrefsManager::putString(std::string_view key, std::string_view value) {
    writeString(key, value);
    if (store) store->flush();
}

// The number follows the prefix directly: key("Part", 3) is "Part3". These strings are the saved
// format, so changing a prefix loses sight of the values stored under it.
std::string PrefsManager::key(std::string_view prefix, int n) {
    std::string composed(prefix);
    composed += std::to_string(n);
    return composed;
}

// For example "Chap1Part2Node3Choice4". The words between the numbers keep chapter 1, part 12
// apart from chapter 11, part 2.
std::string PrefsManager::paidChoiceKey(int chapter, int part, int node, int choice) {
    return key("Chap", chapter) + key("Part", part) + key("Node", node) + key("Choice", choice);
}

// Shares its prefix with the plain "Wardrobe" entry of setWardrobe; the number at the end keeps
// the two apart.
std::string PrefsManager::ownedOutfitKey(int outfit) { return key("Wardrobe", outfit); }

// --- Chapter progress ---

void PrefsManager::saveChapterCurrentPart(int Chapter, int WhatPart) { putInt(key("Part", Chapter), WhatPart); }
int PrefsManager::getChapterCurrentPart(int Chapter) { return readInt(key("Part", Chapter), 0); }
void PrefsManager::saveChapterCurrentNode(int Chapter, int WhatNode) { putInt(key("Node", Chapter), WhatNode); }
// -1 means that no node has been saved, as 0 can be stored as a node.
int PrefsManager::getChapterCurrentNode(int Chapter) { return readInt(key("Node", Chapter), -1); }

void PrefsManager::saveChapterPartsCount(int Chapter, int Count) {
    putInt(key("ChapterPartsCount", Chapter), Count);
}
int PrefsManager::getChapterPartsCount(int Chapter) { return readInt(key("ChapterPartsCount", Chapter), 0); }

// Chapter 0 is open whatever is stored. For the others a missing entry reads as 0, which means
// locked, so a chapter opens only once unlockChapter has written 1.
bool PrefsManager::isChapterLocked(int Chapter) {
    if (Chapter == 0) return false;
    return readInt(key("ChapterLocked", Chapter), 0) == 0;
}
void PrefsManager::unlockChapter(int Chapter) { putInt(key("ChapterLocked", Chapter), 1); }
void PrefsManager::lockChapter(int Chapter) { putInt(key("ChapterLocked", Chapter), 0); }

void PrefsManager::setBuyedChapter(int position) { putInt(key("BuyedChapter_", position), 1); }
// Chapter 0 never counts as bought, even if its entry has been written.
bool PrefsManager::isBuyedChapter(int position) {
    return position != 0 && readInt(key("BuyedChapter_", position), 0) != 0;
}

bool PrefsManager::isChapterFinished(int chapter) { return readInt(key("isChapterFinished", chapter), 0) != 0; }
void PrefsManager::setChapterFinished(int chapter, bool status) {
    putInt(key("isChapterFinished", chapter), asInt(status));
}

bool PrefsManager::isRewardedForChapter(int chapter) {
    return readInt(key("isRewardedForChapter", chapter), 0) != 0;
}
void PrefsManager::setRewardedForChapter(int chapter, bool status) {
    putInt(key("isRewardedForChapter", chapter), asInt(status));
}

void PrefsManager::setLastClothForChapter(int chapter, int cloth) { putInt(key("lastClothForChapter", chapter), cloth); }
// Falls back by one chapter and no further. With nothing stored for chapter 3 and 7 stored for
// chapter 2, chapter 3 gives 7; with neither stored it gives 0. Chapter 0 has no predecessor and
// gives 0 straight away.
int PrefsManager::getLastClothForChapter(int chapter) {
    const int own = readInt(key("lastClothForChapter", chapter), -1);
    if (own != -1) return own;
    if (chapter - 1 < 0) return 0;
    return readInt(key("lastClothForChapter", chapter - 1), 0);
}

// --- Main character ---

bool PrefsManager::isMainCharacterSkinSelected() { return readInt("mainCharacterSkinSelected", 0) != 0; }
void PrefsManager::setMainCharacterSkinSelected() { putInt("mainCharacterSkinSelected", 1); }
void PrefsManager::setMainCharacterSkin(int skin) { putInt("MainCharacterSkin", skin); }
int PrefsManager::getMainCharacterSkin() { return readInt("MainCharacterSkin", 0); }
void PrefsManager::setWardrobe(int position) { putInt("Wardrobe", position); }
int PrefsManager::getWardrobe() { return readInt("Wardrobe", 0); }
void PrefsManager::setLastClothBeforeBad(int cloth) { putInt("lastClothBeforeBad", cloth); }
// -1 tells "nothing remembered" from outfit 0.
int PrefsManager::getLastClothBeforeBad() { return readInt("lastClothBeforeBad", -1); }

void PrefsManager::setSelectedLanguage(std::string_view language) { putString("SelectedLanguage", language); }
std::string PrefsManager::getSelectedLanguage() { return readString("SelectedLanguage", "en"); }

// --- Wallet ---

void PrefsManager::setTicketsCount(int value) { putInt("TicketsCount", value); }
// A new game owns 2 tickets and, below, 25 diamonds. These amounts exist only as read defaults
// until a setter stores a count.
int PrefsManager::getTicketsCount() { return readInt("TicketsCount", 2); }
void PrefsManager::setDiamondsCount(int value) { putInt("DiamondsCount", value); }
int PrefsManager::getDiamondsCount() { return readInt("DiamondsCount", 25); }

// --- Wait timer ---

void PrefsManager::setTimerForNextChapter() {
    if (!clock) {
        Log::warning("no clock: the write of \"TimerForNextChapter\" is dropped");
        return;
    }
    putString(timerForNextChapterKey, formatIsoUtc(clock->utcNow()));
}

// Empty means that no wait can be measured, which is not the same as zero seconds elapsed. Part
// seconds are cut off, so 59.9 seconds count as 59. The result is negative if the clock now stands
// before the stored start.
std::optional<std::chrono::seconds> PrefsManager::getTimerForNextChapter() {
    const std::string stored = readString(timerForNextChapterKey, "");
    if (stored.empty()) return std::nullopt;
    SystemTime start;
    if (!parseIsoUtc(stored, start)) {
        Log::warning("the stored wait start \"" + stored + "\" is not a time; it counts as no wait start");
        return std::nullopt;
    }
    if (!clock) {
        Log::warning("no clock: the wait since \"" + stored + "\" cannot be measured");
        return std::nullopt;
    }
    return std::chrono::duration_cast<std::chrono::seconds>(clock->utcNow() - start);
}

// Moves the stored start back so that a running wait counts as over. With a length of 3600 seconds
// and 600 elapsed, the start becomes 3601 seconds ago. The extra second is needed because only an
// elapsed time greater than the length is over. A wait already over, or none at all, is left as it
// is.
void PrefsManager::keepTimerForNextChapterOver(std::chrono::seconds length) {
    const std::optional<std::chrono::seconds> elapsed = getTimerForNextChapter();
    if (!elapsed || *elapsed > length || !clock) return;
    putString(timerForNextChapterKey, formatIsoUtc(clock->utcNow() - length - std::chrono::seconds(1)));
}

void PrefsManager::setTimerSpeedup() {
    const int taken = getTimerSpeedup();
    // Stops at the largest int, since adding 1 there would overflow.
    putInt("TimerSpeedup", taken < std::numeric_limits<int>::max() ? taken + 1 : taken);
}
void PrefsManager::resetTimerSpeedup() { putInt("TimerSpeedup", 0); }
int PrefsManager::getTimerSpeedup() { return readInt("TimerSpeedup", 0); }

// --- Daily reward ---

std::string PrefsManager::getOldDateForDailyRewarad() { return readString("OldDate", ""); }

void PrefsManager::setOldDateForDailyRewarad() {
    if (!clock) {
        Log::warning("no clock: the write of \"OldDate\" is dropped");
        return;
    }
    const SystemTime utc = clock->utcNow();
    // The offset is taken for the same instant that is stored. Local time and offset must belong
    // together, because the encoder subtracts the offset again to get back to UTC.
    const std::int64_t offset = clock->utcOffsetSeconds(utc);
    putString("OldDate", formatLocalDateCode(utc + std::chrono::seconds(offset), offset));
}

// Packs a local time into one number: its UTC ticks with the top bit set. Local 1970-01-01 02:00
// at an offset of 7200 seconds gives 621355968000000000 UTC ticks. With the top bit the signed
// result is negative, -8602016068854775808.
std::int64_t PrefsManager::encodeLocalDateCode(SystemTime local, std::int64_t utcOffsetSeconds) {
    // Clamped to the years 1 to 9999 first, which also keeps the arithmetic below in range.
    const std::int64_t micros = local.time_since_epoch().count();
    constexpr std::int64_t minMicros = -unixEpochTicks / ticksPerMicrosecond;
    constexpr std::int64_t maxMicros = (maxTicks - unixEpochTicks) / ticksPerMicrosecond;
    const std::int64_t localTicks =
        std::clamp(micros, minMicros, maxMicros) * ticksPerMicrosecond + unixEpochTicks;
    const std::int64_t offsetTicks = std::clamp<std::int64_t>(utcOffsetSeconds, -86'400, 86'400) * ticksPerSecond;
    std::int64_t utcTicks = localTicks - offsetTicks;
    // Local midnight on the first day of the year 1 at an offset of 3600 seconds gives
    // -36000000000 ticks. Adding the ceiling keeps such a count within the low 62 bits, clear of
    // the marker bit.
    if (utcTicks < 0) utcTicks += ticksCeiling;
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(utcTicks) | localKindBit);
}

std::string PrefsManager::formatLocalDateCode(SystemTime local, std::int64_t utcOffsetSeconds) {
    return std::to_string(encodeLocalDateCode(local, utcOffsetSeconds));
}

// Reverses encodeLocalDateCode, with the offset taken from the given clock rather than from the
// code, which does not hold it. The same code therefore gives another local time in another zone.
// outLocal is written only on success.
bool PrefsManager::decodeLocalDateCode(std::string_view text, const Clock& zone, SystemTime& outLocal) {
    std::int64_t code = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), code);
    // The whole text has to be a number: "12x", a trailing blank and a value too large for 64 bits
    // are all refused.
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return false;
    const auto bits = static_cast<std::uint64_t>(code);
    // A code without the marker bit, such as any positive number, is refused.
    if ((bits & localKindBit) == 0) return false;
    std::int64_t utcTicks = static_cast<std::int64_t>(bits & ticksMask);
    if (utcTicks > ticksCeiling - ticksPerDay) utcTicks -= ticksCeiling;  // undo the wrap of a negative count
    // UTC may lie up to a day outside the valid years, because the encoder allows offsets of up to
    // a day. The local time itself gets the exact check below.
    if (utcTicks < -ticksPerDay || utcTicks > maxTicks + ticksPerDay) return false;
    // Ticks are finer than the microseconds of SystemTime, so the remainder is rounded down, for
    // dates before 1970 as well.
    const SystemTime utc{std::chrono::microseconds(floorDivide(utcTicks - unixEpochTicks, ticksPerMicrosecond))};
    const std::int64_t localTicks = utcTicks + zone.utcOffsetSeconds(utc) * ticksPerSecond;
    if (localTicks < 0 || localTicks > maxTicks) return false;
    outLocal = SystemTime(std::chrono::microseconds(floorDivide(localTicks - unixEpochTicks, ticksPerMicrosecond)));
    return true;
}

// Uses the shared clock as the zone; without one the code counts as unreadable and outLocal stays
// as it was.
bool PrefsManager::decodeLocalDateCode(std::string_view text, SystemTime& outLocal) {
    if (!clock) {
        Log::warning("no clock: a date code cannot be read");
        return false;
    }
    return decodeLocalDateCode(text, *clock, outLocal);
}

// --- Rating, sound, community ---

bool PrefsManager::isRateClickNo() { return readInt("RateClickNo", 0) != 0; }
void PrefsManager::isRateClickNo(bool status) { putInt("RateClickNo", asInt(status)); }
bool PrefsManager::isRateClickYes() { return readInt("RateClickYes", 0) != 0; }
void PrefsManager::isRateClickYes(bool status) { putInt("RateClickYes", asInt(status)); }
bool PrefsManager::isRateClickLater() { return readInt("RateClickLater", 0) != 0; }
void PrefsManager::isRateClickLater(bool status) { putInt("RateClickLater", asInt(status)); }

// Sound is on until a 0 is stored.
bool PrefsManager::isSoundEnable() { return readInt("SoundEnable", 1) != 0; }
void PrefsManager::setSoundEnable(bool status) { putInt("SoundEnable", asInt(status)); }

bool PrefsManager::isFacebookRewarded() { return readInt("FacebookRewarded", 0) != 0; }
void PrefsManager::setFacebookRewarded(bool status) { putInt("FacebookRewarded", asInt(status)); }
bool PrefsManager::isInstagramRewarded() { return readInt("InstagramRewarded", 0) != 0; }
void PrefsManager::setInstagramRewarded(bool status) { putInt("InstagramRewarded", asInt(status)); }
bool PrefsManager::isPinterestRewarded() { return readInt("PinterestRewarded", 0) != 0; }
void PrefsManager::setPinterestRewarded(bool status) { putInt("PinterestRewarded", asInt(status)); }
bool PrefsManager::isYoutubeRewarded() { return readInt("YoutubeRewarded", 0) != 0; }
void PrefsManager::setYoutubeRewarded(bool status) { putInt("YoutubeRewarded", asInt(status)); }
bool PrefsManager::isShareRewarded() { return readInt("ShareRewarded", 0) != 0; }
void PrefsManager::setShareRewarded(bool status) { putInt("ShareRewarded", asInt(status)); }

// One flag per position, such as "communityRewarded2". They are separate entries from the named
// flags above, so setting one kind leaves the other unchanged.
bool PrefsManager::isCommunityRewarded(int position) { return readInt(key("communityRewarded", position), 0) != 0; }
void PrefsManager::setCommunityRewarded(bool status, int position) {
    putInt(key("communityRewarded", position), asInt(status));
}

// True until false has been stored, so a new game counts as not yet having opened the first
// chapter.
bool PrefsManager::isFirstOpenFirstChapter() { return readInt("FirstOpenFirstChapter", 1) != 0; }
void PrefsManager::setFirstOpenFirstChapter(bool status) { putInt("FirstOpenFirstChapter", asInt(status)); }
void PrefsManager::setLastCombination(int position) { putInt("LastCombination", position); }
int PrefsManager::getLastCombination() { return readInt("LastCombination", 0); }

}  // namespace sg
