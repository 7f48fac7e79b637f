// One drawn frame of a busy chapter moment at 720 x 1280: a full-screen background, three
// characters walking (one mirrored), a dialogue line being typed, a fade over everything and
// the header's labels. Each frame is an engine step with its drawing: offscreen with SDL's
// software renderer, and, when a display is there (e.g. under Xvfb), in a real window with
// the renderer the game picks (SDL's software renderer without a GPU) and with SDL's GL
// renderer (on Mesa's llvmpipe without a GPU). Median and p99 frame times are
// reported as counters; the p99 should stay under 8.3 ms (120 frames a second).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/sdl/offscreen_renderer.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/sdl/sdl_window.h"
#include "platform/stage.h"
#include "platform/ui.h"

namespace {

using namespace sg;

const std::string line =
    "Sophia looked up from her desk, smiled, and said that the meeting had been moved to the rooftop "
    "because the view was better there tonight.";

class BusyMoment {
public:
    BusyMoment() {
        EngineSetup setup;
        setup.packs = {std::string(SG_SOURCE_DIR) + "/content"};
        setup.textMetrics = std::make_unique<SdlTextMetrics>(std::vector<std::string>{"DejaVu Sans", "Noto Naskh Arabic"});
        engine = std::make_unique<Engine>(std::move(setup));
        Scene& scene = engine->scenes().createScene("Busy");

        GameObject& camera = scene.createRoot("Camera");
        camera.transform().setLocalPosition({0, 0, -10});
        camera.addComponent<Camera>().backgroundColor = {0.05f, 0.05f, 0.08f, 1};

        GameObject& backdrop = scene.createRoot("Backdrop");
        backdrop.transform().setLocalPosition({0, 0, 10});
        auto& bg = backdrop.addComponent<SpriteRenderer>();
        bg.sprite = engine->assets().load<Sprite>("images/backdrop.svg");
        bg.size = {5.625f, 10};

        for (int i = 0; i < 3; ++i) {
            GameObject& c = scene.createRoot("Character" + std::to_string(i));
            c.transform().setLocalPosition({-2.0f + 2.0f * i, -2.2f, 3.0f - i});
            if (i == 2) c.transform().setLocalScale({-1, 1, 1});
            auto& s = c.addComponent<SpriteRenderer>();
            s.sprite = engine->assets().load<Sprite>("images/figure.svg");
            s.size = {1.8f, 4.2f};
            walkers.push_back(&c);
        }

        GameObject& ui = scene.createRoot("Canvas");
        ui.addComponent<Canvas>();
        auto rect = [&](GameObject& parent, Rect r) -> GameObject& {
            GameObject& o = parent.createChild("r");
            auto& t = o.addComponent<RectTransform>();
            t.anchorMin = t.anchorMax = t.pivot = {0, 0};
            t.anchoredPosition = {r.x, r.y};
            t.sizeDelta = {r.width, r.height};
            return o;
        };
        GameObject& header = rect(ui, {0, 1190, 720, 90});
        header.addComponent<Image>().color = {0.1f, 0.08f, 0.15f, 0.9f};
        for (int i = 0; i < 3; ++i) {
            auto& label = rect(ui, {20.0f + 240 * i, 1205, 200, 60}).addComponent<Text>();
            label.text = i == 2 ? "Sound on" : std::to_string(25 * (i + 1));
            label.fontSize = 30;
            label.alignment = TextAnchor::MiddleCenter;
        }
        GameObject& box = rect(ui, {20, 40, 680, 300});
        box.addComponent<Image>().color = {0.98f, 0.96f, 0.92f, 0.92f};
        auto& name = rect(box, {40, 250, 300, 40}).addComponent<Text>();
        name.text = "Sophia";
        name.fontSize = 34;
        name.color = {0.6f, 0.2f, 0.3f, 1};
        typed = &rect(box, {40, 20, 600, 220}).addComponent<Text>();
        typed->fontSize = 50 - static_cast<int>(line.size()) / 14;
        typed->color = {0.1f, 0.1f, 0.12f, 1};
        fade = &rect(ui, {0, 0, 720, 1280}).addComponent<Image>();
        fade->color = {0, 0, 0, 0};
        fade->raycastTarget = false;
    }

    // The moment moves on by one frame: walking, typing (3 characters every 2 frames), fading.
    void advance() {
        ++frame;
        for (std::size_t i = 0; i < walkers.size(); ++i) {
            const float phase = static_cast<float>((frame + 40 * static_cast<long long>(i)) % 240) / 240.0f;
            const float x = -2.5f + 5.0f * (phase < 0.5f ? phase * 2 : 2 - phase * 2);
            Vec3 p = walkers[i]->transform().localPosition();
            walkers[i]->transform().setLocalPosition({x, p.y, p.z});
        }
        const std::size_t shown = std::min(line.size(), static_cast<std::size_t>((frame % 150) / 2 * 3));
        typed->text = line.substr(0, shown);
        const float f = static_cast<float>(frame % 120) / 120.0f;
        fade->color.a = 0.6f * (f < 0.5f ? f * 2 : 2 - f * 2);
    }

    std::unique_ptr<Engine> engine;
    std::vector<GameObject*> walkers;
    Text* typed = nullptr;
    Image* fade = nullptr;
    long long frame = 0;
};

void report(benchmark::State& state, std::vector<double> millis) {
    if (millis.empty()) return;
    std::sort(millis.begin(), millis.end());
    state.counters["median_ms"] = millis[millis.size() / 2];
    state.counters["p99_ms"] = millis[std::min(millis.size() - 1, millis.size() * 99 / 100)];
    state.counters["max_ms"] = millis.back();
}

void measure(benchmark::State& state, BusyMoment& moment, Renderer& renderer) {
    moment.engine->setRenderer(&renderer);
    for (int i = 0; i < 120; ++i) {  // pictures and glyphs made, sizes settled
        moment.advance();
        moment.engine->step(1.0 / 60);
    }
    std::vector<double> millis;
    for (auto _ : state) {
        moment.advance();
        const auto start = std::chrono::steady_clock::now();
        moment.engine->step(1.0 / 60);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(seconds);
        millis.push_back(seconds * 1000);
    }
    moment.engine->setRenderer(nullptr);
    report(state, std::move(millis));
}

void BM_BusyFrame_Offscreen720x1280(benchmark::State& state) {
    BusyMoment moment;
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
    if (driver) setenv("SDL_RENDER_DRIVER", driver, 1);
    WindowOptions options;
    options.vsync = false;  // the frame's own cost, not the display's pace
    std::string error;
    auto window = SdlWindow::open(options, error);
    if (driver) unsetenv("SDL_RENDER_DRIVER");
    if (!window) {
        state.SkipWithError(error.c_str());
        return;
    }
    int width = 0, height = 0;
    window->outputSize(width, height);
    BusyMoment moment;
    measure(state, moment, window->renderer());
    state.counters["width"] = width;
    state.counters["height"] = height;
}

void BM_BusyFrame_Window(benchmark::State& state) { windowFrames(state, nullptr); }
BENCHMARK(BM_BusyFrame_Window)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

void BM_BusyFrame_WindowGL(benchmark::State& state) { windowFrames(state, "opengl"); }
BENCHMARK(BM_BusyFrame_WindowGL)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
