#pragma once
// Where the values of a JSON text stand: JSON pointer -> line. The game's loaders report
// problems by JSON pointer; authors want `file:line`. Built only for files that have a
// finding, from text that nlohmann has already accepted.

#include <string>
#include <string_view>
#include <unordered_map>

namespace sg {

class JsonLineIndex {
public:
    explicit JsonLineIndex(std::string_view text);

    // The line (1-based) of the value at the pointer: for an object member the line of its
    // key. A pointer that names nothing in the text (a missing field) gives the line of the
    // nearest enclosing value that exists; 1 for the whole document.
    [[nodiscard]] int lineOf(std::string_view pointer) const;

    // The line of a byte offset into the text.
    [[nodiscard]] int lineAtOffset(std::size_t offset) const;

private:
    void scanValue(const std::string& pointer);
    void skipSpace();
    std::string scanString();  // the decoded text of the string at the cursor

    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 1;
    bool broken_ = false;
    std::unordered_map<std::string, int> lines_;
};

// The JSON pointer step for an object key ("a/b" -> "a~1b").
std::string escapePointerStep(std::string_view key);

}  // namespace sg
