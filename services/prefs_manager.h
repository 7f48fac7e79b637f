#pragma once
// The game's progress store: named accessors over the preference store, one per stored key,
// with the key's default. Every writing accessor writes and then flushes before it returns.
//
// The store and clock are process-wide and set by the app with use(). Without a store, reads
// give the defaults and writes are dropped (with a warning), so a unit can run without one.
//
// Keys a few other units read and write themselves are composed here too (key(), the key
// constants, paidChoiceKey()), so that every owner spells them the same way.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/clock.h"
#include "platform/preference_store.h"
#include "platform/ref.h"

namespace sg {

class PrefsManager {
public:
    static void use(PreferenceStore& store, const Clock& clock);
    static void resetStatics();

    // Chapter progress (N from 0).
    static void saveChapterCurrentPart(int Chapter, int WhatPart);
    static int getChapterCurrentPart(int Chapter);
    static void saveChapterCurrentNode(int Chapter, int WhatNode);
    static int getChapterCurrentNode(int Chapter);
    static void saveChapterPartsCount(int Chapter, int Count);
    static int getChapterPartsCount(int Chapter);
    // "ChapterLocked" + N holds 1 for an UNLOCKED chapter. Chapter 0 is never locked.
    static bool isChapterLocked(int Chapter);
    static void unlockChapter(int Chapter);
    static void lockChapter(int Chapter);
    static void setBuyedChapter(int position);
    static bool isBuyedChapter(int position);  // never true for chapter 0
    static bool isChapterFinished(int chapter);
    static void setChapterFinished(int chapter, bool status);
    static bool isRewardedForChapter(int chapter);
    static void setRewardedForChapter(int chapter, bool status);
    static void setLastClothForChapter(int chapter, int cloth);
    // The outfit stored for the chapter, else the one of the chapter before (one step back
    // only), else 0.
    static int getLastClothForChapter(int chapter);

    // Main character.
    static bool isMainCharacterSkinSelected();
    static void setMainCharacterSkinSelected();
    static void setMainCharacterSkin(int skin);
    static int getMainCharacterSkin();
    static void setWardrobe(int position);
    static int getWardrobe();
    static void setLastClothBeforeBad(int cloth);
    static int getLastClothBeforeBad();

    static void setSelectedLanguage(std::string_view language);
    static std::string getSelectedLanguage();

    // Wallet.
    static void setTicketsCount(int value);
    static int getTicketsCount();
    static void setDiamondsCount(int value);
    static int getDiamondsCount();

    // Wait before the next chapter: the start is stored as "2026-12-23T10:00:00Z".
    static void setTimerForNextChapter();
    // Now minus the stored start (negative when the start lies ahead). Empty when nothing is
    // stored or the stored text is not a time (the latter is logged).
    static std::optional<std::chrono::seconds> getTimerForNextChapter();
    // Keeps a wait of `length` over: a stored start not more than `length` ago moves back to a
    // second more than that (nothing stored, or nothing readable, is over already).
    static void keepTimerForNextChapterOver(std::chrono::seconds length);
    static void setTimerSpeedup();  // adds 1
    static void resetTimerSpeedup();
    static int getTimerSpeedup();

    // Daily reward: the local time of the last offer as a date code (see encodeLocalDateCode),
    // or the empty text when no reward was ever offered.
    static std::string getOldDateForDailyRewarad();
    static void setOldDateForDailyRewarad();

    // Rating answers; each writer has the name of its reader.
    static bool isRateClickNo();
    static void isRateClickNo(bool status);
    static bool isRateClickYes();
    static void isRateClickYes(bool status);
    static bool isRateClickLater();
    static void isRateClickLater(bool status);

    static bool isSoundEnable();
    static void setSoundEnable(bool status);

    // Community rewards.
    static bool isFacebookRewarded();
    static void setFacebookRewarded(bool status);
    static bool isInstagramRewarded();
    static void setInstagramRewarded(bool status);
    static bool isPinterestRewarded();
    static void setPinterestRewarded(bool status);
    static bool isYoutubeRewarded();
    static void setYoutubeRewarded(bool status);
    static bool isShareRewarded();
    static void setShareRewarded(bool status);
    static bool isCommunityRewarded(int position);
    static void setCommunityRewarded(bool status, int position);  // status first

    static bool isFirstOpenFirstChapter();
    static void setFirstOpenFirstChapter(bool status);
    static void setLastCombination(int position);
    static int getLastCombination();

    // --- Keys that their owners read and write directly ---

    // A composite key: the prefix directly followed by the decimal number ("Part" + 3 = "Part3").
    static std::string key(std::string_view prefix, int n);
    // "Chap" + N + "Part" + P + "Node" + D + "Choice" + I: 1 once that priced option was paid for
    // (only the value 1 counts; default 0).
    static std::string paidChoiceKey(int chapter, int part, int node, int choice);
    // "Wardrobe" + I: 1 once outfit I is owned (only 1 counts; default 0). Not the key "Wardrobe".
    static std::string ownedOutfitKey(int outfit);
    static constexpr std::string_view languageKey = "Language";  // device language, text
    static constexpr std::string_view languageDefault = "en";
    static constexpr std::string_view isSelectLangKey = "IsSelectLang";  // int, default 0
    static constexpr std::string_view whichDayKey = "WhichDay";          // int, default 0
    static constexpr std::string_view micOnKey = "MicOn";                // int, default 0

    // The store's own operations, for those keys: no flush of their own, the owner flushes.
    // Without a store they behave like the accessors (defaults, dropped writes).
    static int readInt(std::string_view key, int defaultValue);
    static std::string readString(std::string_view key, std::string_view defaultValue);
    static void writeInt(std::string_view key, int value);
    static void writeString(std::string_view key, std::string_view value);
    static bool flush();

    // --- The daily-reward date code ---
    // A local time as a signed 64-bit code: bits 0-61 the instant in UTC as 100 ns ticks since
    // 0001-01-01 (the local time taken back to UTC with `utcOffsetSeconds`; a negative count
    // wrapped by adding 2^62), bit 63 set and bit 62 clear to mark a local time. The decimal
    // text of such a code therefore starts with "-".
    static std::int64_t encodeLocalDateCode(SystemTime local, std::int64_t utcOffsetSeconds);
    static std::string formatLocalDateCode(SystemTime local, std::int64_t utcOffsetSeconds);
    // Reads a code written by formatLocalDateCode back as a local time in the clock's zone.
    // False, with `outLocal` untouched, when the text is not such a code.
    static bool decodeLocalDateCode(std::string_view text, const Clock& clock, SystemTime& outLocal);
    // The same with the clock given to use(); false without one.
    static bool decodeLocalDateCode(std::string_view text, SystemTime& outLocal);

private:
    static void putInt(std::string_view key, int value);  // write and flush
    static void putString(std::string_view key, std::string_view value);

    static Ref<PreferenceStore> store;
    static Ref<const Clock> clock;
};

}  // namespace sg
