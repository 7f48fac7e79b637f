#include "platform/sdl/frame_drawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <future>
#include <mutex>
#include <numbers>
#include <tuple>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/background_work.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/stage.h"
#include "platform/ui.h"
#include "platform/utf8.h"

namespace sg {

namespace {

constexpr int glyphPageSize = 512;
// Glyph pages held before they start afresh with the glyphs still shown.
constexpr std::size_t maxGlyphPages = 6;
// Small pictures share pages (the characters' many parts are drawn from few textures): small
// pages, made as they are needed and freed when emptied; beyond a few, rasters have textures
// of their own.
constexpr int picturePageSize = 512;
constexpr std::size_t maxPicturePages = 6;
constexpr int maxSharedRaster = 256;
// Shelves are made in heights of whole steps, so that rasters of about the same height share them.
constexpr int shelfStep = 8;
// Pictures up to this many pixels are rasterised at once even the first time they are seen.
constexpr int smallRaster = 256 * 256;
constexpr int maxRasterSize = 4096;
constexpr double maxRasterOutputs = 2.5;
// Pictures rasterised in the background at the same time, at most.
constexpr std::size_t maxRastersInFlight = 2;
// Frames a new drawn size of an SVG must hold before it is rasterised again at that size.
constexpr std::uint64_t settleFrames = 6;
// Rasters not drawn for this many frames (frames drawn: at most the display's rate) are freed;
// large ones (a background, a full-screen panel) sooner, and before another large one is made
// once a frame has gone by without them. Large rasters are made one at a time.
constexpr std::uint64_t unusedFrames = 240;
constexpr std::uint64_t unusedLargeFrames = 60;
// A small raster whose picture has been drawn from another (newer) one for this many frames is freed.
constexpr std::uint64_t replacedFrames = 10;
constexpr long long largeRasterBytes = 2 << 20;
// Large rasters mostly transparent are kept as tiles of this many pixels a side.
constexpr int inkTile = 64;

SDL_Color toSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// A colour's red, green and blue as one number (a tint's key).
std::uint32_t tintOf(SDL_Color c) { return (static_cast<std::uint32_t>(c.r) << 16) | (static_cast<std::uint32_t>(c.g) << 8) | c.b; }

// A colour tinted by another, channel by channel.
SDL_Color times(SDL_Color a, SDL_Color b) {
    auto channel = [](Uint8 x, Uint8 y) { return static_cast<Uint8>((x * y + 127) / 255); };
    return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

float length(SDL_FPoint v) { return std::hypot(v.x, v.y); }

// Whether an SVG's start tag is complete and gives a size. SDL_image refuses (and leaks a
// little on) SVGs without one, so they are turned away before it sees them.
bool svgHasSize(const std::string& text) {
    const auto open = text.find("<svg");
    if (open == std::string::npos) return false;
    const auto close = text.find('>', open);
    if (close == std::string::npos) return false;
    const std::string_view tag = std::string_view(text).substr(open, close - open);
    auto has = [&](std::string_view attribute) {
        for (auto at = tag.find(attribute); at != std::string_view::npos; at = tag.find(attribute, at + 1)) {
            const char before = tag[at - 1];
            if (before == ' ' || before == '\t' || before == '\n' || before == '\r') return true;
        }
        return false;
    };
    return (has("width=") && has("height=")) || has("viewBox=");
}

bool isPng(const std::string& bytes) { return bytes.size() >= 8 && bytes.compare(0, 8, "\x89PNG\r\n\x1a\n", 8) == 0; }

// Whether every pixel is opaque.
bool allOpaque(const SDL_Surface* surface) {
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// Converts to ARGB8888 (the format of every texture made here: one drawing path each in the
// renderers, and SDL's fast blending in its software one); ABGR8888, as SVGs come, is turned
// in place, without a second copy of a large picture.
SDL_Surface* toArgb(SDL_Surface* surface) {
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888) return surface;
    if (surface->format->format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface)) {
        for (int y = 0; y < surface->h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                const Uint32 p = row[x];
                row[x] = (p & 0xFF00FF00u) | ((p & 0xFFu) << 16) | ((p >> 16) & 0xFFu);
            }
        }
        if (SDL_Surface* same = SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                                                   SDL_PIXELFORMAT_ARGB8888)) {
            // The new surface shows the old one's pixels: it keeps them alive.
            same->userdata = surface;
            return same;
        }
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    return converted;
}

// Frees a surface, and the one whose pixels it shows (see toArgb and crop).
void freeSurface(SDL_Surface* surface) {
    if (!surface) return;
    auto* owner = static_cast<SDL_Surface*>(surface->userdata);
    SDL_FreeSurface(surface);
    freeSurface(owner);
}

bool isEmpty(const SDL_Rect& r) { return r.w <= 0 || r.h <= 0; }

SDL_Rect intersection(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r{0, 0, 0, 0};
    if (!SDL_IntersectRect(&a, &b, &r)) return {0, 0, 0, 0};
    return r;
}

bool overlap(const SDL_Rect& a, const SDL_Rect& b) { return !isEmpty(intersection(a, b)); }

bool contains(const SDL_Rect& outer, const SDL_Rect& inner) {
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.w <= outer.x + outer.w && inner.y + inner.h <= outer.y + outer.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    if (isEmpty(a)) return b;
    if (isEmpty(b)) return a;
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

// What is left of a when b is taken out of it: up to four rectangles.
void subtract(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out) {
    const SDL_Rect cut = intersection(a, b);
    if (isEmpty(cut)) {
        out.push_back(a);
        return;
    }
    if (cut.y > a.y) out.push_back({a.x, a.y, a.w, cut.y - a.y});
    if (cut.y + cut.h < a.y + a.h) out.push_back({a.x, cut.y + cut.h, a.w, a.y + a.h - cut.y - cut.h});
    if (cut.x > a.x) out.push_back({a.x, cut.y, cut.x - a.x, cut.h});
    if (cut.x + cut.w < a.x + a.w) out.push_back({cut.x + cut.w, cut.y, a.x + a.w - cut.x - cut.w, cut.h});
}

long long pixelsOf(const SDL_Rect& r) { return isEmpty(r) ? 0 : static_cast<long long>(r.w) * r.h; }

bool sameRect(const SDL_Rect& a, const SDL_Rect& b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// The whole pixels inside a pixel-space box, margins (left, top, right, bottom) more in.
SDL_Rect inside(float x0, float y0, float x1, float y1, const int (&margin)[4]) {
    const float limit = 1 << 24;
    const int left = static_cast<int>(std::ceil(std::clamp(x0, -limit, limit))) + margin[0];
    const int top = static_cast<int>(std::ceil(std::clamp(y0, -limit, limit))) + margin[1];
    const int right = static_cast<int>(std::floor(std::clamp(x1, -limit, limit))) - margin[2];
    const int bottom = static_cast<int>(std::floor(std::clamp(y1, -limit, limit))) - margin[3];
    if (right <= left || bottom <= top) return {0, 0, 0, 0};
    return {left, top, right - left, bottom - top};
}

// Whole pixels around a pixel-space box, one more on each side: filtering and the renderers'
// rounding stay inside.
SDL_Rect around(float x0, float y0, float x1, float y1) {
    if (!(x1 >= x0 && y1 >= y0)) return {0, 0, 0, 0};
    const float limit = 1 << 24;
    const int left = static_cast<int>(std::floor(std::clamp(x0, -limit, limit))) - 1;
    const int top = static_cast<int>(std::floor(std::clamp(y0, -limit, limit))) - 1;
    const int right = static_cast<int>(std::ceil(std::clamp(x1, -limit, limit))) + 1;
    const int bottom = static_cast<int>(std::ceil(std::clamp(y1, -limit, limit))) + 1;
    return {left, top, right - left, bottom - top};
}

// A large rectangle of wholly opaque pixels: the best of a few tries around the middle (a
// panel with rounded corners gives its inside). Empty when the middle is not opaque.
SDL_Rect opaqueInterior(const SDL_Surface* surface) {
    const int w = surface->w, h = surface->h;
    if (w < 16 || h < 16) return {0, 0, 0, 0};
    auto opaqueAt = [&](int x, int y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        return (row[x] >> 24) == 0xFF;
    };
    const int cx = w / 2, cy = h / 2;
    if (!opaqueAt(cx, cy)) return {0, 0, 0, 0};
    int top = cy, bottom = cy;
    while (top > 0 && opaqueAt(cx, top - 1)) --top;
    while (bottom < h - 1 && opaqueAt(cx, bottom + 1)) ++bottom;
    // The opaque run of each row through the middle column.
    std::vector<int> left(static_cast<std::size_t>(h)), right(static_cast<std::size_t>(h));
    for (int y = top; y <= bottom; ++y) {
        int l = cx, r = cx;
        while (l > 0 && opaqueAt(l - 1, y)) --l;
        while (r < w - 1 && opaqueAt(r + 1, y)) ++r;
        left[static_cast<std::size_t>(y)] = l;
        right[static_cast<std::size_t>(y)] = r;
    }
    SDL_Rect best{0, 0, 0, 0};
    for (int inset : {0, 1, 2, 4, 8, 16, 32, 64, 128, 256, 512}) {
        const int y0 = top + inset, y1 = bottom - inset;
        if (y0 > y1 || y0 > cy || y1 < cy) break;
        int l = 0, r = w - 1;
        for (int y = y0; y <= y1; ++y) {
            l = std::max(l, left[static_cast<std::size_t>(y)]);
            r = std::min(r, right[static_cast<std::size_t>(y)]);
        }
        const SDL_Rect rect{l, y0, r - l + 1, y1 - y0 + 1};
        if (static_cast<long long>(rect.w) * rect.h > static_cast<long long>(best.w) * best.h) best = rect;
    }
    return best;
}

// A picture of one colour everywhere as a single pixel of it; null for any other picture.
SDL_Surface* uniformPixel(const SDL_Surface* surface) {
    if (surface->w * surface->h <= 64) return nullptr;
    const Uint32 first = *static_cast<const Uint32*>(surface->pixels);
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if (row[x] != first) return nullptr;
    }
    SDL_Surface* one = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, surface->format->format);
    if (one) *static_cast<Uint32*>(one->pixels) = first;
    return one;
}

void walkActive(GameObject& object, const std::function<void(GameObject&)>& visit) {
    if (!object.activeInHierarchy()) return;
    visit(object);
    for (std::size_t i = 0; i < object.childCount(); ++i) walkActive(*object.child(i), visit);
}

// Radial fill (360 degrees, from the bottom, clockwise): the filled part of the unit square
// as a fan around its centre, in fractions of the rectangle (y up).
std::vector<Vec2> radialOutline(float amount) {
    auto direction = [](double degrees) {
        const double r = degrees * std::numbers::pi / 180.0;
        return Vec2{static_cast<float>(-std::sin(r)), static_cast<float>(-std::cos(r))};
    };
    auto onEdge = [&](double degrees) {
        const Vec2 d = direction(degrees);
        const float t = 0.5f / std::max(std::abs(d.x), std::abs(d.y));
        return Vec2{0.5f + d.x * t, 0.5f + d.y * t};
    };
    const double end = 360.0 * std::clamp(amount, 0.0f, 1.0f);
    std::vector<Vec2> outline{onEdge(0)};
    for (double corner : {45.0, 135.0, 225.0, 315.0})
        if (corner < end) outline.push_back(onEdge(corner));
    outline.push_back(onEdge(end));
    return outline;
}

}  // namespace

// ---- CanvasView ---------------------------------------------------------------------------

CanvasView CanvasView::fit(int outputWidth, int outputHeight) {
    CanvasView view;
    view.outputWidth = outputWidth;
    view.outputHeight = outputHeight;
    view.scale = std::min(outputWidth / Canvas::referenceWidth, outputHeight / Canvas::referenceHeight);
    if (!(view.scale > 0)) view.scale = 1;
    view.x = (outputWidth - Canvas::referenceWidth * view.scale) / 2;
    view.y = (outputHeight - Canvas::referenceHeight * view.scale) / 2;
    return view;
}

SDL_FPoint CanvasView::toPixels(Vec2 canvas) const {
    return {x + canvas.x * scale, y + (Canvas::referenceHeight - canvas.y) * scale};
}

Vec2 CanvasView::toCanvas(float px, float py) const {
    return {(px - x) / scale, Canvas::referenceHeight - (py - y) / scale};
}

// ---- commands -------------------------------------------------------------------------------

bool FrameDrawer::Command::operator==(const Command& o) const {
    return kind == o.kind && blend == o.blend && flip == o.flip && sameColor(color, o.color) && textureId == o.textureId &&
           src.x == o.src.x && src.y == o.src.y && src.w == o.src.w && src.h == o.src.h && dst.x == o.dst.x &&
           dst.y == o.dst.y && dst.w == o.dst.w && dst.h == o.dst.h && angle == o.angle && firstVertex == o.firstVertex &&
           vertexCount == o.vertexCount;
}

