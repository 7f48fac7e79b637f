// The window, on SDL's offscreen video driver: it draws what a headless screenshot draws, and
// maps window points to canvas units through the letterboxing.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/sdl/sdl_window.h"
#include "tests/support/sdl_fixture.h"

namespace sg::test {
namespace {

class WindowTest : public SdlFixture {
protected:
    WindowTest() {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // SDL's own software renderer: no GL driver in the test process (its libraries keep
        // allocations the leak checker would report).
        setenv("SDL_RENDER_DRIVER", "software", 1);
        setenv("SDL_FRAMEBUFFER_ACCELERATION", "0", 1);
        pack.write("images/scene.svg", svg(90, 160, "<rect width='90' height='160' fill='#3050a0'/>"
                                                    "<circle cx='45' cy='60' r='30' fill='#f0c040'/>"
                                                    "<rect x='10' y='120' width='70' height='20' fill='#a03030'/>"));
        camera({0.1f, 0.1f, 0.1f, 1});
        GameObject& ui = canvas();
        image(ui, {0, 0, 720, 1280}, {1, 1, 1, 1}, "images/scene.svg");
        label(ui, {40, 900, 640, 300}, "Storygame: Привет", 56, TextAnchor::MiddleCenter);
    }
    ~WindowTest() override {
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_RENDER_DRIVER");
        unsetenv("SDL_FRAMEBUFFER_ACCELERATION");
    }

    std::unique_ptr<SdlWindow> open(int width, int height) {
        WindowOptions options;
        options.width = width;
        options.height = height;
        options.shotFolder = pack.path();
        std::string error;
        auto window = SdlWindow::open(options, error);
        EXPECT_TRUE(window) << error;
        return window;
    }
};

TEST_F(WindowTest, TheWindowDrawsTheFrameAHeadlessScreenshotDraws) {
    auto window = open(360, 640);
    ASSERT_TRUE(window);
    engine->setRenderer(&window->renderer());
    // The full-screen picture's raster is made in the background: frames until it shows.
    for (int i = 0; i < 300 && window->framesPresented() < 2; ++i) {
        frames(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    const long long presented = window->framesPresented();
    EXPECT_EQ(presented, 2);
    frames(5);
    EXPECT_EQ(window->framesPresented(), presented) << "an unchanged frame is not presented again";
    std::string error;
    ASSERT_TRUE(window->saveShot(*engine, pack.path() / "window.png", error)) << error;
    engine->setRenderer(nullptr);

    const PixelImage headless = capture(360, 640);
    // The window's shot, drawn back one to one over the whole canvas.
    scene().findRoot("Canvas")->setActive(false);
    GameObject& back = canvas(1);
    image(back, {0, 0, 720, 1280}, {1, 1, 1, 1}, "window.png");
    const PixelImage windowed = capture(360, 640);
    int different = 0;
    for (std::size_t i = 0; i < headless.pixels.size(); ++i) {
        const std::uint32_t a = headless.pixels[i], b = windowed.pixels[i];
        if (std::abs(red(a) - red(b)) > 24 || std::abs(green(a) - green(b)) > 24 || std::abs(blue(a) - blue(b)) > 24) ++different;
    }
    EXPECT_LT(different, static_cast<int>(headless.pixels.size() / 200)) << "pixels that differ";
}

TEST_F(WindowTest, WindowPointsMapToCanvasUnitsThroughTheBars) {
    struct Case {
        int width, height;
        Vec2 point, canvas;
    };
    const Case cases[] = {
        {360, 640, {0, 0}, {0, 1280}},
        {360, 640, {180, 320}, {360, 640}},
        {360, 640, {360, 640}, {720, 0}},
        {400, 400, {200, 200}, {360, 640}},
        {400, 400, {87.5f, 400}, {0, 0}},      // the bars are 87.5 points wide
        {400, 400, {20, 200}, {-216, 640}},    // on a bar: off the canvas, where nothing is hit
    };
    for (const Case& c : cases) {
        auto window = open(c.width, c.height);
        ASSERT_TRUE(window);
        const Vec2 got = window->toCanvas(c.point.x, c.point.y);
        EXPECT_NEAR(got.x, c.canvas.x, 0.5) << c.width << "x" << c.height << " at " << c.point.x << "," << c.point.y;
        EXPECT_NEAR(got.y, c.canvas.y, 0.5) << c.width << "x" << c.height << " at " << c.point.x << "," << c.point.y;
    }
}

}  // namespace
}  // namespace sg::test
