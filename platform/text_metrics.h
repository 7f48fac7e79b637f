#pragma once
// Font measurements for laying text out into rows. The SDL backend measures with the real
// fonts (also headless); the approximate metrics serve engine tests without fonts.

#include <string>
#include <string_view>
#include <vector>

namespace sg {

class TextMetrics {
public:
    virtual ~TextMetrics() = default;
    // Width in canvas units of a run of text (UTF-8) at a font size.
    [[nodiscard]] virtual float width(std::string_view utf8, int fontSize, std::string_view font) const = 0;
    [[nodiscard]] virtual float lineHeight(int fontSize, std::string_view font) const = 0;
    // The font families (fontconfig names) every label falls back through, in order; a
    // label's own font is tried before them. Metrics without real fonts ignore them.
    virtual void useFonts(const std::vector<std::string>& /*families*/) {}
};

// Every character half the font size wide; lines 1.2 font sizes high.
class ApproximateTextMetrics final : public TextMetrics {
public:
    [[nodiscard]] float width(std::string_view utf8, int fontSize, std::string_view font) const override;
    [[nodiscard]] float lineHeight(int fontSize, std::string_view) const override { return fontSize * 1.2f; }
};

}  // namespace sg
