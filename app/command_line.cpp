/*
 * Reads the arguments once from left to right into an Options value and stops at the first
 * mistake, leaving its message in `error`. Options with a value take it through one lambda that
 * also moves the loop index on, so a value is not read again as an option. A repeated option
 * overwrites its earlier value, except --content, whose directories add up in order.
 */
#include "app/command_line.h"

#include <charconv>

namespace sg {

std::string usage() {
    return "usage: storygame [--content DIR]... [--save FILE] [--headless] [--script FILE] [--transcript FILE|-]\n"
           "                 [--host desktop|none|script] [--clock 2026-12-23T10:00:00Z] [--chapter N]\n"
           "                 [--shots DIR] [--size 720x1280]\n";
}

namespace {
// Succeeds only when the whole text is a number that fits an int: "12x" stops at the x and fails,
// as do an empty text and a leading plus sign. "12x" has already put 12 into `out` by then, so
// callers must not use it after a failure.
bool parseInt(const std::string& text, int& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}
}  // namespace

std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error) {
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument whatever it looks like: "--save --headless" saves to a file
        // named "--headless" and leaves headless off. `arg` was bound before the index moves, so
        // the message still names the option.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--content") {
            auto v = value();
            if (!v) return std::nullopt;
            options.content.emplace_back(*v);
        } else if (arg == "--save") {
            auto v = value();
            if (!v) return std::nullopt;
            options.save = *v;
        } else if (arg == "--script") {
            auto v = value();
            if (!v) return std::nullopt;
            options.script = *v;
        } else if (arg == "--transcript") {
            auto v = value();
            if (!v) return std::nullopt;
            options.transcript = *v;
        } else if (arg == "--host") {
            auto v = value();
            if (!v) return std::nullopt;
            if (*v != "desktop" && *v != "none" && *v != "script") {
                error = "--host takes desktop, none or script, not '" + *v + "'";
                return std::nullopt;
            }
            options.host = *v;
        } else if (arg == "--clock") {
            auto v = value();
            if (!v) return std::nullopt;
            SystemTime t;
            if (!parseIsoUtc(*v, t)) {
                error = "--clock takes a UTC time like 2026-12-23T10:00:00Z, not '" + *v + "'";
                return std::nullopt;
            }
            options.clock = t;
        } else if (arg == "--chapter") {
            auto v = value();
            if (!v) return std::nullopt;
            int n = 0;
            // "-1" is a valid int, so the sign needs its own test; 0 passes.
            if (!parseInt(*v, n) || n < 0) {
                error = "--chapter takes a chapter number (0 or more), not '" + *v + "'";
                return std::nullopt;
            }
            options.chapter = n;
        } else if (arg == "--shots") {
            auto v = value();
            if (!v) return std::nullopt;
            options.shots = *v;
        } else if (arg == "--size") {
            auto v = value();
            if (!v) return std::nullopt;
            const auto x = v->find('x');
            int w = 0, h = 0;
            // The test for a missing x has to come first. For "720", npos + 1 wraps to 0, both
            // substrings would be the whole text, and it would pass as 720x720. "720x1280x2"
            // splits at the first x and fails on "1280x2".
            if (x == std::string::npos || !parseInt(v->substr(0, x), w) || !parseInt(v->substr(x + 1), h) || w < 1 ||
                h < 1 || w > 16384 || h > 16384) {
                error = "--size takes WIDTHxHEIGHT like 720x1280, not '" + *v + "'";
                return std::nullopt;
            }
            options.width = w;
            options.height = h;
        } else {
            error = "unknown option '" + arg + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop so that --script may stand before or after --headless.
    if (options.script && !options.headless) {
        error = "--script drives a headless run: add --headless";
        return std::nullopt;
    }
    return options;
}

}  // namespace sg
