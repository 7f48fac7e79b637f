/*
 * Measures and places text with a list of fonts tried in order, and opens the fonts that draw it.
 * chain turns a font name into its list of faces, faceFor picks a face for a character, and layout
 * produces the placed glyphs: directly from SDL_ttf's metrics, or, when the text needs reordering,
 * run by run into a cached row for font size 1, with HarfBuzz shaping the right-to-left runs.
 * Metrics are taken at one reference size and scaled. SDL_ttf, HarfBuzz and FreeType read the same
 * file bytes held by the face, which must outlive their objects.
 */
#include "platform/sdl/font_library.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/log.h"
#include "platform/utf8.h"

namespace sg {

namespace {

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Only a file that cannot be opened gives nullopt; an empty one gives an empty string, and
    // loadFace then fails when it opens the font.
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string codepointName(std::uint32_t cp) {
    char buffer[16];
    // At least four digits, more when needed: 0x41 gives U+0041 and 0x1F600 gives U+1F600. Eight
    // digits, the prefix and the end mark still fit in 16 bytes.
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

}  // namespace

FontLibrary::FontLibrary(std::unique_ptr<FontFinder> finder)
    : finder_(finder ? std::move(finder) : makeSystemFontFinder()) {
    // A failed start is not fatal: no face is opened, the chains stay empty, and layout and the
    // line measures fall back to rough factors of the font size.
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::error(std::string("fonts: SDL_ttf could not start (") + TTF_GetError() + "): text is measured roughly and not drawn");
}

// Fonts and shapers are released while the bytes they read are still held by the faces. FreeType
// faces go before their library, and SDL_ttf is shut down last, after its fonts are closed.
FontLibrary::~FontLibrary() {
    for (auto& face : faces_) {
        for (auto& [size, font] : face->sizes) TTF_CloseFont(font);
        if (face->reference) TTF_CloseFont(face->reference);
        if (face->shaper) hb_font_destroy(face->shaper);
        if (face->outlines) FT_Done_Face(face->outlines);
    }
    faces_.clear();
    if (buffer_) hb_buffer_destroy(buffer_);
    if (freetype_) FT_Done_FreeType(freetype_);
    if (ttfReady_) TTF_Quit();
}

void FontLibrary::useFamilies(const std::vector<FontFamily>& families) {
    familyNames_ = families;
    // Open faces are kept and only their scale is reset, because resolve sets it just for the
    // families named. The caches below hold face indices or measures with the old scales worked
    // in, so they must go too.
    for (auto& face : faces_) face->scale = 1;
    defaultChain_.clear();
    chains_.clear();
    shapedRows_.clear();
    inks_.clear();
    resolved_ = false;
}

void FontLibrary::resolve() {
    resolved_ = true;
    for (const auto& family : familyNames_) {
        const int face = openFace(family.family);
        // A family named twice keeps its first place and its first scale.
        if (face >= 0 && std::find(defaultChain_.begin(), defaultChain_.end(), face) == defaultChain_.end()) {
            defaultChain_.push_back(face);
            faces_[static_cast<std::size_t>(face)]->scale = family.scale;
        }
    }
    // The finder needs SDL_ttf running, so it is not asked when the start failed.
    if (defaultChain_.empty() && ttfReady_) {
        // Nothing named or nothing installed: the finder's stand-in.
        const std::optional<FontFile> match = finder_->fallback();
        const std::string name = match ? match->family : "sans-serif";
        int face = -1;
        if (auto it = faceByFamily_.find(name); it != faceByFamily_.end()) face = it->second;
        else if (match) face = loadFace(name, match->file, match->index);
        if (face >= 0) {
            defaultChain_.push_back(face);
            if (!familyNames_.empty()) Log::warning("fonts: none of the pack's font families is installed; using " + name);
        }
    }
    if (defaultChain_.empty()) Log::error("fonts: no font is installed: text is measured roughly and not drawn");
}

int FontLibrary::loadFace(const std::string& family, const std::string& file, int index) {
    auto bytes = readWholeFile(file);
    if (!bytes) {
        Log::warning("fonts: cannot read " + file + " (family '" + family + "')");
        return -1;
    }
    auto face = std::make_unique<Face>();
    face->family = family;
    face->file = file;
    face->index = index;
    // The bytes move to their final place before a font is opened on them: SDL_RWFromConstMem does
    // not copy, and the font goes on reading from there.
    face->bytes = std::move(*bytes);
    // The 1 hands the stream to SDL_ttf, which closes it with the font, or at once when opening
    // fails.
    face->reference = TTF_OpenFontIndexRW(SDL_RWFromConstMem(face->bytes.data(), static_cast<int>(face->bytes.size())), 1,
                                          referenceSize, index);
    if (!face->reference) {
        Log::warning("fonts: SDL_ttf cannot open " + file + ": " + TTF_GetError());
        return -1;
    }
    face->ascent = TTF_FontAscent(face->reference);
    face->lineSkip = TTF_FontLineSkip(face->reference);
    faces_.push_back(std::move(face));
    // The index is the face's lasting name in chains and placed glyphs. Faces are added only at
    // the end and stay until the library is destroyed, so an index keeps its meaning.
    const int added = static_cast<int>(faces_.size()) - 1;
    faceByFamily_.emplace(family, added);
    return added;
}

int FontLibrary::openFace(const std::string& family) {
    if (auto it = faceByFamily_.find(family); it != faceByFamily_.end()) return it->second;
    int result = -1;
    if (ttfReady_) {
        if (const auto match = finder_->find(family)) {
            result = loadFace(family, match->file, match->index);
        } else {
            Log::warning("fonts: the font family '" + family + "' is not installed");
        }
    }
    // Failures are remembered as -1, so a missing family is searched for and reported once.
    // loadFace has already entered the successful ones.
    if (result < 0) faceByFamily_.emplace(family, result);
    return result;
}

FontLibrary::Chain& FontLibrary::chain(std::string_view font) {
    if (!resolved_) resolve();
    if (auto it = chains_.find(font); it != chains_.end()) return it->second;
    Chain chain;
    // The font asked for comes first, then the default families without repeating it. With own
    // face 3 and defaults 0, 3, 1 the chain is 3, 0, 1. An unknown font simply leaves the
    // defaults.
    if (!font.empty()) {
        const int own = openFace(std::string(font));
        if (own >= 0) chain.faces.push_back(own);
    }
    for (int face : defaultChain_)
        if (std::find(chain.faces.begin(), chain.faces.end(), face) == chain.faces.end()) chain.faces.push_back(face);
    return chains_.emplace(std::string(font), std::move(chain)).first->second;
}

bool FontLibrary::provides(Face& face, std::uint32_t codepoint) {
    if (auto it = face.provides.find(codepoint); it != face.provides.end()) return it->second;
    // Asked of the reference font; the answer is kept because the same characters are looked up
    // for each text.
    const bool has = TTF_GlyphIsProvided32(face.reference, codepoint) != 0;
    face.provides.emplace(codepoint, has);
    return has;
}

// Gives the first face of the chain that has the character. The result is -1 only when the chain
// is empty, so callers that index faces_ with it must rule that out first.
int FontLibrary::faceFor(Chain& chain, std::uint32_t codepoint) {
    if (auto it = chain.faceOf.find(codepoint); it != chain.faceOf.end()) return it->second;
    int found = -1;
    for (int face : chain.faces) {
        if (provides(*faces_[static_cast<std::size_t>(face)], codepoint)) {
            found = face;
            break;
        }
    }
    if (found < 0 && !chain.faces.empty()) {
        // Drawn as the first font's missing-glyph box, so that an author sees it.
        found = chain.faces.front();
        // The set spans all chains, so a character is reported once however many fonts lack it.
        // Control characters are not reported.
        if (codepoint >= 0x20 && reportedMissing_.insert(codepoint).second)
            Log::info("fonts: no installed font of the label has a glyph for " + codepointName(codepoint));
    }
    chain.faceOf.emplace(codepoint, found);
    return found;
}

// The width is in pixels at the reference size, without the face's scale, which callers multiply
// in. A glyph whose metrics cannot be read takes no width.
int FontLibrary::advance(Face& face, std::uint32_t codepoint) {
    if (auto it = face.advances.find(codepoint); it != face.advances.end()) return it->second;
    int value = 0;
    if (TTF_GlyphMetrics32(face.reference, codepoint, nullptr, nullptr, nullptr, nullptr, &value) != 0) value = 0;
    face.advances.emplace(codepoint, value);
    return value;
}

namespace {

// Marks and joiners belong to the letter before them and are shaped with its font.
bool isMark(std::uint32_t c) {
    const auto type = u_charType(static_cast<UChar32>(c));
    return type == U_NON_SPACING_MARK || type == U_ENCLOSING_MARK || type == U_COMBINING_SPACING_MARK;
}

bool attachesToTheLetterBefore(std::uint32_t c) {
    // U+200C and U+200D are the non-joiner and joiner, and U+FE00 to U+FE0F are variation
    // selectors, which choose a form of the character before them.
    return isMark(c) || c == 0x200C || c == 0x200D || (c >= 0xFE00 && c <= 0xFE0F);
}

constexpr std::size_t shapedRowsKept = 4096;  // rows shaped and kept; then the cache starts over

// The key of a cached measure of a text: the font and the text, after an optional tag.
std::string textCacheKey(std::string_view tag, std::string_view font, std::string_view utf8) {
    // The zero byte keeps font and text apart: font "a" with text "bc" and font "ab" with text "c"
    // get different keys.
    std::string key;
    key.reserve(tag.size() + font.size() + utf8.size() + 1);
    key += tag;
    key += font;
    key += '\0';
    key += utf8;
    return key;
}

}  // namespace

bool FontLibrary::drawsNothing(std::uint32_t c) {
    // This includes the tab, so callers that want it to take space turn it into a blank before
    // asking.
    return c < 0x20 || u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_DEFAULT_IGNORABLE_CODE_POINT);
}

// Places characters in the order given and returns the pen after the last. Widths add up in
// reference-size pixels; scale turns them into the caller's units: font size / referenceSize for a
// finished layout, 1 / referenceSize for a cached row. Without out it only measures. The chain
// must not be empty.
float FontLibrary::placeCharacters(Chain& c, const std::uint32_t* codepoints, std::size_t count, float scale, float pen,
                                   std::vector<PlacedGlyph>* out) {
    double advanced = 0;  // reference-size pixels of the label's size
    int previousFace = -1;
    std::uint32_t previous = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t cp = codepoints[i];
        const std::uint32_t shown = cp == '\t' ? ' ' : cp;
        if (drawsNothing(shown)) {
            // An undrawn character still gets an entry, with face -1 and no width, so the output
            // accounts for it. It also breaks kerning between its neighbours.
            if (out) out->push_back({cp, -1, pen + static_cast<float>(advanced) * scale});
            previousFace = -1;
            continue;
        }
        const int f = faceFor(c, shown);
        Face& face = *faces_[static_cast<std::size_t>(f)];
        // Kerning is a matter within one font, so it applies only when the character before came
        // from the same face.
        if (f == previousFace) advanced += TTF_GetFontKerningSizeGlyphs32(face.reference, previous, shown) * double{face.scale};
        // A letter with marks after it (in a text already in drawing order, its tashkeel) is one
        // cluster: its font's own mark positioning puts the marks on the letter.
        std::size_t end = i + 1;
        while (end < count && codepoints[end] >= 0x300 && isMark(codepoints[end]) && provides(face, codepoints[end])) ++end;
        // Taken after kerning and before the advance: this is the left edge of the letter at hand.
        const float at = pen + static_cast<float>(advanced) * scale;
        if (out && end > i + 1) placeCluster(face, f, codepoints, count, i, end, scale, at, *out);
        else if (out) out->push_back({shown, f, at});
        // Only the letter moves the pen. Marks placed with it add no width, so a text measures the
        // same with or without them.
        advanced += advance(face, shown) * double{face.scale};
        // The loop's own step then lands on end: a letter at 2 with two marks has end 5, i becomes
        // 4 and the next round starts at 5.
        i = end - 1;
        previousFace = f;
        previous = shown;
    }
    return pen + static_cast<float>(advanced) * scale;
}

