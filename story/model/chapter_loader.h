#pragma once
// Chapter files: {"parts": [{"nodes": [{...node settings...}, ...]}, ...]} become the chapter
// tree: a root carrying the chapter runner, its parts as children in order, and their nodes as
// children in order, each with its NodeManager. Parts and nodes start inactive.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/assets.h"
#include "platform/object_loader.h"

namespace sg {

class GameObject;

class ChapterTemplate {
public:
    std::unique_ptr<GameObject> root;
    LoadReport report;  // what was wrong with the file (each problem was also logged)
    ~ChapterTemplate();
    static std::shared_ptr<const ChapterTemplate> loadAsset(Assets& assets, std::string_view path, std::string& error);
};

// Builds the chapter tree from parsed JSON, reporting every problem with its JSON path.
std::unique_ptr<GameObject> buildChapterTree(const nlohmann::json& json, Assets& assets, LoadReport& report,
                                             const std::string& file);

}  // namespace sg
