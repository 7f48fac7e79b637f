/*
 * Checks reading and writing of UTC time text, and clocks that turn UTC into local time. The text
 * tests build their expected values from Unix seconds, so the parser is measured against plain
 * numbers, and the formatter is then checked both against fixed text and by reading its output
 * back. The offset test fixes the zone through the environment and uses a simulated clock, so its
 * results don't depend on the machine. Only the last test reads real time.
 */
#include "platform/clock.h"

#include <gtest/gtest.h>

#include "tests/support/scoped_time_zone.h"

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

namespace sg {
namespace {
using test::ScopedTimeZone;

using std::chrono::microseconds;
using std::chrono::seconds;

// The microseconds are added even when s is negative: (-1, 250000) is 0.75 s before 1970, which is
// written 23:59:59.25.
SystemTime unixSeconds(std::int64_t s, std::int64_t us = 0) { return SystemTime(seconds(s) + microseconds(us)); }


struct GoodText {
    const char* text;
    SystemTime expected;
};

TEST(ParseIsoUtc, ReadsEveryAcceptedForm) {
    const GoodText cases[] = {
        {"2026-12-23T10:00:00Z", unixSeconds(1798020000)},
        {"2026-12-23T10:00:00", unixSeconds(1798020000)},
        {"2026-12-23T10:00:00.5Z", unixSeconds(1798020000, 500000)},
        {"2026-12-23T10:00:00.000001Z", unixSeconds(1798020000, 1)},
        {"2026-12-23T10:00:00.1234569Z", unixSeconds(1798020000, 123456)},  // below a microsecond: dropped
        {"2024-02-29T23:59:59Z", unixSeconds(1709251199)},
        {"1970-01-01T00:00:00Z", unixSeconds(0)},
        {"1969-12-31T23:59:59.25Z", unixSeconds(-1, 250000)},
        {"0001-01-01T00:00:00Z", unixSeconds(-62135596800)},
        {"9999-12-31T23:59:59Z", unixSeconds(253402300799)},
    };
    for (const auto& c : cases) {
        SystemTime parsed;
        // Stops at the first failure, since parsed would hold no result worth comparing.
        ASSERT_TRUE(parseIsoUtc(c.text, parsed)) << c.text;
        EXPECT_EQ(parsed, c.expected) << c.text;
    }
}

TEST(ParseIsoUtc, RefusesAnythingElseAndLeavesTheResultAlone) {
    // Most cases are one step away from an accepted form, such as 29 February in 2026, which is
    // not a leap year. The last has an explicit length of 21 to keep the zero byte after the 20
    // valid characters, which would otherwise end the text unseen.
    const std::string_view cases[] = {
        "",
        "2026-12-23",
        "2026-12-23 10:00:00Z",
        "2026-12-23t10:00:00Z",
        "2026-12-23T10:00:00z",
        "2026-12-23T10:00:00ZZ",
        "2026-12-23T10:00:00Z ",
        " 2026-12-23T10:00:00Z",
        "2026-12-23T10:00:00.Z",
        "2026-12-23T10:00:00,5Z",
        "2026-12-23T10:00:00+01:00",
        "2026-12-23T10:00Z",
        "2026-1-23T10:00:00Z",
        "+026-12-23T10:00:00Z",
        "2026-13-01T00:00:00Z",
        "2026-00-10T00:00:00Z",
        "2026-02-29T00:00:00Z",
        "2026-04-31T00:00:00Z",
        "2026-12-00T00:00:00Z",
        "2026-12-23T24:00:00Z",
        "2026-12-23T10:60:00Z",
        "2026-12-23T10:00:60Z",
        "12/23/2026 10:00:00 AM",
        "23.12.2026 10:00:00",
        std::string_view("2026-12-23T10:00:00Z\0", 21),
    };
    for (const auto text : cases) {
        // A known value goes in first, so that a parser that writes some fields before it fails
        // would be noticed.
        SystemTime parsed = unixSeconds(42);
        EXPECT_FALSE(parseIsoUtc(text, parsed)) << "accepted: " << text;
        EXPECT_EQ(parsed, unixSeconds(42));
    }
}

TEST(FormatIsoUtc, WritesWholeSecondsThatReadBack) {
    EXPECT_EQ(formatIsoUtc(unixSeconds(1798020000)), "2026-12-23T10:00:00Z");
    EXPECT_EQ(formatIsoUtc(unixSeconds(1798020000, 999999)), "2026-12-23T10:00:00Z");
    // Half a second before 1970 must round down to 23:59:59. Cutting towards zero would give
    // midnight of 1970 instead.
    EXPECT_EQ(formatIsoUtc(unixSeconds(-1, 500000)), "1969-12-31T23:59:59Z");
    EXPECT_EQ(formatIsoUtc(unixSeconds(-62135596800)), "0001-01-01T00:00:00Z");
    // Includes 29 February 2000 (951782400) and a time before 1970 that is not on a day boundary.
    for (const std::int64_t s : {std::int64_t{0}, std::int64_t{951782400}, std::int64_t{1798020000}, std::int64_t{-86401}}) {
        SystemTime back;
        ASSERT_TRUE(parseIsoUtc(formatIsoUtc(unixSeconds(s)), back));
        EXPECT_EQ(back, unixSeconds(s));
    }
}

TEST(ClockOffset, FollowsTheTimeZoneOfTheEnvironment) {
    const SystemTime winter = unixSeconds(1798020000);  // 2026-12-23T10:00:00Z
    const SystemTime summer = unixSeconds(1784800800);  // 2026-07-23T10:00:00Z
    SimulatedClock clock(winter);
    {
        ScopedTimeZone zone("UTC0");
        EXPECT_EQ(clock.utcOffsetSeconds(winter), 0);
        EXPECT_EQ(clock.localNow(), winter);
    }
    {
        // In this notation the number counts hours west of UTC, so EST5 means -5 hours. The two
        // rules put summer time between March and November, which makes July -4.
        ScopedTimeZone zone("EST5EDT,M3.2.0,M11.1.0");
        EXPECT_EQ(clock.utcOffsetSeconds(winter), -5 * 3600);
        EXPECT_EQ(clock.utcOffsetSeconds(summer), -4 * 3600);
        // localNow shifts the time itself by the offset, so the formatter still ends it with Z
        // although it shows local time: 10:00 less 5 hours is 05:00.
        EXPECT_EQ(formatIsoUtc(clock.localNow()), "2026-12-23T05:00:00Z");
    }
    {
        // A negative number lies east of UTC, here by 5 h 30 min or 19800 s.
        ScopedTimeZone zone("IST-5:30");
        EXPECT_EQ(clock.utcOffsetSeconds(winter), 5 * 3600 + 1800);
        // The simulated clock moves on by exactly this amount, so the local time can be compared
        // for equality.
        clock.advance(microseconds(250));
        EXPECT_EQ(clock.localNow(), winter + microseconds(250) + seconds(5 * 3600 + 1800));
    }
}

TEST(SystemClock, ReadsTheMachinesTime) {
    const SystemClock clock;
    const auto difference = clock.utcNow() - std::chrono::system_clock::now();
    // The two clocks are read one after the other, so a gap is allowed for.
    EXPECT_LT(std::chrono::abs(difference), seconds(5));
}

}  // namespace
}  // namespace sg
