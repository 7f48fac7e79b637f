#pragma once
// storylint's checks over a loaded pack. Each check adds findings; none stops the others.
//   files       JSON syntax, unknown fields, wrong types, unreadable references (the loaders)
//   references  backgrounds, entering objects, effects, sounds, outfits, skins, animator states
//   branches    the parts answers jump to and return to, sub-choice counts, parts never played
//   speakers    speakers in their node's Characterrs, animation names, names in the cast
//   texts       keys without English text, keys missing per language, surprising catalogue lines
//   money       priced answers with a free alternative; the chapter end without spending
//   ranges      node and line number fields within their authoring ranges
//   layout      every dialogue line of every language in its box with the real fonts

#include <string>

#include "tools/authoring/findings.h"
#include "tools/authoring/pack.h"

namespace sg {

struct LintOptions {
    // The layout check measures with the pack's engine's font metrics: only meaningful with
    // real fonts.
    bool layout = true;
};

// Loads the pack and runs every check.
void lintPack(AuthoringPack& pack, Findings& findings, const LintOptions& options = {});

void checkReferences(AuthoringPack& pack, Findings& findings);
void checkBranches(const AuthoringPack& pack, Findings& findings);
void checkSpeakers(const AuthoringPack& pack, Findings& findings);
void checkTexts(AuthoringPack& pack, Findings& findings);
void checkMoney(const AuthoringPack& pack, Findings& findings);
void checkRanges(const AuthoringPack& pack, Findings& findings);
void checkLayout(AuthoringPack& pack, Findings& findings);

// One of the 44 animation names, or a reaction's name without its "*" (played without holding taps).
bool isKnownAnimation(std::string_view name);

// "/parts/P/nodes/N" and its fields.
std::string nodePointer(std::size_t part, std::size_t node);

}  // namespace sg
