/*
 * Visits a font family's fields and estimates row width from the character count alone.
 */
#include "platform/text_metrics.h"

#include "platform/fields.h"
#include "platform/utf8.h"

namespace sg {

void FontFamily::visitFields(FieldVisitor& v) {
    field(v, "family", family);
    field(v, "scale", scale);
}

float ApproximateTextMetrics::width(std::string_view utf8, int fontSize, std::string_view, TextDirection) const {
    // Characters count, not bytes: four at size 20 measure 40.
    return static_cast<float>(utf8Length(utf8)) * fontSize * 0.5f;
}

}  // namespace sg
