#pragma once
// Catalogue files: {"type": "<catalogue type>", ...fields}. A catalogue type T names itself in
// T::catalogueType and describes its fields with visitFields; loadCatalogue reads such a file
// into a T, refusing a file whose "type" names another catalogue.

#include <memory>
#include <string>
#include <string_view>

#include "platform/assets.h"
#include "platform/log.h"
#include "platform/object_loader.h"

namespace sg {

template <class T>
std::shared_ptr<const T> loadCatalogue(Assets& assets, std::string_view path, std::string& error) {
    LoadReport report;
    const std::string file(path);
    auto json = parsePackJson(assets, path, report);
    if (json.is_null()) {
        error = report.describe();
        return nullptr;
    }
    if (!json.is_object() || !json.contains("type") || json["type"] != T::catalogueType) {
        error = file + ": expected a catalogue with \"type\": \"" + std::string(T::catalogueType) + "\"";
        return nullptr;
    }
    auto catalogue = std::make_shared<T>();
    readRecord(json, *catalogue, assets, report, file);
    report.logAll();  // the catalogue is used as far as it could be read
    return catalogue;
}

}  // namespace sg
