/*
 * Explores the routes a reader can take through a chapter's parts and records them as a graph of
 * states and steps. ChapterShape reduces the chapter to what decides the route: each part's first
 * choice and its answers. The constructor applies the jump rules of afterPart and afterAnswer
 * depth first, handing the branch signals from state to state. The queries at the end only read
 * the graph it has built.
 */
#include "tools/authoring/chapter_flow.h"

#include <numeric>

#include "story/model/node_manager.h"
#include "tools/authoring/pack.h"

namespace sg {

ChapterShape ChapterShape::of(const PackChapter& chapter) {
    ChapterShape shape;
    for (std::size_t p = 0; p < chapter.partCount(); ++p) {
        Part part;
        part.nodes = chapter.nodeCount(p);
        for (std::size_t n = 0; n < part.nodes; ++n) {
            const NodeManager* node = chapter.node(p, n);
            if (!node || !node->IsChoice) continue;
            part.choiceNode = static_cast<int>(n);
            for (const auto& c : node->Choices) part.answers.push_back({c.TextToSet, c.Price, c.HaveSubChoice, c.count});
            break;
        }
        shape.parts.push_back(std::move(part));
    }
    return shape;
}

namespace {

// Zeroes a counter whose flag is off. States are keys of index_, so a stale counter would make two
// equal situations count as different states.
BranchSignals normalised(BranchSignals s) {
    if (!s.isChoice) s.howMuchChoice = 0;
    if (!s.isSubChoice) s.subChoices = 0;
    return s;
}

// Sums the counts of the answers ahead of answer k: with counts 2, 0 and 1, k = 2 gives 2.
PartIndex countsBefore(const ChapterShape::Part& choice, int k) {
    PartIndex sum = 0;
    for (int i = 0; i < k; ++i) sum += choice.answers[static_cast<std::size_t>(i)].count;
    return sum;
}

PartIndex countsOf(const ChapterShape::Part& choice) {
    return countsBefore(choice, static_cast<int>(choice.answers.size()));
}

}  // namespace

// The sub-choice signal is tested first, since afterAnswer sets both flags for such an answer.
// subChoices is a distance from subPosition, or from the part just read if that is -1, whereas
// howMuchChoice is itself the last branch part.
std::pair<PartIndex, BranchSignals> ChapterFlow::afterPart(int part, BranchSignals s, StepKind& kind) {
    PartIndex next;
    if (s.isSubChoice) {
        s.isSubChoice = false;
        next = PartIndex{s.subChoices} + (s.subPosition != -1 ? s.subPosition : part);
        s.isChoice = false;
        kind = StepKind::Return;
    } else if (s.isChoice) {
        next = PartIndex{s.howMuchChoice} + 1;
        s.isChoice = false;
        kind = StepKind::Return;
    } else {
        next = PartIndex{part} + 1;
        kind = StepKind::ReadOn;
    }
    return {next, normalised(s)};
}

// Say a choice in part 4 has three sub answers with counts 2, 0 and 1. Answer 0 leads to part 5
// with subChoices 6; a plain nested choice there sets subPosition to 5, so its branches return to
// 11. Answer 2 leads to part 9 with subChoices 2, again returning to 11, which is what
// continuationAfter gives.
std::pair<PartIndex, BranchSignals> ChapterFlow::afterAnswer(const ChapterShape::Part& choice, int part, int k,
                                                             BranchSignals s) {
    const auto& answer = choice.answers[static_cast<std::size_t>(k)];
    const PartIndex n = static_cast<PartIndex>(choice.answers.size());
    PartIndex index = k;
    if (!answer.sub) {
        s.subPosition = part;
        s.isChoice = true;
        s.howMuchChoice = saturatedInt(part + n);
    } else {
        const PartIndex total = countsOf(choice);
        const PartIndex skipped = countsBefore(choice, k);
        s.isSubChoice = true;
        s.subChoices = saturatedInt(total + n - skipped - k);
        // With no nested parts, an old subPosition must not be used: afterPart then measures from
        // the branch part itself.
        if (answer.count <= 0) s.subPosition = -1;
        s.isChoice = true;
        s.howMuchChoice = saturatedInt(part + n + total);
        index = k + skipped;
    }
    return {part + index + 1, normalised(s)};
}

PartIndex ChapterFlow::continuationAfter(int part) const {
    const auto& choice = shape_.parts[static_cast<std::size_t>(part)];
    return part + static_cast<PartIndex>(choice.answers.size()) + countsOf(choice) + 1;
}

// Must give the same part as the target of afterAnswer, where a plain answer ignores the counts
// too.
PartIndex ChapterFlow::branchPartOf(const ChapterShape::Part& choice, int part, int k) {
    const auto& answer = choice.answers[static_cast<std::size_t>(k)];
    return PartIndex{part} + 1 + k + (answer.sub ? countsBefore(choice, k) : 0);
}

// Position in states_ and value in index_ stay equal because both grow together here. The part
// must lie within the chapter.
std::size_t ChapterFlow::stateIndex(const FlowState& state, bool& added) {
    auto [it, inserted] = index_.try_emplace(state, states_.size());
    added = inserted;
    if (inserted) {
        states_.push_back(state);
        partReached_[static_cast<std::size_t>(state.part)] = true;
    }
    return it->second;
}

ChapterFlow::ChapterFlow(const ChapterShape& shape, bool freeOnly) : shape_(shape) {
    const int parts = static_cast<int>(shape_.parts.size());
    partReached_.assign(shape_.parts.size(), false);
    if (parts == 0) {
        endReached_ = true;  // the runner finishes a chapter without parts at once
        return;
    }
    // Depth first, so that a step back to a state still being read on is seen as a loop.
    enum Colour : char { Open, Done };
    std::vector<Colour> colour;
    struct Frame {
        std::size_t state;
        std::vector<std::pair<FlowState, FlowStep>> out;
        std::size_t next = 0;
    };
    auto expand = [&](std::size_t index) {
        Frame frame{index, {}, 0};
        const FlowState s = states_[index];
        const auto& part = shape_.parts[static_cast<std::size_t>(s.part)];
        auto add = [&](PartIndex wanted, BranchSignals signals, StepKind kind, int answer, int branchOf,
                       int branchAnswer) {
            // As the runner does: a part outside the chapter ends it. The step keeps the index
            // the rules gave.
            const int target = isPartToReadOn(wanted, parts) ? static_cast<int>(wanted) : parts;
            FlowStep step{index, end, kind, answer, saturatedInt(wanted)};
            frame.out.push_back({FlowState{target, signals, branchOf, branchAnswer}, step});
        };
        if (part.choiceNode >= 0) {
            for (int k = 0; k < static_cast<int>(part.answers.size()); ++k) {
                // If this skips every answer, the state gets no steps and deadEnds lists it.
                if (freeOnly && part.answers[static_cast<std::size_t>(k)].price > 0) continue;
                auto [target, signals] = afterAnswer(part, s.part, k, s.signals);
                if (!isBranchPart(target, s.part, parts)) {
                    // The runner takes the branch as read: on after the choice's branches, or the end.
                    const PartIndex after = PartIndex{signals.howMuchChoice} + 1;
                    signals.isChoice = false;
                    signals.isSubChoice = false;
                    // A continuation that doesn't lie ahead becomes the end, so this step can't
                    // lead backwards.
                    add(after > s.part ? after : parts, normalised(signals), StepKind::Jump, k, -1, -1);
                    continue;
                }
                const bool inBranch = s.branchOf >= 0;
                // A choice inside a branch keeps the outer choice and answer as its origin.
                add(target, signals, StepKind::Jump, k, inBranch ? s.branchOf : s.part, inBranch ? s.branchAnswer : k);
            }
        } else {
            StepKind kind = StepKind::ReadOn;
            auto [target, signals] = afterPart(s.part, s.signals, kind);
            if (kind == StepKind::Return) add(target, signals, kind, -1, -1, -1);
            else add(target, signals, kind, -1, s.branchOf, s.branchAnswer);
        }
        return frame;
    };

    bool added = false;
    std::vector<Frame> stack;
    stack.push_back(expand(stateIndex(FlowState{}, added)));
    colour.push_back(Open);
    while (!stack.empty()) {
        Frame& top = stack.back();
        if (top.next == top.out.size()) {
            colour[top.state] = Done;
            stack.pop_back();
            continue;
        }
        auto [target, step] = top.out[top.next++];
        // The end is not a state, so such a step keeps the end marker in its to field.
        if (target.part >= parts) {
            endReached_ = true;
            steps_.push_back(step);
            continue;
        }
        step.to = stateIndex(target, added);
        steps_.push_back(step);
        if (added) {
            // Added once per new state, so that colour has the same indices as states_.
            colour.push_back(Open);
            // The push may move the frames, so top must not be used after it.
            stack.push_back(expand(step.to));
        } else if (colour[step.to] == Open) {
            // The target is still open, so it lies on the current path and this step closes a
            // loop. Reaching a Done state is merely two routes joining.
            loops_.push_back(steps_.size() - 1);
        }
    }
}

// The pointers lead into steps_, so they are valid only as long as this object.
std::vector<const FlowStep*> ChapterFlow::stepsFrom(std::size_t state) const {
    std::vector<const FlowStep*> out;
    for (const auto& step : steps_)
        if (step.from == state) out.push_back(&step);
    return out;
}

bool ChapterFlow::partReached(int part) const {
    return part >= 0 && part < static_cast<int>(partReached_.size()) && partReached_[static_cast<std::size_t>(part)];
}

// A step to the end counts as leaving, so the states listed are those where reading can neither go
// on nor finish.
std::vector<std::size_t> ChapterFlow::deadEnds() const {
    std::vector<bool> leaves(states_.size(), false);
    for (const auto& step : steps_) leaves[step.from] = true;
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (!leaves[i]) out.push_back(i);
    return out;
}

}  // namespace sg
