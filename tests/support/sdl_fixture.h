#pragma once
// An engine on the SDL backend's real fonts and a pack of the test's own files, with helpers
// to build a small frame (camera, canvases, rectangles) and draw it offscreen.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/stage.h"
#include "platform/ui.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {

// The families the demo pack names: a Latin/Cyrillic font, then an Arabic one.
inline const std::vector<std::string> packFamilies{"DejaVu Sans", "Noto Naskh Arabic"};

class SdlFixture : public ::testing::Test {
protected:
    explicit SdlFixture(std::vector<std::string> families = packFamilies);
    ~SdlFixture() override;

    void frames(int n = 1);
    Scene& scene() { return *scene_; }

    Camera& camera(Color background, float orthographicSize = 5);
    GameObject& canvas(int sortingOrder = 0, Scene* in = nullptr);
    // A rectangle at a fixed place on the canvas: lower-left corner and size in canvas units.
    GameObject& rect(GameObject& parent, Rect where, std::string name = "Rect");
    Image& image(GameObject& parent, Rect where, Color color, std::string sprite = {});
    Text& label(GameObject& parent, Rect where, std::string text, int fontSize = 40, TextAnchor alignment = TextAnchor::UpperLeft);
    SpriteRenderer& worldSprite(std::string sprite, Vec3 position, Vec2 size);

    PixelImage capture(int width = 360, int height = 640);

    TempDir pack;
    std::unique_ptr<Engine> engine;
    Scene* scene_ = nullptr;
};

// Channels of a 0xAARRGGBB pixel.
inline int red(std::uint32_t p) { return static_cast<int>((p >> 16) & 0xFF); }
inline int green(std::uint32_t p) { return static_cast<int>((p >> 8) & 0xFF); }
inline int blue(std::uint32_t p) { return static_cast<int>(p & 0xFF); }
// Whether a pixel is within `tolerance` of an opaque colour given as 0xRRGGBB.
bool near(std::uint32_t pixel, std::uint32_t rgb, int tolerance = 6);

// The smallest rectangle (in pixels) holding every pixel that differs from `background`.
struct InkBox {
    int left = 0, top = 0, right = -1, bottom = -1;
    [[nodiscard]] bool empty() const { return right < left; }
    [[nodiscard]] int width() const { return right - left + 1; }
    [[nodiscard]] int height() const { return bottom - top + 1; }
};
InkBox inkBox(const PixelImage& image, std::uint32_t background, int tolerance = 24);

// An SVG picture of the given size: its content is the inside of the <svg> element.
std::string svg(int width, int height, const std::string& content);

}  // namespace sg::test
