// The branch explorer: the paths it plans through a chapter's choices, and what the real game
// does on them, played headless.

#include <gtest/gtest.h>

#include <filesystem>

#include "home/process_state.h"
#include "tools/authoring/explorer.h"
#include "tools/authoring/pack.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

// Has to stay above `layers`, which reads it while being built: namespace-scope objects of one
// source file are initialised in the order they are defined.
const fs::path packs = fs::path(SG_SOURCE_DIR) / "tests/tools/packs";
// The demo pack gives the fixture chapters a real stage to play on.
const std::vector<fs::path> layers{fs::path(SG_SOURCE_DIR) / "content", packs / "explore"};

// Loads all chapters of the layers and keeps the shape of the one whose index matches. The process
// state is reset before and after, so neither an earlier test nor this load leaks into what runs
// next. The findings are dropped and an unknown index gives a default shape, so a failed load
// shows only as a plan that differs from the expected one.
ChapterShape shapeOf(int chapter) {
    resetProcessState();
    AuthoringPack pack(layers);
    Findings findings;
    pack.loadChapters(findings);
    ChapterShape shape;
    for (const auto& c : pack.chapters)
        if (c.index == chapter) shape = ChapterShape::of(c);
    resetProcessState();
    return shape;
}

using Ending = PlannedPath::Ending;

// The four fields the plan tests compare, with a defaulted equality so that whole lists can be
// checked in one expectation. `mergePart` is -1 on a path that does not merge.
struct Planned {
    std::vector<int> answers;
    std::vector<int> parts;
    Ending ending;
    int mergePart;
    bool operator==(const Planned&) const = default;
};

// Keeps the order planPaths gives, so the expected lists below check the order of the paths as
// well as their contents.
std::vector<Planned> planned(const ChapterShape& shape) {
    std::vector<Planned> out;
    for (const auto& p : planPaths(ChapterFlow(shape))) out.push_back({p.answers, p.parts, p.ending, p.mergePart});
    return out;
}

TEST(Explorer, PlansPlainSubChoiceAndDeadBranches) {
    // Part 0: answers a, b, c (parts 1, 2, 3); part 3's choice offers nothing. Part 4: d
    // (part 5) and e (part 6, whose choice leads to 7 or 8); all continue at 9.
    const auto paths = planned(shapeOf(1));
    // Answers are indices, and the paths come depth first with the lowest answer first. A merging
    // path's parts stop short of the part where it joins: {1} plays 0 and 2 and would go on at 4,
    // which the first path has already read from, so 4 appears only as its merge part.
    const std::vector<Planned> expected{
        {{0, 0}, {0, 1, 4, 5, 9}, Ending::End, -1},
        {{0, 1, 0}, {0, 1, 4, 6, 7, 9}, Ending::End, -1},
        // Same part, same signals as the path before (the sub-position is 6 on both).
        {{0, 1, 1}, {0, 1, 4, 6, 8}, Ending::Merges, 9},
        {{1}, {0, 2}, Ending::Merges, 4},
        {{2}, {0, 3}, Ending::Stops, -1},
    };
    EXPECT_EQ(paths, expected);
}

// With nothing to pick the plan still holds one path, whose answer list is empty.
TEST(Explorer, PlansOnePathThroughAChapterWithoutChoices) {
    EXPECT_EQ(planned(shapeOf(0)), (std::vector<Planned>{{{}, {0, 1}, Ending::End, -1}}));
}

// Uses the same layers as shapeOf, so a planned path and a played run with the same chapter index
// are about the same chapter.
ExploreOptions optionsFor(int chapter, int jobs = 1) {
    ExploreOptions options;
    options.packs = layers;
    options.chapter = chapter;
    options.jobs = jobs;
    return options;
}

TEST(Explorer, PlaysAChapterToItsEndOnTheGame) {
    std::string error;
    auto report = explore(optionsFor(0), error);
    // Has to be an assertion that ends the test, because the report is dereferenced right after
    // it; the error text tells why there is none.
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->runs.size(), 1u);
    const PathRun& run = report->runs.front();
    EXPECT_EQ(run.outcome, PathRun::Outcome::End) << run.detail;
    EXPECT_EQ(run.parts, (std::vector<int>{0, 1}));
    // A loose lower bound: it shows that game time passed on the way to the end, without tying the
    // test to the exact pacing.
    EXPECT_GT(run.simulatedSeconds, 1.0);
    EXPECT_TRUE(report->partsNeverPlayed.empty());
}

TEST(Explorer, LeavesADressRoomWithItsFollowUpQuestionAndReadsOn) {
    std::string error;
    auto report = explore(optionsFor(3), error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->runs.size(), 1u);
    EXPECT_EQ(report->runs.front().outcome, PathRun::Outcome::End) << report->runs.front().detail;
}

// A path that gets stuck is not a failure of explore itself: a report still comes back, and the
// trouble shows in the run's outcome, in a detail naming the part and node, and in clean().
TEST(Explorer, FindsAPathThatGetsStuck) {
    std::string error;
    auto report = explore(optionsFor(2), error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->runs.size(), 1u);
    EXPECT_EQ(report->runs.front().outcome, PathRun::Outcome::Stuck);
    EXPECT_NE(report->runs.front().detail.find("part 0 node 1"), std::string::npos) << report->runs.front().detail;
    EXPECT_FALSE(report->clean());
}

