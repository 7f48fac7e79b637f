/*
 * Runs the game without a window on simulated time, and supplies the default content, save and
 * analytics paths. The script is parsed and the transcript opened before the progress store and
 * the engine exist, so a mistake there returns 2 without touching a save. Clock and host are then
 * handed over to the engine, while plain pointers and references to them stay behind for the
 * script runner; these are good only while the Game lives.
 */
#include "app/headless_run.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

#include "app/desktop_host.h"
#include "app/game.h"
#include "app/script_host.h"
#include "app/script_runner.h"
#include "app/transcript.h"
#include "platform/log.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sqlite_preference_store.h"

namespace sg {

std::filesystem::path bundledContent() {
#ifdef STORYGAME_CONTENT_DIR
    return STORYGAME_CONTENT_DIR;
#else
    return "content";
#endif
}

std::filesystem::path defaultSavePath() {
    // A variable that is set but empty counts as unset. With neither variable the save lands in
    // the working directory.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data)
        return std::filesystem::path(data) / "storygame" / "progress.db";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::filesystem::path(home) / ".local" / "share" / "storygame" / "progress.db";
    return "progress.db";
}

// Saves in one directory share this file. For a bare "progress.db" the parent is empty and the
// result is the relative "analytics.jsonl".
std::filesystem::path analyticsFileFor(const std::filesystem::path& save) {
    return save.parent_path() / "analytics.jsonl";
}

int runHeadless(const Options& options) {
    std::vector<ScriptCommand> commands;
    if (options.script) {
        std::ifstream in(*options.script);
        if (!in) {
            std::cerr << "storygame: cannot read the script " << options.script->string() << "\n";
            return 2;
        }
        std::stringstream text;
        text << in.rdbuf();
        ScriptError scriptError;
        if (!parseScript(text.str(), commands, scriptError)) {
            std::cerr << "storygame: " << options.script->string() << ":" << scriptError.line << ": "
                      << scriptError.message << "\n";
            return 2;
        }
    }

    std::ofstream transcriptFile;
    bool transcriptOk = true;
    std::ostream* transcriptOut = openTranscript(options.transcript, transcriptFile, transcriptOk);
    if (!transcriptOk) return 2;
    if (options.shots) {
        std::error_code ec;
        std::filesystem::create_directories(*options.shots, ec);
    }

    SystemTime start = options.clock.value_or(std::chrono::time_point_cast<std::chrono::microseconds>(
        std::chrono::system_clock::now()));
    auto clock = std::make_unique<SimulatedClock>(start);
    // Taken before the clock is moved into the setup. Moving the unique_ptr leaves the object
    // where it is, so the store and the runner can go on using this reference.
    SimulatedClock& clockRef = *clock;

    EngineSetup setup;
    setup.packs = options.content.empty() ? std::vector<std::filesystem::path>{bundledContent()} : options.content;
    setup.prefs = openSqlitePreferenceStore(options.save.value_or(defaultSavePath()).string(), clockRef);
    setup.clock = std::move(clock);
    // The real fonts, so that rows break exactly where the window breaks them.
    setup.textMetrics = std::make_unique<SdlTextMetrics>();
    Engine* enginePtr = nullptr;
    // The host has to exist before the engine that will own it, so it gets a function that looks
    // the engine up when called. It must not be called until enginePtr is set, after the Game is
    // built.
    auto events = [&enginePtr]() -> EventSink& { return enginePtr->events(); };
    const std::string hostKind = options.host.value_or("script");
    ScriptHost* scriptHost = nullptr;
    DesktopHost* desktopHost = nullptr;
    // At most one of the two plain pointers is set; with "none" both stay null and so does
    // setup.host.
    if (hostKind == "script") {
        auto host = std::make_unique<ScriptHost>(events);
        scriptHost = host.get();
        setup.host = std::move(host);
    } else if (hostKind == "desktop") {
        // Its video overlay is part of the game's interface, so a script can watch or close it.
        auto host = std::make_unique<DesktopHost>(analyticsFileFor(options.save.value_or(defaultSavePath())));
        desktopHost = host.get();
        setup.host = std::move(host);
    }

    int status = 0;
    {
        // Frames are drawn only for the script's screenshots, at the --size of a window.
        OffscreenRenderer renderer(options.width, options.height);
        Game game(std::move(setup));
        enginePtr = &game.engine();
        game.engine().setRenderer(&renderer);
        if (transcriptOut) {
            game.engine().setEventSink(std::make_unique<TranscriptWriter>(
                *transcriptOut, [&game] { return game.engine().realTime(); }));
        }
        if (desktopHost) desktopHost->attach(game.engine());
        game.boot(options.chapter);
        ScriptRunner runner(game, clockRef, scriptHost, options.shots);
        std::string error;
        // A failed script still goes through quit() and the Game's destructor, which flushes the
        // store, so progress up to the failing command is kept.
        if (!runner.run(commands, error)) {
            std::cerr << "storygame: " << options.script->string() << ": " << error << "\n";
            status = 2;
        }
        game.quit();
        game.engine().setRenderer(nullptr);
    }
    return status;
}

}  // namespace sg
