#pragma once
// The sound catalogue: clips by name. Several entries may share one clip; a name is looked up
// as the first entry, in list order, with exactly that name.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/fields.h"

namespace sg {

struct SoundItem {
    Asset<AudioClip> sound;
    std::string name;
    void visitFields(FieldVisitor& v) {
        field(v, "sound", sound);
        field(v, "name", name);
    }
};

struct SoundScriptable {
    static constexpr std::string_view catalogueType = "SoundScriptable";
    static std::shared_ptr<const SoundScriptable> loadAsset(Assets& assets, std::string_view path, std::string& error);

    std::vector<SoundItem> Sounds;
    void visitFields(FieldVisitor& v) { field(v, "Sounds", Sounds); }

    // The first entry whose name equals `name` (case-sensitive, whole text); null when none.
    [[nodiscard]] const SoundItem* find(std::string_view name) const;
};

}  // namespace sg
