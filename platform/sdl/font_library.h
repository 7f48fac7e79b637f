#pragma once
// The fonts of the SDL backend: families found by the platform's font finder (fontconfig on the
// desktop, the page's own fonts in the browser), opened with SDL_ttf, and
// the glyph layout both the text metrics and the renderer use, so that what is measured is
// exactly what is drawn.
//
// Layout is done in canvas units from advances read at a large reference size and scaled
// linearly: widths do not depend on the window's scale, and a headless run measures the same
// rows as any window. A character is drawn by the first font of the label's chain that has a
// glyph for it (the label's own font, then the pack's families in order). A family may be
// drawn larger or smaller than the label's size (FontFamily::scale): its advances, row height,
// ascent and glyphs all follow, in the layout and in drawing alike.
//
// A row is drawn in the order of the bidirectional algorithm (text_direction.h). Left-to-right
// runs (and text already in drawing order) are laid out character by character, except that a
// letter and the marks after it are placed together by HarfBuzz; right-to-left runs are shaped
// by HarfBuzz with the font's own tables (joined letter forms, ligatures, marks placed on their
// letters). Shaped glyphs are rasterised by index with FreeType.

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <SDL_ttf.h>

#include "platform/sdl/font_finder.h"
#include "platform/text_direction.h"
#include "platform/text_metrics.h"

struct hb_buffer_t;
struct hb_font_t;
struct FT_FaceRec_;
struct FT_LibraryRec_;

namespace sg {

struct PlacedGlyph {
    std::uint32_t codepoint = 0;  // the character drawn (for a shaped glyph, its cluster's first)
    int face = -1;                // -1: a control character, or no font at all (nothing is drawn)
    float x = 0;                  // pen position in canvas units from the left end of the row
    float y = 0;                  // raised by this much, in canvas units (marks on their letters)
    bool shaped = false;          // drawn by glyph index rather than by character
    std::uint32_t glyphIndex = 0;  // the face's glyph, for a shaped one
};

class FontLibrary {
public:
    // Without a finder, the platform's (makeSystemFontFinder).
    explicit FontLibrary(std::unique_ptr<FontFinder> finder = nullptr);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The families every label falls back through, in order. They are looked up when first
    // needed; families that are not installed are reported and left out, and with none left,
    // the finder's fallback (fontconfig's sans-serif) stands in.
    void useFamilies(const std::vector<FontFamily>& families);
    [[nodiscard]] const std::vector<FontFamily>& families() const { return familyNames_; }

    // Lays a row of text (UTF-8, no line feeds) of a paragraph of that direction out at a font
    // size in canvas units, glyphs from left to right; returns its width. `font` names the
    // label's own family ("" for none).
    float layout(std::string_view utf8, int fontSize, std::string_view font, std::vector<PlacedGlyph>* out,
                 TextDirection direction = TextDirection::LeftToRight);
    // Whether a font of the label's chain has a glyph for the character (one that has none is
    // drawn as the first font's missing-glyph box).
    [[nodiscard]] bool hasGlyph(std::uint32_t codepoint, std::string_view font);
    // Characters that only steer direction, joining or line breaking (and control characters):
    // they take no room and show nothing, whatever the fonts have.
    [[nodiscard]] static bool drawsNothing(std::uint32_t codepoint);
    [[nodiscard]] float lineHeight(int fontSize, std::string_view font);
    [[nodiscard]] float ascent(int fontSize, std::string_view font);
    // Row height and ascent for a text: the first font of the label's chain gives its rows
    // (its ascent and line spacing); glyphs that later fonts of the chain draw make the rows as
    // much higher as their ink reaches, marks included, with a little room. A fallback face's
    // own ascent and descent are not taken: many Arabic faces declare about two ems between
    // them, for stacks of marks few texts have, and rows that high would make best fit shrink
    // the text to half the size of the Latin text beside it.
    [[nodiscard]] LineMetrics lineMetrics(std::string_view utf8, int fontSize, std::string_view font);

