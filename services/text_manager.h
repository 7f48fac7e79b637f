#pragma once
// The chapter catalogue: the story texts of one chapter in one language. The node player and
// the stage director pass every text key through TextManager::GetText before showing it.
// The table is process-wide and outlives scene changes; it is (re)loaded when a chapter is
// opened, for that chapter and the selected language.

#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/component.h"
#include "platform/scene.h"
#include "services/text_catalogue.h"

namespace sg {

class Engine;

// Stands for the catalogue in the current scene (an object named "_LNG"); it carries no state.
class TextManager final : public Component {
    SG_COMPONENT(TextManager)
public:
    // The loaded entries; none before the first load and after a load with no file name.
    static std::unique_ptr<TextTable> textTable;
    static Ref<TextManager> instance;
    // The zero-based chapter LoadLanguage reads the catalogue of: the chapter being opened
    // (the home screen's GlobalData::_chapterPosition). Its files lie under chapter + 1.
    static int chapterPosition;

    // The engine whose pack the catalogue is read from and in whose scenes "_LNG" is made.
    static void use(Engine& engine);
    static void resetStatics();

    // Opens a chapter's texts, as the home screen does before the chapter scene starts:
    // chapterPosition := chapter, then the catalogue of the selected language (English when
    // that language has no file for the chapter). An unknown stored code counts as "en".
    static void openChapter(int chapter);

    // LoadLanguage(lang), and "local_en" when that finds no file.
    static void SetLanguage(std::string_view lang);
    // SetLanguage with "local_" + the selected language.
    static void SetActualLanguage();
    // Reads "Languages/chapter" + (chapterPosition + 1) + "/" + filename; true when a file was
    // found and read (its entries replace the table's). No file: false, the table unchanged.
    // No file name: the table becomes none. Only "local_" + one of the ten codes is looked
    // for; any other name is refused with a warning (false).
    static bool LoadLanguage(std::optional<std::string_view> filename);
    // The entry's text, or the key itself when there is no non-empty entry.
    [[nodiscard]] static std::string GetText(std::string_view key);

    // The scene's representative, made on demand in the current scene (null without an engine).
    static TextManager* Instance();
    static TextManager* GetInstance() { return Instance(); }

private:
    // The way to the engine: its persistent scene, which lives as long as its scenes do.
    static Ref<Scene> persistentScene;
};

// The interface catalogue: the fixed labels of the screens, read by the self-localising
// labels (tx_LOC). The first TxtUIMng lives as long as the application and loads the catalogue
// of the device language ("Language") when it is made.
class TxtUIMng final : public Component {
    SG_COMPONENT(TxtUIMng)
public:
    static std::unique_ptr<TextTable> textTable;
    static Ref<TxtUIMng> instance;
    static Ref<TxtUIMng> Instance1;  // the first one made; it survives scene changes
    static std::string CurrectLanguage;  // the code recorded by the last SetLanguage
    // The language of the file the table holds; known before the labels refresh after a load,
    // so that they count in it.
    static std::string catalogueLanguage;

    static void use(Engine& engine);
    static void resetStatics();

    // LoadLanguage(lang); CurrectLanguage := the stored "Language" when it found a file,
    // otherwise "local_en" is loaded and CurrectLanguage := "en".
    static void SetLanguage(std::string_view lang);
    // Reads "Languages/Other/" + filename, as TextManager::LoadLanguage does.
    static bool LoadLanguage(std::optional<std::string_view> filename);
    [[nodiscard]] static std::string GetText(std::string_view key);
    // GetText with the placeholders {0}, {1}, ... filled in.
    [[nodiscard]] static std::string Format(std::string_view key, std::span<const std::string> arguments);
    // The form of the counted text `key` for the count in the language of the loaded file,
    // with {0} the count (lookupCounted).
    [[nodiscard]] static std::string GetCount(std::string_view key, long long count);

    static TxtUIMng* Instance();
    static TxtUIMng* GetInstance() { return Instance(); }

protected:
    void awake() override;

private:
    static Ref<Scene> persistentScene;
};

}  // namespace sg
