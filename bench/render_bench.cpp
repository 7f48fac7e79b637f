// One drawn frame of a busy chapter moment at 720 x 1280 on the demo pack's stage: a
// background, three characters walking to and fro, a dialogue line being typed, the black
// cover fading, the header's counters. Each frame is an engine step with its drawing:
// offscreen with SDL's software renderer, and, when a display is there (e.g. under Xvfb), in a
// real window with the renderer the game picks (SDL's GL renderer: Mesa's llvmpipe without a
// GPU) and with SDL's software renderer. Median and p99 frame times are reported as counters
// (wall clock, and the drawing thread's CPU time, which other programs on the machine do not
// lengthen); the p99 should stay under 8.3 ms (120 frames a second) as the game draws, and
// under 16 ms with SDL's software renderer.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/game.h"
#include "platform/headless/headless_driver.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/sdl_window.h"
#include "story/main_manager.h"
#include "story/model/story_names.h"

namespace {

using namespace sg;

const std::string line =
    "Sophia looked up from her desk, smiled, and said that the meeting had been moved to the rooftop "
    "because the view was better there tonight.";

class BusyStage {
public:
    BusyStage() {
        EngineSetup setup;
        setup.packs = {std::filesystem::path(SG_SOURCE_DIR) / "content"};
        setup.prefs = makeMemoryPreferenceStore();
        setup.prefs->setInt("mainCharacterSkinSelected", 1);
        SystemTime start;
        parseIsoUtc("2026-12-23T10:00:00Z", start);
        setup.clock = std::make_unique<SimulatedClock>(start);
        setup.textMetrics = std::make_unique<SdlTextMetrics>();
        game = std::make_unique<Game>(std::move(setup));
        game->boot(0);
        engine().step(HeadlessDriver::frameTime);
        stage = MainManager::instance.get();
        stage->Chap->setActive(false);  // the chapter steps aside; the moment is kept busy by hand
        stage->SetBg("cofeeny");
        const auto& names = characterNames();
        for (int i = 0; i < 3; ++i) {
            stage->Chars[static_cast<std::size_t>(i)].Character->gameObject().setActive(true);
            stage->SetCustomCloth(names[static_cast<std::size_t>(i)], 0);
        }
    }
    Engine& engine() { return game->engine(); }

    // Keeps everything moving: walks turned round at the sides, the line typed again once
    // shown, the cover faded again every two seconds.
    void keepBusy() {
        ++frame;
        for (int i = 0; i < 3; ++i) {
            auto& character = *stage->Chars[static_cast<std::size_t>(i)].Character;
            if (!character.isWalking()) {
                const float side = ((frame / 90 + i) % 2) ? 2.2f : -2.2f;
                stage->GoChar(i, -side, side, i, side < 0, 0, true);
            }
        }
        if (!stage->stopClickForText) stage->SetText(line, 0, "Sophia");
        if (frame % 120 == 1) stage->fadeCover(0.02f, 1.0f / 60, 1);
    }

    std::unique_ptr<Game> game;
    MainManager* stage = nullptr;
    long long frame = 0;
};

// CPU time of the calling thread, in seconds: what a frame cost the thread that draws it,
// whatever else the machine is running.
double threadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void report(benchmark::State& state, std::vector<double> millis, std::vector<double> cpuMillis) {
    if (millis.empty()) return;
    std::sort(millis.begin(), millis.end());
    std::sort(cpuMillis.begin(), cpuMillis.end());
    const std::size_t p99 = std::min(millis.size() - 1, millis.size() * 99 / 100);
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[p99];
    state.counters["max_ms"] = millis.back();
    state.counters["cpu_median_ms"] = cpuMillis[cpuMillis.size() / 2];
    state.counters["cpu_p99_ms"] = cpuMillis[p99];
}

void measure(benchmark::State& state, BusyStage& moment, Renderer& renderer) {
    moment.engine().setRenderer(&renderer);
    for (int i = 0; i < 120; ++i) {  // pictures and glyphs made, background rasters in
        moment.keepBusy();
        moment.engine().step(HeadlessDriver::frameTime);
    }
    std::vector<double> millis, cpuMillis;
    for (auto _ : state) {
        moment.keepBusy();
        const auto start = std::chrono::steady_clock::now();
        const double cpuStart = threadSeconds();
        moment.engine().step(HeadlessDriver::frameTime);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        cpuMillis.push_back((threadSeconds() - cpuStart) * 1000);
        state.SetIterationTime(seconds);
        millis.push_back(seconds * 1000);
    }
    int walking = 0;
    for (const auto& entry : moment.stage->Chars) walking += entry.Character->isWalking() ? 1 : 0;
    state.counters["walking"] = walking;
    moment.engine().setRenderer(nullptr);
    report(state, std::move(millis), std::move(cpuMillis));
}

void BM_BusyFrame_Offscreen720x1280(benchmark::State& state) {
    BusyStage moment;
    OffscreenRenderer renderer(720, 1280, OffscreenRenderer::Frames::Every);
    measure(state, moment, renderer);
    state.counters["drawn"] = static_cast<double>(renderer.framesDrawn());
}
BENCHMARK(BM_BusyFrame_Offscreen720x1280)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

// In a window of 720 x 1280 (the screen must be that tall, e.g. Xvfb -screen 0 1280x1400x24).
void windowFrames(benchmark::State& state, const char* driver) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
        state.SkipWithError("no display (run under Xvfb for the window figures)");
        return;
    }
    if (driver) SDL_SetHint("SDL_RENDER_DRIVER", driver);
    WindowOptions options;
    options.vsync = false;  // the frame's own cost, not the display's pace
    std::string error;
    auto window = SdlWindow::open(options, error);
    if (driver) SDL_ResetHint("SDL_RENDER_DRIVER");
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    int width = 0, height = 0;
    window->outputSize(width, height);
    BusyStage moment;
    measure(state, moment, window->renderer());
    state.counters["width"] = width;
    state.counters["height"] = height;
}

void BM_BusyFrame_Window(benchmark::State& state) { windowFrames(state, nullptr); }
BENCHMARK(BM_BusyFrame_Window)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_BusyFrame_WindowSoftwareRenderer(benchmark::State& state) { windowFrames(state, "software"); }
BENCHMARK(BM_BusyFrame_WindowSoftwareRenderer)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
