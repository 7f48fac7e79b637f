// Right-to-left text with the real fonts: Arabic rows shaped (joined forms, ligatures, marks on
// their letters) and laid out right to left, Latin words and digits inside them left to right,
// measured as drawn; on screen, a typed right-to-left row grows from the right end of its row.

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/font_library.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "tests/support/sdl_fixture.h"

namespace sg::test {
namespace {

// "مرحبا" (hello), "بيت" (house), lam-alef "لا", beh "ب" and beh with fatha "بَ".
const std::string marhaba = "\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7";
const std::string bayt = "\xD8\xA8\xD9\x8A\xD8\xAA";
const std::string lamAlef = "\xD9\x84\xD8\xA7";
const std::string beh = "\xD8\xA8", behFatha = "\xD8\xA8\xD9\x8E";

class RightToLeftLayout : public ::testing::Test {
protected:
    SdlTextMetrics metrics{packFamilies};
    FontLibrary& fonts = metrics.fonts();
    std::vector<PlacedGlyph> placed;

    float layOut(const std::string& text, TextDirection direction = TextDirection::RightToLeft) {
        return fonts.layout(text, 40, "", &placed, direction);
    }
    // The glyphs' characters from left to right.
    std::vector<std::uint32_t> drawnOrder() const {
        std::vector<PlacedGlyph> sorted = placed;
        std::stable_sort(sorted.begin(), sorted.end(), [](const PlacedGlyph& a, const PlacedGlyph& b) { return a.x < b.x; });
        std::vector<std::uint32_t> out;
        for (const PlacedGlyph& g : sorted) out.push_back(g.codepoint);
        return out;
    }
};

TEST_F(RightToLeftLayout, AnArabicWordIsJoinedAndDrawnFromItsLastLetterOnTheLeft) {
    const float width = layOut(marhaba);
    ASSERT_EQ(placed.size(), 5u);
    for (const PlacedGlyph& g : placed) EXPECT_TRUE(g.shaped) << std::hex << g.codepoint;
    // Meem, reh, hah, beh, alef: the first letter rightmost.
    EXPECT_EQ(drawnOrder(), (std::vector<std::uint32_t>{0x0627, 0x0628, 0x062D, 0x0631, 0x0645}));
    // Joined forms take less room than the letters apart (what a left-to-right renderer drew).
    EXPECT_LT(width, layOut(marhaba, TextDirection::AsWritten) * 0.9f);
    // The metrics measure what is drawn, in any paragraph.
    EXPECT_FLOAT_EQ(metrics.width(marhaba, 40, "", TextDirection::RightToLeft), width);
    EXPECT_FLOAT_EQ(metrics.width(marhaba, 40, "", TextDirection::LeftToRight), width);
    // Lam and alef become one ligature.
    layOut(lamAlef);
    EXPECT_EQ(placed.size(), 1u);
}

TEST_F(RightToLeftLayout, LatinWordsAndDigitsInsideArabicKeepTheirOwnOrder) {
    struct Case {
        const char* what;
        std::string text;
        TextDirection base;
        std::vector<std::uint32_t> drawn;  // left to right
    };
    const Case cases[] = {
        // "بيت Harbor 42": the Latin and the digits on the left, left to right; the Arabic word
        // on the right, its first letter rightmost.
        {"Latin and digits after an Arabic word", bayt + " Harbor 42", TextDirection::RightToLeft,
         {'H', 'a', 'r', 'b', 'o', 'r', ' ', '4', '2', ' ', 0x062A, 0x064A, 0x0628}},
        // A full stop at the end of an Arabic sentence ends it on the left.
        {"a full stop", bayt + ".", TextDirection::RightToLeft, {'.', 0x062A, 0x064A, 0x0628}},
        // An Arabic word in a Latin sentence is drawn right to left where it stands.
        {"an Arabic word in a Latin sentence", "a " + bayt + " b", TextDirection::LeftToRight,
         {'a', ' ', 0x062A, 0x064A, 0x0628, ' ', 'b'}},
    };
    for (const Case& c : cases) {
        layOut(c.text, c.base);
        EXPECT_EQ(drawnOrder(), c.drawn) << c.what;
        for (const PlacedGlyph& g : placed) {
            if (g.codepoint >= 'A' && g.codepoint <= 'z') {
                EXPECT_FALSE(g.shaped) << "Latin is laid out letter by letter";
            }
        }
    }
}

TEST_F(RightToLeftLayout, MarksAreDrawnOnTheirLettersAndTakeNoRoom) {
    const float plain = layOut(beh);
    const float marked = layOut(behFatha);
    EXPECT_FLOAT_EQ(marked, plain) << "the fatha adds no width";
    ASSERT_EQ(placed.size(), 2u);
    // The mark's glyph is placed over the letter, not beside it.
    const auto mark = std::find_if(placed.begin(), placed.end(), [&](const PlacedGlyph& g) { return g.x > 0 || g.y != 0; });
    ASSERT_NE(mark, placed.end());
    EXPECT_GT(mark->x, 0);
    EXPECT_LT(mark->x, plain);
}

TEST_F(RightToLeftLayout, TextAlreadyInDrawingOrderIsDrawnAsItStands) {
    // Presentation forms in drawing order (as FixDirrect writes them): alef final, beh initial.
    const std::string drawn = "\xEF\xBA\x8E\xEF\xBA\x91";
    layOut(drawn, TextDirection::AsWritten);
    ASSERT_EQ(placed.size(), 2u);
    EXPECT_EQ(drawnOrder(), (std::vector<std::uint32_t>{0xFE8E, 0xFE91}));
    EXPECT_FALSE(placed[0].shaped);
}

TEST_F(RightToLeftLayout, MarksInTextAlreadyInDrawingOrderArePlacedOnTheirLetter) {
    struct Case {
        const char* what;
        std::uint32_t letter;
        std::string drawn;  // the letter, the mark, then a beh isolated
    };
    // As FixDirrect writes them: a letter's presentation form, its mark after it.
    const Case cases[] = {
        {"a kasra on a final dal", 0xFEAA, "\xEF\xBA\xAA\xD9\x90\xEF\xBA\x8F"},
        {"a shadda on an initial beh", 0xFE91, "\xEF\xBA\x91\xD9\x91\xEF\xBA\x8F"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string withoutMark = c.drawn;
        withoutMark.erase(3, 2);
        const float plain = layOut(withoutMark, TextDirection::AsWritten);
        const float next = placed.at(1).x;
        const float marked = layOut(c.drawn, TextDirection::AsWritten);
        EXPECT_FLOAT_EQ(marked, plain) << "the mark takes no room";
        ASSERT_EQ(placed.size(), 3u);
        int letters = 0, marks = 0;
        for (const PlacedGlyph& g : placed) {
            if (g.shaped) {
                // The font's glyph for the mark, moved onto the letter (not after it).
                ++marks;
                EXPECT_GT(g.x, -next / 2);
                EXPECT_LT(g.x, next / 2);
            } else if (g.codepoint == c.letter) {
                ++letters;
                EXPECT_FLOAT_EQ(g.x, 0) << "the letter is drawn as without the mark";
            } else {
                EXPECT_FLOAT_EQ(g.x, next);
            }
        }
        EXPECT_EQ(letters, 1);
        EXPECT_EQ(marks, 1);
    }
}

// ---- on screen --------------------------------------------------------------------------

class RightToLeftDrawing : public SdlFixture {
protected:
    RightToLeftDrawing() { camera(Color{0, 0, 0, 1}); }
    GameObject& ui = canvas();
    const TextMetrics& metrics() const { return engine->textMetrics(); }

    InkBox inkOf(const std::string& text, const std::string& finalText, TextAnchor alignment, int size = 60) {
        Text& t = label(ui, {60, 600, 600, 200}, text, size, alignment);
        t.finalText = finalText;
        const InkBox ink = inkBox(capture(720, 1280), 0x000000);
        destroyObject(t.gameObject());
        frames(1);
        return ink;
    }
};

TEST_F(RightToLeftDrawing, ATypedRowGrowsFromItsStartWhereverItIsAligned) {
    // "مرحبا بيت": typed as far as its first word, in a label aligned left.
    const std::string whole = marhaba + " " + bayt;
    const InkBox full = inkOf(whole, "", TextAnchor::UpperLeft);
    const InkBox typed = inkOf(marhaba, whole, TextAnchor::UpperLeft);
    ASSERT_FALSE(full.empty());
    ASSERT_FALSE(typed.empty());
    EXPECT_NEAR(typed.right, full.right, 3) << "the first word stands at the right end of the whole row";
    EXPECT_GT(typed.left, full.left + 40);
    // A left-to-right row typed in a label aligned right grows from its left end.
    const InkBox latinFull = inkOf("Story game", "", TextAnchor::UpperRight);
    const InkBox latinTyped = inkOf("Story", "Story game", TextAnchor::UpperRight);
    EXPECT_NEAR(latinTyped.left, latinFull.left, 3);
    EXPECT_LT(latinTyped.right, latinFull.right - 40);
}

TEST_F(RightToLeftDrawing, AMarkIsDrawnOnItsLetterNotBesideIt) {
    const InkBox plain = inkOf(beh, "", TextAnchor::UpperLeft, 120);
    const InkBox marked = inkOf(behFatha, "", TextAnchor::UpperLeft, 120);
    ASSERT_FALSE(plain.empty());
    EXPECT_NEAR(marked.left, plain.left, 2);
    EXPECT_NEAR(marked.right, plain.right, 2);
    EXPECT_LT(marked.top, plain.top - 5) << "the fatha stands above the letter";
}

TEST_F(RightToLeftDrawing, ARightToLeftRowIsDrawnAsWideAsItIsMeasured) {
    const std::string sentence = marhaba + " " + bayt + " Harbor 42";
    Text& t = label(ui, {40, 600, 640, 100}, sentence, 50);
    const InkBox ink = inkBox(capture(720, 1280), 0x000000);
    ASSERT_EQ(t.rows().size(), 1u);
    EXPECT_EQ(t.rows()[0].direction, TextDirection::RightToLeft);
    // Within the letters' side bearings; the letters apart would be far wider.
    EXPECT_NEAR(ink.width(), t.rows()[0].width, t.rows()[0].width * 0.03f);
    EXPECT_LT(ink.width(), metrics().width(sentence, 50, "", TextDirection::AsWritten) * 0.9f);
}

// A family drawn larger (its scale in the pack's list) is measured and drawn larger alike:
// its row wider and higher by the scale, its ink as much larger; a Latin word the
// other family draws keeps its size.
TEST_F(RightToLeftDrawing, AScaledFamilyIsMeasuredAndDrawnAtItsScale) {
    struct Drawn {
        float width = 0, rowHeight = 0, latinWidth = 0;
        InkBox ink;
    };
    auto drawnAt = [&](float scale) {
        // (DejaVu Sans has these Arabic letters too: the Arabic family comes first.)
        engine->textMetrics().useFonts({FontFamily("Noto Naskh Arabic", scale), "DejaVu Sans"});
        Drawn d;
        d.width = metrics().width(marhaba, 60, "", TextDirection::RightToLeft);
        d.rowHeight = metrics().lineMetrics(marhaba, 60, "").height;
        d.latinWidth = metrics().width("Story", 60, "");
        d.ink = inkOf(marhaba, "", TextAnchor::UpperLeft);
        return d;
    };
    const Drawn plain = drawnAt(1), larger = drawnAt(1.5f);
    ASSERT_FALSE(plain.ink.empty());
    ASSERT_FALSE(larger.ink.empty());
    EXPECT_NEAR(larger.width, plain.width * 1.5f, plain.width * 1e-4f);
    EXPECT_NEAR(larger.rowHeight, plain.rowHeight * 1.5f, plain.rowHeight * 1e-4f);
    EXPECT_FLOAT_EQ(larger.latinWidth, plain.latinWidth);
    // The ink (inside the letters' side bearings, which scale too) grows as the measure does.
    EXPECT_NEAR(larger.ink.width(), plain.ink.width() * 1.5f, plain.ink.width() * 0.04f);
    EXPECT_NEAR(larger.ink.width() / larger.width, plain.ink.width() / plain.width, 0.02f) << "drawn as measured";
    EXPECT_NEAR(larger.ink.height(), plain.ink.height() * 1.5f, plain.ink.height() * 0.1f);
    // The label's own font, when the list scales its family, is drawn at that scale too.
    EXPECT_NEAR(metrics().width(marhaba, 60, "Noto Naskh Arabic", TextDirection::RightToLeft), larger.width, 1e-2f);
}

// The rows of Arabic drawn by a fallback family (scaled up, as the pack has it) are only as
// high as its letters and marks need: every glyph drawn, tashkeel and descenders too, lies
// inside the rows it was laid out in, and the rows are lower than the family's own line spacing.
TEST_F(RightToLeftDrawing, ArabicFromAFallbackFamilyStaysInsideItsRows) {
    engine->textMetrics().useFonts({FontFamily("Noto Sans Arabic", 1.15f)});
    const float ownRow = metrics().lineHeight(60, "");
    engine->textMetrics().useFonts({"Lato", FontFamily("Noto Sans Arabic", 1.15f)});
    const std::string texts[] = {
        marhaba,
        "يٍ نٍ عٍ",             // descenders with kasratan under them
        "أُمُّ كَلَّمَ لَّ",       // hamza, damma, shadda and fatha stacked over tall letters
        "إِلّا يٍ\nأُمُّ",        // two rows
    };
    const float latinRow = metrics().lineMetrics("Story", 60, "").height;
    for (const std::string& text : texts) {
        Text& t = label(ui, {60, 600, 600, 400}, text, 60, TextAnchor::UpperLeft);
        const InkBox ink = inkBox(capture(720, 1280), 0x000000);
        const float row = t.lineHeight(), block = static_cast<float>(t.rows().size()) * row;
        destroyObject(t.gameObject());
        frames(1);
        ASSERT_FALSE(ink.empty()) << text;
        // The label's top is at 1000 canvas units: pixel row 280.
        EXPECT_GE(ink.top, 280) << text << ": marks rise above the first row";
        EXPECT_LE(static_cast<float>(ink.bottom), 280 + block) << text << ": marks fall below the last row";
        EXPECT_LE(row, ownRow) << text;
    }
    EXPECT_LT(metrics().lineMetrics(marhaba, 60, "").height, latinRow * 1.3f);
}

}  // namespace
}  // namespace sg::test
