// libFuzzer target: the text catalogue parser.

#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_checks.h"

// Turns a problem that checkCatalogue returns into a trap, since libFuzzer records an input as
// failing when the process crashes.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (auto problem = sg::fuzz::checkCatalogue({reinterpret_cast<const char*>(data), size})) {
        std::fprintf(stderr, "catalogue: %s\n", problem->c_str());
        __builtin_trap();
    }
    return 0;
}
