#pragma once
// Offscreen drawing with SDL's software renderer, for headless runs: the same drawing as the
// window, into memory. Headless frames are not drawn unless asked (a screenshot), so that
// headless runs stay fast; benchmarks can ask for every frame.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"

namespace sg {

// Pixels as 0xAARRGGBB, rows from the top.
struct PixelImage {
    int width = 0, height = 0;
    std::vector<std::uint32_t> pixels;
    [[nodiscard]] std::uint32_t at(int x, int y) const {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    }
};

class OffscreenRenderer final : public Renderer {
public:
    enum class Frames { OnRequest, Every };
    // An output of width x height pixels (the canvas is fitted into it as in a window).
    OffscreenRenderer(int width, int height, Frames frames = Frames::OnRequest);
    ~OffscreenRenderer() override;

    void render(Engine& engine) override;
    bool screenshot(Engine& engine, const std::filesystem::path& file, std::string& error) override;
    // Draws the current frame now and returns its pixels (empty when drawing is impossible).
    PixelImage capture(Engine& engine);
    // The pixels of the frame drawn last, as it was drawn (empty before the first).
    [[nodiscard]] PixelImage lastFrame() const;

    // Frames actually drawn (a frame that shows the same as the one before is not drawn again).
    [[nodiscard]] long long framesDrawn() const { return framesDrawn_; }
    // Bytes of the textures its drawing holds (pictures, glyphs).
    [[nodiscard]] long long textureBytes() const;
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

private:
    struct Impl;
    bool drawNow(Engine& engine, bool settle);
    int width_, height_;
    Frames frames_;
    long long framesDrawn_ = 0;
    std::unique_ptr<Impl> impl_;
};

// Writes pixels to a PNG file (complete or not at all); false with a message when it cannot.
bool savePng(const PixelImage& image, const std::filesystem::path& file, std::string& error);

}  // namespace sg
