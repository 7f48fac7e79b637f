#pragma once
// A content pack (or several, layered as the game's --content layers them) opened the way the
// game opens it: the game's component types, loaders and asset cache on an engine that never
// runs a frame. Every problem the loaders report becomes a finding with its file.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/engine.h"
#include "services/text_catalogue.h"
#include "story/model/catalogues.h"
#include "story/model/chapter_loader.h"
#include "tools/authoring/findings.h"

namespace sg {

class CharControl;
class MainManager;
class NodeManager;
struct Characters;

// One entry of the stage's cast (MainManager.Chars): the story name and the character on stage.
struct CastMember {
    std::string name;
    const CharControl* character = nullptr;  // null when the entry names none
    const Characters* entry = nullptr;       // the entry itself (its pictures)
};

struct PackChapter {
    std::string path;  // pack path of the chapter file
    int index = -1;    // its entry in the chapter catalogue (its texts lie under chapter index+1); -1: not listed
    std::shared_ptr<const ChapterTemplate> chapter;  // null when the file could not be read

    [[nodiscard]] std::size_t partCount() const;
    [[nodiscard]] std::size_t nodeCount(std::size_t part) const;
    // The record of node n of part p; null when there is none.
    [[nodiscard]] const NodeManager* node(std::size_t part, std::size_t n) const;
};

class AuthoringPack {
public:
    // metrics: the font measurements for laying out dialogue (null: approximate ones).
    explicit AuthoringPack(std::vector<std::filesystem::path> packs, std::unique_ptr<TextMetrics> metrics = nullptr);
    ~AuthoringPack();
    AuthoringPack(const AuthoringPack&) = delete;
    AuthoringPack& operator=(const AuthoringPack&) = delete;

    // Reads every file of the pack through the game's loaders, each problem a finding.
    void loadAll(Findings& findings);
    // Reads only the chapter scene, the catalogues it names and the chapters (storygraph, explorer).
    void loadChapters(Findings& findings);

    [[nodiscard]] Engine& engine() { return *engine_; }
    [[nodiscard]] Assets& assets() { return engine_->assets(); }
    [[nodiscard]] Resources& resources() { return engine_->resources(); }
    // Where a pack path lies on disk: in the last pack that has it (the first pack otherwise).
    [[nodiscard]] std::filesystem::path locate(const std::string& packPath) const;
    [[nodiscard]] Findings::Locator locator() const;

    // The chapter text catalogue of a chapter index in a language; none when there is no file.
    // The pack path of the file is `Languages/chapter<index+1>/local_<code>.txt`.
    [[nodiscard]] static std::string chapterTextsPath(int chapterIndex, std::string_view code);
    [[nodiscard]] std::optional<TextTable> chapterTexts(int chapterIndex, std::string_view code) const;

    // What was loaded.
    std::vector<PackChapter> chapters;
    std::vector<std::string> jsonFiles;  // every JSON file read, in reading order
    std::map<std::string, std::string> catalogueTypes;  // catalogue file -> its "type"
    std::map<std::string, Asset<AnimatorController>> controllers;
    // The catalogues the game plays with: those the scenes name, else the pack's only one of the type.
    Asset<ChapterSciptable> chapterCatalogue;
    Asset<ScriptableObj> backgrounds;
    Asset<EnteringObjectScriptable> enteringObjects;
    Asset<ParticlesScriptable> particles;
    Asset<SoundScriptable> sounds;
    Asset<CharacterSkinScriptable> skins;
    std::map<std::string, Asset<ClothScriptable>> outfitCatalogues;  // every ClothScriptable file
    // The chapter scene, built but never live; the stage director in it (null when none).
    std::unique_ptr<Scene> mainScene;
    MainManager* stage = nullptr;
    std::string stagePointer;      // JSON pointer of the MainManager in scenes/Main.json
    std::vector<CastMember> cast;  // in cast order
    [[nodiscard]] const CastMember* castMember(std::string_view name) const;
    // The other scenes, also built but never live.
    [[nodiscard]] const std::vector<std::unique_ptr<Scene>>& otherScenes() const { return otherScenes_; }

private:
    void loadSettings(Findings& findings);
    void loadControllers(Findings& findings);
    void loadTemplates(Findings& findings);
    void loadCatalogues(Findings& findings);
    void loadScenes(Findings& findings, bool onlyMain);
    void loadChapterFiles(Findings& findings);
    void chooseCatalogues();
    template <class T>
    Asset<T> onlyCatalogueOfType(std::string_view type);
    std::unique_ptr<Scene> loadScene(const std::string& file, Findings& findings);

    std::unique_ptr<Engine> engine_;
    std::vector<std::unique_ptr<Scene>> otherScenes_;
};

// Turns loader messages ("file:/pointer: message", one a line) into findings of the file-check
// kind; a message without a file goes to `fallbackFile`.
void addLoaderMessages(Findings& findings, std::string_view text, const std::string& fallbackFile);

}  // namespace sg
