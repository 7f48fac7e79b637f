/*
 * Turns pack paths into files and their contents across the layered folders. A path first goes
 * through normalise; locate then tries the packs from last to first and accepts a regular file
 * only if its resolved location is still inside that pack. Reading builds on locate, while list
 * walks the folders itself and merges what it finds. A path that is refused or not found gives an
 * empty result.
 */
#include "platform/resources.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "platform/log.h"

namespace sg {

namespace fs = std::filesystem;

// Backslashes are turned round before the checks, so "a\..\b" is refused just like "a/../b". Empty
// and "." steps are dropped: "images//./bg.svg" becomes "images/bg.svg".
std::optional<std::string> Resources::normalise(std::string_view path) {
    if (path.empty()) return std::nullopt;
    std::string text(path);
    std::replace(text.begin(), text.end(), '\\', '/');
    if (text.front() == '/' || text.find(':') != std::string::npos) return std::nullopt;
    if (text.find('\0') != std::string::npos) return std::nullopt;
    std::string out;
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t slash = text.find('/', start);
        if (slash == std::string::npos) slash = text.size();
        const std::string_view step(text.data() + start, slash - start);
        if (step == "..") return std::nullopt;
        if (!step.empty() && step != ".") {
            if (!out.empty()) out += '/';
            out += step;
        }
        start = slash + 1;
    }
    // A path of dropped steps alone, such as "./", names nothing and is refused, so list gives no
    // entries for it.
    if (out.empty()) return std::nullopt;
    return out;
}

namespace {

// Whether the file, with every link on its way followed, still lies inside the pack folder:
// a link inside a pack may point elsewhere in the pack, never out of it.
bool staysInside(const fs::path& pack, const fs::path& file) {
    std::error_code ec;
    const fs::path root = fs::canonical(pack, ec);
    if (ec) return false;
    const fs::path target = fs::canonical(file, ec);
    if (ec) return false;
    // Whole path components are compared, so "/packs/base2/a" does not count as inside
    // "/packs/base". The second test refuses the pack folder itself.
    auto [rootEnd, targetAt] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
    return rootEnd == root.end() && targetAt != target.end();
}

}  // namespace

std::optional<fs::path> Resources::locate(std::string_view path) const {
    auto clean = normalise(path);
    if (!clean) return std::nullopt;
    for (auto it = packs_.rbegin(); it != packs_.rend(); ++it) {
        fs::path candidate = *it / *clean;
        std::error_code ec;
        if (!fs::is_regular_file(candidate, ec)) continue;
        if (staysInside(*it, candidate)) return candidate;
        // The search goes on after this warning, so an earlier pack can still supply the file.
        Log::warning("pack file " + *clean + " leads out of its pack " + it->string() + ": not read");
    }
    return std::nullopt;
}

std::optional<std::string> Resources::readFile(std::string_view path) const {
    auto file = locate(path);
    if (!file) return std::nullopt;
    // Binary mode keeps the bytes as stored, without line-end translation.
    std::ifstream in(*file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

std::optional<std::string> Resources::loadText(std::string_view pathWithoutExtension) const {
    return readFile(std::string(pathWithoutExtension) + ".txt");
}

std::vector<std::string> Resources::list(std::string_view folder) const {
    std::set<std::string> found;
    auto clean = normalise(folder);
    if (!clean) return {};
    for (const auto& pack : packs_) {
        std::error_code ec;
        const fs::path base = pack / *clean;
        if (!fs::is_directory(base, ec)) continue;
        // An iteration error ends the walk of this pack only; paths already found are kept.
        for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (it->is_regular_file(ec)) found.insert(fs::relative(it->path(), pack, ec).generic_string());
        }
    }
    return {found.begin(), found.end()};
}

}  // namespace sg
