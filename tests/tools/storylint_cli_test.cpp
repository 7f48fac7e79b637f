// The storylint program: its output format, --json, and its exit status.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Runs the built storylint program in a shell on fixture packs and the demo pack, and checks its
// standard output and exit status. The statuses expected here are 0 without errors, 1 with errors
// or, under --strict, with warnings, and 2 for a command line it refuses. What it writes to
// standard error is thrown away.
const fs::path packs = fs::path(SG_SOURCE_DIR) / "tests/tools/packs";
const fs::path storylint = fs::path(SG_BINARY_DIR) / "tools/storylint";

struct ProgramRun {
    int status = -1;
    std::string out;
};

// The shell splits args at blanks, which is how layered() passes two packs in one string. Status
// stays -1 if the pipe cannot be opened or the shell does not exit normally.
ProgramRun run(const std::string& args) {
    ProgramRun r;
    const std::string command = storylint.string() + " " + args + " 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

std::string layered(const char* fixture) {
    return (packs / "base").string() + " " + (packs / fixture).string();
}

TEST(StorylintProgram, PrintsFileLineAndMessageAndFailsOnErrors) {
    const ProgramRun clean = run((packs / "base").string());
    EXPECT_EQ(clean.status, 0);
    EXPECT_EQ(clean.out, "");

    const ProgramRun broken = run(layered("unknown_background"));
    EXPECT_EQ(broken.status, 1);
    // The printed path is that of the layer holding the file, not of the base pack below it.
    EXPECT_EQ(broken.out, (packs / "unknown_background/chapters/chapter0.json").string() +
                              ":4: unknown background 'ofice': catalogs/backgrounds.json has no template of that name\n");
}

// The bundled demo pack has nothing to report, warnings included.
TEST(StorylintProgram, FindsNothingInTheDemoPack) {
    const ProgramRun demo = run("--strict " + (fs::path(SG_SOURCE_DIR) / "content").string());
    EXPECT_EQ(demo.status, 0);
    EXPECT_EQ(demo.out, "");
}

TEST(StorylintProgram, WarningsFailOnlyWhenStrict) {
    const ProgramRun warned = run(layered("other_language"));
    EXPECT_EQ(warned.status, 0);
    EXPECT_NE(warned.out.find("local_de.txt:1: warning: 6 keys"), std::string::npos) << warned.out;
    EXPECT_EQ(run("--strict " + layered("other_language")).status, 1);
}

TEST(StorylintProgram, JsonListsTheFindings) {
    const ProgramRun r = run("--json " + layered("negative_price"));
    EXPECT_EQ(r.status, 1);
    const auto list = nlohmann::json::parse(r.out);
    // With a list of another length the test must stop here, as list[0] needs an entry.
    ASSERT_EQ(list.size(), 1u);
    // JSON gives the path inside the pack, where the plain output gives the full one.
    EXPECT_EQ(list[0]["path"], "chapters/chapter0.json");
    EXPECT_EQ(list[0]["line"], 5);
    EXPECT_EQ(list[0]["severity"], "error");
    EXPECT_EQ(list[0]["check"], "money");
}

TEST(StorylintProgram, RefusesABadCommandLine) {
    EXPECT_EQ(run("").status, 2);
    EXPECT_EQ(run("--frobnicate " + (packs / "base").string()).status, 2);
    EXPECT_EQ(run((packs / "no_such_pack").string()).status, 2);
    const ProgramRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("SYNOPSIS"), std::string::npos);
}

}  // namespace
