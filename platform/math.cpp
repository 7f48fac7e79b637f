/*
 * Converts colours between hex text and float channels, and finds the bounds of a set of points.
 */
#include "platform/math.h"

#include <algorithm>

#include <cstdio>

namespace sg {

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

std::optional<Color> parseHtmlColor(std::string_view text) {
    if (!text.empty() && text.front() == '#') text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha stays 1 when the text has only six digits.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 0; i < text.size(); i += 2) {
        int hi = hexDigit(text[i]), lo = hexDigit(text[i + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Two digits make one byte: "80" gives 8 * 16 + 0 = 128, stored as about 0.502.
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

std::string formatHtmlColor(Color color) {
    // Clamps before scaling, so a channel of 1.2 gives FF; 0.5 gives 127.5, which rounds to 128,
    // or 80.
    auto byte = [](float v) { return static_cast<unsigned>(std::lround(std::fmax(0.f, std::fmin(1.f, v)) * 255)); };
    char buffer[10];
    std::snprintf(buffer, sizeof buffer, "#%02X%02X%02X%02X", byte(color.r), byte(color.g), byte(color.b), byte(color.a));
    return buffer;
}

Rect boundingRect(std::initializer_list<Vec2> points) {
    // Starts from the first point, not from zero, so the origin is not drawn into the rectangle.
    float x0 = points.begin()->x, x1 = x0, y0 = points.begin()->y, y1 = y0;
    for (const Vec2& p : points) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace sg
