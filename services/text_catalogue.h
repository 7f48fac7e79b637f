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
#include <span>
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

// What the parser made of one line. Authoring tools (storylint) follow the parse line by line
// to point at lines whose effect would surprise an author, without a parser of their own.
enum class CatalogueLineEffect {
    Skipped,        // before the first key line: no entry to work on
    Key,            // a key line: `key` is the next entry's key
    Text,           // a text line: `text` is the pending entry's text
    Stored,         // an other line that stored the pending entry `key` -> `text`
    RemovedRepeat,  // an other line that found `key` stored already: that entry is removed, the pair stays pending
    Appended,       // an other line added to the pending text; `key` now holds `text`
    Replaced,       // an other line with no text pending: it became the text of the last key
    Unstored,       // end of the file: the pending entry `key` -> `text` was never stored (number: last line + 1)
};

struct CatalogueLine {
    std::size_t number = 0;  // 1-based; CR, LF and CRLF each end a line
    std::string_view line;   // without its line end
    CatalogueLineEffect effect = CatalogueLineEffect::Skipped;
    std::string_view key;    // the entry the line concerns
    std::string_view text;   // the content (key or text line), or the entry's text after the line
    bool prefixOnly = false; // a key or text line with nothing after its prefix
};

using CatalogueLineObserver = std::function<void(const CatalogueLine&)>;

// The same parse, telling the observer about every line in file order.
void parseCatalogue(std::string_view text, CatalogueKind kind, TextTable& table, const CatalogueLineObserver& observer);

// The lookup both catalogues share: the entry's text when the table has a non-empty one,
// otherwise the key itself.
[[nodiscard]] std::string lookupText(const TextTable* table, std::string_view key);

// A text that counts something: the entry of `key` + "." + the plural form the count takes in
// the language ("chapter_price.one", "chapter_price.few", ...), else `key` + ".other", else
// lookupText(key); its {0} is the count in digits.
[[nodiscard]] std::string lookupCounted(const TextTable* table, std::string_view language, std::string_view key,
                                        long long count);

// The text with each placeholder {0}, {1}, ... replaced by that argument; a placeholder
// without an argument, and any other brace, stays as written.
[[nodiscard]] std::string fillPlaceholders(std::string_view text, std::span<const std::string> arguments);

}  // namespace sg
