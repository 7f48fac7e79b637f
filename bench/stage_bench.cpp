// The chapter stage on the demo pack, headless and without rendering:
//  - one engine frame with the whole stage busy: ten characters walking, a line typing, the
//    black cover fading and a camera move (target: under 0.3 ms);
//  - a generated chapter of 500 nodes played to its end with the script's `play`: reported as
//    simulated seconds per wall second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "app/game.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "platform/headless/headless_driver.h"
#include "story/main_manager.h"
#include "story/model/story_names.h"

namespace {

const std::filesystem::path demoPack = std::filesystem::path(SG_SOURCE_DIR) / "content";

// A booted game on a fixed start time with preferences held in memory, so nothing carries over
// from one session to the next. The clock pointer is borrowed: the object itself is handed over
// with the setup, so use it only while game lives.
struct Session {
    explicit Session(std::vector<std::filesystem::path> packs) {
        sg::EngineSetup setup;
        setup.packs = std::move(packs);
        setup.prefs = sg::makeMemoryPreferenceStore();
        setup.prefs->setInt("mainCharacterSkinSelected", 1);
        sg::SystemTime start;
        sg::parseIsoUtc("2026-12-23T10:00:00Z", start);
        auto simulated = std::make_unique<sg::SimulatedClock>(start);
        // Taken before the move below, which leaves the unique_ptr empty.
        clock = simulated.get();
        setup.clock = std::move(simulated);
        game = std::make_unique<sg::Game>(std::move(setup));
        game->boot(0);
        // Boot and one frame are done before the constructor returns; the stage benchmark takes
        // MainManager::instance only after that.
        game->engine().step(sg::HeadlessDriver::frameTime);
    }
    sg::SimulatedClock* clock = nullptr;
    std::unique_ptr<sg::Game> game;
};

void BM_StageFrameAllBusy(benchmark::State& state) {
    Session session({demoPack});
    sg::Engine& engine = session.game->engine();
    sg::MainManager& stage = *sg::MainManager::instance;
    // The chapter steps aside; the stage is kept busy by hand, for longer than the run lasts.
    stage.Chap->setActive(false);
    const auto& names = sg::characterNames();
    // The same index serves names and Chars, so Chars needs at least as many entries as there are
    // names.
    for (std::size_t i = 0; i < names.size(); ++i) {
        stage.Chars[i].Character->gameObject().setActive(true);
        stage.SetCustomCloth(names[i], 0);
        // A walk of 200,000 units or slightly more cannot finish during the run. Each character
        // starts one unit further left than the one before, the third at -100002, so no two start
        // at the same place.
        stage.GoChar(static_cast<int>(i), -1e5f - static_cast<float>(i), 1e5f, static_cast<int>(i), false, 0, true);
    }
    stage.SetText(std::string(4000000, 'x'), 0, "Sophia");
    stage.fadeCover(1e-7f, 0.04f, 1);
    sg::GameObject& camera = stage.Cam->gameObject();
    engine.tweens().moveX(camera, 2, 1e6);
    // The callback holds a reference to the stage and writes the camera size at each update, so
    // the stage must outlive the tween. Session, declared first, keeps both alive to the end of
    // the function.
    engine.tweens().value(camera, 5, 3, 1e6).setOnUpdate([&stage](float v) { stage.Cam->orthographicSize = v; });
    // Untimed frames, so that the first work of the walks, the text and the fade is not measured.
    for (int i = 0; i < 3; ++i) engine.step(sg::HeadlessDriver::frameTime);

    for (auto _ : state) engine.step(sg::HeadlessDriver::frameTime);

    // Read after the timed loop to show that the load lasted: walking should equal the number of
    // characters, and typing and cover should be 1. Lower values mean that part of the time went
    // on a quieter stage.
    int walking = 0;
    for (const auto& entry : stage.Chars) walking += entry.Character->isWalking() ? 1 : 0;
    state.counters["walking"] = walking;
    state.counters["typing"] = stage.stopClickForText ? 1 : 0;
    state.counters["cover"] = stage.PhoneCallEnd->gameObject().activeSelf() ? 1 : 0;
    state.counters["tweens"] = static_cast<double>(engine.tweens().count());
}
BENCHMARK(BM_StageFrameAllBusy)->Unit(benchmark::kMicrosecond);

// A chapter of 500 nodes in 20 parts: a background change opens each part, then nodes with two
// characters walking and standing, two or three lines each with talking animations and now and
// then a reaction.
std::string generatedChapter() {
    // A fixed seed gives the same chapter on every run of one build, so its timings can be
    // compared.
    std::mt19937 random(7);
    const char* speakers[] = {"Destiny", "Sophia", "Dylan", "Emma"};
    const char* talking[] = {"HAPPYP1", "NORMALP1", "SADP1", "ANGRYP1"};
    const char* reactions[] = {"SMILE*", "SCARED*", "WINK*", "CONFUSED*"};
    std::string json = R"({"parts": [)";
    for (int part = 0; part < 20; ++part) {
        json += std::string(part ? "," : "") + R"({"nodes": [)";
        json += std::string(R"({"ChangeBg": true, "BgName": ")") + (part % 2 ? "rooftop" : "office") + R"("})";
        // Counts from 1 because the background change above is the part's node 0. That makes 25
        // nodes a part, and 20 parts make 500.
        for (int node = 1; node < 25; ++node) {
            // The first speaker comes from the first two names and the second from the last two,
            // so a node never places one character on both sides.
            const char* a = speakers[random() % 2];
            const char* b = speakers[2 + random() % 2];
            // Only the first node after a background change has a walk, from -6 to -1.5 and from 6
            // to 1.5. In the others the start equals the end, so the pair stands still.
            const bool walk = node == 1;
            json += std::string(",") + R"({"Characterrs": [{"Name": ")" + a + R"(", "IsOn": true, "PosStart": )" +
                    (walk ? "-6" : "-1.5") + R"(, "PosEnd": -1.5, "Flip": true}, {"Name": ")" + b +
                    R"(", "IsOn": true, "PosStart": )" + (walk ? "6" : "1.5") + R"(, "PosEnd": 1.5, "Layer": 1}],
                "EnableText": true, "Texts": [)";
            const int lines = 2 + static_cast<int>(random() % 2);
            for (int l = 0; l < lines; ++l) {
                const char* who = l % 2 ? b : a;
                const bool react = random() % 5 == 0;
                json += std::string(l ? "," : "") + R"({"TextToSet": "line )" + std::to_string(part) + "." +
                        std::to_string(node) + "." + std::to_string(l) +
                        R"( of a generated chapter, about sixty characters long", "IsThinking": )" +
                        (random() % 4 == 0 ? "true" : "false") + R"(, "AnimList": [{"Character": ")" + who +
                        R"(", "Animation": ")" + (react ? reactions[random() % 4] : talking[random() % 4]) + R"("}]})";
            }
            json += "]}";
        }
        json += "]}";
    }
    return json + "]}";
}

