// Offscreen drawing: what the engine's objects show ends up at the right pixels, in the right
// order, with colour, opacity, fill, mirroring, rotation and text alignment.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/frame_drawer.h"
#include "tests/support/sdl_fixture.h"

namespace sg::test {
namespace {

constexpr std::uint32_t blueBackground = 0x102040;
const Color blueColor{0x10 / 255.0f, 0x20 / 255.0f, 0x40 / 255.0f, 1};
const Color redColor{1, 0, 0, 1}, greenColor{0, 1, 0, 1}, white{1, 1, 1, 1};

class RenderTest : public SdlFixture {
protected:
    RenderTest() {
        // Left half red, right half green: shows which way a picture faces.
        pack.write("images/halves.svg", svg(100, 100, "<rect width='50' height='100' fill='#ff0000'/>"
                                                      "<rect x='50' width='50' height='100' fill='#00ff00'/>"));
        pack.write("images/dot.svg", svg(10, 10, "<circle cx='5' cy='5' r='5' fill='#ffffff'/>"));
        pack.write("images/red.svg", svg(10, 10, "<rect width='10' height='10' fill='#ff0000'/>"));
        pack.write("images/green.svg", svg(10, 10, "<rect width='10' height='10' fill='#00ff00'/>"));
        camera(blueColor);
    }
    GameObject& ui = canvas();

