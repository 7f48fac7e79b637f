/*
 * Sets up an engine that measures text with SDL, builds small scenes from rectangles, images,
 * labels and sprites, and reads the rendered frame back as pixels. Tests write pictures into
 * `pack`, build objects with the helpers, then call capture() and check the result with near() and
 * inkBox(). The helpers return references to objects that the engine's scenes own, so they end
 * with the engine.
 */
#include "tests/support/sdl_fixture.h"

#include <cstdlib>

#include "platform/sdl/sdl_text_metrics.h"

namespace sg::test {

SdlFixture::SdlFixture(std::vector<std::string> families) {
    EngineSetup setup;
    setup.packs = {pack.path()};
    setup.clock = std::make_unique<SimulatedClock>(fixedStart());
    setup.textMetrics = std::make_unique<SdlTextMetrics>(std::move(families));
    engine = std::make_unique<Engine>(std::move(setup));
    scene_ = &engine->scenes().createScene("Test");
}

// Runs before the members are destroyed, so the engine is gone before its pack folder is deleted.
SdlFixture::~SdlFixture() { engine.reset(); }

void SdlFixture::frames(int n) {
    for (int i = 0; i < n; ++i) engine->step(frameTime);
}

Camera& SdlFixture::camera(Color background, float orthographicSize) {
    GameObject& o = scene_->createRoot("Camera");
    // Sits ten units back from z = 0, so that sprites placed there are not at the camera's own
    // depth.
    o.transform().setLocalPosition({0, 0, -10});
    auto& c = o.addComponent<Camera>();
    c.backgroundColor = background;
    c.orthographicSize = orthographicSize;
    return c;
}

GameObject& SdlFixture::canvas(int sortingOrder, Scene* in) {
    GameObject& o = (in ? *in : *scene_).createRoot("Canvas");
    o.addComponent<Canvas>().sortingOrder = sortingOrder;
    return o;
}

// `where` is given in world units even for nested rectangles, so a test can use the coordinates it
// expects on the canvas.
GameObject& SdlFixture::rect(GameObject& parent, Rect where, std::string name) {
    GameObject& o = parent.createChild(std::move(name));
    auto& r = o.addComponent<RectTransform>();
    r.anchorMin = r.anchorMax = {0, 0};
    r.pivot = {0, 0};
    r.anchoredPosition = {where.x, where.y};
    r.sizeDelta = {where.width, where.height};
    if (parent.rectTransform()) {
        // Children of a canvas or rectangle: measured from the parent's lower-left corner.
        const Rect p = parent.rectTransform()->worldRect();
        // With a parent at (100, 50), a rectangle wanted at (130, 70) gets the anchored position
        // (30, 20).
        r.anchoredPosition = {where.x - p.x, where.y - p.y};
    }
    return o;
}

Image& SdlFixture::image(GameObject& parent, Rect where, Color color, std::string sprite) {
    GameObject& o = rect(parent, where, "Image");
    auto& i = o.addComponent<Image>();
    i.color = color;
    // An empty name leaves a plain coloured image. A failed load is reported but does not stop the
    // test, and the image then has no sprite.
    if (!sprite.empty()) {
        std::string error;
        i.sprite = engine->assets().load<Sprite>(sprite, &error);
        EXPECT_TRUE(i.sprite) << error;
    }
    return i;
}

Text& SdlFixture::label(GameObject& parent, Rect where, std::string text, int fontSize, TextAnchor alignment) {
    GameObject& o = rect(parent, where, "Label");
    auto& t = o.addComponent<Text>();
    t.text = std::move(text);
    t.fontSize = fontSize;
    t.alignment = alignment;
    return t;
}

SpriteRenderer& SdlFixture::worldSprite(std::string sprite, Vec3 position, Vec2 size) {
    GameObject& o = scene_->createRoot("Sprite");
    o.transform().setLocalPosition(position);
    auto& s = o.addComponent<SpriteRenderer>();
    std::string error;
    s.sprite = engine->assets().load<Sprite>(sprite, &error);
    EXPECT_TRUE(s.sprite) << error;
    s.size = size;
    return s;
}

PixelImage SdlFixture::capture(int width, int height) {
    // Each capture makes a renderer of its own, so the size can differ from call to call.
    OffscreenRenderer renderer(width, height);
    return renderer.capture(*engine);
}

// `rgb` is 0xRRGGBB, and the tolerance holds for each channel separately: with 2, a red of 0x10
// accepts 0x0E to 0x12, whatever the other channels do.
bool near(std::uint32_t pixel, std::uint32_t rgb, int tolerance) {
    return std::abs(red(pixel) - static_cast<int>((rgb >> 16) & 0xFF)) <= tolerance &&
           std::abs(green(pixel) - static_cast<int>((rgb >> 8) & 0xFF)) <= tolerance &&
           std::abs(blue(pixel) - static_cast<int>(rgb & 0xFF)) <= tolerance;
}

InkBox inkBox(const PixelImage& image, std::uint32_t background, int tolerance) {
    // Starts inside out, so the first differing pixel sets all four edges. One at (3, 5) gives
    // left = right = 3 and top = bottom = 5: edges are inclusive, and a width is right - left + 1.
    // An image without ink keeps right at -1.
    InkBox box{image.width, image.height, -1, -1};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            if (near(image.at(x, y), background, tolerance)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

// The view box equals the size, so one unit in `content` is one pixel of the picture. `content`
// goes in unescaped and has to be valid SVG markup.
std::string svg(int width, int height, const std::string& content) {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(width) + "\" height=\"" +
           std::to_string(height) + "\" viewBox=\"0 0 " + std::to_string(width) + " " + std::to_string(height) + "\">" +
           content + "</svg>";
}

}  // namespace sg::test