void BM_Play500NodeChapter(benchmark::State& state) {
    // The random number in the name keeps runs going on at the same time out of each other's
    // directory.
    const auto overlay = std::filesystem::temp_directory_path() / ("storygame-bench-" + std::to_string(std::random_device()()));
    std::filesystem::create_directories(overlay / "chapters");
    std::ofstream(overlay / "chapters/chapter0.json") << generatedChapter();
    std::vector<sg::ScriptCommand> commands;
    sg::ScriptError error;
    // Parsed once, outside the loop; every pass plays the same commands.
    sg::parseScript("play 5000\n", commands, error);
    double simulated = 0;
    long long nodes = 0;
    for (auto _ : state) {
        Session session({demoPack, overlay});  // the chapter's first node is already playing
        // Counts the nodes entered and remembers whether the end was reached. The |= keeps ended
        // true when other events follow.
        struct Count final : sg::EventSink {
            long long nodes = 0;
            bool ended = false;
            void emit(std::string_view event, const sg::EventFields&) override {
                nodes += event == "node";
                ended |= event == "chapter-end";
            }
        };
        auto counter = std::make_unique<Count>();
        // The engine takes over the sink on the next line, so this reference is the way back to
        // the totals. They must be read before the sink is replaced at the end of the pass.
        Count& count = *counter;
        session.game->engine().setEventSink(std::move(counter));
        sg::ScriptRunner runner(*session.game, *session.clock, nullptr, std::nullopt);
        std::string why;
        // The driver's time is read before and after the play, so only simulated seconds spent
        // playing are added up.
        const double before = runner.driver().seconds();
        runner.run(commands, why);
        simulated += runner.driver().seconds() - before;
        nodes += count.nodes;
        if (!count.ended) state.SkipWithError("the chapter did not reach its end");
        session.game->engine().setEventSink(nullptr);
    }
    std::filesystem::remove_all(overlay);
    // The rate divides by the wall time of the whole loop, which includes booting a session in
    // each pass as well as playing the chapter.
    state.counters["simulated_s_per_s"] = benchmark::Counter(simulated, benchmark::Counter::kIsRate);
    // The first node starts while the session boots, before the sink is attached, so the 1 puts it
    // back. Two passes that count 499 each give 998 / 2 + 1 = 500.
    state.counters["nodes"] = 1 + static_cast<double>(nodes) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Play500NodeChapter)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
