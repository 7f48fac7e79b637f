// The game in the phone's browser: the SDL backend on the page's WebGL canvas, the fonts and the
// content pack that come with the page, the progress store in the browser's persistent storage,
// the page's visibility as the game's focus, and frames driven by the browser (one per animation
// frame) instead of a loop of the game's own.

#include "app/web_run.h"

#include <emscripten.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iostream>

#include "app/desktop_host.h"
#include "app/game.h"
#include "app/transcript.h"
#include "platform/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/sdl_window.h"
#include "platform/sqlite_preference_store.h"
#include "platform/web/browser.h"
#include "platform/web/page_focus.h"
#include "platform/web/persistent_storage.h"
#include "platform/web/sound_unlock.h"
#include "services/web_address.h"

namespace sg {

namespace {

using Steady = std::chrono::steady_clock;

// Addresses open in a new tab, shared ones through the browser's share sheet where it has one.
class WebAppServices final : public AppServices {
public:
    void openUrl(const std::string& url) override {
        if (accepted(url)) openInNewTab(url);
    }
    void shareUrl(const std::string& url) override {
        if (accepted(url) && !shareThroughSheet(url, "storygame")) openInNewTab(url);
    }

private:
    static bool accepted(const std::string& url) {
        if (isWebAddress(url)) return true;
        Log::warning("only http:// and https:// addresses are opened, not " + Log::quoted(url.substr(0, 200)));
        return false;
    }
};

// The page keeps the last frames' durations (ms) in Module.storygameFrames and how many of
// them were drawn (a frame like the last one shown is not drawn again), for the figures.
EM_JS(void, recordFrameTime, (double milliseconds, int drawn), {
    const frames = Module.storygameFrames || (Module.storygameFrames = []);
    frames.push(milliseconds);
    if (frames.length > 1200) frames.splice(0, frames.length - 1200);
    Module.storygameFramesDrawn = (Module.storygameFramesDrawn || 0) + drawn;
});

// The browser's first language as a locale name ("pt-BR" -> "pt_BR").
EM_JS(void, browserLanguage, (char* out, int size), {
    stringToUTF8(String(navigator.language || "").replace("-", "_"), out, size);
});

// Everything the game needs while the page is open. The browser's frame loop holds it: the
// function that starts the game returns to the browser, which calls back every frame.
struct Session {
    std::ofstream transcriptFile;
    std::unique_ptr<SdlWindow> window;
    std::unique_ptr<Game> game;
    std::unique_ptr<PageFocus> focus;
    Steady::time_point last = Steady::now();
};

// One browser animation frame. The game's frame rate caps the display's: on a 120 Hz screen a
// 60 fps game steps every other animation frame.
void runFrame(void* argument) {
    Session& session = *static_cast<Session*>(argument);
    Engine& engine = session.game->engine();
    session.window->handleEvents(engine);
    const auto now = Steady::now();
    const double elapsed = std::chrono::duration<double>(now - session.last).count();
    const int rate = std::clamp(engine.app().targetFrameRate, 1, 1000);
    if (elapsed < 0.75 / rate) return;
    session.last = now;
    // A long pause (a hidden page, a debugger) counts as one ordinary frame.
    const long long presented = session.window->framesPresented();
    engine.step(std::min(elapsed, 0.1));
    recordFrameTime(std::chrono::duration<double, std::milli>(Steady::now() - now).count(),
                    session.window->framesPresented() > presented ? 1 : 0);
}

}  // namespace

int runWeb(const Options& options) {
    auto session = std::make_unique<Session>();
    bool transcriptOk = true;
    std::ostream* transcriptOut = openTranscript(options.transcript, session->transcriptFile, transcriptOk);
    if (!transcriptOk) return 2;
    // The window is the page's canvas, at the size the page's style gives it (the screen's safe
    // area) times the screen's pixel ratio. SDL takes that size, and follows it when the phone
    // turns or the window is resized, when it differs from the size asked for: so the smallest
    // is asked for.
    WindowOptions windowOptions;
    windowOptions.width = 1;
    windowOptions.height = 1;
    windowOptions.windowFocus = false;
    auto metrics = std::make_unique<SdlTextMetrics>();
    std::string error;
    session->window = SdlWindow::open(windowOptions, error);
    if (!session->window) {
        std::cerr << "storygame: " << error << "\n";
        return 1;
    }

    const std::filesystem::path folder = persistentFolder;
    EngineSetup setup;
    setup.packs = {"/content"};
    auto clock = std::make_unique<SystemClock>();
    setup.prefs = writeThroughToBrowserStorage(openSqlitePreferenceStore((folder / "progress.db").string(), *clock));
    setup.clock = std::move(clock);
    setup.textMetrics = std::move(metrics);
    setup.audio = std::make_unique<SdlAudioBackend>(setup.packs);
    setup.app = std::make_unique<WebAppServices>();
    DesktopHost* host = nullptr;
    if (options.host.value_or("desktop") == "desktop") {
        // Analytics are kept beside the save, as on the desktop.
        auto desktop = std::make_unique<DesktopHost>(folder / "analytics.jsonl");
        host = desktop.get();
        setup.host = std::move(desktop);
    } else {
        setup.host = std::make_unique<NoHost>();
    }

    session->game = std::make_unique<Game>(std::move(setup));
    Engine& engine = session->game->engine();
    if (transcriptOut)
        engine.setEventSink(std::make_unique<TranscriptWriter>(*transcriptOut, [&engine] { return engine.realTime(); }));
    engine.setRenderer(&session->window->renderer());
    // The device language, as a phone reports it: the browser's first language.
    if (host) {
        char language[64] = {};
        browserLanguage(language, sizeof language);
        host->attach(engine, language);
    }
    unlockSoundOnFirstTouch();
    session->focus = std::make_unique<PageFocus>([&engine](bool focused) {
        pauseSoundWhileHidden(!focused);
        engine.sendFocus(focused);
        // A hidden page may be closed without another word: everything is saved now.
        if (!focused) engine.prefs().flush();
    });
    session->game->boot(options.chapter);

    emscripten_set_main_loop_arg(runFrame, session.release(), 0, false);
    return 0;
}

}  // namespace sg
