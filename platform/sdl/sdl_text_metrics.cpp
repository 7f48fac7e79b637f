/*
 * Measures text by passing each question to the one FontLibrary it owns; only the search for
 * characters without a glyph does work of its own.
 */
#include "platform/sdl/sdl_text_metrics.h"

#include <algorithm>

#include "platform/sdl/font_library.h"
#include "platform/utf8.h"

namespace sg {

SdlTextMetrics::SdlTextMetrics(std::vector<std::string> families, std::unique_ptr<FontFinder> finder)
    : fonts_(std::make_unique<FontLibrary>(std::move(finder))) {
    fonts_->useFamilies(std::vector<FontFamily>(families.begin(), families.end()));
}

// Defined here, where FontLibrary is complete; the header only declares it, and the unique_ptr
// needs the full type to delete it.
SdlTextMetrics::~SdlTextMetrics() = default;

float SdlTextMetrics::width(std::string_view utf8, int fontSize, std::string_view font, TextDirection direction) const {
    return fonts_->layout(utf8, fontSize, font, nullptr, direction);
}

float SdlTextMetrics::lineHeight(int fontSize, std::string_view font) const { return fonts_->lineHeight(fontSize, font); }

LineMetrics SdlTextMetrics::lineMetrics(std::string_view utf8, int fontSize, std::string_view font) const {
    return fonts_->lineMetrics(utf8, fontSize, font);
}

std::vector<std::uint32_t> SdlTextMetrics::missingCharacters(std::string_view utf8, std::string_view font) const {
    std::vector<std::uint32_t> missing;
    // Each character is reported once, in order of first appearance: with no glyph for b and c,
    // "abcab" gives b, c.
    for (std::uint32_t c : decodeUtf8(utf8)) {
        if (FontLibrary::drawsNothing(c) || std::find(missing.begin(), missing.end(), c) != missing.end()) continue;
        if (!fonts_->hasGlyph(c, font)) missing.push_back(c);
    }
    return missing;
}

void SdlTextMetrics::useFonts(const std::vector<FontFamily>& families) { fonts_->useFamilies(families); }

}  // namespace sg
