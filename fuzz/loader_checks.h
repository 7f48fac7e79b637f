#pragma once
// What the loader fuzz targets do with one input, shared with the test that replays every
// input that once failed (fuzz/regressions/TARGET/) and the seeds the fuzzers start from.
// A check returns what went wrong, or nothing; a crash or a sanitizer report is a finding too.

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/game.h"
#include "app/script.h"
#include "app/script_host.h"
#include "app/script_runner.h"
#include "platform/clock.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/object_loader.h"
#include "platform/scene.h"
#include "platform/sqlite_preference_store.h"
#include "story/model/chapter_loader.h"
#include "story/dress_room_button.h"
#include "story/main_manager.h"
#include "story/model/node_manager.h"

namespace sg::fuzz {

namespace fs = std::filesystem;

inline fs::path demoPack() {
#ifdef SG_SOURCE_DIR
    return fs::path(SG_SOURCE_DIR) / "content";
#else
    return fs::path("content");
#endif
}

inline std::optional<nlohmann::json> parseJson(std::string_view input) {
    try {
        return nlohmann::json::parse(input);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
}

// The game assembled on the demo pack (every component type registered, the pack's templates
// and pictures at hand) with no scene opened: what the loaders see while the game runs.
class LoaderBench {
public:
    LoaderBench() {
        EngineSetup setup;
        setup.packs = {demoPack()};
        setup.clock = std::make_unique<SimulatedClock>(SystemTime{});
        game_ = std::make_unique<Game>(std::move(setup));
        Log::setSink([](LogLevel, std::string_view) {});
    }
    ~LoaderBench() { game_.reset(); }

    // A chapter file: the tree has a part per listed part and a NodeManager per listed node.
    std::optional<std::string> checkChapter(std::string_view input) {
        auto json = parseJson(input);
        if (!json) return std::nullopt;
        Engine& engine = game_->engine();
        LoadReport report;
        auto root = buildChapterTree(*json, engine.assets(), report, "chapters/fuzz.json");
        engine.assets().clear();
        if (!root) return report.ok() ? std::optional<std::string>("no tree and no problem reported") : std::nullopt;
        const auto& parts = (*json)["parts"];
        if (root->childCount() != parts.size()) return "a part count other than the file's";
        for (std::size_t p = 0; p < parts.size(); ++p) {
            const auto& partJson = parts[p];
            if (!partJson.is_object() || !partJson.contains("nodes") || !partJson["nodes"].is_array()) continue;
            GameObject* part = root->child(p);
            if (part->childCount() != partJson["nodes"].size()) return "a node count other than the file's";
            for (std::size_t n = 0; n < part->childCount(); ++n)
                if (!part->child(n)->getComponent<NodeManager>()) return "a node without its NodeManager";
        }
        return std::nullopt;
    }

    // First byte even: a scene file loaded into a fresh scene; odd: a template, instantiated
    // into one. Either way a few frames run over what was loaded, then it is unloaded.
    std::optional<std::string> checkObjects(std::string_view input) {
        if (input.empty()) return std::nullopt;
        const bool asTemplate = static_cast<unsigned char>(input[0]) & 1;
        auto json = parseJson(input.substr(1));
        if (!json) return std::nullopt;
        Engine& engine = game_->engine();
        LoadReport report;
        const std::string name = "Fuzz" + std::to_string(++scenes_);
        Scene& scene = engine.scenes().createScene(name);
        if (asTemplate) {
            auto root = loadObjectTree(*json, engine.assets(), report, "templates/fuzz.json");
            if (root) engine.instantiate(*root, scene);
            else if (report.ok()) return "no tree and no problem reported";
        } else {
            loadSceneRoots(scene, *json, engine.assets(), report, "scenes/fuzz.json");
        }
        for (int i = 0; i < 3; ++i) engine.step(1.0 / 60.0);
        engine.scenes().unloadScene(name);
        engine.step(1.0 / 60.0);
        engine.assets().clear();
        return std::nullopt;
    }

private:
    std::unique_ptr<Game> game_;
    int scenes_ = 0;
};

// A chapter file played: the demo pack with the input as its chapter 0, opened as the home
// screen would open it and read as a player reads it: story taps whenever the story takes one,
// an answer of every choice (which one, the input decides), the ringing call and message, and
// the dress room (browsing it, then keeping an outfit and closing it). Script errors (nothing to
// tap) are fine.
class ChapterPlayBench {
public:
    // Reading stops after this much simulated time or this many steps.
    static constexpr double readingSeconds = 90;
    static constexpr int readingSteps = 400;

    ChapterPlayBench() {
        char pattern[] = "/tmp/sg-chapter-play-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) overlay_ = made;
        std::error_code error;
        fs::create_directories(overlay_ / "chapters", error);
    }
    ~ChapterPlayBench() {
        std::error_code error;
        fs::remove_all(overlay_, error);
    }

    std::optional<std::string> check(std::string_view input) {
        if (overlay_.empty()) return "no temporary folder";
        if (!parseJson(input)) return std::nullopt;  // the loader target covers what does not parse
        {
            std::ofstream out(overlay_ / "chapters/chapter0.json", std::ios::binary);
            out.write(input.data(), static_cast<std::streamsize>(input.size()));
        }
        EngineSetup setup;
        setup.packs = {demoPack(), overlay_};
        auto store = makeMemoryPreferenceStore();
        store->setInt("mainCharacterSkinSelected", 1);
        store->setInt("DiamondsCount", 50);
        setup.prefs = std::move(store);
        auto clock = std::make_unique<SimulatedClock>(SystemTime{});
        SimulatedClock& clockRef = *clock;
        setup.clock = std::move(clock);
        Engine* engine = nullptr;
        auto host = std::make_unique<ScriptHost>([&engine]() -> EventSink& { return engine->events(); });
        ScriptHost* hostRef = host.get();
        setup.host = std::move(host);
        Game game(std::move(setup));
        engine = &game.engine();
        Log::setSink([](LogLevel, std::string_view) {});
        game.boot(0);
        ScriptRunner runner(game, clockRef, hostRef, std::nullopt);
        Choices choices(input);
        for (int step = 0; step < readingSteps && runner.driver().seconds() < readingSeconds; ++step)
            if (!readOn(runner, choices)) break;
        game.quit();
        return std::nullopt;
    }

private:
    // The player's decisions, drawn from the input so that each input reads its own way.
    class Choices {
    public:
        explicit Choices(std::string_view input) {
            for (char c : input) state_ = (state_ ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
        }
        std::size_t below(std::size_t n) {
            state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
            return n == 0 ? 0 : static_cast<std::size_t>((state_ >> 33) % n);
        }

    private:
        std::uint64_t state_ = 14695981039346656037ULL;
    };

    static bool shown(const Ref<GameObject>& object) { return object && object->activeInHierarchy(); }
    static bool shown(const Ref<Button>& button) { return button && button->gameObject().activeInHierarchy(); }

    static bool command(ScriptRunner& runner, std::string name, std::vector<std::string> args) {
        std::string error;
        return runner.run({ScriptCommand{0, std::move(name), std::move(args)}}, error);
    }

    // One thing a player does next; false when the chapter is over.
    static bool readOn(ScriptRunner& runner, Choices& choices) {
        MainManager* stage = MainManager::instance.get();
        if (!stage) return runner.driver().seconds() == 0 && command(runner, "frames", {"1"});
        if (shown(stage->GetRewardPanel) || shown(stage->RateDialog)) return false;
        if (shown(stage->ChoiceUI) && stage->CaseForChoices && stage->CaseForChoices->childCount() > 0 &&
            stage->needsOtherInput()) {
            command(runner, "choose", {std::to_string(choices.below(stage->CaseForChoices->childCount()))});
            return command(runner, "wait", {"1.1"});
        }
        if (shown(stage->IncommingPhone)) return command(runner, "tap", {"@MainManager.IncommingPhone"});
        if (shown(stage->IncommingSms)) return command(runner, "tap", {"@MainManager.IncommingSms"});
        if (shown(stage->ClothQuestion)) {
            // Back to browsing now and then; otherwise the answer that ends the visit.
            const GameObject* answers = stage->ClothQuestion->child(0);
            const int closing = closingAnswerAmong(answers);
            const bool browse = answers && answers->childCount() > 1 && choices.below(4) == 0;
            const int answer = browse ? 1 - closing : closing;
            command(runner, "tap?", {"@MainManager.ClothQuestion/#0/#" + std::to_string(answer)});
            return command(runner, "frames", {"2"});
        }
        if (!stage->Clothroom.empty() && shown(stage->Clothroom.back())) {
            // A look at the other outfits, then the one she wears kept or a free one taken
            // (buying one could open the shop, which is the shop's target to fuzz).
            if (choices.below(3) == 0) command(runner, "tap?", {"@MainManager.Clothroom#1/#0/Next"});
            else command(runner, "tap?", {"@MainManager.Buttons#" + std::to_string(choices.below(2))});
            return command(runner, "frames", {"2"});
        }
        const double before = runner.driver().seconds();
        if (!command(runner, "play", {"1"})) return false;
        if (runner.driver().seconds() == before) return command(runner, "frames", {"1"});
        return true;
    }

    fs::path overlay_;
};

// The headless runner's script parser: a script that parses keeps its lines in order, and the
// commands written out again parse to the same commands.
inline std::optional<std::string> checkScript(std::string_view input) {
    const std::string text(input);
    std::vector<ScriptCommand> commands;
    ScriptError error;
    if (!parseScript(text, commands, error)) {
        if (error.message.empty()) return "an error without a message";
        if (error.line < 1) return "an error without its line";
        return std::nullopt;
    }
    int last = 0;
    std::string again;
    for (const ScriptCommand& command : commands) {
        if (command.line <= last) return "commands out of line order";
        last = command.line;
        (void)advancesTime(command);
        again += command.name;
        for (const std::string& arg : command.args) again += " " + arg;
        again += "\r\n";  // a value that ends in a carriage return keeps it
    }
    std::vector<ScriptCommand> reparsed;
    if (!parseScript(again, reparsed, error)) return "the commands written out again do not parse: " + error.message;
    if (reparsed.size() != commands.size()) return "the commands written out again parse to another count";
    for (std::size_t i = 0; i < commands.size(); ++i)
        if (reparsed[i].name != commands[i].name || reparsed[i].args != commands[i].args)
            return "the commands written out again parse differently";
    return std::nullopt;
}

// The store opening a damaged file: the input, under SQLite's own header string, is the file.
// Whatever it holds, the store opens, a value written and flushed is there on reopening, and a
// refused file is found moved aside byte for byte.
class StoreBench {
public:
    StoreBench() : clock_(SystemTime{}) {
        char pattern[] = "/tmp/sg-store-fuzz-XXXXXX";
        if (const char* made = ::mkdtemp(pattern)) folder_ = made;
        Log::setSink([](LogLevel, std::string_view) {});
    }
    ~StoreBench() {
        std::error_code error;
        fs::remove_all(folder_, error);
    }

    std::optional<std::string> check(std::string_view input) {
        if (folder_.empty()) return "no temporary folder";
        std::error_code error;
        for (const auto& entry : fs::directory_iterator(folder_, error)) fs::remove_all(entry.path(), error);
        std::string bytes(input);
        static constexpr std::string_view header("SQLite format 3\0", 16);
        if (bytes.size() < header.size()) bytes.resize(header.size());
        bytes.replace(0, header.size(), header);
        const fs::path file = folder_ / "progress.db";
        {
            std::ofstream out(file, std::ios::binary);
            out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        }
        {
            auto store = openSqlitePreferenceStore(file.string(), clock_);
            (void)store->getInt("ChapterIndex", 0);
            (void)store->getString("SelectedLanguage", "en");
            store->setInt("fuzzProbe", 1234);
            store->setString("fuzzText", "probe");
            if (!store->flush()) return "a flush failed after opening a damaged file";
        }
        {
            auto store = openSqlitePreferenceStore(file.string(), clock_);
            if (store->getInt("fuzzProbe", 0) != 1234 || store->getString("fuzzText", "") != "probe")
                return "a flushed value is lost on reopening";
        }
        for (const auto& entry : fs::directory_iterator(folder_, error)) {
            const std::string name = entry.path().filename().string();
            if (name.find(".corrupt-") == std::string::npos || name.find("-wal") != std::string::npos ||
                name.find("-shm") != std::string::npos)
                continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream aside;
            aside << in.rdbuf();
            if (aside.str() != bytes) return "the file moved aside differs from the file found";
        }
        return std::nullopt;
    }

private:
    SimulatedClock clock_;
    fs::path folder_;
};

}  // namespace sg::fuzz
