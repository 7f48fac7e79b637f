// FixDirrect on a wrapped Arabic paragraph laid out with the real fonts (the SDL backend's
// metrics, which measure without a window).

#include <gtest/gtest.h>

#include "platform/sdl/sdl_text_metrics.h"
#include "services/arabic_shaping.h"
#include "services/arabic_text.h"
#include "tests/services/text_fixture.h"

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

}  // namespace
}  // namespace sg::test
