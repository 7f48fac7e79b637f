#pragma once
// UTF-8 helpers for counting and slicing text by characters (code points).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

// Byte offset of every character, followed by the text's length. Malformed bytes count as
// one character each, so the offsets always cover the text.
std::vector<std::size_t> utf8Offsets(std::string_view text);
std::size_t utf8Length(std::string_view text);
// Characters [from, from + count) of the text.
std::string utf8Substring(std::string_view text, std::size_t from, std::size_t count);
// The characters' code points, split as utf8Offsets() splits them: a malformed byte is one
// character, U+FFFD.
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

}  // namespace sg
