#pragma once
// Text metrics from the real fonts (SDL_ttf; no window needed), for the window and for
// headless runs alike, so that a headless run lays out exactly the rows the window draws.

#include <memory>
#include <string>
#include <vector>

#include "platform/text_metrics.h"

namespace sg {

class FontLibrary;

class SdlTextMetrics final : public TextMetrics {
public:
    // The families labels fall back through (fontconfig names); the pack's settings replace them.
    explicit SdlTextMetrics(std::vector<std::string> families = {});
    ~SdlTextMetrics() override;

    [[nodiscard]] float width(std::string_view utf8, int fontSize, std::string_view font,
                              TextDirection direction = TextDirection::LeftToRight) const override;
    [[nodiscard]] float lineHeight(int fontSize, std::string_view font) const override;
    [[nodiscard]] LineMetrics lineMetrics(std::string_view utf8, int fontSize, std::string_view font) const override;
    void useFonts(const std::vector<std::string>& families) override;
    [[nodiscard]] std::vector<std::uint32_t> missingCharacters(std::string_view utf8, std::string_view font) const override;

    // The fonts behind the measurements; the renderer draws with the same glyph layout.
    [[nodiscard]] FontLibrary& fonts() const { return *fonts_; }

private:
    std::unique_ptr<FontLibrary> fonts_;
};

}  // namespace sg
