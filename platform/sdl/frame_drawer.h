#pragma once
// Draws what the engine's objects show onto an SDL renderer: world sprites through the
// orthographic camera, far to near, then the interface canvases by sorting order, each in
// hierarchy order. The canvas (720 x 1280 units) is scaled to fit the output and centred,
// with black bars where the output's shape differs.
//
// A frame is first collected into draw commands, then issued; a frame whose commands equal
// the last drawn one's need not be drawn again. Pictures and glyphs are cached textures:
// PNG decoded once, SVG rasterised at the size it is drawn (re-rasterised when that size has
// settled at a new value; while it changes, the nearest raster is scaled), glyphs in atlas
// pages per font and pixel size. In running frames, large SVGs are rasterised on a thread
// (a quick coarse raster stands in for the first frames), so that no frame waits for one;
// one-off frames (screenshots) rasterise everything exactly before drawing.

#include <SDL.h>

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"

namespace sg {

class Engine;
class FontLibrary;
class GameObject;
struct PlacedGlyph;
class Image;
class Sprite;
class SdlTextMetrics;
class SpriteRenderer;
class Text;

// Where the canvas lands in an output of some pixel size.
struct CanvasView {
    float x = 0, y = 0;  // pixel position of the canvas's upper-left corner
    float scale = 1;     // pixels per canvas unit
    int outputWidth = 0, outputHeight = 0;
    static CanvasView fit(int outputWidth, int outputHeight);
    [[nodiscard]] SDL_FPoint toPixels(Vec2 canvas) const;
    [[nodiscard]] Vec2 toCanvas(float px, float py) const;
};

class FrameDrawer {
public:
    explicit FrameDrawer(SDL_Renderer* renderer);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // Collects the frame for an output of width x height pixels. With `settle`, every picture
    // is rasterised at exactly its drawn size now (one-off frames such as screenshots).
    void build(Engine& engine, int width, int height, bool settle);
    // Whether the collected frame equals the last one drawn.
    [[nodiscard]] bool unchanged() const;
    void draw();
    // The next frame counts as changed (the output was resized, exposed or lost).
    void invalidate() { lastDrawn_.clear(); lastVertices_.clear(); }

    [[nodiscard]] std::size_t commandCount() const { return commands_.size(); }

private:
    struct Command {
        enum class Kind : std::uint8_t { Clear, Clip, Unclip, Fill, Copy, Geometry };
        Kind kind = Kind::Clear;
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        SDL_RendererFlip flip = SDL_FLIP_NONE;
        SDL_Color color{255, 255, 255, 255};
        std::uint64_t textureId = 0;  // 0: no texture
        SDL_Texture* texture = nullptr;
        SDL_Rect src{0, 0, 0, 0};
        SDL_FRect dst{0, 0, 0, 0};
        double angle = 0;
        int firstVertex = 0, vertexCount = 0;
        bool operator==(const Command& o) const;
    };
    struct Quad {
        SDL_FPoint corner[4];  // lower-left, lower-right, upper-right, upper-left of the picture
    };
    // A texture region to draw with: the whole picture, or a glyph in an atlas page.
    struct TextureRegion {
        SDL_Texture* texture = nullptr;
        std::uint64_t id = 0;
        SDL_Rect src{0, 0, 0, 0};
        int textureWidth = 0, textureHeight = 0;
        bool opaque = false;
    };

    void collectWorld(Engine& engine);
    void collectCanvas(GameObject& canvasObject);
    void emitImage(const Image& image);
    void emitText(Text& text);
    void emitSprite(const SpriteRenderer& sprite, const Vec2& cameraPosition, float unitsPerWorldUnit);
    // A picture over a quad: straight, rotated or mirrored copies when the quad is a
    // rectangle, triangles otherwise.
    void emitQuad(const TextureRegion* region, const Quad& quad, SDL_Color color);
    void emitTriangles(const TextureRegion* region, const std::vector<SDL_Vertex>& vertices);
    // Leaves out what an opaque full-canvas picture hides, and the clear when there are no bars.
    void dropHidden();
    SDL_Texture* solidTexture(int width, int height, SDL_Color color);
    // Sets a texture's filtering when it changes (textures start linear).
    void useScaleMode(SDL_Texture* texture, std::uint64_t id, SDL_ScaleMode mode);

