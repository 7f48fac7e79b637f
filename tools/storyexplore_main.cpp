// storyexplore: plays every path of a chapter through its choices on the real game, headless.

#include <iostream>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

#include "tools/authoring/explorer.h"

namespace {

// The raw string keeps line breaks and indentation, so the text reaches the terminal laid out as
// it stands here. Changes to an option's parsing or default in main have to be repeated here by
// hand.
const char* const help = R"HELP(NAME
    storyexplore - play every path of a chapter

SYNOPSIS
    storyexplore [--jobs N] [--diamonds N] [--language CODE] [--no-layout] [--json] [--quiet]
                 PACK... CHAPTER

DESCRIPTION
    Plans every way of reading chapter CHAPTER (its number in the chapter catalogue,
    from 0) through its choices, on the chapter's layout as the runner reads it, and
    plays each way on the real game code, headless and on simulated time: each path on a
    fresh store holding enough Diamonds, with the skin already chosen. Paths that enter
    the same part with the same branch signals are merged: the later one stops there.

    A path is played with the game's own script commands: the story is tapped on as
    soon as a tap would advance it, incoming calls and messages are taken, a dress room
    is left keeping the worn outfit, and at each choice the path's answer is chosen.

    At every rest (the story waiting for a tap, a choice, a dress room) it looks at the
    screen: no dialogue box, name tag, tail or choice box may meet a character's head
    (as each character's art declares it), a speech tail points at its speaker's mouth
    and her name tag reads as hers, the dress room's controls stay clear of the
    heroine's head with nobody in front of her, every framed label keeps its rows inside
    the padding of its frame, and nothing of a list draws outside its viewport.

    For each path it reports the answers taken, the parts played, every run-time
    warning the game logged and every layout problem seen (once, with where); a path ends at the chapter's end, where it merges, where
    no tap advances the story for 60 simulated seconds (stuck), or where the game leaves
    the layout's plan (diverged: another part, or a choice the plan does not foresee).
    For the chapter it reports the parts no path played and the answers no choice
    offered, the wall time and the simulated seconds played per wall second.

OPTIONS
    --jobs N      play N paths at a time, in separate processes (default: the
                  machine's cores)
    --diamonds N  the fresh store's Diamonds (default 100000)
    --language CODE
                  read the chapter in this language (en, de, ar, ...; default: the
                  store's, English)
    --no-layout   do not look at the screen's layout
    --json        print the report as JSON
    --quiet       no progress on standard error
    --help        this text

EXIT STATUS
    0 every path reached the end or merged with no layout problem, and every part was
    played; 1 otherwise
    (or when the chapter cannot be read); 2 a mistake on the command line
)HELP";

// Returns the exit status for a command line mistake, so main can report and leave in one
// statement. The message goes to standard error, leaving standard output free for the report.
int usageError(const std::string& message) {
    std::cerr << "storyexplore: " << message << " (see storyexplore --help)\n";
    return 2;
}

// The separator is chosen by whether anything has been written yet, so no blank leads or trails:
// {1, 0, 2} gives "1 0 2". An empty list gives "-", which keeps the report line readable when a
// path took no answers.
std::string joined(const std::vector<int>& values) {
    std::string out;
    for (int v : values) out += (out.empty() ? "" : " ") + std::to_string(v);
    return out.empty() ? "-" : out;
}

}  // namespace

// Works in three stages: read and check the whole command line, run the exploration, then print
// its report as JSON or text. Mistakes in the first stage return 2 before any path is played;
// later failures return 1.
int main(int argc, char** argv) {
    sg::ExploreOptions options;
    // hardware_concurrency may return 0 when the number of cores is unknown, so the default is
    // held to at least one job.
    options.jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    bool json = false, quiet = false;
    std::vector<std::string> positional;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Acts as soon as it is met, so arguments after it are not looked at, while a mistake
        // before it is reported first.
        if (arg == "--help" || arg == "-h") {
            std::cout << help;
            return 0;
        } else if (arg == "--jobs" || arg == "--diamonds") {
            // The bound is tested before the index moves on, so an option given last cannot read
            // past the arguments.
            if (i + 1 >= argc) return usageError(arg + " needs a number");
            const std::string value = argv[++i];
            // Digits alone are accepted, so signs and blanks are refused. Nine digits at most
            // keeps the value at or below 999999999, which fits a 32-bit int, so stoi cannot throw
            // here. Both options share the check; the conditional below picks the field to assign.
            if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos || value.size() > 9)
                return usageError(arg + " needs a number");
            (arg == "--jobs" ? options.jobs : options.diamonds) = std::stoi(value);
        } else if (arg == "--language") {
            if (i + 1 >= argc) return usageError("--language needs a language code");
            options.language = argv[++i];
            // Tests the shape only: "de" passes, "DE" and "deu" are refused. A two-letter code
            // that names no language still gets through to the exploration.
            if (options.language.size() != 2 ||
                options.language.find_first_not_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos)
                return usageError("--language needs a two-letter language code");
        } else if (arg == "--no-layout") {
            options.checkLayout = false;
        } else if (arg == "--json") {
            json = true;
        } else if (arg == "--quiet") {
            quiet = true;
        } else if (arg.starts_with("-")) {
            // Stands after the known options, so whatever else starts with a dash ends up here,
            // and a positional argument can never begin with one.
            return usageError("unknown option " + arg);
        } else {
            positional.push_back(arg);
        }
    }
    // The last positional is the chapter and those before it are packs, so two is the least that
    // makes sense. Options may stand between them, because the split is made only after the loop.
    if (positional.size() < 2) return usageError("give one or more packs and a chapter number");
    const std::string which = positional.back();
    positional.pop_back();
    // The same digit test as for the numeric options, with a limit of six: "12" is accepted,
    // "1000000" is refused, and stoi below cannot overflow.
    if (which.empty() || which.find_first_not_of("0123456789") != std::string::npos || which.size() > 6)
        return usageError("the chapter is its number in the chapter catalogue");
    options.chapter = std::stoi(which);
    // Packs are handed on in the order given, which must be kept because their layering depends on
    // it.
    for (const auto& p : positional) {
        if (!std::filesystem::is_directory(p)) return usageError(p + " is not a folder");
        options.packs.emplace_back(p);
    }
    // "--jobs 0" passes the digit test, so it is raised to 1 here.
    if (options.jobs < 1) options.jobs = 1;

