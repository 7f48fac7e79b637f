#include "platform/sdl/font_library.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>

#include "platform/log.h"
#include "platform/utf8.h"

namespace sg {

std::vector<std::uint32_t> decodeUtf8(std::string_view text) {
    const std::vector<std::size_t> offsets = utf8Offsets(text);
    std::vector<std::uint32_t> result;
    result.reserve(offsets.size() - 1);
    for (std::size_t i = 0; i + 1 < offsets.size(); ++i) {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data() + offsets[i]);
        const std::size_t length = offsets[i + 1] - offsets[i];
        std::uint32_t cp = 0xFFFD;
        if (length == 1) {
            if (p[0] < 0x80) cp = p[0];
        } else if (length == 2) {
            cp = ((p[0] & 0x1Fu) << 6) | (p[1] & 0x3Fu);
            if (cp < 0x80) cp = 0xFFFD;
        } else if (length == 3) {
            cp = ((p[0] & 0x0Fu) << 12) | ((p[1] & 0x3Fu) << 6) | (p[2] & 0x3Fu);
            if (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        } else if (length == 4) {
            cp = ((p[0] & 0x07u) << 18) | ((p[1] & 0x3Fu) << 12) | ((p[2] & 0x3Fu) << 6) | (p[3] & 0x3Fu);
            if (cp < 0x10000 || cp > 0x10FFFF) cp = 0xFFFD;
        }
        result.push_back(cp);
    }
    return result;
}

namespace {

std::optional<std::string> readWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

std::string codepointName(std::uint32_t cp) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(cp));
    return buffer;
}

}  // namespace

FontLibrary::FontLibrary(std::unique_ptr<FontFinder> finder)
    : finder_(finder ? std::move(finder) : makeSystemFontFinder()) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::error(std::string("fonts: SDL_ttf could not start (") + TTF_GetError() + "): text is measured roughly and not drawn");
}

FontLibrary::~FontLibrary() {
    for (auto& face : faces_) {
        for (auto& [size, font] : face->sizes) TTF_CloseFont(font);
        if (face->reference) TTF_CloseFont(face->reference);
    }
    faces_.clear();
    if (ttfReady_) TTF_Quit();
}

void FontLibrary::useFamilies(const std::vector<std::string>& families) {
    familyNames_ = families;
    defaultChain_.clear();
    chains_.clear();
    resolved_ = false;
}

void FontLibrary::resolve() {
    resolved_ = true;
    for (const auto& family : familyNames_) {
        const int face = openFace(family);
        if (face >= 0 && std::find(defaultChain_.begin(), defaultChain_.end(), face) == defaultChain_.end())
            defaultChain_.push_back(face);
    }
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
    face->bytes = std::move(*bytes);
    face->reference = TTF_OpenFontIndexRW(SDL_RWFromConstMem(face->bytes.data(), static_cast<int>(face->bytes.size())), 1,
                                          referenceSize, index);
    if (!face->reference) {
        Log::warning("fonts: SDL_ttf cannot open " + file + ": " + TTF_GetError());
        return -1;
    }
    face->ascent = TTF_FontAscent(face->reference);
    face->lineSkip = TTF_FontLineSkip(face->reference);
    faces_.push_back(std::move(face));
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
    if (result < 0) faceByFamily_.emplace(family, result);
    return result;
}

FontLibrary::Chain& FontLibrary::chain(std::string_view font) {
    if (!resolved_) resolve();
    if (auto it = chains_.find(font); it != chains_.end()) return it->second;
    Chain chain;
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
    const bool has = TTF_GlyphIsProvided32(face.reference, codepoint) != 0;
    face.provides.emplace(codepoint, has);
    return has;
}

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
        if (codepoint >= 0x20 && reportedMissing_.insert(codepoint).second)
            Log::info("fonts: no installed font of the label has a glyph for " + codepointName(codepoint));
    }
    chain.faceOf.emplace(codepoint, found);
    return found;
}

int FontLibrary::advance(Face& face, std::uint32_t codepoint) {
    if (auto it = face.advances.find(codepoint); it != face.advances.end()) return it->second;
    int value = 0;
    if (TTF_GlyphMetrics32(face.reference, codepoint, nullptr, nullptr, nullptr, nullptr, &value) != 0) value = 0;
    face.advances.emplace(codepoint, value);
    return value;
}

float FontLibrary::layout(std::string_view utf8, int fontSize, std::string_view font, std::vector<PlacedGlyph>* out) {
    fontSize = std::max(fontSize, 1);
    Chain& c = chain(font);
    const std::vector<std::uint32_t> codepoints = decodeUtf8(utf8);
    if (out) out->clear();
    if (c.faces.empty()) {
        // No font at all: the same rough measure as the engine's approximate metrics.
        float pen = 0;
        for (std::uint32_t cp : codepoints) {
            if (out) out->push_back({cp, -1, pen});
            pen += fontSize * 0.5f;
        }
        return pen;
    }
    const float scale = static_cast<float>(fontSize) / referenceSize;
    long long pen = 0;  // reference-size pixels
    int previousFace = -1;
    std::uint32_t previous = 0;
    for (std::uint32_t cp : codepoints) {
        const std::uint32_t shown = cp == '\t' ? ' ' : cp;
        if (shown < 0x20) {
            // Control characters take no room and draw nothing.
            if (out) out->push_back({cp, -1, static_cast<float>(pen) * scale});
            previousFace = -1;
            continue;
        }
        const int f = faceFor(c, shown);
        Face& face = *faces_[static_cast<std::size_t>(f)];
        if (f == previousFace) pen += TTF_GetFontKerningSizeGlyphs32(face.reference, previous, shown);
        if (out) out->push_back({shown, f, static_cast<float>(pen) * scale});
        pen += advance(face, shown);
        previousFace = f;
        previous = shown;
    }
    return static_cast<float>(pen) * scale;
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
    return static_cast<float>(faces_[static_cast<std::size_t>(c.faces.front())]->lineSkip) * fontSize / referenceSize;
}

float FontLibrary::ascent(int fontSize, std::string_view font) {
    fontSize = std::max(fontSize, 1);
    Chain& c = chain(font);
    if (c.faces.empty()) return fontSize * 0.9f;
    return static_cast<float>(faces_[static_cast<std::size_t>(c.faces.front())]->ascent) * fontSize / referenceSize;
}

TTF_Font* FontLibrary::sizedFont(int faceIndex, int pixelSize) {
    if (faceIndex < 0 || faceIndex >= static_cast<int>(faces_.size())) return nullptr;
    pixelSize = std::clamp(pixelSize, 1, 2048);
    Face& face = *faces_[static_cast<std::size_t>(faceIndex)];
    if (auto it = face.sizes.find(pixelSize); it != face.sizes.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndexRW(SDL_RWFromConstMem(face.bytes.data(), static_cast<int>(face.bytes.size())), 1,
                                         pixelSize, face.index);
    if (!font) Log::warning("fonts: cannot open " + face.file + " at " + std::to_string(pixelSize) + " px: " + TTF_GetError());
    face.sizes.emplace(pixelSize, font);
    return font;
}

}  // namespace sg
