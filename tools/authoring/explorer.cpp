/*
 * Plans a set of reading paths through a chapter, plays each in a headless game and reports where
 * the game and the plan disagree. The planner turns the chapter's flow graph into paths that
 * together enter each reachable state once. The player boots a new game per path, drives it by
 * script commands and follows it through the recorded events and the managers' static state. That
 * state is process-wide, so it is reset around a run, and parallel runs use forked child processes
 * that send their results back through pipes. The chapter report then sets what was played and
 * offered against the chapter's shape.
 */
#include "tools/authoring/explorer.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <poll.h>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

#include "app/game.h"
#include "app/script.h"
#include "app/script_host.h"
#include "app/script_runner.h"
#include "home/process_state.h"
#include "platform/log.h"
#include "story/chapter_manager.h"
#include "story/dress_room_button.h"
#include "story/main_manager.h"
#include "tools/authoring/layout_check.h"
#include "tools/authoring/pack.h"

namespace sg {

// ---- planning ---------------------------------------------------------------------------------

namespace {

// Walks the flow graph depth first and cuts it into paths. The set of covered states is shared by
// all paths, so a path stops where an earlier one already went on. Example: part 0 offers two
// answers, to parts 1 and 2, and both lead to the same state of part 3, after which the chapter
// ends. The first path is 0, 1, 3 with ending End; the second is 0, 2 with ending Merges and
// mergePart 3.
class Planner {
public:
    explicit Planner(const ChapterFlow& flow) : flow_(flow), out_(flow.states().size()) {
        // Groups step indices by the state they leave, in steps() order, so walk() takes the
        // answers in that order and needs no search per state.
        for (std::size_t i = 0; i < flow.steps().size(); ++i) out_[flow.steps()[i].from].push_back(i);
    }

    std::vector<PlannedPath> plan() {
        // State 0 is taken as the chapter's start. A flow without states gives no paths.
        if (!flow_.states().empty()) walk(0, PlannedPath{});
        return std::move(paths_);
    }

private:
    // Takes the path by value, because each branch extends a copy of its own. It recurses only at
    // choices and loops along straight stretches. A state is inserted into covered_ once at most,
    // so the walk also ends when the flow has loops.
    void walk(std::size_t state, PlannedPath path) {
        while (true) {
            const int part = flow_.states()[state].part;
            // The test is on the state, not the part: the same part entered with other branch
            // signals is walked again, since reading may go on differently from there. The state
            // joined is left out of path.parts and is named by mergePart alone.
            if (covered_.contains(state)) {
                path.ending = PlannedPath::Ending::Merges;
                path.mergePart = part;
                paths_.push_back(std::move(path));
                return;
            }
            covered_.insert(state);
            path.parts.push_back(part);
            // Pushed together with the part, so parts and signals keep the same length and
            // signals[i] belongs to parts[i]; compareSignals() depends on that.
            path.signals.push_back(flow_.states()[state].signals);
            const auto& steps = out_[state];
            if (steps.empty()) {
                path.ending = PlannedPath::Ending::Stops;
                paths_.push_back(std::move(path));
                return;
            }
            const FlowStep& first = flow_.steps()[steps.front()];
            // The kind of the first step decides for the whole state: with a jump, all steps out
            // are taken as answers and each gets a path; otherwise the first step alone is
            // followed.
            if (first.kind == StepKind::Jump) {
                for (std::size_t index : steps) {
                    const FlowStep& step = flow_.steps()[index];
                    // The copy keeps the parts, signals and answers up to this choice, so every
                    // planned path can be played from the chapter's start.
                    PlannedPath taken = path;
                    taken.answers.push_back(step.answer);
                    if (step.to == ChapterFlow::end) {
                        taken.ending = PlannedPath::Ending::End;
                        paths_.push_back(std::move(taken));
                    } else {
                        walk(step.to, std::move(taken));
                    }
                }
                return;
            }
            if (first.to == ChapterFlow::end) {
                path.ending = PlannedPath::Ending::End;
                paths_.push_back(std::move(path));
                return;
            }
            state = first.to;
        }
    }

