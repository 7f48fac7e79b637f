#pragma once
// The game's command line:
//   storygame [--content DIR]... [--save FILE] [--headless] [--script FILE] [--transcript FILE|-]
//             [--host desktop|none|script] [--clock 2026-12-23T10:00:00Z] [--chapter N]
//             [--shots DIR] [--size 720x1280]

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/clock.h"

namespace sg {

struct Options {
    std::vector<std::filesystem::path> content;  // empty: the bundled demo pack
    std::optional<std::filesystem::path> save;   // empty: $XDG_DATA_HOME/storygame/progress.db
    bool headless = false;
    std::optional<std::filesystem::path> script;
    std::optional<std::string> transcript;       // a file, or "-" for standard output
    std::optional<std::string> host;             // desktop, none or script
    std::optional<SystemTime> clock;
    std::optional<int> chapter;
    std::optional<std::filesystem::path> shots;
    int width = 720, height = 1280;
};

// Parses argv; on a mistake returns nothing and sets `error` to the message.
std::optional<Options> parseCommandLine(const std::vector<std::string>& args, std::string& error);
std::string usage();

}  // namespace sg