FrameDrawer::FrameDrawer(SDL_Renderer* renderer, Output output) : renderer_(renderer), output_(output) {
#if defined(__GLIBC__)
    // Pictures come and go as blocks of megabytes, made on other threads too: each its own
    // mapping, given back to the system when freed (glibc would otherwise raise the threshold
    // and keep them in its heaps).
    static std::once_flag tuned;
    std::call_once(tuned, [] { mallopt(M_MMAP_THRESHOLD, 256 * 1024); });
#endif
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

FrameDrawer::~FrameDrawer() {
    for (auto& solid : solids_) SDL_DestroyTexture(solid.texture);
    for (auto& [path, source] : pictures_)
        if (source.pending.valid()) freeSurface(source.pending.get().surface);
    for (auto& [path, source] : pictures_)
        for (auto& raster : source.rasters)
            if (raster.page < 0 && raster.texture) SDL_DestroyTexture(raster.texture);
    for (auto& page : picturePages_)
        if (page.texture) SDL_DestroyTexture(page.texture);
    for (auto& page : pages_) SDL_DestroyTexture(page.texture);
    if (kept_) SDL_DestroyTexture(kept_);
    for (auto& [key, turned] : turned_) SDL_DestroyTexture(turned.texture);
    for (auto& scratch : scratch_) SDL_DestroyTexture(scratch.texture);
}

long long FrameDrawer::textureBytes() const {
    long long bytes = 0;
    for (const auto& [path, source] : pictures_)
        for (const auto& raster : source.rasters)
            if (raster.page < 0 && raster.texture) bytes += 4LL * raster.sheetWidth * raster.sheetHeight;
    for (const auto& page : picturePages_)
        if (page.texture) bytes += 4LL * picturePageSize * picturePageSize;
    bytes += static_cast<long long>(pages_.size()) * 4 * glyphPageSize * glyphPageSize;
    for (const auto& solid : solids_) bytes += 4LL * solid.width * solid.height;
    if (kept_) bytes += 4LL * keptWidth_ * keptHeight_;
    for (const auto& [key, turned] : turned_) bytes += 4LL * turned.width * turned.height;
    for (const auto& scratch : scratch_) bytes += 4LL * scratch.width * scratch.height;
    return bytes;
}

std::string FrameDrawer::textureInventory() const {
    std::vector<std::pair<long long, std::string>> held;
    for (const auto& [path, source] : pictures_)
        for (const auto& raster : source.rasters)
            if (raster.page < 0 && raster.texture)
                held.emplace_back(4LL * raster.sheetWidth * raster.sheetHeight,
                                  path + " " + std::to_string(raster.textureWidth) + "x" + std::to_string(raster.textureHeight) +
                                      (raster.tiles.empty() ? "" : " as " + std::to_string(raster.tiles.size()) + " tiles") + " (drawn " +
                                      std::to_string(frame_ - raster.lastUsed) + " frames ago)");
    for (std::size_t i = 0; i < picturePages_.size(); ++i)
        if (picturePages_[i].texture)
            held.emplace_back(4LL * picturePageSize * picturePageSize,
                              "picture page " + std::to_string(i) + " (" + std::to_string(picturePages_[i].live) + " rasters)");
    for (std::size_t i = 0; i < pages_.size(); ++i) held.emplace_back(4LL * glyphPageSize * glyphPageSize, "glyph page " + std::to_string(i));
    for (const auto& solid : solids_) held.emplace_back(4LL * solid.width * solid.height, "solid " + std::to_string(solid.width) + "x" + std::to_string(solid.height));
    if (kept_) held.emplace_back(4LL * keptWidth_ * keptHeight_, "kept frame");
    for (const auto& [key, turned] : turned_)
        held.emplace_back(4LL * turned.width * turned.height, "turned copy " + std::to_string(turned.width) + "x" + std::to_string(turned.height));
    for (const auto& scratch : scratch_)
        held.emplace_back(4LL * scratch.width * scratch.height,
                          "scratch for one-frame turned copies " + std::to_string(scratch.width) + "x" + std::to_string(scratch.height));
    std::sort(held.begin(), held.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    std::string out;
    for (const auto& [bytes, what] : held) out += std::to_string(bytes / 1024) + " KiB " + what + "\n";
    return out;
}

bool FrameDrawer::unchanged() const {
    if (commands_.size() != lastDrawn_.size() || vertices_.size() != lastVertices_.size() || lastDrawn_.empty()) return false;
    if (commands_ != lastDrawn_) return false;
    for (std::size_t i = 0; i < vertices_.size(); ++i) {
        const SDL_Vertex &a = vertices_[i], &b = lastVertices_[i];
        if (a.position.x != b.position.x || a.position.y != b.position.y || a.tex_coord.x != b.tex_coord.x ||
            a.tex_coord.y != b.tex_coord.y || !sameColor(a.color, b.color))
            return false;
    }
    return true;
}

void FrameDrawer::build(Engine& engine, int width, int height, bool settle) {
    ++frame_;
    settle_ = settle;
    engine_ = &engine;
    view_ = CanvasView::fit(width, height);
    evictPictures(frame_ % 60 == 0, std::any_of(inFlight_.begin(), inFlight_.end(), [](const auto& job) { return job.first->pendingLarge; }));
    collectRasters();
    turnedBefore_.swap(turnedNow_);
    turnedNow_.clear();
    turnedOnce_.clear();
    smoothPixels_ = 0;
    turnsMade_ = 0;
    std::erase_if(turned_, [&](const auto& entry) {
        const bool stale = entry.second.lastUsed + 30 < frame_;
        if (stale) dropTurned(entry.second);
        return stale;
    });
    std::erase_if(scratch_, [&](const Scratch& scratch) {
        const bool stale = scratch.lastUsed + 30 < frame_;
        if (stale) SDL_DestroyTexture(scratch.texture);
        return stale;
    });
    commands_.clear();
    vertices_.clear();
    FontLibrary* fonts = nullptr;
    if (auto* metrics = dynamic_cast<SdlTextMetrics*>(&engine.textMetrics())) {
        fonts = &metrics->fonts();
    } else {
        if (!ownMetrics_) ownMetrics_ = std::make_unique<SdlTextMetrics>();
        fonts = &ownMetrics_->fonts();
    }
    if (fonts != fonts_ || pages_.size() > maxGlyphPages) {
        // Glyphs are cached by the faces of one font library; and when very many sizes have
        // filled many pages, they start afresh with the ones still shown.
        glyphs_.clear();
        runs_.clear();
        for (auto& page : pages_) {
            SDL_DestroyTexture(page.texture);
            scaleModes_.erase(page.id);
        }
        pages_.clear();
        fonts_ = fonts;
    }

    Command clear;
    clear.kind = Command::Kind::Clear;
    clear.color = {0, 0, 0, 255};
    commands_.push_back(clear);
    Command clip;
    clip.kind = Command::Kind::Clip;
    clip.dst = {std::floor(view_.x), std::floor(view_.y),
                std::ceil(view_.x + Canvas::referenceWidth * view_.scale) - std::floor(view_.x),
                std::ceil(view_.y + Canvas::referenceHeight * view_.scale) - std::floor(view_.y)};
    canvasClip_ = clip.dst;
    commands_.push_back(clip);

    collectWorld(engine);
    for (Canvas* canvas : canvasesInDrawOrder(engine)) collectCanvas(canvas->gameObject());

    dropHidden();
    Command unclip;
    unclip.kind = Command::Kind::Unclip;
    commands_.push_back(unclip);
    if (frame_ % 60 == 0) {
        std::erase_if(runs_, [&](const auto& entry) { return entry.second.lastUsed + unusedFrames < frame_; });
        std::erase_if(solids_, [&](const Solid& solid) {
            const bool stale = solid.lastUsed + unusedFrames < frame_;
            if (stale) SDL_DestroyTexture(solid.texture);
            return stale;
        });
    }
    engine_ = nullptr;
}

void FrameDrawer::dropHidden() {
    // commands_: the clear, the clip to the canvas, then what the canvas shows.
    const SDL_FRect canvas{view_.x, view_.y, Canvas::referenceWidth * view_.scale, Canvas::referenceHeight * view_.scale};
    auto coversCanvas = [&](const Command& c) {
        return (c.kind == Command::Kind::Fill || c.kind == Command::Kind::Copy) && c.blend == SDL_BLENDMODE_NONE && c.angle == 0 &&
               c.dst.x <= canvas.x + 0.01f && c.dst.y <= canvas.y + 0.01f && c.dst.x + c.dst.w >= canvas.x + canvas.w - 0.01f &&
               c.dst.y + c.dst.h >= canvas.y + canvas.h - 0.01f;
    };
    // Whatever lies under an opaque picture that covers the whole canvas is never seen; one
    // drawn inside a mask's clip covers only that.
    std::size_t last = 0;
    bool clipped = false;
    for (std::size_t i = 2; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.kind == Command::Kind::Clip)
            clipped = c.dst.x != canvasClip_.x || c.dst.y != canvasClip_.y || c.dst.w != canvasClip_.w || c.dst.h != canvasClip_.h;
        else if (!clipped && coversCanvas(c))
            last = i;
    }
    if (last > 2) commands_.erase(commands_.begin() + 2, commands_.begin() + static_cast<std::ptrdiff_t>(last));
    // Without bars the canvas covers the whole output: nothing needs clearing first.
    if (canvas.x <= 0.001f && canvas.y <= 0.001f && canvas.w >= static_cast<float>(view_.outputWidth) - 0.001f &&
        canvas.h >= static_cast<float>(view_.outputHeight) - 0.001f)
        commands_.erase(commands_.begin());
}

namespace {
constexpr int solidBandRows = 64;
}  // namespace

SDL_Texture* FrameDrawer::solidTexture(int width, int height, SDL_Color color) {
    for (auto& solid : solids_) {
        if (solid.width == width && solid.height == height && sameColor(solid.color, {color.r, color.g, color.b, 255})) {
            solid.lastUsed = frame_;
            return solid.texture;
        }
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STATIC, width, height);
    if (!texture) return nullptr;
    const Uint32 pixel = (static_cast<Uint32>(color.r) << 16) | (static_cast<Uint32>(color.g) << 8) | color.b;
    std::vector<Uint32> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), pixel);
    SDL_UpdateTexture(texture, nullptr, pixels.data(), width * 4);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    if (solids_.size() >= 8) {
        auto oldest = std::min_element(solids_.begin(), solids_.end(), [](const Solid& a, const Solid& b) { return a.lastUsed < b.lastUsed; });
        SDL_DestroyTexture(oldest->texture);
        solids_.erase(oldest);
    }
    solids_.push_back({texture, width, height, {color.r, color.g, color.b, 255}, frame_});
    return texture;
}

void FrameDrawer::useScaleMode(SDL_Texture* texture, std::uint64_t id, SDL_ScaleMode mode) {
    // Shared pages (pictures, glyphs) are drawn from at every scale within a frame: they stay
    // linear, which draws them exactly too where they are copied pixel for pixel.
    for (const auto& page : picturePages_)
        if (page.id == id) return;
    for (const auto& page : pages_)
        if (page.id == id) return;
    auto [it, fresh] = scaleModes_.try_emplace(id, SDL_ScaleModeLinear);
    if (it->second == mode) return;
    // SDL applies a texture's filtering at once, also to draws still queued: those go first.
    SDL_RenderFlush(renderer_);
    SDL_SetTextureScaleMode(texture, mode);
    it->second = mode;
}

bool FrameDrawer::keepFrame() {
    if (keepFailed_) return false;
    if (kept_ && keptWidth_ == view_.outputWidth && keptHeight_ == view_.outputHeight) return true;
    if (kept_) SDL_DestroyTexture(kept_);
    kept_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, view_.outputWidth, view_.outputHeight);
    if (!kept_) {
        keepFailed_ = true;
        Log::info(std::string("drawing: no texture to keep the frame in (") + SDL_GetError() + "); every frame is drawn whole");
        return false;
    }
    keptWidth_ = view_.outputWidth;
    keptHeight_ = view_.outputHeight;
    SDL_SetTextureBlendMode(kept_, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(kept_, SDL_ScaleModeNearest);
    invalidate();  // a new texture holds nothing yet
    return true;
}

void FrameDrawer::measureAreas(const std::vector<Command>& commands, const std::vector<SDL_Vertex>& vertices,
                               std::vector<Footprint>& areas) const {
    const SDL_Rect output{0, 0, view_.outputWidth, view_.outputHeight};
    SDL_Rect clip = output;
    areas.assign(commands.size(), Footprint{});
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const Command& c = commands[i];
        SDL_Rect bounds{0, 0, 0, 0};
        switch (c.kind) {
            case Command::Kind::Clear:
                bounds = output;
                break;
            case Command::Kind::Clip:
                clip = intersection(output, {static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                                             static_cast<int>(c.dst.h)});
                continue;
            case Command::Kind::Unclip:
                clip = output;
                continue;
            case Command::Kind::Fill:
            case Command::Kind::Copy: {
                // Turned about its centre: the box around the turned rectangle.
                const double r = c.angle * std::numbers::pi / 180.0;
                const float cosine = static_cast<float>(std::abs(std::cos(r))), sine = static_cast<float>(std::abs(std::sin(r)));
                const float halfWidth = (c.dst.w * cosine + c.dst.h * sine) / 2, halfHeight = (c.dst.w * sine + c.dst.h * cosine) / 2;
                const float cx = c.dst.x + c.dst.w / 2, cy = c.dst.y + c.dst.h / 2;
                bounds = around(cx - halfWidth, cy - halfHeight, cx + halfWidth, cy + halfHeight);
                break;
            }
            case Command::Kind::Geometry: {
                if (c.vertexCount <= 0) break;
                float x0 = vertices[static_cast<std::size_t>(c.firstVertex)].position.x, x1 = x0;
                float y0 = vertices[static_cast<std::size_t>(c.firstVertex)].position.y, y1 = y0;
                for (int k = 1; k < c.vertexCount; ++k) {
                    const SDL_FPoint& p = vertices[static_cast<std::size_t>(c.firstVertex + k)].position;
                    x0 = std::min(x0, p.x);
                    x1 = std::max(x1, p.x);
                    y0 = std::min(y0, p.y);
                    y1 = std::max(y1, p.y);
                }
                bounds = around(x0, y0, x1, y1);
                break;
            }
        }
        areas[i].touched = intersection(bounds, clip);
        areas[i].covered = intersection(c.kind == Command::Kind::Clear ? output : c.cover, clip);
    }
}

