/*
 * Parses catalogue text into a key-to-text table and answers lookups from such a table.
 * parseWith() walks the text line by line: LineBreaks finds each end, classify() names the kind of
 * line, and a pending key and text carry the entry until an other line stores it. An observer,
 * when given, hears of each step but does not alter the result. The lookups fall back to the key
 * itself, and counted texts then pass through fillPlaceholders().
 */
#include "services/text_catalogue.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "services/plural_rules.h"

namespace sg {

namespace {

constexpr std::string_view keyPrefix = "msgid \"";
constexpr std::string_view wideKeyPrefix = "msgid  \"";
constexpr std::string_view textPrefix = "msgstr \"";
constexpr std::string_view wideTextPrefix = "msgstr  \"";

// UTF-8 continuation bytes have the bits 10xxxxxx, that is 0x80 to 0xBF.
bool isContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Length of a UTF-8 sequence from the high bits of its first byte: 0xC3 >> 5 is 6, so 2 bytes. A
// byte that cannot lead a sequence counts as 1.
std::size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 1;
}

// Where the text's last character (code point) begins. Malformed bytes count as one
// character each, as everywhere else in the engine's text handling.
std::size_t lastCharacterStart(std::string_view text) {
    // The text must not be empty, or size() - 1 would wrap around; contentAfter() checks this
    // first.
    const std::size_t last = text.size() - 1;
    for (std::size_t back = 0; back < 4 && back <= last; ++back) {
        const auto byte = static_cast<unsigned char>(text[last - back]);
        if (isContinuation(byte)) continue;
        // The lead byte must promise exactly the bytes walked over. For C3 A9 the lead is found at
        // back 1 and promises 2, so the character starts there; for a cut-off E2 82 it promises 3,
        // so just the last byte is taken.
        return sequenceLength(byte) == back + 1 ? last - back : last;
    }
    return last;
}

// The prefix is known to be there; a line that is only the prefix has empty content.
std::string_view contentAfter(std::string_view line, std::size_t prefixLength) {
    std::string_view rest = line.substr(prefixLength);
    if (rest.empty()) return rest;
    // Drops the last character whatever it is: Hello!" becomes Hello!, while a blank after the
    // quote would be dropped in its place and leave the quote in the text.
    return rest.substr(0, lastCharacterStart(rest));
}

// Finds line ends with memchr, remembering the next LF and the next CR so that a file with
// only one kind of line end is not searched to its end for the other kind on every line.
class LineBreaks {
public:
    explicit LineBreaks(std::string_view text) : text_(text), nextLf_(find('\n', 0)), nextCr_(find('\r', 0)) {}
    // Where the line that starts at `from` ends (the text's size for the last line).
    std::size_t next(std::size_t from) {
        // Searches again only when the remembered position lies behind `from`, so calls must come
        // with rising positions. In a file with LF ends nextCr_ is the text's size from the start
        // and is not searched for again.
        if (nextLf_ < from) nextLf_ = find('\n', from);
        if (nextCr_ < from) nextCr_ = find('\r', from);
        return std::min(nextLf_, nextCr_);
    }

private:
    std::size_t find(char c, std::size_t from) const {
        const void* at = std::memchr(text_.data() + from, c, text_.size() - from);
        return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text_.data()) : text_.size();
    }
    // Has to stay declared before the two positions: members are initialised in declaration order,
    // and find() reads text_.
    std::string_view text_;
    std::size_t nextLf_;
    std::size_t nextCr_;
};

enum class LineKind { Key, Text, Other };

// Sets prefixLength for key and text lines and leaves it alone for Other. A wide form in an
// Interface catalogue is Other, so it can store or extend an entry like any such line.
LineKind classify(std::string_view line, CatalogueKind kind, std::size_t& prefixLength) {
    if (line.starts_with(keyPrefix)) {
        prefixLength = keyPrefix.size();
        return LineKind::Key;
    }
    const bool wide = kind == CatalogueKind::Chapter;
    if (wide && line.starts_with(wideKeyPrefix)) {
        prefixLength = wideKeyPrefix.size();
        return LineKind::Key;
    }
    if (line.starts_with(textPrefix)) {
        prefixLength = textPrefix.size();
        return LineKind::Text;
    }
    if (wide && line.starts_with(wideTextPrefix)) {
        prefixLength = wideTextPrefix.size();
        return LineKind::Text;
    }
    return LineKind::Other;
}

// Overwrites an entry that is present, unlike the storing step in parseWith(), which removes it.
void replaceEntry(TextTable& table, const std::string& key, const std::string& text) {
    auto [it, inserted] = table.try_emplace(key, text);
    if (!inserted) it->second = text;
}

}  // namespace

