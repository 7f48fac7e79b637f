#pragma once
// Scene and template files: JSON object trees (see content/README.md for the format).
// Every problem is reported with its file and JSON path; an unknown field is an error, so a
// typo never silently becomes a default.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fields.h"

namespace sg {

class Assets;
class GameObject;
class Scene;

struct LoadIssue {
    std::string file;
    std::string where;  // JSON pointer, e.g. /roots/0/children/2/components/1/sprite
    std::string message;
};

class LoadReport {
public:
    void add(std::string file, std::string where, std::string message);
    [[nodiscard]] bool ok() const { return issues.empty(); }
    [[nodiscard]] std::string describe() const;  // one "file:where: message" line per issue
    void logAll() const;                          // each issue as a log warning
    std::vector<LoadIssue> issues;
};

// Finds the object a reference path names ("Canvas/ChoiceUI", "#2/Label"); null when none.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    [[nodiscard]] virtual GameObject* resolve(std::string_view path) const = 0;
};

// Reads authored fields from a JSON object into anything that describes its fields.
// References are resolved through `refs` (left empty when it is null).
void readFields(const nlohmann::json& json, const std::function<void(FieldVisitor&)>& visitFields, Assets& assets,
                LoadReport& report, const std::string& file, const std::string& where, const RefResolver* refs);

template <class T>
void readRecord(const nlohmann::json& json, T& record, Assets& assets, LoadReport& report, const std::string& file,
                const std::string& where = "") {
    readFields(
        json, [&](FieldVisitor& v) { record.visitFields(v); }, assets, report, file, where, nullptr);
}

// A template: one object tree, references relative to its root ("." is the root itself).
std::unique_ptr<GameObject> loadObjectTree(const nlohmann::json& json, Assets& assets, LoadReport& report,
                                           const std::string& file);
// A scene file ({"roots": [...]}): references start with a root's name.
void loadSceneRoots(Scene& scene, const nlohmann::json& json, Assets& assets, LoadReport& report,
                    const std::string& file);

// Parses a pack file as JSON; reports and returns null JSON on failure.
nlohmann::json parsePackJson(Assets& assets, std::string_view path, LoadReport& report);

}  // namespace sg
