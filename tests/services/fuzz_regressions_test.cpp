// Every input that once made a fuzz target fail (fuzz/regressions/TARGET/) replayed through
// the same check, together with the pack's catalogues the fuzzers start from.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/fuzz_checks.h"

namespace sg::test {
namespace {

namespace fs = std::filesystem;

// An error on opening the folder goes into ec and leaves nothing to loop over, so an absent folder
// gives an empty list instead of an exception. Names that begin with a dot are skipped.
std::vector<std::pair<std::string, std::string>> inputsIn(const fs::path& folder) {
    std::vector<std::pair<std::string, std::string>> inputs;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        if (!entry.is_regular_file() || entry.path().filename().string().starts_with(".")) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        inputs.emplace_back(entry.path().filename().string(), bytes.str());
    }
    return inputs;
}

const fs::path source(SG_SOURCE_DIR);

TEST(FuzzRegressions, CatalogueParser) {
    auto inputs = inputsIn(source / "fuzz/regressions/catalogue");
    // This iterator takes no error code, so unlike inputsIn it throws when the folder cannot be
    // opened, and the test then fails instead of passing with nothing to check.
    for (const auto& entry : fs::recursive_directory_iterator(source / "content/Languages")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream bytes;
        bytes << in.rdbuf();
        // One character goes in front of the file's bytes: each catalogue is checked twice, as "0"
        // plus text and as "1" plus text.
        inputs.emplace_back(entry.path().string() + " (chapter)", "0" + bytes.str());
        inputs.emplace_back(entry.path().string() + " (interface)", "1" + bytes.str());
    }
    for (const auto& [name, input] : inputs) EXPECT_EQ(fuzz::checkCatalogue(input), std::nullopt) << name;
}

TEST(FuzzRegressions, FixDirrect) {
    // A single bench is built once and reused for all inputs.
    fuzz::FixDirrectBench bench;
    for (const auto& [name, input] : inputsIn(source / "fuzz/regressions/fixdirrect"))
        EXPECT_EQ(bench.check(input), std::nullopt) << name;
}

}  // namespace
}  // namespace sg::test
