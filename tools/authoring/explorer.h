#pragma once
// The branch explorer: plans every way of reading a chapter through its choices on the
// chapter's reading flow, then plays each on the real game, headless, each on a fresh store
// with enough Diamonds, and reports what the game did: the parts played, run-time warnings,
// where a path got stuck, parts never played and answers never offered.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tools/authoring/chapter_flow.h"

namespace sg {

// A way of reading, from the chapter's start: the answers taken at the choices met, in order.
// A path ends at the chapter's end, at a state another path already goes on from (the same
// part entered with the same branch signals: it merges there), or where reading stops.
struct PlannedPath {
    std::vector<int> answers;
    std::vector<int> parts;     // the parts it enters, in order
    std::vector<BranchSignals> signals;  // the runner's branch signals on entering each
    enum class Ending { End, Merges, Stops } ending = Ending::End;
    int mergePart = -1;         // for Merges: the part where it joins a path before it
};

[[nodiscard]] std::vector<PlannedPath> planPaths(const ChapterFlow& flow);

struct ExploreOptions {
    std::vector<std::filesystem::path> packs;
    int chapter = 0;
    int diamonds = 100000;      // the fresh store's balance
    double stuckAfter = 60;     // simulated seconds without a tap that advances
    double giveUpAfter = 3600;  // simulated seconds a path may take at most
    int jobs = 1;               // processes playing paths side by side
    std::string language;       // the selected language ("SelectedLanguage"); empty: the store's default
    int skin = 0;               // the heroine's skin ("MainCharacterSkin"): the looks differ in width
    bool checkLayout = true;    // look at the screen's layout at every rest (layout_check.h)
};

struct OfferedChoice {
    int part = -1;
    int answers = 0;
};

struct PathRun {
    std::vector<int> answers;
    std::vector<int> parts;            // the parts the game entered, in order
    std::vector<std::string> warnings; // run-time warnings, as the game logged them
    std::vector<std::string> layout;   // layout problems seen at the rests, each once, with where
    std::vector<OfferedChoice> offered;
    enum class Outcome { End, Merged, Stuck, Diverged, Failed } outcome = Outcome::Failed;
    std::string detail;                // where it got stuck, how it left the plan, what failed
    double simulatedSeconds = 0;
};

[[nodiscard]] const char* outcomeName(PathRun::Outcome outcome);

// Plays one planned path in this process.
[[nodiscard]] PathRun playPath(const ExploreOptions& options, const PlannedPath& path);

struct ExploreReport {
    std::string chapterPath;
    int partCount = 0;
    std::vector<PathRun> runs;
    std::vector<int> partsNeverPlayed;
    std::vector<std::pair<int, int>> answersNeverOffered;  // (part, answer)
    double wallSeconds = 0;
    double simulatedSeconds = 0;
    int jobs = 1;
    [[nodiscard]] bool clean() const;
};

// Plans and plays every path of the chapter, `jobs` processes at a time; `progress` hears of
// each finished path (done, total).
[[nodiscard]] std::optional<ExploreReport> explore(const ExploreOptions& options, std::string& error,
                                                   const std::function<void(std::size_t, std::size_t)>& progress = {});

}  // namespace sg
