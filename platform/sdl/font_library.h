#pragma once
// The fonts of the SDL backend: families found by the platform's font finder (fontconfig on the
// desktop, the page's own fonts in the browser), opened with SDL_ttf, and
// the glyph layout both the text metrics and the renderer use, so that what is measured is
// exactly what is drawn.
//
// Layout is done in canvas units from advances read at a large reference size and scaled
// linearly: widths do not depend on the window's scale, and a headless run measures the same
// rows as any window. A character is drawn by the first font of the label's chain that has a
// glyph for it (the label's own font, then the pack's families in order).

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

namespace sg {

struct PlacedGlyph {
    std::uint32_t codepoint = 0;
    int face = -1;  // -1: a control character, or no font at all (nothing is drawn)
    float x = 0;    // pen position in canvas units from the start of the run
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
    void useFamilies(const std::vector<std::string>& families);
    [[nodiscard]] const std::vector<std::string>& families() const { return familyNames_; }

    // Lays a run of text (UTF-8, no line feeds) out at a font size in canvas units; returns
    // its width. `font` names the label's own family ("" for none).
    float layout(std::string_view utf8, int fontSize, std::string_view font, std::vector<PlacedGlyph>* out);
    // Whether a font of the label's chain has a glyph for the character (one that has none is
    // drawn as the first font's missing-glyph box).
    [[nodiscard]] bool hasGlyph(std::uint32_t codepoint, std::string_view font);
    [[nodiscard]] float lineHeight(int fontSize, std::string_view font);
    [[nodiscard]] float ascent(int fontSize, std::string_view font);

    // The face at a pixel size, for drawing; null when it cannot be opened.
    TTF_Font* sizedFont(int face, int pixelSize);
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
        int ascent = 0, lineSkip = 0;
        std::unordered_map<std::uint32_t, int> advances;
        std::unordered_map<std::uint32_t, bool> provides;
        std::map<int, TTF_Font*> sizes;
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

    std::unique_ptr<FontFinder> finder_;
    bool ttfReady_ = false;
    std::vector<std::unique_ptr<Face>> faces_;
    std::map<std::string, int, std::less<>> faceByFamily_;  // -1 remembered for missing families
    std::vector<std::string> familyNames_;
    std::vector<int> defaultChain_;
    std::map<std::string, Chain, std::less<>> chains_;
    bool resolved_ = false;
    std::set<std::uint32_t> reportedMissing_;
};

// Decodes UTF-8 one character at a time as utf8Offsets() splits it: a malformed byte is one
// character, U+FFFD.
std::vector<std::uint32_t> decodeUtf8(std::string_view text);

}  // namespace sg