// Shapes one letter with its marks and places the marks relative to the letter. The caller
// advances the pen, so nothing is returned.
void FontLibrary::placeCluster(Face& face, int f, const std::uint32_t* codepoints, std::size_t count, std::size_t from,
                               std::size_t to, float scale, float pen, std::vector<PlacedGlyph>& out) {
    // Must come before unitsPerEm is read below, because shaperOf fills it in.
    hb_font_t* font = shaperOf(face);
    if (!buffer_) buffer_ = hb_buffer_create();
    hb_buffer_clear_contents(buffer_);
    // The whole text is passed with the cluster as a window in it, so HarfBuzz sees the neighbours
    // and cluster numbers are indices into the whole text.
    hb_buffer_add_codepoints(buffer_, codepoints, static_cast<int>(count), static_cast<unsigned>(from),
                             static_cast<int>(to - from));
    hb_buffer_guess_segment_properties(buffer_);
    hb_shape(font, buffer_, nullptr, 0);
    unsigned glyphs = 0;
    const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &glyphs);
    const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer_, &glyphs);
    // Without this return, glyphs - 1 would wrap around for a right-to-left cluster.
    if (glyphs == 0) return;
    // Where each glyph's origin lies, in font units from the first's pen.
    std::vector<double> x(glyphs);
    double at = 0;
    for (unsigned g = 0; g < glyphs; ++g) {
        x[g] = at + position[g].x_offset;
        at += position[g].x_advance;
    }
    // The letter is the cluster's first character: the last glyph of a right-to-left cluster.
    const unsigned letter = HB_DIRECTION_IS_BACKWARD(hb_buffer_get_direction(buffer_)) ? glyphs - 1 : 0;
    hb_codepoint_t nominal = 0;
    // Shaping may merge letter and mark into one glyph or pick another form. Then the letter too
    // must be drawn by glyph index instead of by its codepoint.
    const bool sameGlyph = hb_font_get_nominal_glyph(font, codepoints[from], &nominal) && nominal == info[letter].codepoint;
    // Font units to canvas units.
    const double unit = static_cast<double>(referenceSize) / face.unitsPerEm * scale * face.scale;
    for (unsigned g = 0; g < glyphs; ++g) {
        if (g == letter && sameGlyph) {
            // The letter stays exactly where and as it is drawn without marks.
            out.push_back({codepoints[from], f, pen});
            continue;
        }
        const std::uint32_t first = codepoints[std::min<std::size_t>(info[g].cluster, count - 1)];
        // Offsets are taken from the letter's own, which puts the letter at pen on the baseline
        // and moves the marks with it.
        out.push_back({first, f, pen + static_cast<float>((x[g] - x[letter]) * unit),
                       static_cast<float>((position[g].y_offset - position[letter].y_offset) * unit), true, info[g].codepoint});
    }
}