bool FrameDrawer::sameCommand(const Command& a, const std::vector<SDL_Vertex>& av, const Command& b,
                              const std::vector<SDL_Vertex>& bv) const {
    if (a.kind != b.kind || a.blend != b.blend || a.flip != b.flip || !sameColor(a.color, b.color) || a.textureId != b.textureId ||
        !sameRect(a.src, b.src) || a.dst.x != b.dst.x || a.dst.y != b.dst.y || a.dst.w != b.dst.w || a.dst.h != b.dst.h ||
        a.angle != b.angle || a.vertexCount != b.vertexCount)
        return false;
    for (int k = 0; k < a.vertexCount; ++k) {
        const SDL_Vertex& p = av[static_cast<std::size_t>(a.firstVertex + k)];
        const SDL_Vertex& q = bv[static_cast<std::size_t>(b.firstVertex + k)];
        if (p.position.x != q.position.x || p.position.y != q.position.y || p.tex_coord.x != q.tex_coord.x ||
            p.tex_coord.y != q.tex_coord.y || !sameColor(p.color, q.color))
            return false;
    }
    return true;
}

std::vector<SDL_Rect> FrameDrawer::damage() const {
    const SDL_Rect output{0, 0, view_.outputWidth, view_.outputHeight};
    if (lastDrawn_.empty()) return {output};
    // Commands the same in both frames, in the same place under the same clip, draw the same
    // pixels: the changed ones lie between the common start and the common end. Where both
    // frames have as many of them, they are compared one by one.
    const std::size_t n = lastDrawn_.size(), m = commands_.size();
    auto same = [&](std::size_t i, std::size_t j) {
        return sameRect(lastAreas_[i].touched, areas_[j].touched) && sameCommand(lastDrawn_[i], lastVertices_, commands_[j], vertices_);
    };
    std::size_t prefix = 0;
    while (prefix < n && prefix < m && same(prefix, prefix)) ++prefix;
    std::size_t suffix = 0;
    while (suffix < n - prefix && suffix < m - prefix && same(n - 1 - suffix, m - 1 - suffix)) ++suffix;
    const bool paired = n - prefix - suffix == m - prefix - suffix;

    // A changed command's pixels are hidden where a command after it, the same in both frames,
    // paints over them opaque. Those covers, by their place in this frame.
    std::vector<std::pair<std::size_t, SDL_Rect>> covers;
    for (std::size_t j = prefix; j < m; ++j) {
        if (isEmpty(areas_[j].covered)) continue;
        if (j >= m - suffix || (paired && same(j, j))) covers.emplace_back(j, areas_[j].covered);
    }
    std::vector<SDL_Rect> rects, pieces, rest;
    // A changed area at place `at` of this frame, less what later covers hide.
    auto add = [&](const SDL_Rect& area, std::size_t at) {
        if (isEmpty(area)) return;
        pieces.assign(1, area);
        for (const auto& [j, cover] : covers) {
            if (j <= at || pieces.size() > 16) continue;
            rest.clear();
            for (const SDL_Rect& piece : pieces) subtract(piece, cover, rest);
            pieces.swap(rest);
            if (pieces.empty()) return;
        }
        rects.insert(rects.end(), pieces.begin(), pieces.end());
    };
    if (paired) {
        for (std::size_t k = prefix; k < n - suffix; ++k) {
            if (same(k, k)) continue;
            add(lastAreas_[k].touched, k);
            add(areas_[k].touched, k);
        }
    } else {
        for (std::size_t k = prefix; k < n - suffix; ++k) add(lastAreas_[k].touched, prefix);
        for (std::size_t k = prefix; k < m - suffix; ++k) add(areas_[k].touched, k);
    }

    // Few rectangles, none overlapping: overlapping ones are joined, and while there are too
    // many, the two whose joining adds the fewest pixels.
    constexpr std::size_t maxRects = 4;
    auto join = [&] {
        for (bool joined = true; joined;) {
            joined = false;
            for (std::size_t i = 0; i < rects.size() && !joined; ++i)
                for (std::size_t j = i + 1; j < rects.size() && !joined; ++j)
                    if (overlap(rects[i], rects[j])) {
                        rects[i] = unite(rects[i], rects[j]);
                        rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(j));
                        joined = true;
                    }
        }
        while (rects.size() > maxRects) {
            std::size_t bi = 0, bj = 1;
            long long best = -1;
            for (std::size_t i = 0; i < rects.size(); ++i)
                for (std::size_t j = i + 1; j < rects.size(); ++j) {
                    const long long added = pixelsOf(unite(rects[i], rects[j])) - pixelsOf(rects[i]) - pixelsOf(rects[j]);
                    if (best < 0 || added < best) {
                        best = added;
                        bi = i;
                        bj = j;
                    }
                }
            rects[bi] = unite(rects[bi], rects[bj]);
            rects.erase(rects.begin() + static_cast<std::ptrdiff_t>(bj));
        }
    };
    join();
    if (software_) {
        // SDL's software renderer samples a scaled or turned picture cut by a clip from other
        // source pixels than the whole one: such pictures are drawn whole or not at all.
        for (bool grown = true; grown;) {
            grown = false;
            for (auto& rect : rects)
                for (std::size_t k = 0; k < m; ++k) {
                    const Command& c = commands_[k];
                    if (c.kind != Command::Kind::Copy || (c.angle == 0 && c.dst.w == static_cast<float>(c.src.w) &&
                                                          c.dst.h == static_cast<float>(c.src.h)))
                        continue;
                    if (overlap(rect, areas_[k].touched) && !contains(rect, areas_[k].touched)) {
                        rect = unite(rect, areas_[k].touched);
                        grown = true;
                    }
                }
            if (grown) join();
        }
    }
    return rects;
}

bool FrameDrawer::draw() {
    const bool keep = output_ == Output::Presented && keepFrame();
    if (output_ == Output::Presented && !keep) invalidate();  // the output holds nothing of the last frame
    measureAreas(commands_, vertices_, areas_);
    const std::vector<SDL_Rect> regions = damage();
    damagedPixels_ = 0;
    if (!regions.empty()) {
        if (keep) SDL_SetRenderTarget(renderer_, kept_);
        for (const SDL_Rect& region : regions) {
            drawRegion(region);
            damagedPixels_ += pixelsOf(region);
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
        if (keep) SDL_SetRenderTarget(renderer_, nullptr);
    }
    // The output shows the frame (the kept one copied out) even when nothing changed in it.
    if (keep) SDL_RenderCopy(renderer_, kept_, nullptr, nullptr);
    lastDrawn_ = commands_;
    lastVertices_ = vertices_;
    lastAreas_ = areas_;
    return !regions.empty();
}

bool FrameDrawer::cutExactly(const Command& c) const {
    // Fills, and pictures copied pixel for pixel onto whole pixels; scaled and turned pictures
    // are sampled from other source pixels where a clip cuts them.
    if (c.kind == Command::Kind::Fill) return c.angle == 0;
    return c.kind == Command::Kind::Copy && c.angle == 0 && c.dst.w == static_cast<float>(c.src.w) &&
           c.dst.h == static_cast<float>(c.src.h) && c.dst.x == std::floor(c.dst.x) && c.dst.y == std::floor(c.dst.y);
}

void FrameDrawer::drawRegion(const SDL_Rect& region) {
    // From the top down: what opaque commands above hide within the region is left out. With
    // SDL's software renderer, which pays for every pixel, also the hidden part of what is
    // partly hidden: what is cut exactly is drawn as the pieces left of it (at most a few).
    constexpr std::size_t maxPieces = 6;
    const std::size_t count = commands_.size();
    std::vector<char> seen(count, 0), cut(count, 0);
    std::vector<SDL_Rect> covers;
    pieceStart_.assign(count + 1, 0);
    pieces_.clear();
    std::vector<SDL_Rect> rest;
    for (std::size_t i = count; i-- > 0;) {
        pieceStart_[i] = static_cast<int>(pieces_.size());
        const SDL_Rect touched = intersection(areas_[i].touched, region);
        if (isEmpty(touched)) continue;
        if (std::any_of(covers.begin(), covers.end(), [&](const SDL_Rect& cover) { return contains(cover, touched); })) continue;
        seen[i] = 1;
        if (software_ && cutExactly(commands_[i])) {
            cut[i] = 1;
            const std::size_t first = pieces_.size();
            pieces_.push_back(touched);
            for (const SDL_Rect& cover : covers) {
                if (!overlap(cover, touched)) continue;
                rest.clear();
                for (std::size_t k = first; k < pieces_.size(); ++k) subtract(pieces_[k], cover, rest);
                if (rest.size() > maxPieces) continue;  // drawn over instead
                pieces_.resize(first);
                pieces_.insert(pieces_.end(), rest.begin(), rest.end());
            }
        }
        const SDL_Rect covered = intersection(areas_[i].covered, region);
        if (isEmpty(covered)) continue;
        if (covers.size() < 8) {
            covers.push_back(covered);
        } else {
            auto smallest = std::min_element(covers.begin(), covers.end(),
                                             [](const SDL_Rect& a, const SDL_Rect& b) { return pixelsOf(a) < pixelsOf(b); });
            if (pixelsOf(*smallest) < pixelsOf(covered)) *smallest = covered;
        }
    }
    // (pieceStart_ runs from the top down: command i's pieces end where those of i - 1 begin.)
    clip_ = region;
    SDL_RenderSetClipRect(renderer_, &clip_);
    bool hidden = false;  // under a clip that leaves nothing of the region
    for (std::size_t i = 0; i < count; ++i) {
        const Command& c = commands_[i];
        switch (c.kind) {
            case Command::Kind::Clear:
                // A clear ignores the clip: the region is filled instead.
                if (!seen[i]) break;
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRect(renderer_, &region);
                break;
            case Command::Kind::Clip: {
                const SDL_Rect clip = intersection(region, {static_cast<int>(c.dst.x), static_cast<int>(c.dst.y),
                                                            static_cast<int>(c.dst.w), static_cast<int>(c.dst.h)});
                hidden = isEmpty(clip);
                if (!hidden) {
                    clip_ = clip;
                    SDL_RenderSetClipRect(renderer_, &clip_);
                }
                break;
            }
            case Command::Kind::Unclip:
                hidden = false;
                clip_ = region;
                SDL_RenderSetClipRect(renderer_, &clip_);
                break;
            default: {
                if (hidden || !seen[i]) break;
                const int from = pieceStart_[i], to = i > 0 ? pieceStart_[i - 1] : static_cast<int>(pieces_.size());
                if (!cut[i]) {
                    issue(c);
                    break;
                }
                const SDL_Rect within = clip_;
                for (int k = from; k < to; ++k) issueCut(c, areas_[i].covered, intersection(pieces_[static_cast<std::size_t>(k)], within));
                clip_ = within;
                SDL_RenderSetClipRect(renderer_, &clip_);
                break;
            }
        }
    }
}

void FrameDrawer::issueCut(const Command& c, const SDL_Rect& covered, const SDL_Rect& piece) {
    if (isEmpty(piece)) return;
    const SDL_Rect solid = intersection(covered, piece);
    if (c.kind == Command::Kind::Copy && c.blend == SDL_BLENDMODE_BLEND && !isEmpty(solid)) {
        // Where the picture is wholly opaque it replaces what is below: copied without blending.
        Command opaque = c;
        opaque.blend = SDL_BLENDMODE_NONE;
        clip_ = solid;
        SDL_RenderSetClipRect(renderer_, &clip_);
        issue(opaque);
        std::vector<SDL_Rect> around;
        subtract(piece, solid, around);
        for (const SDL_Rect& part : around) {
            clip_ = part;
            SDL_RenderSetClipRect(renderer_, &clip_);
            issue(c);
        }
        return;
    }
    clip_ = piece;
    SDL_RenderSetClipRect(renderer_, &clip_);
    issue(c);
}

bool FrameDrawer::TurnKey::operator<(const TurnKey& o) const {
    return std::tie(textureId, src.x, src.y, src.w, src.h, width, height, angle, flip, tint) <
           std::tie(o.textureId, o.src.x, o.src.y, o.src.w, o.src.h, o.width, o.height, o.angle, o.flip, o.tint);
}

void FrameDrawer::copyTurned(const Command& c) {
    // Sizes and turns as they come out of the transforms differ by rounding from frame to
    // frame: the same to an eighth of a pixel and a hundredth of a degree counts as the same.
    // The tint is made part of the copy: drawn untinted, it takes SDL's fast blending path.
    const TurnKey key{c.textureId, c.src, std::round(c.dst.w * 8) / 8, std::round(c.dst.h * 8) / 8, std::round(c.angle * 100) / 100,
                      c.flip, tintOf(c.color)};
    const float cx = c.dst.x + c.dst.w / 2, cy = c.dst.y + c.dst.h / 2;
    const PixelBox box = turnedBox(c.dst.w, c.dst.h, c.angle);
    const TurnedDrawing how{c.dst.w, c.dst.h, c.angle, (c.flip & SDL_FLIP_HORIZONTAL) != 0, (c.flip & SDL_FLIP_VERTICAL) != 0,
                            tintOf(c.color)};
    auto it = turned_.find(key);
    if (it == turned_.end() && turnedBefore_.count(key) && turnsMade_ < maxTurnsMadePerFrame && makeRoomForTurned(box.width, box.height)) {
        // Turned the same way a frame ago: kept (a few made a frame, so that a whole figure
        // changing its pose costs no frame much).
        ++turnsMade_;
        SDL_Texture* texture = turnedPixels(c, how, box.width, box.height, nullptr);
        if (!texture) {
            const SDL_FRect inside{(static_cast<float>(box.width) - c.dst.w) / 2, (static_cast<float>(box.height) - c.dst.h) / 2, c.dst.w,
                                   c.dst.h};
            texture = copyIntoNewTexture(c, box.width, box.height, inside, c.angle);
        }
        if (texture) it = turned_.emplace(key, Turned{texture, box.width, box.height, frame_, 0}).first;
    }
    turnedNow_.insert(key);
    const SDL_Rect whole{static_cast<int>(std::lround(cx - static_cast<float>(box.width) / 2)),
                         static_cast<int>(std::lround(cy - static_cast<float>(box.height) / 2)), box.width, box.height};
    SDL_Texture* texture = nullptr;
    SDL_Rect from{0, 0, box.width, box.height}, at = whole;
    if (it != turned_.end()) {
        it->second.lastUsed = frame_;
        texture = it->second.texture;
    } else {
        // Turned another way each frame (a swinging leg): a copy for this frame alone, of only
        // the part the clip leaves showing (a figure drawn large runs off the screen, and a
        // damaged region mostly shows a piece of it).
        const SDL_Rect shown = isEmpty(clip_) ? whole : intersection(whole, clip_);
        if (isEmpty(shown)) return;
        if (auto once = turnedOnce_.find(key); once != turnedOnce_.end() && contains(once->second.shown, shown)) {
            texture = once->second.texture;  // drawn already in another damaged region of this frame
            from = {shown.x - once->second.shown.x, shown.y - once->second.shown.y, shown.w, shown.h};
        } else if (SDL_Texture* scratch = scratchTexture(shown.w, shown.h)) {
            // Sampled smoothly while this frame's one-frame copies stay within a share of an
            // output's pixels; beyond (several figures walking), from the nearest pixel, which
            // is several times faster.
            TurnedDrawing quick = how;
            quick.partX = shown.x - whole.x;
            quick.partY = shown.y - whole.y;
            quick.boxWidth = box.width;
            quick.boxHeight = box.height;
            const long long pixels = pixelsOf(shown);
            quick.smooth = smoothPixels_ + pixels <= static_cast<long long>(view_.outputWidth) * view_.outputHeight / 5;
            if (quick.smooth) smoothPixels_ += pixels;
            texture = turnedPixels(c, quick, shown.w, shown.h, scratch);
            if (texture) turnedOnce_.insert_or_assign(key, TurnedOnce{texture, shown});
            from = {0, 0, shown.w, shown.h};
        }
        at = shown;
    }
    if (texture) {
        SDL_SetTextureBlendMode(texture, c.blend);
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, c.color.a);
        SDL_RenderCopy(renderer_, texture, &from, &at);
        return;
    }
    // Pixels that cannot be read: two triangles, which cost only the pixels covered (sampled
    // without smoothing).
    int tw = 0, th = 0;
    SDL_QueryTexture(c.texture, nullptr, nullptr, &tw, &th);
    float u0 = static_cast<float>(c.src.x) / static_cast<float>(tw), u1 = static_cast<float>(c.src.x + c.src.w) / static_cast<float>(tw);
    float v0 = static_cast<float>(c.src.y) / static_cast<float>(th), v1 = static_cast<float>(c.src.y + c.src.h) / static_cast<float>(th);
    if (c.flip & SDL_FLIP_HORIZONTAL) std::swap(u0, u1);
    if (c.flip & SDL_FLIP_VERTICAL) std::swap(v0, v1);
    const double r = c.angle * std::numbers::pi / 180.0;
    const float cosine = static_cast<float>(std::cos(r)), sine = static_cast<float>(std::sin(r));
    auto corner = [&](float x, float y, float u, float v) {
        return SDL_Vertex{{cx + x * cosine - y * sine, cy + x * sine + y * cosine}, c.color, {u, v}};
    };
    const float hw = c.dst.w / 2, hh = c.dst.h / 2;
    const SDL_Vertex tl = corner(-hw, -hh, u0, v0), tr = corner(hw, -hh, u1, v0), br = corner(hw, hh, u1, v1), bl = corner(-hw, hh, u0, v1);
    const SDL_Vertex quad[6] = {tl, tr, br, tl, br, bl};
    SDL_RenderGeometry(renderer_, c.texture, quad, 6, nullptr, 0);
}

