/*
 * Gives a chapter entry its file keys, and serves both name lookups from one shared search.
 */
#include "story/model/catalogues.h"

#include "platform/game_object.h"
#include "story/model/chapter_loader.h"

namespace sg {

void ChapterEntry::visitFields(FieldVisitor& v) {
    field(v, "Prefabb", Prefabb);
    field(v, "Img", Img);
    field(v, "PriceOfChap", PriceOfChap);
}

namespace {
// Null entries are skipped but still counted, so the result is a real position in the list.
int indexByName(const std::vector<Asset<Template>>& list, std::string_view name) {
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] && list[i]->name() == name) return static_cast<int>(i);
    return -1;
}
}  // namespace

int ScriptableObj::indexOf(std::string_view name) const { return indexByName(Prefabs, name); }
int EnteringObjectScriptable::indexOf(std::string_view name) const { return indexByName(Prefabs, name); }

}  // namespace sg