    std::string error;
    // The carriage return moves back to the start of the line so that each count overwrites the
    // one before. No newline is written, hence the flush. The lambda refers to the local quiet
    // flag, so it must not be kept beyond this function.
    auto progress = [&](std::size_t done, std::size_t total) {
        if (!quiet) std::cerr << "\rstoryexplore: " << done << "/" << total << " paths played" << std::flush;
    };
    auto report = sg::explore(options, error, progress);
    // Ends the progress line, also after a failed exploration, so that the next message starts on
    // a line of its own.
    if (!quiet) std::cerr << "\n";
    // No report means the exploration itself failed, and error holds the reason. Problems found on
    // single paths arrive in the report instead.
    if (!report) {
        std::cerr << "storyexplore: " << error << "\n";
        return 1;
    }
    // Guards against dividing by zero when no wall time was measured. 600 simulated seconds in 12
    // wall seconds give a rate of 50.
    const double rate = report->wallSeconds > 0 ? report->simulatedSeconds / report->wallSeconds : 0;
    if (json) {
        nlohmann::json out;
        out["chapter"] = options.chapter;
        out["file"] = report->chapterPath;
        out["parts"] = report->partCount;
        // Made an array explicitly because a default json value is null: with no runs the output
        // then holds [] and not null.
        nlohmann::json paths = nlohmann::json::array();
        // The nested braces of name and value pairs become one JSON object per run.
        for (const auto& run : report->runs)
            paths.push_back({{"answers", run.answers},
                             {"parts", run.parts},
                             {"outcome", sg::outcomeName(run.outcome)},
                             {"detail", run.detail},
                             {"warnings", run.warnings},
                             {"layout", run.layout},
                             {"seconds", run.simulatedSeconds}});
        out["paths"] = paths;
        out["partsNeverPlayed"] = report->partsNeverPlayed;
        // An explicit array for the same reason as the paths: nothing to report prints as [].
        nlohmann::json never = nlohmann::json::array();
        for (const auto& [part, answer] : report->answersNeverOffered) never.push_back({{"part", part}, {"answer", answer}});
        out["answersNeverOffered"] = never;
        out["wallSeconds"] = report->wallSeconds;
        out["simulatedSeconds"] = report->simulatedSeconds;
        out["jobs"] = report->jobs;
        std::cout << out.dump(2) << "\n";
    } else {
        std::cout << "chapter " << options.chapter << " (" << report->chapterPath << "): " << report->runs.size()
                  << " path" << (report->runs.size() == 1 ? "" : "s") << ", " << report->partCount << " parts\n";
        // Paths are numbered from 1 for the reader, so "path 1" is runs[0]; part and answer
        // numbers are printed as the report holds them.
        for (std::size_t i = 0; i < report->runs.size(); ++i) {
            const auto& run = report->runs[i];
            std::cout << "path " << i + 1 << ": answers " << joined(run.answers) << " -> " << sg::outcomeName(run.outcome);
            if (!run.detail.empty()) std::cout << " (" << run.detail << ")";
            std::cout << "\n  parts " << joined(run.parts) << "\n";
            for (const auto& w : run.warnings) std::cout << "  warning: " << w << "\n";
            for (const auto& l : run.layout) std::cout << "  layout: " << l << "\n";
        }
        if (!report->partsNeverPlayed.empty())
            std::cout << "parts never played: " << joined(report->partsNeverPlayed) << "\n";
        for (const auto& [part, answer] : report->answersNeverOffered)
            std::cout << "answer never offered: part " << part << " answer " << answer << "\n";
        std::cout << "wall " << report->wallSeconds << " s, simulated " << report->simulatedSeconds << " s (" << rate
                  << " simulated s per wall s), " << report->jobs << " process" << (report->jobs == 1 ? "" : "es")
                  << "\n";
    }
    // The verdict comes from the report and is the same for both output forms, so a script can
    // rely on the exit status without reading the output.
    return report->clean() ? 0 : 1;
}
