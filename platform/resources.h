#pragma once
// The content packs on disk. Several packs can be layered: a file in a later pack replaces
// the file of the same path in an earlier one. Paths are relative to a pack and may not leave it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sg {

class Resources {
public:
    Resources() = default;
    explicit Resources(std::vector<std::filesystem::path> packs) : packs_(std::move(packs)) {}

    void addPack(std::filesystem::path pack) { packs_.push_back(std::move(pack)); }
    [[nodiscard]] const std::vector<std::filesystem::path>& packs() const { return packs_; }

    // A pack path ("images/bg.svg") made safe: forward slashes, no "." or ".." steps, not
    // absolute. Empty when the path is not acceptable.
    [[nodiscard]] static std::optional<std::string> normalise(std::string_view path);

    // The file a pack path stands for, from the last pack that has it.
    [[nodiscard]] std::optional<std::filesystem::path> locate(std::string_view path) const;
    [[nodiscard]] bool exists(std::string_view path) const { return locate(path).has_value(); }
    [[nodiscard]] std::optional<std::string> readFile(std::string_view path) const;
    // A text resource by its path without extension ("Languages/Other/local_en" reads the .txt).
    [[nodiscard]] std::optional<std::string> loadText(std::string_view pathWithoutExtension) const;
    // Every pack path below a folder of any pack (no duplicates), sorted.
    [[nodiscard]] std::vector<std::string> list(std::string_view folder) const;

private:
    std::vector<std::filesystem::path> packs_;
};

}  // namespace sg
