/*
 * Opens content packs through the engine's own loaders and gathers what they complain about as
 * findings. A full load reads settings, animators, templates and catalogues, then the scenes, then
 * picks the catalogues in play, and last finds the chapters through the chosen chapter catalogue.
 * Loader trouble arrives by two roads, as error text handed back and as logged warnings caught by
 * a temporary log sink; both end in addLoaderMessages, which splits the text into located
 * findings. The steps pass their results on through the pack's members, so their order matters.
 */
#include "tools/authoring/pack.h"

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <type_traits>

#include "home/game_types.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/object_loader.h"
#include "platform/scene.h"
#include "services/game_settings.h"
#include "services/sound_manager.h"
#include "story/char_control.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"

namespace sg {

namespace fs = std::filesystem;

// ---- PackChapter ------------------------------------------------------------------------------

std::size_t PackChapter::partCount() const { return chapter && chapter->root ? chapter->root->childCount() : 0; }

// A part out of range gives 0. partCount is 0 for a chapter that could not be read, so this one
// test also keeps the null chapter from being dereferenced below.
std::size_t PackChapter::nodeCount(std::size_t part) const {
    if (part >= partCount()) return 0;
    return chapter->root->child(part)->childCount();
}

// The nodeCount test covers a bad n, a bad part and an unread chapter at once. Null also comes
// back when the object at that place carries no NodeManager.
const NodeManager* PackChapter::node(std::size_t part, std::size_t n) const {
    if (n >= nodeCount(part)) return nullptr;
    return chapter->root->child(part)->child(n)->getComponent<NodeManager>();
}

// ---- loader messages --------------------------------------------------------------------------

namespace {

// Blanks and quotes rule a text out, so that a sentence which happens to contain ":/" is not split
// as if its opening words were a file name.
bool looksLikePackPath(std::string_view text) {
    return !text.empty() && text.find_first_of(" \t\"'") == std::string_view::npos;
}

// An empty pointer stands for the file as a whole.
struct Located {
    std::string file, pointer, message;
};

// "file:/pointer: message"; nothing when the text is not of that shape.
std::optional<Located> splitLocated(std::string_view text) {
    // In "a.json:/x/0: bad value" colon is 6 and end is 11, which gives the file "a.json", the
    // pointer "/x/0" and the message "bad value". The search for the end starts after the first
    // colon, so the message may hold further colons.
    const auto colon = text.find(":/");
    if (colon == std::string_view::npos || !looksLikePackPath(text.substr(0, colon))) return std::nullopt;
    const auto end = text.find(": ", colon + 1);
    if (end == std::string_view::npos) return std::nullopt;
    Located out;
    out.file = std::string(text.substr(0, colon));
    out.pointer = std::string(text.substr(colon + 1, end - colon - 1));
    // Messages about a whole file are written with a lone slash: "a.json:/: bad" yields an empty
    // pointer.
    if (out.pointer == "/") out.pointer.clear();
    out.message = std::string(text.substr(end + 2));
    return out;
}

// Adds the finding and returns its message (as shown).
std::string addOne(Findings& findings, std::string_view text, const std::string& fallbackFile) {
    Finding f;
    f.check = Check::Files;
    if (auto located = splitLocated(text)) {
        f.file = located->file;
        f.pointer = located->pointer;
        f.message = located->message;
        // A reference whose target could not be read carries the target's own message; a
        // target that is not there at all is said once, at the reference.
        if (auto nested = splitLocated(f.message)) {
            static constexpr std::string_view notFound = "file not found in the content packs";
            const std::string shown =
                nested->message == notFound ? std::string(notFound) : addOne(findings, f.message, fallbackFile);
            // The recursive call has already added the target's own finding, so it stands before
            // the reference's. "a.json:/x: b.json:/y: bad" adds "bad" at b.json /y, then "cannot
            // use 'b.json': bad" at a.json /x.
            f.message = "cannot use '" + nested->file + "': " + shown;
        }
    } else {
        f.file = fallbackFile;
        f.message = std::string(text);
    }
    // JSON syntax: nlohmann says where; keep the line and drop its exception prefix.
    static const std::regex syntax(R"(^not valid JSON: \[json\.exception\.[a-z_]+\.\d+\] parse error at line (\d+), column (\d+): (.*)$)");
    std::smatch m;
    if (std::regex_match(f.message, m, syntax)) {
        f.line = std::stoi(m[1].str());
        f.message = "not valid JSON (column " + m[2].str() + "): " + m[3].str();
    }
    // Copied before the finding is moved away and after the rewriting above, so that a reference
    // quotes the same words as the target's finding.
    std::string shown = f.message;
    findings.add(std::move(f));
    return shown;
}

// Collects the warnings the game's loaders log while it lives.
class LogCapture {
public:
    // The sink keeps a reference to the vector, which must outlive this object. Messages are not
    // passed on to the previous sink, and those below Warning are dropped while the capture lasts.
    explicit LogCapture(std::vector<std::string>& into)
        : previous_(Log::setSink([&into](LogLevel level, std::string_view message) {
              if (level >= LogLevel::Warning) into.emplace_back(message);
          })) {}
    // Puts back the sink that setSink returned, also when a loader leaves by an exception. Copying
    // is disabled because a second destructor would restore it again.
    ~LogCapture() { Log::setSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

private:
    Log::Sink previous_;
};

// Runs load and files what it logged under the given file. Findings that load adds itself come
// before the logged ones, which are converted once it has returned.
template <class F>
void captured(Findings& findings, const std::string& file, F&& load) {
    std::vector<std::string> lines;
    {
        // The inner block ends the capture before the lines are walked, so nothing logged while
        // findings are added can grow the vector under the loop.
        LogCapture capture(lines);
        load();
    }
    for (const auto& line : lines) addLoaderMessages(findings, line, file);
}

// The length test leaves out a path that is nothing but ".json".
bool isJson(const std::string& path) { return path.size() > 5 && path.ends_with(".json"); }

// Returns the first T in document order, or null. Children are pushed last to first so that the
// first child is popped first, and a whole root is searched before the next one. loadScenes relies
// on this order when it looks for the same component in the JSON.
template <class T>
T* findComponent(const Scene& scene) {
    for (std::size_t r = 0; r < scene.rootCount(); ++r) {
        T* found = nullptr;
        std::vector<const GameObject*> stack{scene.root(r)};
        while (!stack.empty() && !found) {
            const GameObject* at = stack.back();
            stack.pop_back();
            if (auto* c = at->getComponent<T>()) found = c;
            for (std::size_t i = at->childCount(); i-- > 0;) stack.push_back(at->child(i));
        }
        if (found) return found;
    }
    return nullptr;
}

}  // namespace

// Adds one finding for each line that is not empty: "a\n\nb" gives two, and an empty text gives
// none. With no newline left, end is the text's size, so start moves past it and the loop stops.
void addLoaderMessages(Findings& findings, std::string_view text, const std::string& fallbackFile) {
    std::size_t start = 0;
    while (start <= text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        const std::string_view line = text.substr(start, end - start);
        if (!line.empty()) (void)addOne(findings, line, fallbackFile);
        start = end + 1;
    }
}

// ---- AuthoringPack ----------------------------------------------------------------------------

AuthoringPack::AuthoringPack(std::vector<fs::path> packs, std::unique_ptr<TextMetrics> metrics) {
    EngineSetup setup;
    setup.packs = std::move(packs);
    setup.textMetrics = std::move(metrics);
    engine_ = std::make_unique<Engine>(std::move(setup));
    // Component types are registered here, before any load method can run, the engine's first and
    // then the game's.
    engine_->types().registerEngineComponents();
    registerGameTypes(engine_->types());
}

// The engine is declared after mainScene and chapters, so by default it would be destroyed before
// them. Scenes are built on a reference to the engine, hence they are released here while it still
// exists. The stage pointer points into mainScene and is cleared first.
AuthoringPack::~AuthoringPack() {
    stage = nullptr;
    mainScene.reset();
    otherScenes_.clear();
    chapters.clear();
}

// A file that no pack has still gets a path, so a finding about it can name a place on disk. With
// no packs at all the pack path comes back unchanged.
fs::path AuthoringPack::locate(const std::string& packPath) const {
    if (auto found = engine_->resources().locate(packPath)) return *found;
    const auto& packs = engine_->resources().packs();
    return packs.empty() ? fs::path(packPath) : packs.front() / packPath;
}

// The function captures this pack by pointer and must not be called after the pack is gone.
Findings::Locator AuthoringPack::locator() const {
    return [this](const std::string& path) { return locate(path); };
}

// The folder counts from one: index 0 with code "en" gives "Languages/chapter1/local_en.txt".
std::string AuthoringPack::chapterTextsPath(int chapterIndex, std::string_view code) {
    return "Languages/chapter" + std::to_string(chapterIndex + 1) + "/local_" + std::string(code) + ".txt";
}

// An empty file still gives a table, so a caller can tell it from a file that does not exist.
std::optional<TextTable> AuthoringPack::chapterTexts(int chapterIndex, std::string_view code) const {
    auto text = engine_->resources().readFile(chapterTextsPath(chapterIndex, code));
    if (!text) return std::nullopt;
    TextTable table;
    parseCatalogue(*text, CatalogueKind::Chapter, table);
    return table;
}

// loadCatalogues fills catalogueTypes and loadScenes sets stage, and chooseCatalogues reads both;
// loadChapterFiles then needs the chosen chapterCatalogue. Lists such as chapters, cast and
// jsonFiles are appended to without being cleared, so call either this or loadChapters, once for a
// pack.
void AuthoringPack::loadAll(Findings& findings) {
    loadSettings(findings);
    loadControllers(findings);
    loadTemplates(findings);
    loadCatalogues(findings);
    loadScenes(findings, false);
    chooseCatalogues();
    loadChapterFiles(findings);
}

// catalogueTypes stays empty on this path, so onlyCatalogueOfType has to search the catalogue
// files' text if a catalogue is not named by the scene.
void AuthoringPack::loadChapters(Findings& findings) {
    loadScenes(findings, true);
    chooseCatalogues();
    loadChapterFiles(findings);
}

void AuthoringPack::loadSettings(Findings& findings) {
    if (!resources().exists("game.json")) {
        findings.warning(Check::Files, "", "", "the pack has no game.json: the game uses default settings");
        return;
    }
    // Listed before loading, as in the other loaders here, so a file that fails to load is listed
    // too.
    jsonFiles.push_back("game.json");
    captured(findings, "game.json", [&] {
        // The fonts every label falls back through, as the game sets them up.
        engine_->textMetrics().useFonts(GameSettings::load(assets()).fonts);
    });
}

void AuthoringPack::loadControllers(Findings& findings) {
    for (const auto& path : resources().list("animators")) {
        if (!isJson(path)) continue;
        jsonFiles.push_back(path);
        captured(findings, path, [&] {
            std::string error;
            auto controller = assets().load<AnimatorController>(path, &error);
            // A controller that fails to load gets findings and no entry, so the map holds no
            // empty assets.
            if (controller) controllers[path] = controller;
            else addLoaderMessages(findings, error, path);
        });
    }
}

void AuthoringPack::loadTemplates(Findings& findings) {
    for (const auto& path : resources().list("templates")) {
        if (!isJson(path)) continue;
        jsonFiles.push_back(path);
        captured(findings, path, [&] {
            std::string error;
            // The template itself is not kept here; it is loaded for the problems this brings to
            // light.
            if (!assets().load<Template>(path, &error)) addLoaderMessages(findings, error, path);
        });
    }
}

void AuthoringPack::loadCatalogues(Findings& findings) {
    for (const auto& path : resources().list("catalogs")) {
        if (!isJson(path)) continue;
        jsonFiles.push_back(path);
        LoadReport report;
        // The file is parsed once as plain JSON because its type must be known before a loader can
        // be picked.
        const nlohmann::json json = parsePackJson(assets(), path, report);
        // Rebuilds the "file:/: message" shape that splitLocated takes apart, so the issue keeps
        // its own file and gets an empty pointer.
        for (const auto& issue : report.issues) addLoaderMessages(findings, issue.file + ":/: " + issue.message, path);
        if (json.is_null()) continue;
        const auto type = json.is_object() ? json.find("type") : json.end();
        if (!json.is_object() || type == json.end() || !type->is_string()) {
            findings.error(Check::Files, path, "/type", "a catalogue names its type: {\"type\": \"...\", ...}");
            continue;
        }
        const std::string name = type->get<std::string>();
        // Recorded before the load, so a catalogue that then fails still counts when
        // onlyCatalogueOfType looks for a single file of its type.
        catalogueTypes[path] = name;
        captured(findings, path, [&] {
            std::string error;
            bool known = true, loaded = false;
            // The type_identity argument only carries the type T. The calls below offer the
            // catalogue types in turn, and those whose name does not match return without touching
            // error or loaded.
            auto load = [&]<class T>(std::type_identity<T>) {
                if (name != T::catalogueType) return;
                auto asset = assets().load<T>(path, &error);
                loaded = static_cast<bool>(asset);
                // Has to be decided at compile time: the assignment would not compile for the
                // other asset types.
                if constexpr (std::is_same_v<T, ClothScriptable>) {
                    if (asset) outfitCatalogues[path] = asset;
                }
            };
            load(std::type_identity<ChapterSciptable>{});
            load(std::type_identity<ScriptableObj>{});
            load(std::type_identity<EnteringObjectScriptable>{});
            load(std::type_identity<ParticlesScriptable>{});
            load(std::type_identity<SoundScriptable>{});
            load(std::type_identity<ClothScriptable>{});
            load(std::type_identity<CharacterSkinScriptable>{});
            load(std::type_identity<ChapterMenuItemScriptable>{});
            load(std::type_identity<ChapterDescriptionScriptable>{});
            load(std::type_identity<CrossPromoScriptable>{});
            load(std::type_identity<ShopScriptable>{});
            // An asset or an error text shows that one of the types above matched and its loader
            // ran.
            known = loaded || !error.empty();
            if (!known) {
                findings.error(Check::Files, path, "/type",
                               "unknown catalogue type \"" + name +
                                   "\" (ChapterSciptable, ScriptableObj, EnteringObjectScriptable, ParticlesScriptable, "
                                   "SoundScriptable, ClothScriptable, CharacterSkinScriptable, ChapterMenuItemScriptable, "
                                   "ChapterDescriptionScriptable, CrossPromoScriptable, ShopScriptable)");
            } else if (!loaded) {
                addLoaderMessages(findings, error, path);
            }
        });
    }
}

// The scene is named after the file, "Main" for "scenes/Main.json". It is returned even when the
// file cannot be parsed, in which case it has no roots, so callers need no null check.
std::unique_ptr<Scene> AuthoringPack::loadScene(const std::string& file, Findings& findings) {
    const std::string name = fs::path(file).stem().string();
    auto scene = std::make_unique<Scene>(*engine_, name);
    jsonFiles.push_back(file);
    captured(findings, file, [&] {
        LoadReport report;
        auto json = parsePackJson(assets(), file, report);
        if (!json.is_null()) loadSceneRoots(*scene, json, assets(), report, file);
        addLoaderMessages(findings, report.describe(), file);
    });
    return scene;
}

// Builds the scenes and locates the stage director. With onlyMain the other scenes are neither
// read nor reported on.
void AuthoringPack::loadScenes(Findings& findings, bool onlyMain) {
    for (const auto& path : resources().list("scenes")) {
        if (!isJson(path)) continue;
        const bool isMain = path == "scenes/Main.json";
        if (onlyMain && !isMain) continue;
        auto scene = loadScene(path, findings);
        if (isMain) mainScene = std::move(scene);
        else otherScenes_.push_back(std::move(scene));
    }
    if (mainScene) stage = findComponent<MainManager>(*mainScene);
    if (stage) {
        // Where the stage director is authored, for findings about its fields.
        const auto text = resources().readFile("scenes/Main.json");
        // Parsed without exceptions: broken text gives a value that is not an object, and the
        // search below is then skipped.
        const nlohmann::json json = text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
        // Looks at an object's components before its children, the same order as findComponent,
        // and builds the pointer on the way down, for example "/roots/0/children/2/components/1".
        // It is a std::function so that it can call itself. stagePointer stays empty if no object
        // in this file writes out a MainManager.
        std::function<bool(const nlohmann::json&, const std::string&)> find = [&](const nlohmann::json& object,
                                                                                   const std::string& at) {
            if (!object.is_object()) return false;
            if (auto c = object.find("components"); c != object.end() && c->is_array())
                for (std::size_t i = 0; i < c->size(); ++i)
                    if ((*c)[i].is_object() && (*c)[i].value("type", "") == "MainManager") {
                        stagePointer = at + "/components/" + std::to_string(i);
                        return true;
                    }
            if (auto c = object.find("children"); c != object.end() && c->is_array())
                for (std::size_t i = 0; i < c->size(); ++i)
                    if (find((*c)[i], at + "/children/" + std::to_string(i))) return true;
            return false;
        };
        if (json.is_object() && json.contains("roots") && json["roots"].is_array())
            for (std::size_t i = 0; i < json["roots"].size(); ++i)
                if (find(json["roots"][i], "/roots/" + std::to_string(i))) break;
    }
    // Neither case stops the load; chooseCatalogues then works without a stage.
    if (!mainScene) findings.error(Check::Files, "", "", "the pack has no chapter scene scenes/Main.json");
    else if (!stage) findings.error(Check::Files, "scenes/Main.json", "", "the chapter scene has no MainManager");
}

template <class T>
Asset<T> AuthoringPack::onlyCatalogueOfType(std::string_view type) {
    std::vector<std::string> files;
    for (const auto& [path, t] : catalogueTypes)
        if (t == type) files.push_back(path);
    // Reached after loadChapters, or when no recorded catalogue has this type. Files with a
    // recorded type are passed over below, since their type is known to be another.
    if (files.empty()) {
        // storygraph and the explorer read no catalogue folder: look at the file names too.
        for (const auto& path : resources().list("catalogs")) {
            if (!isJson(path) || catalogueTypes.contains(path)) continue;
            auto text = resources().readFile(path);
            // Matches the quoted type name anywhere in the text, so this finds candidates; the
            // load at the end settles whether the file really is a T.
            if (text && text->find("\"" + std::string(type) + "\"") != std::string::npos) files.push_back(path);
        }
    }
    // With two or more candidates nothing is chosen, since there is no ground to prefer one. The
    // caller gets an empty asset, as it does for none.
    if (files.size() != 1) return {};
    return assets().load<T>(files.front());
}

void AuthoringPack::chooseCatalogues() {
    // The game plays with what the chapter scene names; without a stage director, the pack's
    // only catalogue of each type stands in so that the chapters can still be checked.
    if (stage) {
        chapterCatalogue = stage->ChaptersSciptable;
        backgrounds = stage->Prefabss;
        enteringObjects = stage->EnteringObjects;
        particles = stage->particles;
        skins = stage->SkinScriptable;
        // The entry pointers lead into stage->Chars, so cast is usable only while mainScene lives
        // and that list is left unchanged.
        for (const auto& member : stage->Chars) cast.push_back({member.NameOfChar, member.Character.get(), &member});
    } else {
        chapterCatalogue = onlyCatalogueOfType<ChapterSciptable>("ChapterSciptable");
        backgrounds = onlyCatalogueOfType<ScriptableObj>("ScriptableObj");
        enteringObjects = onlyCatalogueOfType<EnteringObjectScriptable>("EnteringObjectScriptable");
        particles = onlyCatalogueOfType<ParticlesScriptable>("ParticlesScriptable");
    }
    // The skin choice may not name its catalogue yet: the pack's only one is the one meant.
    if (!skins) skins = onlyCatalogueOfType<CharacterSkinScriptable>("CharacterSkinScriptable");
    if (mainScene)
        if (auto* sound = findComponent<SoundManager>(*mainScene); sound && sound->soundScriptable)
            sounds = sound->soundScriptable;
    // Reached without a main scene, without a SoundManager in it, or when that manager names no
    // catalogue.
    if (!sounds) sounds = onlyCatalogueOfType<SoundScriptable>("SoundScriptable");
}

// If a name occurs twice in the cast, the first entry wins. The result points into cast and does
// not survive a change to that vector.
const CastMember* AuthoringPack::castMember(std::string_view name) const {
    for (const auto& member : cast)
        if (member.name == name) return &member;
    return nullptr;
}

void AuthoringPack::loadChapterFiles(Findings& findings) {
    // Paths the catalogue accounts for; the folder scan below uses them to spot chapters that are
    // not listed.
    std::set<std::string> listed;
    if (chapterCatalogue) {
        // An entry whose chapter could not be read keeps its place (and its texts' folder).
        const auto raw = resources().readFile(chapterCatalogue.path());
        nlohmann::json json = raw ? nlohmann::json::parse(*raw, nullptr, false) : nlohmann::json();
        for (std::size_t i = 0; i < chapterCatalogue->Prefabs.size(); ++i) {
            const auto& entry = chapterCatalogue->Prefabs[i];
            std::string path = entry.Prefabb.path();
            if (!entry.Prefabb) {
                const nlohmann::json* named = nullptr;
                if (json.is_object() && json.contains("Prefabs") && json["Prefabs"].is_array() && i < json["Prefabs"].size() &&
                    json["Prefabs"][i].is_object() && json["Prefabs"][i].contains("Prefabb"))
                    named = &json["Prefabs"][i]["Prefabb"];
                // The unread chapter's name is taken from the catalogue's raw JSON at the same
                // position. It is normalised so that it compares equal to the paths listed from
                // the folder; a name that cannot be normalised leaves the path empty.
                if (named && named->is_string()) path = Resources::normalise(named->get<std::string>()).value_or("");
            }
            if (!path.empty()) listed.insert(path);
            // The index is the position in the catalogue, counting unreadable entries. If entry 0
            // cannot be read, entry 1 still has index 1 and its texts in "Languages/chapter2".
            chapters.push_back({path, static_cast<int>(i), entry.Prefabb.shared()});
        }
    } else {
        findings.error(Check::Files, "", "", "no chapter catalogue (ChapterSciptable) to find the chapters by");
    }
    for (const auto& path : resources().list("chapters")) {
        if (!isJson(path)) continue;
        // Done before the listed check, so chapters reached through the catalogue also appear in
        // jsonFiles, without duplicates.
        if (std::find(jsonFiles.begin(), jsonFiles.end(), path) == jsonFiles.end()) jsonFiles.push_back(path);
        if (listed.contains(path)) continue;
        std::shared_ptr<const ChapterTemplate> chapter;
        captured(findings, path, [&] {
            std::string error;
            auto asset = assets().load<ChapterTemplate>(path, &error);
            if (asset) chapter = asset.shared();
            else addLoaderMessages(findings, error, path);
        });
        findings.warning(Check::Files, path, "", "not listed in the chapter catalogue: the game never opens it");
        // Added even when the load failed, with a null chapter. Index -1 marks it as having no
        // catalogue entry.
        chapters.push_back({path, -1, chapter});
    }
    // Picks up catalogue chapters that the scan of the "chapters" folder did not meet, such as
    // files kept elsewhere.
    for (const auto& c : chapters)
        if (!c.path.empty() && std::find(jsonFiles.begin(), jsonFiles.end(), c.path) == jsonFiles.end())
            jsonFiles.push_back(c.path);
}

}  // namespace sg
