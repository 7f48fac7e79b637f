// The reading flow follows the runner's part-after-part rules and the choice arithmetic: the
// layouts the game's own examples give, and what a stale sub-position does.

#include <gtest/gtest.h>

#include <set>

#include "tools/authoring/chapter_flow.h"

namespace sg {
namespace {

using Answer = ChapterShape::Answer;

// Parts without choices, with a choice in the parts named.
ChapterShape shapeOf(std::size_t parts, const std::map<int, std::vector<Answer>>& choices) {
    ChapterShape shape;
    shape.parts.resize(parts);
    for (auto& p : shape.parts) p.nodes = 1;
    for (const auto& [part, answers] : choices) {
        shape.parts[static_cast<std::size_t>(part)].choiceNode = 0;
        shape.parts[static_cast<std::size_t>(part)].answers = answers;
    }
    return shape;
}

// The parts a reader plays taking these answers in turn, up to the end (-1 marks the end).
std::vector<int> read(const ChapterShape& shape, std::vector<int> picks) {
    std::vector<int> parts;
    int part = 0;
    BranchSignals signals;
    for (int guard = 0; guard < 100; ++guard) {
        if (part >= static_cast<int>(shape.parts.size())) {
            parts.push_back(-1);
            return parts;
        }
        parts.push_back(part);
        const auto& p = shape.parts[static_cast<std::size_t>(part)];
        if (p.choiceNode >= 0) {
            if (picks.empty()) return parts;
            const int k = picks.front();
            picks.erase(picks.begin());
            std::tie(part, signals) = ChapterFlow::afterAnswer(p, part, k, signals);
        } else {
            StepKind kind;
            std::tie(part, signals) = ChapterFlow::afterPart(part, signals, kind);
        }
    }
    return parts;
}

const Answer plain{"a", 0, false, 0};
Answer sub(int count) { return {"s", 0, true, count}; }

TEST(ChapterFlow, PlainAnswersJumpToTheirPartAndContinueAfterTheLast) {
    const auto two = shapeOf(4, {{0, {plain, plain}}});
    EXPECT_EQ(read(two, {0}), (std::vector<int>{0, 1, 3, -1}));
    EXPECT_EQ(read(two, {1}), (std::vector<int>{0, 2, 3, -1}));

    // Three answers in part 4: answer 1 plays part 6, then part 8.
    const auto three = shapeOf(9, {{4, {plain, plain, plain}}});
    EXPECT_EQ(read(three, {1}), (std::vector<int>{0, 1, 2, 3, 4, 6, 8, -1}));
}

TEST(ChapterFlow, SubChoiceAnswersSkipTheSubPartsOfTheAnswersBefore) {
    // Counts 0 and 2 in part 0: answer 0 plays part 1; answer 1 plays part 2, whose further
    // choice leads to part 3 or 4; every path continues at part 5.
    const auto shape = shapeOf(6, {{0, {sub(0), sub(2)}}, {2, {plain, plain}}});
    EXPECT_EQ(read(shape, {0}), (std::vector<int>{0, 1, 5, -1}));
    EXPECT_EQ(read(shape, {1, 0}), (std::vector<int>{0, 2, 3, 5, -1}));
    EXPECT_EQ(read(shape, {1, 1}), (std::vector<int>{0, 2, 4, 5, -1}));

    const ChapterFlow flow(shape);
    EXPECT_TRUE(flow.endReached());
    EXPECT_TRUE(flow.loops().empty());
    for (int p = 0; p < 6; ++p) EXPECT_TRUE(flow.partReached(p)) << p;
    EXPECT_EQ(flow.continuationAfter(0), 5);
    EXPECT_EQ(ChapterFlow::branchPartOf(shape.parts[0], 0, 1), 2);
}

TEST(ChapterFlow, StepsSayHowEachPartIsEntered) {
    const auto shape = shapeOf(4, {{0, {plain, plain}}});
    const ChapterFlow flow(shape);
    std::set<std::tuple<int, int, StepKind>> steps;
    for (const auto& s : flow.steps()) steps.insert({flow.states()[s.from].part, s.targetPart, s.kind});
    EXPECT_EQ(steps, (std::set<std::tuple<int, int, StepKind>>{{0, 1, StepKind::Jump},
                                                                {0, 2, StepKind::Jump},
                                                                {1, 3, StepKind::Return},
                                                                {2, 3, StepKind::Return},
                                                                {3, 4, StepKind::ReadOn}}));
}

TEST(ChapterFlow, AStaleSubPositionSendsReadingBack) {
    // The plain pick in part 0 leaves SubPosition 0; the sub-choice answer in part 2 keeps it,
    // and with no further choice in its branch part 3 the runner returns to 1 + 1 + 0 = 2.
    const auto shape = shapeOf(5, {{0, {plain}}, {2, {sub(1)}}});
    const ChapterFlow flow(shape);
    ASSERT_EQ(flow.loops().size(), 1u);
    const FlowStep& back = flow.steps()[flow.loops().front()];
    EXPECT_EQ(flow.states()[back.from].part, 3);
    EXPECT_EQ(back.targetPart, 2);
    EXPECT_FALSE(flow.endReached());
    EXPECT_FALSE(flow.partReached(4));
}

TEST(ChapterFlow, FreeReadingSkipsPricedAnswers) {
    Answer priced = plain;
    priced.price = 5;
    const auto shape = shapeOf(4, {{0, {plain, priced}}});
    const ChapterFlow free(shape, true);
    EXPECT_TRUE(free.endReached());
    EXPECT_TRUE(free.partReached(1));
    EXPECT_FALSE(free.partReached(2));

    const auto paidOnly = shapeOf(3, {{0, {priced}}});
    const ChapterFlow stuck(paidOnly, true);
    EXPECT_FALSE(stuck.endReached());
    EXPECT_EQ(stuck.deadEnds().size(), 1u);
}

TEST(ChapterFlow, SameStatesMerge) {
    // Ten choices of two answers in a row: 2^10 ways to read, but few distinct part entries.
    std::map<int, std::vector<Answer>> choices;
    for (int i = 0; i < 10; ++i) choices[i * 4] = {plain, plain};
    const auto shape = shapeOf(40, choices);
    const ChapterFlow flow(shape);
    EXPECT_TRUE(flow.endReached());
    EXPECT_LT(flow.states().size(), 100u);
}

}  // namespace
}  // namespace sg
