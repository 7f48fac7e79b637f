// Real font metrics (SDL_ttf, fonts found through fontconfig or in a folder): families, per-character fallback, sizes, and
// the Text widget's rows laid out with them.

#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <filesystem>

#include "platform/log.h"
#include "platform/sdl/font_finder.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/utf8.h"
#include "tests/support/sdl_fixture.h"

namespace sg::test {
namespace {

float widthWith(const std::vector<std::string>& families, std::string_view text, int size = 40, std::string_view font = {}) {
    SdlTextMetrics metrics(families);
    return metrics.width(text, size, font);
}

// Texts whose characters only the second family has are measured with it, exactly as that
// family alone measures them; characters neither has fall back to the first family's box.
TEST(SdlTextMetrics, CharactersTheFirstFamilyLacksAreMeasuredWithTheNextThatHasThem) {
    const std::vector<std::string> dejavu{"DejaVu Sans"}, naskh{"Noto Naskh Arabic"};
    const std::vector<std::string> naskhFirst{"Noto Naskh Arabic", "DejaVu Sans"}, dejavuFirst{"DejaVu Sans", "Noto Naskh Arabic"};
    struct Case {
        const char* what;
        std::string text;
        const std::vector<std::string>* chain;
        const std::vector<std::string>* drawnBy;  // the family that has every glyph
        const std::vector<std::string>* lacking;  // a family that has none of them
    };
    const Case cases[] = {
        // (No blanks or punctuation: the Arabic font has those, and draws them when it is first.)
        {"Cyrillic", "Приветмир", &naskhFirst, &dejavu, &naskh},
        {"Polish", "Zażółćgęśląjaźń", &naskhFirst, &dejavu, &naskh},
        {"Turkish", "IşıkğüşiöçİĞŞ", &naskhFirst, &dejavu, &naskh},
        {"Arabic supplement", "\xDD\x90\xDD\x91\xDD\x92", &dejavuFirst, &naskh, &dejavu},  // U+0750..0752
        {"presentation forms A", "\xEF\xB7\xB2\xEF\xB4\xBE", &dejavuFirst, &naskh, &dejavu},  // U+FDF2, U+FD3E
    };
    for (const Case& c : cases) {
        const float chained = widthWith(*c.chain, c.text);
        EXPECT_GT(chained, 0) << c.what;
        EXPECT_FLOAT_EQ(chained, widthWith(*c.drawnBy, c.text)) << c.what;
        EXPECT_NE(chained, widthWith(*c.lacking, c.text)) << c.what << ": the lacking family measures its boxes";
    }
}

TEST(SdlTextMetrics, AMixedTextIsMeasuredRunByRunWithTheFamilyOfEachCharacter) {
    const std::string latin = "Hello ";
    const std::string arabic = "\xDD\x90\xDD\x91";  // only Noto Naskh Arabic has these
    const std::string shaped = "\xEF\xBB\xBB\xEF\xBA\x8E";  // lam-alef ligature and alef, in both fonts
    EXPECT_FLOAT_EQ(widthWith(packFamilies, latin + arabic), widthWith({"DejaVu Sans"}, latin) + widthWith({"Noto Naskh Arabic"}, arabic));
    // Presentation forms both fonts have are measured with the first.
    EXPECT_FLOAT_EQ(widthWith(packFamilies, shaped), widthWith({"DejaVu Sans"}, shaped));
    EXPECT_FLOAT_EQ(widthWith({"Noto Naskh Arabic", "DejaVu Sans"}, shaped), widthWith({"Noto Naskh Arabic"}, shaped));
}

TEST(SdlTextMetrics, ALabelsOwnFontIsTriedBeforeThePacksFamilies) {
    const std::string digits = "0123456789";
    const float own = widthWith({"DejaVu Sans"}, digits, 40, "Noto Naskh Arabic");
    EXPECT_FLOAT_EQ(own, widthWith({"Noto Naskh Arabic"}, digits));
    EXPECT_NE(own, widthWith({"DejaVu Sans"}, digits));
    // Letters its own font lacks still come from the pack's families.
    EXPECT_FLOAT_EQ(widthWith({"DejaVu Sans"}, "abc", 40, "Noto Naskh Arabic"), widthWith({"DejaVu Sans"}, "abc"));
}

TEST(SdlTextMetrics, FamiliesThatAreNotInstalledAreReportedAndSkipped) {
    std::vector<std::string> messages;
    auto previous = Log::setSink([&](LogLevel, std::string_view m) { messages.emplace_back(m); });
    const float skipped = widthWith({"No Such Family 123", "DejaVu Sans"}, "Storygame");
    const float alone = widthWith({"No Such Family 123"}, "Storygame");  // the system's sans-serif stands in
    Log::setSink(previous);
    EXPECT_FLOAT_EQ(skipped, widthWith({"DejaVu Sans"}, "Storygame"));
    EXPECT_GT(alone, 0);
    ASSERT_FALSE(messages.empty());
    EXPECT_NE(messages.front().find("No Such Family 123"), std::string::npos);
}

// What no font of a label's chain draws is named once each, in order; what a later family or
// the label's own font draws is not; line feeds are not characters to draw.
TEST(SdlTextMetrics, CharactersNoFontOfTheChainHasAreNamedOnceInOrder) {
    struct Case {
        const char* what;
        std::vector<std::string> families;
        std::string font;
        std::string text;
        std::vector<std::uint32_t> missing;
    };
    const Case cases[] = {
        {"all drawn", {"DejaVu Sans"}, "", "Hello, world\nline two", {}},
        {"a later family draws them", {"DejaVu Sans", "Noto Naskh Arabic"}, "", "a\xDD\x90" "b", {}},  // U+0750
        {"only the first family", {"DejaVu Sans"}, "", "a\xDD\x90" "b\xDD\x90", {0x750}},
        {"the label's own font draws them", {"DejaVu Sans"}, "Noto Naskh Arabic", "\xDD\x90", {}},
        {"private use and CJK, in order, once", {"DejaVu Sans", "Noto Naskh Arabic"}, "",
         "\xEE\x80\x80 \xE4\xB8\xAD \xEE\x80\x80", {0xE000, 0x4E2D}},
    };
    for (const Case& c : cases) {
        SdlTextMetrics metrics(c.families);
        EXPECT_EQ(metrics.missingCharacters(c.text, c.font), c.missing) << c.what;
    }
}

TEST(SdlTextMetrics, RowsAreAsHighAsTheFirstFamilysOrAsTheInkReachesNotAsAFallbackFamilysOwn) {
    // Arabic drawn by a later family makes the row higher only as far as its glyphs reach: far
    // less than the Arabic font's own (about two ems) rows, which it keeps where it comes first.
    const std::string arabic = "مرحبا", marked = "أُمُّ يٍ";  // the second with marks above and below
    SdlTextMetrics noto({"Noto Sans Arabic"}), chain({"Lato", "Noto Sans Arabic"}), lato({"Lato"});
    const LineMetrics own = noto.lineMetrics(arabic, 40, {});
    const LineMetrics plain = chain.lineMetrics(arabic, 40, {});
    const LineMetrics latin = chain.lineMetrics("Hello", 40, {});
    EXPECT_FLOAT_EQ(own.height, noto.lineHeight(40, {}));
    EXPECT_FLOAT_EQ(latin.height, lato.lineHeight(40, {})) << "a Latin text keeps the first family's rows";
    EXPECT_GE(plain.height, latin.height);
    EXPECT_LT(plain.height, own.height * 0.75f);
    // Marks stacked above and below make the row higher, and as high in a mixed row.
    const LineMetrics withMarks = chain.lineMetrics(marked, 40, {});
    EXPECT_GT(withMarks.ascent, plain.ascent);
    EXPECT_GT(withMarks.height - withMarks.ascent, plain.height - plain.ascent);
    EXPECT_LT(withMarks.height, own.height);
    const LineMetrics mixed = chain.lineMetrics("Hello " + marked, 40, {});
    EXPECT_FLOAT_EQ(mixed.height, withMarks.height);
    EXPECT_FLOAT_EQ(mixed.ascent, withMarks.ascent);
    EXPECT_NEAR(chain.lineMetrics(marked, 80, {}).height, 2 * withMarks.height, 1e-3f);
}

TEST(SdlTextMetrics, SizesScaleLinearlyAndTheLineIsTallerThanTheFontSize) {
    SdlTextMetrics metrics(packFamilies);
    const std::string text = "The quick brown fox";
    const float w20 = metrics.width(text, 20, {}), w40 = metrics.width(text, 40, {}), w50 = metrics.width(text, 50, {});
    EXPECT_NEAR(w40, 2 * w20, 1e-3);
    EXPECT_NEAR(w50, 2.5f * w20, 1e-3);
    EXPECT_GT(metrics.lineHeight(40, {}), 40);
    EXPECT_LT(metrics.lineHeight(40, {}), 60);
    EXPECT_NEAR(metrics.lineHeight(40, {}), 2 * metrics.lineHeight(20, {}), 1e-3);
    // Real metrics: narrow letters take less room than wide ones.
    EXPECT_LT(metrics.width("iiiiii", 40, {}), metrics.width("WWWWWW", 40, {}) / 2);
    // Kerning: a kerned pair is narrower than its letters apart.
    EXPECT_LT(metrics.width("AV", 40, {}), metrics.width("A", 40, {}) + metrics.width("V", 40, {}));
    // Sizes below 1 are measured as 1; malformed bytes count as characters.
    EXPECT_FLOAT_EQ(metrics.width("ab", 0, {}), metrics.width("ab", 1, {}));
    EXPECT_GT(metrics.width("a\xFF" "b", 40, {}), metrics.width("ab", 40, {}));
}

// Without fontconfig (the browser) the fonts are files in a folder, told apart by the family
// names written in them whatever the files are called, and they measure exactly as the same
// fonts found by fontconfig do; what is no font is passed over.
TEST(FolderFontFinder, FindsFamiliesByTheNamesInTheFilesAndMeasuresAsTheInstalledFonts) {
    ASSERT_EQ(TTF_Init(), 0);
    auto installed = makeSystemFontFinder();
    const auto dejavu = installed->find("DejaVu Sans"), naskh = installed->find("Noto Naskh Arabic");
    ASSERT_TRUE(dejavu && naskh);
    TempDir folder;
    std::filesystem::copy_file(dejavu->file, folder.path() / "b.ttf");
    std::filesystem::copy_file(naskh->file, folder.path() / "a.TTF");
    folder.write("c.ttf", "not a font");
    folder.write("readme.txt", "DejaVu Sans");

    std::vector<std::string> messages;
    auto previous = Log::setSink([&](LogLevel, std::string_view m) { messages.emplace_back(m); });
    FolderFontFinder finder(folder.path());
    const auto found = finder.find("dejavu sans");
    const auto missing = finder.find("Liberation Serif");
    const auto fallback = finder.fallback();
    const std::string text = "Hello, \xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7 \xDD\x90 Привет";
    const float fromFolder = SdlTextMetrics(packFamilies, std::make_unique<FolderFontFinder>(folder.path())).width(text, 40, {});
    FolderFontFinder empty(folder.path() / "none");
    const bool nothing = !empty.find("DejaVu Sans") && !empty.fallback();
    Log::setSink(previous);
    TTF_Quit();

    ASSERT_TRUE(found);
    EXPECT_EQ(found->file, (folder.path() / "b.ttf").string());
    EXPECT_EQ(found->family, "DejaVu Sans");
    EXPECT_FALSE(missing);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(fallback->file, (folder.path() / "a.TTF").string());  // the first in name order
    EXPECT_FLOAT_EQ(fromFolder, widthWith(packFamilies, text));
    EXPECT_TRUE(nothing);
    EXPECT_TRUE(std::any_of(messages.begin(), messages.end(), [](const std::string& m) { return m.find("c.ttf") != std::string::npos; }));
}

// ---- rows with a real font ----------------------------------------------------------------

class TextRowsTest : public SdlFixture {
protected:
    GameObject& root = canvas();
    SdlTextMetrics reference{packFamilies};