// Creates the face's HarfBuzz font on first use and sets unitsPerEm on the way, so call this
// before dividing by that field.
hb_font_t* FontLibrary::shaperOf(Face& face) {
    if (face.shaper) return face.shaper;
    // The blob points at the face's bytes without copying them. Each HarfBuzz object holds a
    // reference to the one it was made from, so the local references can be dropped here and
    // destroying the shaper releases the rest.
    hb_blob_t* blob = hb_blob_create(face.bytes.data(), static_cast<unsigned>(face.bytes.size()), HB_MEMORY_MODE_READONLY,
                                     nullptr, nullptr);
    hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(face.index));
    hb_blob_destroy(blob);
    // At least 1, because it is used as a divisor.
    face.unitsPerEm = static_cast<float>(std::max(1u, hb_face_get_upem(hbFace)));
    face.shaper = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    const int units = static_cast<int>(face.unitsPerEm);
    // With the scale equal to the units per em, HarfBuzz reports positions in font units.
    hb_font_set_scale(face.shaper, units, units);
    return face.shaper;
}

// Shapes one right-to-left run and returns the pen after it, in units of font size 1. The run
// comes in reading order and the glyphs go out from left to right. The chain must not be empty.
float FontLibrary::shapeRightToLeft(Chain& c, const std::vector<std::uint32_t>& run, float pen, std::vector<PlacedGlyph>& out) {
    // What HarfBuzz is given: blanks for tabs, and controls as zero-width spaces (shown as nothing).
    std::vector<std::uint32_t> input(run);
    std::vector<int> faceOf(run.size(), -1);
    for (std::size_t i = 0; i < run.size(); ++i) {
        std::uint32_t& cp = input[i];
        if (cp == '\t') cp = ' ';
        else if (cp < 0x20) cp = 0x200B;
        // A mark, joiner or undrawn character stays with the face before it, since a change of
        // face would split the shaping there. A mark that face lacks is looked up like a letter.
        const int before = i > 0 ? faceOf[i - 1] : -1;
        if (before >= 0 && (drawsNothing(cp) || attachesToTheLetterBefore(cp)) &&
            provides(*faces_[static_cast<std::size_t>(before)], cp))
            faceOf[i] = before;
        else if (drawsNothing(cp))
            faceOf[i] = before >= 0 ? before : c.faces.front();
        else
            faceOf[i] = faceFor(c, cp);
    }
    if (!buffer_) buffer_ = hb_buffer_create();
    // Runs of one face, in reading order; drawn from the last to the first. Each is shaped
    // with the whole run around it, so letters join across the change of font.
    std::size_t end = run.size();
    // With faces 0 0 1 0 the pieces are index 3, then 2, then 0 to 1, which is their order from
    // the left.
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && faceOf[start - 1] == faceOf[end - 1]) --start;
        const int f = faceOf[start];
        Face& face = *faces_[static_cast<std::size_t>(f)];
        hb_font_t* font = shaperOf(face);
        hb_buffer_clear_contents(buffer_);
        hb_buffer_add_codepoints(buffer_, input.data(), static_cast<int>(input.size()), static_cast<unsigned>(start),
                                 static_cast<int>(end - start));
        // Clearing the buffer also drops its direction, so it is set for each piece. Guessing
        // afterwards fills only what is unset, such as the script; left to guess, a piece of mere
        // punctuation could come out left to right.
        hb_buffer_set_direction(buffer_, HB_DIRECTION_RTL);
        hb_buffer_guess_segment_properties(buffer_);
        hb_shape(font, buffer_, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer_, &count);
        const hb_glyph_position_t* position = hb_buffer_get_glyph_positions(buffer_, &count);
        const float unit = face.scale / face.unitsPerEm;
        for (unsigned g = 0; g < count; ++g) {
            // The codepoint comes from the original run, so a tab is still reported as a tab
            // although a blank was shaped.
            const std::uint32_t first = run[std::min<std::size_t>(info[g].cluster, run.size() - 1)];
            PlacedGlyph placed{first, f, pen + static_cast<float>(position[g].x_offset) * unit,
                               static_cast<float>(position[g].y_offset) * unit, true, info[g].codepoint};
            // The width test keeps the tab, which counts as undrawn but was shaped as a blank with
            // an advance.
            if (drawsNothing(first) && position[g].x_advance == 0) placed.face = -1;
            out.push_back(placed);
            pen += static_cast<float>(position[g].x_advance) * unit;
        }
        end = start;
    }
    return pen;
}

