#include "platform/sdl/frame_drawer.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <future>
#include <numbers>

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
constexpr std::size_t maxGlyphPages = 32;
constexpr int picturePageSize = 2048;
constexpr std::size_t maxPicturePages = 4;
constexpr int maxSharedRaster = 512;
// Pictures up to this many pixels are rasterised at once even the first time they are seen.
constexpr int smallRaster = 256 * 256;
constexpr int maxRasterSize = 4096;
// Frames a new drawn size of an SVG must hold before it is rasterised again at that size.
constexpr std::uint64_t settleFrames = 6;
// Rasters not drawn for this many frames are freed.
constexpr std::uint64_t unusedFrames = 600;

SDL_Color toSdl(Color c) {
    auto channel = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return {channel(c.r), channel(c.g), channel(c.b), channel(c.a)};
}

bool sameColor(SDL_Color a, SDL_Color b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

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

// Converts to ARGB8888 and tells whether every pixel is opaque.
SDL_Surface* normalise(SDL_Surface* surface, bool& opaque) {
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(surface);
    opaque = false;
    if (!converted) return nullptr;
    opaque = true;
    for (int y = 0; y < converted->h && opaque; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(converted->pixels) + y * converted->pitch);
        for (int x = 0; x < converted->w; ++x)
            if ((row[x] >> 24) != 0xFF) {
                opaque = false;
                break;
            }
    }
    return converted;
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

FrameDrawer::FrameDrawer(SDL_Renderer* renderer) : renderer_(renderer) {
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

FrameDrawer::~FrameDrawer() {
    for (auto& solid : solids_) SDL_DestroyTexture(solid.texture);
    for (auto& [path, source] : pictures_)
        if (source.pending.valid()) SDL_FreeSurface(source.pending.get().surface);
    for (auto& [path, source] : pictures_)
        for (auto& raster : source.rasters)
            if (raster.page < 0) SDL_DestroyTexture(raster.texture);
    for (auto& page : picturePages_) SDL_DestroyTexture(page.texture);
    for (auto& page : pages_) SDL_DestroyTexture(page.texture);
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
    commands_.push_back(clip);

    collectWorld(engine);
    for (Canvas* canvas : canvasesInDrawOrder(engine)) collectCanvas(canvas->gameObject());

    dropHidden();
    Command unclip;
    unclip.kind = Command::Kind::Unclip;
    commands_.push_back(unclip);
    if (frame_ % 60 == 0) evictPictures();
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
    // Whatever lies under an opaque picture that covers the whole canvas is never seen.
    std::size_t last = 0;
    for (std::size_t i = 2; i < commands_.size(); ++i)
        if (coversCanvas(commands_[i])) last = i;
    if (last > 2) commands_.erase(commands_.begin() + 2, commands_.begin() + static_cast<std::ptrdiff_t>(last));
    // Without bars the canvas covers the whole output: nothing needs clearing first.
    if (canvas.x <= 0.001f && canvas.y <= 0.001f && canvas.w >= static_cast<float>(view_.outputWidth) - 0.001f &&
        canvas.h >= static_cast<float>(view_.outputHeight) - 0.001f)
        commands_.erase(commands_.begin());
}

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

void FrameDrawer::draw() {
    for (const Command& c : commands_) {
        switch (c.kind) {
            case Command::Kind::Clear:
                SDL_RenderSetClipRect(renderer_, nullptr);
                SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderClear(renderer_);
                break;
            case Command::Kind::Clip: {
                const SDL_Rect rect{static_cast<int>(c.dst.x), static_cast<int>(c.dst.y), static_cast<int>(c.dst.w),
                                    static_cast<int>(c.dst.h)};
                SDL_RenderSetClipRect(renderer_, &rect);
                break;
            }
            case Command::Kind::Unclip:
                SDL_RenderSetClipRect(renderer_, nullptr);
                break;
            case Command::Kind::Fill:
                if (software_ && c.blend == SDL_BLENDMODE_BLEND && c.dst.w * c.dst.h > 4096) {
                    // SDL's software renderer blends a plain colour slowly; an opaque picture of
                    // the colour drawn with partial opacity takes its fast path.
                    const int x = static_cast<int>(std::lround(c.dst.x)), y = static_cast<int>(std::lround(c.dst.y));
                    const SDL_Rect rect{x, y, static_cast<int>(std::lround(c.dst.x + c.dst.w)) - x,
                                        static_cast<int>(std::lround(c.dst.y + c.dst.h)) - y};
                    if (rect.w <= 0 || rect.h <= 0) break;
                    if (SDL_Texture* solid = solidTexture(rect.w, rect.h, c.color)) {
                        SDL_SetTextureAlphaMod(solid, c.color.a);
                        SDL_RenderCopy(renderer_, solid, nullptr, &rect);
                        break;
                    }
                }
                SDL_SetRenderDrawBlendMode(renderer_, c.blend);
                SDL_SetRenderDrawColor(renderer_, c.color.r, c.color.g, c.color.b, c.color.a);
                SDL_RenderFillRectF(renderer_, &c.dst);
                break;
            case Command::Kind::Copy: {
                // Copied pixel for pixel onto whole pixels, a picture needs no filtering (and is
                // sampled faster).
                const bool exact = c.angle == 0 && c.dst.w == static_cast<float>(c.src.w) &&
                                   c.dst.h == static_cast<float>(c.src.h) && c.dst.x == std::floor(c.dst.x) &&
                                   c.dst.y == std::floor(c.dst.y);
                useScaleMode(c.texture, c.textureId, exact ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
                SDL_SetTextureBlendMode(c.texture, c.blend);
                SDL_SetTextureColorMod(c.texture, c.color.r, c.color.g, c.color.b);
                SDL_SetTextureAlphaMod(c.texture, c.color.a);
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
    lastDrawn_ = commands_;
    lastVertices_ = vertices_;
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
                                 length({quad.corner[3].x - quad.corner[0].x, quad.corner[3].y - quad.corner[0].y}));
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
    const Quad inked{{at(whole.corner, k.x0, k.y1), at(whole.corner, k.x1, k.y1), at(whole.corner, k.x1, k.y0), at(whole.corner, k.x0, k.y0)}};
    const TextureRegion region = regionOf(picture, {0, 0, picture.textureWidth, picture.textureHeight});
    emitQuad(&region, inked, color);
}

// ---- interface --------------------------------------------------------------------------------

void FrameDrawer::collectCanvas(GameObject& canvasObject) {
    walkActive(canvasObject, [&](GameObject& o) {
        for (std::size_t k = 0; k < o.componentCount(); ++k) {
            Component* c = o.component(k);
            if (auto* image = dynamic_cast<Image*>(c)) emitImage(*image);
            else if (auto* text = dynamic_cast<Text*>(c)) emitText(*text);
        }
    });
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
        return SDL_Vertex{toPixels(f.x, f.y), color, uv};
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
    const int size = std::max(1, text.fontSize);
    const float ascent = fonts_->ascent(size, text.font);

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
        const float width = fonts_->layout(run, size, text.font, &placed, row.direction);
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
    result.surface = normalise(surface, result.opaque);
    if (!result.surface) {
        result.error = std::string("cannot be converted: ") + SDL_GetError();
        return result;
    }
    result.width = result.surface->w;
    result.height = result.surface->h;
    if (result.opaque) return result;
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
    if (static_cast<long long>(w) * h > static_cast<long long>(full->w) * full->h * 8 / 10) return result;
    SDL_Surface* cropped = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!cropped) return result;
    SDL_Rect from{left, top, w, h};
    SDL_SetSurfaceBlendMode(full, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(full, &from, cropped, nullptr);
    result.crop = {static_cast<float>(left) / full->w, static_cast<float>(top) / full->h,
                   static_cast<float>(right + 1) / full->w, static_cast<float>(bottom + 1) / full->h};
    SDL_FreeSurface(full);
    result.surface = cropped;
    return result;
}

bool FrameDrawer::upload(Decoded decoded, const std::string& path, Picture& out) {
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
    out.lastUsed = frame_;
    // Opaque pictures keep a texture of their own: drawn without blending, a page's transparent
    // gaps would darken their edges.
    const bool shared = !decoded.opaque && decoded.surface->w <= maxSharedRaster && decoded.surface->h <= maxSharedRaster &&
                        placeInPicturePage(decoded.surface, out);
    if (!shared) {
        out.texture = SDL_CreateTextureFromSurface(renderer_, decoded.surface);
        out.textureId = out.id;
        out.sheetWidth = out.textureWidth;
        out.sheetHeight = out.textureHeight;
    }
    SDL_FreeSurface(decoded.surface);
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

bool FrameDrawer::placeInPicturePage(SDL_Surface* surface, Picture& out) {
    // One transparent pixel around each raster: what filtering reads beyond it stays clear.
    const int w = surface->w + 2, h = surface->h + 2;
    PicturePage* page = nullptr;
    for (auto& candidate : picturePages_) {
        if (candidate.live == 0) candidate.shelfX = candidate.shelfY = candidate.shelfHeight = 0;  // emptied: reused
        if (candidate.shelfX + w > picturePageSize) {
            candidate.shelfY += candidate.shelfHeight;
            candidate.shelfX = 0;
            candidate.shelfHeight = 0;
        }
        if (candidate.shelfY + h <= picturePageSize) {
            page = &candidate;
            break;
        }
    }
    if (!page) {
        if (picturePages_.size() >= maxPicturePages) return false;
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, picturePageSize, picturePageSize);
        if (!texture) return false;
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
        picturePages_.push_back({texture, nextTextureId_++, 0, 0, 0, 0});
        page = &picturePages_.back();
    }
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!padded) return false;
    SDL_FillRect(padded, nullptr, 0);
    SDL_Rect inner{1, 1, surface->w, surface->h};
    SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
    SDL_BlitSurface(surface, nullptr, padded, &inner);
    const SDL_Rect where{page->shelfX, page->shelfY, w, h};
    SDL_UpdateTexture(page->texture, &where, padded->pixels, padded->pitch);
    SDL_FreeSurface(padded);
    page->shelfX += w;
    page->shelfHeight = std::max(page->shelfHeight, h);
    ++page->live;
    out.texture = page->texture;
    out.textureId = page->id;
    out.page = static_cast<int>(page - picturePages_.data());
    out.atlasX = where.x + 1;
    out.atlasY = where.y + 1;
    out.sheetWidth = out.sheetHeight = picturePageSize;
    return true;
}

void FrameDrawer::forgetRaster(const Picture& raster) {
    if (raster.page >= 0) {
        --picturePages_[static_cast<std::size_t>(raster.page)].live;
        return;
    }
    SDL_DestroyTexture(raster.texture);
    scaleModes_.erase(raster.textureId);
}

FrameDrawer::TextureRegion FrameDrawer::regionOf(const Picture& picture, SDL_Rect part) {
    return {picture.texture, picture.textureId, {picture.atlasX + part.x, picture.atlasY + part.y, part.w, part.h},
            picture.sheetWidth, picture.sheetHeight, picture.opaque};
}

void FrameDrawer::startRaster(PictureSource& source, int width, int height) {
    if (source.pending.valid() || source.backgroundFailed) return;
    source.pending = runInBackground([bytes = source.bytes, width, height] { return decode(*bytes, true, width, height); });
}

void FrameDrawer::collectRaster(PictureSource& source, const std::string& path) {
    if (!source.pending.valid() || source.pending.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
    Picture pic;
    if (upload(source.pending.get(), path, pic)) source.rasters.push_back(pic);
    else source.backgroundFailed = true;
}

const FrameDrawer::Picture* FrameDrawer::picture(const Sprite& sprite, float drawnWidth, float drawnHeight) {
    auto [it, fresh] = pictures_.try_emplace(sprite.path);
    PictureSource& source = it->second;
    if (fresh) {
        auto bytes = engine_->resources().readFile(sprite.path);
        if (!bytes) {
            Log::warning("picture '" + sprite.path + "' not found in the content packs");
            source.failed = true;
        } else {
            source.svg = !isPng(*bytes);
            if (source.svg) source.bytes = std::make_shared<const std::string>(std::move(*bytes));
            Picture pic;
            // A PNG is decoded once, as it is; its bytes are not kept.
            if (!source.svg) {
                if (upload(decode(*bytes, false, 0, 0), sprite.path, pic)) source.rasters.push_back(pic);
                else source.failed = true;
            }
        }
    }
    if (source.failed) return nullptr;
    if (!source.svg) {
        source.rasters.front().lastUsed = frame_;
        return &source.rasters.front();
    }

    collectRaster(source, sprite.path);
    if (!(sprite.width > 0 && sprite.height > 0)) return nullptr;
    const float s = std::max(drawnWidth / sprite.width, drawnHeight / sprite.height);
    if (!(s > 0) || !std::isfinite(s)) return nullptr;
    const float limit = std::min(static_cast<float>(maxRasterSize) / sprite.width, static_cast<float>(maxRasterSize) / sprite.height);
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
            if (!upload(decode(*source.bytes, true, wantWidth, wantHeight), sprite.path, pic)) {
                if (source.rasters.empty()) source.failed = true;
                return source.rasters.empty() ? nullptr : &source.rasters.front();
            }
            source.requested.erase(wantWidth);
            source.rasters.push_back(pic);
            best = &source.rasters.back();
        } else if (source.rasters.empty()) {
            // A large picture seen for the first time: rasterised at its size in the background,
            // shown meanwhile from a quick raster at a quarter of it, so that no frame waits.
            startRaster(source, wantWidth, wantHeight);
            Picture pic;
            if (!upload(decode(*source.bytes, true, std::max(1, wantWidth / 4), std::max(1, wantHeight / 4)), sprite.path, pic)) {
                source.failed = true;
                return nullptr;
            }
            source.rasters.push_back(pic);
            best = &source.rasters.back();
        } else {
            // A new size: rasterised in the background once it has held for some frames; until
            // then the nearest raster, scaled (larger ones scale down better).
            auto& seen = source.requested[wantWidth];
            if (seen.second + 1 < frame_) seen.first = frame_;
            seen.second = frame_;
            if (frame_ - seen.first >= settleFrames) startRaster(source, wantWidth, wantHeight);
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

void FrameDrawer::evictPictures() {
    for (auto& [path, source] : pictures_) {
        std::uint64_t newest = 0;
        for (const auto& raster : source.rasters) newest = std::max(newest, raster.lastUsed);
        std::erase_if(source.rasters, [&](const Picture& raster) {
            // Long unused, or replaced by a raster of a newer size.
            const bool stale = raster.lastUsed + unusedFrames < frame_ || (newest > raster.lastUsed + 60);
            if (stale) forgetRaster(raster);
            return stale;
        });
        std::erase_if(source.requested, [&](const auto& entry) { return entry.second.second + 2 < frame_; });
    }
}

// ---- glyphs ---------------------------------------------------------------------------------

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

const FrameDrawer::Glyph& FrameDrawer::glyph(FontLibrary& fonts, const PlacedGlyph& placed, int pixelSize) {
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
        bool opaque = false;
        surface = normalise(rendered, opaque);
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
    SDL_FreeSurface(surface);
    return g;
}

}  // namespace sg
