// Test-only program for the window test: where on the canvas the game draws the things a
// player clicks. It plays a script headless, as `storygame --headless` does, with the real
// fonts and a save of its own, and then prints, for every PATH (a script path), the centre of
// its rectangle in canvas units (720 x 1280, y up) and whether it is what a press there
// reaches (the top-most raycast target, or inside it).
//
//   window_targets [storygame options: --content, --save, --clock, --chapter, --script]
//                  --where PATH...
// prints one line per PATH:  PATH X Y top|covered
// Exits 1 when a PATH is not found or not active (the reason on standard error), 2 on a
// usage or script mistake.

#include <chrono>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game.h"
#include "app/headless_run.h"
#include "app/script.h"
#include "app/script_host.h"
#include "app/script_runner.h"
#include "platform/event_system.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sqlite_preference_store.h"
#include "platform/ui.h"

namespace {

using namespace sg;

bool isWithin(const GameObject* hit, const GameObject& target) {
    for (const GameObject* o = hit; o; o = o->parent())
        if (o == &target) return true;
    return false;
}

int run(const std::vector<std::string>& args) {
    std::vector<std::string> gameArgs{"--headless"}, paths;
    bool where = false;
    for (const std::string& a : args) {
        if (a == "--where") where = true;
        else (where ? paths : gameArgs).push_back(a);
    }
    std::string error;
    auto options = parseCommandLine(gameArgs, error);
    if (!options || paths.empty() || !options->save) {
        std::cerr << "window_targets: " << (options ? "give --save FILE and --where PATH..." : error) << "\n";
        return 2;
    }
    std::vector<ScriptCommand> commands;
    if (options->script) {
        std::ifstream in(*options->script);
        std::stringstream text;
        text << in.rdbuf();
        ScriptError scriptError;
        if (!in || !parseScript(text.str(), commands, scriptError)) {
            std::cerr << "window_targets: " << options->script->string() << ":" << scriptError.line << ": "
                      << scriptError.message << "\n";
            return 2;
        }
    }

    auto clock = std::make_unique<SimulatedClock>(options->clock.value_or(std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now())));
    SimulatedClock& clockRef = *clock;
    EngineSetup setup;
    setup.packs = options->content.empty() ? std::vector<std::filesystem::path>{bundledContent()} : options->content;
    setup.prefs = openSqlitePreferenceStore(options->save->string(), clockRef);
    setup.clock = std::move(clock);
    setup.textMetrics = std::make_unique<SdlTextMetrics>();
    Engine* enginePtr = nullptr;
    auto host = std::make_unique<ScriptHost>([&enginePtr]() -> EventSink& { return enginePtr->events(); });
    ScriptHost* hostPtr = host.get();
    setup.host = std::move(host);

    int status = 0;
    Game game(std::move(setup));
    enginePtr = &game.engine();
    game.boot(options->chapter);
    ScriptRunner runner(game, clockRef, hostPtr, std::nullopt);
    if (!runner.run(commands, error)) {
        std::cerr << "window_targets: " << error << "\n";
        status = 2;
    }
    for (const std::string& path : paths) {
        if (status != 0) break;
        std::string why;
        GameObject* target = runner.resolve(path, why);
        const RectTransform* rect = target ? target->rectTransform() : nullptr;
        if (!target || !rect || !target->activeInHierarchy()) {
            std::cerr << "window_targets: " << path << ": "
                      << (!target ? why : !rect ? "not on a canvas" : "not active") << "\n";
            status = 1;
            break;
        }
        const Vec2 centre = rect->worldRect().center();
        const bool top = isWithin(game.engine().eventSystem().raycast(centre), *target);
        std::cout << path << " " << centre.x << " " << centre.y << " " << (top ? "top" : "covered") << "\n";
    }
    game.quit();
    return status;
}

}  // namespace

int main(int argc, char** argv) { return run(std::vector<std::string>(argv + 1, argv + argc)); }