namespace {

void parseWith(std::string_view text, CatalogueKind kind, TextTable& table, const CatalogueLineObserver* observer) {
    // lastKey outlives the store so that later lines can still reach the entry; pendingKey is set
    // only while an entry waits to be stored.
    std::optional<std::string> lastKey;
    std::optional<std::string> pendingKey;
    std::optional<std::string> pendingText;

    // An entry takes about 60 bytes or more: room for the file's entries without rehashing.
    table.reserve(table.size() + text.size() / 64);
    LineBreaks breaks(text);
    std::size_t position = 0;
    std::size_t number = 0;
    CatalogueLine seen;
    // Call only with an observer set. The views point into the parser's strings or the table, so
    // they are good for the duration of the call.
    auto tell = [&](CatalogueLineEffect effect, std::string_view key, std::string_view content) {
        seen.effect = effect;
        seen.key = key;
        seen.text = content;
        (*observer)(seen);
    };
    while (position < text.size()) {
        const std::size_t end = breaks.next(position);
        const std::string_view line = text.substr(position, end - position);
        position = end;
        if (position < text.size()) {
            // CRLF is skipped as one end: in "a\r\nb" the end is 1 and the next line starts at 3.
            // A line end that closes the file adds no empty line after it.
            position += (text[position] == '\r' && position + 1 < text.size() && text[position + 1] == '\n') ? 2 : 1;
        }

        std::size_t prefixLength = 0;
        const LineKind lineKind = classify(line, kind, prefixLength);
        if (observer) {
            seen = CatalogueLine{};
            seen.number = ++number;
            seen.line = line;
            seen.prefixOnly = lineKind != LineKind::Other && line.size() == prefixLength;
        }
        if (lineKind == LineKind::Key) {
            lastKey.emplace(contentAfter(line, prefixLength));
            pendingKey = lastKey;
            if (observer) tell(CatalogueLineEffect::Key, *lastKey, *lastKey);
            continue;
        }
        // Until the first key line there is no entry for the other-line rules to work on.
        if (!lastKey) {
            if (observer) tell(CatalogueLineEffect::Skipped, {}, {});
            continue;
        }
        if (lineKind == LineKind::Text) {
            pendingText.emplace(contentAfter(line, prefixLength));
            if (observer) tell(CatalogueLineEffect::Text, pendingKey ? *pendingKey : *lastKey, *pendingText);
            continue;
        }
        if (pendingText && pendingKey) {
            // A repeated key removes the earlier entry; the pair stays pending and the next
            // other line stores it.
            auto [it, inserted] = table.try_emplace(*pendingKey);
            if (inserted) {
                it->second = std::move(*pendingText);
                // Reports the table's strings, since pendingText has just been moved from.
                if (observer) tell(CatalogueLineEffect::Stored, it->first, it->second);
                pendingKey.reset();
                pendingText.reset();
            } else {
                // A key left in the table by an earlier parse counts as repeated too.
                table.erase(it);
                if (observer) tell(CatalogueLineEffect::RemovedRepeat, *pendingKey, *pendingText);
            }
        } else if (pendingText) {
            // Reached after a replacement. With "Hi" stored, the other lines "one" and "two" first
            // replace it with "one", then make it "one\ntwo".
            pendingText->push_back('\n');
            pendingText->append(line);
            replaceEntry(table, *lastKey, *pendingText);
            if (observer) tell(CatalogueLineEffect::Appended, *lastKey, *pendingText);
        } else {
            pendingText.emplace(line);
            replaceEntry(table, *lastKey, *pendingText);
            if (observer) tell(CatalogueLineEffect::Replaced, *lastKey, *pendingText);
        }
    }
    // A file that ends right after a text line gets here, as no other line came to store the pair.
    if (observer && pendingKey && pendingText) {
        seen = CatalogueLine{};
        seen.number = number + 1;
        tell(CatalogueLineEffect::Unstored, *pendingKey, *pendingText);
    }
}

}  // namespace

void parseCatalogue(std::string_view text, CatalogueKind kind, TextTable& table) {
    parseWith(text, kind, table, nullptr);
}

void parseCatalogue(std::string_view text, CatalogueKind kind, TextTable& table, const CatalogueLineObserver& observer) {
    // An empty std::function becomes null, because calling it would throw.
    parseWith(text, kind, table, observer ? &observer : nullptr);
}

std::string lookupText(const TextTable* table, std::string_view key) {
    if (table) {
        if (auto it = table->find(key); it != table->end() && !it->second.empty()) return it->second;
    }
    return std::string(key);
}

std::string lookupCounted(const TextTable* table, std::string_view language, std::string_view key,
                          long long count) {
    const std::string digits = std::to_string(count);
    const std::span<const std::string> arguments(&digits, 1);
    if (table) {
        const std::string base(key);
        // For a count of the form "one", "price" is tried as "price.one", then "price.other", and
        // last as plain "price". An empty text counts as missing at each step.
        for (std::string_view form : {pluralFormName(pluralForm(language, count)), pluralFormName(PluralForm::Other)})
            if (auto it = table->find(base + "." + std::string(form)); it != table->end() && !it->second.empty())
                return fillPlaceholders(it->second, arguments);
    }
    return fillPlaceholders(lookupText(table, key), arguments);
}

std::string fillPlaceholders(std::string_view text, std::span<const std::string> arguments) {
    std::string out;
    out.reserve(text.size());
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t open = text.find('{', at);
        if (open == std::string_view::npos) break;
        const std::size_t close = text.find('}', open + 1);
        if (close == std::string_view::npos) break;
        out.append(text.substr(at, open - at));
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        std::size_t index = 0;
        // One or two digits only, so the index stays within 0 to 99 and cannot overflow; "{}" is
        // no placeholder.
        const bool number = !inside.empty() && inside.size() <= 2 &&
                            std::all_of(inside.begin(), inside.end(), [&](char c) {
                                if (c < '0' || c > '9') return false;
                                index = index * 10 + static_cast<std::size_t>(c - '0');
                                return true;
                            });
        if (number && index < arguments.size()) {
            // The argument is copied without being scanned, so braces inside it are not replaced.
            out.append(arguments[index]);
            at = close + 1;
        } else {
            // Emits just the brace and goes on right after it, so a later placeholder is still
            // found: in "{a{0}" the first "{" stays and {0} is filled.
            out.push_back('{');
            at = open + 1;
        }
    }
    // Copies what follows the last placeholder, including a brace that never closes.
    out.append(text.substr(at));
    return out;
}

}  // namespace sg