    const ChapterFlow& flow_;
    std::vector<std::vector<std::size_t>> out_;
    std::set<std::size_t> covered_;
    std::vector<PlannedPath> paths_;
};

}  // namespace

std::vector<PlannedPath> planPaths(const ChapterFlow& flow) { return Planner(flow).plan(); }

const char* outcomeName(PathRun::Outcome outcome) {
    switch (outcome) {
        case PathRun::Outcome::End: return "end";
        case PathRun::Outcome::Merged: return "merged";
        case PathRun::Outcome::Stuck: return "stuck";
        case PathRun::Outcome::Diverged: return "diverged";
        case PathRun::Outcome::Failed: return "failed";
    }
    // Reached only for a value that no case names, which is possible because fromJson() casts a
    // plain int to the enum.
    return "failed";
}

// ---- playing ----------------------------------------------------------------------------------

namespace {

// The events of one run, kept in memory.
class RecordingSink final : public EventSink {
public:
    void emit(std::string_view event, const EventFields& fields) override { events.push_back({std::string(event), fields}); }
    std::vector<std::pair<std::string, EventFields>> events;
};

// A null reference counts as not shown, so callers need no check of their own before asking about
// a stage object.
bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
bool shown(const Ref<Button>& button) { return button && button->gameObject().activeInHierarchy(); }

std::string partsText(const std::vector<int>& parts) {
    std::string out;
    for (int p : parts) out += (out.empty() ? "" : " ") + std::to_string(p);
    return out;
}


// How long the dress room is given to settle (camera framing, cover fade) before it is looked at.
constexpr double dressRoomSettle = 1.2;

// An open choice panel whose answers have all been made and no answer is being taken.
bool choiceSettled(const MainManager& stage) {
    return stage.CaseForChoices && stage.CaseForChoices->childCount() > 0;
}

// Plays one planned path in one game. It keeps references to the options and the path, so both
// must outlive it, and it is good for a single play(), which moves the result out.
class PathPlayer {
public:
    PathPlayer(const ExploreOptions& options, const PlannedPath& path) : options_(options), path_(path) {}

    PathRun play() {
        run_.answers = path_.answers;
        resetProcessState();
        const auto start = SystemTime(std::chrono::seconds(1798020000));  // 2026-12-23, a fixed day
        auto clock = std::make_unique<SimulatedClock>(start);
        // Taken before the clock moves into the setup: the engine owns the clock from then on,
        // while the runner still needs to reach it.
        SimulatedClock& clockRef = *clock;
        EngineSetup setup;
        setup.packs = options_.packs;
        setup.prefs = makeMemoryPreferenceStore();
        setup.clock = std::move(clock);
        Engine* engine = nullptr;
        // The host is needed to build the game, but the event sink belongs to an engine that
        // exists only afterwards. The lambda therefore captures the pointer by reference and sees
        // the value assigned after the game is constructed; it must not be called before that.
        auto host = std::make_unique<ScriptHost>([&engine]() -> EventSink& { return engine->events(); });
        ScriptHost* hostRef = host.get();
        setup.host = std::move(host);
        auto sink = std::make_unique<RecordingSink>();
        // A plain pointer to a sink whose ownership passes to the engine. It is read only while
        // the game in the block below is alive.
        sink_ = sink.get();
        {
            Game game(std::move(setup));
            engine = &game.engine();
            game.engine().setEventSink(std::move(sink));
            // The game's log: warnings are what the report lists; the rest stays quiet.
            Log::setSink([this](LogLevel level, std::string_view message) {
                if (level == LogLevel::Warning) run_.warnings.emplace_back(message);
            });
            game.boot(options_.chapter);
            ScriptRunner runner(game, clockRef, hostRef, std::nullopt);
            runner_ = &runner;
            // These set up the wallet, the outfit and, if one is given, the language before any
            // story input. The chain stops at the first command that fails; command() has then
            // already recorded the failure, and the path is not played.
            if (command("prefs", {"DiamondsCount", std::to_string(options_.diamonds)}) &&
                command("prefs", {"mainCharacterSkinSelected", "1"}) &&
                command("prefs", {"MainCharacterSkin", std::to_string(options_.skin)}) &&
                (options_.language.empty() || command("prefs", {"SelectedLanguage", options_.language})))
                loop();
            // Read here because the driver belongs to the runner, which is gone at the end of this
            // block.
            run_.simulatedSeconds = runner.driver().seconds();
            runner_ = nullptr;
            game.quit();
            // The log sink installed above captures this player, so it has to be replaced before
            // the player goes away.
            Log::setSink(nullptr);
        }
        resetProcessState();
        return std::move(run_);
    }

private:
    // Runs one script command. When it returns false the run is already finished as Failed with
    // the runner's error, so callers just return.
    bool command(std::string name, std::vector<std::string> args) {
        std::string error;
        if (runner_->run({ScriptCommand{0, std::move(name), std::move(args)}}, error)) return true;
        finish(PathRun::Outcome::Failed, error);
        return false;
    }

