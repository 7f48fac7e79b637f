/*
 * Splits UTF-8 text into characters and bases counting, slicing and decoding on that one split.
 * utf8Offsets() walks the bytes and marks where each character starts, and the other functions
 * work from the gaps between those offsets, so they agree on what a character is even in malformed
 * text. Each call walks the whole text again.
 */
#include "platform/utf8.h"

namespace sg {

namespace {
// Judges by the lead byte alone. A stray continuation byte (0x80 to 0xBF) or a byte from 0xF8 up
// gives 1, never 0, so the walk in utf8Offsets() moves on.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}
}  // namespace

std::vector<std::size_t> utf8Offsets(std::string_view text) {
    std::vector<std::size_t> offsets;
    offsets.reserve(text.size() + 1);
    std::size_t i = 0;
    while (i < text.size()) {
        offsets.push_back(i);
        std::size_t length = sequenceLength(static_cast<unsigned char>(text[i]));
        // A sequence cut off by the end of the text falls apart into single bytes: a final E2 82
        // counts as two characters.
        if (i + length > text.size()) length = 1;
        for (std::size_t k = 1; k < length; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        i += length;
    }
    offsets.push_back(text.size());
    return offsets;
}

std::size_t utf8Length(std::string_view text) { return utf8Offsets(text).size() - 1; }

std::string utf8Substring(std::string_view text, std::size_t from, std::size_t count) {
    const auto offsets = utf8Offsets(text);
    const std::size_t length = offsets.size() - 1;
    if (from >= length) return {};
    // Written as a subtraction because from + count could wrap: with length 5, from 2 and the
    // largest count, this gives 5.
    const std::size_t to = count > length - from ? length : from + count;
    return std::string(text.substr(offsets[from], offsets[to] - offsets[from]));
}

std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
    const std::vector<std::size_t> offsets = utf8Offsets(text);
    std::vector<std::uint32_t> result;
    result.reserve(offsets.size() - 1);
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data() + offsets[i]);
        const std::size_t length = offsets[i + 1] - offsets[i];
        std::uint32_t cp = 0xFFFD;
        if (length == 1) {
            if (p[0] < 0x80) cp = p[0];
        } else if (length == 2) {
            cp = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
            // Overlong forms are refused: C0 AF would otherwise read as 0x2F. The two bytes stay
            // one character, now U+FFFD.
            if (cp < 0x80) cp = 0xFFFD;
        } else if (length == 3) {
            cp = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if (length == 4) {
            cp = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        result.push_back(cp);
    }
    return result;
}

}  // namespace sg
