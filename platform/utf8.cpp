#include "platform/utf8.h"

namespace sg {

namespace {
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
    const std::size_t to = count > length - from ? length : from + count;
    return std::string(text.substr(offsets[from], offsets[to] - offsets[from]));
}

}  // namespace sg
