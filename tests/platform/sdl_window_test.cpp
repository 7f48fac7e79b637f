// The window, on SDL's offscreen video driver: it draws what a headless screenshot draws, and
// maps window points to canvas units through the letterboxing. The drivers are chosen by SDL
// hints, not the environment: fontconfig reads the environment on its own thread meanwhile.

#include <SDL.h>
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
        pack.write("images/scene.svg", svg(90, 160, "<rect width='90' height='160' fill='#3050a0'/>"
                                                    "<circle cx='45' cy='60' r='30' fill='#f0c040'/>"
                                                    "<rect x='10' y='120' width='70' height='20' fill='#a03030'/>"));
        camera({0.1f, 0.1f, 0.1f, 1});
        GameObject& ui = canvas();
        image(ui, {0, 0, 720, 1280}, {1, 1, 1, 1}, "images/scene.svg");
        label(ui, {40, 900, 640, 300}, "Storygame: Привет", 56, TextAnchor::MiddleCenter);
    }
    ~WindowTest() override {
        SDL_ResetHint("SDL_VIDEODRIVER");
        SDL_ResetHint("SDL_RENDER_DRIVER");
        SDL_ResetHint("SDL_FRAMEBUFFER_ACCELERATION");
    }

    std::unique_ptr<SdlWindow> open(int width, int height) {
        // Set again for each window: closing the last window quits SDL, which clears its hints.
        SDL_SetHint("SDL_VIDEODRIVER", "offscreen");
        // SDL's own software renderer: no GL driver in the test process (its libraries keep
        // allocations the leak checker would report).
        SDL_SetHint("SDL_RENDER_DRIVER", "software");
        SDL_SetHint("SDL_FRAMEBUFFER_ACCELERATION", "0");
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

class WindowInputTest : public WindowTest {
protected:
    // A button over the canvas's lower-left quarter, a scrolling list in the upper half.
    WindowInputTest() {
        GameObject& ui = *scene().findRoot("Canvas");
        GameObject& b = rect(ui, {0, 0, 360, 640}, "Button");
        b.addComponent<Image>().color = {1, 0, 0, 1};
        b.addComponent<Button>().onClick.addListener([this] { ++clicks; });
        GameObject& viewport = rect(ui, {0, 640, 720, 640}, "Viewport");
        viewport.addComponent<Image>().color = {0, 0, 1, 1};
        GameObject& content = rect(viewport, {0, 640, 720, 1200}, "Content");
        scroll = &viewport.addComponent<ScrollRect>();
        scroll->content = Ref<RectTransform>(*content.rectTransform());
        scroll->inertia = false;
    }
    void deliver(SdlWindow& window) {
        window.handleEvents(*engine);
        frames(1);
    }
    int clicks = 0;
    ScrollRect* scroll = nullptr;
};

TEST_F(WindowInputTest, MouseClicksAndDragsArriveInCanvasUnits) {
    auto window = open(360, 640);  // half the canvas: one window point is two canvas units
    ASSERT_TRUE(window);
    window->pushMouse(PointerInput::Phase::Down, 90, 480);
    window->pushMouse(PointerInput::Phase::Up, 91, 481);
    deliver(*window);
    EXPECT_EQ(clicks, 1);
    // Pressed on the button, released off it: no tap.
    window->pushMouse(PointerInput::Phase::Down, 90, 480);
    window->pushMouse(PointerInput::Phase::Up, 300, 480);
    deliver(*window);
    EXPECT_EQ(clicks, 1);
    // A drag in the list moves its content by the distance in canvas units.
    const Vec2 before = scroll->content->anchoredPosition;
    window->pushMouse(PointerInput::Phase::Down, 180, 100);
    deliver(*window);
    for (int y = 110; y <= 150; y += 10) {
        window->pushMouse(PointerInput::Phase::Move, 180, static_cast<float>(y));
        deliver(*window);
    }
    window->pushMouse(PointerInput::Phase::Up, 180, 150);
    deliver(*window);
    EXPECT_NEAR(scroll->content->anchoredPosition.y - before.y, -100, 0.5) << "50 points down is 100 units down";
    EXPECT_EQ(clicks, 1);
}

TEST_F(WindowInputTest, TouchesArriveAsPointersAndASecondFingerIsIgnoredWithoutMultiTouch) {
    auto window = open(400, 400);  // bars left and right
    ASSERT_TRUE(window);
    // The button's centre (180, 320) in canvas units, as fractions of the window.
    const float fx = (87.5f + 180 * 0.3125f) / 400, fy = (1280 - 320) * 0.3125f / 400;
    window->pushTouch(PointerInput::Phase::Down, 7, fx, fy);
    window->pushTouch(PointerInput::Phase::Up, 7, fx, fy);
    deliver(*window);
    EXPECT_EQ(clicks, 1);
    // On a bar: off the canvas, nothing is hit.
    window->pushTouch(PointerInput::Phase::Down, 8, 0.05f, fy);
    window->pushTouch(PointerInput::Phase::Up, 8, 0.05f, fy);
    deliver(*window);
    EXPECT_EQ(clicks, 1);
    engine->app().multiTouchEnabled = false;
    window->pushTouch(PointerInput::Phase::Down, 1, 0.5f, 0.1f);  // a finger on the list
    window->pushTouch(PointerInput::Phase::Down, 2, fx, fy);      // and one on the button
    window->pushTouch(PointerInput::Phase::Up, 2, fx, fy);
    window->pushTouch(PointerInput::Phase::Up, 1, 0.5f, 0.1f);
    deliver(*window);
    EXPECT_EQ(clicks, 1) << "the second finger is ignored while the first is down";
    engine->app().multiTouchEnabled = true;
    window->pushTouch(PointerInput::Phase::Down, 1, 0.5f, 0.1f);
    window->pushTouch(PointerInput::Phase::Down, 2, fx, fy);
    window->pushTouch(PointerInput::Phase::Up, 2, fx, fy);
    window->pushTouch(PointerInput::Phase::Up, 1, 0.5f, 0.1f);
    deliver(*window);
    EXPECT_EQ(clicks, 2);
}

}  // namespace
}  // namespace sg::test