    void finish(PathRun::Outcome outcome, std::string detail) {
        // The first outcome stands; a later call cannot overwrite the reason the run ended.
        if (done_) return;
        done_ = true;
        run_.outcome = outcome;
        run_.detail = std::move(detail);
    }

    // Takes the events since the last look: parts entered, choices offered, the end.
    void readEvents() {
        // seen_ is a cursor into the recorded events, so each event is handled once however often
        // this is called. Progress is stamped with the simulated time of this reading.
        for (; seen_ < sink_->events.size(); ++seen_) {
            const auto& [event, fields] = sink_->events[seen_];
            // What moves the story on; sounds and the wallet do not.
            if (event == "node" || event == "line" || event == "sms" || event == "call-line" || event == "call" ||
                event == "choice" || event == "pick" || event == "dialog")
                lastProgress_ = runner_->driver().seconds();
            // Nodes of another chapter are not counted as parts of this path.
            if (event == "node" && fields.value("chapter", -1) == options_.chapter) {
                const int part = fields.value("part", -1);
                node_ = fields.value("node", -1);
                // Successive nodes of the same part give one entry: nodes in parts 0, 0, 2, 2 are
                // recorded as 0, 2.
                if (run_.parts.empty() || run_.parts.back() != part) {
                    run_.parts.push_back(part);
                    // Joining counts only once all planned answers have been given. Before that,
                    // entering the merge part is just a stage of the path, as can happen when
                    // reading goes round. The merge part itself stays in run_.parts.
                    if (picks_ == path_.answers.size() && path_.ending == PlannedPath::Ending::Merges &&
                        part == path_.mergePart)
                        merged_ = true;
                }
            } else if (event == "chapter-end") {
                ended_ = true;
            } else if (event == "choice") {
                const int answers = fields.contains("answers") ? static_cast<int>(fields["answers"].size()) : 0;
                run_.offered.push_back({run_.parts.empty() ? -1 : run_.parts.back(), answers});
            }
        }
    }

    // While the game is still in the part it entered last, the runner's branch signals are
    // those it entered with: they must be the ones the layout foresees.
    void compareSignals() {
        const std::size_t i = run_.parts.size();
        // Compares once per entered part. The upper bound also covers the merge part, which has no
        // planned signals, and keeps the prefix taken from path_.parts below within its range.
        if (i == 0 || i == checkedParts_ || i > path_.signals.size()) return;
        // If the runner has already moved to another part, its signals no longer belong to the
        // last recorded one. If the parts themselves differ from the plan, there is nothing to
        // compare with. checkedParts_ is left alone in both cases, so a later call may still
        // compare.
        if (ChapterManager::WhatPart != run_.parts.back() || run_.parts != std::vector<int>(path_.parts.begin(),
                                                                                             path_.parts.begin() + static_cast<long>(i)))
            return;
        checkedParts_ = i;
        BranchSignals game;
        game.isChoice = ChapterManager::IsChoice;
        // Counts whose flag is off are set to 0, the same rule BranchSignals keeps for the plan. A
        // leftover HowMuchChoice of 2 with IsChoice false thus compares equal to a planned 0.
        game.howMuchChoice = game.isChoice ? ChapterManager::HowMuchChoice : 0;
        game.isSubChoice = ChapterManager::IsSubChoice;
        game.subChoices = game.isSubChoice ? ChapterManager::SubChoices : 0;
        game.subPosition = ChapterManager::SubPosition;
        const BranchSignals& plan = path_.signals[i - 1];
        if (game == plan) return;
        auto text = [](const BranchSignals& s) {
            return "IsChoice " + std::to_string(s.isChoice) + ", HowMuchChoice " + std::to_string(s.howMuchChoice) +
                   ", IsSubChoice " + std::to_string(s.isSubChoice) + ", SubChoices " + std::to_string(s.subChoices) +
                   ", SubPosition " + std::to_string(s.subPosition);
        };
        finish(PathRun::Outcome::Diverged, "entering part " + std::to_string(run_.parts.back()) +
                                               " the runner holds " + text(game) + "; the layout says " + text(plan));
    }

