// libFuzzer target: a chapter file played in the demo pack's chapter scene.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "fuzz/loader_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto bench = std::make_unique<sg::fuzz::ChapterPlayBench>();
    if (auto problem = bench->check({reinterpret_cast<const char*>(data), size})) {
        std::fprintf(stderr, "chapter play: %s\n", problem->c_str());
        __builtin_trap();
    }
    return 0;
}
