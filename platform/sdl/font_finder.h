#pragma once
// Where the file of a font family is. On the desktop fontconfig knows the installed fonts; in the
// browser there is no fontconfig and the fonts come with the page, as files in a folder whose
// faces are told apart by the family names written in them.

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sg {

struct FontFile {
    std::string file;
    int index = 0;       // the face within a collection file
    std::string family;  // as the font names itself
};

class FontFinder {
public:
    virtual ~FontFinder() = default;
    // The regular upright face of an installed family (names compare without regard to case);
    // nullopt when the family is not installed.
    virtual std::optional<FontFile> find(const std::string& family) = 0;
    // The face that stands in when none of the wanted families is installed.
    virtual std::optional<FontFile> fallback() = 0;
};

// The platform's fonts: fontconfig's on the desktop (it starts reading its configuration at once,
// on another thread), the page's bundled folder in the browser. SDL_ttf must be initialised
// before the first question.
std::unique_ptr<FontFinder> makeSystemFontFinder();

// The fonts of one folder (.ttf, .otf, .ttc; read when first asked). The fallback is the first
// regular face in file-name order.
class FolderFontFinder final : public FontFinder {
public:
    explicit FolderFontFinder(std::filesystem::path folder) : folder_(std::move(folder)) {}
    std::optional<FontFile> find(const std::string& family) override;
    std::optional<FontFile> fallback() override;

private:
    struct Face {
        FontFile file;
        bool regular = false;
    };
    void scan();
    std::filesystem::path folder_;
    bool scanned_ = false;
    std::vector<Face> faces_;
};

}  // namespace sg
