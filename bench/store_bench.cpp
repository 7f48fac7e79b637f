// One durable preference write: the SQLite store (WAL, synchronous=FULL, one small transaction)
// against rewriting the whole store as one XML file (write a temporary file, fsync, rename,
// fsync the folder), the way phone preference files are commonly saved. Both at 50 and at
// 2,000 keys; median and p99 per write, and their ratios, are printed at the end.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/sqlite_preference_store.h"

namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, std::string>;

// Two ways of saving share the same sample keys and the same timing loop, so their figures differ
// only by the save itself. main registers one SQLite and one XML benchmark per store size, but
// registering only keeps the lambdas; nothing is measured until RunSpecifiedBenchmarks. Each run
// leaves its Stats in a map in main under its key count, so those maps, the clock and the folder
// name must outlive that call. The ratios are printed from the maps afterwards, and the folder is
// removed last.
struct Stats {
    double medianMicros = 0;
    double p99Micros = 0;
};

// A store's worth of keys shaped like the game's: mostly per-chapter integers, some texts.
std::map<std::string, Value> sampleValues(int count) {
    std::map<std::string, Value> values;
    // The map's size ends the loop, not i. For a count of 50, i runs from 0 to 49: the 12 values
    // with i % 4 == 3 become texts and the other 38 integers.
    for (int i = 0; values.size() < static_cast<std::size_t>(count); ++i) {
        if (i % 4 == 3) {
            values["TimerForNextChapter" + std::to_string(i)] = std::string("2026-12-23T10:00:00Z");
        } else {
            values["isChapterFinished" + std::to_string(i)] = i % 2;
        }
    }
    // This key comes on top of the count, so sampleValues(50) returns 51 entries. Both benchmarks
    // overwrite this same key, which keeps the store's size constant while they are timed.
    values["DiamondsCount"] = 25;
    return values;
}

// Works one character at a time and appends, so the ampersand of an entity just written is not
// escaped again: a<b&c becomes a&lt;b&amp;c. Apostrophes can stay as they are because toXml puts
// attribute values in double quotes.
void escapeInto(std::string& out, const std::string& text) {
    for (const char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            default: out += c;
        }
    }
}

std::string toXml(const std::map<std::string, Value>& values) {
    std::string xml = "<?xml version='1.0' encoding='utf-8' standalone='yes' ?>\n<map>\n";
    for (const auto& [key, value] : values) {
        if (const int* number = std::get_if<int>(&value)) {
            xml += "    <int name=\"";
            escapeInto(xml, key);
            xml += "\" value=\"" + std::to_string(*number) + "\" />\n";
        } else {
            xml += "    <string name=\"";
            escapeInto(xml, key);
            xml += "\">";
            escapeInto(xml, std::get<std::string>(value));
            xml += "</string>\n";
        }
    }
    xml += "</map>\n";
    return xml;
}

// Saves the whole file so that a crash leaves either the old or the new one.
bool saveXml(const fs::path& file, const std::string& xml) {
    const std::string temporary = file.string() + ".tmp";
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // A short write counts as a failure, and the data must reach the disk before the rename below;
    // otherwise a crash could leave the new name on incomplete contents.
    bool ok = ::write(fd, xml.data(), xml.size()) == static_cast<ssize_t>(xml.size()) && ::fsync(fd) == 0;
    // close stands on the left of && so that the descriptor is released even when the write or
    // fsync has failed.
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), file.c_str()) == 0;
    // The rename is a change to the folder, so it is durable only once the folder itself is
    // synced.
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = ok && folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0) ::close(folder);
    return ok;
}

Stats summarise(std::vector<double>& samples) {
    std::sort(samples.begin(), samples.end());
    Stats stats;
    if (samples.empty()) return stats;
    // Samples are sorted by now. With 1,000 of them the median is index 500, the upper of the two
    // middle values, and the p99 is index 990.
    stats.medianMicros = samples[samples.size() / 2];
    stats.p99Micros = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)];
    return stats;
}

