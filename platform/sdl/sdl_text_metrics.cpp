#include "platform/sdl/sdl_text_metrics.h"

#include "platform/sdl/font_library.h"

namespace sg {

SdlTextMetrics::SdlTextMetrics(std::vector<std::string> families) : fonts_(std::make_unique<FontLibrary>()) {
    fonts_->useFamilies(families);
}

SdlTextMetrics::~SdlTextMetrics() = default;

float SdlTextMetrics::width(std::string_view utf8, int fontSize, std::string_view font) const {
    return fonts_->layout(utf8, fontSize, font, nullptr);
}

float SdlTextMetrics::lineHeight(int fontSize, std::string_view font) const { return fonts_->lineHeight(fontSize, font); }

void SdlTextMetrics::useFonts(const std::vector<std::string>& families) { fonts_->useFamilies(families); }

}  // namespace sg
