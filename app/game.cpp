#include "app/game.h"

#include <iostream>

#include "home/chapter_opening.h"
#include "home/game_types.h"
#include "home/global_data.h"
#include "home/process_state.h"
#include "home/video_rewards.h"
#include "platform/log.h"
#include "platform/object_loader.h"
#include "services/ads.h"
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
    // No native host is the authoring environment: the bridge calls nothing.
    if (dynamic_cast<NoHost*>(&engine_->host())) engine_->app().isAuthoringEnvironment = true;
    Ads::use(*engine_);
    installVideoRewards();
    engine_->setHostCallbackHandler([](const std::string& name, const std::string& argument) {
        deliverHostCallback(name, argument);
    });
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
    // The host bridge, with its video poll and the microphone permission, in the first frame
    // too: after a script's set-up commands.
    engine_->queueCallback([] { Ads::Instance(); });
    if (chapter) {
        // As the home screen opens a chapter: the outfit it was last read in, its number and
        // its texts.
        GlobalData::_chapterPosition = *chapter;
        engine_->queueCallback([number = *chapter] { prepareChapter(number); });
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