SDL_Texture* FrameDrawer::turnedPixels(const Command& c, const TurnedDrawing& how, int width, int height, SDL_Texture* into) {
    if (!software_ || isEmpty(c.src)) return nullptr;
    // The software renderer's streaming textures are its surfaces: locked, they are read as they are.
    void* from = nullptr;
    int fromPitch = 0;
    if (SDL_LockTexture(c.texture, &c.src, &from, &fromPitch) != 0) return nullptr;
    SDL_Texture* texture = into ? into : SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width, height);
    void* to = nullptr;
    int toPitch = 0;
    const SDL_Rect part{0, 0, width, height};
    if (!texture || SDL_LockTexture(texture, &part, &to, &toPitch) != 0) {
        SDL_UnlockTexture(c.texture);
        if (texture && !into) SDL_DestroyTexture(texture);
        return nullptr;
    }
    drawTurned({static_cast<const std::uint32_t*>(from), c.src.w, c.src.h, fromPitch / 4}, how, static_cast<std::uint32_t*>(to), width,
               height, toPitch / 4);
    SDL_UnlockTexture(texture);
    SDL_UnlockTexture(c.texture);
    return texture;
}

SDL_Texture* FrameDrawer::scratchTexture(int width, int height) {
    auto smallestFit = [&](bool freeOnly) {
        Scratch* best = nullptr;
        for (auto& s : scratch_)
            if ((!freeOnly || s.lastUsed != frame_) && s.width >= width && s.height >= height &&
                (!best || s.width * s.height < best->width * best->height))
                best = &s;
        return best;
    };
    Scratch* best = smallestFit(true);
    // Made a little larger than asked, so that the limbs of the next frames fit it too.
    const int w = (width + 63) / 64 * 64, h = (height + 63) / 64 * 64;
    if (!best) {
        // At most a quarter of an output's pixels: beyond it, one drawn already in this frame
        // is drawn into again (locking it first draws what was queued from it), and where none
        // is large enough, those too small make room for a larger one (destroying a texture
        // also draws what was queued from it first).
        const long long budget = static_cast<long long>(view_.outputWidth) * view_.outputHeight / 4;
        long long held = static_cast<long long>(w) * h;
        for (const auto& s : scratch_) held += static_cast<long long>(s.width) * s.height;
        if (held > budget && !(best = smallestFit(false))) {
            std::sort(scratch_.begin(), scratch_.end(),
                      [](const Scratch& a, const Scratch& b) { return a.width * a.height < b.width * b.height; });
            while (held > budget && !scratch_.empty()) {
                const Scratch& smallest = scratch_.front();
                std::erase_if(turnedOnce_, [&](const auto& entry) { return entry.second.texture == smallest.texture; });
                held -= static_cast<long long>(smallest.width) * smallest.height;
                SDL_DestroyTexture(smallest.texture);
                scratch_.erase(scratch_.begin());
            }
        } else if (best) {
            std::erase_if(turnedOnce_, [&](const auto& entry) { return entry.second.texture == best->texture; });
        }
    }
    if (!best) {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!texture) return nullptr;
        best = &scratch_.emplace_back(Scratch{texture, w, h, 0});
    }
    best->lastUsed = frame_;
    return best->texture;
}

bool FrameDrawer::makeRoomForTurned(int width, int height) {
    // At most four outputs' worth of pixels (the parts of a few figures, each part
    // turned or mirrored): the copies least lately drawn make room, but not those of this frame.
    const long long budget = 16LL * view_.outputWidth * view_.outputHeight;
    long long held = 4LL * width * height;
    for (const auto& [k, t] : turned_) held += 4LL * t.width * t.height;
    while (held > budget || turned_.size() >= maxTurned) {
        auto oldest = std::min_element(turned_.begin(), turned_.end(),
                                       [](const auto& a, const auto& b) { return a.second.lastUsed < b.second.lastUsed; });
        if (oldest == turned_.end() || oldest->second.lastUsed >= frame_) return false;
        held -= 4LL * oldest->second.width * oldest->second.height;
        dropTurned(oldest->second);
        turned_.erase(oldest);
    }
    return true;
}

void FrameDrawer::dropTurned(const Turned& turned) {
    SDL_DestroyTexture(turned.texture);
    if (turned.id) scaleModes_.erase(turned.id);
}

SDL_Texture* FrameDrawer::copyIntoNewTexture(const Command& c, int width, int height, const SDL_FRect& at, double angle) {
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!texture) return nullptr;
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_SetRenderTarget(renderer_, texture);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
    SDL_SetTextureAlphaMod(c.texture, 255);
    SDL_RenderCopyExF(renderer_, c.texture, &c.src, &at, angle, nullptr, c.flip);
    SDL_SetRenderTarget(renderer_, target);
    SDL_RenderSetClipRect(renderer_, &clip_);
    return texture;
}

const FrameDrawer::Turned* FrameDrawer::mirrored(const Command& c) {
    const TurnKey key{c.textureId, c.src, static_cast<float>(c.src.w), static_cast<float>(c.src.h), 0, c.flip, tintOf(c.color)};
    auto it = turned_.find(key);
    if (it == turned_.end()) {
        if (!makeRoomForTurned(c.src.w, c.src.h)) return nullptr;
        // Copied unblended and unscaled, a mirrored picture is its pixels in mirrored order.
        const TurnedDrawing how{static_cast<float>(c.src.w), static_cast<float>(c.src.h), 0, (c.flip & SDL_FLIP_HORIZONTAL) != 0,
                                (c.flip & SDL_FLIP_VERTICAL) != 0, tintOf(c.color)};
        SDL_Texture* texture = turnedPixels(c, how, c.src.w, c.src.h, nullptr);
        if (!texture) {
            const SDL_FRect whole{0, 0, static_cast<float>(c.src.w), static_cast<float>(c.src.h)};
            texture = copyIntoNewTexture(c, c.src.w, c.src.h, whole, 0);
        }
        if (!texture) return nullptr;
        it = turned_.emplace(key, Turned{texture, c.src.w, c.src.h, frame_, nextTextureId_++}).first;
    }
    it->second.lastUsed = frame_;
    return &it->second;
}

