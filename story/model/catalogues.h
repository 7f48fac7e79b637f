/*
 * Holds the plain records that catalogue files are read into, plus the outer struct for each kind
 * of file. SG_CATALOGUE gives every outer struct its type text and a loadAsset that forwards to
 * loadCatalogue. Each visitFields pairs the JSON keys with members: the outer one names the list,
 * the record's own names the fields of one entry. loadCatalogue is only declared near the top; its
 * reading code comes in through the include at the very end, after all the structs. Loaded
 * catalogues are handed out as shared pointers to const, so holders read them and do not edit
 * them.
 */
#pragma once
// Content catalogues: ordered lists of templates, pictures, clips and texts that the game looks
// up by position or by name. Each is a pack file {"type": "<catalogue type>", ...fields}.
// The sound catalogue lives with the sound service (services/sound_catalogue.h).

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/fields.h"
#include "services/sound_catalogue.h"

namespace sg {

class ChapterTemplate;

// Reads a catalogue file into T, checking that its "type" names T.
template <class T>
std::shared_ptr<const T> loadCatalogue(Assets& assets, std::string_view path, std::string& error);

// Belongs inside the struct it names. #Type turns the argument into text, so
// SG_CATALOGUE(ShopScriptable) sets catalogueType to "ShopScriptable". Renaming a struct therefore
// also changes the "type" its files must carry. The macro is undefined again at the end of the
// header.
#define SG_CATALOGUE(Type)                                                                               \
    static constexpr std::string_view catalogueType = #Type;                                             \
    static std::shared_ptr<const Type> loadAsset(Assets& assets, std::string_view path, std::string& error) { \
        return loadCatalogue<Type>(assets, path, error);                                                 \
    }

// ChapterTemplate is only forward-declared here, so visitFields is defined in the source file,
// which includes the full type.
struct ChapterEntry {
    Asset<ChapterTemplate> Prefabb;
    Asset<Sprite> Img;
    int PriceOfChap = 0;
    void visitFields(FieldVisitor& v);
};

// The struct name, exactly as spelled, is the "type" text of its files; changing a letter here
// means changing the files too.
struct ChapterSciptable {
    SG_CATALOGUE(ChapterSciptable)
    std::vector<ChapterEntry> Prefabs;
    void visitFields(FieldVisitor& v) { field(v, "Prefabs", Prefabs); }
};

// Background templates, found by template name.
struct ScriptableObj {
    SG_CATALOGUE(ScriptableObj)
    std::vector<Asset<Template>> Prefabs;
    void visitFields(FieldVisitor& v) { field(v, "Prefabs", Prefabs); }
    // Index of the first template with that name; -1 when none.
    [[nodiscard]] int indexOf(std::string_view name) const;
};

struct EnteringObjectScriptable {
    SG_CATALOGUE(EnteringObjectScriptable)
    std::vector<Asset<Template>> Prefabs;
    void visitFields(FieldVisitor& v) { field(v, "Prefabs", Prefabs); }
    // Same search as in ScriptableObj: the first match wins when names repeat, and -1 must be
    // ruled out before the result is used to index Prefabs.
    [[nodiscard]] int indexOf(std::string_view name) const;
};

struct ParticleItem {
    // Qualified because the member has the same name as the type: within this struct, plain
    // Template means the member.
    Asset<::sg::Template> Template;
    // Plain text, unlike Template above: no asset is referenced through it.
    std::string BackgroundName;
    void visitFields(FieldVisitor& v) {
        field(v, "Template", Template);
        field(v, "BackgroundName", BackgroundName);
    }
};

struct ParticlesScriptable {
    SG_CATALOGUE(ParticlesScriptable)
    std::vector<ParticleItem> Items;
    void visitFields(FieldVisitor& v) { field(v, "Items", Items); }
};

struct Cloth {
    Asset<Template> PrefabCloth;
    int Price = 0;
    std::string Name;
    // Keys repeat the member names exactly, so renaming a member is harmless to the files only
    // while its quoted key stays as it is.
    void visitFields(FieldVisitor& v) {
        field(v, "PrefabCloth", PrefabCloth);
        field(v, "Price", Price);
        field(v, "Name", Name);
    }
};

struct ClothScriptable {
    SG_CATALOGUE(ClothScriptable)
    std::vector<Cloth> Cloths;
    // This list is stored under "Cloths", not under "Items" as in ParticlesScriptable.
    void visitFields(FieldVisitor& v) { field(v, "Cloths", Cloths); }
};

// Four separate template references, each under its own key, so a skin can combine parts that
// other skins use as well.
struct CharacterSkin {
    Asset<Template> SkinTemplate;
    Asset<Template> CharacterTemplate;
    Asset<Template> Dress;
    Asset<Template> Hair;
    std::string color;  // an HTML colour text
    void visitFields(FieldVisitor& v) {
        field(v, "SkinTemplate", SkinTemplate);
        field(v, "CharacterTemplate", CharacterTemplate);
        field(v, "Dress", Dress);
        field(v, "Hair", Hair);
        field(v, "color", color);
    }
};

struct CharacterSkinScriptable {
    SG_CATALOGUE(CharacterSkinScriptable)
    std::vector<CharacterSkin> Items;
    void visitFields(FieldVisitor& v) { field(v, "Items", Items); }
};

struct ChapterMenuItem {
    Asset<::sg::Template> Template;
    Asset<Sprite> Img;
    Asset<Sprite> ImgDialog;
    int Price = 0;
    std::string Title;
    std::string Description;
    void visitFields(FieldVisitor& v) {
        field(v, "Template", Template);
        field(v, "Img", Img);
        field(v, "ImgDialog", ImgDialog);
        field(v, "Price", Price);
        field(v, "Title", Title);
        field(v, "Description", Description);
    }
};

struct ChapterMenuItemScriptable {
    SG_CATALOGUE(ChapterMenuItemScriptable)
    std::vector<ChapterMenuItem> Items;
    void visitFields(FieldVisitor& v) { field(v, "Items", Items); }
};

// Holds text only, so reading an entry refers to no template or picture.
struct ChapterDetailItem {
    std::string Title;
    std::string Description;
    void visitFields(FieldVisitor& v) {
        field(v, "Title", Title);
        field(v, "Description", Description);
    }
};

struct ChapterDescriptionScriptable {
    SG_CATALOGUE(ChapterDescriptionScriptable)
    std::vector<ChapterDetailItem> Items;
    void visitFields(FieldVisitor& v) { field(v, "Items", Items); }
};

// Link is kept as text; only Template and Img are asset references.
struct CrossPromoItem {
    Asset<::sg::Template> Template;
    Asset<Sprite> Img;
    std::string Link;
    void visitFields(FieldVisitor& v) {
        field(v, "Template", Template);
        field(v, "Img", Img);
        field(v, "Link", Link);
    }
};

struct CrossPromoScriptable {
    SG_CATALOGUE(CrossPromoScriptable)
    std::vector<CrossPromoItem> Items;
    void visitFields(FieldVisitor& v) { field(v, "Items", Items); }
};

struct ShopItem {
    Asset<Sprite> Img;
    // Both counts are text, not numbers: they can hold any wording, and arithmetic on them would
    // need parsing first.
    std::string Count;
    std::string OldCount;
    bool Flag = false;
    void visitFields(FieldVisitor& v) {
        field(v, "Img", Img);
        field(v, "Count", Count);
        field(v, "OldCount", OldCount);
        field(v, "Flag", Flag);
    }
};

struct ShopScriptable {
    SG_CATALOGUE(ShopScriptable)
    std::vector<ShopItem> Items;
    void visitFields(FieldVisitor& v) { field(v, "Items", Items); }
};

#undef SG_CATALOGUE

}  // namespace sg

#include "story/model/catalogue_loader.h"
