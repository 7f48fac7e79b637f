// storygame: the game. A window by default; --headless runs on simulated time driven by a script.

#include <cstdlib>
#include <fstream>
#include <iostream>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "app/command_line.h"
#include "app/headless_run.h"

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Pictures come and go as blocks of megabytes: each its own mapping, given back to the
    // system when freed (glibc would otherwise raise the threshold and keep them in the heap).
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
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
