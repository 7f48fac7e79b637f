/*
 * Draws a 32-bit ARGB picture turned, scaled, mirrored and tinted into a pixel buffer, on the CPU.
 * turnedBox gives the size a turned picture needs; drawTurned then works backwards, asking for
 * each output pixel which source position lands there. A picture that is only mirrored or tinted
 * is copied directly; otherwise each row is cut to the run that can touch the source and sampled
 * there, by nearest pixel or by mixing four. Each pixel of the output area is written, clear ones
 * as 0, so the buffer need not be cleared first. Pitches count pixels, not bytes.
 */
#include "platform/sdl/turned_pixels.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <numbers>

namespace sg {

// The upright box around the turned rectangle, with 2 added for the soft rim. 100x50 at 45 degrees
// spans 150 * 0.7071 = 106.07 each way, so 107 + 2 = 109 by 109.
PixelBox turnedBox(float width, float height, double degrees) {
    const double r = degrees * std::numbers::pi / 180.0;
    const double c = std::abs(std::cos(r)), s = std::abs(std::sin(r));
    return {static_cast<int>(std::ceil(width * c + height * s)) + 2, static_cast<int>(std::ceil(width * s + height * c)) + 2};
}

void drawTurned(const PixelsView& source, const TurnedDrawing& how, std::uint32_t* out, int outWidth, int outHeight, int outPitch) {
    // Written as !(x > 0) so that NaN counts as empty too.
    const bool empty = source.width <= 0 || source.height <= 0 || !(how.width > 0) || !(how.height > 0);
    const double r = how.degrees * std::numbers::pi / 180.0;
    const double cosine = std::cos(r), sine = std::sin(r);
    // Source pixels per drawn unit, the mirror as a negative step.
    const double kx = (how.flipX ? -1.0 : 1.0) * source.width / how.width;
    const double ky = (how.flipY ? -1.0 : 1.0) * source.height / how.height;
    // Source position (pixel centres at whole numbers) of an output point, from the picture's centre.
    const bool part = how.boxWidth > 0;
    // With a box given, the output is only a part of it, and the centre is the box's as seen from
    // that part: in a box 100 wide, a part starting at 40 has its centre at 10. It may lie outside
    // the output.
    const double centreX = (part ? how.boxWidth : outWidth) / 2.0 - (part ? how.partX : 0);
    const double centreY = (part ? how.boxHeight : outHeight) / 2.0 - (part ? how.partY : 0);
    auto sourceAt = [&](double ox, double oy, double& u, double& v) {
        const double lx = ox - centreX, ly = oy - centreY;
        const double px = lx * cosine + ly * sine, py = -lx * sine + ly * cosine;  // turned back
        // The 0.5 makes whole numbers pixel centres: 4 pixels drawn 4 wide have their first output
        // centre at 0.5, which is -1.5 from the middle, and -1.5 + 2 - 0.5 = 0.
        u = px * kx + source.width / 2.0 - 0.5;
        v = py * ky + source.height / 2.0 - 0.5;
    };
    // The mapping is linear, so one pixel to the right changes the source position by the same
    // amount everywhere; two neighbouring points give that step.
    double stepU = 0, stepV = 0;
    {
        double u0 = 0, v0 = 0;
        sourceAt(0.5, 0.5, u0, v0);
        sourceAt(1.5, 0.5, stepU, stepV);
        stepU -= u0;
        stepV -= v0;
    }
    const int sw = source.width, sh = source.height;
    const std::ptrdiff_t pitch = source.pitch;
    // The tint's alpha byte is not used; white means no tint.
    const bool tinted = (how.tint & 0xFFFFFF) != 0xFFFFFF;
    const std::uint32_t tr = (how.tint >> 16) & 0xFF, tg = (how.tint >> 8) & 0xFF, tb = how.tint & 0xFF;
    auto tintPixel = [&](std::uint32_t p) {
        if (!tinted) return p;
        const std::uint32_t r = (((p >> 16) & 0xFF) * tr + 127) / 255, g = (((p >> 8) & 0xFF) * tg + 127) / 255, b = ((p & 0xFF) * tb + 127) / 255;
        return (p & 0xFF000000u) | (r << 16) | (g << 8) | b;
    };
    // Only exact equality comes this way; 360 degrees, for instance, is sampled like other angles.
    if (!empty && !part && how.degrees == 0 && how.width == static_cast<float>(sw) && how.height == static_cast<float>(sh) && outWidth == sw &&
        outHeight == sh) {
        // Neither turned nor scaled (a mirrored picture): the pixels as they are, in mirrored order.
        for (int y = 0; y < sh; ++y) {
            const std::uint32_t* from = source.pixels + static_cast<std::ptrdiff_t>(how.flipY ? sh - 1 - y : y) * pitch;
            std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * outPitch;
            if (how.flipX)
                for (int x = 0; x < sw; ++x) row[x] = tintPixel(from[sw - 1 - x]);
            else
                for (int x = 0; x < sw; ++x) row[x] = tintPixel(from[x]);
        }
        return;
    }
    auto texel = [&](int x, int y) -> std::uint32_t {
        // As unsigned, a negative index becomes huge, so one comparison checks both ends. Outside
        // the picture is clear.
        return static_cast<unsigned>(x) < static_cast<unsigned>(sw) && static_cast<unsigned>(y) < static_cast<unsigned>(sh)
                   ? source.pixels[static_cast<std::ptrdiff_t>(y) * pitch + x]
                   : 0u;
    };
    const float ftr = static_cast<float>(tr) / 255.0f, ftg = static_cast<float>(tg) / 255.0f, ftb = static_cast<float>(tb) / 255.0f;
    // Source positions in 16.16 fixed point along a row.
    const auto fixedStepU = static_cast<std::int32_t>(std::lround(stepU * 65536)), fixedStepV = static_cast<std::int32_t>(std::lround(stepV * 65536));
    for (int y = 0; y < outHeight; ++y) {
        std::uint32_t* row = out + static_cast<std::ptrdiff_t>(y) * outPitch;
        if (empty) {
            std::fill(row, row + outWidth, 0u);
            continue;
        }
        double u0 = 0, v0 = 0;
        sourceAt(0.5, y + 0.5, u0, v0);
        // The run of the row whose source position lies within (-1, sw) x (-1, sh); the rest is clear.
        double first = 0, last = outWidth;
        // Narrows [first, last] to the columns where start + x * step lies between low and high.
        // From -3 in steps of 0.5 with limits -1 and 10, that is 4 to 26. With a step of 0 the
        // whole row is in or out.
        auto within = [&](double start, double step, double low, double high) {
            if (step == 0) {
                if (start <= low || start >= high) last = first - 1;
                return;
            }
            double lo = (low - start) / step, hi = (high - start) / step;
            if (lo > hi) std::swap(lo, hi);
            first = std::max(first, lo);
            last = std::min(last, hi);
        };
        within(u0, stepU, -1, sw);
        within(v0, stepV, -1, sh);
        // Rounded outwards, so the loops still test their bounds at the ends. An empty run sets
        // both to outWidth, and the first fill clears the whole row.
        const int from = last < first ? outWidth : std::clamp(static_cast<int>(std::floor(first)), 0, outWidth);
        const int to = last < first ? outWidth : std::clamp(static_cast<int>(std::ceil(last)) + 1, from, outWidth);
        std::fill(row, row + from, 0u);
        std::fill(row + to, row + outWidth, 0u);
        // Each row starts again from the exact position, so the rounding of the fixed step does
        // not add up from row to row.
        auto u = static_cast<std::int32_t>(std::lround((u0 + from * stepU) * 65536));
        auto v = static_cast<std::int32_t>(std::lround((v0 + from * stepV) * 65536));
        if (!how.smooth) {
            u += 32768;  // the nearest pixel: rounded, not floored
            v += 32768;
            for (int x = from; x < to; ++x, u += fixedStepU, v += fixedStepV) {
                const int ix = u >> 16, iy = v >> 16;
                row[x] = static_cast<unsigned>(ix) < static_cast<unsigned>(sw) && static_cast<unsigned>(iy) < static_cast<unsigned>(sh)
                             ? tintPixel(source.pixels[iy * pitch + ix])
                             : 0u;
            }
            continue;
        }
        for (int x = from; x < to; ++x, u += fixedStepU, v += fixedStepV) {
            const int ix = u >> 16, iy = v >> 16;  // floor, also below zero
            if (ix < -1 || iy < -1 || ix >= sw || iy >= sh) {
                row[x] = 0;
                continue;
            }
            std::uint32_t p00, p01, p10, p11;
            // With all four neighbours inside they are read directly; at the rim texel() gives
            // clear ones, which makes the edge fade out.
            if (ix >= 0 && iy >= 0 && ix + 1 < sw && iy + 1 < sh) {
                const std::uint32_t* p = source.pixels + iy * pitch + ix;
                p00 = p[0];
                p01 = p[1];
                p10 = p[pitch];
                p11 = p[pitch + 1];
            } else {
                p00 = texel(ix, iy);
                p01 = texel(ix + 1, iy);
                p10 = texel(ix, iy + 1);
                p11 = texel(ix + 1, iy + 1);
            }
            if ((p00 | p01 | p10 | p11) == 0) {
                row[x] = 0;
                continue;
            }
            // The top 8 bits of the fraction: u = 1.25 is 81920, so ix = 1 and ax = 64. It holds
            // below zero too: -0.25 gives ix = -1 and ax = 192.
            const std::uint32_t ax = (static_cast<std::uint32_t>(u) >> 8) & 0xFF, ay = (static_cast<std::uint32_t>(v) >> 8) & 0xFF;
            const std::uint32_t w00 = (256 - ax) * (256 - ay), w01 = ax * (256 - ay), w10 = (256 - ax) * ay, w11 = ax * ay;  // sum 65536
            auto mix = [&](int shift) {
                return (w00 * ((p00 >> shift) & 0xFF) + w01 * ((p01 >> shift) & 0xFF) + w10 * ((p10 >> shift) & 0xFF) +
                        w11 * ((p11 >> shift) & 0xFF) + 32768) >> 16;
            };
            if ((p00 & p01 & p10 & p11) >> 24 == 0xFF) {
                // Opaque all round: colours mixed as they are.
                row[x] = tintPixel(0xFF000000u | (mix(16) << 16) | (mix(8) << 8) | mix(0));
                continue;
            }
            // Colours weighed by their alpha (premultiplied), then divided by it again.
            const std::uint32_t px[4] = {p00, p01, p10, p11}, w[4] = {w00, w01, w10, w11};
            std::uint32_t a = 0, cr = 0, cg = 0, cb = 0;
            for (int k = 0; k < 4; ++k) {
                const std::uint32_t alpha = px[k] >> 24;
                // A clear pixel adds nothing, so its hidden colour does not bleed into the edge.
                if (!alpha || !w[k]) continue;
                // The weights sum to 65536, so a stays within 65280 and each colour sum within
                // 65280 * 255, which fits 32 bits.
                const std::uint32_t wa = (w[k] * alpha) >> 8;  // weight times alpha, at most 65280
                a += wa;
                cr += wa * ((px[k] >> 16) & 0xFF);
                cg += wa * ((px[k] >> 8) & 0xFF);
                cb += wa * (px[k] & 0xFF);
            }
            // Faint pixels with tiny weights can all shift down to 0; this keeps the division
            // below from dividing by zero.
            if (a == 0) {
                row[x] = 0;
                continue;
            }
            const float inv = 1.0f / static_cast<float>(a);
            auto channel = [&](std::uint32_t sum, float tint) {
                const float value = static_cast<float>(sum) * inv * tint + 0.5f;
                return static_cast<std::uint32_t>(value > 255 ? 255 : value);
            };
            // a is alpha times 256: an opaque pixel covering half gives 32640, and (32640 + 128)
            // >> 8 = 128.
            const std::uint32_t alpha = std::min<std::uint32_t>(255, (a + 128) >> 8);
            row[x] = (alpha << 24) | (channel(cr, ftr) << 16) | (channel(cg, ftg) << 8) | channel(cb, ftb);
        }
    }
}

}  // namespace sg
