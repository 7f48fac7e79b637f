// The game in a window: real time, the SDL backend for drawing, input, fonts and sound.

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/desktop_host.h"
#include "app/game.h"
#include "app/headless_run.h"
#include "app/script_host.h"
#include "app/transcript.h"
#include "app/url_opener.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sqlite_preference_store.h"

namespace sg {

namespace {

// The wall clock, started at a given instant (--clock) and running at real speed from there.
class StartedClock final : public Clock {
public:
    explicit StartedClock(SystemTime start) : start_(start), began_(std::chrono::steady_clock::now()) {}
    [[nodiscard]] SystemTime utcNow() const override {
        return start_ + std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - began_);
    }

private:
    SystemTime start_;
    std::chrono::steady_clock::time_point began_;
};

}  // namespace

int runWindow(const Options& options) {
    std::ofstream transcriptFile;
    bool transcriptOk = true;
    std::ostream* transcriptOut = openTranscript(options.transcript, transcriptFile, transcriptOk);
    if (!transcriptOk) return 2;
    WindowOptions windowOptions;
    windowOptions.width = options.width;
    windowOptions.height = options.height;
    if (options.shots) {
        std::error_code ec;
        std::filesystem::create_directories(*options.shots, ec);
        windowOptions.shotFolder = *options.shots;
    }
    // The fonts start getting ready while the window opens.
    auto metrics = std::make_unique<SdlTextMetrics>();
    std::string error;
    std::unique_ptr<SdlWindow> window = SdlWindow::open(windowOptions, error);
    if (!window) {
        std::cerr << "storygame: " << error << " (run with --headless --script FILE without a display)\n";
        return 1;
    }

    const std::filesystem::path save = options.save.value_or(defaultSavePath());
    EngineSetup setup;
    setup.packs = options.content.empty() ? std::vector<std::filesystem::path>{bundledContent()} : options.content;
    std::unique_ptr<Clock> clock;
    if (options.clock) clock = std::make_unique<StartedClock>(*options.clock);
    else clock = std::make_unique<SystemClock>();
    setup.prefs = openSqlitePreferenceStore(save.string(), *clock);
    setup.clock = std::move(clock);
    setup.textMetrics = std::move(metrics);
    setup.audio = std::make_unique<SdlAudioBackend>(setup.packs);
    setup.app = std::make_unique<DesktopAppServices>();
    Engine* enginePtr = nullptr;
    const std::string hostKind = options.host.value_or("desktop");
    DesktopHost* desktopHost = nullptr;
    if (hostKind == "desktop") {
        auto host = std::make_unique<DesktopHost>(analyticsFileFor(save));
        desktopHost = host.get();
        setup.host = std::move(host);
    } else if (hostKind == "script") {
        // Calls go into the transcript; there is no script to answer them.
        setup.host = std::make_unique<ScriptHost>([&enginePtr]() -> EventSink& { return enginePtr->events(); });
    } else {
        setup.host = std::make_unique<NoHost>();
    }

    {
        Game game(std::move(setup));
        Engine& engine = game.engine();
        enginePtr = &engine;
        if (transcriptOut) {
            engine.setEventSink(std::make_unique<TranscriptWriter>(*transcriptOut, [&engine] { return engine.realTime(); }));
        }
        engine.setRenderer(&window->renderer());
        if (desktopHost) {
            // The device language, as a phone reports it, from the locale.
            const char* locale = nullptr;
            for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
                if (const char* value = std::getenv(name); value && *value && !locale) locale = value;
            desktopHost->attach(engine, locale ? locale : "");
        }
        game.boot(options.chapter);

        using Steady = std::chrono::steady_clock;
        auto last = Steady::now();
        while (true) {
            window->handleEvents(engine);
            if (window->quitRequested() || engine.app().quitRequested) break;
            const auto now = Steady::now();
            // A long pause (a dragged window, a debugger) counts as one ordinary frame.
            const double dt = std::min(std::chrono::duration<double>(now - last).count(), 0.1);
            last = now;
            engine.step(dt);
            // The game's frame rate is the cap, and the display's: a step that no refresh
            // shows would cost as much as one that is seen. Until the next frame is due the
            // loop sleeps, waking for input.
            const int rate = std::clamp(std::min(engine.app().targetFrameRate, window->refreshRate()), 1, 1000);
            const auto due = now + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double>(1.0 / rate));
            for (auto t = Steady::now(); t < due && !window->quitRequested(); t = Steady::now()) {
                window->waitForEvents(std::chrono::duration<double>(due - t).count());
                window->handleEvents(engine);
            }
        }
        game.quit();
        engine.setRenderer(nullptr);
    }
    return 0;
}

}  // namespace sg
