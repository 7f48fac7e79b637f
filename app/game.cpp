#include "app/game.h"

#include <iostream>

#include "home/game_types.h"
#include "home/global_data.h"
#include "home/process_state.h"
#include "platform/log.h"
#include "platform/object_loader.h"
#include "services/game_settings.h"
#include "services/prefs_manager.h"
#include "services/text_manager.h"

namespace sg {

namespace {

void registerPackScenes(Engine& engine) {
    for (const char* name : {"Splash", "Start", "Main", "Shop"}) {
        const std::string file = std::string("scenes/") + name + ".json";
        if (!engine.resources().exists(file)) continue;
        Engine* e = &engine;
        engine.scenes().registerScene(name, [e, file](Scene& scene, std::string&) {
            LoadReport report;
            auto json = parsePackJson(e->assets(), file, report);
            if (!json.is_null()) loadSceneRoots(scene, json, e->assets(), report, file);
            report.logAll();
            return true;
        });
    }
}

}  // namespace

Game::Game(EngineSetup setup) {
    resetProcessState();
    engine_ = std::make_unique<Engine>(std::move(setup));
    // Warnings are content problems met while playing: they also go into the event stream.
    Engine* engine = engine_.get();
    Log::setSink([engine](LogLevel level, std::string_view message) {
        static constexpr const char* names[] = {"debug", "info", "warning", "error"};
        if (level >= LogLevel::Info) std::cerr << "[" << names[static_cast<int>(level)] << "] " << message << "\n";
        if (level == LogLevel::Warning) engine->events().emit("warning", EventFields{{"what", message}});
    });
    registerGameTypes(engine_->types());
    PrefsManager::use(engine_->prefs(), engine_->clock());
    TextManager::use(*engine_);
    TxtUIMng::use(*engine_);
    GameSettings::current = GameSettings::load(engine_->assets());
    engine_->textMetrics().useFonts(GameSettings::current.fonts);
    GlobalData::unlockAllChaptersForTest = GameSettings::current.unlockAllChaptersForTest;
    registerPackScenes(*engine_);
}

Game::~Game() {
    if (engine_) engine_->prefs().flush();
    Log::setSink(nullptr);
    engine_.reset();
    resetProcessState();
}

void Game::boot(std::optional<int> chapter) {
    auto& scenes = engine_->scenes();
    // The text catalogues are read in the first frame, so that they follow the stored
    // languages as a script's set-up commands leave them. The interface catalogue first: it
    // lives as long as the application.
    engine_->queueCallback([] { TxtUIMng::Instance(); });
    if (chapter) {
        // As the home screen opens a chapter: its number, its texts, the outfit it was last
        // read in.
        GlobalData::_chapterPosition = *chapter;
        engine_->queueCallback([number = *chapter] { TextManager::openChapter(number); });
        PrefsManager::setWardrobe(PrefsManager::getLastClothForChapter(*chapter));
        scenes.loadScene("Main");
        return;
    }
    for (const char* first : {"Splash", "Start", "Main"}) {
        if (scenes.isRegistered(first)) {
            scenes.loadScene(first);
            return;
        }
    }
    Log::error("the content pack has no scenes (scenes/Splash.json, Start.json or Main.json)");
}

void Game::quit() { engine_->sendQuit(); }

}  // namespace sg
