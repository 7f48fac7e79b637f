// Branch layout and money: where answers jump and return, and what reading costs.

#include <set>

#include "story/model/node_manager.h"
#include "tools/authoring/chapter_flow.h"
#include "tools/authoring/lint.h"

namespace sg {

namespace {

std::string partText(PartIndex part) { return "part " + std::to_string(part); }

// Both ends count, and first must not exceed last, as nothing swaps them: 3 and 3 give "part 3", 3
// and 5 give "parts 3 to 5".
std::string partRange(PartIndex first, PartIndex last) {
    if (first == last) return partText(first);
    return "parts " + std::to_string(first) + " to " + std::to_string(last);
}

// Only for a part that has a choice: a negative choiceNode would turn into a huge index in the
// cast.
std::string choicePointer(int part, const ChapterShape::Part& p) {
    return nodePointer(static_cast<std::size_t>(part), static_cast<std::size_t>(p.choiceNode)) + "/Choices";
}

// What a node sets that a background change ignores.
std::vector<std::string> ignoredByBackground(const NodeManager& n) {
    // The names go into the warning in this order. Another node field that a background change
    // ignores needs its own line here, or the warning leaves it out.
    std::vector<std::string> out;
    if (!n.Characterrs.empty()) out.push_back("Characterrs");
    if (n.MoveCamera) out.push_back("MoveCamera");
    if (n.EnableText) out.push_back("EnableText");
    if (n.EnableSms) out.push_back("EnableSms");
    if (n.EnablePhone) out.push_back("EnablePhone");
    if (n.IsChoice) out.push_back("IsChoice");
    if (n.IsCloth) out.push_back("IsCloth");
    if (n.EnableAnimations) out.push_back("EnableAnimations");
    if (n.IsBlur) out.push_back("IsBlur");
    if (n.IsEnteringObject) out.push_back("IsEnteringObject");
    return out;
}

std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// Looks at the nodes one by one without asking the flow, so nodes in parts that no reader reaches
// are checked too.
void checkNodes(const PackChapter& chapter, Findings& findings) {
    const std::string& file = chapter.path;
    for (std::size_t p = 0; p < chapter.partCount(); ++p) {
        const std::size_t count = chapter.nodeCount(p);
        if (count == 0)
            findings.warning(Check::Branches, file, "/parts/" + std::to_string(p),
                             "part " + std::to_string(p) + " has no nodes: reading passes straight through it");
        for (std::size_t n = 0; n < count; ++n) {
            const NodeManager* node = chapter.node(p, n);
            // A null node is passed over but keeps its index, so the pointers of the nodes after
            // it stay right.
            if (!node) continue;
            const std::string at = nodePointer(p, n);
            // The error points at the first node after the choice. With the choice in node 3 of 6
            // nodes it speaks of "nodes 4 to 5"; with 5 nodes in the part, of "node 4" alone, and
            // the verbs follow.
            if (node->IsChoice && n + 1 < count) {
                const bool several = n + 2 < count;
                findings.error(Check::Branches, file, nodePointer(p, n + 1),
                               (several ? "nodes " + std::to_string(n + 1) + " to " + std::to_string(count - 1)
                                        : "node " + std::to_string(n + 1)) +
                                   " of part " + std::to_string(p) + (several ? " come" : " comes") +
                                   " after the choice in node " + std::to_string(n) +
                                   " and " + (several ? "are" : "is") + " never played (an answer jumps to its branch part)");
                // One error stands for the whole rest of the part: nodes that are never played get
                // no warnings about their own fields.
                break;
            }
            if (node->ChangeBg) {
                if (auto ignored = ignoredByBackground(*node); !ignored.empty())
                    findings.warning(Check::Branches, file, at + "/ChangeBg",
                                     "a background change does nothing else: " + joined(ignored) + " of this node " +
                                         (ignored.size() == 1 ? "is" : "are") + " ignored");
                // The camera checks below would mislead here: a MoveCamera on this node is
                // ignored, and the warning above has already named it.
                continue;
            }
            if (node->MoveCamera) {
                // One warning even when both are set, and it then names the chat.
                if (node->EnableSms || node->EnablePhone)
                    findings.warning(Check::Branches, file, at + "/MoveCamera",
                                     std::string("a camera node never starts its ") +
                                         (node->EnableSms ? "chat" : "call") + ": give it a node of its own");
                // The move lasts 1 / SpeedMove: with no speed it would never arrive, so the game
                // does it at once.
                if (node->SpeedMove <= 0)
                    findings.warning(Check::Branches, file, at + "/SpeedMove",
                                     "SpeedMove is not above 0: the camera jumps instead of moving");
                // Judged apart from SpeedMove, so a camera node with both at 0 gets two warnings.
                if (node->SpeedZoom <= 0)
                    findings.warning(Check::Branches, file, at + "/SpeedZoom",
                                     "SpeedZoom is not above 0: the camera zooms at once");
            }
        }
    }
}

// Checks the part numbers that the answers and their counts work out to, for every choice, whether
// or not a reader can get to it. What reading really does with them is left to checkReading.
void checkChoiceLayout(const PackChapter& chapter, const ChapterFlow& flow, Findings& findings) {
    const auto& shape = flow.shape();
    const int parts = static_cast<int>(shape.parts.size());
    const int last = parts - 1;
    for (int p = 0; p < parts; ++p) {
        const auto& part = shape.parts[static_cast<std::size_t>(p)];
        if (part.choiceNode < 0) continue;
        const std::string at = choicePointer(p, part);
        const int n = static_cast<int>(part.answers.size());
        if (n == 0) {
            // Leaves this choice altogether: without answers there are no branches whose
            // continuation could be checked.
            findings.error(Check::Branches, chapter.path, at, "a choice without answers: reading stops here for good");
            continue;
        }
        for (int k = 0; k < n; ++k) {
            const auto& answer = part.answers[static_cast<std::size_t>(k)];
            const std::string answerAt = at + "/" + std::to_string(k);
            const std::string who = "answer " + std::to_string(k);
            // Only this answer is given up. The loop goes on to the later ones, whose targets
            // depend on the counts before them, so a negative count here can also pull a later
            // target back to this part or before it.
            if (answer.count < 0) {
                findings.error(Check::Branches, chapter.path, answerAt + "/count", "count must not be negative");
                continue;
            }
            // Just a warning, with no continue: the answer still jumps somewhere, so its target is
            // checked below like any other.
            if (!answer.sub && answer.count != 0)
                findings.warning(Check::Branches, chapter.path, answerAt + "/count",
                                 "count has no effect without HaveSubChoice");
            // The target is plain arithmetic and may lie outside the chapter. The two tests that
            // follow must stay ahead of the lookup in shape.parts: with the choice in part 2 and 5
            // as the last part, only 3 to 5 get through.
            const PartIndex target = ChapterFlow::branchPartOf(part, p, k);
            if (target <= p) {
                findings.error(Check::Branches, chapter.path, answerAt,
                               who + " jumps to part " + std::to_string(target) + ", not after the choice in part " +
                                   std::to_string(p) + " (the counts before it are negative; the game skips the branch)");
                continue;
            }
            if (target > last) {
                findings.error(Check::Branches, chapter.path, answerAt,
                               who + " jumps to part " + std::to_string(target) + ", but the chapter's last part is " +
                                   std::to_string(last) + " (the game skips the branch)");
                continue;
            }
            if (!answer.sub || answer.count == 0) continue;
            const PartIndex c = answer.count;
            // The sub-parts come straight after the branch part: target 4 with count 3 needs parts
            // 5 to 7, which is an error when the last part is 6. There is no continue, since the
            // target itself exists and its own choice can still be compared with the count.
            if (target + c > last) {
                findings.error(Check::Branches, chapter.path, answerAt + "/count",
                               who + " counts " + std::to_string(c) + " sub-parts (" + partRange(target + 1, target + c) +
                                   "), but the chapter's last part is " + std::to_string(last));
            }
            const auto& branch = shape.parts[static_cast<std::size_t>(target)];
            // Sub-parts can only be entered through a choice that ends the branch part, one
            // sub-part for each of its answers. A count of 3 is therefore wrong both when the
            // branch has no choice and when its choice offers 2 answers.
            if (branch.choiceNode < 0) {
                findings.error(Check::Branches, chapter.path, answerAt + "/count",
                               who + " counts " + std::to_string(c) + " sub-parts, but its branch part " +
                                   std::to_string(target) + " ends with no further choice to lead into " +
                                   partRange(target + 1, target + c));
            } else if (static_cast<PartIndex>(branch.answers.size()) != c) {
                findings.error(Check::Branches, chapter.path, answerAt + "/count",
                               who + " counts " + std::to_string(c) + " sub-parts, but the choice in its branch part " +
                                   std::to_string(target) + " offers " + std::to_string(branch.answers.size()) +
                                   " answer" + (branch.answers.size() == 1 ? "" : "s"));
            }
        }
        const PartIndex continuation = flow.continuationAfter(p);
        // A continuation equal to parts is fine, as the chapter then simply ends after the
        // branches. With 6 parts, numbered 0 to 5, a continuation of 6 passes and 7 is an error.
        if (continuation > parts)
            findings.error(Check::Branches, chapter.path, at,
                           "after this choice's branches reading would continue at part " +
                               std::to_string(continuation) + ", past the chapter's last part " +
                               std::to_string(last) + ": branch parts are missing or the counts are too high");
    }
}

// Works from the steps the flow found rather than from the counts alone. It first notes which
// parts belong to which choice, then holds each return and each reading on against that, and last
// reports loops, parts never played and an end out of reach.
void checkReading(const PackChapter& chapter, const ChapterFlow& flow, Findings& findings) {
    const auto& shape = flow.shape();
    const int parts = static_cast<int>(shape.parts.size());
    const auto& states = flow.states();

    // The branch parts of every choice a reader meets.
    std::map<int, int> branchOwner;  // part -> the part of the choice it is a branch of
    for (int p = 0; p < parts; ++p) {
        const auto& part = shape.parts[static_cast<std::size_t>(p)];
        // Choices that are never reached or have no answers claim no parts, so they can't cause
        // errors about parts that are read in another way.
        if (part.choiceNode < 0 || !flow.partReached(p) || part.answers.empty()) continue;
        // The end is capped at the parts that exist. Parts are visited in rising order and
        // try_emplace keeps the first owner, so the outer choice wins over a nested one: if the
        // choice in part 2 continues at 8, it owns 3 to 7, and a choice in part 3 takes none of
        // them over.
        for (int b = p + 1; b < std::min<PartIndex>(flow.continuationAfter(p), parts); ++b) branchOwner.try_emplace(b, p);
    }

    std::set<std::tuple<int, int, int>> returns;  // (choice part, answer, part reached)
    // Parts already reported as read onto, so that each gets one error however many steps lead
    // there.
    std::set<int> readOnto;
    for (const auto& step : flow.steps()) {
        const FlowState& from = states[step.from];
        // A negative branchOf means the state belongs to no choice's branch, so there is no
        // continuation to compare with.
        if (step.kind == StepKind::Return && from.branchOf >= 0) {
            const PartIndex expected = flow.continuationAfter(from.branchOf);
            // Past the last part either way, the chapter ends either way.
            const bool bothEnd = step.targetPart >= parts && expected >= parts;
            // The insert stands last so that only real mismatches are remembered; it fails on a
            // repeat, which keeps it to one error per choice, answer and part reached. In a
            // chapter of 6 parts, arriving at 6 where 7 was expected is no mismatch.
            if (step.targetPart != expected && !bothEnd &&
                returns.insert({from.branchOf, from.branchAnswer, step.targetPart}).second) {
                const auto& choice = shape.parts[static_cast<std::size_t>(from.branchOf)];
                const std::string reached = step.targetPart >= parts ? "the chapter's end"
                                                                     : "part " + std::to_string(step.targetPart);
                findings.error(Check::Branches, chapter.path,
                               choicePointer(from.branchOf, choice) + "/" + std::to_string(from.branchAnswer),
                               "after the branch of answer " + std::to_string(from.branchAnswer) + " (ending in part " +
                                   std::to_string(from.part) + ") reading continues at " + reached + ", not at part " +
                                   std::to_string(expected) + " after the choice's branches");
            }
        }
        // Reading on past the last part is the normal end of the chapter and enters no branch.
        if (step.kind == StepKind::ReadOn && step.targetPart < parts) {
            if (auto owner = branchOwner.find(step.targetPart);
                owner != branchOwner.end() && readOnto.insert(step.targetPart).second) {
                // The continuation is the first part after the branches, hence the minus 1 in the
                // range: a choice in part 2 that continues at 6 is shown with "parts 3 to 5".
                const int p = owner->second;
                findings.error(Check::Branches, chapter.path, "/parts/" + std::to_string(step.targetPart),
                               "part " + std::to_string(step.targetPart) + " is a branch of the choice in part " +
                                   std::to_string(p) + " (" +
                                   partRange(p + 1, flow.continuationAfter(p) - 1) +
                                   "), but it is also reached by reading on from part " + std::to_string(from.part));
            }
        }
    }
    // The flow gives loops as indexes into its steps. Each is reported at the part the step
    // leaves, with the part it comes back to in the text.
    for (std::size_t index : flow.loops()) {
        const FlowStep& step = flow.steps()[index];
        findings.error(Check::Branches, chapter.path, "/parts/" + std::to_string(states[step.from].part),
                       "reading can go round in a loop: from part " + std::to_string(states[step.from].part) +
                           " it comes back to part " + std::to_string(step.targetPart));
    }
    for (int p = 0; p < parts; ++p) {
        if (flow.partReached(p)) continue;
        std::string why;
        // The reason is added only when a choice that is reached owns the part. Below a choice
        // that is itself never reached, the message stays bare.
        if (auto owner = branchOwner.find(p); owner != branchOwner.end())
            why = ": it lies among the branches of the choice in part " + std::to_string(owner->second) +
                  " but no answer leads to it";
        findings.error(Check::Branches, chapter.path, "/parts/" + std::to_string(p),
                       "part " + std::to_string(p) + " is never played" + why);
    }
    if (!flow.endReached())
        findings.error(Check::Branches, chapter.path, "", "the chapter's end cannot be reached");
}

}  // namespace

// Runs the node checks on the chapter itself and the other two on one shared shape and flow. A
// chapter that did not load is passed over.
void checkBranches(const AuthoringPack& pack, Findings& findings) {
    for (const auto& chapter : pack.chapters) {
        if (!chapter.chapter) continue;
        if (chapter.partCount() == 0) {
            // The continue also keeps chapters without parts away from the checks below, which
            // take parts - 1 as the last part.
            findings.error(Check::Branches, chapter.path, "/parts", "a chapter without parts ends as soon as it opens");
            continue;
        }
        const ChapterShape shape = ChapterShape::of(chapter);
        const ChapterFlow flow(shape);
        checkNodes(chapter, findings);
        checkChoiceLayout(chapter, flow, findings);
        checkReading(chapter, flow, findings);
    }
}

// Asks two things: whether each choice by itself leaves a way on without paying, and whether the
// whole chapter can be read to its end that way. The second can fail where the first holds, when
// the free answers lead nowhere.
void checkMoney(const AuthoringPack& pack, Findings& findings) {
    for (const auto& chapter : pack.chapters) {
        if (!chapter.chapter || chapter.partCount() == 0) continue;
        const ChapterShape shape = ChapterShape::of(chapter);
        for (int p = 0; p < static_cast<int>(shape.parts.size()); ++p) {
            const auto& part = shape.parts[static_cast<std::size_t>(p)];
            if (part.choiceNode < 0) continue;
            bool priced = false, free = false;
            for (std::size_t k = 0; k < part.answers.size(); ++k) {
                const int price = part.answers[k].price;
                if (price < 0)
                    findings.error(Check::Money, chapter.path, choicePointer(p, part) + "/" + std::to_string(k) + "/Price",
                                   "a negative price: the answer shows a price badge but costs nothing");
                // Zero and negative prices both count as free, so answers at 10 and -5 give the
                // error for the negative price but not the one for a choice where everything
                // costs.
                if (price > 0) priced = true;
                else free = true;
            }
            // Needs a priced answer as well, so a choice with no answers at all is not reported as
            // a matter of money.
            if (priced && !free)
                findings.error(Check::Money, chapter.path, choicePointer(p, part),
                               "every answer of this choice costs Diamonds: a reader without Diamonds cannot go on");
        }
        const ChapterFlow fullFlow(shape);
        if (!fullFlow.endReached()) continue;  // the branch check says so already
        // The same shape read again without spending. As the end was reached with every answer
        // open, failing to reach it now can only be due to prices.
        const ChapterFlow freeFlow(shape, true);
        if (!freeFlow.endReached()) {
            std::string where;
            for (std::size_t s : freeFlow.deadEnds()) {
                const int part = freeFlow.states()[s].part;
                // Dead ends that don't lie in a part with a choice say nothing about where money
                // is asked for, so they are passed over. The first that does is named; if there is
                // none, the error goes out without a place.
                if (shape.parts[static_cast<std::size_t>(part)].choiceNode >= 0) {
                    where = " (reading without spending stops at the choice in part " + std::to_string(part) + ")";
                    break;
                }
            }
            findings.error(Check::Money, chapter.path, "",
                           "the chapter's end cannot be reached without spending Diamonds" + where);
        }
    }
}

}  // namespace sg
