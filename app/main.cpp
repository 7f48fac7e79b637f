// storygame: the game. A window by default; --headless runs on simulated time driven by a script.

#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/command_line.h"
#include "app/headless_run.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = sg::parseCommandLine(args, error);
    if (!options) {
        std::cerr << "storygame: " << error << "\n" << sg::usage();
        return 2;
    }
    if (options->headless) return sg::runHeadless(*options);
    return sg::runWindow(*options);
}
