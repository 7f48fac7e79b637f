// The direction of paragraphs and the drawing order of a row's runs (ICU's bidirectional
// algorithm), counted in characters.

#include <gtest/gtest.h>

#include "platform/text_direction.h"

namespace sg::test {
namespace {

// Arabic words (reading order) for the cases: "قال" (he said), "في" (in), "بيت" (house).
const std::string qala = "\xD9\x82\xD8\xA7\xD9\x84", fi = "\xD9\x81\xD9\x8A", bayt = "\xD8\xA8\xD9\x8A\xD8\xAA";

TEST(TextDirection, AParagraphRunsTheWayOfItsFirstStrongCharacter) {
    struct Case {
        const char* what;
        std::string text;
        TextDirection expected;
    };
    const Case cases[] = {
        {"Latin", "Hello", TextDirection::LeftToRight},
        {"Arabic", qala + " " + fi, TextDirection::RightToLeft},
        {"digits and blanks before an Arabic word", "12, " + bayt, TextDirection::RightToLeft},
        {"a Latin word first", "Harbor " + qala, TextDirection::LeftToRight},
        {"an Arabic word first", qala + " Harbor", TextDirection::RightToLeft},
        {"no strong character", "12 ... !", TextDirection::LeftToRight},
        {"empty", "", TextDirection::LeftToRight},
        {"Cyrillic", "Привет", TextDirection::LeftToRight},
    };
    for (const Case& c : cases) EXPECT_EQ(paragraphDirection(c.text), c.expected) << c.what;
}

TEST(TextDirection, RunsOfARowAreInDrawingOrderLeftToRight) {
    using Runs = std::vector<std::tuple<int, int, bool>>;  // first character, count, right to left
    struct Case {
        const char* what;
        std::string text;
        TextDirection base;
        Runs expected;
    };
    const Case cases[] = {
        {"plain Latin needs no reordering", "one two", TextDirection::LeftToRight, {{0, 7, false}}},
        {"an Arabic row is one right-to-left run", qala + " " + fi, TextDirection::RightToLeft, {{0, 6, true}}},
        // "قال Harbor في": the Latin word sits between the Arabic ones, the second Arabic word
        // leftmost; the blanks go with the Arabic.
        {"a Latin word inside Arabic", qala + " Harbor " + fi, TextDirection::RightToLeft,
         {{10, 3, true}, {4, 6, false}, {0, 4, true}}},
        // Digits inside Arabic keep their own order: "بيت 42".
        {"digits inside Arabic", bayt + " 42", TextDirection::RightToLeft, {{4, 2, false}, {0, 4, true}}},
        {"an Arabic word inside Latin", "in " + bayt + " now", TextDirection::LeftToRight,
         {{0, 3, false}, {3, 3, true}, {6, 4, false}}},
        // A full stop ends a right-to-left row at its left end, even after a Latin word.
        {"a neutral end takes the paragraph's direction", "Harbor.", TextDirection::RightToLeft,
         {{6, 1, true}, {0, 6, false}}},
        {"drawing order as written", qala + " " + fi, TextDirection::AsWritten, {{0, 6, false}}},
        // A character beyond the Basic Multilingual Plane counts once.
        {"characters, not UTF-16 units", qala + " \xF0\x9F\x98\x80 x", TextDirection::RightToLeft,
         {{6, 1, false}, {0, 6, true}}},
        {"empty", "", TextDirection::RightToLeft, {}},
    };
    for (const Case& c : cases) {
        Runs got;
        for (const DirectionRun& r : drawingOrder(c.text, c.base)) got.emplace_back(r.first, r.count, r.rightToLeft);
        EXPECT_EQ(got, c.expected) << c.what;
    }
}

TEST(TextDirection, OnlyRowsWithSomethingToReorderNeedIt) {
    EXPECT_FALSE(needsReordering("Hello, world", TextDirection::LeftToRight));
    EXPECT_FALSE(needsReordering("Zażółć gęślą", TextDirection::LeftToRight));
    EXPECT_TRUE(needsReordering("in " + bayt, TextDirection::LeftToRight));
    EXPECT_TRUE(needsReordering("Hello", TextDirection::RightToLeft)) << "a Latin row of an Arabic paragraph";
    EXPECT_TRUE(needsReordering("a\xE2\x80\x8F" "b", TextDirection::LeftToRight)) << "a right-to-left mark";
    EXPECT_FALSE(needsReordering(qala, TextDirection::AsWritten));
    EXPECT_FALSE(needsReordering("", TextDirection::RightToLeft));
}

}  // namespace
}  // namespace sg::test
