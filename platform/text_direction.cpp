/*
 * Finds a paragraph's direction and splits a row into runs in drawing order. drawingOrder() first
 * asks needsReordering(), so a row with nothing to reorder skips ICU's run analysis. Other rows
 * are decoded to code points and turned into UTF-16, which ICU works on; the runs that come back
 * in UTF-16 units are then mapped to character positions again. Under a left-to-right base, plain
 * ASCII is settled before any decoding, as it holds no right-to-left character.
 */
#include "platform/text_direction.h"

#include <unicode/ubidi.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <memory>

#include "platform/log.h"
#include "platform/utf8.h"

namespace sg {

namespace {

bool plainAscii(std::string_view utf8) {
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// A character that runs right to left, or opens an embedding, override or isolate that may.
bool steersRightToLeft(std::uint32_t c) {
    switch (u_charDirection(static_cast<UChar32>(c))) {
        case U_RIGHT_TO_LEFT:
        case U_RIGHT_TO_LEFT_ARABIC:
        case U_RIGHT_TO_LEFT_EMBEDDING:
        case U_RIGHT_TO_LEFT_OVERRIDE:
        case U_RIGHT_TO_LEFT_ISOLATE:
        case U_FIRST_STRONG_ISOLATE:
            return true;
        default:
            return false;
    }
}

// The text in UTF-16 for ICU, with the character (code point) each UTF-16 unit belongs to;
// `character` has one more entry, the character count, for the end of the text.
struct Utf16Text {
    std::vector<UChar> units;
    std::vector<int> character;
};

Utf16Text toUtf16(const std::vector<std::uint32_t>& codepoints) {
    Utf16Text out;
    out.units.reserve(codepoints.size());
    out.character.reserve(codepoints.size() + 1);
    for (std::size_t i = 0; i < codepoints.size(); ++i) {
        const std::uint32_t c = codepoints[i];
        if (c >= 0x10000) {
            // Characters above 0xFFFF take a surrogate pair: 0x1F600 less 0x10000 is 0xF600, which
            // splits into 0xD83D and 0xDE00.
            out.units.push_back(static_cast<UChar>(0xD800 + ((c - 0x10000) >> 10)));
            out.units.push_back(static_cast<UChar>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            // Entry for the pair's first half; the push after the branch adds the second, so both
            // units name the same character.
            out.character.push_back(static_cast<int>(i));
        } else {
            out.units.push_back(static_cast<UChar>(c));
        }
        out.character.push_back(static_cast<int>(i));
    }
    out.character.push_back(static_cast<int>(codepoints.size()));
    return out;
}

struct BidiDeleter {
    void operator()(UBiDi* bidi) const { ubidi_close(bidi); }
};

}  // namespace

TextDirection paragraphDirection(std::string_view utf8) {
    if (plainAscii(utf8)) return TextDirection::LeftToRight;
    const Utf16Text text = toUtf16(decodeUtf8(utf8));
    const UBiDiDirection direction = ubidi_getBaseDirection(text.units.data(), static_cast<int32_t>(text.units.size()));
    // A text with no strong character comes back as neutral, which falls to left to right here.
    return direction == UBIDI_RTL ? TextDirection::RightToLeft : TextDirection::LeftToRight;
}

bool needsReordering(std::string_view utf8, TextDirection base) {
    if (base == TextDirection::AsWritten || utf8.empty()) return false;
    // True for plain ASCII too: in a right-to-left row the full stop of "abc." is drawn left of
    // the letters.
    if (base == TextDirection::RightToLeft) return true;
    if (plainAscii(utf8)) return false;
    const std::vector<std::uint32_t> codepoints = decodeUtf8(utf8);
    return std::any_of(codepoints.begin(), codepoints.end(), steersRightToLeft);
}

std::vector<DirectionRun> drawingOrder(std::string_view utf8, TextDirection base) {
    if (utf8.empty()) return {};
    if (!needsReordering(utf8, base)) return {DirectionRun{0, static_cast<int>(utf8Length(utf8)), false}};
    const std::vector<std::uint32_t> codepoints = decodeUtf8(utf8);
    const int characters = static_cast<int>(codepoints.size());
    const Utf16Text text = toUtf16(codepoints);
    std::unique_ptr<UBiDi, BidiDeleter> bidi(ubidi_open());
    UErrorCode status = U_ZERO_ERROR;
    const UBiDiLevel level = base == TextDirection::RightToLeft ? 1 : 0;
    // ICU keeps a pointer to these units rather than a copy, so `text` has to outlive the run
    // queries below.
    ubidi_setPara(bidi.get(), text.units.data(), static_cast<int32_t>(text.units.size()), level, nullptr, &status);
    // One status serves both calls, so a failure in either ends in the single left-to-right run
    // below.
    const int32_t runs = U_SUCCESS(status) ? ubidi_countRuns(bidi.get(), &status) : 0;
    if (U_FAILURE(status)) {
        Log::warning(std::string("the bidirectional algorithm failed on a row (") + u_errorName(status) +
                     "): it is drawn left to right");
        return {DirectionRun{0, characters, false}};
    }
    std::vector<DirectionRun> out;
    out.reserve(static_cast<std::size_t>(runs));
    for (int32_t r = 0; r < runs; ++r) {
        int32_t start = 0, length = 0;
        const UBiDiDirection direction = ubidi_getVisualRun(bidi.get(), r, &start, &length);
        const int first = text.character[static_cast<std::size_t>(start)];
        // With "a", a surrogate pair and "b" the table is 0, 1, 1, 2, 3: a run of units 1 and 2
        // goes from character 1 to 2, a count of one.
        const int end = text.character[static_cast<std::size_t>(start + length)];
        if (end > first) out.push_back(DirectionRun{first, end - first, direction == UBIDI_RTL});
    }
    return out;
}

}  // namespace sg