    // Canvas point to pixel for a 360 x 640 output (half scale, y down).
    static std::pair<int, int> px(float x, float y) { return {static_cast<int>(x / 2), static_cast<int>((1280 - y) / 2)}; }
    static std::uint32_t at(const PixelImage& image, float x, float y) {
        auto [px_, py] = px(x, y);
        return image.at(px_, py);
    }
};

TEST_F(RenderTest, TheCanvasIsFittedIntoTheOutputWithBlackBars) {
    image(ui, {0, 0, 720, 1280}, redColor);
    struct Case {
        int width, height;
        int barsX, barsY;  // size of each bar
    };
    const Case cases[] = {{360, 640, 0, 0}, {800, 800, 175, 0}, {400, 1000, 0, 144}, {720, 1280, 0, 0}};
    for (const Case& c : cases) {
        const PixelImage shot = capture(c.width, c.height);
        ASSERT_EQ(shot.width, c.width);
        const InkBox drawn = inkBox(shot, 0x000000, 8);
        // (A fractional edge may leave its last row or column to the bar.)
        EXPECT_NEAR(drawn.left, c.barsX, 1) << c.width << "x" << c.height;
        EXPECT_NEAR(drawn.top, c.barsY, 1) << c.width << "x" << c.height;
        EXPECT_NEAR(drawn.right, c.width - 1 - c.barsX, 1) << c.width << "x" << c.height;
        EXPECT_NEAR(drawn.bottom, c.height - 1 - c.barsY, 1) << c.width << "x" << c.height;
        EXPECT_TRUE(near(shot.at(c.width / 2, c.height / 2), 0xFF0000));
    }
}

TEST_F(RenderTest, ImagesLandOnTheirRectangleWithColourAndOpacity) {
    image(ui, {100, 200, 200, 100}, redColor);                   // lower left of the canvas
    image(ui, {400, 1000, 200, 100}, {1, 1, 1, 0.5f});       // upper right, half transparent
    image(ui, {400, 600, 100, 100}, {0, 1, 0, 0});           // invisible
    const PixelImage shot = capture();
    EXPECT_TRUE(near(at(shot, 110, 210), 0xFF0000));
    EXPECT_TRUE(near(at(shot, 290, 290), 0xFF0000));
    EXPECT_TRUE(near(at(shot, 90, 250), blueBackground));
    EXPECT_TRUE(near(at(shot, 200, 310), blueBackground));
    // Half white over the background.
    EXPECT_TRUE(near(at(shot, 500, 1050), 0x888F9F, 2)) << std::hex << at(shot, 500, 1050);
    EXPECT_TRUE(near(at(shot, 450, 650), blueBackground));
}

TEST_F(RenderTest, FillAmountsShowPartOfTheImage) {
    struct Case {
        FillMethod method;
        float amount;
        std::vector<Vec2> filled, empty;  // fractions of the rectangle (y up)
    };
    const Case cases[] = {
        {FillMethod::Horizontal, 0.25f, {{0.05f, 0.5f}, {0.2f, 0.9f}}, {{0.3f, 0.5f}, {0.9f, 0.5f}}},
        {FillMethod::Vertical, 0.5f, {{0.5f, 0.1f}, {0.9f, 0.45f}}, {{0.5f, 0.55f}, {0.1f, 0.9f}}},
        // From the bottom, clockwise: a quarter is the lower left quadrant.
        {FillMethod::Radial, 0.25f, {{0.2f, 0.3f}, {0.45f, 0.1f}, {0.1f, 0.45f}}, {{0.7f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.7f}}},
        {FillMethod::Radial, 0.75f, {{0.2f, 0.3f}, {0.3f, 0.7f}, {0.7f, 0.8f}}, {{0.8f, 0.3f}, {0.9f, 0.45f}}},
        {FillMethod::Horizontal, 0, {}, {{0.05f, 0.5f}, {0.5f, 0.5f}}},
    };
    const Rect where{160, 440, 400, 400};
    for (const Case& c : cases) {
        for (bool withSprite : {false, true}) {
            Image& img = image(ui, where, withSprite ? white : redColor, withSprite ? "images/red.svg" : "");
            img.type = ImageType::Filled;
            img.fillMethod = c.method;
            img.fillAmount = c.amount;
            const PixelImage shot = capture();
            for (Vec2 f : c.filled)
                EXPECT_TRUE(near(at(shot, where.x + f.x * where.width, where.y + f.y * where.height), 0xFF0000))
                    << static_cast<int>(c.method) << " " << c.amount << " at " << f.x << "," << f.y << (withSprite ? " sprite" : "");
            for (Vec2 f : c.empty)
                EXPECT_TRUE(near(at(shot, where.x + f.x * where.width, where.y + f.y * where.height), blueBackground))
                    << static_cast<int>(c.method) << " " << c.amount << " at " << f.x << "," << f.y << (withSprite ? " sprite" : "");
            destroyObject(img.gameObject());
            frames(1);
        }
    }
}

TEST_F(RenderTest, NegativeScaleMirrorsAndRotationTurns) {
    struct Case {
        Vec3 scale;
        float rotation;
        std::uint32_t left, right, top, bottom;  // colours a quarter in from each side
    };
    const Case cases[] = {
        {{1, 1, 1}, 0, 0xFF0000, 0x00FF00, 0, 0},
        {{-1, 1, 1}, 0, 0x00FF00, 0xFF0000, 0, 0},
        {{1, -1, 1}, 0, 0xFF0000, 0x00FF00, 0, 0},  // upside down: still red on the left
        {{1, 1, 1}, 90, 0, 0, 0x00FF00, 0xFF0000},  // a quarter turn anticlockwise: red at the bottom
        {{1, 1, 1}, -90, 0, 0, 0xFF0000, 0x00FF00},
        {{-1, 1, 1}, 90, 0, 0, 0xFF0000, 0x00FF00},
    };
    for (const Case& c : cases) {
        Image& img = image(ui, {160, 440, 400, 400}, white, "images/halves.svg");
        RectTransform& r = *img.gameObject().rectTransform();
        r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {360, 640};
        img.transform().setLocalScale(c.scale);
        img.transform().setLocalRotation(c.rotation);
        const PixelImage shot = capture();
        if (c.left) {
            EXPECT_TRUE(near(at(shot, 260, 640), c.left)) << c.scale.x << " " << c.rotation;
            EXPECT_TRUE(near(at(shot, 460, 640), c.right)) << c.scale.x << " " << c.rotation;
        } else {
            EXPECT_TRUE(near(at(shot, 360, 740), c.top)) << c.scale.x << " " << c.rotation;
            EXPECT_TRUE(near(at(shot, 360, 540), c.bottom)) << c.scale.x << " " << c.rotation;
        }
        destroyObject(img.gameObject());
        frames(1);
    }
    // A turn by 45 degrees is drawn turned: the corners of the square's box stay empty.
    Image& turned = image(ui, {260, 540, 200, 200}, redColor);
    turned.gameObject().rectTransform()->pivot = {0.5f, 0.5f};
    turned.gameObject().rectTransform()->anchoredPosition = {360, 640};
    turned.transform().setLocalRotation(45);
    const PixelImage shot = capture();
    EXPECT_TRUE(near(at(shot, 360, 640), 0xFF0000));
    EXPECT_TRUE(near(at(shot, 360, 770), 0xFF0000));  // the top corner reaches above the box
    EXPECT_TRUE(near(at(shot, 270, 730), blueBackground));
}

TEST_F(RenderTest, TintedPicturesKeepTheirTintWhenDrawnFromKeptMirroredOrTurnedCopies) {
    // SDL's software renderer in running frames draws mirrored and steadily turned pictures
    // from copies it keeps (the tint made part of a mirrored copy, laid on a turned one as it is
    // drawn): the tint shows once, neither lost nor applied twice.
    // White but for a corner (a picture of one colour would be drawn as a fill).
    pack.write("images/white.svg", svg(100, 100, "<rect width='100' height='100' fill='#ffffff'/><rect width='10' height='10' fill='#000000'/>"));
    struct Case {
        float scaleX, rotation;
    };
    const Case cases[] = {{-1, 0}, {1, 30}, {-1, -30}};
    for (const Case& c : cases) {
        Image& img = image(ui, {260, 540, 200, 200}, {1, 0.5f, 0.25f, 1}, "images/white.svg");
        img.gameObject().rectTransform()->pivot = {0.5f, 0.5f};
        img.gameObject().rectTransform()->anchoredPosition = {360, 640};
        img.transform().setLocalScale({c.scaleX, 1, 1});
        img.transform().setLocalRotation(c.rotation);
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
        {
            FrameDrawer drawer(renderer, FrameDrawer::Output::Kept);
            for (int frame = 0; frame < 3; ++frame) {  // kept after a frame the same: drawn from the copy
                drawer.build(*engine, 360, 640, false);
                drawer.invalidate();
                drawer.draw();
            }
            SDL_RenderFlush(renderer);
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + 320 * surface->pitch);
            EXPECT_TRUE(near(row[180], 0xFF8040, 2)) << c.scaleX << " " << c.rotation << ": " << std::hex << row[180];
        }
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
        destroyObject(img.gameObject());
        frames(1);
    }
}

TEST_F(RenderTest, PicturesTurnedAlikeButTintedApartEachShowTheirOwnTint) {
    // Figures alike but for their colours share the turned copies kept in running frames: each
    // still shows its own tint, whichever of them the copy was made for.
    pack.write("images/white.svg", svg(100, 100, "<rect width='100' height='100' fill='#ffffff'/><rect width='10' height='10' fill='#000000'/>"));
    const Color tints[] = {{1, 0.5f, 0.25f, 1}, {0.25f, 1, 0.5f, 1}};
    std::vector<Image*> images;
    for (int i = 0; i < 2; ++i) {
        Image& img = image(ui, {0, 0, 200, 200}, tints[i], "images/white.svg");
        img.gameObject().rectTransform()->pivot = {0.5f, 0.5f};
        img.gameObject().rectTransform()->anchoredPosition = {200.0f + 320.0f * static_cast<float>(i), 640};
        img.transform().setLocalRotation(30);
        images.push_back(&img);
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    {
        FrameDrawer drawer(renderer, FrameDrawer::Output::Kept);
        for (int frame = 0; frame < 3; ++frame) {  // triangles, then the copy made, then kept
            drawer.build(*engine, 360, 640, false);
            drawer.invalidate();
            drawer.draw();
        }
        SDL_RenderFlush(renderer);
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + 320 * surface->pitch);
        EXPECT_TRUE(near(row[100], 0xFF8040, 2)) << std::hex << row[100];
        EXPECT_TRUE(near(row[260], 0x40FF80, 2)) << std::hex << row[260];
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
    for (Image* img : images) destroyObject(img->gameObject());
    frames(1);
}

TEST_F(RenderTest, RunningFramesDrawTurnedAndMirroredPicturesAsExactFramesDo) {
    // SDL's software renderer in running frames draws turned and mirrored pictures from copies
    // made of their pixels (one frame's from the nearest pixel, kept ones smoothly): they land
    // where an exact frame (a screenshot) draws them, facing the same way, with their tint.
    // Left half red, right half green, a white spot in the upper left, inside a transparent rim.
    pack.write("images/marked.svg", svg(60, 100, "<rect x='5' y='5' width='25' height='90' fill='#ff0000'/>"
                                                 "<rect x='30' y='5' width='25' height='90' fill='#00ff00'/>"
                                                 "<rect x='10' y='10' width='10' height='10' fill='#ffffff'/>"));
    struct Case {
        float scaleX, rotation;
        int frames;  // 1: a copy for one frame; 3: the kept copy
    };
    const Case cases[] = {{-1, 0, 1}, {1, 30, 1}, {1, 30, 3}, {-1, -20, 1}, {-1, -20, 3}, {1, 90, 3}};
    for (const Case& c : cases) {
        Image& img = image(ui, {0, 0, 240, 400}, {1, 1, 0.5f, 1}, "images/marked.svg");
        img.gameObject().rectTransform()->pivot = {0.5f, 0.5f};
        img.gameObject().rectTransform()->anchoredPosition = {360, 640};
        img.transform().setLocalScale({c.scaleX, 1, 1});
        img.transform().setLocalRotation(c.rotation);
        auto drawn = [&](bool settle, int frames) {
            SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
            SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
            std::vector<Uint32> pixels;
            {
                FrameDrawer drawer(renderer, FrameDrawer::Output::Kept);
                for (int frame = 0; frame < frames; ++frame) {
                    drawer.build(*engine, 360, 640, settle);
                    drawer.invalidate();
                    drawer.draw();
                }
                SDL_RenderFlush(renderer);
                for (int y = 0; y < 640; ++y) {
                    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
                    pixels.insert(pixels.end(), row, row + 360);
                }
            }
            SDL_DestroyRenderer(renderer);
            SDL_FreeSurface(surface);
            return pixels;
        };
        const auto exact = drawn(true, 1), running = drawn(false, c.frames);
        int ink = 0, differ = 0;
        for (std::size_t i = 0; i < exact.size(); ++i) {
            const bool inked = !near(exact[i], blueBackground, 24);
            ink += inked ? 1 : 0;
            // Edges may differ by the sampling; a picture turned or mirrored the wrong way, or
            // shifted, or its tint lost, differs over whole areas.
            if (!near(running[i], exact[i] & 0xFFFFFF, 48)) ++differ;
        }
        EXPECT_GT(ink, 10000) << c.scaleX << " " << c.rotation;
        EXPECT_LT(differ, ink / 20) << c.scaleX << " " << c.rotation << " " << c.frames;
        destroyObject(img.gameObject());
        frames(1);
    }
}

TEST_F(RenderTest, WorldSpritesAreDrawnFarToNearThenBySortingOrderThenInHierarchyOrder) {
    // Camera size 5: a world unit is 128 canvas units; the origin is the canvas centre.
    SpriteRenderer& nearRed = worldSprite("images/red.svg", {0, 0, 1}, {2, 2});
    SpriteRenderer& farGreen = worldSprite("images/green.svg", {0.5f, 0, 5}, {2, 2});
    PixelImage shot = capture();
    EXPECT_TRUE(near(at(shot, 360, 640), 0xFF0000)) << "the nearer sprite is on top though it comes first";
    EXPECT_TRUE(near(at(shot, 360 + 1.3f * 128, 640), 0x00FF00));
    EXPECT_TRUE(near(at(shot, 360 - 1.3f * 128, 640), blueBackground));

    farGreen.transform().setLocalPosition({0.5f, 0, 1});  // same depth: sorting order decides
    nearRed.sortingOrder = 1;
    shot = capture();
    EXPECT_TRUE(near(at(shot, 360, 640), 0xFF0000));
    nearRed.sortingOrder = 0;  // all equal: the later in the hierarchy is on top
    shot = capture();
    EXPECT_TRUE(near(at(shot, 360, 640), 0x00FF00));

    // The interface is drawn above the world; sprites follow the camera and mirror with flipX.
    image(ui, {340, 620, 40, 40}, white);
    scene().findRoot("Camera")->transform().setLocalPosition({1, 0, -10});
    farGreen.gameObject().setActive(false);
    worldSprite("images/halves.svg", {1, 2, 0}, {2, 2}).flipX = true;
    shot = capture();
    EXPECT_TRUE(near(at(shot, 360, 640), 0xFFFFFF));
    EXPECT_TRUE(near(at(shot, 360 - 1.5f * 128, 640), 0xFF0000)) << "the red sprite moved left with the camera";
    EXPECT_TRUE(near(at(shot, 360 - 0.5f * 128, 640 + 2 * 128), 0x00FF00)) << "mirrored: green on the left";
    EXPECT_TRUE(near(at(shot, 360 + 0.5f * 128, 640 + 2 * 128), 0xFF0000));
}

TEST_F(RenderTest, CanvasesAreDrawnBySortingOrderAndAPersistentOverlayCanvasCoversTheScene) {
    GameObject& high = canvas(5);
    image(high, {300, 600, 120, 120}, greenColor);
    image(ui, {300, 600, 120, 120}, redColor);  // the scene's first canvas, order 0, comes later in the hierarchy
    PixelImage shot = capture();
    EXPECT_TRUE(near(at(shot, 360, 660), 0x00FF00));

    // An overlay of the host layer: a canvas kept across scene loads, above everything.
    GameObject& overlay = canvas(100, &scene());
    engine->scenes().dontDestroyOnLoad(overlay);
    image(overlay, {0, 0, 720, 1280}, {0, 0, 0, 0.5f});
    image(overlay, {320, 620, 80, 80}, white);
    shot = capture();
    EXPECT_TRUE(near(at(shot, 360, 660), 0xFFFFFF));
    EXPECT_TRUE(near(at(shot, 305, 605), 0x008000, 4)) << std::hex << at(shot, 305, 605);  // green under the half-black veil
}

TEST_F(RenderTest, SvgPicturesAreRasterisedAtTheSizeTheyAreDrawn) {
    // A 10 x 10 circle drawn 400 units wide: its edge stays sharp at every output size.
    image(ui, {160, 440, 400, 400}, white, "images/dot.svg");
    for (int width : {180, 360, 720}) {
        const PixelImage shot = capture(width, width * 16 / 9);
        const float k = width / 720.0f;
        auto sample = [&](float canvasX) {
            return shot.at(static_cast<int>(canvasX * k), static_cast<int>((1280 - 640) * k));
        };
        // Two canvas-pixels inside the circle's edge it is white, two outside background.
        EXPECT_TRUE(near(sample(160 + 4 / k), 0xFFFFFF, 10)) << width << ": " << std::hex << sample(160 + 4 / k);
        EXPECT_TRUE(near(sample(160 - 4 / k), blueBackground, 10)) << width;
        EXPECT_TRUE(near(sample(360), 0xFFFFFF, 2)) << width;
    }
}

TEST_F(RenderTest, ALargeSvgSeenFirstInARunningFrameIsShownAtOnceAndSharpWhenItsRasterIsReady) {
    image(ui, {160, 440, 400, 400}, white, "images/dot.svg");
    OffscreenRenderer renderer(720, 1280, OffscreenRenderer::Frames::Every);
    engine->setRenderer(&renderer);
    frames(1);
    ASSERT_EQ(renderer.framesDrawn(), 1);
    // Pixels across the circle's left edge that are neither background nor white.
    auto soft = [](const PixelImage& shot) {
        int count = 0;
        for (int x = 150; x < 180; ++x)
            if (!near(shot.at(x, 640), blueBackground, 10) && !near(shot.at(x, 640), 0xFFFFFF, 2)) ++count;
        return count;
    };
    PixelImage first = renderer.lastFrame();
    EXPECT_TRUE(near(first.at(360, 640), 0xFFFFFF, 2)) << "shown in the first frame";
    EXPECT_GE(soft(first), 3) << "from a coarse raster: a soft edge";
    for (int i = 0; i < 300 && renderer.framesDrawn() < 2; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(renderer.framesDrawn(), 2);
    const PixelImage sharp = renderer.lastFrame();
    EXPECT_LE(soft(sharp), 2);
    EXPECT_TRUE(near(sharp.at(158, 640), blueBackground, 10));
    engine->setRenderer(nullptr);
}

// Transparent borders are left out of the texture; the ink is still drawn where it lies, also
// mirrored, filled and in the world.
TEST_F(RenderTest, PicturesWithTransparentBordersAreDrawnWhereTheirInkIs) {
    pack.write("images/corner.svg", svg(100, 100, "<rect x='60' y='10' width='20' height='20' fill='#ff0000'/>"));
    const Rect where{160, 440, 400, 400};  // the ink: x 400..480, y 720..800
    struct Case {
        Vec3 scale;
        ImageType type;
        FillMethod method;
        float amount;
        std::vector<Vec2> red, empty;
    };
    const Case cases[] = {
        {{1, 1, 1}, ImageType::Simple, FillMethod::Horizontal, 1, {{410, 730}, {470, 790}}, {{390, 760}, {490, 760}, {440, 710}, {440, 810}}},
        {{-1, 1, 1}, ImageType::Simple, FillMethod::Horizontal, 1, {{250, 730}, {310, 790}}, {{410, 760}, {230, 760}}},
        {{1, 1, 1}, ImageType::Filled, FillMethod::Horizontal, 0.7f, {{410, 760}, {430, 760}}, {{450, 760}, {470, 760}}},
        {{1, 1, 1}, ImageType::Filled, FillMethod::Vertical, 0.8f, {{440, 730}, {440, 750}}, {{440, 770}, {440, 790}}},
        {{1, 1, 1}, ImageType::Filled, FillMethod::Radial, 0.75f, {{440, 760}}, {}},
        {{1, 1, 1}, ImageType::Filled, FillMethod::Radial, 0.5f, {}, {{440, 760}, {410, 730}}},
    };
    for (const Case& c : cases) {
        Image& img = image(ui, where, white, "images/corner.svg");
        img.gameObject().rectTransform()->pivot = {0.5f, 0.5f};
        img.gameObject().rectTransform()->anchoredPosition = {360, 640};
        img.transform().setLocalScale(c.scale);
        img.type = c.type;
        img.fillMethod = c.method;
        img.fillAmount = c.amount;
        const PixelImage shot = capture(720, 1280);
        auto pixel = [&](Vec2 p) { return shot.at(static_cast<int>(p.x), static_cast<int>(1280 - p.y)); };
        for (Vec2 p : c.red) EXPECT_TRUE(near(pixel(p), 0xFF0000)) << static_cast<int>(c.method) << " " << c.amount << " at " << p.x << "," << p.y;
        for (Vec2 p : c.empty)
            EXPECT_TRUE(near(pixel(p), blueBackground)) << static_cast<int>(c.method) << " " << c.amount << " at " << p.x << "," << p.y;
        destroyObject(img.gameObject());
        frames(1);
    }
    // In the world: 4 units wide around the origin, the ink 0.4 to 1.2 units right of it.
    worldSprite("images/corner.svg", {0, 0, 0}, {4, 4});
    const PixelImage shot = capture(720, 1280);
    EXPECT_TRUE(near(shot.at(360 + 100, 640 - 200), 0xFF0000)) << std::hex << shot.at(460, 440);
    EXPECT_TRUE(near(shot.at(360 + 40, 640 - 200), blueBackground));
}

TEST_F(RenderTest, PngPicturesAreDrawnAsTheyAre) {
    // A 4 x 2 PNG written by the screenshot writer, drawn back over a rectangle.
    PixelImage picture;
    picture.width = 4;
    picture.height = 2;
    picture.pixels = {0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00, 0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF};
    std::string error;
    ASSERT_TRUE(savePng(picture, pack.path() / "images" / "tiles.png", error)) << error;
    Image& img = image(ui, {0, 0, 720, 1280}, white, "images/tiles.png");
    EXPECT_EQ(img.sprite->width, 4);
    EXPECT_EQ(img.sprite->height, 2);
    const PixelImage shot = capture();
    EXPECT_TRUE(near(at(shot, 90, 960), 0xFF0000, 12));
    EXPECT_TRUE(near(at(shot, 630, 960), 0x00FF00, 12));
    EXPECT_TRUE(near(at(shot, 90, 320), 0x0000FF, 12));
    EXPECT_TRUE(near(at(shot, 630, 320), 0xFFFFFF, 12));
}

TEST_F(RenderTest, TextIsDrawnWithItsAlignmentSizeAndColourInsideItsRectangle) {
    const Rect box{60, 340, 600, 600};
    struct Case {
        TextAnchor alignment;
        int column, line;  // 0, 1, 2: left/upper, centre/middle, right/lower
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 0},   {TextAnchor::UpperCenter, 1, 0},  {TextAnchor::UpperRight, 2, 0},
        {TextAnchor::MiddleLeft, 0, 1},  {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::MiddleRight, 2, 1},
        {TextAnchor::LowerLeft, 0, 2},   {TextAnchor::LowerCenter, 1, 2},  {TextAnchor::LowerRight, 2, 2},
    };
    for (const Case& c : cases) {
        Text& t = label(ui, box, "Storygame", 60, c.alignment);
        t.color = redColor;
        const PixelImage shot = capture(720, 1280);
        const InkBox ink = inkBox(shot, blueBackground);
        ASSERT_FALSE(ink.empty());
        // The ink sits in the expected third of the box, inside the box.
        const float boxLeft = box.x, boxTop = 1280 - (box.y + box.height);
        const float centreX = (ink.left + ink.right) / 2.0f - boxLeft, centreY = (ink.top + ink.bottom) / 2.0f - boxTop;
        EXPECT_EQ(static_cast<int>(centreX / (box.width / 3)), c.column) << static_cast<int>(c.alignment);
        EXPECT_EQ(static_cast<int>(centreY / (box.height / 3)), c.line) << static_cast<int>(c.alignment);
        EXPECT_GE(ink.left, boxLeft);
        EXPECT_LE(ink.right, boxLeft + box.width);
        EXPECT_GE(ink.top, boxTop);
        EXPECT_LE(ink.bottom, boxTop + box.height);
        if (c.column == 0) {
            EXPECT_LE(ink.left - boxLeft, 8);
        }
        if (c.column == 2) {
            EXPECT_LE(boxLeft + box.width - 1 - ink.right, 8);
        }
        // The ink is as wide as the row the layout measured.
        EXPECT_NEAR(ink.width(), t.rows()[0].width, 8);
        // Red text: its reddest pixel is pure red.
        int reddest = 0;
        for (int y = ink.top; y <= ink.bottom; ++y)
            for (int x = ink.left; x <= ink.right; ++x)
                if (green(shot.at(x, y)) < 0x30) reddest = std::max(reddest, red(shot.at(x, y)));
        EXPECT_GE(reddest, 0xF0);
        destroyObject(t.gameObject());
        frames(1);
    }
}

TEST_F(RenderTest, TextRowsAreDrawnWhereTheLayoutPutsThemAndTheFontSizeScalesTheGlyphs) {
    Text& small = label(ui, {40, 40, 640, 1200}, "Mm", 40);
    PixelImage shot = capture(720, 1280);
    const InkBox a = inkBox(shot, blueBackground);
    small.fontSize = 80;
    shot = capture(720, 1280);
    const InkBox b = inkBox(shot, blueBackground);
    EXPECT_NEAR(b.height(), 2 * a.height(), 3);
    EXPECT_NEAR(b.width(), 2 * a.width(), 4);

    // Three rows, one line height apart.
    small.fontSize = 40;
    small.text = "Mm\nMm\nMm";
    shot = capture(720, 1280);
    const InkBox rows = inkBox(shot, blueBackground);
    EXPECT_NEAR(rows.height(), a.height() + 2 * small.lineHeight(), 3);
    // Wrapped text is drawn on as many rows as laid out, none wider than the rectangle.
    small.text = "The quick brown fox jumps over the lazy dog again and again";
    small.gameObject().rectTransform()->sizeDelta.x = 300;
    shot = capture(720, 1280);
    const InkBox wrapped = inkBox(shot, blueBackground);
    EXPECT_GE(small.rows().size(), 4u);
    EXPECT_LE(wrapped.right, 40 + 300);
    EXPECT_NEAR(wrapped.height(), (small.rows().size() - 1) * small.lineHeight() + a.height(), small.lineHeight() / 2);
}

TEST_F(RenderTest, CyrillicAndArabicPresentationFormsAreDrawnByTheFallbackFont) {
    // Each label alone: ink appears for every script (no empty boxes where glyphs are missing).
    for (const char* text : {"Привет", "\xEF\xBB\xBB\xEF\xBA\x8E\xEF\xBA\x91", "\xDD\x90\xDD\x91", "Zażółć"}) {
        Text& t = label(ui, {40, 600, 640, 100}, text, 50);
        const PixelImage shot = capture(720, 1280);
        const InkBox ink = inkBox(shot, blueBackground);
        EXPECT_FALSE(ink.empty()) << text;
        EXPECT_NEAR(ink.width(), t.rows()[0].width, 8) << text;
        destroyObject(t.gameObject());
        frames(1);
    }
}

TEST_F(RenderTest, ScreenshotsArePngFilesOfTheFrame) {
    image(ui, {0, 0, 360, 1280}, redColor);
    OffscreenRenderer renderer(90, 160);
    std::string error;
    const auto file = pack.path() / "shots" / "frame.png";
    ASSERT_TRUE(renderer.screenshot(*engine, file, error)) << error;
    // Read back as a picture of the pack and drawn full-screen: the same halves.
    destroyObject(*ui.child(0));
    frames(1);
    Image& back = image(ui, {0, 0, 720, 1280}, white, "shots/frame.png");
    EXPECT_EQ(back.sprite->width, 90);
    EXPECT_EQ(back.sprite->height, 160);
    const PixelImage shot = capture();
    EXPECT_TRUE(near(at(shot, 100, 640), 0xFF0000, 10));
    EXPECT_TRUE(near(at(shot, 620, 640), blueBackground, 10));
}

TEST_F(RenderTest, AFrameEqualToTheLastOneIsNotDrawnAgain) {
    Image& img = image(ui, {100, 100, 100, 100}, redColor);
    OffscreenRenderer renderer(180, 320, OffscreenRenderer::Frames::Every);
    engine->setRenderer(&renderer);
    frames(10);
    EXPECT_EQ(renderer.framesDrawn(), 1);
    img.color = greenColor;
    frames(3);
    EXPECT_EQ(renderer.framesDrawn(), 2);
    img.transform().setLocalPosition({150, 100, 0});
    frames(1);
    EXPECT_EQ(renderer.framesDrawn(), 3);
    engine->setRenderer(nullptr);
    // Headless runs draw only when asked.
    OffscreenRenderer onRequest(180, 320);
    engine->setRenderer(&onRequest);
    frames(5);
    EXPECT_EQ(onRequest.framesDrawn(), 0);
    engine->setRenderer(nullptr);
}

// Running frames turn pictures their own faster way with SDL's software renderer (two
// triangles, then a kept turned copy while the turn holds): what they show is what a one-off
// frame shows, but for the odd pixel along the edges.
TEST_F(RenderTest, TurnedPicturesInRunningFramesLookAsInOneOffFrames) {
    struct Case {
        float scaleX, rotation;
    };
    for (const Case& c : {Case{1, 30}, Case{1, -20}, Case{-1, 30}, Case{1, 90}}) {
        Image& img = image(ui, {160, 440, 400, 400}, white, "images/halves.svg");
        RectTransform& r = *img.gameObject().rectTransform();
        r.pivot = {0.5f, 0.5f};
        r.anchoredPosition = {360, 640};
        img.transform().setLocalScale({c.scaleX, 1, 1});
        img.transform().setLocalRotation(c.rotation);
        const PixelImage exact = capture();
        OffscreenRenderer running(360, 640, OffscreenRenderer::Frames::Every);
        engine->setRenderer(&running);
        for (int frame = 0; frame < 3; ++frame) {  // triangles, then the turned copy made, then kept
            if (frame > 0) img.color = {1, 1, 1, frame == 1 ? 0.999f : 1.0f};  // a change, so that the frame is drawn
            frames(1);
            const PixelImage shown = running.lastFrame();
            int differing = 0;
            for (std::size_t i = 0; i < shown.pixels.size(); ++i)
                if (!near(shown.pixels[i], exact.pixels[i] & 0xFFFFFF, 60)) ++differing;
            // Along the square's edges and its halves' border (some 1,000 pixels) at most; turned
            // or placed wrong, tens of thousands.
            EXPECT_LT(differing, 2500) << c.scaleX << " " << c.rotation << " frame " << frame;
        }
        engine->setRenderer(nullptr);
        destroyObject(img.gameObject());
        frames(1);
    }
}

// Textures are held only for what is drawn: a picture of one colour costs a pixel, and
// pictures no longer drawn (their own textures and the shared page of small ones) are freed.
TEST_F(RenderTest, PicturesNoLongerDrawnAreReleasedAndOneColourPicturesCostAPixel) {
    pack.write("images/cover.svg", svg(720, 1280, "<rect width='720' height='1280' fill='#000000'/>"));
    Image& cover = image(ui, {0, 0, 720, 1280}, white, "images/cover.svg");
    OffscreenRenderer renderer(360, 640, OffscreenRenderer::Frames::Every);
    engine->setRenderer(&renderer);
    frames(1);
    EXPECT_TRUE(near(renderer.lastFrame().at(180, 320), 0x000000, 2));
    EXPECT_LT(renderer.textureBytes(), 1024) << "a black cover is one pixel";
    cover.color = {1, 1, 1, 0.5f};
    frames(1);
    EXPECT_TRUE(near(renderer.lastFrame().at(180, 320), 0x080F20, 3)) << std::hex << renderer.lastFrame().at(180, 320);

    Image& halves = image(ui, {100, 100, 400, 400}, white, "images/halves.svg");
    Image& dot = image(ui, {600, 600, 20, 20}, white, "images/dot.svg");
    frames(1);
    const long long drawing = renderer.textureBytes();
    EXPECT_GE(drawing, 4LL * 200 * 200) << "the halves at their drawn size, and the dot in a shared page";
    for (Image* shown : {&cover, &halves, &dot}) shown->gameObject().setActive(false);
    frames(400);
    EXPECT_EQ(renderer.textureBytes(), 0);
    engine->setRenderer(nullptr);
}

// A large picture mostly transparent (sparkles over the stage) is kept as the tiles of it that
// hold ink: it costs a fraction of its whole raster, and looks as drawn whole, off the pixel
// grid too and with ink across the tiles' edges; drawn by an interface image, which may show
// part of it, it is whole again.
TEST_F(RenderTest, ALargeMostlyEmptyPictureIsKeptAsItsInkedTilesAndLooksTheSame) {
    const std::string stars = svg(1000, 1000,
                                  "<circle cx='128' cy='128' r='12' fill='#ffee88'/>"    // across four tiles' corners
                                  "<circle cx='300' cy='700' r='30' fill='#ff8800'/>"
                                  "<circle cx='850' cy='200' r='6' fill='#ffffff' opacity='0.6'/>"
                                  "<rect x='990' y='960' width='10' height='40' fill='#88ccff'/>");  // at the corner
    pack.write("images/stars.svg", stars);
    pack.write("images/stars_whole.svg", stars);
    const float unitsPerWorldUnit = 1280 / 10.0f;  // the camera shows 10 world units high
    for (Vec2 offset : {Vec2{0, 0}, Vec2{0.3f, -0.2f}, Vec2{-1.0037f, 0.55f}}) {
        SpriteRenderer& sprite = worldSprite("images/stars.svg", {offset.x, offset.y, 0}, {1000 / unitsPerWorldUnit, 1000 / unitsPerWorldUnit});
        const PixelImage tiled = capture(720, 1280);
        destroyObject(sprite.gameObject());
        Image& img = image(ui, {360 + offset.x * unitsPerWorldUnit - 500, 640 + offset.y * unitsPerWorldUnit - 500, 1000, 1000}, white,
                           "images/stars_whole.svg");
        const PixelImage whole = capture(720, 1280);
        destroyObject(img.gameObject());
        frames(1);
        int differing = 0, inked = 0, inkedTiled = 0;
        for (std::size_t i = 0; i < whole.pixels.size(); ++i) {
            if (!near(whole.pixels[i], blueBackground, 2)) ++inked;
            if (!near(tiled.pixels[i], blueBackground, 2)) ++inkedTiled;
            if (!near(tiled.pixels[i], whole.pixels[i] & 0xFFFFFF, 2)) ++differing;
        }
        EXPECT_GT(inked, 3000) << offset.x;
        EXPECT_EQ(inkedTiled, inked) << offset.x;
        EXPECT_EQ(differing, 0) << offset.x << "," << offset.y;
    }

    OffscreenRenderer renderer(720, 1280, OffscreenRenderer::Frames::Every);
    engine->setRenderer(&renderer);
    SpriteRenderer& sprite = worldSprite("images/stars.svg", {0, 0, 0}, {1000 / unitsPerWorldUnit, 1000 / unitsPerWorldUnit});
    frames(1);
    // The first frame from a coarse raster; the next when the exact one is ready; then the
    // coarse one is let go.
    for (int i = 0; i < 300 && renderer.framesDrawn() < 2; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_EQ(renderer.framesDrawn(), 2);
    frames(130);
    EXPECT_GE(renderer.textureBytes(), 4 * 66 * 66 * 6) << "the inked tiles";
    EXPECT_LT(renderer.textureBytes(), 4LL * 1000 * 1000 / 8) << "not the whole raster";
    destroyObject(sprite.gameObject());
    engine->setRenderer(nullptr);

    // Shown in part by an image: the left half, from a whole raster.
    Image& half = image(ui, {360 - 500, 640 - 500, 1000, 1000}, white, "images/stars.svg");
    half.type = ImageType::Filled;
    half.fillMethod = FillMethod::Horizontal;
    half.fillAmount = 0.5f;
    const PixelImage shot = capture(720, 1280);
    EXPECT_TRUE(near(shot.at(360 - 500 + 300, 640 - 500 + 700), 0xFF8800, 3)) << std::hex << shot.at(160, 840);
    EXPECT_TRUE(near(shot.at(360 - 500 + 850, 640 - 500 + 200), blueBackground, 2)) << "right of the fill";
}

// Textures held while pictures change: a background replaced by another is freed before the
// next is made (the two are never held together), and the slots small pictures leave in the
// shared pages are used again by the next ones, beside a picture that stays.
TEST_F(RenderTest, ChangedPicturesMakeRoomForTheNextOnes) {
    OffscreenRenderer renderer(720, 1280, OffscreenRenderer::Frames::Every);
    engine->setRenderer(&renderer);
    const long long background = 4LL * 720 * 1280;
    Image& stage = image(ui, {0, 0, 720, 1280}, white);
    long long most = 0;
    for (const char* name : {"a", "b", "c"}) {
        const std::string path = std::string("images/room_") + name + ".svg";
        pack.write(path, svg(720, 1280, std::string("<rect width='720' height='1280' fill='#203040'/><circle cx='360' cy='640' r='") +
                                            (name[0] == 'a' ? "100" : name[0] == 'b' ? "200" : "300") + "' fill='#c08040'/>"));
        auto sprite = std::make_shared<Sprite>();
        sprite->path = path;
        sprite->width = 720;
        sprite->height = 1280;
        stage.sprite = Asset<Sprite>(sprite, path);
        // Until its raster is in (made on another thread), and a few frames more.
        for (int i = 0, after = 0; i < 300 && after < 5; ++i) {
            frames(1);
            most = std::max(most, renderer.textureBytes());
            if (renderer.textureBytes() >= background) ++after;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        EXPECT_GE(renderer.textureBytes(), background) << name << ": drawn from its own raster";
    }
    EXPECT_LT(most, background * 3 / 2) << "one background's raster at a time";
    destroyObject(stage.gameObject());

    // Distinct small pictures, 24 at a time, beside one that stays; each set is replaced by the next.
    image(ui, {0, 0, 30, 30}, white, "images/dot.svg");
    std::vector<Image*> shown;
    for (int set = 0; set < 5; ++set) {
        for (Image* old : shown) destroyObject(old->gameObject());
        shown.clear();
        for (int i = 0; i < 24; ++i) {
            const std::string path = "images/part_" + std::to_string(set) + "_" + std::to_string(i) + ".svg";
            pack.write(path, svg(100, 100, "<circle cx='50' cy='50' r='" + std::to_string(20 + i) + "' fill='#ff0000'/>"));
            shown.push_back(&image(ui, {static_cast<float>(30 * (i % 6)), static_cast<float>(100 + 60 * set + 200 * (i / 6)), 120, 120},
                                   white, path));
        }
        frames(301);  // the last set's rasters unused long enough to be freed
    }
    EXPECT_LE(renderer.textureBytes(), 2LL * 512 * 512 * 4) << "the pages' freed slots were used again";

    // A picture drawn larger (a character come nearer): once its raster of the new size is in,
    // the old one goes within a few frames, not seconds later.
    pack.write("images/figure.svg", svg(100, 100, "<rect width='100' height='100' rx='20' fill='#40a040'/>"));
    const long long before = renderer.textureBytes();
    Image& figure = image(ui, {100, 300, 300, 300}, white, "images/figure.svg");
    auto heldUntil = [&](long long bytes) {
        for (int i = 0; i < 300 && renderer.textureBytes() - before < bytes; ++i) {
            frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return renderer.textureBytes() - before;
    };
    EXPECT_GE(heldUntil(4LL * 300 * 300), 4LL * 300 * 300);
    frames(30);
    figure.gameObject().rectTransform()->sizeDelta = {420, 420};
    EXPECT_GE(heldUntil(4LL * 420 * 420), 4LL * 420 * 420) << "the new size rasterised";
    frames(20);
    EXPECT_EQ(renderer.textureBytes() - before, 4LL * 420 * 420) << "the old size let go";
    engine->setRenderer(nullptr);
}

TEST_F(RenderTest, MissingOrBrokenPicturesAreReportedAndSkipped) {
    pack.write("images/broken.svg", "<svg this is not");
    pack.write("images/unfinished.svg", "<svg width='10' height='10'");
    pack.write("images/broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + std::string(16, '\0') + "garbage");
    std::vector<std::string> messages;
    auto previous = Log::setSink([&](LogLevel, std::string_view m) { messages.emplace_back(m); });
    for (const char* path : {"images/broken.svg", "images/unfinished.svg", "images/broken.png", "images/missing.svg"}) {
        auto sprite = std::make_shared<Sprite>();
        sprite->path = path;
        sprite->width = sprite->height = 10;
        Image& img = image(ui, {0, 0, 720, 1280}, white);
        img.sprite = Asset<Sprite>(sprite, path);
    }
    const PixelImage shot = capture();
    Log::setSink(previous);
    EXPECT_TRUE(near(at(shot, 360, 640), blueBackground));
    EXPECT_EQ(messages.size(), 4u);
}


TEST_F(RenderTest, AMaskClipsWhatItsChildrenDrawAndNothingElse) {
    // A full-canvas red picture inside a mask over the middle, a nested mask that narrows it
    // for a green one, and a picture after the mask that is not clipped.
    GameObject& mask = rect(ui, {200, 400, 320, 480}, "Mask");
    mask.addComponent<RectMask>();
    image(mask, {0, 0, 720, 1280}, redColor);
    GameObject& inner = rect(mask, {100, 500, 200, 200}, "Inner");
    inner.addComponent<RectMask>();
    image(inner, {0, 0, 720, 1280}, greenColor);
    image(ui, {0, 0, 100, 100}, white);
    const PixelImage shot = capture();
    EXPECT_TRUE(near(at(shot, 210, 410), 0xFF0000)) << "inside the mask";
    EXPECT_TRUE(near(at(shot, 510, 870), 0xFF0000));
    EXPECT_TRUE(near(at(shot, 190, 600), blueBackground)) << "left of it";
    EXPECT_TRUE(near(at(shot, 600, 600), blueBackground)) << "right of it";
    EXPECT_TRUE(near(at(shot, 300, 900), blueBackground)) << "above it";
    EXPECT_TRUE(near(at(shot, 300, 390), blueBackground)) << "below it";
    EXPECT_TRUE(near(at(shot, 250, 600), 0x00FF00)) << "where both masks meet";
    EXPECT_TRUE(near(at(shot, 150, 600), blueBackground)) << "the inner mask within the outer one";
    EXPECT_TRUE(near(at(shot, 350, 750), 0xFF0000)) << "outside the inner mask, inside the outer";
    EXPECT_TRUE(near(at(shot, 50, 50), 0xFFFFFF)) << "after the mask nothing is clipped";
}

TEST_F(RenderTest, APicturePartlyHiddenByOpaqueOnesShowsAllAroundThemAndBlendsWhereItIsSeeThrough) {
    // A red square with a half-transparent green frame, and opaque pictures and fills over
    // parts of it: what is left of it is drawn in pieces, its opaque middle unblended.
    pack.write("images/framed.svg", svg(100, 100, "<rect width='100' height='100' fill='#00ff00' fill-opacity='0.5'/>"
                                                  "<rect x='20' y='20' width='60' height='60' fill='#ff0000'/>"));
    struct Cover {
        Rect where;
        bool picture;  // the opaque green picture, else a white fill
    };
    struct Case {
        const char* what;
        std::vector<Cover> covers;
    };
    const Case cases[] = {
        {"one over a side", {{{100, 500, 200, 200}, false}}},
        {"one inside the middle", {{{300, 580, 120, 120}, true}}},
        {"the corners", {{{140, 420, 120, 120}, false}, {{460, 420, 120, 120}, true}, {{140, 740, 120, 120}, true}, {{460, 740, 120, 120}, false}}},
        {"more than it is cut around", {{{180, 460, 60, 60}, false}, {{300, 460, 60, 60}, true}, {{420, 460, 60, 60}, false},
                                        {{180, 600, 60, 60}, true}, {{300, 600, 60, 60}, false}, {{420, 600, 60, 60}, true},
                                        {{180, 740, 60, 60}, false}, {{300, 740, 60, 60}, true}, {{420, 740, 60, 60}, false}}},
    };
    const Rect whole{160, 440, 400, 400}, middle{240, 520, 240, 240};
    // Half green over the background.
    const std::uint32_t seeThrough = 0x088F20;
    auto within = [](const Rect& r, float x, float y, float margin) {
        return x > r.x + margin && x < r.x + r.width - margin && y > r.y + margin && y < r.y + r.height - margin;
    };
    auto nearEdge = [&](const Rect& r, float x, float y) { return within(r, x, y, -6) && !within(r, x, y, 6); };
    for (const Case& c : cases) {
        std::vector<GameObject*> made{&image(ui, whole, white, "images/framed.svg").gameObject()};
        for (const Cover& cover : c.covers)
            made.push_back(&image(ui, cover.where, white, cover.picture ? "images/green.svg" : "").gameObject());
        const PixelImage shot = capture();
        int wrong = 0;
        for (float x = 150; x <= 570; x += 10)
            for (float y = 430; y <= 850; y += 10) {
                if (nearEdge(whole, x, y) || nearEdge(middle, x, y)) continue;
                const Cover* over = nullptr;
                bool edge = false;
                for (const Cover& cover : c.covers) {
                    edge = edge || nearEdge(cover.where, x, y);
                    if (within(cover.where, x, y, 0)) over = &cover;
                }
                if (edge) continue;
                const std::uint32_t want = over              ? (over->picture ? 0x00FF00 : 0xFFFFFF)
                                           : within(middle, x, y, 0) ? 0xFF0000
                                           : within(whole, x, y, 0)  ? seeThrough
                                                                     : blueBackground;
                const std::uint32_t got = at(shot, x, y);
                if (!near(got, want) && wrong++ < 3) ADD_FAILURE() << c.what << " at " << x << "," << y << ": " << std::hex << got << " for " << want;
            }
        EXPECT_EQ(wrong, 0) << c.what;
        for (GameObject* object : made) destroyObject(*object);
        frames(1);
    }
}

TEST_F(RenderTest, ABestFitLabelIsDrawnAtTheSizeThatKeepsItInsideItsRectangle) {
    const Rect box{100, 500, 300, 120};
    Text& t = label(ui, box, "A line far too long for its small box at the size it is given", 60);
    t.color = redColor;
    t.bestFit = true;
    t.minFontSize = 10;
    const PixelImage shot = capture(720, 1280);
    const InkBox ink = inkBox(shot, blueBackground);
    ASSERT_FALSE(ink.empty());
    EXPECT_LT(t.shownFontSize(), 60);
    EXPECT_GE(ink.left, box.x - 1);
    EXPECT_LE(ink.right, box.x + box.width + 1);
    EXPECT_GE(ink.top, 1280 - (box.y + box.height) - 1);
    EXPECT_LE(ink.bottom, 1280 - box.y + 1) << "the rows end inside the box";
}

}  // namespace
}  // namespace sg::test
