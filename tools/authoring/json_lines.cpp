/*
 * Walks a JSON text once, on construction, and notes the line of each value under its pointer;
 * lookups then need only that table. The scanning methods share one cursor and one line count, and
 * each leaves the cursor just past what it read. If the text breaks off, scanning stops and the
 * lines noted so far still serve.
 */
#include "tools/authoring/json_lines.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace sg {

std::string escapePointerStep(std::string_view key) {
    std::string out;
    out.reserve(key.size());
    // Going character by character keeps the tilde of a fresh ~1 from being escaped again: the key
    // ~1 becomes ~01.
    for (char c : key) {
        if (c == '~') out += "~0";
        else if (c == '/') out += "~1";
        else out += c;
    }
    return out;
}

JsonLineIndex::JsonLineIndex(std::string_view text) : text_(text) {
    skipSpace();
    scanValue("");
}

int JsonLineIndex::lineOf(std::string_view pointer) const {
    std::string at(pointer);
    if (at == "/") at.clear();
    // A missing /parts/2/text is tried as /parts/2, then /parts, then the root. A pointer that
    // isn't empty must start with a slash, or rfind finds no place to cut and erase throws.
    while (true) {
        if (auto it = lines_.find(at); it != lines_.end()) return it->second;
        if (at.empty()) return 1;
        at.erase(at.rfind('/'));
    }
}

int JsonLineIndex::lineAtOffset(std::size_t offset) const {
    offset = std::min(offset, text_.size());
    // A newline at the offset itself is not counted, so it belongs to the line it ends.
    return 1 + static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
}

// The line count moves only here, which is enough because a JSON string can't hold a raw newline.
void JsonLineIndex::skipSpace() {
    while (at_ < text_.size()) {
        const char c = text_[at_];
        if (c == '\n') ++line_;
        else if (c != ' ' && c != '\t' && c != '\r') break;
        ++at_;
    }
}

std::string JsonLineIndex::scanString() {
    const std::size_t begin = at_;
    ++at_;  // the opening quote
    while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
    ++at_;  // the closing quote
    // Without a closing quote the loop stops at the end of the text, and the step over the quote
    // lands beyond it.
    if (at_ > text_.size()) {
        broken_ = true;
        return {};
    }
    const std::string_view raw = text_.substr(begin, at_ - begin);
    if (raw.find('\\') == std::string_view::npos) return std::string(raw.substr(1, raw.size() - 2));
    try {
        return nlohmann::json::parse(raw).get<std::string>();
    } catch (const nlohmann::json::exception&) {
        broken_ = true;
        return {};
    }
}

void JsonLineIndex::scanValue(const std::string& pointer) {
    if (broken_ || at_ >= text_.size()) {
        broken_ = true;
        return;
    }
    // An object member is already noted at its key's line, and try_emplace keeps that even if the
    // value starts lower down. The root and array elements get their line here.
    lines_.try_emplace(pointer, line_);
    const char c = text_[at_];
    if (c == '{') {
        ++at_;
        skipSpace();
        while (!broken_ && at_ < text_.size() && text_[at_] != '}') {
            if (text_[at_] != '"') {
                broken_ = true;
                return;
            }
            const int keyLine = line_;
            const std::string member = pointer + "/" + escapePointerStep(scanString());
            lines_.try_emplace(member, keyLine);
            skipSpace();
            if (at_ < text_.size() && text_[at_] == ':') ++at_;
            skipSpace();
            scanValue(member);
            skipSpace();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                skipSpace();
            }
        }
        ++at_;
    } else if (c == '[') {
        ++at_;
        skipSpace();
        for (std::size_t index = 0; !broken_ && at_ < text_.size() && text_[at_] != ']'; ++index) {
            scanValue(pointer + "/" + std::to_string(index));
            skipSpace();
            if (at_ < text_.size() && text_[at_] == ',') {
                ++at_;
                skipSpace();
            }
        }
        ++at_;
    } else if (c == '"') {
        scanString();
    } else {
        // A number or a literal: runs up to the next delimiter.
        while (at_ < text_.size() && std::string_view(",]} \t\r\n").find(text_[at_]) == std::string_view::npos) ++at_;
    }
}

}  // namespace sg
