// Every input that once made a loader fuzz target fail (fuzz/regressions/TARGET/) replayed
// through the same check, together with the pack files and scripts the fuzzers start from.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "fuzz/loader_checks.h"

namespace sg::test {
namespace {

namespace fs = std::filesystem;

// Replays stored inputs through the loader checks and expects std::nullopt from each. inputsIn()
// gathers a folder's files as pairs of path and bytes, and most tests add shipped content to the
// regressions before feeding them in one by one. Where a test has a bench, all its inputs go
// through that same one. The path is printed on failure so that the input can be found.
const fs::path source(SG_SOURCE_DIR);

std::string contents(const fs::path& file) {
    // Binary mode keeps line endings and control bytes as stored. A file that cannot be opened
    // gives an empty string, not an error.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// name → input, for every file below `folder` whose name ends in `suffix`, with `prefix` put before it.
std::vector<std::pair<std::string, std::string>> inputsIn(const fs::path& folder, std::string_view suffix = "",
                                                          std::string_view prefix = "") {
    std::vector<std::pair<std::string, std::string>> inputs;
    // With an error code, a missing folder gives an empty list instead of an exception, so a test
    // that must have inputs asserts that itself.
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (!entry.is_regular_file() || name.starts_with(".") || !name.ends_with(suffix)) continue;
        inputs.emplace_back(entry.path().string(), std::string(prefix) + contents(entry.path()));
    }
    // Directory order is unspecified; sorting makes each run feed the inputs in the same order.
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

TEST(LoaderFuzzRegressions, ChapterFiles) {
    fuzz::LoaderBench bench;
    auto inputs = inputsIn(source / "fuzz/regressions/chapter");
    const auto chapters = inputsIn(source / "content/chapters", ".json");
    ASSERT_FALSE(chapters.empty());
    inputs.insert(inputs.end(), chapters.begin(), chapters.end());
    for (const auto& [name, input] : inputs) EXPECT_EQ(bench.checkChapter(input), std::nullopt) << name;
}

TEST(LoaderFuzzRegressions, ChapterFilesPlayed) {
    fuzz::ChapterPlayBench bench;
    auto inputs = inputsIn(source / "fuzz/regressions/chapter_play");
    inputs.emplace_back("content/chapters/chapter0.json", contents(source / "content/chapters/chapter0.json"));
    for (const auto& [name, input] : inputs) EXPECT_EQ(bench.check(input), std::nullopt) << name;
}

TEST(LoaderFuzzRegressions, SceneAndTemplateFiles) {
    fuzz::LoaderBench bench;
    auto inputs = inputsIn(source / "fuzz/regressions/object");
    // Scene seeds get a leading byte 0 and template seeds a leading byte 1, while regression
    // inputs are passed as stored. The zero needs std::string(1, '\0'), because the literal "\0"
    // would become an empty view and add no byte.
    for (const auto& seeds : {inputsIn(source / "content/scenes", ".json", std::string(1, '\0')),
                              inputsIn(source / "content/templates", ".json", "\1")}) {
        ASSERT_FALSE(seeds.empty());
        inputs.insert(inputs.end(), seeds.begin(), seeds.end());
    }
    for (const auto& [name, input] : inputs) EXPECT_EQ(bench.checkObjects(input), std::nullopt) << name;
}

TEST(LoaderFuzzRegressions, Scripts) {
    auto inputs = inputsIn(source / "fuzz/regressions/script");
    inputs.emplace_back("content/demo.script", contents(source / "content/demo.script"));
    for (const auto& [name, input] : inputs) EXPECT_EQ(fuzz::checkScript(input), std::nullopt) << name;
}

TEST(LoaderFuzzRegressions, DamagedStoreFiles) {
    fuzz::StoreBench bench;
    const auto inputs = inputsIn(source / "fuzz/regressions/store");
    ASSERT_FALSE(inputs.empty()) << "the saved store the fuzzer starts from is kept there";
    for (const auto& [name, input] : inputs) EXPECT_EQ(bench.check(input), std::nullopt) << name;
}

}  // namespace
}  // namespace sg::test