void FrameDrawer::issue(const Command& c) {
    switch (c.kind) {
        case Command::Kind::Clear:
        case Command::Kind::Clip:
        case Command::Kind::Unclip:
            break;
        case Command::Kind::Fill:
            if (software_ && c.blend == SDL_BLENDMODE_BLEND && c.dst.w * c.dst.h > 4096) {
                // SDL's software renderer blends a plain colour slowly; an opaque picture of
                // the colour drawn with partial opacity takes its fast path. The picture is a
                // band of a few rows, drawn down the fill (a cover over the whole screen would
                // otherwise hold a screen's worth of pixels of one colour).
                const int x = static_cast<int>(std::lround(c.dst.x)), y = static_cast<int>(std::lround(c.dst.y));
                const SDL_Rect rect{x, y, static_cast<int>(std::lround(c.dst.x + c.dst.w)) - x,
                                    static_cast<int>(std::lround(c.dst.y + c.dst.h)) - y};
                if (rect.w <= 0 || rect.h <= 0) break;
                const int band = std::min(rect.h, solidBandRows);
                if (SDL_Texture* solid = solidTexture(rect.w, band, c.color)) {
                    SDL_SetTextureAlphaMod(solid, c.color.a);
                    for (int top = rect.y; top < rect.y + rect.h; top += band) {
                        const SDL_Rect strip{rect.x, top, rect.w, std::min(band, rect.y + rect.h - top)};
                        if (!isEmpty(clip_) && !overlap(strip, clip_)) continue;
                        const SDL_Rect part{0, 0, strip.w, strip.h};
                        SDL_RenderCopy(renderer_, solid, &part, &strip);
                    }
                    break;
                }
            }
            SDL_SetRenderDrawBlendMode(renderer_, c.blend);
            SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
            SDL_RenderFillRectF(renderer_, &c.dst);
            break;
        case Command::Kind::Copy: {
            if (software_ && c.angle == 0 && c.flip != SDL_FLIP_NONE && !isEmpty(c.src)) {
                // SDL's software renderer mirrors all of a picture into a new surface at each
                // draw, however little of it the clip leaves (and with masks for an unblended
                // copy): a picture drawn mirrored is kept mirrored while it is drawn so.
                if (const Turned* m = mirrored(c)) {
                    Command straight = c;
                    straight.texture = m->texture;
                    straight.textureId = m->id;
                    straight.src = {0, 0, c.src.w, c.src.h};
                    straight.flip = SDL_FLIP_NONE;
                    straight.color = {255, 255, 255, c.color.a};  // the tint is in the copy
                    issue(straight);
                    break;
                }
            }
            // Copied pixel for pixel onto whole pixels, a picture needs no filtering (and is
            // sampled faster).
            const bool exact = c.angle == 0 && c.dst.w == static_cast<float>(c.src.w) && c.dst.h == static_cast<float>(c.src.h) &&
                               c.dst.x == std::floor(c.dst.x) && c.dst.y == std::floor(c.dst.y);
            useScaleMode(c.texture, c.textureId, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
            SDL_SetTextureBlendMode(c.texture, c.blend);
            SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
            SDL_SetTextureAlphaMod(c.texture, c.color.a);
            if (software_ && c.angle != 0 && !settle_) {
                copyTurned(c);
                break;
            }
            SDL_RenderCopyExF(renderer_, c.texture, &c.src, &c.dst, c.angle, nullptr, c.flip);
            break;
        }
        case Command::Kind::Geometry:
            if (c.texture) {
                useScaleMode(c.texture, c.textureId, SDL_ScaleModeLinear);
                SDL_SetTextureBlendMode(c.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureColorMod(c.texture, 255, 255, 255);
                SDL_SetTextureAlphaMod(c.texture, 255);
            } else {
                SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
            }
            SDL_RenderGeometry(renderer_, c.texture, vertices_.data() + c.firstVertex, c.vertexCount, nullptr, 0);
            break;
    }
}

// ---- world ----------------------------------------------------------------------------------

void FrameDrawer::collectWorld(Engine& engine) {
    Camera* camera = nullptr;
    struct Entry {
        const SpriteRenderer* sprite;
        float z;
        std::size_t order;
    };
    std::vector<Entry> sprites;
    engine.scenes().forEachScene([&](Scene& scene) {
        for (std::size_t i = 0; i < scene.rootCount(); ++i) {
            walkActive(*scene.root(i), [&](GameObject& o) {
                if (!camera) camera = o.getComponent<Camera>();
                for (std::size_t k = 0; k < o.componentCount(); ++k)
                    if (auto* s = dynamic_cast<SpriteRenderer*>(o.component(k)))
                        sprites.push_back({s, o.transform().position().z, sprites.size()});
            });
        }
    });
    // The canvas area shows the camera's background; without a camera nothing of the world.
    Command background;
    background.kind = Command::Kind::Fill;
    background.blend = SDL_BLENDMODE_NONE;
    background.color = camera ? toSdl(camera->backgroundColor) : SDL_Color{0, 0, 0, 255};
    background.color.a = 255;
    background.dst = {view_.x, view_.y, Canvas::referenceWidth * view_.scale, Canvas::referenceHeight * view_.scale};
    commands_.push_back(background);
    if (!camera) return;

    // Far to near (a larger z is farther), then by sorting order, then in hierarchy order.
    std::stable_sort(sprites.begin(), sprites.end(), [](const Entry& a, const Entry& b) {
        if (a.z != b.z) return a.z > b.z;
        if (a.sprite->sortingOrder != b.sprite->sortingOrder) return a.sprite->sortingOrder < b.sprite->sortingOrder;
        return a.order < b.order;
    });
    const Vec3 cameraPosition = camera->transform().position();
    const float size = camera->orthographicSize > 0 ? camera->orthographicSize : 5;
    const float unitsPerWorldUnit = Canvas::referenceHeight / (2 * size);
    for (const Entry& e : sprites) emitSprite(*e.sprite, {cameraPosition.x, cameraPosition.y}, unitsPerWorldUnit);
}

void FrameDrawer::emitSprite(const SpriteRenderer& sprite, const Vec2& cameraPosition, float unitsPerWorldUnit) {
    if (!sprite.sprite) return;
    const SDL_Color color = toSdl(sprite.color);
    if (color.a == 0) return;
    const Vec2 size = sprite.worldSize();
    if (size.x == 0 || size.y == 0) return;
    const Transform& t = sprite.transform();
    auto toPixels = [&](float x, float y) {
        const Vec3 world = t.transformPoint({x, y, 0});
        return view_.toPixels({Canvas::referenceWidth / 2 + (world.x - cameraPosition.x) * unitsPerWorldUnit,
                               Canvas::referenceHeight / 2 + (world.y - cameraPosition.y) * unitsPerWorldUnit});
    };
    float left = -sprite.pivot.x * size.x, right = left + size.x;
    float bottom = -sprite.pivot.y * size.y, top = bottom + size.y;
    if (sprite.flipX) std::swap(left, right);
    if (sprite.flipY) std::swap(bottom, top);
    Quad quad{{toPixels(left, bottom), toPixels(right, bottom), toPixels(right, top), toPixels(left, top)}};
    const Picture* pic = picture(*sprite.sprite, length({quad.corner[1].x - quad.corner[0].x, quad.corner[1].y - quad.corner[0].y}),
                                 length({quad.corner[3].x - quad.corner[0].x, quad.corner[3].y - quad.corner[0].y}), true);
    if (pic) emitPicture(*pic, quad, color);
}

namespace {
// The point at fractions (x from the left, y from the top) of a quad given by its corners.
SDL_FPoint at(const SDL_FPoint* c, float fx, float fy) {
    return {c[3].x + (c[2].x - c[3].x) * fx + (c[0].x - c[3].x) * fy, c[3].y + (c[2].y - c[3].y) * fx + (c[0].y - c[3].y) * fy};
}
}  // namespace

void FrameDrawer::emitPicture(const Picture& picture, const Quad& whole, SDL_Color color) {
    const Crop& k = picture.crop;
    if (!picture.tiles.empty()) {
        const float kw = k.x1 - k.x0, kh = k.y1 - k.y0;
        const auto w = static_cast<float>(picture.textureWidth), h = static_cast<float>(picture.textureHeight);
        for (const Picture::Tile& tile : picture.tiles) {
            const SDL_Rect& p = tile.part;
            const float x0 = k.x0 + kw * static_cast<float>(p.x) / w, x1 = k.x0 + kw * static_cast<float>(p.x + p.w) / w;
            const float y0 = k.y0 + kh * static_cast<float>(p.y) / h, y1 = k.y0 + kh * static_cast<float>(p.y + p.h) / h;
            TextureRegion region;
            region.texture = picture.texture;
            region.id = picture.textureId;
            region.src = {tile.sheetX, tile.sheetY, p.w, p.h};
            region.textureWidth = picture.sheetWidth;
            region.textureHeight = picture.sheetHeight;
            emitQuad(&region, {{at(whole.corner, x0, y1), at(whole.corner, x1, y1), at(whole.corner, x1, y0), at(whole.corner, x0, y0)}},
                     color);
        }
        return;
    }
    const Quad inked{{at(whole.corner, k.x0, k.y1), at(whole.corner, k.x1, k.y1), at(whole.corner, k.x1, k.y0), at(whole.corner, k.x0, k.y0)}};
    const TextureRegion region = regionOf(picture, {0, 0, picture.textureWidth, picture.textureHeight});
    emitQuad(&region, inked, color);
}

// ---- interface --------------------------------------------------------------------------------

void FrameDrawer::collectCanvas(GameObject& canvasObject) { collectInterface(canvasObject, canvasClip_); }

void FrameDrawer::collectInterface(GameObject& o, const SDL_FRect& clip) {
    if (!o.activeInHierarchy()) return;
    for (std::size_t k = 0; k < o.componentCount(); ++k) {
        Component* c = o.component(k);
        if (auto* image = dynamic_cast<Image*>(c)) emitImage(*image);
        else if (auto* text = dynamic_cast<Text*>(c)) emitText(*text);
    }
    // A mask clips its children to its rectangle, within the clip around it.
    const RectMask* mask = o.getComponent<RectMask>();
    SDL_FRect inner = clip;
    if (mask) {
        const Rect r = mask->clipRect();
        const SDL_FPoint upperLeft = view_.toPixels({r.x, r.y + r.height});
        const SDL_FPoint lowerRight = view_.toPixels({r.x + r.width, r.y});
        const float x0 = std::max(clip.x, std::floor(upperLeft.x)), y0 = std::max(clip.y, std::floor(upperLeft.y));
        const float x1 = std::min(clip.x + clip.w, std::ceil(lowerRight.x));
        const float y1 = std::min(clip.y + clip.h, std::ceil(lowerRight.y));
        if (x1 <= x0 || y1 <= y0) return;  // nothing of the children can show
        inner = {x0, y0, x1 - x0, y1 - y0};
        Command c;
        c.kind = Command::Kind::Clip;
        c.dst = inner;
        commands_.push_back(c);
    }
    for (std::size_t i = 0; i < o.childCount(); ++i) collectInterface(*o.child(i), inner);
    if (mask) {
        Command c;
        c.kind = Command::Kind::Clip;
        c.dst = clip;
        commands_.push_back(c);
    }
}

void FrameDrawer::emitImage(const Image& image) {
    const RectTransform* rect = image.gameObject().rectTransform();
    if (!rect) return;
    const SDL_Color color = toSdl(image.color);
    if (color.a == 0) return;
    Rect r = rect->rect();
    const Sprite* sprite = image.sprite.get();
    if (image.preserveAspect && sprite && sprite->width > 0 && sprite->height > 0 && r.width > 0 && r.height > 0) {
        const float aspect = sprite->width / sprite->height;
        if (r.width / r.height > aspect) {
            const float w = r.height * aspect;
            r.x += (r.width - w) / 2;
            r.width = w;
        } else {
            const float h = r.width / aspect;
            r.y += (r.height - h) / 2;
            r.height = h;
        }
    }
    const Transform& t = image.transform();
    auto toPixels = [&](float fx, float fy) {
        const Vec3 world = t.transformPoint({r.x + fx * r.width, r.y + fy * r.height, 0});
        return view_.toPixels({world.x, world.y});
    };
    const Quad whole{{toPixels(0, 0), toPixels(1, 0), toPixels(1, 1), toPixels(0, 1)}};

    const Picture* pic = nullptr;
    if (sprite) {
        pic = picture(*sprite, length({whole.corner[1].x - whole.corner[0].x, whole.corner[1].y - whole.corner[0].y}),
                      length({whole.corner[3].x - whole.corner[0].x, whole.corner[3].y - whole.corner[0].y}));
        if (!pic) return;
    }
    const float amount = image.type == ImageType::Filled ? std::clamp(image.fillAmount, 0.0f, 1.0f) : 1.0f;
    if (amount <= 0) return;
    if (amount >= 1 || image.fillMethod != FillMethod::Radial) {
        // The shown part, as fractions of the rectangle (x from the left, y from the top): the
        // fill from the left or the bottom, and for a picture only its inked part.
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
        if (amount < 1 && image.fillMethod == FillMethod::Horizontal) x1 = amount;
        if (amount < 1 && image.fillMethod == FillMethod::Vertical) y0 = 1 - amount;
        if (!pic) {
            emitQuad(nullptr, {{at(whole.corner, x0, y1), at(whole.corner, x1, y1), at(whole.corner, x1, y0), at(whole.corner, x0, y0)}},
                     color);
            return;
        }
        const Crop& k = pic->crop;
        x0 = std::max(x0, k.x0);
        y0 = std::max(y0, k.y0);
        x1 = std::min(x1, k.x1);
        y1 = std::min(y1, k.y1);
        if (x1 <= x0 || y1 <= y0) return;
        const float kw = k.x1 - k.x0, kh = k.y1 - k.y0;
        const int sx0 = static_cast<int>(std::lround((x0 - k.x0) / kw * static_cast<float>(pic->textureWidth)));
        const int sx1 = static_cast<int>(std::lround((x1 - k.x0) / kw * static_cast<float>(pic->textureWidth)));
        const int sy0 = static_cast<int>(std::lround((y0 - k.y0) / kh * static_cast<float>(pic->textureHeight)));
        const int sy1 = static_cast<int>(std::lround((y1 - k.y0) / kh * static_cast<float>(pic->textureHeight)));
        const TextureRegion region = regionOf(*pic, {sx0, sy0, std::max(1, sx1 - sx0), std::max(1, sy1 - sy0)});
        emitQuad(&region, {{at(whole.corner, x0, y1), at(whole.corner, x1, y1), at(whole.corner, x1, y0), at(whole.corner, x0, y0)}},
                 color);
        return;
    }
    // Radial, from the bottom, clockwise: a fan of triangles.
    SDL_Color fanColor = color;
    if (pic && pic->plain) {
        // A picture of one colour: the fan is filled with it.
        fanColor = times(color, pic->plainColor);
        if (fanColor.a == 0) return;
        pic = nullptr;
    }
    TextureRegion region;
    if (pic) region = regionOf(*pic, {0, 0, pic->textureWidth, pic->textureHeight});
    const std::vector<Vec2> outline = radialOutline(amount);
    std::vector<SDL_Vertex> triangles;
    auto vertex = [&](Vec2 f) {
        SDL_FPoint uv{f.x, 1 - f.y};
        if (pic) {
            // Beyond the inked part the texture's transparent edge is sampled.
            const Crop& k = pic->crop;
            const float u = std::clamp((uv.x - k.x0) / (k.x1 - k.x0), 0.0f, 1.0f), v = std::clamp((uv.y - k.y0) / (k.y1 - k.y0), 0.0f, 1.0f);
            uv = {(static_cast<float>(pic->atlasX) + u * static_cast<float>(pic->textureWidth)) / static_cast<float>(pic->sheetWidth),
                  (static_cast<float>(pic->atlasY) + v * static_cast<float>(pic->textureHeight)) / static_cast<float>(pic->sheetHeight)};
        }
        return SDL_Vertex{toPixels(f.x, f.y), fanColor, uv};
    };
    for (std::size_t i = 0; i + 1 < outline.size(); ++i) {
        triangles.push_back(vertex({0.5f, 0.5f}));
        triangles.push_back(vertex(outline[i]));
        triangles.push_back(vertex(outline[i + 1]));
    }
    emitTriangles(pic ? &region : nullptr, triangles);
}

void FrameDrawer::emitText(Text& text) {
    if (text.text.empty()) return;
    const RectTransform* rect = text.gameObject().rectTransform();
    if (!rect) return;
    const SDL_Color color = toSdl(text.color);
    if (color.a == 0) return;
    const std::vector<TextRow>& rows = text.rows();
    const int size = std::max(1, text.shownFontSize());
    const float ascent = text.ascent();

    const Transform& t = text.transform();
    const Vec2 scale = t.lossyScale();
    const float rotation = std::fmod(t.rotation(), 360.0f);
    // Unscaled, unturned labels (nearly all) are drawn glyph for glyph at the canvas's pixel
    // size; others from glyphs rasterised near their drawn size and scaled.
    const bool straight = std::abs(rotation) < 0.01f && std::abs(scale.x - 1) < 1e-4f && std::abs(scale.y - 1) < 1e-4f;
    float glyphScale = view_.scale;
    if (!straight) {
        const float s = std::max(std::abs(scale.x), std::abs(scale.y));
        if (s <= 0) return;
        // Steps of a half octave, so that a label whose scale animates does not make new glyphs every frame.
        glyphScale *= std::exp2(std::ceil(std::log2(s) * 2) / 2);
    }
    const int pixelSize = std::clamp(static_cast<int>(std::lround(size * glyphScale)), 1, 1024);
    const float unitsPerPixel = static_cast<float>(size) / static_cast<float>(pixelSize);
    const Vec3 origin3 = t.transformPoint({0, 0, 0});
    const SDL_FPoint origin = view_.toPixels({origin3.x, origin3.y});

    const std::vector<std::size_t> offsets = utf8Offsets(text.text);
    const int characters = static_cast<int>(offsets.size()) - 1;
    const bool typing = text.typing();
    std::vector<PlacedGlyph> placed;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TextRow& row = rows[i];
        if (row.length <= 0) continue;
        const int from = std::clamp(row.firstCharacter, 0, characters);
        const int to = std::clamp(row.firstCharacter + row.length, from, characters);
        const std::string_view run = std::string_view(text.text).substr(offsets[from], offsets[to] - offsets[from]);
        const float width = layoutRun(run, size, text.font, row.direction, placed);
        // A row being typed takes the place of the whole row and grows from its start: the
        // right end for a right-to-left row.
        const float room = typing ? row.width : width;
        const Rect place = text.rowRect(i, room);
        float x0 = place.x;
        if (row.direction == TextDirection::RightToLeft) x0 += room - width;
        const float baseline = place.y + place.height - ascent;
        if (straight) {
            const float by = std::round(origin.y - baseline * view_.scale);
            if (by < -pixelSize * 2 || by > view_.outputHeight + pixelSize * 2) continue;
            for (const PlacedGlyph& g : placed) {
                if (g.face < 0) continue;
                const Glyph& gl = glyph(*fonts_, g, pixelSize);
                if (gl.page < 0) continue;
                Command c;
                c.kind = Command::Kind::Copy;
                c.texture = pages_[static_cast<std::size_t>(gl.page)].texture;
                c.textureId = pages_[static_cast<std::size_t>(gl.page)].id;
                c.src = gl.src;
                c.color = color;
                const float gy = g.y == 0 ? by : std::round(origin.y - (baseline + g.y) * view_.scale);
                c.dst = {std::round(origin.x + (x0 + g.x) * view_.scale) + static_cast<float>(gl.offsetX),
                         gy + static_cast<float>(gl.offsetY), static_cast<float>(gl.src.w), static_cast<float>(gl.src.h)};
                if (c.dst.x > view_.outputWidth || c.dst.x + c.dst.w < 0) continue;
                commands_.push_back(c);
            }
            continue;
        }
        auto toPixels = [&](float x, float y) {
            const Vec3 world = t.transformPoint({x, y, 0});
            return view_.toPixels({world.x, world.y});
        };
        for (const PlacedGlyph& g : placed) {
            if (g.face < 0) continue;
            const Glyph& gl = glyph(*fonts_, g, pixelSize);
            if (gl.page < 0) continue;
            const GlyphPage& page = pages_[static_cast<std::size_t>(gl.page)];
            const float left = x0 + g.x + static_cast<float>(gl.offsetX) * unitsPerPixel;
            const float upper = baseline + g.y - static_cast<float>(gl.offsetY) * unitsPerPixel;
            const float right = left + static_cast<float>(gl.src.w) * unitsPerPixel;
            const float lower = upper - static_cast<float>(gl.src.h) * unitsPerPixel;
            TextureRegion region{page.texture, page.id, gl.src, glyphPageSize, glyphPageSize, false};
            emitQuad(&region, {{toPixels(left, lower), toPixels(right, lower), toPixels(right, upper), toPixels(left, upper)}},
                     color);
        }
    }
}

// ---- quads ----------------------------------------------------------------------------------

void FrameDrawer::emitQuad(const TextureRegion* region, const Quad& quad, SDL_Color color) {
    if (region && region->plain) {
        // A picture of one colour is a fill of it.
        color = times(color, region->plainColor);
        if (color.a == 0) return;
        region = nullptr;
    }
    const SDL_FPoint* c = quad.corner;
    float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
    for (int i = 1; i < 4; ++i) {
        minX = std::min(minX, c[i].x);
        maxX = std::max(maxX, c[i].x);
        minY = std::min(minY, c[i].y);
        maxY = std::max(maxY, c[i].y);
    }
    if (maxX < 0 || maxY < 0 || minX > view_.outputWidth || minY > view_.outputHeight) return;

    const SDL_FPoint u{c[1].x - c[0].x, c[1].y - c[0].y};  // left to right of the picture
    const SDL_FPoint v{c[0].x - c[3].x, c[0].y - c[3].y};  // top to bottom
    const float lu = length(u), lv = length(v);
    if (lu < 0.01f || lv < 0.01f) return;
    const bool rectangle = std::abs(u.x * v.x + u.y * v.y) <= 1e-3f * lu * lv &&
                           std::abs((c[2].x - c[1].x) - (c[3].x - c[0].x)) < 0.01f &&
                           std::abs((c[2].y - c[1].y) - (c[3].y - c[0].y)) < 0.01f;
    if (!rectangle) {
        const TextureRegion* r = region;
        auto tex = [&](float fx, float fy) {
            if (!r) return SDL_FPoint{0, 0};
            return SDL_FPoint{(static_cast<float>(r->src.x) + fx * static_cast<float>(r->src.w)) / static_cast<float>(r->textureWidth),
                              (static_cast<float>(r->src.y) + fy * static_cast<float>(r->src.h)) / static_cast<float>(r->textureHeight)};
        };
        const SDL_Vertex ll{c[0], color, tex(0, 1)}, lr{c[1], color, tex(1, 1)}, ur{c[2], color, tex(1, 0)}, ul{c[3], color, tex(0, 0)};
        emitTriangles(region, {ll, lr, ur, ll, ur, ul});
        return;
    }
    // The picture's downward axis gives the turn; a left-to-right axis against it, a mirror.
    double theta = std::atan2(-v.x, v.y);
    const bool mirrored = u.x * std::cos(theta) + u.y * std::sin(theta) < 0;
    double degrees = theta * 180.0 / std::numbers::pi;
    if (std::abs(degrees) < 0.01) degrees = 0;
    const SDL_FPoint centre{(c[0].x + c[1].x + c[2].x + c[3].x) / 4, (c[0].y + c[1].y + c[2].y + c[3].y) / 4};

    Command cmd;
    cmd.dst = {centre.x - lu / 2, centre.y - lv / 2, lu, lv};
    if (degrees == 0 || degrees == 180 || degrees == -180) {
        // Straight rectangles lie on whole pixels: pictures drawn at their size stay sharp, and
        // every renderer puts the edges in the same place (SDL's software one would cut off
        // the fraction).
        const float x0 = std::round(cmd.dst.x), y0 = std::round(cmd.dst.y);
        cmd.dst = {x0, y0, std::round(cmd.dst.x + cmd.dst.w) - x0, std::round(cmd.dst.y + cmd.dst.h) - y0};
        if (cmd.dst.w <= 0 || cmd.dst.h <= 0) return;
        // A picture made for this size but a pixel off by rounding is copied as it is.
        if (region && region->src.w >= 8 && region->src.h >= 8 && std::abs(cmd.dst.w - static_cast<float>(region->src.w)) <= 1 &&
            std::abs(cmd.dst.h - static_cast<float>(region->src.h)) <= 1) {
            cmd.dst.w = static_cast<float>(region->src.w);
            cmd.dst.h = static_cast<float>(region->src.h);
        }
    }
    cmd.color = color;
    if (!region) {
        if (degrees != 0) {
            const SDL_Vertex ll{c[0], color, {0, 0}}, lr{c[1], color, {0, 0}}, ur{c[2], color, {0, 0}}, ul{c[3], color, {0, 0}};
            emitTriangles(nullptr, {ll, lr, ur, ll, ur, ul});
            return;
        }
        cmd.kind = Command::Kind::Fill;
        cmd.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
        if (color.a == 255) cmd.cover = inside(cmd.dst.x, cmd.dst.y, cmd.dst.x + cmd.dst.w, cmd.dst.y + cmd.dst.h, {0, 0, 0, 0});
        commands_.push_back(cmd);
        return;
    }
    cmd.kind = Command::Kind::Copy;
    cmd.texture = region->texture;
    cmd.textureId = region->id;
    cmd.src = region->src;
    cmd.angle = degrees;
    cmd.flip = mirrored ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE;
    // Opaque pictures drawn opaque replace what is below: the fast path of the software renderer.
    cmd.blend = region->opaque && color.a == 255 && degrees == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (color.a == 255 && degrees == 0 && !isEmpty(region->solid) && region->src.w > 0 && region->src.h > 0) {
        // The opaque part where it lands, less what filtering blends with the pixels around
        // it: a pixel, and a source pixel's width where the picture is enlarged. Where the
        // opaque part reaches the edge of a texture of the picture's own, filtering reads
        // nothing beyond it.
        const float sx = cmd.dst.w / static_cast<float>(region->src.w), sy = cmd.dst.h / static_cast<float>(region->src.h);
        const SDL_Rect& o = region->solid;
        const int blend = 1 + static_cast<int>(std::ceil(std::max({sx, sy, 1.0f})));
        const bool own = region->src.x == 0 && region->src.y == 0 && region->src.w == region->textureWidth &&
                         region->src.h == region->textureHeight;
        int margin[4] = {own && o.x == 0 ? 0 : blend, own && o.y == 0 ? 0 : blend,
                         own && o.x + o.w == region->src.w ? 0 : blend, own && o.y + o.h == region->src.h ? 0 : blend};
        if (mirrored) std::swap(margin[0], margin[2]);
        const float left = mirrored ? static_cast<float>(region->src.w - o.x - o.w) : static_cast<float>(o.x);
        cmd.cover = inside(cmd.dst.x + left * sx, cmd.dst.y + static_cast<float>(o.y) * sy, cmd.dst.x + (left + static_cast<float>(o.w)) * sx,
                           cmd.dst.y + static_cast<float>(o.y + o.h) * sy, margin);
    }
    commands_.push_back(cmd);
}

void FrameDrawer::emitTriangles(const TextureRegion* region, const std::vector<SDL_Vertex>& vertices) {
    if (vertices.empty()) return;
    Command cmd;
    cmd.kind = Command::Kind::Geometry;
    cmd.texture = region ? region->texture : nullptr;
    cmd.textureId = region ? region->id : 0;
    cmd.firstVertex = static_cast<int>(vertices_.size());
    cmd.vertexCount = static_cast<int>(vertices.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    commands_.push_back(cmd);
}

// ---- pictures -------------------------------------------------------------------------------

FrameDrawer::Decoded FrameDrawer::decode(const std::string& bytes, bool svg, int width, int height) {
    Decoded result;
    if (svg && !svgHasSize(bytes)) {
        result.error = "is not an SVG with a size";
        return result;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* surface = svg ? IMG_LoadSizedSVG_RW(rw, width, height) : IMG_LoadTyped_RW(rw, 0, "PNG");
    SDL_RWclose(rw);
    if (!surface) {
        result.error = std::string("cannot be decoded: ") + IMG_GetError();
        return result;
    }
    result.surface = toArgb(surface);
    if (!result.surface) {
        result.error = std::string("cannot be converted: ") + SDL_GetError();
        return result;
    }
    result.opaque = allOpaque(result.surface);
    result.width = result.surface->w;
    result.height = result.surface->h;
    if (SDL_Surface* one = uniformPixel(result.surface)) {
        // One colour all over (a cover, a plain panel): a single pixel drawn at the size.
        freeSurface(result.surface);
        result.surface = one;
        result.solid = result.opaque ? SDL_Rect{0, 0, 1, 1} : SDL_Rect{0, 0, 0, 0};
        return result;
    }
    if (result.opaque) {
        result.solid = {0, 0, result.width, result.height};
        return result;
    }
    result.solid = opaqueInterior(result.surface);
    // The inked rectangle, with one transparent pixel around it (what is sampled beyond it
    // stays transparent).
    SDL_Surface* full = result.surface;
    int left = full->w, right = -1, top = full->h, bottom = -1;
    for (int y = 0; y < full->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(full->pixels) + y * full->pitch);
        for (int x = 0; x < full->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < left) left = right = top = bottom = 0;  // nothing inked: one pixel is enough
    left = std::max(0, left - 1);
    top = std::max(0, top - 1);
    right = std::min(full->w - 1, right + 1);
    bottom = std::min(full->h - 1, bottom + 1);
    const int w = right - left + 1, h = bottom - top + 1;
    if (w == full->w && h == full->h) return result;
    // The inked part shows the whole one's pixels (no copy); the texture is made from it.
    SDL_Surface* cropped = SDL_CreateRGBSurfaceWithFormatFrom(static_cast<Uint8*>(full->pixels) + top * full->pitch + left * 4, w, h, 32,
                                                              full->pitch, full->format->format);
    if (!cropped) return result;
    cropped->userdata = full;
    result.crop = {static_cast<float>(left) / full->w, static_cast<float>(top) / full->h,
                   static_cast<float>(right + 1) / full->w, static_cast<float>(bottom + 1) / full->h};
    result.surface = cropped;
    result.solid = opaqueInterior(cropped);
    return result;
}

SDL_Surface* FrameDrawer::packInkedTiles(const SDL_Surface* surface, std::vector<Picture::Tile>& tiles) {
    tiles.clear();
    const int w = surface->w, h = surface->h;
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x];
    };
    // A tile holds ink when any pixel within one of it does: filtering carries that pixel over
    // its edge.
    auto inked = [&](int x0, int y0, int x1, int y1) {
        for (int y = std::max(0, y0 - 1); y < std::min(h, y1 + 1); ++y)
            for (int x = std::max(0, x0 - 1); x < std::min(w, x1 + 1); ++x)
                if (pixel(x, y) >> 24) return true;
        return false;
    };
    for (int y = 0; y < h; y += inkTile)
        for (int x = 0; x < w; x += inkTile)
            if (inked(x, y, std::min(w, x + inkTile), std::min(h, y + inkTile)))
                tiles.push_back({{x, y, std::min(inkTile, w - x), std::min(inkTile, h - y)}, 0, 0});
    constexpr int cell = inkTile + 2;
    const long long packed = static_cast<long long>(tiles.size()) * cell * cell;
    if (tiles.empty() || 2 * packed > static_cast<long long>(w) * h) {
        tiles.clear();
        return nullptr;
    }
    const int columns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(tiles.size()))));
    const int rows = (static_cast<int>(tiles.size()) + columns - 1) / columns;
    SDL_Surface* sheet = SDL_CreateRGBSurfaceWithFormat(0, columns * cell, rows * cell, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!sheet) {
        tiles.clear();
        return nullptr;
    }
    SDL_FillRect(sheet, nullptr, 0);
    for (std::size_t i = 0; i < tiles.size(); ++i) {
        Picture::Tile& tile = tiles[i];
        const int cellX = static_cast<int>(i) % columns * cell, cellY = static_cast<int>(i) / columns * cell;
        tile.sheetX = cellX + 1;
        tile.sheetY = cellY + 1;
        // The tile and the pixels around it, where the surface has them.
        const int x0 = std::max(0, tile.part.x - 1), x1 = std::min(w, tile.part.x + tile.part.w + 1);
        for (int y = std::max(0, tile.part.y - 1); y < std::min(h, tile.part.y + tile.part.h + 1); ++y) {
            auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(sheet->pixels) + (tile.sheetY + y - tile.part.y) * sheet->pitch) +
                       (tile.sheetX + x0 - tile.part.x);
            std::memcpy(to, &reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch)[x0],
                        static_cast<std::size_t>(x1 - x0) * 4);
        }
    }
    return sheet;
}

