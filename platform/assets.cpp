/*
 * Turns pack files into shared read-only templates and pictures, answering failure with null and a
 * message in error. A template is JSON built into an object tree; a picture is read only for its
 * natural size, tried first as PNG and then as SVG. Assets::load calls these loaders on a cache
 * miss and caches only results that are not null, so a failed path is tried again on the next
 * load.
 */
#include "platform/assets.h"

#include <cstdlib>
#include <regex>

#include "platform/game_object.h"
#include "platform/object_loader.h"

namespace sg {

// Defined here because root is a unique_ptr to GameObject, which the header only forward-declares;
// deleting it needs the complete type.
Template::~Template() = default;

const std::string& Template::name() const {
    static const std::string none;
    return root ? root->name() : none;
}

std::shared_ptr<const Template> Template::loadAsset(Assets& assets, std::string_view path, std::string& error) {
    LoadReport report;
    const std::string file(path);
    auto json = parsePackJson(assets, path, report);
    if (json.is_null()) {
        error = report.describe();
        return nullptr;
    }
    auto tmpl = std::make_shared<Template>();
    tmpl->root = loadObjectTree(json, assets, report, file);
    // Problems inside a template are reported but do not throw the whole template away: the
    // game shows what it can and the author sees every message.
    report.logAll();
    if (!tmpl->root) {
        error = "'" + file + "' holds no object";
        return nullptr;
    }
    return tmpl;
}

namespace {

bool readPngSize(const std::string& bytes, float& width, float& height) {
    static const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // After the 8-byte signature come 4 bytes of chunk length and 4 of chunk type, then width at
    // 16 and height at 20, hence the 24-byte minimum.
    if (bytes.size() < 24) return false;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(bytes[i]) != signature[i]) return false;
    // PNG integers are big-endian: bytes 00 00 01 00 give 256.
    auto be32 = [&](std::size_t at) {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at])) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 2])) << 8) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + 3]));
    };
    width = static_cast<float>(be32(16));
    height = static_cast<float>(be32(20));
    return width > 0 && height > 0;
}

bool readSvgSize(const std::string& text, float& width, float& height) {
    const auto open = text.find("<svg");
    if (open == std::string::npos) return false;
    const auto close = text.find('>', open);
    const std::string tag = text.substr(open, close == std::string::npos ? std::string::npos : close - open);
    auto attribute = [&](const char* name) -> std::string {
        std::smatch m;
        // The required whitespace keeps stroke-width from matching as width.
        std::regex pattern(std::string("\\s") + name + "\\s*=\\s*[\"']([^\"']*)[\"']");
        return std::regex_search(tag, m, pattern) ? m[1].str() : std::string();
    };
    const std::string w = attribute("width"), h = attribute("height");
    // A percentage gives no natural size, so it falls through to the view box. strtof stops at a
    // unit: "24px" gives 24.
    if (!w.empty() && !h.empty() && w.back() != '%' && h.back() != '%') {
        width = std::strtof(w.c_str(), nullptr);
        height = std::strtof(h.c_str(), nullptr);
        if (width > 0 && height > 0) return true;
    }
    const std::string box = attribute("viewBox");
    float x = 0, y = 0;
    // x and y are read only to reach the size: "0 0 64 32" gives 64 by 32.
    if (!box.empty() && std::sscanf(box.c_str(), "%f%*[ ,]%f%*[ ,]%f%*[ ,]%f", &x, &y, &width, &height) == 4)
        return width > 0 && height > 0;
    return false;
}

}  // namespace

std::shared_ptr<const Sprite> Sprite::loadAsset(Assets& assets, std::string_view path, std::string& error) {
    auto bytes = assets.resources().readFile(path);
    if (!bytes) {
        error = "picture '" + std::string(path) + "' not found in the content packs";
        return nullptr;
    }
    auto sprite = std::make_shared<Sprite>();
    sprite->path = std::string(path);
    if (!readPngSize(*bytes, sprite->width, sprite->height) && !readSvgSize(*bytes, sprite->width, sprite->height)) {
        error = "'" + std::string(path) + "' is neither a PNG nor an SVG picture with a size";
        return nullptr;
    }
    return sprite;
}

}  // namespace sg
