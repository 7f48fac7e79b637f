/*
 * Draws engine frames into a surface in memory and hands out its pixels as a copy or a PNG file.
 * Each drawing request goes through drawNow, which sets up the surface, renderer and drawer on
 * first use, then builds the frame before deciding whether it needs drawing. The surface keeps its
 * pixels between calls, so a skipped frame still reads back correctly.
 */
#include "platform/sdl/offscreen_renderer.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/log.h"
#include "platform/sdl/frame_drawer.h"

namespace sg {

struct OffscreenRenderer::Impl {
    SDL_Surface* surface = nullptr;
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FrameDrawer> drawer;
    // Goes in reverse order of creation: the drawer's textures belong to the renderer, and the
    // renderer draws into the surface.
    ~Impl() {
        drawer.reset();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
    }
};

// Sizes below 1 are raised to 1, so 0 x -5 gives a 1 x 1 output.
OffscreenRenderer::OffscreenRenderer(int width, int height, Frames frames)
    : width_(std::max(1, width)), height_(std::max(1, height)), frames_(frames), impl_(std::make_unique<Impl>()) {}

OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::drawNow(Engine& engine, bool settle) {
    if (!impl_->renderer) {
        impl_->surface = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (impl_->surface) impl_->renderer = SDL_CreateSoftwareRenderer(impl_->surface);
        if (!impl_->renderer) {
            Log::error(std::string("offscreen drawing is not available: ") + SDL_GetError());
            return false;
        }
        impl_->drawer = std::make_unique<FrameDrawer>(impl_->renderer, FrameDrawer::Output::Kept);
    }
    impl_->drawer->build(engine, width_, height_, settle);
    // Only running frames stop here. A settled one goes on to draw(), which may still find that no
    // pixel differs; then framesDrawn_ stays as it was.
    if (!settle && impl_->drawer->unchanged()) return true;
    const bool drew = impl_->drawer->draw();
    // SDL may batch drawing commands; the flush carries them out before lastFrame() reads the
    // surface directly.
    SDL_RenderFlush(impl_->renderer);
    if (drew) ++framesDrawn_;
    return true;
}

long long OffscreenRenderer::textureBytes() const { return impl_->drawer ? impl_->drawer->textureBytes() : 0; }

void OffscreenRenderer::render(Engine& engine) {
    if (frames_ == Frames::Every) drawNow(engine, false);
}

PixelImage OffscreenRenderer::capture(Engine& engine) {
    if (!drawNow(engine, true)) return {};
    return lastFrame();
}

PixelImage OffscreenRenderer::lastFrame() const {
    PixelImage image;
    if (!impl_->surface) return image;
    image.width = width_;
    image.height = height_;
    image.pixels.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    SDL_Surface* s = impl_->surface;
    for (int y = 0; y < height_; ++y) {
        // The pitch counts bytes and may include padding, so rows are found by it and copied
        // without the padding: at width 720, row 2 lands at index 1440.
        const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        std::copy(row, row + width_, image.pixels.begin() + static_cast<std::ptrdiff_t>(y) * width_);
    }
    return image;
}

bool OffscreenRenderer::screenshot(Engine& engine, const std::filesystem::path& file, std::string& error) {
    PixelImage image = capture(engine);
    if (image.pixels.empty()) {
        error = "offscreen drawing is not available";
        return false;
    }
    return savePng(image, file, error);
}

bool savePng(const PixelImage& image, const std::filesystem::path& file, std::string& error) {
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    // The surface borrows the image's pixels (720 wide gives a pitch of 2880 bytes), so the image
    // must outlive it; freeing the surface leaves them alone.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(image.pixels.data()), image.width,
                                                              image.height, 32, image.width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        error = SDL_GetError();
        return false;
    }
    // Written beside and renamed, so that nobody ever reads half a picture.
    const std::filesystem::path part = file.string() + ".part";
    bool saved = IMG_SavePNG(surface, part.string().c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved) {
        error = "cannot write " + file.string() + ": " + IMG_GetError();
        std::filesystem::remove(part, ec);
        return false;
    }
    std::filesystem::rename(part, file, ec);
    if (ec) {
        // The message is taken first, because remove() overwrites ec.
        error = "cannot write " + file.string() + ": " + ec.message();
        std::filesystem::remove(part, ec);
        return false;
    }
    return true;
}

}  // namespace sg