SDL_Texture* FrameDrawer::pictureTexture(SDL_Surface* surface) {
    if (!software_) return SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, pictureAccess(), surface->w, surface->h);
    if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
        SDL_DestroyTexture(texture);
        return nullptr;
    }
    return texture;
}

bool FrameDrawer::upload(Decoded decoded, const std::string& path, Picture& out, bool tileable) {
    if (!decoded.surface) {
        Log::warning("picture '" + path + "' " + decoded.error);
        return false;
    }
    out = Picture{};
    out.id = nextTextureId_++;
    out.width = decoded.width;
    out.height = decoded.height;
    out.textureWidth = decoded.surface->w;
    out.textureHeight = decoded.surface->h;
    out.crop = decoded.crop;
    out.opaque = decoded.opaque;
    out.solid = decoded.solid;
    if (decoded.surface->w == 1 && decoded.surface->h == 1 && decoded.width * decoded.height > 1) {
        const Uint32 pixel = *static_cast<const Uint32*>(decoded.surface->pixels);
        out.plain = true;
        SDL_GetRGBA(pixel, decoded.surface->format, &out.plainColor.r, &out.plainColor.g, &out.plainColor.b, &out.plainColor.a);
    }
    out.lastUsed = frame_;
    if (out.plain) {
        // Drawn as a fill of its colour: no texture.
        freeSurface(decoded.surface);
        out.textureId = out.id;
        return true;
    }
    // Opaque pictures keep a texture of their own: drawn without blending, a page's transparent
    // gaps would darken their edges.
    const bool shared = !decoded.opaque && decoded.surface->w <= maxSharedRaster && decoded.surface->h <= maxSharedRaster &&
                        placeInPicturePage(decoded.surface, out);
    SDL_Surface* sheet = nullptr;
    if (!shared && tileable && !decoded.opaque && 4LL * decoded.surface->w * decoded.surface->h >= largeRasterBytes)
        sheet = packInkedTiles(decoded.surface, out.tiles);
    if (sheet) {
        out.texture = pictureTexture(sheet);
        out.textureId = out.id;
        out.sheetWidth = sheet->w;
        out.sheetHeight = sheet->h;
        out.solid = {0, 0, 0, 0};
        SDL_FreeSurface(sheet);
    } else if (!shared) {
        out.texture = pictureTexture(decoded.surface);
        out.textureId = out.id;
        out.sheetWidth = out.textureWidth;
        out.sheetHeight = out.textureHeight;
    }
    freeSurface(decoded.surface);
    if (!out.texture) {
        Log::warning("picture '" + path + "' cannot be made a texture: " + SDL_GetError());
        return false;
    }
    if (!shared) {
        SDL_SetTextureScaleMode(out.texture, SDL_ScaleModeLinear);
        SDL_SetTextureBlendMode(out.texture, SDL_BLENDMODE_BLEND);
    }
    return true;
}

