// The desktop's fonts: fontconfig.

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <future>

#include "platform/sdl/font_finder.h"

namespace sg {

namespace {

std::string lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

struct FontconfigMatch {
    std::string file;
    int index = 0;
    std::vector<std::string> families;
};

// What fontconfig offers for a family name: its best regular, upright match.
FontconfigMatch matchFamily(const std::string& family) {
    FontconfigMatch result;
    FcPattern* pattern = FcPatternCreate();
    if (!pattern) return result;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult outcome = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &outcome);
    FcPatternDestroy(pattern);
    if (!match) return result;
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
        result.file = reinterpret_cast<const char*>(file);
    int index = 0;
    if (FcPatternGetInteger(match, FC_INDEX, 0, &index) == FcResultMatch) result.index = index;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        result.families.emplace_back(reinterpret_cast<const char*>(name));
    FcPatternDestroy(match);
    return result;
}

class FontconfigFinder final : public FontFinder {
public:
    // Fontconfig reads its configuration and caches on first use: let that happen while the
    // rest of the game starts (the window opening, above all).
    FontconfigFinder() : warmup_(std::async(std::launch::async, [] { FcInit(); })) {}
    ~FontconfigFinder() override {
        if (warmup_.valid()) warmup_.wait();
    }

    // The match only when fontconfig really has the family (it always offers something).
    std::optional<FontFile> find(const std::string& family) override {
        ready();
        const FontconfigMatch match = matchFamily(family);
        const std::string wanted = lower(family);
        for (const auto& offered : match.families)
            if (lower(offered) == wanted && !match.file.empty()) return FontFile{match.file, match.index, family};
        return std::nullopt;
    }

    // Whatever fontconfig gives for sans-serif.
    std::optional<FontFile> fallback() override {
        ready();
        const FontconfigMatch match = matchFamily("sans-serif");
        if (match.file.empty()) return std::nullopt;
        return FontFile{match.file, match.index, match.families.empty() ? "sans-serif" : match.families.front()};
    }

private:
    void ready() {
        if (warmup_.valid()) warmup_.wait();
    }
    std::future<void> warmup_;
};

}  // namespace

std::unique_ptr<FontFinder> makeSystemFontFinder() { return std::make_unique<FontconfigFinder>(); }

}  // namespace sg