// Gives the placed glyphs and width of a row at font size 1, so one cached entry serves all sizes.
// The reference is meant for use at once: a later call may empty the cache.
const FontLibrary::ShapedRow& FontLibrary::reorderedRow(Chain& c, std::string_view font, std::string_view utf8,
                                                        TextDirection direction) {
    // The direction is part of the key because the same text can be ordered differently under
    // another one.
    const char directionTag = static_cast<char>('0' + static_cast<int>(direction));
    std::string key = textCacheKey({&directionTag, 1}, font, utf8);
    if (auto it = shapedRows_.find(key); it != shapedRows_.end()) return it->second;
    if (shapedRows_.size() >= shapedRowsKept) shapedRows_.clear();

    ShapedRow row;
    const std::vector<std::uint32_t> codepoints = decodeUtf8(utf8);
    const float unitScale = 1.0f / referenceSize;
    float pen = 0;
    for (const DirectionRun& run : drawingOrder(utf8, direction)) {
        // Runs are counted in codepoints, not bytes, hence the decoded text. The pen is carried
        // from one run to the next, from left to right.
        const auto first = codepoints.begin() + run.first;
        if (run.rightToLeft) {
            pen = shapeRightToLeft(c, std::vector<std::uint32_t>(first, first + run.count), pen, row.glyphs);
        } else {
            pen = placeCharacters(c, codepoints.data() + run.first, static_cast<std::size_t>(run.count), unitScale, pen,
                                  &row.glyphs);
        }
    }
    row.width = pen;
    return shapedRows_.emplace(std::move(key), std::move(row)).first->second;
}

