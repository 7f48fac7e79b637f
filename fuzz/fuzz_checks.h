#pragma once
// What each fuzz target does with one input, shared with the test that replays every input
// that once failed (fuzz/regressions/TARGET/). A check returns what went wrong, or nothing.

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/ui.h"
#include "platform/utf8.h"
#include "services/arabic_text.h"
#include "services/text_catalogue.h"

namespace sg::fuzz {

// First byte: which catalogue (even: chapter, odd: interface); the rest is the file.
inline std::optional<std::string> checkCatalogue(std::string_view input) {
    if (input.empty()) return std::nullopt;
    const CatalogueKind kind = (static_cast<unsigned char>(input[0]) & 1) ? CatalogueKind::Interface : CatalogueKind::Chapter;
    const std::string_view file = input.substr(1);
    TextTable table;
    parseCatalogue(file, kind, table);
    for (const auto& [key, text] : table) {
        // Keys and texts are pieces of the file (texts joined with line feeds), never longer.
        if (key.size() > file.size() || text.size() > 2 * file.size() + 1) return "an entry larger than its file";
        if (key.find_first_of("\r\n") != std::string::npos) return "a key with a line break";
        if (text.find('\r') != std::string::npos) return "a text with a carriage return";
        const std::string shown = lookupText(&table, key);
        if (shown != (text.empty() ? key : text)) return "lookup disagrees with the table";
    }
    // Parsing the same file twice into one table must not crash either (the repeated-key rule).
    parseCatalogue(file, kind, table);
    return std::nullopt;
}

// A label on a canvas of a long-lived engine: FixDirrect's shaping, words and rows.
class FixDirrectBench {
public:
    FixDirrectBench() : engine_(EngineSetup{}) {
        Scene& scene = engine_.scenes().createScene("Fuzz");
        GameObject& canvas = scene.createRoot("Canvas");
        canvas.addComponent<Canvas>();
        GameObject& object = canvas.createChild("Label");
        rect_ = &object.addComponent<RectTransform>();
        label_ = &object.addComponent<Text>();
    }
    // Byte 0: the two shaping switches and the font size; byte 1: the label's width; then the text.
    std::optional<std::string> check(std::string_view input) {
        if (input.size() < 2) return std::nullopt;
        const auto flags = static_cast<unsigned char>(input[0]);
        const auto width = static_cast<unsigned char>(input[1]);
        rect_->sizeDelta = {static_cast<float>(width) * 4.0f, 400};
        label_->fontSize = 8 + (flags >> 2) % 40;
        label_->text = std::string(input.substr(2));
        // Each byte becomes at most one character (ICU turns every malformed byte into U+FFFD,
        // where the engine's own count may take an overlong pair as one character).
        const std::size_t before = label_->text.size();
        fixDirection(*label_, flags & 1, flags & 2);
        const std::string& out = label_->text;
        for (std::string_view mark : {"\xEF\xBB\xBF", "\xE2\x80\x8F", "\xE2\x80\x8E", "\xE2\x80\xAB", "\xE2\x81\xA7"})
            if (out.find(mark) != std::string::npos) return "a mark left in the result";
        if (out.find('\r') != std::string::npos) return "a carriage return left in the result";
        if (!out.empty() && out.back() == '\n') return "a trailing line feed left in the result";
        // Every output line is one laid-out row: no leading or trailing blank.
        std::size_t start = 0;
        while (start <= out.size()) {
            std::size_t end = out.find('\n', start);
            if (end == std::string::npos) end = out.size();
            if (end > start && (out[start] == ' ' || out[end - 1] == ' ')) return "a row that starts or ends with a blank";
            start = end + 1;
        }
        // Shaping joins and drops characters, the rows add line feeds: bounded either way.
        if (utf8Length(out) > 2 * before + 2) return "the result grew beyond its text";
        return std::nullopt;
    }

private:
    Engine engine_;
    RectTransform* rect_ = nullptr;  // both live as long as the engine's scene, that is as long as this
    Text* label_ = nullptr;
};

}  // namespace sg::fuzz
