#pragma once
// The two ways the game runs: in a window, or headless on simulated time with a script.

#include <filesystem>

#include "app/command_line.h"

namespace sg {

// Exit status: 0 done, 2 a problem with the command line or the script, 1 anything else.
int runHeadless(const Options& options);
int runWindow(const Options& options);

// The bundled demo pack, and where saves go when --save is not given.
std::filesystem::path bundledContent();
std::filesystem::path defaultSavePath();
// The desktop host's analytics file: next to the save.
std::filesystem::path analyticsFileFor(const std::filesystem::path& save);

}  // namespace sg