    // The pixel size a face's glyphs are drawn at in a label drawn at `pixelSize`: its family's
    // scale applied.
    [[nodiscard]] int facePixelSize(int face, int pixelSize) const;
    // The face at a pixel size, for drawing; null when it cannot be opened.
    TTF_Font* sizedFont(int face, int pixelSize);
    // A glyph of a face by index at a pixel size, for drawing shaped glyphs: white, its
    // coverage as alpha (ARGB8888; the caller frees it), with the position of its upper-left
    // corner from the pen on the baseline in pixels, y down. No surface: nothing to draw.
    struct GlyphInk {
        SDL_Surface* surface = nullptr;
        int left = 0, top = 0;
    };
    GlyphInk renderGlyph(int face, int pixelSize, std::uint32_t glyphIndex);
    [[nodiscard]] std::size_t faceCount() const { return faces_.size(); }
    [[nodiscard]] const std::string& faceFile(int face) const { return faces_[static_cast<std::size_t>(face)]->file; }

    static constexpr int referenceSize = 256;

private:
    struct Face {
        std::string family;
        std::string file;
        int index = 0;
        std::string bytes;            // the file, read once; SDL_ttf reads from it
        TTF_Font* reference = nullptr;  // at referenceSize: advances, kerning, coverage
        int ascent = 0, lineSkip = 0;  // at referenceSize, unscaled
        float scale = 1;               // its family's, in the pack's list; 1 for other faces
        std::unordered_map<std::uint32_t, int> advances;
        std::unordered_map<std::uint32_t, bool> provides;
        std::map<int, TTF_Font*> sizes;
        hb_font_t* shaper = nullptr;     // HarfBuzz over the same bytes, at its units per em
        float unitsPerEm = 0;
        FT_FaceRec_* outlines = nullptr;  // FreeType over the same bytes, for glyphs by index
    };
    // A row laid out at font size 1 (layouts scale linearly), kept for rows that are shaped.
    struct ShapedRow {
        std::vector<PlacedGlyph> glyphs;
        float width = 0;
    };
    struct Chain {
        std::vector<int> faces;
        std::unordered_map<std::uint32_t, int> faceOf;  // codepoint -> face, -1 when none has it
    };

    void resolve();
    int openFace(const std::string& family);  // index into faces_, -1 when not installed
    int loadFace(const std::string& family, const std::string& file, int index);
    Chain& chain(std::string_view font);
    int faceFor(Chain& chain, std::uint32_t codepoint);
    bool provides(Face& face, std::uint32_t codepoint);
    int advance(Face& face, std::uint32_t codepoint);
    // Places characters one by one from `pen` (canvas units at `scale` per reference pixel);
    // returns the pen after them.
    float placeCharacters(Chain& chain, const std::uint32_t* codepoints, std::size_t count, float scale, float pen,
                          std::vector<PlacedGlyph>* out);
    // A letter at `pen` and the marks after it, codepoints [from, to): the marks where the
    // font's mark positioning (HarfBuzz) puts them on the letter. They take no room: the
    // letter keeps its own advance.
    void placeCluster(Face& face, int f, const std::uint32_t* codepoints, std::size_t count, std::size_t from, std::size_t to,
                      float scale, float pen, std::vector<PlacedGlyph>& out);
    // Shapes a right-to-left run at font size 1 from `pen`; returns the pen after it.
    float shapeRightToLeft(Chain& chain, const std::vector<std::uint32_t>& run, float pen, std::vector<PlacedGlyph>& out);
    hb_font_t* shaperOf(Face& face);
    const ShapedRow& reorderedRow(Chain& chain, std::string_view font, std::string_view utf8, TextDirection direction);
    // How far the glyphs of a text that fonts after the chain's first draw (its paragraphs
    // laid out as single rows) rise above and fall below the baseline, in font sizes.
    struct Ink {
        bool drawn = false;  // some glyph is drawn by a later font
        float rise = 0, fall = 0;
    };
    const Ink& inkOf(std::string_view font, std::string_view utf8);

    std::unique_ptr<FontFinder> finder_;
    bool ttfReady_ = false;
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::string, int, std::less<>> faceByFamily_;  // -1 remembered for missing families
    std::vector<FontFamily> familyNames_;
    std::vector<int> defaultChain_;
    std::map<std::string, Chain, std::less<>> chains_;
    bool resolved_ = false;
    std::set<std::uint32_t> reportedMissing_;
    hb_buffer_t* buffer_ = nullptr;
    FT_LibraryRec_* freetype_ = nullptr;
    std::unordered_map<std::string, ShapedRow> shapedRows_;  // by direction, font and text
    std::unordered_map<std::string, Ink> inks_;              // by font and text
};

}  // namespace sg
