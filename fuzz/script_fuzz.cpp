// libFuzzer target: the headless runner's script parser.

#include <cstdint>
#include <cstdio>

#include "fuzz/loader_checks.h"

// Passes each fuzz input to checkScript as a byte range, and prints and traps on a reported
// problem so libFuzzer records that input.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto problem = sg::fuzz::checkScript({reinterpret_cast<const char*>(data), size})) {
        std::fprintf(stderr, "script: %s\n", problem->c_str());
        __builtin_trap();
    }
    return 0;
}
