/*
 * Turns a chapter file into a tree of inactive objects. ChapterTemplate::loadAsset parses the
 * file, passes the JSON to buildChapterTree and keeps the resulting root together with the report
 * both steps write into. Problems within a part are reported and building goes on; only a bad top
 * level yields no chapter.
 */
#include "story/model/chapter_loader.h"

#include "platform/game_object.h"
#include "platform/type_registry.h"
#include "story/model/node_manager.h"

namespace sg {

using nlohmann::json;

// Defined here, where GameObject is complete: the unique_ptr in the class cannot delete a type
// that is only forward-declared.
ChapterTemplate::~ChapterTemplate() = default;

std::unique_ptr<GameObject> buildChapterTree(const json& value, Assets& assets, LoadReport& report,
                                             const std::string& file) {
    if (!value.is_object()) {
        report.add(file, "", "a chapter file holds an object with \"parts\"");
        return nullptr;
    }
    // Unknown keys are reported but do not stop the build.
    for (auto it = value.begin(); it != value.end(); ++it)
        if (it.key() != "parts") report.add(file, "/" + it.key(), "unknown field \"" + it.key() + "\"");
    auto parts = value.find("parts");
    if (parts == value.end() || !parts->is_array()) {
        report.add(file, "/parts", "a chapter needs a list \"parts\"");
        return nullptr;
    }
    auto root = std::make_unique<GameObject>("Chapter");
    // Without a registered runner the tree is still built, just with no runner on its root.
    if (auto runner = assets.types().create("ChapterManager")) {
        root->attach(std::move(runner));
    } else {
        report.add(file, "", "the chapter runner is not registered");
    }
    for (std::size_t p = 0; p < parts->size(); ++p) {
        const json& partJson = (*parts)[p];
        const std::string partWhere = "/parts/" + std::to_string(p);
        // Created before its JSON is checked, so numbering follows the file: if entry 1 is
        // malformed, an empty Part1 remains and the next entry is still Part2.
        GameObject& part = root->createChild("Part" + std::to_string(p));
        part.setActive(false);
        if (!partJson.is_object()) {
            report.add(file, partWhere, "a part is an object with \"nodes\"");
            continue;
        }
        for (auto it = partJson.begin(); it != partJson.end(); ++it)
            if (it.key() != "nodes") report.add(file, partWhere + "/" + it.key(), "unknown field \"" + it.key() + "\"");
        auto nodes = partJson.find("nodes");
        if (nodes == partJson.end() || !nodes->is_array()) {
            report.add(file, partWhere + "/nodes", "a part needs a list \"nodes\"");
            continue;
        }
        for (std::size_t n = 0; n < nodes->size(); ++n) {
            GameObject& node = part.createChild("Node" + std::to_string(n));
            // Switched off before NodeManager is added and filled, so the node is not active while
            // its settings are still defaults.
            node.setActive(false);
            auto& record = node.addComponent<NodeManager>();
            readFields(
                (*nodes)[n], [&](FieldVisitor& v) { record.visitFields(v); }, assets, report, file,
                partWhere + "/nodes/" + std::to_string(n), nullptr);
        }
    }
    return root;
}

std::shared_ptr<const ChapterTemplate> ChapterTemplate::loadAsset(Assets& assets, std::string_view path,
                                                                  std::string& error) {
    auto chapter = std::make_shared<ChapterTemplate>();
    const std::string file(path);
    auto json = parsePackJson(assets, path, chapter->report);
    if (json.is_null()) {
        error = chapter->report.describe();
        return nullptr;
    }
    chapter->root = buildChapterTree(json, assets, chapter->report, file);
    // Logged before the root is checked, so problems reach the log whether loading succeeds or
    // fails.
    chapter->report.logAll();
    if (!chapter->root) {
        error = chapter->report.describe();
        return nullptr;
    }
    return chapter;
}

}  // namespace sg