bool FrameDrawer::reserveInPicturePage(int width, int height, int& pageIndex, int& x, int& y) {
    using Slot = PicturePage::Slot;
    using Shelf = PicturePage::Shelf;
    // The free slot wide enough on the lowest shelf tall enough (but not far taller), in any page.
    PicturePage* bestPage = nullptr;
    Shelf* bestShelf = nullptr;
    std::size_t bestSlot = 0;
    for (auto& page : picturePages_)
        for (auto& shelf : page.shelves) {
            if (shelf.height < height || shelf.height > height + height / 2 + shelfStep) continue;
            if (bestShelf && shelf.height >= bestShelf->height) continue;
            for (std::size_t i = 0; i < shelf.slots.size(); ++i)
                if (!shelf.slots[i].used && shelf.slots[i].width >= width) {
                    bestPage = &page;
                    bestShelf = &shelf;
                    bestSlot = i;
                    break;
                }
        }
    if (!bestShelf) {
        // A new shelf below the others, in the first page with room for it.
        const int shelfHeight = std::min(picturePageSize, (height + shelfStep - 1) / shelfStep * shelfStep);
        for (auto& page : picturePages_) {
            const int top = page.shelves.empty() ? 0 : page.shelves.back().y + page.shelves.back().height;
            if (top + shelfHeight > picturePageSize) continue;
            bestPage = &page;
            break;
        }
        if (!bestPage) {
            if (picturePages_.size() >= maxPicturePages) return false;
            bestPage = &picturePages_.emplace_back();
        }
        const int top = bestPage->shelves.empty() ? 0 : bestPage->shelves.back().y + bestPage->shelves.back().height;
        bestShelf = &bestPage->shelves.emplace_back(Shelf{top, shelfHeight, {Slot{0, picturePageSize, false}}});
        bestSlot = 0;
    }
    Slot& slot = bestShelf->slots[bestSlot];
    x = slot.x;
    y = bestShelf->y;
    if (slot.width > width) bestShelf->slots.insert(bestShelf->slots.begin() + static_cast<std::ptrdiff_t>(bestSlot) + 1,
                                                    Slot{slot.x + width, slot.width - width, false});
    bestShelf->slots[bestSlot] = Slot{x, width, true};
    pageIndex = static_cast<int>(bestPage - picturePages_.data());
    return true;
}

bool FrameDrawer::placeInPicturePage(SDL_Surface* surface, Picture& out) {
    // One transparent pixel around each raster: what filtering reads beyond it stays clear.
    const int w = surface->w + 2, h = surface->h + 2;
    int index = -1, x = 0, y = 0;
    if (!reserveInPicturePage(w, h, index, x, y)) return false;
    PicturePage* page = &picturePages_[static_cast<std::size_t>(index)];
    ++page->live;
    out.page = index;
    out.atlasX = x + 1;
    out.atlasY = y + 1;
    if (!page->texture) {
        // A new page, or one whose texture went with its last raster.
        page->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, pictureAccess(), picturePageSize, picturePageSize);
        if (!page->texture) {
            forgetRaster(out);
            out.page = -1;
            return false;
        }
        SDL_SetTextureBlendMode(page->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(page->texture, SDL_ScaleModeLinear);
        page->id = nextTextureId_++;
    }
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!padded) {
        forgetRaster(out);
        out.page = -1;
        return false;
    }
    SDL_FillRect(padded, nullptr, 0);
    SDL_Rect inner{1, 1, surface->w, surface->h};
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface, nullptr, padded, &inner);
    const SDL_Rect where{x, y, w, h};
    SDL_UpdateTexture(page->texture, &where, padded->pixels, padded->pitch);
    SDL_FreeSurface(padded);
    out.texture = page->texture;
    out.textureId = page->id;
    out.sheetWidth = out.sheetHeight = picturePageSize;
    return true;
}

void FrameDrawer::forgetRaster(const Picture& raster) {
    if (raster.page >= 0) {
        PicturePage& page = picturePages_[static_cast<std::size_t>(raster.page)];
        const int x = raster.atlasX - 1, y = raster.atlasY - 1;
        for (auto& shelf : page.shelves) {
            if (shelf.y != y) continue;
            auto& slots = shelf.slots;
            auto it = std::find_if(slots.begin(), slots.end(), [&](const PicturePage::Slot& s) { return s.x == x && s.used; });
            if (it == slots.end()) break;
            it->used = false;
            // Joined with the free slots beside it.
            if (auto next = it + 1; next != slots.end() && !next->used) {
                it->width += next->width;
                it = slots.erase(next) - 1;
            }
            if (it != slots.begin() && !(it - 1)->used) {
                (it - 1)->width += it->width;
                slots.erase(it);
            }
            break;
        }
        // Empty shelves at the bottom are taken off, so that a shelf of any height can come there.
        while (!page.shelves.empty() && page.shelves.back().slots.size() == 1 && !page.shelves.back().slots.front().used)
            page.shelves.pop_back();
        // A page emptied of rasters gives its memory back.
        if (--page.live == 0) {
            SDL_DestroyTexture(page.texture);
            page.texture = nullptr;
            page.shelves.clear();
        }
        return;
    }
    if (raster.texture) SDL_DestroyTexture(raster.texture);
    scaleModes_.erase(raster.textureId);
}

