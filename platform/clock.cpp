/*
 * Supplies UTC and local time and converts between time points and ISO 8601 text. Local time is
 * the UTC instant shifted by the zone's offset at that instant, so daylight saving is taken into
 * account. Parsing keeps microseconds while formatting writes whole seconds, so a round trip loses
 * the fraction.
 */
#include "platform/clock.h"

#include <cstdio>
#include <ctime>

namespace sg {

namespace {

using std::chrono::floor;
using std::chrono::microseconds;
using std::chrono::seconds;

// Reads exactly `width` decimal digits at `pos`; false on anything else.
bool readDigits(std::string_view text, std::size_t pos, std::size_t width, int& out) {
    // Checked before any character is read, so callers may pass positions past the end. out
    // changes only on success.
    if (pos + width > text.size()) return false;
    int value = 0;
    for (std::size_t i = pos; i < pos + width; ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    out = value;
    return true;
}

}  // namespace

std::int64_t Clock::utcOffsetSeconds(SystemTime at) const {
    const std::time_t t = static_cast<std::time_t>(floor<seconds>(at.time_since_epoch()).count());
    // localtime_r is not required to look at TZ again; tzset makes a changed TZ count.
    ::tzset();
    std::tm local{};
    if (::localtime_r(&t, &local) == nullptr) return 0;
    // timegm reads the local wall-clock fields as if they were UTC, so the difference is the
    // offset: at t = 0 in a zone two hours ahead the fields say 02:00, giving 7200 - 0 = 7200.
    return static_cast<std::int64_t>(::timegm(&local)) - static_cast<std::int64_t>(t);
}

SystemTime Clock::localNow() const {
    const SystemTime now = utcNow();
    // The result is a wall-clock reading held in a UTC type, not a true instant; shifting it again
    // would count the offset twice.
    return now + seconds(utcOffsetSeconds(now));
}

SystemTime SystemClock::utcNow() const {
    return std::chrono::time_point_cast<microseconds>(std::chrono::system_clock::now());
}

bool parseIsoUtc(std::string_view text, SystemTime& out) {
    // YYYY-MM-DDTHH:MM:SS[.fraction][Z]
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // The length test stands before the first direct index, so short text is refused without
    // reading past its end.
    if (!readDigits(text, 0, 4, year) || text.size() < 19 || text[4] != '-' || !readDigits(text, 5, 2, month) ||
        text[7] != '-' || !readDigits(text, 8, 2, day) || text[10] != 'T' || !readDigits(text, 11, 2, hour) ||
        text[13] != ':' || !readDigits(text, 14, 2, minute) || text[16] != ':' || !readDigits(text, 17, 2, second)) {
        return false;
    }
    std::size_t pos = 19;
    std::int64_t micros = 0;
    if (pos < text.size() && text[pos] == '.') {
        ++pos;
        const std::size_t first = pos;
        // The first fraction digit is worth 100000 microseconds and each further one a tenth of
        // that: ".25" gives 200000 + 50000 = 250000.
        int scale = 100000;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
            // Digits past the sixth are below the clock's resolution and are dropped.
            micros += (text[pos] - '0') * scale;
            scale /= 10;
            ++pos;
        }
        // A point with no digits after it is refused.
        if (pos == first) return false;
    }
    if (pos < text.size() && text[pos] == 'Z') ++pos;
    if (pos != text.size()) return false;

    const std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // ok() knows month lengths and leap years, so 2023-02-29 fails. A leap second written as 60 is
    // refused too. out is still untouched here.
    if (!date.ok() || hour > 23 || minute > 59 || second > 59) return false;
    out = SystemTime(std::chrono::sys_days(date).time_since_epoch()) + std::chrono::hours(hour) +
          std::chrono::minutes(minute) + seconds(second) + microseconds(micros);
    return true;
}

std::string formatIsoUtc(SystemTime at) {
    // floor rounds towards the past even before 1970, keeping the time of day within 0 to 86399
    // seconds: half a second before the epoch prints as 1969-12-31T23:59:59Z.
    const auto wholeSeconds = floor<seconds>(at);
    const auto days = floor<std::chrono::days>(wholeSeconds);
    const std::chrono::year_month_day date{days};
    const std::chrono::hh_mm_ss time{wholeSeconds - days};
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02uT%02d:%02d:%02dZ", static_cast<int>(date.year()),
                  static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                  static_cast<int>(time.hours().count()), static_cast<int>(time.minutes().count()),
                  static_cast<int>(time.seconds().count()));
    return buffer;
}

}  // namespace sg
