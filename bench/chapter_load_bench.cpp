// Loading a chapter of 2,000 nodes from its JSON file into the chapter tree, and the copy the
// chapter scene makes of it. Target: under 25 ms for the load.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "home/game_types.h"
#include "platform/engine.h"
#include "story/model/chapter_loader.h"

namespace {

// Each run of perPart nodes becomes one part: a new part is opened when n is a multiple of
// perPart, so 2,000 nodes at 20 a part give 100 parts. perPart must not be 0, and nodes must be at
// least 1, because the closing text expects an open part.
std::string chapterJson(int nodes, int perPart) {
    std::string json = R"({"parts": [)";
    for (int n = 0; n < nodes; ++n) {
        // Node 0 has no part before it to close. Node 20 writes "]}," first, which ends the
        // previous node list and its part. The other nodes only need a comma.
        if (n % perPart == 0) json += std::string(n ? "]}," : "") + R"({"nodes": [)";
        else json += ",";
        // Five kinds of node take turns, 400 of each in 2,000. As 20 is a multiple of 5, every
        // part of the benchmark's chapter starts with a background change.
        switch (n % 5) {
            case 0: json += R"({"ChangeBg": true, "BgName": "office"})"; break;
            case 1:
                json += R"({"Characterrs": [{"Name": "Sophia", "IsOn": true, "PosStart": -8, "PosEnd": -2, "Layer": 1}],
                   "EnableText": true, "Texts": [{"TextToSet": "c1_line_)" + std::to_string(n) +
                        R"(", "AnimList": [{"Character": "Sophia", "Animation": "HAPPYP1"}]}]})";
                break;
            case 2:
                json += R"({"EnableText": true, "Texts": [{"TextToSet": "c1_a"}, {"TextToSet": "c1_b", "IsThinking": true,
                   "AnimList": [{"Character": "Destiny", "Animation": "THINKING1*", "Delay": 0.5}]}]})";
                break;
            case 3:
                json += R"({"IsChoice": true, "QuestionChoice": "c1_q", "Choices": [{"TextToSet": "c1_a0"},
                   {"TextToSet": "c1_a1", "Price": 5}]})";
                break;
            default:
                json += R"({"EnableSms": true, "SMS": [{"Character": "Jack", "SmsText": "c1_s1"}, {"MyPhone": true, "SmsText": "c1_s2"}],
                   "MoveCamera": true, "Move": 1.5, "SpeedMove": 2, "Zoom": 3, "SpeedZoom": 2})";
        }
    }
    // Closes, from the inside out, the last node list, its part, the list of parts and the whole
    // object.
    return json + "]}]}";
}

struct Pack {
    std::filesystem::path dir = std::filesystem::temp_directory_path() / "storygame-bench-chapter";
    Pack() {
        std::filesystem::create_directories(dir / "chapters");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before an engine opens the pack.
        std::ofstream(dir / "chapters" / "big.json") << chapterJson(2000, 20);
    }
    ~Pack() { std::filesystem::remove_all(dir); }
};

void BM_LoadChapter2000Nodes(benchmark::State& state) {
    // Declared before the engine so that it is destroyed after it: the directory stays on disk for
    // as long as the engine lives.
    Pack pack;
    sg::EngineSetup setup;
    setup.packs = {pack.dir};
    sg::Engine engine(std::move(setup));
    sg::registerGameTypes(engine.types());
    for (auto _ : state) {
        std::string error;
        auto chapter = sg::ChapterTemplate::loadAsset(engine.assets(), "chapters/big.json", error);
        // A chapter that loads with complaints in its report counts as a failure too, so no time
        // is given for one that was only partly read.
        if (!chapter || !chapter->report.ok()) state.SkipWithError("the chapter did not load cleanly");
        benchmark::DoNotOptimize(chapter);
    }
    state.counters["nodes"] = 2000;
}
BENCHMARK(BM_LoadChapter2000Nodes)->Unit(benchmark::kMillisecond);

void BM_InstantiateChapter2000Nodes(benchmark::State& state) {
    Pack pack;
    sg::EngineSetup setup;
    setup.packs = {pack.dir};
    sg::Engine engine(std::move(setup));
    sg::registerGameTypes(engine.types());
    std::string error;
    // Loaded once, ahead of the loop, so that reading the file and parsing it stay out of the
    // copy's time.
    auto chapter = sg::ChapterTemplate::loadAsset(engine.assets(), "chapters/big.json", error);
    for (auto _ : state) {
        auto copy = chapter->root->cloneTree();
        benchmark::DoNotOptimize(copy);
    }
}
BENCHMARK(BM_InstantiateChapter2000Nodes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
