// The command line and the script language of headless runs.

#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/script.h"

namespace sg::test {
namespace {

// Checks the two parsers behind a headless run: parseCommandLine() turns arguments into options,
// and parseScript() turns script text into commands with their line numbers. Both report a mistake
// through their result and an error the caller passes in, so the tests check that refusals carry a
// message. Nothing is run here; only the parsed values are compared.
TEST(CommandLineTest, ReadsEveryOption) {
    std::string error;
    auto o = parseCommandLine({"--content", "a", "--content", "b", "--save", "s.db", "--headless", "--script", "x.script",
                               "--transcript", "-", "--host", "none", "--clock", "2026-12-23T10:00:00Z", "--chapter",
                               "3", "--shots", "shots", "--size", "360x640"},
                              error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->content.size(), 2u);
    EXPECT_EQ(o->content[1], "b");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(*o->transcript, "-");
    EXPECT_EQ(*o->host, "none");
    EXPECT_EQ(*o->chapter, 3);
    EXPECT_EQ(o->width, 360);
    EXPECT_EQ(o->height, 640);
    // The parsed time is formatted back to text, so both directions must agree on UTC.
    EXPECT_EQ(formatIsoUtc(*o->clock), "2026-12-23T10:00:00Z");
}

TEST(CommandLineTest, RefusesMistakesWithAMessage) {
    // Among these are a size without a height, a size with zero width ("0x10") and an option
    // missing its value.
    const std::vector<std::vector<std::string>> bad = {
        {"--chapter", "-1"}, {"--chapter", "two"}, {"--host", "phone"}, {"--clock", "yesterday"},
        {"--size", "720"},   {"--size", "0x10"},   {"--save"},          {"--frobnicate"},
        {"--script", "x"},  // a script needs --headless
    };
    for (const auto& args : bad) {
        std::string error;
        EXPECT_FALSE(parseCommandLine(args, error)) << args[0];
        EXPECT_FALSE(error.empty()) << args[0];
    }
}

TEST(ScriptTest, ParsesCommandsCommentsAndLineNumbers) {
    std::vector<ScriptCommand> commands;
    ScriptError error;
    ASSERT_TRUE(parseScript("# set up\nprefs SelectedLanguage de  \n\nwait 1.5 # a comment\ntap Canvas/Dialogs/#3\n"
                            "tap @HomeManager.BuyChapterDialog/#3\r\nprefs Name Anna Maria\nplay\ndrag 10 20 300 20 0.4\n",
                            commands, error))
        << error.message;
    ASSERT_EQ(commands.size(), 7u);
    EXPECT_EQ(commands[0].line, 2);
    // The value of prefs is the rest of the line, trailing spaces included; likewise "Anna Maria"
    // below stays one argument.
    EXPECT_EQ(commands[0].args, (std::vector<std::string>{"SelectedLanguage", "de  "}));
    EXPECT_EQ(commands[1].args, std::vector<std::string>{"1.5"});
    EXPECT_EQ(commands[2].args, std::vector<std::string>{"Canvas/Dialogs/#3"});
    EXPECT_EQ(commands[3].args, std::vector<std::string>{"@HomeManager.BuyChapterDialog/#3"});
    EXPECT_EQ(commands[4].args, (std::vector<std::string>{"Name", "Anna Maria"}));
    EXPECT_TRUE(commands[5].args.empty());
    EXPECT_FALSE(advancesTime(commands[0]));
    EXPECT_TRUE(advancesTime(commands[1]));
}

TEST(ScriptTest, BadCommandsAreErrorsWithTheirLine) {
    struct Case {
        const char* text;
        int line;
    };
    const Case cases[] = {
        {"wait\n", 1},          {"wait -1\n", 1},        {"wait soon\n", 1}, {"frames 1.5\n", 1}, {"jump 3\n", 1},
        {"\n\nchoose x\n", 3},  {"focus maybe\n", 1},    {"clock 5\n", 1},   {"prefs Key\n", 1},  {"tap\n", 1},
        {"drag 1 2 3\n", 1},    {"idle 1 2\n", 1},       {"play many\n", 1}, {"host\n", 1},
    };
    for (const Case& c : cases) {
        std::vector<ScriptCommand> commands;
        ScriptError error;
        EXPECT_FALSE(parseScript(c.text, commands, error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_FALSE(error.message.empty());
    }
}

}  // namespace
}  // namespace sg::test
