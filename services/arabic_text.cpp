/*
 * Reorders the words of an Arabic label in two passes around the label's own line wrapping.
 * fixDirection shapes the whole text, splits it at line breaks, and lays out one line at a time
 * with its words in reading order to learn where the rows break. It then reverses the words within
 * each row and joins the rows with explicit breaks. The label is both measuring tool and result,
 * so its text is overwritten for every line before the final string is stored. The component's
 * method adds its two options and remembers the label.
 */
#include "services/arabic_text.h"

#include <algorithm>
#include <string_view>

#include "platform/game_object.h"
#include "platform/utf8.h"
#include "services/arabic_shaping.h"

namespace sg {

Ref<ArabicText> ArabicText::instance;

namespace {

// The views point into the text passed in, so that buffer must outlive them unchanged. Text with n
// separators gives n + 1 parts: "a,,b" split at ',' gives "a", "" and "b", and empty text gives
// one empty part.
std::vector<std::string_view> splitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

// The words (split at every blank, empty ones kept) in reverse order, joined by one blank.
std::string reverseWords(std::string_view text) {
    const auto words = splitAt(text, ' ');
    std::string out;
    out.reserve(text.size());
    for (auto it = words.rbegin(); it != words.rend(); ++it) {
        if (it != words.rbegin()) out += ' ';
        out += *it;
    }
    return out;
}

std::string_view trimWhiteSpace(std::string_view text) {
    constexpr std::string_view white = " \t\n\r\f\v";
    const std::size_t first = text.find_first_not_of(white);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(white) - first + 1);
}

}  // namespace

void ArabicText::awake() {
    if (!instance) instance = Ref<ArabicText>(*this);
    // Cleared first so that a repeated call does not list the parents twice. The walk runs
    // upwards, nearest parent first, and passes over objects that have no RectTransform.
    OldRectTransformParents.clear();
    for (GameObject* o = gameObject().parent(); o; o = o->parent())
        if (RectTransform* rect = o->rectTransform()) OldRectTransformParents.emplace_back(rect);
    OldScreenRect = {Canvas::referenceWidth, Canvas::referenceHeight};
    rectTransform = Ref<RectTransform>(gameObject().rectTransform());
}

void ArabicText::FixDirrect(Text& Textx) {
    if (Textx.text.empty()) return;
    savetxt = Ref<Text>(Textx);
    fixDirection(Textx, ShowTashkeel, UseHinduNumbers);
}

void fixDirection(Text& label, bool showTashkeel, bool useHinduNumbers) {
    if (label.text.empty()) return;
    std::string shaped = shapeArabicForDisplay(label.text, ArabicShaping{showTashkeel, useHinduNumbers});
    shaped.erase(std::remove(shaped.begin(), shaped.end(), '\r'), shaped.end());

    label.text.clear();
    std::string result;
    for (std::string_view line : splitAt(shaped, '\n')) {
        // Words back in reading order, each word's letters still reversed: the label wraps the
        // line's first words onto its first row.
        label.text = reverseWords(line);
        // The mark comes before the layout, so the rows are measured with the words in the order
        // just stored.
        label.markDrawingOrder();
        label.forceLayout();
        // The table holds one byte offset for each character and one for the end of the text,
        // hence the - 1. Row starts are counted in characters, while substr needs bytes.
        const std::vector<std::size_t> offsets = utf8Offsets(label.text);
        const std::size_t characters = offsets.size() - 1;
        for (std::size_t j = 0; j < label.rows().size(); ++j) {
            const auto& rows = label.rows();
            // Both ends are clamped: a negative start becomes 0, a start past the end becomes the
            // end, and a row never ends before it begins. With 12 characters and rows starting at
            // 0 and 7, the rows cover 0 to 7 and 7 to 12.
            const auto from = std::min<std::size_t>(static_cast<std::size_t>(std::max(rows[j].firstCharacter, 0)), characters);
            const auto to = j + 1 < rows.size()
                                ? std::clamp<std::size_t>(static_cast<std::size_t>(std::max(rows[j + 1].firstCharacter, 0)),
                                                          from, characters)
                                : characters;
            const std::string_view row = std::string_view(label.text).substr(offsets[from], offsets[to] - offsets[from]);
            // If "A B C D" wraps after B, the first row is "A B " with its blank. Reversed it is "
            // B A", and trimming removes the blank that moved to the front; the second row becomes
            // "D C".
            const std::string reversed = reverseWords(row);
            result += trimWhiteSpace(reversed);
            result += '\n';
        }
    }
    while (!result.empty() && result.back() == '\n') result.pop_back();
    label.text = std::move(result);
    label.markDrawingOrder();
}

}  // namespace sg
