#pragma once
// How reading moves through a chapter's parts: the runner's rules for the part after a part
// (read on, or return from a branch by the signals a choice left) and the choice handlers'
// arithmetic for the part an answer jumps to. From the chapter's start it finds every part
// entry a reader can reach, as states (part, branch signals), and the steps between them.
// storylint checks the branch layout on it, storygraph draws it, the explorer plans its runs.

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "story/part_index.h"

namespace sg {

class NodeManager;
struct PackChapter;

// The shape of a chapter as far as reading order goes.
struct ChapterShape {
    struct Answer {
        std::string key;  // TextToSet
        int price = 0;
        bool sub = false;  // HaveSubChoice
        int count = 0;
    };
    struct Part {
        std::size_t nodes = 0;
        int choiceNode = -1;  // the first node with IsChoice; -1 when the part has none
        std::vector<Answer> answers;
    };
    std::vector<Part> parts;

    static ChapterShape of(const PackChapter& chapter);
};

// The runner's branch signals, as far as they decide anything: values no rule will read
// (HowMuchChoice without IsChoice, SubChoices without IsSubChoice) are kept at 0.
struct BranchSignals {
    bool isChoice = false;
    int howMuchChoice = 0;
    bool isSubChoice = false;
    int subChoices = 0;
    int subPosition = -1;
    auto operator<=>(const BranchSignals&) const = default;
};

// A reader entering a part with these signals. `branchOf` is the part of the outermost choice
// whose branch is being read (-1 on the main line), `branchAnswer` the answer taken there.
struct FlowState {
    int part = 0;
    BranchSignals signals;
    int branchOf = -1;
    int branchAnswer = -1;
    auto operator<=>(const FlowState&) const = default;
};

enum class StepKind {
    ReadOn,  // the part ended with no signal: the next part
    Jump,    // an answer was picked
    Return,  // the part ended inside a branch: the signals choose the part after the branch
};

struct FlowStep {
    std::size_t from = 0;  // index into ChapterFlow::states()
    std::size_t to = 0;    // a state index, or ChapterFlow::end
    StepKind kind = StepKind::ReadOn;
    int answer = -1;       // for jumps
    int targetPart = 0;    // the part the rules give (outside the chapter: the runner ends it)
};

class ChapterFlow {
public:
    static constexpr std::size_t end = static_cast<std::size_t>(-1);

    // freeOnly: only answers that cost nothing are taken (can the end be read without paying?).
    explicit ChapterFlow(const ChapterShape& shape, bool freeOnly = false);

    [[nodiscard]] const ChapterShape& shape() const { return shape_; }
    [[nodiscard]] const std::vector<FlowState>& states() const { return states_; }
    [[nodiscard]] const std::vector<FlowStep>& steps() const { return steps_; }
    // The steps that leave a state.
    [[nodiscard]] std::vector<const FlowStep*> stepsFrom(std::size_t state) const;
    [[nodiscard]] bool endReached() const { return endReached_; }
    [[nodiscard]] bool partReached(int part) const;
    // Steps that lead back to a state already on the way there: reading can go round.
    [[nodiscard]] const std::vector<std::size_t>& loops() const { return loops_; }  // indices into steps()
    // States where reading stops with no way on (a choice without answers).
    [[nodiscard]] std::vector<std::size_t> deadEnds() const;

    // The part reading goes to after part `part` ends with these signals, and the signals after
    // (the index may lie outside the chapter: the runner then ends it).
    static std::pair<PartIndex, BranchSignals> afterPart(int part, BranchSignals signals, StepKind& kind);
    // The part answer k of the choice in `part` jumps to, and the signals it leaves (the index
    // may be no part after the choice: the runner then goes on after the choice's branches).
    static std::pair<PartIndex, BranchSignals> afterAnswer(const ChapterShape::Part& choice, int part, int k,
                                                           BranchSignals signals);
    // Where the branch layout says reading continues after the choice in `part`: P + N + S + 1.
    [[nodiscard]] PartIndex continuationAfter(int part) const;
    // The part answer k's branch starts at (P + 1 + k + K).
    [[nodiscard]] static PartIndex branchPartOf(const ChapterShape::Part& choice, int part, int k);

private:
    std::size_t stateIndex(const FlowState& state, bool& added);
    ChapterShape shape_;
    std::vector<FlowState> states_;
    std::map<FlowState, std::size_t> index_;
    std::vector<FlowStep> steps_;
    std::vector<std::size_t> loops_;
    std::vector<bool> partReached_;
    bool endReached_ = false;
};

}  // namespace sg
