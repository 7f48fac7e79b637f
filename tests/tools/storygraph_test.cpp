// storygraph: the graph of a chapter's parts, choices and steps, and the program around it.

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "home/process_state.h"
#include "tests/support/engine_fixture.h"
#include "tools/authoring/graph.h"
#include "tools/authoring/pack.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

// Checks the Graphviz text that chapterGraph makes of fixture chapters, first in process and then
// through the built storygraph program. The in-process tests load layered pack directories with
// AuthoringPack, hand one chapter and its English texts to chapterGraph, and search the result for
// single nodes and edges. The program tests start the binary in a shell and look at its exit
// status and output. Both kinds use the base pack, so a change to it can break either.
const fs::path packs = fs::path(SG_SOURCE_DIR) / "tests/tools/packs";
const fs::path storygraph = fs::path(SG_BINARY_DIR) / "tools/storygraph";

// Draws one chapter of the packs, laid one over the other in the given order. An index that no
// loaded chapter has gives an empty string, which would pass a check that something is absent.
std::string graphOf(const std::vector<std::string>& layers, int chapterIndex) {
    resetProcessState();
    std::vector<fs::path> dirs;
    for (const auto& l : layers) dirs.push_back(packs / l);
    AuthoringPack pack(dirs);
    Findings findings;
    pack.loadChapters(findings);
    for (const auto& c : pack.chapters) {
        if (c.index != chapterIndex) continue;
        auto texts = pack.chapterTexts(c.index, "en");
        return chapterGraph(c, texts ? &*texts : nullptr);
    }
    return {};
}

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(Storygraph, DrawsPartsChoicesJumpsReturnsAndTheEnd) {
    const std::string dot = graphOf({"base"}, 0);
    // Parts with their first beats, texts through the English catalogue.
    EXPECT_TRUE(has(dot, "p0 [label=\"Part 0\\l[office]\\lDestiny: Hello there.\\lDestiny (thinks): What a day.\\l\"]")) << dot;
    // The choice with its question, answers and price, below its part.
    EXPECT_TRUE(has(dot, "c0 [shape=record")) << dot;
    EXPECT_TRUE(has(dot, "{Which way?|<a0> 0: Stairs|<a1> 1: Lift  [5 Diamonds]}")) << dot;
    // Edges name the ports of the record: c0:a1 leaves from cell a1 of choice c0. Two answers
    // without sub-parts take parts 1 and 2 as their branches, so both return at part 3.
    EXPECT_TRUE(has(dot, "p0 -> c0 [style=bold];"));
    EXPECT_TRUE(has(dot, "c0:a0 -> p1 [color=\"#b07000\"];"));
    EXPECT_TRUE(has(dot, "c0:a1 -> p2 [color=\"#b07000\", label=\"5 Diamonds\"];"));
    EXPECT_TRUE(has(dot, "p1 -> p3 [style=dashed, color=\"#2060b0\", label=\"return\"];"));
    EXPECT_TRUE(has(dot, "p2 -> p3 [style=dashed"));
    EXPECT_TRUE(has(dot, "start -> p0;"));
    EXPECT_TRUE(has(dot, "p3 -> end;"));
    EXPECT_FALSE(has(dot, "never played"));
}

TEST(Storygraph, SubChoicesAndPartsNeverPlayed) {
    const std::string good = graphOf({"base"}, 1);
    // Answer 1 branches to part 2, whose own choice takes the 2 sub-parts 3 and 4; reading goes on
    // at part 5, the first one after them.
    EXPECT_TRUE(has(good, "<a1> 1: Two  (sub-parts: 2)")) << good;
    EXPECT_TRUE(has(good, "c0:a1 -> p2"));
    EXPECT_TRUE(has(good, "c2:a0 -> p3"));
    EXPECT_TRUE(has(good, "c2:a1 -> p4"));
    EXPECT_TRUE(has(good, "p3 -> p5 [style=dashed"));
    EXPECT_TRUE(has(good, "p4 -> p5 [style=dashed"));

    const std::string broken = graphOf({"base", "subchoice_missing"}, 1);
    EXPECT_TRUE(has(broken, "p3 [label=\"Part 3\\lLeft it is.\\l(never played)\\l\", style=\"rounded,dashed,filled\""))
        << broken;
    // Without the choice in part 2 nothing leads to part 3, and part 2 itself returns to part 5.
    EXPECT_TRUE(has(broken, "p2 -> p5 [style=dashed")) << broken;
}

TEST(Storygraph, LabelsEscapeWhatGraphvizReads) {
    test::TempDir dir;
    dir.write("Languages/chapter1/local_en.txt",
              "msgid \"c0_q\"\nmsgstr \"Left | right? {or} <up>\"\n\nmsgid \"c0_hello\"\nmsgstr \"Say \\\"hi\\\"\"\n\n");
    resetProcessState();
    AuthoringPack pack(std::vector<fs::path>{packs / "base", dir.path()});
    Findings findings;
    pack.loadChapters(findings);
    auto texts = pack.chapterTexts(0, "en");
    const std::string dot = chapterGraph(pack.chapters.front(), &*texts);
    EXPECT_TRUE(has(dot, "{Left \\| right? \\{or\\} \\<up\\>|")) << dot;
    // The catalogue text keeps the backslashes written in the file, so each quote ends up behind
    // three of them in the label: two for the kept backslash, one for the quote.
    EXPECT_TRUE(has(dot, "Destiny: Say \\\\\\\"hi\\\\\\\"\\l")) << dot;
}

struct ProgramRun {
    int status = -1;
    std::string out;
};

ProgramRun run(const std::string& args) {
    ProgramRun r;
    FILE* pipe = popen((storygraph.string() + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return r;
    std::array<char, 4096> buffer{};
    while (std::size_t n = fread(buffer.data(), 1, buffer.size(), pipe)) r.out.append(buffer.data(), n);
    // The pipe is read to its end first, so the program cannot stall on a full pipe. pclose gives
    // a wait status, not an exit code; without a normal exit the result is -1.
    const int raw = pclose(pipe);
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return r;
}

TEST(StorygraphProgram, WritesDotOrSvg) {
    const std::string base = (packs / "base").string();
    const ProgramRun dot = run(base + " 1");
    EXPECT_EQ(dot.status, 0);
    EXPECT_TRUE(dot.out.starts_with("digraph \"chapter1\" {")) << dot.out;
    EXPECT_EQ(run(base + " chapters/chapter1.json").out, dot.out);

    test::TempDir dir;
    const fs::path svg = dir.path() / "chapter0.svg";
    const ProgramRun drawn = run("--svg " + svg.string() + " " + base + " 0");
    // scripts/setup installs Graphviz: without dot this fails.
    ASSERT_EQ(drawn.status, 0) << "is Graphviz's dot installed?";
    std::ifstream in(svg);
    std::stringstream s;
    s << in.rdbuf();
    EXPECT_TRUE(has(s.str(), "<svg")) << s.str().substr(0, 200);
    EXPECT_TRUE(has(s.str(), "Which way?"));
}

TEST(StorygraphProgram, RefusesWhatItCannotDraw) {
    const std::string base = (packs / "base").string();
    // Status 1 stands for a chapter the pack does not have, 2 for a command line that cannot be
    // used.
    EXPECT_EQ(run(base + " 7").status, 1);
    EXPECT_EQ(run(base).status, 2);
    EXPECT_EQ(run("--lang xx " + base + " 0").status, 2);
    const ProgramRun help = run("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(has(help.out, "SYNOPSIS"));
}

}  // namespace
}  // namespace sg