    // The screen as it stands, once it has settled: its layout problems, each noted once.
    void lookAtLayout() {
        if (!options_.checkLayout) return;
        const MainManager* stage = MainManager::instance.get();
        if (!stage) return;
        for (const std::string& problem : stageLayoutProblems(*stage)) {
            // The place is part of the text, so the same problem is noted again at another node
            // but not twice at the same one.
            const std::string noted = where() + ": " + problem;
            if (std::find(run_.layout.begin(), run_.layout.end(), noted) == run_.layout.end()) run_.layout.push_back(noted);
        }
    }

    std::string where() const {
        return "part " + std::to_string(run_.parts.empty() ? -1 : run_.parts.back()) + " node " + std::to_string(node_);
    }

    // Each pass reads the events, checks whether the run is over and then gives the one input the
    // screen asks for. Choices, calls, messages and the dress room are tested before the plain
    // story tap, and each starts a new pass afterwards so that its events are read first. The
    // signal check comes before the end and merge tests, so a run that has diverged is not
    // reported as completed.
    void loop() {
        HeadlessDriver& driver = runner_->driver();
        while (!done_) {
            readEvents();
            compareSignals();
            if (done_) return;
            if (ended_) return finish(PathRun::Outcome::End, "");
            if (merged_) return finish(PathRun::Outcome::Merged, "joins a path before it at part " +
                                                                      std::to_string(path_.mergePart));
            if (driver.seconds() > options_.giveUpAfter)
                return finish(PathRun::Outcome::Failed,
                              "still reading after " + std::to_string(static_cast<int>(options_.giveUpAfter)) + " s");
            MainManager* stage = MainManager::instance.get();
            if (stage && shown(stage->ChoiceUI)) {
                // The answers may still be on their way in when the panel appears. If they do not
                // settle within the limit, the layout check is skipped and the choice is handled
                // all the same.
                if (driver.advanceUntil([&] { return !MainManager::instance || choiceSettled(*MainManager::instance); }, 3))
                    lookAtLayout();
                // With no planned answer left, a choice is expected only on a path that ends in
                // Stops; on other paths the game has left the plan.
                if (picks_ >= path_.answers.size()) {
                    if (path_.ending == PlannedPath::Ending::Stops)
                        return finish(PathRun::Outcome::Stuck, "a choice with no answer to take in " + where());
                    return finish(PathRun::Outcome::Diverged, "a choice the plan does not expect in " + where());
                }
                // Taken before the command runs, so that a node or chapter end emitted while it is
                // still running counts as the branch having started.
                const std::size_t before = sink_->events.size();
                if (!command("choose", {std::to_string(path_.answers[picks_++])})) return;
                // The picked answer plays its animation before its branch starts with a node
                // of its own (which may offer the next choice at once).
                auto branched = [&] {
                    for (std::size_t e = before; e < sink_->events.size(); ++e)
                        if (sink_->events[e].first == "node" || sink_->events[e].first == "chapter-end") return true;
                    // A closed panel or a stage that is gone also ends the wait, since the branch
                    // need not have emitted a node yet.
                    return !MainManager::instance || !shown(MainManager::instance->ChoiceUI);
                };
                if (!driver.advanceUntil(branched, 10))
                    return finish(PathRun::Outcome::Failed, "the choice panel stays open after answer " +
                                                                std::to_string(path_.answers[picks_ - 1]) +
                                                                " was chosen in " + where());
                continue;
            }
            if (stage && shown(stage->IncommingPhone)) {
                if (!command("tap", {"@MainManager.IncommingPhone"})) return;
                continue;
            }
            if (stage && shown(stage->IncommingSms)) {
                if (!command("tap", {"@MainManager.IncommingSms"})) return;
                continue;
            }
            if (stage && shown(stage->ClothQuestion)) {
                // The follow-up question after the dress room: the answer that ends the visit.
                if (!command("tap", {"@MainManager.ClothQuestion/#0/#" + std::to_string(closingAnswerAmong(stage->ClothQuestion->child(0)))})) return;
                continue;
            }
            if (stage && !stage->Clothroom.empty() && shown(stage->Clothroom.back()) && !stage->Buttons.empty() &&
                shown(stage->Buttons.front())) {
                // Looked at once the room's camera and fade have settled.
                driver.advance(dressRoomSettle);
                lookAtLayout();
                // Keep the outfit she wears: the one way out of a dress room that costs nothing.
                if (!command("tap", {"@MainManager.Buttons#0"})) return;
                continue;
            }
            // One story tap as soon as one would advance the story, waiting at most 30 s for
            // it; play does nothing while the chapter scene is not up (yet). The screen is
            // looked at while it waits for that tap.
            if (stage && options_.checkLayout &&
                driver.advanceUntil([&] {
                    MainManager* m = MainManager::instance.get();
                    return !m || m->needsOtherInput() || m->storyTapWouldAct();
                }, 30) && MainManager::instance && MainManager::instance->storyTapWouldAct())
                lookAtLayout();
            const double before = driver.seconds();
            if (!command("play", {"1"})) return;
            // If play used no simulated time, one frame is forced. Without it the clock could
            // stand still, and neither the stuck limit nor the overall limit would ever be
            // reached.
            if (driver.seconds() == before && !command("frames", {"1"})) return;
            // Read before the stuck test, so that progress made by this tap, or an end or merge it
            // led to, is taken into account.
            readEvents();
            if (driver.seconds() - lastProgress_ >= options_.stuckAfter && !ended_ && !merged_)
                return finish(PathRun::Outcome::Stuck, "no tap advances for " +
                                                           std::to_string(static_cast<int>(options_.stuckAfter)) +
                                                           " s in " + where());
        }
    }