FrameDrawer::TextureRegion FrameDrawer::regionOf(const Picture& picture, SDL_Rect part) {
    SDL_Rect solid = intersection(picture.solid, part);
    if (!isEmpty(solid)) solid = {solid.x - part.x, solid.y - part.y, solid.w, solid.h};
    return {picture.texture, picture.textureId, {picture.atlasX + part.x, picture.atlasY + part.y, part.w, part.h},
            picture.sheetWidth, picture.sheetHeight, picture.opaque, solid, picture.plain, picture.plainColor};
}

void FrameDrawer::startRaster(PictureSource& source, const std::string& path, int width, int height) {
    // A few at a time: each holds the picture's pixels two or three times over while it is made.
    if (source.pending.valid() || source.backgroundFailed || inFlight_.size() >= maxRastersInFlight) return;
    const bool large = 4LL * width * height >= largeRasterBytes;
    if (large && std::any_of(inFlight_.begin(), inFlight_.end(), [](const auto& job) { return job.first->pendingLarge; })) return;
    source.pending = runInBackground([bytes = source.bytes, width, height] { return decode(*bytes, true, width, height); });
    source.pendingLarge = large;
    inFlight_.emplace_back(&source, &path);
}

void FrameDrawer::collectRasters() {
    std::erase_if(inFlight_, [&](const auto& job) {
        collectRaster(*job.first, *job.second);
        return !job.first->pending.valid();
    });
}

void FrameDrawer::collectRaster(PictureSource& source, const std::string& path) {
    if (!source.pending.valid() || source.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Decoded decoded = source.pending.get();
    if (decoded.surface && 4LL * decoded.surface->w * decoded.surface->h >= largeRasterBytes) {
        // A large raster of a new size takes the place of the large ones made before it (they
        // would be freed a frame later): its texture is made without them still held.
        std::erase_if(source.rasters, [&](const Picture& raster) {
            const bool large = !raster.plain && 4LL * raster.textureWidth * raster.textureHeight >= largeRasterBytes;
            if (large) forgetRaster(raster);
            return large;
        });
    }
    Picture pic;
    if (upload(std::move(decoded), path, pic, source.tileable())) source.rasters.push_back(pic);
    else source.backgroundFailed = true;
#if defined(__GLIBC__)
    // The rasteriser's many small blocks were freed on its thread, into a heap of that thread's
    // own that glibc does not give back by itself.
    malloc_trim(0);
#endif
}

const FrameDrawer::Picture* FrameDrawer::picture(const Sprite& sprite, float drawnWidth, float drawnHeight, bool whole) {
    auto [it, fresh] = pictures_.try_emplace(sprite.path);
    PictureSource& source = it->second;
    if (whole) {
        source.drawnAsSprite = true;
    } else if (!source.drawnAsImage) {
        // An interface image draws parts of a picture: rasters kept as tiles are made again whole.
        source.drawnAsImage = true;
        std::erase_if(source.rasters, [&](const Picture& raster) {
            if (raster.tiles.empty()) return false;
            forgetRaster(raster);
            return true;
        });
    }
    const bool tileable = source.tileable();
    if (fresh || (!source.svg && source.rasters.empty() && !source.failed)) {
        auto bytes = engine_->resources().readFile(sprite.path);
        if (!bytes) {
            Log::warning("picture '" + sprite.path + "' not found in the content packs");
            source.failed = true;
        } else {
            source.svg = !isPng(*bytes);
            if (source.svg) source.bytes = std::make_shared<const std::string>(std::move(*bytes));
            Picture pic;
            // A PNG is decoded as it is, when it is drawn after a time without; its bytes are not kept.
            if (!source.svg) {
                if (upload(decode(*bytes, false, 0, 0), sprite.path, pic, tileable)) source.rasters.push_back(pic);
                else source.failed = true;
            }
        }
    }
    if (source.failed) return nullptr;
    // A PNG, or a picture of one colour: the one raster at every size.
    if (!source.svg || (!source.rasters.empty() && source.rasters.front().plain)) {
        source.rasters.front().lastUsed = frame_;
        return &source.rasters.front();
    }

    const std::string& path = it->first;
    if (!(sprite.width > 0 && sprite.height > 0)) return nullptr;
    const float s = std::max(drawnWidth / sprite.width, drawnHeight / sprite.height);
    if (!(s > 0) || !std::isfinite(s)) return nullptr;
    float limit = std::min(static_cast<float>(maxRasterSize) / sprite.width, static_cast<float>(maxRasterSize) / sprite.height);
    // A picture drawn far larger than the output (a background under a zoomed camera) shows
    // only a part of itself: its raster holds at most a few outputs' worth of pixels, enlarged
    // beyond that.
    const double most = maxRasterOutputs * view_.outputWidth * view_.outputHeight;
    limit = std::min(limit, static_cast<float>(std::sqrt(most / (static_cast<double>(sprite.width) * sprite.height))));
    const float rs = std::min(s, limit);
    // The drawn size to the nearest pixel: a raster of exactly the size drawn is copied, not scaled.
    const int wantWidth = std::max(1, static_cast<int>(std::lround(sprite.width * rs)));
    const int wantHeight = std::max(1, static_cast<int>(std::lround(sprite.height * rs)));

    Picture* best = nullptr;
    const int tolerance = std::max(1, wantWidth / 50);
    for (auto& raster : source.rasters)
        if (std::abs(raster.width - wantWidth) <= tolerance) best = &raster;
    if (!best) {
        const bool small = wantWidth * wantHeight <= smallRaster;
        if (settle_ || (source.rasters.empty() && small)) {
            // One-off frames, and small pictures seen for the first time: exactly, now.
            Picture pic;
            if (!upload(decode(*source.bytes, true, wantWidth, wantHeight), sprite.path, pic, tileable)) {
                if (source.rasters.empty()) source.failed = true;
                return source.rasters.empty() ? nullptr : &source.rasters.front();
            }
            source.requested.erase(wantWidth);
            source.rasters.push_back(pic);
            best = &source.rasters.back();
        } else if (source.rasters.empty()) {
            // A large picture seen for the first time: rasterised at its size in the background,
            // shown meanwhile from a quick raster at a quarter of it, so that no frame waits. One
            // of one colour at a quarter (a cover, a plain backdrop) is one at any size.
            Picture pic;
            if (!upload(decode(*source.bytes, true, std::max(1, wantWidth / 4), std::max(1, wantHeight / 4)), sprite.path, pic, tileable)) {
                source.failed = true;
                return nullptr;
            }
            if (!pic.plain) startRaster(source, path, wantWidth, wantHeight);
            source.rasters.push_back(pic);
            best = &source.rasters.back();
        } else {
            // A new size: rasterised in the background once it has held for some frames; until
            // then the nearest raster, scaled (larger ones scale down better).
            auto& seen = source.requested[wantWidth];
            if (seen.second + 1 < frame_) seen.first = frame_;
            seen.second = frame_;
            if (frame_ - seen.first >= settleFrames) startRaster(source, path, wantWidth, wantHeight);
            double bestScore = 0;
            for (auto& raster : source.rasters) {
                double score = std::abs(std::log(static_cast<double>(raster.width) / wantWidth));
                if (raster.width < wantWidth) score += 0.5;
                if (!best || score < bestScore) {
                    best = &raster;
                    bestScore = score;
                }
            }
        }
    }
    best->lastUsed = frame_;
    return best;
}

void FrameDrawer::evictPictures(bool all, bool making) {
    for (auto& [path, source] : pictures_) {
        std::uint64_t newest = 0;
        for (const auto& raster : source.rasters) newest = std::max(newest, raster.lastUsed);
        std::erase_if(source.rasters, [&](const Picture& raster) {
            // A picture of one colour holds no texture: it is kept.
            if (raster.plain) return false;
            const bool large = 4LL * raster.textureWidth * raster.textureHeight >= largeRasterBytes;
            // Replaced by a raster of a newer size (a camera's zoom, a character come nearer),
            // checked every frame: the old size is not held beside the new for long.
            const bool replaced = newest > raster.lastUsed + (large ? 1 : replacedFrames);
            if (!large && !all && !replaced) return false;
            // Or long unused.
            const std::uint64_t unused = !large ? unusedFrames : making ? 1 : unusedLargeFrames;
            const bool stale = raster.lastUsed + unused < frame_ || replaced;
            if (stale) forgetRaster(raster);
            return stale;
        });
        if (all) std::erase_if(source.requested, [&](const auto& entry) { return entry.second.second + 2 < frame_; });
    }
}

// ---- glyphs ---------------------------------------------------------------------------------

float FrameDrawer::layoutRun(std::string_view run, int fontSize, const std::string& font, TextDirection direction,
                             std::vector<PlacedGlyph>& placed) {
    std::string key = font;
    key += '\0';
    key += std::to_string(fontSize);
    key += direction == TextDirection::RightToLeft ? "\0r\0" : "\0l\0";
    key += run;
    auto [it, fresh] = runs_.try_emplace(std::move(key));
    LaidRun& laid = it->second;
    if (fresh) laid.width = fonts_->layout(run, fontSize, font, &laid.placed, direction);
    laid.lastUsed = frame_;
    placed = laid.placed;
    return laid.width;
}

bool FrameDrawer::placeInPage(SDL_Surface* ink, Glyph& glyph) {
    const int w = ink->w, h = ink->h;
    if (w + 2 > glyphPageSize || h + 2 > glyphPageSize) return false;
    GlyphPage* page = pages_.empty() ? nullptr : &pages_.back();
    if (page && page->shelfX + w + 1 > glyphPageSize) {
        page->shelfY += page->shelfHeight + 1;
        page->shelfX = 1;
        page->shelfHeight = 0;
    }
    if (!page || page->shelfY + h + 1 > glyphPageSize) {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, glyphPageSize, glyphPageSize);
        if (!texture) {
            Log::warning(std::string("text: cannot make a glyph texture: ") + SDL_GetError());
            return false;
        }
        std::vector<Uint32> clear(static_cast<std::size_t>(glyphPageSize) * glyphPageSize, 0x00FFFFFFu);
        SDL_UpdateTexture(texture, nullptr, clear.data(), glyphPageSize * 4);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        pages_.push_back({texture, nextTextureId_++, 1, 1, 0});
        page = &pages_.back();
    }
    const SDL_Rect where{page->shelfX, page->shelfY, w, h};
    SDL_UpdateTexture(page->texture, &where, ink->pixels, ink->pitch);
    page->shelfX += w + 1;
    page->shelfHeight = std::max(page->shelfHeight, h);
    glyph.page = static_cast<int>(pages_.size()) - 1;
    glyph.src = where;
    return true;
}

const FrameDrawer::Glyph& FrameDrawer::glyph(FontLibrary& fonts, const PlacedGlyph& placed, int labelPixelSize) {
    const int pixelSize = fonts.facePixelSize(placed.face, labelPixelSize);
    // Shaped glyphs (by index) and characters have keys of their own.
    const std::uint64_t key = (placed.shaped ? std::uint64_t{1} << 63 : 0) | (static_cast<std::uint64_t>(placed.face) << 34) |
                              (static_cast<std::uint64_t>(pixelSize) << 21) |
                              (placed.shaped ? placed.glyphIndex & 0x1FFFFFu : placed.codepoint);
    auto [it, fresh] = glyphs_.try_emplace(key);
    Glyph& g = it->second;
    if (!fresh) return g;
    // The rendered surface, and where its upper-left corner lies from the pen on the baseline.
    SDL_Surface* surface = nullptr;
    int originX = 0, originY = 0;
    if (placed.shaped) {
        const FontLibrary::GlyphInk ink = fonts.renderGlyph(placed.face, pixelSize, placed.glyphIndex);
        surface = ink.surface;
        originX = ink.left;
        originY = ink.top;
    } else {
        TTF_Font* font = fonts.sizedFont(placed.face, pixelSize);
        if (!font || placed.codepoint == ' ') return g;
        int minX = 0;
        TTF_GlyphMetrics32(font, placed.codepoint, &minX, nullptr, nullptr, nullptr, nullptr);
        SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, placed.codepoint, SDL_Color{255, 255, 255, 255});
        if (!rendered) return g;
        surface = toArgb(rendered);
        // It starts at the pen (or at the ink, when that reaches left of the pen) and at the
        // ascent line.
        originX = std::min(0, minX);
        originY = -TTF_FontAscent(font);
    }
    if (!surface) return g;
    // Keep only the inked part.
    int left = surface->w, right = -1, upper = surface->h, lower = -1;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] >> 24) == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            upper = std::min(upper, y);
            lower = std::max(lower, y);
        }
    }
    if (right >= left) {
        SDL_Surface* ink = SDL_CreateRGBSurfaceWithFormat(0, right - left + 1, lower - upper + 1, 32, SDL_PIXELFORMAT_ARGB8888);
        if (ink) {
            SDL_Rect from{left, upper, ink->w, ink->h};
            SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(surface, &from, ink, nullptr);
            if (placeInPage(ink, g)) {
                g.offsetX = originX + left;
                g.offsetY = originY + upper;
            }
            SDL_FreeSurface(ink);
        }
    }
    freeSurface(surface);
    return g;
}

}  // namespace sg
