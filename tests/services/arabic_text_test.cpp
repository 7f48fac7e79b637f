// Arabic shaping (ICU) and FixDirrect's word and row reordering against the label's layout.

#include <gtest/gtest.h>

#include "platform/utf8.h"
#include "services/arabic_shaping.h"
#include "services/arabic_text.h"
#include "tests/services/text_fixture.h"

namespace sg::test {
namespace {

// UTF-8 of a sequence of code points, for exact expectations.
std::string codePoints(std::initializer_list<char32_t> points) {
    std::string out;
    for (char32_t c : points) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

TEST(ArabicShaping, LamAlefLigaturesInDrawingOrder) {
    struct Case {
        const char* name;
        std::string logical;
        std::string drawn;
    };
    const std::vector<Case> cases = {
        {"lam alef", codePoints({0x0644, 0x0627}), codePoints({0xFEFB})},
        {"lam alef with hamza above", codePoints({0x0644, 0x0623}), codePoints({0xFEF7})},
        {"lam alef with hamza below", codePoints({0x0644, 0x0625}), codePoints({0xFEF9})},
        {"lam alef with madda", codePoints({0x0644, 0x0622}), codePoints({0xFEF5})},
        // "سلام": seen initial, then lam-alef final, then meem isolated; drawn right to left.
        {"joined to the letter before", codePoints({0x0633, 0x0644, 0x0627, 0x0645}),
         codePoints({0xFEE1, 0xFEFC, 0xFEB3})},
        // "مرحبا": meem initial, reh final, hah initial, beh medial, alef final.
        {"a word's joined forms", codePoints({0x0645, 0x0631, 0x062D, 0x0628, 0x0627}),
         codePoints({0xFE8E, 0xFE92, 0xFEA3, 0xFEAE, 0xFEE3})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shapeArabicForDisplay(c.logical, {}), c.drawn);
    }
}

TEST(ArabicShaping, TashkeelAndDigitsFollowTheSwitches) {
    // "مَ 12": meem with fatha, then European digits.
    const std::string text = codePoints({0x0645, 0x064E, ' ', '1', '2'});
    const std::string plain = shapeArabicForDisplay(text, {false, false});
    EXPECT_EQ(plain, codePoints({'1', '2', ' ', 0xFEE1}));
    const std::string hindu = shapeArabicForDisplay(text, {false, true});
    EXPECT_EQ(hindu, codePoints({0x0661, 0x0662, ' ', 0xFEE1}));
    // The fatha kept as the combining mark, right after its letter, for the renderer to put it
    // on the letter (not as a spacing form of its own drawn beside it).
    EXPECT_EQ(shapeArabicForDisplay(text, {true, false}), codePoints({'1', '2', ' ', 0xFEE1, 0x064E}));
    // "قيّم" and "ارتدِ": a shadda between joined letters, a kasra on a final letter.
    EXPECT_EQ(shapeArabicForDisplay(codePoints({0x0642, 0x064A, 0x0651, 0x0645}), {true, false}),
              codePoints({0xFEE2, 0xFEF4, 0x0651, 0xFED7}));
    EXPECT_EQ(shapeArabicForDisplay(codePoints({0x0627, 0x0631, 0x062A, 0x062F, 0x0650}), {true, false}),
              codePoints({0xFEAA, 0x0650, 0xFE97, 0xFEAD, 0xFE8D}));
}

TEST(ArabicShaping, LinesStayAndNoMarksAreLeft) {
    const std::string marks = codePoints({0xFEFF, 0x200F, 0x0644, 0x200D, 0x0627, 0x202B, '\n', 0x2067, 0x0628, 0x061C,
                                          '\r', '\n', 0x200E, 0x0628, 0x0627});
    const std::string out = shapeArabicForDisplay(marks, {});
    for (char32_t mark : {0xFEFFU, 0x200FU, 0x200DU, 0x202BU, 0x2067U, 0x061CU, 0x200EU})
        EXPECT_EQ(out.find(codePoints({mark})), std::string::npos) << std::hex << static_cast<unsigned>(mark);
    // Three lines, the CRLF kept as it was. The joiner kept lam and alef joined, but apart.
    EXPECT_EQ(out, codePoints({0xFE8E, 0xFEDF, '\n', 0xFE8F, '\r', '\n', 0xFE8E, 0xFE91}));
    EXPECT_EQ(shapeArabicForDisplay("", {}), "");
    EXPECT_EQ(shapeArabicForDisplay("\xff\xfe", {}), codePoints({0xFFFD, 0xFFFD}));
}

// Arabic words (each drawn as the shaper gives it on its own) on labels laid out with the
// engine's stand-in metrics: every character half the font size wide.
class FixDirrectRows : public TextFixture {
protected:
    void SetUp() override {
        startEngine();
        canvas = &makeCanvas();
        arabic = &scene->createRoot("RTL").addComponent<ArabicText>();
    }
    // Word k: k + 1 letters beh with a final meem ("بم", "ببم", ...): five distinct words.
    static std::string word(int k) {
        std::string w;
        for (int i = 0; i <= k; ++i) w += codePoints({0x0628});
        return w + codePoints({0x0645});
    }
    static std::string drawn(int k) { return shapeArabicForDisplay(word(k), {}); }
    // Width of n characters at font size 20.
    static float chars(int n) { return static_cast<float>(n) * 10.0f; }

    GameObject* canvas = nullptr;
    ArabicText* arabic = nullptr;
};

TEST_F(FixDirrectRows, OneRowEndsRightToLeft) {
    Text& label = makeLabel(*canvas, 600, word(0) + " " + word(1) + " " + word(2));
    arabic->FixDirrect(label);
    EXPECT_EQ(label.text, drawn(2) + " " + drawn(1) + " " + drawn(0));
}

TEST_F(FixDirrectRows, AWrappedParagraphKeepsItsFirstWordsOnTheFirstRow) {
    // Words of 2, 3, 4, 5 characters: rows "w0 w1" (6 characters) and "w2 w3" (10).
    Text& label = makeLabel(*canvas, chars(10) + 1, word(0) + " " + word(1) + " " + word(2) + " " + word(3));
    arabic->FixDirrect(label);
    EXPECT_EQ(label.text, drawn(1) + " " + drawn(0) + "\n" + drawn(3) + " " + drawn(2));
    // The result lays out as exactly those rows.
    EXPECT_EQ(label.rows().size(), 2u);
}

TEST_F(FixDirrectRows, SourceLinesAreProcessedApart) {
    Text& label = makeLabel(*canvas, 600, word(0) + " " + word(1) + "\n" + word(2) + " " + word(3));
    arabic->FixDirrect(label);
    EXPECT_EQ(label.text, drawn(1) + " " + drawn(0) + "\n" + drawn(3) + " " + drawn(2));
}

TEST_F(FixDirrectRows, BlanksCarriageReturnsAndTrailingLineFeeds) {
    // Double blanks make empty words; the row break leaves blanks that must not lead a row.
    // Rows "w0  w1 " (the breaking blank ends it) and "w2".
    Text& label = makeLabel(*canvas, chars(8) + 1, word(0) + "  " + word(1) + " " + word(2) + "\r\n\n\n");
    arabic->FixDirrect(label);
    const std::string& out = label.text;
    EXPECT_EQ(out.find('\r'), std::string::npos);
    ASSERT_FALSE(out.empty());
    EXPECT_NE(out.back(), '\n');
    for (std::size_t at = 0; (at = out.find('\n', at)) != std::string::npos; ++at)
        EXPECT_NE(out[at + 1], ' ') << out;
    EXPECT_NE(out.front(), ' ');
    EXPECT_EQ(out, drawn(1) + "  " + drawn(0) + "\n" + drawn(2));
}

TEST_F(FixDirrectRows, TheResultIsDrawnAsItStandsUntilTheLabelGetsAnotherText) {
    Text& label = makeLabel(*canvas, chars(10) + 1, word(0) + " " + word(1) + " " + word(2) + " " + word(3));
    EXPECT_EQ(label.rows().front().direction, TextDirection::RightToLeft) << "reading order: the engine lays it out";
    arabic->FixDirrect(label);
    EXPECT_TRUE(label.inDrawingOrder());
    ASSERT_EQ(label.rows().size(), 2u);
    for (const TextRow& row : label.rows()) EXPECT_EQ(row.direction, TextDirection::AsWritten);
    // Localised again (the text in reading order), the label is laid out right to left by the engine.
    label.text = word(0);
    EXPECT_FALSE(label.inDrawingOrder());
    EXPECT_EQ(label.rows().front().direction, TextDirection::RightToLeft);
}

TEST_F(FixDirrectRows, AnEmptyLabelStaysEmpty) {
    Text& first = makeLabel(*canvas, 600, word(0));
    arabic->FixDirrect(first);
    Text& empty = makeLabel(*canvas, 600, "");
    arabic->FixDirrect(empty);
    EXPECT_EQ(empty.text, "");
    EXPECT_EQ(arabic->savetxt.get(), &first);
}

TEST_F(FixDirrectRows, TheFirstArabicTextIsTheInstance) {
    EXPECT_EQ(ArabicText::instance.get(), arabic);
    auto& second = scene->createRoot("Second").addComponent<ArabicText>();
    EXPECT_EQ(ArabicText::instance.get(), arabic);
    engine->destroy(arabic->gameObject());
    auto& third = scene->createRoot("Third").addComponent<ArabicText>();
    EXPECT_EQ(ArabicText::instance.get(), &third);
    EXPECT_NE(&second, &third);
}

}  // namespace
}  // namespace sg::test
