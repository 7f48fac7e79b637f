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

#include <iostream>
#include <string>
#include <vector>

#include "app/script_runner.h"
#include "platform/event_system.h"
#include "platform/ui.h"
#include "tests/programs/headless_game.h"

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
    if (!readScript(*options, "window_targets", commands)) return 2;

    int status = 0;
    HeadlessGame headless(*options);
    Game& game = headless.game();
    game.boot(options->chapter);
    ScriptRunner runner(game, headless.clock(), headless.host(), std::nullopt);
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
