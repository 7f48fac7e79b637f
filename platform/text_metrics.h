#pragma once
// Font measurements for laying text out into rows. The SDL backend measures with the real
// fonts (also headless); the approximate metrics serve engine tests without fonts.

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text_direction.h"

namespace sg {

class FieldVisitor;

// A font family labels fall back through (a fontconfig name), drawn `scale` times the label's
// font size: a face whose letters are small for their em (many Arabic faces beside Latin ones)
// can be drawn as large to the eye as the faces around it. Rows, widths and glyphs all follow
// the scale.
struct FontFamily {
    std::string family;
    float scale = 1;

    FontFamily() = default;
    FontFamily(std::string name, float size = 1) : family(std::move(name)), scale(size) {}
    FontFamily(const char* name) : family(name) {}
    void visitFields(FieldVisitor& v);
};

// The height of a row and the rise of its glyphs above the baseline, both in canvas units.
struct LineMetrics {
    float height = 0;
    float ascent = 0;
};

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width in canvas units of a row of text (UTF-8, no line feeds) at a font size, drawn as a
    // row of a paragraph of that direction: right-to-left runs are measured shaped, as drawn.
    [[nodiscard]] virtual float width(std::string_view utf8, int fontSize, std::string_view font,
                                      TextDirection direction = TextDirection::LeftToRight) const = 0;
    [[nodiscard]] virtual float lineHeight(int fontSize, std::string_view font) const = 0;
    // The rows of this text: as high, and rising as far, as the tallest of the fonts that draw
    // its characters (an Arabic line drawn by a fallback font needs that font's room).
    [[nodiscard]] virtual LineMetrics lineMetrics(std::string_view /*utf8*/, int fontSize, std::string_view font) const {
        return {lineHeight(fontSize, font), fontSize * 0.9f};
    }
    // The font families every label falls back through, in order; a label's own font is tried
    // before them (at the scale the list gives its family, if it is there). Metrics without
    // real fonts ignore them.
    virtual void useFonts(const std::vector<FontFamily>& /*families*/) {}
    // The characters of the text (UTF-8) that no font of the label's chain can draw, each
    // once, in order (authoring tools point them out). Metrics without fonts draw everything.
    [[nodiscard]] virtual std::vector<std::uint32_t> missingCharacters(std::string_view /*utf8*/,
                                                                       std::string_view /*font*/) const {
        return {};
    }
};

// Every character half the font size wide; lines 1.2 font sizes high.
class ApproximateTextMetrics final : public TextMetrics {
public:
    [[nodiscard]] float width(std::string_view utf8, int fontSize, std::string_view font,
                              TextDirection direction = TextDirection::LeftToRight) const override;
    [[nodiscard]] float lineHeight(int fontSize, std::string_view) const override { return fontSize * 1.2f; }
};

}  // namespace sg
