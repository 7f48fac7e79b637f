// A script whose first commands act on the story (play, idle, tap story, choose) waits for the
// chapter the run opens to be on stage, instead of finding no stage and doing nothing.

#include <gtest/gtest.h>

#include "app/game.h"
#include "app/script.h"
#include "app/script_runner.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/story_fixture.h"

namespace sg::test {
namespace {

// The demo pack with its chapter 0 replaced: a choice first, then a part of three lines.
const char* choiceFirst = R"({"parts": [
    {"nodes": [{"IsChoice": true, "QuestionChoice": "q", "Choices": [{"TextToSet": "a"}, {"TextToSet": "b"}]}]},
    {"nodes": [{"EnableText": true, "Texts": [{"TextToSet": "one"}, {"TextToSet": "two"}, {"TextToSet": "three"}]}]},
    {"nodes": [{}]}]})";

class ScriptAtStart : public ::testing::Test {
protected:
    // Boots as a headless run with --chapter 0 does and runs the script from before the first
    // frame; the error of a failing command.
    std::string runFromStart(const std::string& script, const char* chapter = nullptr) {
        EngineSetup setup;
        setup.packs = {std::filesystem::path(SG_SOURCE_DIR) / "content"};
        if (chapter) {
            overlay.write("chapters/chapter0.json", chapter);
            setup.packs.push_back(overlay.path());
        }
        auto simulated = std::make_unique<SimulatedClock>(fixedStart());
        SimulatedClock& clock = *simulated;
        setup.clock = std::move(simulated);
        auto sink = std::make_unique<RecordedEvents>();
        events = sink.get();
        setup.events = std::move(sink);
        game = std::make_unique<Game>(std::move(setup));
        game->boot(0);
        std::vector<ScriptCommand> commands;
        ScriptError parseError;
        EXPECT_TRUE(parseScript(script, commands, parseError)) << parseError.message;
        ScriptRunner runner(*game, clock, nullptr, std::nullopt);
        std::string error;
        runner.run(commands, error);
        return error;
    }
    void TearDown() override { game.reset(); }

    TempDir overlay;
    std::unique_ptr<Game> game;
    RecordedEvents* events = nullptr;
};

TEST_F(ScriptAtStart, PlayWaitsForTheChapterAndPlaysIt) {
    EXPECT_EQ(runFromStart("prefs mainCharacterSkinSelected 1\nplay 20\n"), "");
    EXPECT_GE(events->of("line").size(), 5u);
}

TEST_F(ScriptAtStart, ATapOnTheStoryWaitsForTheChapter) {
    EXPECT_EQ(runFromStart("prefs mainCharacterSkinSelected 1\ntap story\nidle\ntap story\n"), "");
    EXPECT_FALSE(events->of("node").empty());
}

TEST_F(ScriptAtStart, ChooseWaitsForTheChapterAndItsFirstChoice) {
    EXPECT_EQ(runFromStart("prefs mainCharacterSkinSelected 1\nchoose 0\nwait 1.1\nplay 2\n", choiceFirst), "");
    EXPECT_EQ(events->of("pick"), std::vector<std::string>{R"({"index":0,"price":0})"});
    EXPECT_EQ(events->of("line").size(), 3u);
}

TEST_F(ScriptAtStart, WithoutASkinTheSkinChoiceIsWhatTheChapterWaitsFor) {
    EXPECT_EQ(runFromStart("play 20\n"), "");
    EXPECT_EQ(events->of("dialog").front(), R"({"name":"ChooseCharacter","open":true})");
    EXPECT_TRUE(events->of("node").empty());
    EXPECT_LT(game->engine().time(), 5) << "play stops at the skin choice";
}

}  // namespace
}  // namespace sg::test