    const ExploreOptions& options_;
    const PlannedPath& path_;
    PathRun run_;
    ScriptRunner* runner_ = nullptr;
    RecordingSink* sink_ = nullptr;
    std::size_t seen_ = 0;
    // Answers given so far, and so the index of the next one in path_.answers.
    std::size_t picks_ = 0;
    std::size_t checkedParts_ = 0;
    double lastProgress_ = 0;  // simulated time of the last event that moved the story on
    int node_ = -1;
    bool ended_ = false, merged_ = false, done_ = false;
};

}  // namespace

PathRun playPath(const ExploreOptions& options, const PlannedPath& path) {
    PathRun run = PathPlayer(options, path).play();
    // The game against the plan: the parts it entered must be the ones the flow foresaw.
    std::vector<int> expected = path.parts;
    if (path.ending == PlannedPath::Ending::Merges) expected.push_back(path.mergePart);
    // Other outcomes already carry their own reason and may have stopped halfway, so only
    // completed runs are compared. For parts 0, 2 merging at 3, the game must have entered exactly
    // 0, 2, 3.
    if ((run.outcome == PathRun::Outcome::End || run.outcome == PathRun::Outcome::Merged) && run.parts != expected) {
        run.outcome = PathRun::Outcome::Diverged;
        run.detail = "the game played parts " + partsText(run.parts) + ", the chapter's layout says " + partsText(expected);
    }
    return run;
}

// ---- the whole chapter ------------------------------------------------------------------------

namespace {

// Must stay in step with fromJson(), which throws on a missing key. Offered choices become pairs,
// so part 4 with 2 answers is [4,2]. The outcome travels as its enum number, which suits both ends
// because they are forks of one process.
nlohmann::json toJson(const PathRun& run) {
    nlohmann::json offered = nlohmann::json::array();
    for (const auto& o : run.offered) offered.push_back({o.part, o.answers});
    return {{"answers", run.answers}, {"parts", run.parts},     {"warnings", run.warnings}, {"offered", offered},
            {"outcome", static_cast<int>(run.outcome)}, {"detail", run.detail}, {"seconds", run.simulatedSeconds},
            {"layout", run.layout}};
}

PathRun fromJson(const nlohmann::json& j) {
    PathRun run;
    run.answers = j.at("answers").get<std::vector<int>>();
    run.parts = j.at("parts").get<std::vector<int>>();
    run.warnings = j.at("warnings").get<std::vector<std::string>>();
    run.layout = j.at("layout").get<std::vector<std::string>>();
    for (const auto& o : j.at("offered")) run.offered.push_back({o.at(0).get<int>(), o.at(1).get<int>()});
    run.outcome = static_cast<PathRun::Outcome>(j.at("outcome").get<int>());
    run.detail = j.at("detail").get<std::string>();
    run.simulatedSeconds = j.at("seconds").get<double>();
    return run;
}

// Plays the paths in `jobs` child processes (path i in child i mod jobs), each sending its
// runs back as JSON lines.
std::vector<PathRun> playInProcesses(const ExploreOptions& options, const std::vector<PlannedPath>& paths,
                                     const std::function<void(std::size_t, std::size_t)>& progress) {
    struct Child {
        pid_t pid = -1;
        int fd = -1;
        std::string buffer;
    };
    std::vector<PathRun> runs(paths.size());
    std::vector<bool> filled(paths.size(), false);
    std::vector<Child> children;
    // At least one job and no more than there are paths: 8 jobs for 3 paths gives 3.
    const int jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(paths.size())));
    for (int w = 0; w < jobs; ++w) {
        int fds[2];
        // A failed pipe or fork ends the starting of children. The stride stays at jobs, so the
        // paths of children not started are not taken over by others and are reported as Failed at
        // the end.
        if (pipe(fds) != 0) break;
        const pid_t pid = fork();
        if (pid == 0) {
            close(fds[0]);
            // With 7 paths and 3 jobs, child 0 plays 0, 3 and 6, child 1 plays 1 and 4, and child
            // 2 plays 2 and 5. No coordination is needed, and the index sent along puts each run
            // back in its place.
            for (std::size_t i = static_cast<std::size_t>(w); i < paths.size(); i += static_cast<std::size_t>(jobs)) {
                nlohmann::json line = toJson(playPath(options, paths[i]));
                line["index"] = i;
                // dump() without indentation escapes line breaks inside strings, so the newline
                // added here can only mean the end of a record.
                const std::string text = line.dump() + "\n";
                std::size_t written = 0;
                // A write to a pipe may take only part of the data, so it is repeated until the
                // whole line is out.
                while (written < text.size()) {
                    const ssize_t n = write(fds[1], text.data() + written, text.size() - written);
                    if (n <= 0) _exit(1);
                    written += static_cast<std::size_t>(n);
                }
            }
            close(fds[1]);
            // Leaves without the parent's exit handlers and without flushing stdio buffers copied
            // by the fork, which would otherwise be written twice.
            _exit(0);
        }
        // The parent has to drop its write end, or read() would never report the end of the data.
        // Doing it before the next fork also keeps later children from inheriting it.
        close(fds[1]);
        if (pid < 0) {
            close(fds[0]);
            break;
        }
        children.push_back({pid, fds[0], {}});
    }
    std::size_t done = 0;
    std::size_t open = children.size();
    while (open > 0) {
        // Rebuilt every round from the descriptors still open; closed children have fd -1 and are
        // left out.
        std::vector<pollfd> fds;
        for (const auto& c : children)
            if (c.fd >= 0) fds.push_back({c.fd, POLLIN, 0});
        // An interrupted poll is simply tried again.
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        for (auto& c : children) {
            if (c.fd < 0) continue;
            auto it = std::find_if(fds.begin(), fds.end(), [&](const pollfd& p) { return p.fd == c.fd; });
            // A hang-up is handled by reading too: data may remain in the pipe, and only a read of
            // 0 bytes closes this child's side.
            if (it == fds.end() || !(it->revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char chunk[8192];
            const ssize_t n = read(c.fd, chunk, sizeof chunk);
            if (n <= 0) {
                close(c.fd);
                c.fd = -1;
                --open;
                continue;
            }
            c.buffer.append(chunk, static_cast<std::size_t>(n));
            // A chunk may hold several lines or end in the middle of one. Complete lines are taken
            // out, and the rest waits in the buffer for the next chunk.
            for (auto end = c.buffer.find('\n'); end != std::string::npos; end = c.buffer.find('\n')) {
                // Parsing without exceptions yields a discarded value for a broken line; that line
                // is skipped and its path stays unfilled.
                const auto j = nlohmann::json::parse(c.buffer.substr(0, end), nullptr, false);
                c.buffer.erase(0, end + 1);
                if (j.is_discarded() || !j.contains("index")) continue;
                const std::size_t index = j["index"].get<std::size_t>();
                if (index >= runs.size()) continue;
                runs[index] = fromJson(j);
                filled[index] = true;
                if (progress) progress(++done, paths.size());
            }
        }
    }
    // Children are collected only after their pipes have been read to the end. Waiting earlier
    // could hang, because a child blocks when its pipe is full.
    for (auto& c : children) {
        int status = 0;
        waitpid(c.pid, &status, 0);
    }
    for (std::size_t i = 0; i < paths.size(); ++i) {
        // Paths that sent no record still get an entry, so runs always matches paths in number and
        // order.
        if (filled[i]) continue;
        runs[i].answers = paths[i].answers;
        runs[i].outcome = PathRun::Outcome::Failed;
        runs[i].detail = "the process playing it ended without a report (it crashed?)";
    }
    return runs;
}

}  // namespace

bool ExploreReport::clean() const {
    // Parts never played spoil the result, as does any run that did not end or merge or that has a
    // layout problem. Warnings and answers never offered are reported but do not count here.
    if (!partsNeverPlayed.empty()) return false;
    return std::all_of(runs.begin(), runs.end(), [](const PathRun& r) {
        return (r.outcome == PathRun::Outcome::End || r.outcome == PathRun::Outcome::Merged) && r.layout.empty();
    });
}

// Returns nothing and sets error when the chapter is not in the catalogue or cannot be read. A
// path that fails does not make it return nothing; that shows in the report's runs.
std::optional<ExploreReport> explore(const ExploreOptions& options, std::string& error,
                                     const std::function<void(std::size_t, std::size_t)>& progress) {
    const auto started = std::chrono::steady_clock::now();
    ExploreReport report;
    std::vector<PlannedPath> paths;
    ChapterShape shape;
    {
        // Loading the chapters and playing them share process-wide state, so it is reset before
        // the pack is loaded and again before the first game.
        resetProcessState();
        AuthoringPack pack(options.packs);
        Findings findings;
        pack.loadChapters(findings);
        const PackChapter* chapter = nullptr;
        for (const auto& c : pack.chapters)
            if (c.index == options.chapter) chapter = &c;
        if (!chapter || !chapter->chapter) {
            error = chapter ? chapter->path + " cannot be read (storylint says why)"
                            : "no chapter " + std::to_string(options.chapter) + " in the chapter catalogue";
            return std::nullopt;
        }
        report.chapterPath = chapter->path;
        shape = ChapterShape::of(*chapter);
        // The flow is a temporary, which works because the planned paths hold copies of its
        // values. Answers that cost something are planned as well, so options.diamonds has to
        // cover them.
        paths = planPaths(ChapterFlow(shape));
        resetProcessState();
    }
    report.partCount = static_cast<int>(shape.parts.size());
    // The same bounds as in playInProcesses(). A single job is played in this process without a
    // fork.
    report.jobs = std::max(1, std::min<int>(options.jobs, static_cast<int>(paths.size())));
    if (report.jobs == 1) {
        for (std::size_t i = 0; i < paths.size(); ++i) {
            report.runs.push_back(playPath(options, paths[i]));
            if (progress) progress(i + 1, paths.size());
        }
    } else {
        report.runs = playInProcesses(options, paths, progress);
    }

    std::set<int> played;
    std::set<std::pair<int, int>> offered;
    for (const auto& run : report.runs) {
        played.insert(run.parts.begin(), run.parts.end());
        // Turns a count into single answers: a choice in part 4 with 2 answers gives (4, 0) and
        // (4, 1). As a set, it counts an answer once even if many paths pass the choice.
        for (const auto& o : run.offered)
            for (int k = 0; k < o.answers; ++k) offered.insert({o.part, k});
        // The sum over all runs, so with parallel jobs it has no direct relation to the wall time.
        report.simulatedSeconds += run.simulatedSeconds;
    }
    for (int p = 0; p < report.partCount; ++p) {
        if (!played.contains(p)) report.partsNeverPlayed.push_back(p);
        const auto& part = shape.parts[static_cast<std::size_t>(p)];
        // Parts without a choice node have no answers to expect, but still count as parts that
        // must be played.
        if (part.choiceNode < 0) continue;
        for (int k = 0; k < static_cast<int>(part.answers.size()); ++k)
            if (!offered.contains({p, k})) report.answersNeverOffered.push_back({p, k});
    }
    report.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return report;
}

}  // namespace sg
