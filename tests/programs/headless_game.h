#pragma once
// What the test-only programs share: the script of the command line read and parsed, and the
// game booted headless as `storygame --headless` boots it (simulated time, the real fonts, the
// script host, a save of its own), so that a program replays a script exactly as the game did.

#include <chrono>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/game.h"
#include "app/headless_run.h"
#include "app/script.h"
#include "app/script_host.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sqlite_preference_store.h"

namespace sg {

// The commands of the options' script (none without one); false, with the reason on standard
// error, when it cannot be read or parsed.
inline bool readScript(const Options& options, const std::string& program, std::vector<ScriptCommand>& commands) {
    if (!options.script) return true;
    std::ifstream in(*options.script);
    std::stringstream text;
    text << in.rdbuf();
    ScriptError scriptError;
    if (!in || !parseScript(text.str(), commands, scriptError)) {
        std::cerr << program << ": " << options.script->string() << ":" << scriptError.line << ": " << scriptError.message
                  << "\n";
        return false;
    }
    return true;
}

class HeadlessGame {
public:
    // Needs options.save.
    explicit HeadlessGame(const Options& options) {
        auto clock = std::make_unique<SimulatedClock>(options.clock.value_or(
            std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now())));
        clock_ = clock.get();
        EngineSetup setup;
        setup.packs = options.content.empty() ? std::vector<std::filesystem::path>{bundledContent()} : options.content;
        setup.prefs = openSqlitePreferenceStore(options.save->string(), *clock_);
        setup.clock = std::move(clock);
        setup.textMetrics = std::make_unique<SdlTextMetrics>();
        auto host = std::make_unique<ScriptHost>([this]() -> EventSink& { return game_->engine().events(); });
        host_ = host.get();
        setup.host = std::move(host);
        game_ = std::make_unique<Game>(std::move(setup));
    }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    [[nodiscard]] Game& game() { return *game_; }
    [[nodiscard]] SimulatedClock& clock() { return *clock_; }
    [[nodiscard]] ScriptHost* host() { return host_; }

private:
    SimulatedClock* clock_ = nullptr;
    ScriptHost* host_ = nullptr;
    std::unique_ptr<Game> game_;
};

}  // namespace sg
