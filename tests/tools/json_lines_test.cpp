// JSON pointers to lines: members at their key, list elements at their value, escaped keys,
// and pointers to fields that are not there at the value that would hold them.

#include <gtest/gtest.h>

#include "tools/authoring/json_lines.h"

namespace sg {
namespace {

const char* const text = R"({ "parts": [
    { "nodes": [
        { "ChangeBg": true,
          "BgName": "office" },
        { "a/b": 1, "t~x": "q\"uote",
          "list": [
             1,
             [ 2, { "deep": null } ] ] }
    ] }
] }
)";

TEST(JsonLineIndex, FindsTheLineOfEveryValue) {
    const JsonLineIndex index(text);
    struct Case {
        const char* pointer;
        int line;
    } cases[] = {
        {"", 1},
        {"/", 1},
        {"/parts", 1},
        {"/parts/0", 2},
        {"/parts/0/nodes/0", 3},
        {"/parts/0/nodes/0/BgName", 4},
        {"/parts/0/nodes/1/a~1b", 5},
        {"/parts/0/nodes/1/t~0x", 5},
        {"/parts/0/nodes/1/list/0", 7},
        {"/parts/0/nodes/1/list/1/1/deep", 8},
        // Not in the text: the nearest value that is.
        {"/parts/0/nodes/0/Texts/3/TextToSet", 3},
        {"/parts/7", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(index.lineOf(c.pointer), c.line) << c.pointer;
    EXPECT_EQ(index.lineAtOffset(0), 1);
    EXPECT_EQ(index.lineAtOffset(std::string_view(text).find("office")), 4);
}

TEST(JsonLineIndex, SurvivesTextThatIsNotJson) {
    const JsonLineIndex index("{ \"a\": [1, 2");
    EXPECT_EQ(index.lineOf("/a/1"), 1);
    const JsonLineIndex empty("");
    EXPECT_EQ(empty.lineOf("/x"), 1);
}

}  // namespace
}  // namespace sg
