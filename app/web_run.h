#pragma once
// The game in the browser (the web build's entry point runs it).

#include "app/command_line.h"

namespace sg {

// Starts the game on the page and returns; the browser drives its frames from then on. 0 when
// it runs, 2 for a problem with the options, 1 when it could not start.
int runWeb(const Options& options);

}  // namespace sg
