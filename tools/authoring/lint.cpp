/*
 * Loads a pack, runs each check over it in turn into one shared list of findings, and holds the
 * animation name test and node pointer format.
 */
#include "tools/authoring/lint.h"

#include <algorithm>

#include "story/model/story_names.h"

namespace sg {

bool isKnownAnimation(std::string_view name) {
    const auto& names = animationNames();
    if (std::find(names.begin(), names.end(), name) != names.end()) return true;
    // The list may hold the name only with its star: "Wave" passes when "Wave*" is listed.
    return std::find(names.begin(), names.end(), std::string(name) + "*") != names.end();
}

std::string nodePointer(std::size_t part, std::size_t node) {
    return "/parts/" + std::to_string(part) + "/nodes/" + std::to_string(node);
}

void lintPack(AuthoringPack& pack, Findings& findings, const LintOptions& options) {
    pack.loadAll(findings);
    checkReferences(pack, findings);
    checkBranches(pack, findings);
    checkSpeakers(pack, findings);
    checkTexts(pack, findings);
    checkMoney(pack, findings);
    checkRanges(pack, findings);
    if (options.layout) checkLayout(pack, findings);
    // Comes last so that the findings of all the checks are there to get lines.
    findings.resolveLines(pack.locator());
}

}  // namespace sg
