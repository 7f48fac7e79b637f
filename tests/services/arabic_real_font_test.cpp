// FixDirrect on a wrapped Arabic paragraph laid out with the real fonts (the SDL backend's
// metrics, which measure without a window).

#include <gtest/gtest.h>

#include "platform/sdl/sdl_text_metrics.h"
#include "services/arabic_shaping.h"
#include "services/arabic_text.h"
#include "tests/services/text_fixture.h"
#include "tests/support/sdl_fixture.h"

namespace sg::test {
namespace {

std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) return parts;
        start = at + 1;
    }
}

class RealFontArabic : public TextFixture {};

TEST_F(RealFontArabic, AWrappedParagraphReadsRightToLeftWithItsFirstWordsOnTop) {
    auto realMetrics = std::make_unique<SdlTextMetrics>(std::vector<std::string>{"DejaVu Sans", "Noto Naskh Arabic"});
    SdlTextMetrics& metrics = *realMetrics;
    startEngine(std::move(realMetrics));
    GameObject& canvas = makeCanvas();
    auto& arabic = scene->createRoot("RTL").addComponent<ArabicText>();
    // "Every chapter is a new day in the city, and your choices decide how it ends."
    const std::string paragraph =
        "\u0643\u0644 \u0641\u0635\u0644 \u0647\u0648 \u064a\u0648\u0645 \u062c\u062f\u064a\u062f \u0641\u064a "
        "\u0627\u0644\u0645\u062f\u064a\u0646\u0629 \u0648\u0627\u062e\u062a\u064a\u0627\u0631\u0627\u062a\u0643 "
        "\u062a\u062d\u062f\u062f \u0643\u064a\u0641 \u064a\u0646\u062a\u0647\u064a";
    const float width = 300;
    Text& label = makeLabel(canvas, width, paragraph, 36);
    arabic.FixDirrect(label);

    // The measurements are the real fonts': every shaped letter has a glyph in them.
    EXPECT_EQ(metrics.missingCharacters(shapeArabicForDisplay(paragraph, {}), ""), std::vector<std::uint32_t>{});

    const auto rows = split(label.text, '\n');
    ASSERT_GE(rows.size(), 3u) << label.text;
    // Read right to left, row after row, the words are the paragraph's words in order, each
    // drawn as the shaper draws it alone.
    std::vector<std::string> read;
    for (const auto& row : rows) {
        auto words = split(row, ' ');
        read.insert(read.end(), words.rbegin(), words.rend());
    }
    std::vector<std::string> expected;
    for (const auto& word : split(paragraph, ' ')) expected.push_back(shapeArabicForDisplay(word, {}));
    EXPECT_EQ(read, expected);
    // Every row fits the label, and the result lays out as exactly those rows.
    for (const auto& row : rows) EXPECT_LE(engine->textMetrics().width(row, 36, ""), width) << row;
    EXPECT_EQ(label.rows().size(), rows.size());
    // The first row is full: its successor's first word would not have fitted on it.
    const std::string widened = rows[1].substr(rows[1].rfind(' ') + 1) + " " + rows[0];
    EXPECT_GT(engine->textMetrics().width(widened, 36, ""), width);
}

// ---- on screen: marks of a label in drawing order --------------------------------------------

// The families the demo pack's game.json names, in its order.
const std::vector<std::string> gameFamilies{"Lato", "Noto Sans Arabic", "DejaVu Sans", "Quicksand Medium"};

class RealFontArabicMarks : public SdlFixture {
protected:
    RealFontArabicMarks() : SdlFixture(gameFamilies) { camera(Color{0, 0, 0, 1}); }
    GameObject& ui = canvas();

    // The ink of a word in a large label: as story text (reading order, shaped by the engine)
    // or as FixDirrect leaves an interface label (drawing order, drawn as it stands).
    // Rows are as high as their marks reach: a label aligned at the side its marks do not reach
    // keeps its baseline where the word without them has it.
    PixelImage drawn(const std::string& word, bool fixDirrect, TextAnchor alignment) {
        Text& t = label(ui, {60, 600, 600, 300}, word, 120, alignment);
        if (fixDirrect) fixDirection(t, true, false);
        PixelImage image = capture(720, 1280);
        destroyObject(t.gameObject());
        frames(1);
        return image;
    }
};

