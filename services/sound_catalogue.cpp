/*
 * Loads the catalogue through the shared loader and finds a clip's entry by scanning the list from
 * the front.
 */
#include "services/sound_catalogue.h"

#include "services/catalogue_file.h"

namespace sg {

std::shared_ptr<const SoundScriptable> SoundScriptable::loadAsset(Assets& assets, std::string_view path,
                                                                  std::string& error) {
    return loadCatalogue<SoundScriptable>(assets, path, error);
}

const SoundItem* SoundScriptable::find(std::string_view name) const {
    // The result points into Sounds, so changing that vector can leave it dangling.
    for (const SoundItem& item : Sounds)
        if (item.name == name) return &item;
    return nullptr;
}

}  // namespace sg
