#pragma once
// Text catalogues: key/text pairs in a gettext-like plain-text format, one file per language.
//
//   msgid "c0_hello"
//   msgstr "Hello!"
//   <empty line>
//
// A line is a key line (`msgid "`), a text line (`msgstr "`) or any other line. The content of
// a key or text line is what follows the prefix, without the line's last character (the
// closing quote); nothing is unescaped. An entry is stored by the other line that follows its
// text line; other lines after a stored entry carry multi-line texts. The chapter catalogue
// also takes the wide forms `msgid  "` and `msgstr  "` (two blanks). content/README.md gives
// the whole format with examples.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace sg {

struct TextKeyHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

// Key to text, compared exactly; looked up by string_view without a copy.
using TextTable = std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>>;

enum class CatalogueKind {
    Chapter,    // story texts: the single-blank and the wide forms
    Interface,  // screen labels: the single-blank forms only
};

// Reads a catalogue file's text into the table (adding to what it holds). Any text is
// accepted: lines before the first key line are skipped, and a line that holds only a prefix
// has empty content. Line ends: LF, CR or CRLF.
void parseCatalogue(std::string_view text, CatalogueKind kind, TextTable& table);

// The lookup both catalogues share: the entry's text when the table has a non-empty one,
// otherwise the key itself.
[[nodiscard]] std::string lookupText(const TextTable* table, std::string_view key);

}  // namespace sg
