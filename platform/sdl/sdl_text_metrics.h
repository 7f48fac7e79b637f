#pragma once
// Text metrics from the real fonts (SDL_ttf; no window needed), for the window and for
// headless runs alike, so that a headless run lays out exactly the rows the window draws.

#include <memory>
#include <string>
#include <vector>

#include "platform/sdl/font_finder.h"
#include "platform/text_metrics.h"

namespace sg {

class FontLibrary;

class SdlTextMetrics final : public TextMetrics {
public:
    // The families labels fall back through, each at its own size; the pack's settings
    // replace them (useFonts). The fonts are
    // found by `finder`, or without one by the platform's (makeSystemFontFinder).
    explicit SdlTextMetrics(std::vector<std::string> families = {}, std::unique_ptr<FontFinder> finder = nullptr);
    ~SdlTextMetrics() override;

    [[nodiscard]] float width(std::string_view utf8, int fontSize, std::string_view font,
                              TextDirection direction = TextDirection::LeftToRight) const override;
    [[nodiscard]] float lineHeight(int fontSize, std::string_view font) const override;
    [[nodiscard]] LineMetrics lineMetrics(std::string_view utf8, int fontSize, std::string_view font) const override;
    void useFonts(const std::vector<FontFamily>& families) override;
    [[nodiscard]] std::vector<std::uint32_t> missingCharacters(std::string_view utf8, std::string_view font) const override;

    // The fonts behind the measurements; the renderer draws with the same glyph layout.
    [[nodiscard]] FontLibrary& fonts() const { return *fonts_; }

private:
    std::unique_ptr<FontLibrary> fonts_;
};

}  // namespace sg