    Text& laidOut(const std::string& text, float width, int size = 32, bool wrap = true) {
        Text& t = label(root, {0, 0, width, 400}, text, size);
        t.wrap = wrap;
        t.forceLayout();
        return t;
    }
    std::string rowText(const Text& t, const TextRow& row) { return utf8Substring(t.text, row.firstCharacter, row.length); }
};

// Each row is as long as fits: its words fit the width and the next word would not; rows
// cover the text in order, split at the blank or line feed between them.
TEST_F(TextRowsTest, RowsBreakAtTheLastBlankThatFitsWithTheFontsRealWidths) {
    struct Case {
        std::string text;
        float width;
        int size;
    };
    const Case cases[] = {
        {"The quick brown fox jumps over the lazy dog and keeps running far away", 300, 32},
        {"Wide WWW words MMM with narrow iii ones lll mixed in between", 260, 40},
        {"Съешь же ещё этих мягких французских булок, да выпей чаю", 320, 30},
        {"Pchnąć w tę łódź jeża lub ośm skrzyń fig", 280, 36},
        {"Pijamalı hasta yağız şoföre çabucak güvendi", 250, 34},
    };
    for (const Case& c : cases) {
        Text& t = laidOut(c.text, c.width, c.size);
        const auto& rows = t.rows();
        ASSERT_GT(rows.size(), 1u) << c.text;
        const auto offsets = utf8Offsets(c.text);
        const int length = static_cast<int>(offsets.size()) - 1;
        int expectedStart = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            const TextRow& row = rows[i];
            const std::string shown = rowText(t, row);
            EXPECT_EQ(row.firstCharacter, expectedStart) << c.text << " row " << i;
            EXPECT_FLOAT_EQ(row.width, reference.width(shown, c.size, {})) << shown;
            EXPECT_LE(row.width, c.width) << shown;
            const int end = row.firstCharacter + row.length;
            if (i + 1 < rows.size()) {
                ASSERT_LT(end, length);
                EXPECT_EQ(c.text[offsets[static_cast<std::size_t>(end)]], ' ') << "breaks at a blank: " << shown;
                // The next word would not have fitted on this row.
                const std::string rest = utf8Substring(c.text, static_cast<std::size_t>(end) + 1, std::string::npos);
                const std::string nextWord = rest.substr(0, rest.find(' '));
                EXPECT_GT(reference.width(shown + " " + nextWord, c.size, {}), c.width) << shown << " + " << nextWord;
                expectedStart = end + 1;
            } else {
                EXPECT_EQ(end, length);
            }
        }
    }
}

TEST_F(TextRowsTest, NarrowLettersFitMoreOnARowThanWideOnes) {
    // With the same number of characters, real widths give different rows.
    Text& narrow = laidOut("iii lll iii lll iii lll", 300, 40);
    Text& wide = laidOut("WWW MMM WWW MMM WWW MMM", 300, 40);
    EXPECT_EQ(narrow.rows().size(), 1u);
    EXPECT_GE(wide.rows().size(), 3u);
}

// A paragraph of a few rows whose last row would hold one word alone is broken as evenly as
// its row count allows; a last row of several words, an orphan no break can avoid and long
// paragraphs keep the breaks above.
TEST_F(TextRowsTest, AShortParagraphDoesNotLeaveOneWordAloneOnItsLastRow) {
    const int size = 32;
    const auto widthOf = [&](const char* text) { return reference.width(text, size, {}) + 1; };
    struct Case {
        const char* what;
        std::string text;
        float width;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"balanced", "one two three four", widthOf("one two three"), {"one two", "three four"}},
        {"in three rows", "aa bb cc dd ee ff gg", widthOf("aa bb cc"), {"aa bb", "cc dd", "ee ff gg"}},
        {"right to left", "حسنًا يوم كبير جدًا", reference.width("حسنًا يوم كبير", size, {}, TextDirection::RightToLeft) + 1,
         {"حسنًا يوم", "كبير جدًا"}},
        {"two words on the last row", "one two three four five", widthOf("one two three"), {"one two three", "four five"}},
        {"no better break", "a b verylongword", widthOf("b verylongword"), {"a b", "verylongword"}},
        {"a long paragraph", "ab ab ab ab ab ab ab ab ab ab ab", widthOf("ab ab"), {"ab ab", "ab ab", "ab ab", "ab ab", "ab ab", "ab"}},
        {"each paragraph on its own", "one two three four\nx", widthOf("one two three"), {"one two", "three four", "x"}},
    };
    for (const Case& c : cases) {
        Text& t = laidOut(c.text, c.width, size);
        std::vector<std::string> got;
        for (const TextRow& row : t.rows()) {
            got.push_back(rowText(t, row));
            EXPECT_LE(row.width, c.width) << c.what;
        }
        EXPECT_EQ(got, c.rows) << c.what;
    }
}

