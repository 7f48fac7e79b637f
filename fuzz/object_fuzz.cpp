// libFuzzer target: scene and template files loaded, instantiated and run for a few frames.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "fuzz/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto bench = std::make_unique<sg::fuzz::LoaderBench>();
    if (auto problem = bench->checkObjects({reinterpret_cast<const char*>(data), size})) {
        std::fprintf(stderr, "objects: %s\n", problem->c_str());
        __builtin_trap();
    }
    return 0;
}
