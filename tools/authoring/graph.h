#pragma once
// A chapter's parts and branches as a Graphviz DOT graph: parts as boxes with their first
// beats (texts shown through a catalogue), choices with their answers and prices, the jumps,
// returns and reading on between parts, the chapter's end; parts never played are marked.

#include <string>

#include "services/text_catalogue.h"

namespace sg {

struct PackChapter;

// texts: the catalogue the lines are shown through (null: the keys themselves).
[[nodiscard]] std::string chapterGraph(const PackChapter& chapter, const TextTable* texts);

}  // namespace sg