TEST_F(TextRowsTest, LineFeedsAreKeptAndRowsCountCharactersNotBytes) {
    Text& t = laidOut("Привет\nмир\n\nконец", 1000, 30);
    std::vector<std::pair<int, int>> got;
    for (const auto& row : t.rows()) got.emplace_back(row.firstCharacter, row.length);
    const std::vector<std::pair<int, int>> expected{{0, 6}, {7, 3}, {11, 0}, {12, 5}};
    EXPECT_EQ(got, expected);
    EXPECT_NEAR(t.preferredHeight(), 4 * reference.lineHeight(30, {}), 1e-3);
}

TEST_F(TextRowsTest, AWordWiderThanTheRowBreaksInsideItAndUnwrappedTextKeepsOneRow) {
    Text& t = laidOut("Incomprehensibilities", 120, 40);
    ASSERT_GT(t.rows().size(), 1u);
    for (const auto& row : t.rows()) {
        EXPECT_GT(row.length, 0);
        EXPECT_LE(row.width, 120);
    }
    Text& unwrapped = laidOut("The quick brown fox jumps over the lazy dog", 100, 40, false);
    EXPECT_EQ(unwrapped.rows().size(), 1u);
    EXPECT_GT(unwrapped.rows()[0].width, 100);
}

TEST_F(TextRowsTest, AChangedFontWrapOrWidthIsLaidOutAgain) {
    Text& t = laidOut("0123456789 0123456789 0123456789", 400, 40);
    const auto before = t.rows().size();
    t.wrap = false;
    EXPECT_EQ(t.rows().size(), 1u);
    t.wrap = true;
    EXPECT_EQ(t.rows().size(), before);
    t.font = "Noto Naskh Arabic";  // other digits: other widths
    EXPECT_NE(t.rows()[0].width, reference.width(rowText(t, t.rows()[0]), 40, {}));
    EXPECT_FLOAT_EQ(t.rows()[0].width, reference.width(rowText(t, t.rows()[0]), 40, "Noto Naskh Arabic"));
    t.gameObject().rectTransform()->sizeDelta.x = 2000;
    EXPECT_EQ(t.rows().size(), 1u);
}

}  // namespace
}  // namespace sg::test
