// libFuzzer target: Arabic shaping and FixDirrect's word and row reordering on a real label.

#include <cstdint>
#include <cstdio>
#include <memory>

#include "fuzz/fuzz_checks.h"
#include "platform/log.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = [] {
        sg::Log::setSink([](sg::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    static auto bench = std::make_unique<sg::fuzz::FixDirrectBench>();
    if (auto problem = bench->check({reinterpret_cast<const char*>(data), size})) {
        std::fprintf(stderr, "fixdirrect: %s\n", problem->c_str());
        __builtin_trap();
    }
    return 0;
}
