// Scripts at choices and ringing buttons: `play` stops there at once, `choose K` taps answer K
// of the open panel through the hit test, `tap PATH` reaches the ringing buttons.

#include <gtest/gtest.h>

#include "app/script.h"
#include "app/script_runner.h"
#include "tests/support/panels_fixture.h"

namespace sg::test {
namespace {

const char* choiceChapter = R"({"parts": [
    {"nodes": [{}, {"IsChoice": true, "QuestionChoice": "q", "Choices": [{"TextToSet": "a"}, {"TextToSet": "b"}]}]},
    {"nodes": [{}]}, {"nodes": [{}]}, {"nodes": [{}]}]})";

const char* ringingChapter = R"({"parts": [{"nodes": [
    {"Characterrs": [{"Name": "Destiny", "IsOn": true}, {"Name": "Sophia", "IsOn": true}],
     "EnablePhone": true, "IncommingPhone": true, "CharPhone1": "Destiny", "CharPhone2": "Sophia",
     "BgPhone1": "office", "BgPhone2": "rooftop", "Phone": [{"IsFirst": true, "PhoneText": "Hello?"}]},
    {"Characterrs": [{"Name": "Destiny", "IsOn": true}],
     "EnableSms": true, "IncomingSms": true, "SMS": [{"Character": "Sophia", "SmsText": "Hi"}]},
    {}]}]})";

// A choice whose speaker stands on stage (her arrival lets the story take taps again), a
// branch of three lines, and a camera node with a delayed move.
const char* stepsChapter = R"({"parts": [
    {"nodes": [{"Characterrs": [{"Name": "Destiny", "IsOn": true, "PosStart": -1, "PosEnd": -1}],
                "IsChoice": true, "QuestionChoice": "q", "Choices": [{"TextToSet": "a"}, {"TextToSet": "b"}]}]},
    {"nodes": [{"EnableText": true, "Texts": [{"TextToSet": "one"}, {"TextToSet": "two"}, {"TextToSet": "three"}]},
               {"MoveCamera": true, "Move": 1, "DelayMove": 0.5, "SpeedMove": 1, "Zoom": 4, "SpeedZoom": 1}, {}, {}]},
    {"nodes": [{}]}, {"nodes": [{}]}]})";

class ScriptChoicesTest : public PanelsFixture {
protected:
    // Runs the script's commands against the running game; the error of a failing command.
    std::string run(const std::string& text) {
        std::vector<ScriptCommand> commands;
        ScriptError parseError;
        EXPECT_TRUE(parseScript(text, commands, parseError)) << parseError.message;
        if (!runner) runner = std::make_unique<ScriptRunner>(*game, *clock, nullptr, std::nullopt);
        std::string error;
        runner->runFrom(commands, 0, error);
        return error;
    }
    double now() const { return game->engine().time(); }
    std::unique_ptr<ScriptRunner> runner;
};

TEST_F(ScriptChoicesTest, PlayStopsAtTheChoiceAndChooseTakesTheAnswer) {
    writeChapter(0, choiceChapter);
    start(0);
    EXPECT_EQ(run("play\n"), "");
    EXPECT_LT(now(), 5) << "play stops at the choice instead of waiting for a story tap";
    EXPECT_TRUE(stage().needsOtherInput());
    EXPECT_EQ(run("choose 1\nplay\n"), "");
    EXPECT_EQ(events->of("pick"), std::vector<std::string>{R"({"index":1,"price":0})"});
    EXPECT_TRUE(chapterEnded());
    EXPECT_EQ(partsPlayed(), (std::vector<int>{0, 2, 3}));
}

// play N makes N story steps: a tap the story would drop (during the picked answer's second,
// while a camera move holds the story) is neither sent nor counted.
TEST_F(ScriptChoicesTest, PlayCountsOnlyTapsThatMoveTheStory) {
    writeChapter(0, stepsChapter);
    start(0);
    EXPECT_EQ(run("play\nchoose 0\nplay 2\n"), "");
    EXPECT_EQ(linesShown(), (std::vector<std::string>{"narrator::one", "narrator::two", "narrator::three"}));
    EXPECT_EQ(run("play 3\n"), "");
    EXPECT_EQ(nodesPlayed(), (std::vector<std::string>{"0.0", "1.0", "1.1", "1.2", "1.3"}));
}

TEST_F(ScriptChoicesTest, ChooseNeedsAnOpenChoiceAndAnAnswerOfItsOwnUnlessItIsOptional) {
    writeChapter(0, choiceChapter);
    start(0);
    EXPECT_EQ(run("choose 0\n"), "line 1: no choice is open");
    EXPECT_EQ(run("choose? 0\n"), "");
    EXPECT_EQ(run("play\nchoose 2\n"), "line 2: the open choice has 2 answers: there is no answer 2");
    EXPECT_EQ(run("choose? 2\n"), "");
    EXPECT_TRUE(events->of("pick").empty());
}

TEST_F(ScriptChoicesTest, PlayStopsAtTheRingingButtonsAndTapReachesThem) {
    writeChapter(0, ringingChapter);
    start(0);
    EXPECT_EQ(run("play\n"), "");
    EXPECT_LT(now(), 5);
    EXPECT_TRUE(stage().IncommingPhone->gameObject().activeInHierarchy());
    EXPECT_TRUE(events->of("call").empty());
    EXPECT_EQ(run("tap @MainManager.IncommingPhone\nplay\n"), "");
    EXPECT_EQ(events->of("call-line").size(), 1u);
    EXPECT_TRUE(stage().IncommingSms->gameObject().activeInHierarchy()) << "play went on to the message";
    EXPECT_EQ(run("tap @MainManager.IncommingSms\nplay\n"), "");
    EXPECT_EQ(events->of("sms").size(), 1u);
    EXPECT_TRUE(chapterEnded());
}

}  // namespace
}  // namespace sg::test