// Returns the width of the text at fontSize and, if out is given, replaces its contents with the
// placed glyphs. A size below 1 counts as 1.
float FontLibrary::layout(std::string_view utf8, int fontSize, std::string_view font, std::vector<PlacedGlyph>* out,
                          TextDirection direction) {
    fontSize = std::max(fontSize, 1);
    Chain& c = chain(font);
    if (out) out->clear();
    // The rough measure gives each codepoint half the font size: four characters at size 20 are 40
    // wide.
    if (c.faces.empty()) {
        // No font at all: the same rough measure as the engine's approximate metrics.
        float pen = 0;
        for (std::uint32_t cp : decodeUtf8(utf8)) {
            if (out) out->push_back({cp, -1, pen});
            pen += fontSize * 0.5f;
        }
        return pen;
    }
    // Text that keeps its order skips the row cache and is placed directly at its final size.
    if (!needsReordering(utf8, direction)) {
        const std::vector<std::uint32_t> codepoints = decodeUtf8(utf8);
        return placeCharacters(c, codepoints.data(), codepoints.size(), static_cast<float>(fontSize) / referenceSize, 0, out);
    }
    const ShapedRow& row = reorderedRow(c, font, utf8, direction);
    const auto size = static_cast<float>(fontSize);
    if (out) {
        out->reserve(row.glyphs.size());
        // Copied by value, because the cached row must stay at size 1.
        for (PlacedGlyph g : row.glyphs) {
            g.x *= size;
            g.y *= size;
            out->push_back(g);
        }
    }
    return row.width * size;
}

