#pragma once
// Draws what the engine's objects show onto an SDL renderer: world sprites through the
// orthographic camera, far to near, then the interface canvases by sorting order, each in
// hierarchy order. The canvas (720 x 1280 units) is scaled to fit the output and centred,
// with black bars where the output's shape differs.
//
// A frame is first collected into draw commands, then issued; a frame whose commands equal
// the last drawn one's need not be drawn again, and of one that differs only the parts that
// changed are drawn again (the commands that differ from the last drawn frame's, less what
// opaque pictures above them hide, give a few damaged rectangles; everything that touches
// them is drawn again, clipped to them). Where the output does not keep its pixels between
// frames (a window's back buffer), the frame is kept in a texture of the output's size and
// copied out. Pictures and glyphs are cached textures: PNG decoded once, SVG rasterised at
// the size it is drawn (re-rasterised when that size has settled at a new value; while it
// changes, the nearest raster is scaled; at most a few outputs' worth of pixels), a picture of
// one colour as a fill, glyphs in atlas pages per font and pixel size; what is not drawn for a
// while is freed. In running frames, large SVGs are rasterised on a thread (a quick coarse
// raster stands in for the first frames), so that no frame waits for one; one-off frames
// (screenshots) rasterise everything exactly before drawing.

#include <SDL.h>