// Times each iteration of `write` and publishes median and p99 as counters.
template <class Write>
void timeWrites(benchmark::State& state, Stats& out, Write&& write) {
    std::vector<double> samples;
    // Reserved before the loop so that growing the vector does not allocate memory between timed
    // writes.
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    int i = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        // The counter goes up before each call, so the writes store 1, 2, 3 and so on, and each
        // value differs from the one before it.
        if (!write(++i)) {
            // SkipWithError does not leave the loop by itself, hence the break. The failed write
            // adds no sample, but the earlier ones are still summarised.
            state.SkipWithError("the write failed");
            break;
        }
        samples.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    out = summarise(samples);
    state.counters["median_us"] = out.medianMicros;
    state.counters["p99_us"] = out.p99Micros;
}

}  // namespace

int main(int argc, char** argv) {
    std::string folder = (fs::temp_directory_path() / "sg-store-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters inside the string's own buffer, so folder holds the
    // real name from here on.
    if (::mkdtemp(folder.data()) == nullptr) return 1;
    const sg::SystemClock clock;
    const int sizes[] = {50, 2000};
    std::map<int, Stats> sqlite, xml;

    for (const int keys : sizes) {
        // keys is captured by copy because the loop variable is gone by the time the lambda runs;
        // everything else is captured by reference and lives in main.
        benchmark::RegisterBenchmark(("SqliteFlushedWrite/" + std::to_string(keys)).c_str(),
                                     [&, keys](benchmark::State& state) {
                                         const std::string path = folder + "/prefs-" + std::to_string(keys) + ".db";
                                         fs::remove(path);
                                         auto store = sg::openSqlitePreferenceStore(path, clock);
                                         for (const auto& [key, value] : sampleValues(keys)) {
                                             if (const int* n = std::get_if<int>(&value)) {
                                                 store->setInt(key, *n);
                                             } else {
                                                 store->setString(key, std::get<std::string>(value));
                                             }
                                         }
                                         // Flushing the sample keys here keeps them out of the
                                         // timed loop, where each flush follows a single changed
                                         // key.
                                         store->flush();
                                         timeWrites(state, sqlite[keys], [&](int i) {
                                             store->setInt("DiamondsCount", i);
                                             return store->flush();
                                         });
                                     })
            ->Iterations(1000)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("XmlRewriteAndRename/" + std::to_string(keys)).c_str(),
                                     [&, keys](benchmark::State& state) {
                                         const fs::path file = folder + "/prefs-" + std::to_string(keys) + ".xml";
                                         auto values = sampleValues(keys);
                                         timeWrites(state, xml[keys], [&](int i) {
                                             values["DiamondsCount"] = i;
                                             // Building the XML text is part of the measured time,
                                             // since this way of saving has to produce the whole
                                             // file again for one changed key.
                                             return saveXml(file, toXml(values));
                                         });
                                     })
            ->Iterations(1000)
            ->Unit(benchmark::kMicrosecond);
    }

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    for (const int keys : sizes) {
        // A benchmark filter on the command line can leave a size without results. The check comes
        // before operator[], which would insert zeroed Stats.
        if (!sqlite.contains(keys) || !xml.contains(keys)) continue;
        const Stats& s = sqlite[keys];
        const Stats& x = xml[keys];
        // A ratio above 1 means the XML rewrite took longer: 500 us against 250 us prints 2.00x. A
        // zero SQLite figure prints 0.00x instead of dividing by zero.
        std::printf(
            "%4d keys: SQLite median %.1f us, p99 %.1f us | XML rewrite median %.1f us, p99 %.1f us | "
            "XML/SQLite: median %.2fx, p99 %.2fx\n",
            keys, s.medianMicros, s.p99Micros, x.medianMicros, x.p99Micros,
            s.medianMicros > 0 ? x.medianMicros / s.medianMicros : 0.0, s.p99Micros > 0 ? x.p99Micros / s.p99Micros : 0.0);
    }
    std::error_code error;
    fs::remove_all(folder, error);
    return 0;
}
