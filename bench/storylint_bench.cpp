// storylint on the demo pack, every check included; target: under 2 s. The peer is the game's
// loaders reading the same files (what any check must pay first), measured in the same run;
// a second pack lays five generated chapters of 600 nodes over the demo.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "bench/summary_reporter.h"
#include "home/process_state.h"
#include "tools/authoring/lint.h"

namespace {

namespace fs = std::filesystem;

// Three benchmarks each rebuild the process state and the pack on every iteration, so no iteration
// starts from what the last one loaded. The first two differ in calling lintPack or only loadAll
// on the same files, which is what makes their ratio meaningful; the third lints the demo together
// with the folder BigChapters generates. The reporter collects the medians, and the callback in
// main finds them by name prefix once all runs are over.
const fs::path demo = fs::path(SG_SOURCE_DIR) / "content";

// Five chapters of choices, lines, chats and calls, with their English texts.
struct BigChapters {
    fs::path dir = fs::temp_directory_path() / "storygame-bench-lint";
    // Writes the whole pack in the constructor and removes it in the destructor, so the object
    // must live as long as anything reads the folder.
    BigChapters() {
        fs::create_directories(dir / "chapters");
        fs::create_directories(dir / "catalogs");
        std::string catalogue = R"({"type": "ChapterSciptable", "Prefabs": [)";
        for (int c = 0; c < 5; ++c) {
            catalogue += std::string(c ? "," : "") + R"({"Prefabb": "chapters/big)" + std::to_string(c) + R"(.json"})";
            std::string json = R"({"parts": [)";
            std::string texts;
            const int parts = 60;
            for (int p = 0; p < parts; ++p) {
                json += std::string(p ? "," : "") + R"({"nodes": [)";
                for (int n = 0; n < 10; ++n) {
                    // Chapter, part and node make the key unique: b2_14_7 is node 7 of part 14 in
                    // chapter 2. The same key names the text in the catalogue and in the node that
                    // shows it.
                    const std::string key = "b" + std::to_string(c) + "_" + std::to_string(p) + "_" + std::to_string(n);
                    texts += "msgid \"" + key + "\"\nmsgstr \"Line " + key + " of a long chapter, said aloud.\"\n\n";
                    json += n ? "," : "";
                    // Every third part ends in a choice, except the last such part: p = 54 passes,
                    // while p = 57 fails because 60 < 60 is false. A chapter's 600 nodes are thus
                    // 19 choices, 60 backgrounds and 521 spoken lines.
                    if (n == 9 && p % 3 == 0 && p + 3 < parts) {
                        json += R"({"IsChoice": true, "QuestionChoice": ")" + key +
                                R"(", "Choices": [{"TextToSet": ")" + key + R"("}, {"TextToSet": ")" + key +
                                R"(", "Price": 5}]})";
                    } else if (n == 0) {
                        json += R"({"ChangeBg": true, "BgName": "office"})";
                    } else {
                        json += R"({"Characterrs": [{"Name": "Sophia", "IsOn": true, "PosStart": 8, "PosEnd": 2}],
                            "EnableText": true, "Texts": [{"TextToSet": ")" + key +
                                R"(", "AnimList": [{"Character": "Sophia", "Animation": "HAPPYP1"}]}]})";
                    }
                }
                json += "]}";
            }
            // The temporary stream closes at the end of the statement, so the file is complete
            // before anything reads it.
            std::ofstream(dir / "chapters" / ("big" + std::to_string(c) + ".json")) << json << "]}";
            // Chapter files count from 0 and language folders from 1, so big0.json goes with
            // Languages/chapter1.
            fs::create_directories(dir / "Languages" / ("chapter" + std::to_string(c + 1)));
            std::ofstream(dir / "Languages" / ("chapter" + std::to_string(c + 1)) / "local_en.txt")
                << texts << "msgid \"Sophia\"\nmsgstr \"Sophia\"\n\n";
        }
        std::ofstream(dir / "catalogs" / "chapters.json") << catalogue << "]}";
    }
    ~BigChapters() { fs::remove_all(dir); }
};

void BM_LintDemoPack(benchmark::State& state) {
    std::size_t findings = 0;
    for (auto _ : state) {
        // The reset is inside the timed loop here and in the other two benchmarks, so its cost is
        // in every figure.
        sg::resetProcessState();
        sg::AuthoringPack pack({demo});
        sg::Findings found;
        sg::lintPack(pack, found);
        findings = found.all().size();
    }
    state.counters["findings"] = static_cast<double>(findings);
}
// With aggregates only, the reporter gets no single runs, and the median is the figure it keeps.
BENCHMARK(BM_LintDemoPack)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_GameLoadersReadDemoPack(benchmark::State& state) {
    for (auto _ : state) {
        sg::resetProcessState();
        sg::AuthoringPack pack({demo});
        sg::Findings found;
        pack.loadAll(found);
        benchmark::DoNotOptimize(pack.jsonFiles.size());
    }
}
BENCHMARK(BM_GameLoadersReadDemoPack)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);

void BM_LintDemoPackWithFiveBigChapters(benchmark::State& state) {
    // Built before the loop, so generating the files is not timed.
    BigChapters big;
    std::size_t findings = 0;
    for (auto _ : state) {
        sg::resetProcessState();
        sg::AuthoringPack pack({demo, big.dir});
        sg::Findings found;
        sg::lintPack(pack, found);
        findings = found.all().size();
    }
    state.counters["findings"] = static_cast<double>(findings);
}
BENCHMARK(BM_LintDemoPackWithFiveBigChapters)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly(true);


}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    sg::SummaryReporter reporter([](const sg::SummaryReporter& r) {
        // The slash matters: without it, a run filtered to the big pack alone would match this
        // prefix too, and its time would pass for the demo's.
        const double lint = r.find("BM_LintDemoPack/"), load = r.find("BM_GameLoadersReadDemoPack");
        const double big = r.find("BM_LintDemoPackWithFiveBigChapters");
        // The ratio needs both figures. The big pack's time may be missing and then prints as 0.0
        // ms.
        if (lint > 0 && load > 0)
            std::printf("\nmedians: storylint on the demo pack: %.1f ms (target 2000 ms), %.2fx the game's loaders alone (%.1f ms); "
                        "with five 600-node chapters over it: %.1f ms\n",
                        lint, lint / load, load, big);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