// Every chapter of the demo pack: every path reaches the end (or merges) and every part is played.
TEST(Explorer, PlaysEveryPartOfTheDemoChapters) {
    resetProcessState();
    AuthoringPack pack({fs::path(SG_SOURCE_DIR) / "content"});
    Findings findings;
    pack.loadChapters(findings);
    std::vector<int> chapters;
    // Chapters with a negative index are left out; the others are explored one by one under that
    // index.
    for (const auto& c : pack.chapters)
        if (c.index >= 0) chapters.push_back(c.index);
    resetProcessState();
    // Without this an empty list would skip the loop and the test would pass having played
    // nothing.
    ASSERT_FALSE(chapters.empty());
    for (int chapter : chapters) {
        SCOPED_TRACE("chapter " + std::to_string(chapter));
        ExploreOptions options;
        options.packs = {fs::path(SG_SOURCE_DIR) / "content"};
        options.chapter = chapter;
        options.jobs = 4;
        std::string error;
        auto report = explore(options, error);
        ASSERT_TRUE(report) << error;
        for (const auto& run : report->runs)
            EXPECT_TRUE(run.outcome == PathRun::Outcome::End || run.outcome == PathRun::Outcome::Merged)
                << outcomeName(run.outcome) << ": " << run.detail;
        // Coverage is counted over all runs together, since a merged run stops early and leaves
        // the remaining parts to the run it joined.
        EXPECT_TRUE(report->partsNeverPlayed.empty());
        EXPECT_TRUE(report->answersNeverOffered.empty());
    }
}

// Counts that lead before the choice or past the chapter: the plan follows the game, which
// reports each and goes on after the choice's branches or ends the chapter.
TEST(Explorer, FollowsTheGameWhereCountsDoNotFitTheChapter) {
    std::string error;
    auto report = explore(optionsFor(4), error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->runs.size(), 3u);
    // One entry per run: the second answer ends the chapter straight from part 0, while the other
    // two play one more part first.
    const std::vector<std::vector<int>> parts{{0, 1}, {0}, {0, 3}};
    for (std::size_t i = 0; i < parts.size(); ++i) {
        const PathRun& run = report->runs[i];
        EXPECT_EQ(run.outcome, PathRun::Outcome::End) << i << ": " << run.detail;
        EXPECT_EQ(run.parts, parts[i]) << i;
        // Exactly one, so a misfit that goes unreported fails the test just as one reported twice
        // does.
        EXPECT_EQ(run.warnings.size(), 1u) << i;
    }
}

TEST(Explorer, RefusesAChapterThatIsNotThere) {
    std::string error;
    // A missing chapter gives an empty result and a message instead of a report with no runs.
    EXPECT_FALSE(explore(optionsFor(9), error));
    EXPECT_NE(error.find("no chapter 9"), std::string::npos) << error;
}

TEST(Explorer, PlaysEveryPathThroughTheChoices) {
    std::string error;
    auto report = explore(optionsFor(1, 3), error);
    ASSERT_TRUE(report) << error;
    ASSERT_EQ(report->runs.size(), 5u);
    // Same order as the plan for this chapter, though three jobs share the work: the planned
    // Merges become Merged, and the planned Stops is met in the game as Stuck.
    const std::vector<PathRun::Outcome> outcomes{PathRun::Outcome::End, PathRun::Outcome::End,
                                                 PathRun::Outcome::Merged, PathRun::Outcome::Merged,
                                                 PathRun::Outcome::Stuck};
    for (std::size_t i = 0; i < outcomes.size(); ++i)
        EXPECT_EQ(report->runs[i].outcome, outcomes[i]) << i << ": " << report->runs[i].detail;
    EXPECT_EQ(report->runs[1].parts, (std::vector<int>{0, 1, 4, 6, 7, 9}));
    EXPECT_TRUE(report->partsNeverPlayed.empty());
    EXPECT_TRUE(report->answersNeverOffered.empty());
}

TEST(Explorer, ProcessesSideBySideReportWhatOneProcessDoes) {
    std::string error;
    auto one = explore(optionsFor(1, 1), error);
    auto three = explore(optionsFor(1, 3), error);
    ASSERT_TRUE(one && three) << error;
    // Makes sure the second report really came from three jobs; otherwise the comparison could be
    // between two single-process runs.
    EXPECT_EQ(three->jobs, 3);
    ASSERT_EQ(one->runs.size(), three->runs.size());
    for (std::size_t i = 0; i < one->runs.size(); ++i) {
        EXPECT_EQ(one->runs[i].parts, three->runs[i].parts) << i;
        EXPECT_EQ(one->runs[i].outcome, three->runs[i].outcome) << i;
        EXPECT_EQ(one->runs[i].warnings, three->runs[i].warnings) << i;
        // Near-exact equality is possible because this is simulated time, which must not depend on
        // how busy the machine is or how the paths are shared out.
        EXPECT_DOUBLE_EQ(one->runs[i].simulatedSeconds, three->runs[i].simulatedSeconds) << i;
    }
}

}  // namespace
}  // namespace sg
