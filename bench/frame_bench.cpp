// One headless engine frame (no rendering) with 2,000 live objects, 200 running routines and
// 100 tweens. Target: under 0.2 ms.

#include <benchmark/benchmark.h>

#include "platform/engine.h"
#include "platform/ui.h"

namespace {

// Gives the frame both kinds of per-object work: a plain update each frame, and a routine that
// waits in turn on a time and on the next frame. The routine never returns, so the running count
// holds at 200.
class Ticker final : public sg::Component {
    SG_COMPONENT(Ticker)
public:
    int ticks = 0;
    sg::Routine loop() {
        while (true) {
            co_await sg::seconds(0.05);
            ++ticks;
            co_await sg::nextFrame();
        }
    }

protected:
    void update() override { ++ticks; }
};

void BM_Frame2000Objects200Routines100Tweens(benchmark::State& state) {
    sg::Engine engine;
    sg::Scene& scene = engine.scenes().createScene("Bench");
    sg::GameObject& canvas = scene.createRoot("Canvas");
    canvas.addComponent<sg::Canvas>();
    std::vector<sg::GameObject*> objects;
    for (int i = 0; i < 2000; ++i) {
        // The first 100 objects sit under the canvas and the others go under those, 19 to each:
        // object 1234 becomes a child of object 34. The parent index is below 100, so it is
        // already in the list.
        sg::GameObject& parent = i < 100 ? canvas : *objects[static_cast<std::size_t>(i % 100)];
        sg::GameObject& o = parent.createChild("o" + std::to_string(i));
        if (i % 4 == 0) o.addComponent<sg::RectTransform>();
        if (i % 10 == 0) o.addComponent<sg::Image>();
        objects.push_back(&o);
    }
    for (int i = 0; i < 200; ++i) {
        auto& ticker = objects[static_cast<std::size_t>(i * 7)]->addComponent<Ticker>();
        ticker.startRoutine(ticker.loop());
    }
    int round = 0;
    // Stepping by 13, which shares no factor with 2,000, reaches every object once before one
    // comes round again.
    auto refillTweens = [&] {
        while (engine.tweens().count() < 100) {
            sg::GameObject& o = *objects[static_cast<std::size_t>((round++ * 13) % 2000)];
            engine.tweens().moveLocalX(o, static_cast<float>(round % 50), 0.5);
        }
    };
    refillTweens();
    engine.step(1.0 / 60);
    for (auto _ : state) {
        engine.step(1.0 / 60);
        // Tweens of 0.5 s run out during the measurement. They are replaced with the timer
        // stopped, so each timed step starts with 100 and pays nothing for creating them.
        state.PauseTiming();
        refillTweens();
        state.ResumeTiming();
    }
    state.counters["objects"] = 2000;
    state.counters["routines"] = static_cast<double>(engine.routines().runningCount());
    state.counters["tweens"] = static_cast<double>(engine.tweens().count());
}
BENCHMARK(BM_Frame2000Objects200Routines100Tweens)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
