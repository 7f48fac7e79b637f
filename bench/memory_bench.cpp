// Memory of the game in a window while it plays the demo as scripts/play does (content/demo.script:
// chapter 0 from its start to its end with its calls, messages, choices and dress room, the
// reward, the home screen with the day's reward, the strip and the shop), every frame drawn at
// 720 x 1280, on simulated time: with the renderer the game picks (SDL's GL renderer: Mesa's
// llvmpipe without a GPU) and with SDL's software renderer. Private memory (RssAnon, what the
// process itself holds) is read after every frame; its peak, the end value and the resident
// peak (VmHWM) are reported as counters, in MiB, with the bytes of the drawing's textures at
// the private peak (with SDL's software renderer they are private memory; the GL driver keeps
// its own copies of them). The private peak should stay under 60 MiB.
//
// Run each variant in a process of its own (--benchmark_filter), as bench/compare does: the
// resident peak is the process's.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/game.h"
#include "app/script.h"
#include "app/script_host.h"
#include "app/script_runner.h"
#include "platform/preference_store.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/sdl_window.h"

namespace {

using namespace sg;

// A field of /proc/self/status in KiB ("RssAnon", "VmHWM"); 0 where there is none.
long statusKib(const std::string& field) {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(field + ":", 0) == 0) return std::strtol(line.c_str() + field.size() + 1, nullptr, 10);
    return 0;
}

// Draws into the window and reads the private memory after each frame; screenshots are left
// out (the demo's shots would only write files).
class SampledWindow final : public Renderer {
public:
    explicit SampledWindow(SdlWindow& window) : window_(window) {}
    void render(Engine& engine) override {
        window_.renderer().render(engine);
        ++frames;
        const long anon = statusKib("RssAnon");
        if (anon > peakAnonKib) {
            peakAnonKib = anon;
            texturesAtPeak = window_.textureBytes();
            peakFrame = frames;
            const Scene* scene = engine.scenes().activeScene();
            peakScene = scene ? scene->name() : "";
            inventoryAtPeak = window_.textureInventory();
        }
    }
    bool screenshot(Engine&, const std::filesystem::path&, std::string&) override { return true; }
    long peakAnonKib = 0;
    long long texturesAtPeak = 0, frames = 0, peakFrame = 0;
    std::string peakScene, inventoryAtPeak;  // where the peak came, and the textures held then

private:
    SdlWindow& window_;
};

void playDemo(benchmark::State& state, const char* driver) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under Xvfb)");
        return;
    }
    std::ifstream in(std::filesystem::path(SG_SOURCE_DIR) / "content" / "demo.script");
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ScriptCommand> commands;
    ScriptError scriptError;
    if (!parseScript(text.str(), commands, scriptError)) {
        state.SkipWithError(("content/demo.script: " + scriptError.message).c_str());
        return;
    }
    if (driver) SDL_SetHint("SDL_RENDER_DRIVER", driver);
    WindowOptions options;
    options.vsync = false;  // every step drawn, however fast simulated time runs
    std::string error;
    auto window = SdlWindow::open(options, error);
    if (driver) SDL_ResetHint("SDL_RENDER_DRIVER");
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        SystemTime start;
        parseIsoUtc("2026-12-23T10:00:00Z", start);
        auto clock = std::make_unique<SimulatedClock>(start);
        SimulatedClock& clockRef = *clock;
        EngineSetup setup;
        setup.packs = {std::filesystem::path(SG_SOURCE_DIR) / "content"};
        setup.prefs = makeMemoryPreferenceStore();
        setup.clock = std::move(clock);
        setup.textMetrics = std::make_unique<SdlTextMetrics>();
        Engine* enginePtr = nullptr;
        auto host = std::make_unique<ScriptHost>([&enginePtr]() -> EventSink& { return enginePtr->events(); });
        ScriptHost* hostPtr = host.get();
        setup.host = std::move(host);
        SampledWindow sampled(*window);
        {
            Game game(std::move(setup));
            enginePtr = &game.engine();
            game.engine().setRenderer(&sampled);
            game.boot(0);
            ScriptRunner runner(game, clockRef, hostPtr, std::nullopt);
            if (!runner.run(commands, error)) state.SkipWithError(("content/demo.script: " + error).c_str());
            game.quit();
            game.engine().setRenderer(nullptr);
        }
        state.counters["peak_rss_anon_mib"] = static_cast<double>(sampled.peakAnonKib) / 1024;
        state.counters["textures_at_peak_mib"] = static_cast<double>(sampled.texturesAtPeak) / (1024 * 1024);
        state.counters["frames"] = static_cast<double>(sampled.frames);
        std::fprintf(stderr, "private peak %.1f MiB at frame %lld of %lld (scene %s); textures held then:\n%s", sampled.peakAnonKib / 1024.0,
                     sampled.peakFrame, sampled.frames, sampled.peakScene.c_str(), sampled.inventoryAtPeak.c_str());
    }
    state.counters["end_rss_anon_mib"] = static_cast<double>(statusKib("RssAnon")) / 1024;
    state.counters["vm_hwm_mib"] = static_cast<double>(statusKib("VmHWM")) / 1024;
}

void BM_DemoMemory_Window(benchmark::State& state) { playDemo(state, nullptr); }
BENCHMARK(BM_DemoMemory_Window)->Iterations(1)->Unit(benchmark::kSecond);

void BM_DemoMemory_WindowSoftwareRenderer(benchmark::State& state) { playDemo(state, "software"); }
BENCHMARK(BM_DemoMemory_WindowSoftwareRenderer)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
