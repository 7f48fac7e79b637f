/*
 * Serves fonts from the files of one folder. The first call to find or fallback runs scan, which
 * opens the faces through SDL_ttf and records their family names and whether they are regular;
 * later answers come from that list alone. Both searches go through it in order and let a regular
 * face displace one that is not.
 */
#include "platform/sdl/font_finder.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cctype>

#include "platform/log.h"

namespace sg {

namespace {

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool isFontFile(const std::filesystem::path& file) {
    std::string extension = file.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".ttf" || extension == ".otf" || extension == ".ttc";
}

}  // namespace

void FolderFontFinder::scan() {
    // Set first, so a folder that cannot be listed is not tried again.
    scanned_ = true;
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, error))
        if (entry.is_regular_file(error) && isFontFile(entry.path())) files.push_back(entry.path());
    if (error) Log::warning("fonts: cannot list the font folder " + folder_.string() + ": " + error.message());
    // Directory order is unspecified; sorting keeps the choice between equal faces the same from
    // run to run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        const std::string file = path.string();
        // The number of faces is known only once one is open: a collection of three raises the
        // count to 3, and indices 1 and 2 follow.
        long count = 1;
        for (long index = 0; index < count; ++index) {
            TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 12, index);
            if (!font) {
                Log::warning("fonts: SDL_ttf cannot open " + file + ": " + TTF_GetError());
                break;
            }
            count = std::max(1L, TTF_FontFaces(font));
            const char* family = TTF_FontFaceFamilyName(font);
            if (family && *family)
                faces_.push_back({{file, static_cast<int>(index), family}, TTF_GetFontStyle(font) == TTF_STYLE_NORMAL});
            TTF_CloseFont(font);
        }
    }
}

std::optional<FontFile> FolderFontFinder::find(const std::string& family) {
    if (!scanned_) scan();
    const Face* best = nullptr;
    // With a bold face listed before a regular one of the same family, the regular one is taken;
    // without a regular face, the first match stands.
    for (const Face& face : faces_)
        if (sameName(face.file.family, family) && (!best || (face.regular && !best->regular))) best = &face;
    if (!best) return std::nullopt;
    return best->file;
}

std::optional<FontFile> FolderFontFinder::fallback() {
    if (!scanned_) scan();
    const Face* best = nullptr;
    for (const Face& face : faces_)
        if (!best || (face.regular && !best->regular)) best = &face;
    if (!best) return std::nullopt;
    return best->file;
}

}  // namespace sg
