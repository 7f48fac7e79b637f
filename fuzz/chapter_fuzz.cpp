// libFuzzer target: the chapter file loader on the demo pack's game.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "fuzz/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto bench = std::make_unique<sg::fuzz::LoaderBench>();
    if (auto problem = bench->checkChapter({reinterpret_cast<const char*>(data), size})) {
        std::fprintf(stderr, "chapter: %s\n", problem->c_str());
        __builtin_trap();
    }
    return 0;
}
