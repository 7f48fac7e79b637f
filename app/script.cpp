#include "app/script.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <set>
#include <sstream>

namespace sg {

namespace {

std::string stripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '#') continue;
        // Any blank the words are split at (">>" takes \r, \v and \f as blanks too) starts a token.
        const bool atTokenStart = i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1]));
        const bool digitFollows = i + 1 < line.size() && line[i + 1] >= '0' && line[i + 1] <= '9';
        if (atTokenStart && !digitFollows) return line.substr(0, i);
    }
    return line;
}

// The runner turns these into frame counts, clock steps and canvas points: bounded so that
// every one of them fits (a longer wait is better split; a day is 5 184 000 frames).
constexpr double maxSeconds = 86400;           // wait, idle, drag
constexpr double maxClockSeconds = 3.2e9;      // clock +S: about a hundred years
constexpr long long maxFrames = 86400LL * 60;  // frames
constexpr long long maxCount = 2147483647;     // play, choose
constexpr double maxCoordinate = 1e6;          // drag points, canvas units

bool isNumber(const std::string& s, double max, bool allowNegative = false) {
    if (s.empty()) return false;
    double value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && std::isfinite(value) &&
           (allowNegative ? value >= -max : value >= 0) && value <= max;
}

bool isCount(const std::string& s, long long max = maxCount) {
    long long value = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size() && value >= 0 && value <= max;
}

bool isCoordinate(const std::string& s) { return isNumber(s, maxCoordinate, true); }

// Checks the arguments of a command; an empty text means they are fine.
std::string checkArguments(const ScriptCommand& c) {
    const auto& a = c.args;
    auto count = [&](std::size_t min, std::size_t max) { return a.size() >= min && a.size() <= max; };
    const std::string& n = c.name;
    if (n == "wait") return count(1, 1) && isNumber(a[0], maxSeconds) ? "" : "wait takes seconds (a number from 0 to 86400)";
    if (n == "frames")
        return count(1, 1) && isCount(a[0], maxFrames) ? "" : "frames takes a number of frames (0 to 5184000)";
    if (n == "tap" || n == "tap?") return count(1, 1) ? "" : n + " takes 'story' or an object path";
    if (n == "choose" || n == "choose?") return count(1, 1) && isCount(a[0]) ? "" : n + " takes an answer number from 0";
    if (n == "back") return count(0, 0) ? "" : "back takes no arguments";
    if (n == "print") return count(1, 1) ? "" : "print takes an object path";
    if (n == "idle")
        return count(0, 1) && (a.empty() || isNumber(a[0], maxSeconds)) ? ""
                                                                         : "idle takes at most one number of seconds (0 to 86400)";
    if (n == "play") return count(0, 1) && (a.empty() || isCount(a[0])) ? "" : "play takes at most a number of taps";
    if (n == "host") return count(1, 2) ? "" : "host takes a callback name and at most one argument";
    if (n == "focus") return count(1, 1) && (a[0] == "lost" || a[0] == "gained") ? "" : "focus takes 'lost' or 'gained'";
    if (n == "clock")
        return count(1, 1) && a[0].size() > 1 && a[0][0] == '+' && isNumber(a[0].substr(1), maxClockSeconds)
                   ? ""
                   : "clock takes +SECONDS (at most 3.2e9)";
    if (n == "prefs") return count(2, 2) ? "" : "prefs takes a key and a value";
    if (n == "shot")
        return count(1, 1) && a[0].size() > 4 && a[0].ends_with(".png") ? "" : "shot takes a file name ending in .png";
    if (n == "drag")
        return count(5, 5) && isCoordinate(a[0]) && isCoordinate(a[1]) && isCoordinate(a[2]) && isCoordinate(a[3]) &&
                       isNumber(a[4], maxSeconds)
                   ? ""
                   : "drag takes X1 Y1 X2 Y2 SECONDS (points within 1e6, 0 to 86400 seconds)";
    return "unknown command '" + n + "'";
}

}  // namespace

bool parseScript(const std::string& text, std::vector<ScriptCommand>& out, ScriptError& error) {
    std::istringstream in(text);
    std::string raw;
    int lineNumber = 0;
    while (std::getline(in, raw)) {
        ++lineNumber;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        std::istringstream words(stripComment(raw));
        ScriptCommand command;
        command.line = lineNumber;
        if (!(words >> command.name)) continue;
        std::string word;
        if (command.name == "prefs") {
            // The value is the rest of the line, so texts may hold blanks.
            std::string key;
            words >> key;
            std::string rest;
            std::getline(words, rest);
            // Whatever separated the key (">>" skips every kind of blank) does not start the value.
            const auto start = rest.find_first_not_of(" \t\r\v\f");
            command.args.push_back(key);
            if (!key.empty() && start != std::string::npos) command.args.push_back(rest.substr(start));
        } else {
            while (words >> word) command.args.push_back(word);
        }
        if (std::string problem = checkArguments(command); !problem.empty()) {
            error = {lineNumber, problem};
            return false;
        }
        out.push_back(std::move(command));
    }
    return true;
}

double numberArgument(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

bool advancesTime(const ScriptCommand& c) {
    static const std::set<std::string> passive{"prefs", "clock", "host", "focus"};
    return !passive.contains(c.name);
}

}  // namespace sg
