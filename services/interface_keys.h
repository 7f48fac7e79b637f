#pragma once
// The interface texts the game's code puts on labels by key (the screens' own labels name their
// keys in the scene data). Every language's interface catalogue holds them; storylint checks
// that it does, the counted ones in every plural form of the language.

#include <array>
#include <string_view>

namespace sg::interfaceKey {

// Home screen. {0}: the chapter's number (its index + 1); {1}: the number of chapters.
inline constexpr std::string_view chapterHeading = "chapter_heading";  // detail dialog's heading: "Chapter {0}"
inline constexpr std::string_view chapterOfAll = "chapter_of_all";    // start dialog: "Chapter {0}/{1}"
inline constexpr std::string_view chapterNumber = "chapter_number";   // continue panel: "Chapter {0}"
inline constexpr std::string_view chapterLockedInfo = "chapter_locked_info";
inline constexpr std::string_view comingSoon = "coming_soon";
inline constexpr std::string_view chapterPrice = "chapter_price";    // counted: "{0} Key"
inline constexpr std::string_view preregistrationGift = "prereg_text";  // counted: "... {0} keys."
// Daily reward: the heading of day item {0}: "Day {0}".
inline constexpr std::string_view dailyRewardDay = "daily_reward_day";
// Chapter end: the noun under the reward's "+1".
inline constexpr std::string_view rewardDiamonds = "reward_diamonds";  // counted
// Dress room: the button of an outfit for sale, and of a free one.
inline constexpr std::string_view dressBuy = "dress_buy";
inline constexpr std::string_view dressFree = "dress_free";
// The drawer's about screen: "Version {0}", the game's version.
inline constexpr std::string_view aboutVersion = "about_version";
// The desktop host's stand-in for a rewarded video.
inline constexpr std::string_view videoTitle = "video_title";
inline constexpr std::string_view close = "shop_close";

struct CodeKey {
    std::string_view key;
    bool counted;  // one entry per plural form: key + ".one", ".few", ...
};

inline constexpr auto codeKeys = std::to_array<CodeKey>({
    {chapterHeading, false},
    {chapterOfAll, false},
    {chapterNumber, false},
    {chapterLockedInfo, false},
    {comingSoon, false},
    {dailyRewardDay, false},
    {chapterPrice, true},
    {preregistrationGift, true},
    {rewardDiamonds, true},
    {dressBuy, false},
    {dressFree, false},
    {aboutVersion, false},
    {videoTitle, false},
    {close, false},
});

}  // namespace sg::interfaceKey
