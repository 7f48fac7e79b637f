#pragma once
// Which way text runs, by the Unicode bidirectional algorithm (ICU's ubidi): the direction of
// a paragraph, and the order in which the runs of one of its rows are drawn. The text layout
// and the renderer both ask here, so that a row is measured exactly as it is drawn.
// Texts are UTF-8; positions count characters (code points), as the text rows do.

#include <cstdint>
#include <string_view>
#include <vector>

namespace sg {

enum class TextDirection : std::uint8_t {
    LeftToRight,
    RightToLeft,
    // Already in drawing order (shaped and reordered by hand): drawn left to right as it
    // stands, letter by letter, with no reordering and no shaping.
    AsWritten,
};

// The direction of a paragraph: that of its first strong character (a right-to-left letter
// makes it right to left), left to right when it has none.
[[nodiscard]] TextDirection paragraphDirection(std::string_view utf8);

struct DirectionRun {
    int first = 0;  // the run's first character in the row
    int count = 0;  // its characters
    bool rightToLeft = false;
};

// The runs of one row (no line feeds) of a paragraph of direction `base`, in the order they
// are drawn from left to right; within a right-to-left run the characters are drawn from its
// last to its first. A row with nothing to reorder (and any AsWritten row) is one
// left-to-right run; an empty row has none.
[[nodiscard]] std::vector<DirectionRun> drawingOrder(std::string_view utf8, TextDirection base);

// Whether drawing the row needs more than its characters left to right: a right-to-left
// base, or a character that runs right to left or steers the direction.
[[nodiscard]] bool needsReordering(std::string_view utf8, TextDirection base);

}  // namespace sg