bool FontLibrary::hasGlyph(std::uint32_t codepoint, std::string_view font) {
    Chain& c = chain(font);
    return std::any_of(c.faces.begin(), c.faces.end(),
                       [&](int face) { return provides(*faces_[static_cast<std::size_t>(face)], codepoint); });
}

float FontLibrary::lineHeight(int fontSize, std::string_view font) {
    fontSize = std::max(fontSize, 1);
    Chain& c = chain(font);
    if (c.faces.empty()) return fontSize * 1.2f;
    const Face& first = *faces_[static_cast<std::size_t>(c.faces.front())];
    // The first face alone decides: a line skip of 60 at a reference size of 50 gives 24 at font
    // size 20 with scale 1.
    return static_cast<float>(first.lineSkip) * first.scale * fontSize / referenceSize;
}

// Returns the line's height and its ascent. Both start from the first face and grow when glyphs of
// other faces reach further, so a row is not made smaller by its contents.
LineMetrics FontLibrary::lineMetrics(std::string_view utf8, int fontSize, std::string_view font) {
    fontSize = std::max(fontSize, 1);
    Chain& c = chain(font);
    if (c.faces.empty()) return {fontSize * 1.2f, fontSize * 0.9f};
    const Face& first = *faces_[static_cast<std::size_t>(c.faces.front())];
    const float scale = static_cast<float>(fontSize) / referenceSize;
    const float lineSkip = static_cast<float>(first.lineSkip) * first.scale * scale;
    const float ascent = static_cast<float>(first.ascent) * first.scale * scale;
    // Most texts are drawn by the first font alone: they need no ink measured.
    const std::vector<std::uint32_t> codepoints = decodeUtf8(utf8);
    // A character missing from the whole chain also resolves to the first face and does not count
    // as a fallback.
    const bool fallback = std::any_of(codepoints.begin(), codepoints.end(), [&](std::uint32_t cp) {
        return cp > 0x20 && !drawsNothing(cp) && faceFor(c, cp) != c.faces.front();
    });
    if (!fallback) return {lineSkip, ascent};
    const Ink& ink = inkOf(font, utf8);
    if (!ink.drawn) return {lineSkip, ascent};
    // Ink is given a little room above and below, so that the marks of one row keep clear of
    // the letters of the next.
    constexpr float inkLeading = 0.08f;
    const auto size = static_cast<float>(fontSize);
    // At size 20 with line skip 24, ascent 18 and ink rising 1.0 and falling 0.2, the rise is
    // max(18, 21.6) = 21.6 and the fall max(6, 5.6) = 6, so the line is 27.6 high.
    const float rise = std::max(ascent, (ink.rise + inkLeading) * size);
    const float fall = std::max(lineSkip - ascent, (ink.fall + inkLeading) * size);
    return {rise + fall, rise};
}

