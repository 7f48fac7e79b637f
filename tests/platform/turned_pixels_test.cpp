// Turned, mirrored and tinted copies of a picture's pixels: each pixel lands where turning the
// picture about its centre puts it, smooth sampling keeps the colour of a picture's edge (no
// dark fringe from the transparent pixels around it), and a copy shown for a frame (nearest
// pixel) lands where the smooth one does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/sdl/turned_pixels.h"

namespace sg::test {
namespace {

// A 4 x 2 picture, every pixel of its own colour (and half transparent in one corner).
std::vector<std::uint32_t> corners() {
    return {0xFF100000, 0xFF200000, 0xFF300000, 0x80400000,  //
            0xFF001000, 0xFF002000, 0xFF003000, 0xFF004000};
}

std::vector<std::uint32_t> draw(const std::vector<std::uint32_t>& pixels, int width, int height, const TurnedDrawing& how,
                                PixelBox box) {
    std::vector<std::uint32_t> out(static_cast<std::size_t>(box.width * box.height), 0xDEADBEEF);
    drawTurned({pixels.data(), width, height, width}, how, out.data(), box.width, box.height, box.width);
    return out;
}

TEST(TurnedPixels, WholeTurnsAndMirrorsPutEveryPixelWhereItBelongs) {
    // Source pixel (sx, sy) of the 4 x 2 picture lands at out(x, y) of a box of the given size.
    struct Case {
        const char* what;
        double degrees;
        bool flipX, flipY, smooth;
        PixelBox box;
        int (*x)(int sx, int sy);
        int (*y)(int sx, int sy);
    };
    const Case cases[] = {
        {"as it is", 0, false, false, true, {4, 2}, [](int sx, int) { return sx; }, [](int, int sy) { return sy; }},
        {"mirrored", 0, true, false, true, {4, 2}, [](int sx, int) { return 3 - sx; }, [](int, int sy) { return sy; }},
        {"upside down", 0, false, true, true, {4, 2}, [](int sx, int) { return sx; }, [](int, int sy) { return 1 - sy; }},
        // A quarter turn clockwise (y down) in a box with a pixel to spare around it: the top
        // row becomes the right-hand column.
        {"quarter turn", 90, false, false, true, {4, 6}, [](int, int sy) { return 2 - sy; }, [](int sx, int) { return 1 + sx; }},
        {"quarter turn, nearest", 90, false, false, false, {4, 6}, [](int, int sy) { return 2 - sy; }, [](int sx, int) { return 1 + sx; }},
        {"half turn", 180, false, false, true, {6, 4}, [](int sx, int) { return 4 - sx; }, [](int, int sy) { return 2 - sy; }},
        {"mirrored, quarter turn back", -90, true, false, true, {4, 6}, [](int, int sy) { return 1 + sy; }, [](int sx, int) { return 1 + sx; }},
    };
    const auto source = corners();
    for (const Case& c : cases) {
        const auto out = draw(source, 4, 2, {4, 2, c.degrees, c.flipX, c.flipY, 0xFFFFFF, c.smooth}, c.box);
        std::vector<bool> hit(out.size(), false);
        for (int sy = 0; sy < 2; ++sy)
            for (int sx = 0; sx < 4; ++sx) {
                const int at = c.y(sx, sy) * c.box.width + c.x(sx, sy);
                hit[static_cast<std::size_t>(at)] = true;
                EXPECT_EQ(out[static_cast<std::size_t>(at)], source[static_cast<std::size_t>(sy * 4 + sx)])
                    << c.what << ": source " << sx << "," << sy;
            }
        for (std::size_t i = 0; i < out.size(); ++i)
            if (!hit[i]) {
                EXPECT_EQ(out[i], 0u) << c.what << ": pixel " << i << " outside the picture is not clear";
            }
    }
}

TEST(TurnedPixels, TintMultipliesTheColourAndKeepsTheAlpha) {
    // An opaque and a half transparent pixel, copied as they are (a box of their size), and
    // sampled smoothly or from the nearest pixel (a box with room around them).
    const std::vector<std::uint32_t> source{0xFFFFFFFF, 0x80FF8040};
    struct Case {
        bool smooth;
        PixelBox box;
        int first;  // where the first pixel lands
    };
    for (const Case& c : {Case{true, {2, 1}, 0}, Case{true, {4, 3}, 5}, Case{false, {4, 3}, 5}}) {
        const auto out = draw(source, 2, 1, {2, 1, 0, false, false, 0x80FF40, c.smooth}, c.box);
        EXPECT_EQ(out[static_cast<std::size_t>(c.first)], 0xFF80FF40u) << c.smooth << " " << c.box.width;
        EXPECT_EQ(out[static_cast<std::size_t>(c.first + 1)], 0x80808010u) << c.smooth << " " << c.box.width;
    }
}

TEST(TurnedPixels, TurnedEdgesKeepThePictureColourAndFadeOut) {
    // An opaque orange square inside transparent black, turned by 30 degrees and enlarged:
    // wherever anything shows it is orange (weighing by alpha, not mixing in the black), its
    // middle is solid, and its rim is partly transparent (smoothed, not cut).
    const int size = 20;
    std::vector<std::uint32_t> source(size * size, 0);
    for (int y = 4; y < 16; ++y)
        for (int x = 4; x < 16; ++x) source[static_cast<std::size_t>(y * size + x)] = 0xFFFF8000;
    const TurnedDrawing how{30, 30, 30, false, false, 0xFFFFFF, true};
    const PixelBox box = turnedBox(how.width, how.height, how.degrees);
    const auto out = draw(source, size, size, how, box);
    int partly = 0;
    for (std::uint32_t p : out) {
        const std::uint32_t alpha = p >> 24;
        if (alpha == 0) continue;
        if (alpha < 255) ++partly;
        EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0xFF, 1) << std::hex << p;
        EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x80, 1) << std::hex << p;
        EXPECT_EQ(p & 0xFF, 0u) << std::hex << p;
    }
    EXPECT_GT(partly, 20);
    EXPECT_EQ(out[static_cast<std::size_t>(box.height / 2 * box.width + box.width / 2)], 0xFFFF8000u);
    EXPECT_EQ(out[0], 0u);
}