// The pixels inked in `marked` and not in `plain`: the marks.
InkBox difference(const PixelImage& marked, const PixelImage& plain) {
    InkBox box{marked.width, marked.height, -1, -1};
    for (int y = 0; y < marked.height; ++y)
        for (int x = 0; x < marked.width; ++x) {
            if (near(marked.at(x, y), 0x000000, 96) || !near(plain.at(x, y), 0x000000, 24)) continue;
            box.left = std::min(box.left, x);
            box.right = std::max(box.right, x);
            box.top = std::min(box.top, y);
            box.bottom = std::max(box.bottom, y);
        }
    return box;
}

TEST_F(RealFontArabicMarks, TheMarksOfAnInterfaceLabelSitOnTheirLettersAsInStoryText) {
    struct Case {
        const char* what;
        std::string plain, marked;
        bool below;  // the mark hangs under its letter (kasra, kasratan), else it stands above
    };
    const Case cases[] = {
        // "ارتدِ" (wear) and "اشترِ" (buy): a kasra under the word's last letter, its left end.
        {"kasra on a final dal", "\u0627\u0631\u062a\u062f", "\u0627\u0631\u062a\u062f\u0650", true},
        {"kasra on a final reh", "\u0627\u0634\u062a\u0631", "\u0627\u0634\u062a\u0631\u0650", true},
        // "قيّم" (rate): a shadda in the middle of the word.
        {"shadda on a medial yeh", "\u0642\u064a\u0645", "\u0642\u064a\u0651\u0645", false},
        // "قريبًا" (soon): fathatan on the beh before the final alef.
        {"fathatan before an alef", "\u0642\u0631\u064a\u0628\u0627", "\u0642\u0631\u064a\u0628\u064b\u0627", false},
        // "جارٍ" (in progress): kasratan on a final reh.
        {"kasratan on a final reh", "\u062c\u0627\u0631", "\u062c\u0627\u0631\u064d", true},
        // "يُفتح" (opens): a damma on the first letter, its right end.
        {"damma on an initial yeh", "\u064a\u0641\u062a\u062d", "\u064a\u064f\u0641\u062a\u062d", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const TextAnchor side = c.below ? TextAnchor::UpperLeft : TextAnchor::LowerLeft;
        const PixelImage storyPlain = drawn(c.plain, false, side), storyMarked = drawn(c.marked, false, side);
        const PixelImage labelPlain = drawn(c.plain, true, side), labelMarked = drawn(c.marked, true, side);
        const InkBox storyWord = inkBox(storyPlain, 0x000000), labelWord = inkBox(labelPlain, 0x000000);
        const InkBox storyMark = difference(storyMarked, storyPlain), labelMark = difference(labelMarked, labelPlain);
        ASSERT_FALSE(storyMark.empty());
        ASSERT_FALSE(labelMark.empty());
        // The mark is over the word, not beside it, and under or over it.
        EXPECT_GE(labelMark.left, labelWord.left);
        EXPECT_LE(labelMark.right, labelWord.right);
        const int middle = (labelWord.top + labelWord.bottom) / 2;
        if (c.below) {
            EXPECT_GT(labelMark.top, middle);
        } else {
            EXPECT_LT(labelMark.bottom, middle);
        }
        // On the same letter as in story text, as far from the word's left end and top.
        EXPECT_NEAR(labelMark.left - labelWord.left, storyMark.left - storyWord.left, 3);
        EXPECT_NEAR(labelMark.right - labelWord.left, storyMark.right - storyWord.left, 3);
        EXPECT_NEAR(labelMark.top - labelWord.top, storyMark.top - storyWord.top, 3);
        // The letters themselves are drawn as without the mark: it takes no room.
        EXPECT_EQ(inkBox(labelMarked, 0x000000).left, labelWord.left);
    }
}

}  // namespace
}  // namespace sg::test