// Finds how far glyphs from faces other than the first reach above and below the baseline, at font
// size 1. The chain must not be empty, which lineMetrics has checked.
const FontLibrary::Ink& FontLibrary::inkOf(std::string_view font, std::string_view utf8) {
    std::string key = textCacheKey({}, font, utf8);
    if (auto it = inks_.find(key); it != inks_.end()) return it->second;
    if (inks_.size() >= shapedRowsKept) inks_.clear();
    Ink ink;
    const int first = chain(font).faces.front();
    std::vector<PlacedGlyph> glyphs;
    // "ab\ncd" gives 0 to 2 and 3 to 5, then start is 6 and the loop ends. The <= lets an empty
    // last paragraph through, which adds no ink.
    for (std::size_t start = 0; start <= utf8.size();) {
        std::size_t end = utf8.find('\n', start);
        if (end == std::string_view::npos) end = utf8.size();
        const std::string_view paragraph = utf8.substr(start, end - start);
        layout(paragraph, 1, font, &glyphs, paragraphDirection(paragraph));
        for (const PlacedGlyph& g : glyphs) {
            if (g.face < 0 || g.face == first) continue;
            Face& face = *faces_[static_cast<std::size_t>(g.face)];
            hb_font_t* shaper = shaperOf(face);
            // Shaped glyphs already carry their index in the font; the others are looked up by
            // codepoint, and one that is not found is left out.
            hb_codepoint_t index = g.glyphIndex;
            hb_glyph_extents_t extents{};
            if ((!g.shaped && !hb_font_get_nominal_glyph(shaper, g.codepoint, &index)) ||
                !hb_font_get_glyph_extents(shaper, index, &extents))
                continue;
            const float unit = face.scale / face.unitsPerEm;
            // HarfBuzz measures upwards, with a negative height: bearing 700 and height -900 at
            // 1000 units per em give top 0.7 and bottom -0.2, which counts as a fall of 0.2.
            const float top = g.y + static_cast<float>(extents.y_bearing) * unit;
            const float bottom = g.y + static_cast<float>(extents.y_bearing + extents.height) * unit;
            ink.drawn = true;
            ink.rise = std::max(ink.rise, top);
            ink.fall = std::max(ink.fall, -bottom);
        }
        start = end + 1;
    }
    return inks_.emplace(std::move(key), ink).first->second;
}

// Uses the first face only, like lineHeight; lineMetrics is the one that allows for fallback
// glyphs.
float FontLibrary::ascent(int fontSize, std::string_view font) {
    fontSize = std::max(fontSize, 1);
    Chain& c = chain(font);
    if (c.faces.empty()) return fontSize * 0.9f;
    const Face& first = *faces_[static_cast<std::size_t>(c.faces.front())];
    return static_cast<float>(first.ascent) * first.scale * fontSize / referenceSize;
}