#include <cstdint>
#include <future>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/sdl/turned_pixels.h"
#include "platform/text_direction.h"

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
    // Whether what was drawn stays in the output until drawn over (a surface in memory), or is
    // lost when it is shown (a window's back buffer).
    enum class Output { Kept, Presented };
    FrameDrawer(SDL_Renderer* renderer, Output output);
    ~FrameDrawer();
    FrameDrawer(const FrameDrawer&) = delete;
    FrameDrawer& operator=(const FrameDrawer&) = delete;

    // Collects the frame for an output of width x height pixels. With `settle`, every picture
    // is rasterised at exactly its drawn size now (one-off frames such as screenshots).
    void build(Engine& engine, int width, int height, bool settle);
    // Whether the collected frame equals the last one drawn.
    [[nodiscard]] bool unchanged() const;
    // Draws what differs from the last drawn frame (with Output::Presented, into the kept frame,
    // which is then copied to the output); false when no pixel differs (the commands that
    // changed are hidden).
    bool draw();
    // The next frame is drawn whole (the output was resized, exposed or lost).
    void invalidate() { lastDrawn_.clear(); lastVertices_.clear(); }

    [[nodiscard]] std::size_t commandCount() const { return commands_.size(); }
    // The output's pixels the last draw() drew again (the whole output for a frame drawn whole).
    [[nodiscard]] long long damagedPixels() const { return damagedPixels_; }
    // Bytes of the textures held for pictures, glyphs and the kept frame.
    [[nodiscard]] long long textureBytes() const;
    // What those bytes are, largest first, one "KiB what" line each (for memory figures).
    [[nodiscard]] std::string textureInventory() const;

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
        // Output pixels the command paints over wholly opaque (what lies below is not seen);
        // it follows from the fields above.
        SDL_Rect cover{0, 0, 0, 0};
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
        SDL_Rect solid{0, 0, 0, 0};  // a wholly opaque part, in pixels of src
        bool plain = false;          // one colour all over: drawn as a fill of plainColor
        SDL_Color plainColor{0, 0, 0, 0};
    };
    // Where a command touches the output, and where it hides what is below, within its clip.
    struct Footprint {
        SDL_Rect touched{0, 0, 0, 0};
        SDL_Rect covered{0, 0, 0, 0};
    };

    // The rectangles of the output that differ between the last drawn frame and this one.
    [[nodiscard]] std::vector<SDL_Rect> damage() const;
    // The output pixels a command can touch: its bounds within the clip it is drawn under.
    void measureAreas(const std::vector<Command>& commands, const std::vector<SDL_Vertex>& vertices,
                      std::vector<Footprint>& areas) const;
    [[nodiscard]] bool sameCommand(const Command& a, const std::vector<SDL_Vertex>& av, const Command& b,
                                   const std::vector<SDL_Vertex>& bv) const;
    // Issues the commands that touch `region`, clipped to it.
    void drawRegion(const SDL_Rect& region);
    // Whether a command draws the same pixels under any clip as where it is drawn whole.
    [[nodiscard]] bool cutExactly(const Command& c) const;
    // Issues a command within one piece of it, the part of it that is wholly opaque
    // (`covered`) without blending.
    void issueCut(const Command& c, const SDL_Rect& covered, const SDL_Rect& piece);
    void issue(const Command& c);
    // A turned picture with SDL's software renderer in running frames: from a copy kept while
    // it stays turned the same way, else from a copy made for this frame alone (pictures whose
    // pixels cannot be read: a copy made by SDL, or two triangles).
    void copyTurned(const Command& c);
    struct TurnKey {
        std::uint64_t textureId;
        SDL_Rect src;
        float width, height;
        double angle;
        SDL_RendererFlip flip;
        std::uint32_t tint;  // the picture's tint, red, green and blue, made part of the copy
        bool operator<(const TurnKey& o) const;
    };
    struct Turned {
        SDL_Texture* texture;
        int width, height;
        std::uint64_t lastUsed;
        std::uint64_t id;  // a texture id of its own where it is drawn as a picture (mirrored ones), else 0
    };
    // Room for one more kept turned or mirrored copy of width x height: false when the copies
    // drawn in this frame fill it.
    bool makeRoomForTurned(int width, int height);
    void dropTurned(const Turned& turned);
    // A new width x height target texture holding c's picture copied unblended at `at`, turned
    // by `angle`, flipped and tinted as c is (nullptr when SDL cannot make one). A tinted copy
    // drawn untinted takes SDL's fast blending path, which a tinted picture misses.
    SDL_Texture* copyIntoNewTexture(const Command& c, int width, int height, const SDL_FRect& at, double angle);
    // c's picture drawn as `how` says into the upper-left width x height of `into`, or of a new
    // texture when `into` is null, from the picture's pixels (software renderer: its textures
    // are readable); nullptr when they cannot be read.
    SDL_Texture* turnedPixels(const Command& c, const TurnedDrawing& how, int width, int height, SDL_Texture* into);
    // A texture of at least width x height for a turned copy drawn once (a swinging limb): one
    // not yet used in this frame (once they hold a quarter of an output's pixels, any), kept for
    // the frames after, made anew only when none is large enough (then replacing smaller ones).
    SDL_Texture* scratchTexture(int width, int height);
    struct Scratch {
        SDL_Texture* texture;
        int width, height;
        std::uint64_t lastUsed;
    };
    std::vector<Scratch> scratch_;
    // This frame's copies in scratch textures, each of the part of its box a clip left showing
    // (output pixels), held at the scratch's upper-left.
    struct TurnedOnce {
        SDL_Texture* texture;
        SDL_Rect shown;
    };
    std::map<TurnKey, TurnedOnce> turnedOnce_;
    long long smoothPixels_ = 0;                   // ... the pixels of those sampled smoothly
    // How picture textures are made: with SDL's software renderer, streaming, so that their
    // pixels can be read for turned and mirrored copies.
    [[nodiscard]] SDL_TextureAccess pictureAccess() const {
        return software_ ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC;
    }
    // A texture of a picture's own from an ARGB8888 surface, made as pictureAccess() says.
    SDL_Texture* pictureTexture(SDL_Surface* surface);
    // With SDL's software renderer, a picture drawn mirrored and not turned: kept mirrored
    // (nullptr when there is no room).
    const Turned* mirrored(const Command& c);
    static constexpr std::size_t maxTurned = 256;
    static constexpr int maxTurnsMadePerFrame = 4;
    int turnsMade_ = 0;
    // The texture the frame is kept in (Output::Presented), made at the output's size.
    bool keepFrame();

    void collectWorld(Engine& engine);
    void collectCanvas(GameObject& canvasObject);
    // An interface object and its children, drawn within `clip` (pixels); a RectMask narrows it.
    void collectInterface(GameObject& object, const SDL_FRect& clip);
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
        SDL_Rect solid{0, 0, 0, 0};  // a wholly opaque part of the stored pixels
        bool plain = false;          // one colour all over, stored as a single pixel
        SDL_Color plainColor{0, 0, 0, 0};
        std::uint64_t lastUsed = 0;
        // A large picture mostly transparent (sparkles, rain over the whole stage) keeps only
        // the tiles of it that hold ink, side by side in its texture, each with a border of
        // the pixels around it (what filtering reads beyond it), and is drawn tile by tile.
        struct Tile {
            SDL_Rect part{0, 0, 0, 0};  // in the inked part's pixels
            int sheetX = 0, sheetY = 0;  // where that part lies in the texture
        };
        std::vector<Tile> tiles;
    };
    // A shared page is cut into shelves (rows) of slots; a freed slot is used again by a
    // raster of about its shelf's height, and joined with free slots beside it.
    struct PicturePage {
        struct Slot {
            int x = 0, width = 0;
            bool used = false;
        };
        struct Shelf {
            int y = 0, height = 0;
            std::vector<Slot> slots;  // left to right, covering the page's width
        };
        SDL_Texture* texture = nullptr;
        std::uint64_t id = 0;
        std::vector<Shelf> shelves;  // top to bottom
        int live = 0;  // rasters stored in it
    };
    struct Decoded {
        SDL_Surface* surface = nullptr;  // ARGB8888, cropped
        int width = 0, height = 0;       // before cropping
        Crop crop;
        bool opaque = false;
        SDL_Rect solid{0, 0, 0, 0};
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
        bool pendingLarge = false;     // ... of a large raster
        // Drawn by sprites (whole) only, never by an interface image (which draws parts of it):
        // its rasters may be kept as tiles.
        bool drawnAsSprite = false, drawnAsImage = false;
        [[nodiscard]] bool tileable() const { return drawnAsSprite && !drawnAsImage; }
    };
    // The raster to draw a picture with at about that size; `whole`: drawn whole by a sprite.
    const Picture* picture(const Sprite& sprite, float drawnWidth, float drawnHeight, bool whole = false);
    // A picture over the whole quad, drawn as its inked part.
    void emitPicture(const Picture& picture, const Quad& whole, SDL_Color color);
    // Decoding touches no renderer, so it may run on another thread; upload makes the texture.
    static Decoded decode(const std::string& bytes, bool svg, int width, int height);
    // Makes the texture of a raster; with `tileable`, a large one mostly transparent as tiles.
    bool upload(Decoded decoded, const std::string& path, Picture& out, bool tileable = false);
    // The tiles of a surface that hold ink, packed into a new surface (null when they are not
    // much smaller than the whole).
    static SDL_Surface* packInkedTiles(const SDL_Surface* surface, std::vector<Picture::Tile>& tiles);
    void startRaster(PictureSource& source, const std::string& path, int width, int height);
    void collectRaster(PictureSource& source, const std::string& path);
    // Uploads the background rasters that are ready.
    void collectRasters();
    bool placeInPicturePage(SDL_Surface* surface, Picture& out);
    // A place of width x height pixels in a page (its upper-left corner), or false when no
    // page has one and no more pages may be made.
    bool reserveInPicturePage(int width, int height, int& page, int& x, int& y);
    void forgetRaster(const Picture& raster);
    // Part of a raster (in its own pixels) as a region of the texture it is drawn from.
    [[nodiscard]] static TextureRegion regionOf(const Picture& picture, SDL_Rect part);
    // Frees the rasters no longer drawn: large ones (backgrounds, full-screen panels) a while
    // after they were last drawn, or with `making` (another large one is about to be made) as
    // soon as a frame has gone by without them, so that the old and the new picture of a change
    // are not held together; with `all`, also the small ones long unused.
    void evictPictures(bool all, bool making = false);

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
    // A glyph of a label drawn at that pixel size (the face's family may draw it larger or smaller).
    const Glyph& glyph(FontLibrary& fonts, const PlacedGlyph& placed, int labelPixelSize);
    // The glyphs of a run of text as the font library lays them out, remembered while drawn:
    // labels mostly show the same text frame after frame.
    float layoutRun(std::string_view run, int fontSize, const std::string& font, TextDirection direction,
                    std::vector<PlacedGlyph>& placed);
    struct LaidRun {
        std::vector<PlacedGlyph> placed;
        float width = 0;
        std::uint64_t lastUsed = 0;
    };
    bool placeInPage(SDL_Surface* ink, Glyph& glyph);

    struct Solid {
        SDL_Texture* texture;
        int width, height;
        SDL_Color color;
        std::uint64_t lastUsed;
    };

    SDL_Renderer* renderer_;
    Output output_;
    SDL_Texture* kept_ = nullptr;  // Output::Presented: the frame, drawn into and copied out
    int keptWidth_ = 0, keptHeight_ = 0;
    bool keepFailed_ = false;  // no render targets: every frame is drawn whole
    long long damagedPixels_ = 0;
    bool software_ = false;  // SDL's software renderer: plain colours blended through solids_
    std::vector<Solid> solids_;
    std::unordered_map<std::uint64_t, SDL_ScaleMode> scaleModes_;  // by texture id; shared pages stay linear
    CanvasView view_;
    SDL_FRect canvasClip_{0, 0, 0, 0};  // the canvas's own area in the output, pixels
    std::uint64_t frame_ = 0;
    std::uint64_t nextTextureId_ = 1;
    bool settle_ = false;
    Engine* engine_ = nullptr;       // during build()
    FontLibrary* fonts_ = nullptr;   // the engine's fonts, or ownMetrics_'s
    std::unique_ptr<SdlTextMetrics> ownMetrics_;
    std::vector<Command> commands_, lastDrawn_;
    std::vector<SDL_Vertex> vertices_, lastVertices_;
    std::vector<Footprint> areas_, lastAreas_;  // by command, see measureAreas()
    SDL_Rect clip_{0, 0, 0, 0};  // the clip drawRegion() has set
    std::vector<SDL_Rect> pieces_;  // drawRegion(): the parts left to draw of partly hidden commands
    std::vector<int> pieceStart_;   // ... where each command's begin
    // Software renderer: turned pictures kept while they stay turned the same way, mirrored
    // ones while they are drawn, and the turns drawn in the last frame and in this one.
    std::map<TurnKey, Turned> turned_;
    std::set<TurnKey> turnedBefore_, turnedNow_;
    std::unordered_map<std::string, PictureSource> pictures_;
    std::vector<std::pair<PictureSource*, const std::string*>> inFlight_;  // rasters being made, and their paths
    std::vector<PicturePage> picturePages_;
    std::unordered_map<std::uint64_t, Glyph> glyphs_;
    std::unordered_map<std::string, LaidRun> runs_;  // by font, size and text
    std::vector<GlyphPage> pages_;
};

}  // namespace sg