    // ---- pictures ----
    // The inked part of a picture, as fractions of the whole (x from the left, y from the top):
    // transparent borders are cut off the texture, so that they cost nothing to draw.
    struct Crop {
        float x0 = 0, y0 = 0, x1 = 1, y1 = 1;
    };
    // A raster of a picture: a texture of its own, or a place in a shared page (small pictures,
    // so that the many parts of the characters are drawn from a few textures: switching
    // textures is what costs most on software GL).
    struct Picture {
        SDL_Texture* texture = nullptr;  // its own, or the page's
        std::uint64_t id = 0;            // this raster
        std::uint64_t textureId = 0;     // the texture drawn from
        int width = 0, height = 0;       // the whole raster
        int textureWidth = 0, textureHeight = 0;  // the inked part, as stored
        int page = -1, atlasX = 0, atlasY = 0;    // where it is stored in a shared page
        int sheetWidth = 0, sheetHeight = 0;      // the size of the texture drawn from
        Crop crop;
        bool opaque = false;
        std::uint64_t lastUsed = 0;
    };
    struct PicturePage {
        SDL_Texture* texture = nullptr;
        std::uint64_t id = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
        int live = 0;  // rasters stored in it
    };
    struct Decoded {
        SDL_Surface* surface = nullptr;  // ARGB8888, cropped
        int width = 0, height = 0;       // before cropping
        Crop crop;
        bool opaque = false;
        std::string error;
    };
    struct PictureSource {
        bool svg = false;
        bool failed = false;
        bool backgroundFailed = false;
        std::shared_ptr<const std::string> bytes;  // SVG text, kept for re-rasterising
        std::vector<Picture> rasters;
        std::unordered_map<int, std::pair<std::uint64_t, std::uint64_t>> requested;  // width -> first, last frame
        std::future<Decoded> pending;  // a raster being made in the background
    };
    const Picture* picture(const Sprite& sprite, float drawnWidth, float drawnHeight);
    // A picture over the whole quad, drawn as its inked part.
    void emitPicture(const Picture& picture, const Quad& whole, SDL_Color color);
    // Decoding touches no renderer, so it may run on another thread; upload makes the texture.
    static Decoded decode(const std::string& bytes, bool svg, int width, int height);
    bool upload(Decoded decoded, const std::string& path, Picture& out);
    void startRaster(PictureSource& source, int width, int height);
    void collectRaster(PictureSource& source, const std::string& path);
    bool placeInPicturePage(SDL_Surface* surface, Picture& out);
    void forgetRaster(const Picture& raster);
    // Part of a raster (in its own pixels) as a region of the texture it is drawn from.
    [[nodiscard]] static TextureRegion regionOf(const Picture& picture, SDL_Rect part);
    void evictPictures();

    // ---- glyphs ----
    struct Glyph {
        int page = -1;  // -1: nothing to draw (blank)
        SDL_Rect src{0, 0, 0, 0};
        int offsetX = 0, offsetY = 0;  // ink's upper-left from the pen on the baseline, pixels, y down
    };
    struct GlyphPage {
        SDL_Texture* texture = nullptr;
        std::uint64_t id = 0;
        int shelfX = 0, shelfY = 0, shelfHeight = 0;
    };
    const Glyph& glyph(FontLibrary& fonts, const PlacedGlyph& placed, int pixelSize);
    bool placeInPage(SDL_Surface* ink, Glyph& glyph);

    struct Solid {
        SDL_Texture* texture;
        int width, height;
        SDL_Color color;
        std::uint64_t lastUsed;
    };

    SDL_Renderer* renderer_;
    bool software_ = false;  // SDL's software renderer: plain colours blended through solids_
    std::vector<Solid> solids_;
    std::unordered_map<std::uint64_t, SDL_ScaleMode> scaleModes_;  // by texture id; shared pages stay linear
    CanvasView view_;
    std::uint64_t frame_ = 0;
    std::uint64_t nextTextureId_ = 1;
    bool settle_ = false;
    Engine* engine_ = nullptr;       // during build()
    FontLibrary* fonts_ = nullptr;   // the engine's fonts, or ownMetrics_'s
    std::unique_ptr<SdlTextMetrics> ownMetrics_;
    std::vector<Command> commands_, lastDrawn_;
    std::vector<SDL_Vertex> vertices_, lastVertices_;
    std::unordered_map<std::string, PictureSource> pictures_;
    std::vector<PicturePage> picturePages_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::vector<GlyphPage> pages_;
};

}  // namespace sg