TEST(TurnedPixels, NearestCopyLandsWhereTheSmoothOneDoes) {
    // A picture with a bright stripe down its left third, turned by 20 degrees at 1.5 times its
    // size: both samplings show the stripe at the same pixels but for its rim.
    const int w = 30, h = 40;
    std::vector<std::uint32_t> source(w * h, 0xFF000080);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w / 3; ++x) source[static_cast<std::size_t>(y * w + x)] = 0xFFFFFF00;
    TurnedDrawing how{45, 60, 20, false, false, 0xFFFFFF, true};
    const PixelBox box = turnedBox(how.width, how.height, how.degrees);
    const auto smooth = draw(source, w, h, how, box);
    how.smooth = false;
    const auto nearest = draw(source, w, h, how, box);
    int differ = 0, stripe = 0;
    for (std::size_t i = 0; i < smooth.size(); ++i) {
        const bool a = ((smooth[i] >> 8) & 0xFF) > 0x80 && (smooth[i] >> 24) > 0x80;
        const bool b = ((nearest[i] >> 8) & 0xFF) > 0x80 && (nearest[i] >> 24) > 0x80;
        stripe += a ? 1 : 0;
        differ += a != b ? 1 : 0;
    }
    EXPECT_GT(stripe, 500);
    EXPECT_LT(differ, stripe / 10);
}

TEST(TurnedPixels, PartOfTheBoxHoldsTheSamePixelsAsTheWholeBox) {
    // A copy of only what a clip leaves of the box (a figure running off the screen) equals the
    // whole box's pixels there, turned, mirrored, smooth or nearest, at every edge of the box.
    const int w = 30, h = 40;
    std::vector<std::uint32_t> source(w * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) source[static_cast<std::size_t>(y * w + x)] = 0xFF000000u | static_cast<std::uint32_t>(x * 8 << 16 | y * 6 << 8);
    struct Case {
        double degrees;
        bool flipX, smooth;
        int x, y, width, height;  // the part, in the box
    };
    const Case cases[] = {
        {20, false, true, 0, 0, 17, 23}, {-35, true, true, 9, 5, 20, 30}, {20, false, false, 3, 11, 40, 1}, {0, true, true, 1, 2, 10, 10}};
    for (const Case& k : cases) {
        TurnedDrawing how{45, 60, k.degrees, k.flipX, false, 0xFFFFFF, k.smooth};
        const PixelBox box = turnedBox(how.width, how.height, how.degrees);
        const auto whole = draw(source, w, h, how, box);
        how.partX = k.x;
        how.partY = k.y;
        how.boxWidth = box.width;
        how.boxHeight = box.height;
        const int width = std::min(k.width, box.width - k.x), height = std::min(k.height, box.height - k.y);
        const auto part = draw(source, w, h, how, {width, height});
        int inked = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::uint32_t expected = whole[static_cast<std::size_t>((y + k.y) * box.width + x + k.x)];
                inked += expected ? 1 : 0;
                ASSERT_EQ(part[static_cast<std::size_t>(y * width + x)], expected)
                    << k.degrees << " degrees, part at " << k.x << "," << k.y << ", pixel " << x << "," << y;
            }
        EXPECT_GT(inked, 0) << k.degrees << " degrees, part at " << k.x << "," << k.y;
    }
}

}  // namespace
}  // namespace sg::test
