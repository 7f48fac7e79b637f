#pragma once
// Arabic made drawable by a renderer that draws characters strictly left to right.

#include <string>
#include <string_view>

namespace sg {

struct ArabicShaping {
    bool showTashkeel = false;     // keep the diacritics; otherwise they are removed
    bool useHinduNumbers = false;  // European digits become Arabic-Indic ones
};

// Every Arabic letter in the presentation form that fits its place in the word (lam-alef as
// one ligature), by ICU's u_shapeArabic, the tashkeel kept as the combining marks (for the
// renderer to place on their letters); then each line's characters in drawing order (ICU's
// bidirectional reordering of a right-to-left paragraph: Arabic reversed, runs of digits and
// Latin letters kept left to right, brackets mirrored, marks right after their letter). Line
// breaks (LF, CR, CRLF) stay where they are. No directional marks, zero-width joiners or
// U+FEFF are left. Malformed UTF-8 becomes U+FFFD.
[[nodiscard]] std::string shapeArabicForDisplay(std::string_view utf8, ArabicShaping options);

}  // namespace sg