int FontLibrary::facePixelSize(int face, int pixelSize) const {
    // An index that names no face, such as the -1 of undrawn glyphs, gets scale 1. A size of 20
    // with scale 1.5 gives 30.
    const float scale = face >= 0 && face < static_cast<int>(faces_.size()) ? faces_[static_cast<std::size_t>(face)]->scale : 1.0f;
    return std::clamp(static_cast<int>(std::lround(static_cast<float>(pixelSize) * scale)), 1, 2048);
}

// Opens the face at the exact size given, without applying its scale; facePixelSize does that. The
// library keeps ownership of the font.
TTF_Font* FontLibrary::sizedFont(int faceIndex, int pixelSize) {
    if (faceIndex < 0 || faceIndex >= static_cast<int>(faces_.size())) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 2048);
    Face& face = *faces_[static_cast<std::size_t>(faceIndex)];
    if (auto it = face.sizes.find(pixelSize); it != face.sizes.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndexRW(SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size())), 1,
                                         pixelSize, face.index);
    if (!font) Log::warning("fonts: cannot open " + face.file + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
    // A failure is stored as null too, so it is tried and logged once for each size.
    face.sizes.emplace(pixelSize, font);
    return font;
}

// Draws a glyph by its index in the font, which shaped glyphs need because they may have no
// codepoint of their own. On failure, or when there is nothing to draw, the surface is left unset;
// a surface that is returned is not kept here and belongs to the caller.
FontLibrary::GlyphInk FontLibrary::renderGlyph(int faceIndex, int pixelSize, std::uint32_t glyphIndex) {
    GlyphInk ink;
    if (faceIndex < 0 || faceIndex >= static_cast<int>(faces_.size())) return ink;
    Face& face = *faces_[static_cast<std::size_t>(faceIndex)];
    if (!freetype_ && FT_Init_FreeType(&freetype_) != 0) {
        freetype_ = nullptr;
        return ink;
    }
    // Opened on first use over the face's own bytes, which FreeType does not copy. One FreeType
    // face serves all sizes, so the size is set again before each glyph is loaded.
    if (!face.outlines &&
        FT_New_Memory_Face(freetype_, reinterpret_cast<const FT_Byte*>(face.bytes.data()),
                           static_cast<FT_Long>(face.bytes.size()), face.index, &face.outlines) != 0) {
        face.outlines = nullptr;
        Log::warning("fonts: FreeType cannot open " + face.file);
        return ink;
    }
    // As SDL_ttf draws the glyphs of left-to-right text: normal hinting, 256 levels of coverage.
    if (FT_Set_Pixel_Sizes(face.outlines, 0, static_cast<FT_UInt>(std::clamp(pixelSize, 1, 2048))) != 0 ||
        FT_Load_Glyph(face.outlines, glyphIndex, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0 ||
        FT_Render_Glyph(face.outlines->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return ink;
    const FT_GlyphSlot slot = face.outlines->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    // Blanks have an empty bitmap, and formats other than 8-bit grey cannot be read by the loop
    // below.
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return ink;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, static_cast<int>(bitmap.width), static_cast<int>(bitmap.rows), 32,
                                                          SDL_PIXELFORMAT_ARGB8888);
    if (!surface) return ink;
    for (unsigned y = 0; y < bitmap.rows; ++y) {
        // Source and target rows have their own strides, so both are stepped by pitch and not by
        // width.
        const unsigned char* from = bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch;
        auto* to = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) + y * static_cast<unsigned>(surface->pitch));
        // Coverage becomes the alpha of a white pixel, 0x80 giving 0x80FFFFFF, so the colour can
        // be put on when drawing.
        for (unsigned x = 0; x < bitmap.width; ++x) to[x] = (static_cast<Uint32>(from[x]) << 24) | 0x00FFFFFFu;
    }
    ink.surface = surface;
    ink.left = slot->bitmap_left;
    // FreeType counts the top upwards from the baseline; the sign is turned for a y axis that
    // points down, so 14 above becomes -14.
    ink.top = -slot->bitmap_top;
    return ink;
}

}  // namespace sg
