#pragma once
// Turned, scaled, mirrored and tinted copies of a picture's pixels, made on the CPU with
// smooth (bilinear) sampling. SDL's software renderer turns a picture slowly and draws
// triangles slower still; a copy made here and then blitted straight costs a fraction of that.
// Pixels are 0xAARRGGBB with straight (not premultiplied) alpha, as in the renderer's textures;
// sampling weighs colours by their alpha, so transparent pixels around a picture do not darken
// its edges.

#include <cstdint>

namespace sg {

// Pixels in memory: `pitch` is in pixels.
struct PixelsView {
    const std::uint32_t* pixels = nullptr;
    int width = 0, height = 0, pitch = 0;
};

struct PixelBox {
    int width = 0, height = 0;
};

// The box that holds a picture drawn width x height turned by `degrees`, with a pixel to spare
// on every side.
PixelBox turnedBox(float width, float height, double degrees);

// How a picture is drawn into a box: at width x height with its centre on the box's centre,
// mirrored as asked, then turned clockwise (y down) by `degrees` about the centre, its red,
// green and blue multiplied by `tint` (0xRRGGBB).
struct TurnedDrawing {
    float width = 0, height = 0;
    double degrees = 0;
    bool flipX = false, flipY = false;
    std::uint32_t tint = 0xFFFFFF;
    // Smooth (bilinear) sampling, or the nearest source pixel: several times faster, for a copy
    // shown for a frame only.
    bool smooth = true;
    // Only a part of the box written (what a clip leaves showing of it): `out` is the part whose
    // upper-left corner lies at (partX, partY) of a box of boxWidth x boxHeight; a boxWidth of 0
    // makes `out` the whole box.
    int partX = 0, partY = 0, boxWidth = 0, boxHeight = 0;
};

// Writes the whole of `out` (outWidth x outHeight, pitch in pixels): the picture where it lands,
// transparent elsewhere.
void drawTurned(const PixelsView& source, const TurnedDrawing& how, std::uint32_t* out, int outWidth, int outHeight, int outPitch);

}  // namespace sg
