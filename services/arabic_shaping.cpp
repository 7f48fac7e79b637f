/*
 * Turns Arabic text from reading order into the characters a plain left-to-right renderer should
 * draw. The text goes to UTF-16 for ICU, is shaped as a whole, reordered line by line, stripped of
 * invisible marks and turned back into UTF-8. Shaping has to precede reordering, because it is
 * told to expect reading order and picks each letter's form from its neighbours. If shaping or
 * reordering fails, that step is logged and its input is used unchanged; a failed conversion gives
 * empty text.
 */
#include "services/arabic_shaping.h"

#include <unicode/ubidi.h>
#include <unicode/ushape.h>
#include <unicode/ustring.h>

#include <memory>
#include <vector>

#include "platform/log.h"

namespace sg {

namespace {

using Utf16 = std::vector<UChar>;

Utf16 toUtf16(std::string_view utf8) {
    if (utf8.empty()) return {};
    // UTF-16 never needs more units than UTF-8 has bytes: one to three bytes become one unit, four
    // become two. The extra unit leaves room for a terminating zero.
    Utf16 out(utf8.size() + 1);
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strFromUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, utf8.data(),
                         static_cast<int32_t>(utf8.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

std::string toUtf8(const Utf16& text) {
    if (text.empty()) return {};
    // One unit takes at most three bytes, and a surrogate pair takes four for its two units, so 5
    // units fit in the 16 bytes reserved here.
    std::string out(text.size() * 3 + 1, '\0');
    int32_t length = 0;
    UErrorCode status = U_ZERO_ERROR;
    u_strToUTF8WithSub(out.data(), static_cast<int32_t>(out.size()), &length, text.data(),
                       static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
    if (U_FAILURE(status)) return {};
    out.resize(static_cast<std::size_t>(length));
    return out;
}

// ICU shapes the tashkeel too, into their spacing presentation forms (U+FE70-FE7F, the medial
// ones with a tatweel): a renderer would draw those as letters of their own beside the letter
// they belong to. They go back to the combining marks, which the renderer places on the letter.
UChar combiningTashkeel(UChar c) {
    // 0xFE73 and 0xFE75 are not listed and pass through unchanged, like every character outside
    // the block.
    switch (c) {
        case 0xFE70: case 0xFE71: return 0x064B;  // fathatan
        case 0xFE72: return 0x064C;               // dammatan
        case 0xFE74: return 0x064D;               // kasratan
        case 0xFE76: case 0xFE77: return 0x064E;  // fatha
        case 0xFE78: case 0xFE79: return 0x064F;  // damma
        case 0xFE7A: case 0xFE7B: return 0x0650;  // kasra
        case 0xFE7C: case 0xFE7D: return 0x0651;  // shadda
        case 0xFE7E: case 0xFE7F: return 0x0652;  // sukun
        default: return c;
    }
}

// Shaping with lam-alef ligatures (and removed tashkeel) shortens the text; it never grows.
Utf16 shapeLetters(const Utf16& text, ArabicShaping options) {
    if (text.empty()) return {};
    uint32_t flags = U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK | U_SHAPE_TEXT_DIRECTION_LOGICAL;
    if (!options.showTashkeel) flags |= U_SHAPE_TASHKEEL_RESIZE;
    if (options.useHinduNumbers) flags |= U_SHAPE_DIGITS_EN2AN | U_SHAPE_DIGIT_TYPE_AN;
    Utf16 out(text.size() * 2 + 8);
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = u_shapeArabic(text.data(), static_cast<int32_t>(text.size()), out.data(),
                                   static_cast<int32_t>(out.size()), flags, &status);
    // On overflow ICU reports the length it needs, so a second call with exactly that much room is
    // enough. The status must be reset first, since ICU functions return at once when handed a
    // failed one.
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        out.resize(static_cast<std::size_t>(length));
        status = U_ZERO_ERROR;
        length = u_shapeArabic(text.data(), static_cast<int32_t>(text.size()), out.data(),
                               static_cast<int32_t>(out.size()), flags, &status);
    }
    if (U_FAILURE(status)) {
        Log::warning(std::string("Arabic shaping failed: ") + u_errorName(status));
        // Unshaped letters can still be read, so the input is kept. The diacritics and digits then
        // stay as they came, whatever the options say.
        return text;
    }
    out.resize(static_cast<std::size_t>(length));
    // One unit replaces one unit, so the length ICU gave still holds.
    for (UChar& c : out) c = combiningTashkeel(c);
    return out;
}

struct BidiDeleter {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

// One line (no line breaks) from reading order into drawing order.
void appendInDrawingOrder(UBiDi* bidi, const UChar* line, int32_t length, Utf16& out) {
    if (length == 0) return;
    UErrorCode status = U_ZERO_ERROR;
    // The base direction is fixed as right to left, not taken from the first letter: a line that
    // begins with a Latin word and goes on in Arabic is drawn with the Latin word at the right.
    ubidi_setPara(bidi, line, length, UBIDI_RTL, nullptr, &status);
    const std::size_t at = out.size();
    // Room for `length` units is enough, since mirroring swaps one character for another and
    // removing controls only shortens the line. The unused tail is cut off at the end.
    out.resize(at + static_cast<std::size_t>(length));
    const int32_t written =
        U_SUCCESS(status) ? ubidi_writeReordered(bidi, out.data() + at, length,
                                                 UBIDI_DO_MIRRORING | UBIDI_REMOVE_BIDI_CONTROLS | UBIDI_KEEP_BASE_COMBINING,
                                                 &status)
                          : 0;
    if (U_FAILURE(status)) {
        Log::warning(std::string("right-to-left reordering failed: ") + u_errorName(status));
        // Takes back the room reserved above before adding the line in reading order; otherwise
        // blank units would stand in front of it.
        out.resize(at);
        out.insert(out.end(), line, line + length);
        return;
    }
    out.resize(at + static_cast<std::size_t>(written));
}

// Marks that only steer shaping or direction; a left-to-right renderer would draw them as boxes.
bool isMark(UChar c) {
    return c == 0xFEFF || c == 0x061C || (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2060 && c <= 0x2064) || (c >= 0x2066 && c <= 0x2069);
}

}  // namespace

std::string shapeArabicForDisplay(std::string_view utf8, ArabicShaping options) {
    const Utf16 shaped = shapeLetters(toUtf16(utf8), options);
    // One ICU object serves all the lines, as each ubidi_setPara() call replaces the line before.
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_open());
    Utf16 ordered;
    ordered.reserve(shaped.size());
    std::size_t start = 0;
    // The comparison includes the size so that a text ending in a line break is handled: for
    // "ab\n" the last round starts at 3, finds an empty line and stops.
    while (start <= shaped.size()) {
        std::size_t end = start;
        while (end < shaped.size() && shaped[end] != u'\n' && shaped[end] != u'\r') ++end;
        appendInDrawingOrder(bidi.get(), shaped.data() + start, static_cast<int32_t>(end - start), ordered);
        if (end == shaped.size()) break;
        // Breaks are copied between the reordered lines and never reordered themselves. In CRLF
        // the CR and the LF each end a line, and the empty line between them adds nothing.
        ordered.push_back(shaped[end]);
        start = end + 1;
    }
    // Marks such as the zero-width joiner influence how letters join, so they can be dropped only
    // once shaping is done.
    Utf16 clean;
    clean.reserve(ordered.size());
    for (UChar c : ordered)
        if (!isMark(c)) clean.push_back(c);
    return toUtf8(clean);
}

}  // namespace sg
