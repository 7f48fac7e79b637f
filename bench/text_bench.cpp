// Text catalogues and right-to-left labels:
// - reading a 20,000-entry catalogue (about 2 MB): our parser from memory, and from the file
//   through the pack, side by side with GNU gettext's libgettextpo reading the same file as a
//   .po file (the format is the same for texts without quotes or backslashes); the ratio is
//   printed at the end;
// - GetText for a present key (median of the repetitions);
// - FixDirrect on an Arabic label of three rows.

#include <benchmark/benchmark.h>
#include <gettext-po.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench/summary_reporter.h"
#include "home/process_state.h"
#include "platform/engine.h"
#include "platform/game_object.h"
#include "platform/resources.h"
#include "platform/ui.h"
#include "services/arabic_text.h"
#include "services/text_catalogue.h"
#include "services/text_manager.h"

namespace {

namespace fs = std::filesystem;
constexpr int entryCount = 20000;

// Story-like lines in several scripts, about 100 bytes an entry with its key lines.
std::string makeCatalogue() {
    static const char* samples[] = {
        "She looked at the city lights and wondered what tomorrow would bring.",
        "Sie sah auf die Lichter der Stadt und fragte sich, was morgen käme.",
        "نظرت إلى أضواء المدينة وتساءلت عما يخبئه الغد.",
        "Она смотрела на огни города и думала о завтрашнем дне.",
        "Şehrin ışıklarına baktı ve yarının ne getireceğini düşündü.",
    };
    std::mt19937 random(7);
    std::string out;
    out.reserve(2'200'000);
    for (int i = 0; i < entryCount; ++i) {
        const std::string text = samples[random() % 5];
        out += "msgid \"c" + std::to_string(i / 1000) + "_line_" + std::to_string(i) + "\"\n";
        out += "msgstr \"" + text.substr(0, 40 + random() % (text.size() - 40)) + "\"\n\n";
    }
    return out;
}

struct Files {
    fs::path folder;
    std::string text;
    Files() : folder(fs::temp_directory_path() / ("storygame-text-bench-" + std::to_string(::getpid()))) {
        text = makeCatalogue();
        fs::create_directories(folder / "Languages/Other");
        std::ofstream(folder / "Languages/Other/local_en.txt", std::ios::binary) << text;
        std::ofstream(folder / "catalogue.po", std::ios::binary) << text;
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
};

Files& files() {
    static Files f;
    return f;
}

void BM_ParseFromMemory(benchmark::State& state) {
    const std::string& text = files().text;
    for (auto _ : state) {
        sg::TextTable table;
        sg::parseCatalogue(text, sg::CatalogueKind::Chapter, table);
        benchmark::DoNotOptimize(table.size());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ParseFromMemory)->Unit(benchmark::kMillisecond);

void BM_ReadAndParseFromThePack(benchmark::State& state) {
    sg::Resources resources({files().folder});
    std::size_t entries = 0;
    for (auto _ : state) {
        auto text = resources.loadText("Languages/Other/local_en");
        sg::TextTable table;
        sg::parseCatalogue(*text, sg::CatalogueKind::Chapter, table);
        entries = table.size();
        benchmark::DoNotOptimize(entries);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_ReadAndParseFromThePack)->Unit(benchmark::kMillisecond);

void quietError(int, po_message_t, const char*, size_t, size_t, int, const char*) {}
void quietError2(int, po_message_t, const char*, size_t, size_t, int, const char*, po_message_t, const char*, size_t,
                 size_t, int, const char*) {}

void BM_GettextPoReadFile(benchmark::State& state) {
    const std::string path = (files().folder / "catalogue.po").string();
    const po_xerror_handler handler{quietError, quietError2};
    std::size_t entries = 0;
    for (auto _ : state) {
        po_file_t file = po_file_read(path.c_str(), &handler);
        entries = 0;
        po_message_iterator_t it = po_message_iterator(file, nullptr);
        while (po_message_t message = po_next_message(it)) {
            benchmark::DoNotOptimize(po_message_msgid(message));
            benchmark::DoNotOptimize(po_message_msgstr(message));
            ++entries;
        }
        po_message_iterator_free(it);
        po_file_free(file);
    }
    state.counters["entries"] = static_cast<double>(entries);
}
BENCHMARK(BM_GettextPoReadFile)->Unit(benchmark::kMillisecond);

// A chapter's catalogue (a few hundred lines) and the whole 20,000-entry file; the keys asked
// for are spread over the table, so that the lookups do not all hit the same cache lines.
void BM_GetTextPresentKey(benchmark::State& state) {
    const auto entries = static_cast<int>(state.range(0));
    // The file's first `entries` entries (each ends with its empty line).
    std::size_t end = 0;
    for (int n = 0; n < entries; ++n) end = files().text.find("\n\n", end) + 2;
    const std::string file = files().text.substr(0, end);
    sg::TextManager::textTable = std::make_unique<sg::TextTable>();
    sg::parseCatalogue(file, sg::CatalogueKind::Chapter, *sg::TextManager::textTable);
    std::vector<std::string> keys;
    for (int i = 0; i < entries; i += 7) keys.push_back("c" + std::to_string(i / 1000) + "_line_" + std::to_string(i));
    std::size_t k = 0;
    for (auto _ : state) {
        std::string text = sg::TextManager::GetText(keys[k]);
        benchmark::DoNotOptimize(text.data());
        if (++k == keys.size()) k = 0;
    }
    sg::TextManager::textTable.reset();
}
BENCHMARK(BM_GetTextPresentKey)->Arg(500)->Arg(entryCount)->Repetitions(9)->ReportAggregatesOnly(true);

void BM_FixDirrectThreeRows(benchmark::State& state) {
    sg::Engine engine{sg::EngineSetup{}};
    sg::Scene& scene = engine.scenes().createScene("Bench");
    sg::GameObject& canvas = scene.createRoot("Canvas");
    canvas.addComponent<sg::Canvas>();
    sg::GameObject& object = canvas.createChild("Label");
    object.addComponent<sg::RectTransform>().sizeDelta = {400, 300};
    auto& label = object.addComponent<sg::Text>();
    label.fontSize = 30;
    auto& arabic = scene.createRoot("RTL").addComponent<sg::ArabicText>();
    // About 60 characters: three rows of a 400-unit label at 15 units a character.
    const std::string text = "كل فصل هو يوم جديد في المدينة واختياراتك تحدد كيف ينتهي هذا اليوم";
    std::size_t rows = 0;
    for (auto _ : state) {
        label.text = text;
        arabic.FixDirrect(label);
        rows = label.rows().size();
    }
    state.counters["rows"] = static_cast<double>(rows);
}
BENCHMARK(BM_FixDirrectThreeRows)->Unit(benchmark::kMicrosecond);


}  // namespace

int main(int argc, char** argv) {
    sg::resetProcessState();
    benchmark::Initialize(&argc, argv);
    // The parse figures and the ratio to libgettextpo after the normal report.
    sg::SummaryReporter reporter([](const sg::SummaryReporter& r) {
        const double ours = r.find("BM_ReadAndParseFromThePack");
        const double peer = r.find("BM_GettextPoReadFile");
        if (ours > 0 && peer > 0)
            std::printf("\nreading the same 20,000-entry file: libgettextpo %.2f ms, ours %.2f ms (parse alone %.2f ms): "
                        "libgettextpo takes %.1fx as long\n",
                        peer, ours, r.find("BM_ParseFromMemory"), peer / ours);
        for (const auto& [name, time] : r.times())
            if (name.rfind("BM_GetTextPresentKey", 0) == 0 && name.find("median") != std::string::npos)
                std::printf("GetText for a present key (%s): median %.1f ns\n", name.c_str(), time);
    });
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
