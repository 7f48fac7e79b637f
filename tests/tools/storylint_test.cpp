// storylint on small fixture packs: the base pack is clean; each fixture is laid over it and
// plants one fault, and exactly the expected findings come back, each at its file and line.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "home/process_state.h"
#include "platform/text_metrics.h"
#include "platform/sdl/sdl_text_metrics.h"
#include "platform/ui.h"
#include "platform/utf8.h"
#include "story/main_manager.h"
#include "tests/support/engine_fixture.h"
#include "tools/authoring/lint.h"

namespace sg {
namespace {

namespace fs = std::filesystem;

// Runs lintPack in process on layered fixture packs and compares the findings with a table. Each
// LintCase names a fixture directory and the findings it must give when laid over the base pack;
// lint() builds the pack and collects them, and describe() prints them when a check fails. Other
// tests hand AuthoringPack a different TextMetrics, as row breaks and missing characters depend on
// the fonts: SdlTextMetrics for the real ones, Latin1Metrics for fonts with few characters. Each
// lint run resets the process state before the pack is built and again after the findings are in.
const fs::path packs = fs::path(SG_SOURCE_DIR) / "tests/tools/packs";

// One finding the linter must give. Severity, file and line are compared for equality, text only
// as a part of the message, so an entry can leave out wording that does not matter to it. When two
// entries share a file and line, their texts must be long enough that one finding cannot match
// both.
struct Expected {
    Severity severity;
    std::string file;  // pack path
    int line;
    std::string text;  // a part of the message
};

// A fixture directory under packs and all it must report. The number of entries counts too: a
// finding without an entry fails the case, as a missing one does.
struct LintCase {
    const char* fixture;
    std::vector<Expected> expected;
};

std::string describe(const Findings& findings) {
    std::ostringstream out;
    for (const auto& f : findings.all())
        out << "  " << (f.severity == Severity::Error ? "error " : "warning ") << f.file << ":" << f.line << ": "
            << f.message << "\n";
    return out.str();
}

// Lints the named packs, each laid over the ones before it, with the metrics AuthoringPack takes
// when it is given none. The findings are returned by value, as the pack is gone when the caller
// reads them.
Findings lint(const std::vector<std::string>& layers) {
    resetProcessState();
    std::vector<fs::path> dirs;
    for (const auto& l : layers) dirs.push_back(packs / l);
    AuthoringPack pack(dirs);
    Findings findings;
    lintPack(pack, findings);
    resetProcessState();
    return findings;
}

constexpr Severity E = Severity::Error;
constexpr Severity W = Severity::Warning;
// The table below copies these strings while the program starts. Objects of one source file are
// initialised from top to bottom, so they must stay above it.
const std::string c0 = "chapters/chapter0.json";
const std::string c1 = "chapters/chapter1.json";
const std::string en0 = "Languages/chapter1/local_en.txt";

// Entries pin line numbers of fixture files, so adding a line to a fixture moves them. Findings
// that follow from the planted fault are listed too: in subchoice_missing the choice is gone from
// part 2, so its sub-parts 3 and 4 are never played. In count_past_chapter answer 0 takes part 1
// and counts 2147483647 sub-parts, which run from 2 to 1 + 2147483647 = 2147483648; answer 1 then
// starts at 2147483649. Both numbers are past a 32-bit int, so the sums need a wider type.
const std::vector<LintCase> cases = {
    // files
    {"syntax",
     {{E, c0, 4, "not valid JSON (column 5): syntax error while parsing value"},
      {E, "catalogs/chapters.json", 2, "cannot use 'chapters/chapter0.json': not valid JSON"}}},
    {"unknown_field", {{E, c0, 4, "unknown field \"Textss\""}}},
    {"wrong_type", {{E, c0, 4, "expected a text, found a number"}}},
    {"split_units",
     {{W, en0, 5, "\"8 a.m.\" can be split across two rows at its blank: write a no-break space"},
      {W, en0, 20, "\"Dr. L\" can be split"},
      {W, en0, 26, "\"page 3\" can be split"}}},
    {"missing_template",
     {{E, "catalogs/backgrounds.json", 4, "cannot use 'templates/backgrounds/garden.json': file not found"}}},
    {"missing_picture",
     {{E, "templates/backgrounds/office.json", 3, "picture 'images/backgrounds/ofice.svg' not found in the content packs"}}},
    // references
    {"unknown_background", {{E, c0, 4, "unknown background 'ofice'"}}},
    {"entering_object", {{E, c0, 5, "unknown entering object 'Cat'"}}},
    {"effect", {{W, "catalogs/particles.json", 5, "the effect is for background 'ofice', which the background catalogue does not have"}}},
    {"missing_sound",
     {{E, "catalogs/sounds.json", 2, "the game plays the sound \"click\", but the catalogue has no entry"},
      {W, "catalogs/sounds.json", 5, "no one plays the sound \"ofice\""}}},
    {"controller",
     {{E, "animators/blink.json", 1, "state \"OPEN\" goes on to unknown state \"SHUT\""},
      {E, "animators/blink.json", 5, "no such parameter"}}},
    {"cast_state", {{E, c0, 7, "animation 'SMILE*' of Destiny: the controller animators/character.json has no state 'SMILE'"}}},
    {"outfits",
     {{E, c0, 3, "outfit 12 of Destiny: the outfit catalogue of skin 0 (catalogs/cloth_destiny.json) has 2"},
      {E, c0, 6, "outfit 5 of Destiny"},
      {E, c0, 7, "outfit 1 of Sophia: Sophia has no custom outfit catalogue (ClothCustom)"},
      {E, c0, 9, "outfit 2 of Destiny"}}},
    {"cast_order",
     {{E, "scenes/Main.json", 29, "the cast has 3 entries, the name table 10: Olivia, Emma"},
      {E, "scenes/Main.json", 30, "the main character's stage object must be named Char1, not 'Destiny'"},
      {E, "scenes/Main.json", 31, "cast entry 1 is 'Maria', but that place is Sophia's"},
      {E, "scenes/Main.json", 32, "cast entry 2 is 'Sophia', but that place is Maria's"}}},
    {"skin_pictures",
     {{E, "scenes/Main.json", 58, "skin 1 has no picture in Destiny's ImgForSkin"},
      {E, "scenes/Main.json", 59, "picture 'images/destiny_gone.svg' not found in the content packs"},
      {E, "scenes/Main.json", 59, "skin 2 has no picture in Destiny's ImgForSkin"},
      {W, "scenes/Main.json", 60, "ImgForSkin has 4 pictures, the skin catalogue (catalogs/skins.json) 3 skins"},
      {W, "scenes/Main.json", 61, "only the main character has skins: Sophia's ImgForSkin is never shown"}}},
    // branches
    {"branch_target",
     {{E, c0, 7, "answer 2 jumps to part 4, but the chapter's last part is 3"},
      {E, c0, 5, "reading would continue at part 5, past the chapter's last part 3"}}},
    // Counts that lead before the choice or past the chapter, also past the int range.
    {"negative_count",
     {{E, c0, 4, "count must not be negative"},
      {E, c0, 5, "answer 1 jumps to part -1, not after the choice in part 0"},
      {E, c0, 7, "reading can go round in a loop: from part 1 it comes back to part 0"},
      {E, c0, 8, "part 2 is never played"},
      {E, c0, 9, "part 3 is never played"}}},
    {"count_past_chapter",
     {{E, c0, 4, "answer 0 counts 2147483647 sub-parts (parts 2 to 2147483648), but the chapter's last part is 2"},
      {E, c0, 4, "answer 0 counts 2147483647 sub-parts, but its branch part 1 ends with no further choice"},
      {E, c0, 4, "reading would continue at part 4294967297, past the chapter's last part 2"},
      {E, c0, 5, "answer 1 jumps to part 2147483649, but the chapter's last part is 2 (the game skips the branch)"},
      {E, c0, 8, "part 2 is never played"}}},
    {"subchoice_count", {{E, c1, 4, "answer 1 counts 2 sub-parts, but the choice in its branch part 2 offers 3 answers"}}},
    {"subchoice_missing",
     {{E, c1, 4, "answer 1 counts 2 sub-parts, but its branch part 2 ends with no further choice"},
      {E, c1, 8, "part 3 is never played"},
      {E, c1, 9, "part 4 is never played"}}},
    {"loop",
     {{E, c1, 4, "answer 0 counts 1 sub-parts, but its branch part 3 ends with no further choice"},
      {E, c1, 4, "reading continues at part 2, not at part 5"},
      {E, c1, 5, "reading can go round in a loop: from part 3 it comes back to part 2"},
      {E, c1, 6, "part 4 is never played"},
      {E, c1, 1, "the chapter's end cannot be reached"}}},
    {"read_into_branch",
     {{E, c0, 2, "after the branch of answer 0 (ending in part 2) reading continues at part 3, not at part 5"},
      {E, c0, 7, "part 4 is a branch of the choice in part 0 (parts 1 to 4), but it is also reached by reading on from part 3"}}},
    {"camera",
     {{W, c0, 3, "a background change does nothing else: EnableText of this node is ignored"},
      {W, c0, 5, "a camera node never starts its chat"},
      {W, c0, 5, "SpeedMove is not above 0: the camera jumps instead of moving"},
      {E, c0, 5, "SpeedMove is 0, outside its range 0.1 to 5"}}},
    {"nodes_after_choice", {{E, c0, 4, "node 1 of part 0 comes after the choice in node 0 and is never played"}}},
    // speakers
    {"speaker_missing", {{E, c0, 6, "thinker 'Destiny' is not in the node's Characterrs"}}},
    {"animation_names",
     {{E, c0, 6, "unknown animation 'HAPPY'"}, {E, c0, 7, "unknown animation 'KISS*': 'KISS' is no reaction"}}},
    {"cast_names",
     {{E, c0, 4, "unknown character 'Sofia'"},
      {E, c0, 5, "unknown character 'Sofia'"},
      {E, c0, 5, "speaker's name key 'Sofia' has no English text"}}},
    // texts
    {"missing_key",
     {{E, c0, 4, "narrator line key 'c0_goodbye' has no English text in Languages/chapter1/local_en.txt"},
      {E, c0, 5, "question key 'c0_where' has no English text"}}},
    {"other_language",
     {{W, "Languages/chapter1/local_de.txt", 1,
       "6 keys chapters/chapter0.json uses have no German text here (the key is shown): c0_think, c0_q"}}},
    {"catalogue_lines",
     {{W, en0, 1, "text before the first key line is skipped"},
      {E, en0, 8, "a second empty line after 'c0_hello' empties its text"},
      {E, en0, 10, "does not end with its closing quote"},
      {E, en0, 15, "this line replaces the text of 'c0_q' just above"},
      {E, en0, 16, "key 'c0_a0' has no text line"},
      {E, en0, 29, "key 'c0_end' appears a second time (first at line 26)"},
      {E, en0, 29, "the last entry 'c0_end' has no empty line after it and is not stored"},
      {E, c0, 6, "speech line key 'c0_hello' has no English text"},
      {E, c0, 9, "answer key 'c0_a0' has no English text"}}},
    {"entry_without_empty_line",
     {{E, en0, 4, "the entry 'c0_hello' has no empty line after its text: it is never stored"},
      {E, c0, 6, "speech line key 'c0_hello' has no English text"}}},
    {"prefix_only",
     {{E, en0, 8, "this text line holds only its prefix: its content is empty"},
      {E, en0, 10, "this key line holds only its prefix: its content is empty"},
      {E, c0, 7, "thought key 'c0_think' has no English text"},
      {E, c0, 8, "question key 'c0_q' has no English text"}}},
    {"interface_texts",
     {{E, "Languages/Other/local_en.txt", 1, "the game shows 1 interface text with no English text here: dress_free"},
      {W, "Languages/Other/local_en.txt", 1, "the pack has no Turkish interface texts (Languages/Other/local_tr.txt)"},
      {W, "Languages/Other/local_ar.txt", 1,
       "2 plural forms the game uses have no Arabic text here (the \"other\" form is shown in place): "
       "chapter_price.two, chapter_price.many"},
      {W, "Languages/Other/local_de.txt", 1, "1 key catalogs/chapter_menu.json uses has no German text here"},
      {W, "catalogs/chapter_menu.json", 4, "'Plain title' has no interface text in Languages/Other/local_en.txt"}}},
    {"interface_wide",
     {{E, "Languages/Other/local_en.txt", 4, "an interface catalogue knows only"},
      {E, "Languages/Other/local_en.txt", 5, "an interface catalogue knows only"}}},
    // layout (measured with the approximate metrics here: half the font size a character)
    {"layout",
     {{W, "Languages/chapter1/local_de.txt", 1, "5 keys chapters/chapter0.json uses have no German text"},
      {W, "Languages/chapter1/local_de.txt", 4,
       "the speech line 'c0_hello': the word 'Rindfleischetikettierungsgesetz!' is wider than the speech bubble"},
      {E, "Languages/chapter1/local_de.txt", 10,
       "the narrator line 'c0_end' overflows its narrator box: at size 36 it takes 4 rows, the box holds 3"},
      {E, "Languages/chapter2/local_en.txt", 13,
       "the chat message 'c1_sms_long' overflows its own message bubble: at size 30 it takes 5 rows, the box holds 4"},
      {E, "Languages/chapter2/local_en.txt", 19,
       "the call line 'c1_call_long' overflows its second caller's line box: at size 30 it takes 4 rows, the box holds 3"}}},
    // A label with best fit is measured at the size it shrinks to, inside its frame's padding:
    // the long narrator line fits at a smaller size, the thought not even at the smallest.
    {"best_fit",
     {{E, en0, 7, "the thought 'c0_think' overflows its thought bubble: at size 20 it takes 10 rows, the box holds 6"}}},
    // ranges: each field just outside its range (the others just inside)
    {"ranges",
     {{E, c0, 4, "MoveVertical is -10.5, outside its range -10 to 10"},
      {E, c0, 4, "Zoom is 5.5, outside its range 0 to 5"},
      {E, c0, 5, "SpeedZoom is 6, outside its range 0.1 to 5"},
      {E, c0, 6, "BlurHeight is -1, outside its range 0 to 2000"},
      {E, c0, 6, "BlurY is -1001, outside its range -1000 to 1000"},
      {E, c0, 7, "EnteringObjectHeight is 499, outside its range 500 to 2000"},
      {E, c0, 8, "EnteringObjectX is 2001, outside its range -2000 to 2000"},
      {E, c0, 12, "textDialogPosition is -101, outside its range -100 to 100"},
      {E, c0, 13, "pointerRotation is 100.5, outside its range -100 to 100"},
      {E, c0, 14, "naratorVerticalPosition is 149, outside its range 150 to 2000"}}},
    // money
    {"all_priced",
     {{E, c0, 4, "every answer of this choice costs Diamonds"},
      {E, c0, 1, "the chapter's end cannot be reached without spending Diamonds (reading without spending stops at the choice in part 0)"}}},
    {"negative_price", {{E, c0, 5, "a negative price"}}},
    {"paid_end",
     {{E, c1, 6, "every answer of this choice costs Diamonds"},
      {E, c1, 1, "cannot be reached without spending Diamonds (reading without spending stops at the choice in part 1)"}}},
};

// The fixtures depend on this: a finding in the base pack itself could turn up in the cases above
// as one too many.
TEST(Storylint, BasePackIsClean) {
    const Findings findings = lint({"base"});
    EXPECT_TRUE(findings.empty()) << describe(findings);
}

// The bundled demo pack, laid out with the real fonts: nothing to say, as `storylint --strict`
// wants it: every line fits its box and every text is there in every language the pack has a
// file for, the interface's ten included.
TEST(Storylint, DemoPackIsClean) {
    resetProcessState();
    AuthoringPack pack({fs::path(SG_SOURCE_DIR) / "content"}, std::make_unique<SdlTextMetrics>());
    Findings findings;
    lintPack(pack, findings);
    resetProcessState();
    EXPECT_TRUE(findings.empty()) << describe(findings);
    // A pack whose chapters were not found could also be without findings, so at least one must
    // have loaded.
    EXPECT_GT(pack.chapters.size(), 0u);
}

TEST(Storylint, RealFontsNameTheCharactersNoFontDraws) {
    resetProcessState();
    AuthoringPack pack({packs / "base", packs / "glyphs"}, std::make_unique<SdlTextMetrics>());
    Findings findings;
    lintPack(pack, findings);
    resetProcessState();
    ASSERT_EQ(findings.all().size(), 1u) << describe(findings);
    const Finding& f = findings.all().front();
    EXPECT_EQ(f.file, en0);
    EXPECT_EQ(f.line, 4);
    EXPECT_EQ(f.check, Check::Layout);
    // The bytes E4 B8 AD carry the bits 4, 0x38 and 0x2D, and 4 << 12 | 0x38 << 6 | 0x2D = 0x4E2D.
    // The message is compared whole.
    EXPECT_EQ(f.message, "no font draws '\xe4\xb8\xad' (U+4E2D) of the speech line 'c0_hello'");
}

// Arabic lines are measured as the game draws them, joined: a narrator line that fits its box
// that way is not reported, even where its letters one by one (as a left-to-right renderer
// drew them) would not have fitted; one that does not fit is reported with the rows it takes.
TEST(Storylint, ArabicLinesAreMeasuredJoinedAsTheyAreDrawn) {
    const std::string city = "\xD8\xA7\xD9\x84\xD9\x85\xD8\xAF\xD9\x8A\xD9\x86\xD8\xA9";  // "المدينة"
    // Joins the word with single blanks. It has 7 letters of 2 bytes each, so lineOf(3) is 23
    // characters in 44 bytes; the font size below is chosen by utf8Length of the line, not by its
    // size in bytes.
    auto lineOf = [&](int words) {
        std::string line = city;
        for (int i = 1; i < words; ++i) line += " " + city;
        return line;
    };
    // Lints the base pack with an Arabic catalogue holding only this line, then sets the same line
    // on the stage's NormalText label to learn the rows it takes joined, the rows it takes letter
    // by letter, and how many the box holds. The three numbers come out through the pointers,
    // which are left unwritten when the pack has no stage or no such label.
    auto lintWith = [&](const std::string& endLine, std::size_t* rowsShaped, std::size_t* rowsLetterByLetter, int* holds) {
        test::TempDir arabic;
        // The entry must end with an empty line: without one the catalogue does not store it.
        arabic.write("Languages/chapter1/local_ar.txt", "msgid \"c0_end\"\nmsgstr \"" + endLine + "\"\n\n");
        resetProcessState();
        AuthoringPack pack({packs / "base", arabic.path()}, std::make_unique<SdlTextMetrics>());
        Findings findings;
        lintPack(pack, findings);
        if (pack.stage && pack.stage->NormalText) {
            Text& label = *pack.stage->NormalText;
            label.text = endLine;
            label.fontSize = MainManager::lineFontSize(true, utf8Length(endLine));
            *rowsShaped = label.rows().size();
            *holds = static_cast<int>(label.gameObject().rectTransform()->size().y / (label.lineHeight() * label.lineSpacing));
            // The joined count has to be read before this call, since rows() gives the
            // letter-by-letter count after it.
            label.markDrawingOrder();
            *rowsLetterByLetter = label.rows().size();
        }
        resetProcessState();
        return findings;
    };
    // The longest line that fits joined but not letter by letter.
    int fits = 0;
    std::size_t shaped = 0, apart = 0;
    int holds = 0;
    // Searches for the line instead of fixing its length, as the rows depend on the fonts. The
    // first line that overflows even when joined ends the search, and fits keeps the last length
    // that fits joined but not apart. With a box of 3 rows, a line of 3 rows joined and 4 apart is
    // taken, and one of 4 rows joined stops the loop.
    for (int words = 2; words < 60; ++words) {
        // If lintWith writes nothing, the zeros make both comparisons false, fits stays 0 and the
        // assertion after the loop reports it.
        std::size_t s = 0, a = 0;
        int h = 0;
        lintWith(lineOf(words), &s, &a, &h);
        if (static_cast<int>(s) > h) break;
        if (static_cast<int>(a) > h) fits = words, shaped = s, apart = a, holds = h;
    }
    ASSERT_GT(fits, 0) << "no line fits joined but not letter by letter";
    // Only overflow messages are looked for, as a catalogue with a single entry can bring other
    // findings about the keys it lacks.
    const Findings fitting = lintWith(lineOf(fits), &shaped, &apart, &holds);
    EXPECT_TRUE(std::none_of(fitting.all().begin(), fitting.all().end(),
                             [](const Finding& f) { return f.message.find("overflows") != std::string::npos; }))
        << describe(fitting);
    const std::string tooLong = lineOf(fits * 3);
    const Findings overflowing = lintWith(tooLong, &shaped, &apart, &holds);
    // The call just above filled shaped and holds again, so the message carries the numbers of the
    // long line. It is compared whole: another size, row count or box height in rows fails the
    // test.
    const std::string message = "the narrator line 'c0_end' overflows its narrator box: at size " +
                                std::to_string(MainManager::lineFontSize(true, utf8Length(tooLong))) + " it takes " +
                                std::to_string(shaped) + " rows, the box holds " + std::to_string(holds);
    EXPECT_TRUE(std::any_of(overflowing.all().begin(), overflowing.all().end(),
                            [&](const Finding& f) { return f.message == message; }))
        << message << "\n" << describe(overflowing);
}

TEST(Storylint, ReportsEachPlantedFault) {
    for (const LintCase& c : cases) {
        SCOPED_TRACE(c.fixture);
        const Findings findings = lint({"base", c.fixture});
        // The size check catches findings that nobody listed, the search after it those that are
        // absent or at another place. Their order does not matter. Both are EXPECT checks, so a
        // failing case does not keep the next ones from running.
        EXPECT_EQ(findings.all().size(), c.expected.size()) << describe(findings);
        for (const Expected& e : c.expected) {
            const bool found = std::any_of(findings.all().begin(), findings.all().end(), [&](const Finding& f) {
                return f.severity == e.severity && f.file == e.file && f.line == e.line &&
                       f.message.find(e.text) != std::string::npos;
            });
            EXPECT_TRUE(found) << "missing: " << e.file << ":" << e.line << ": " << e.text << "\ngot:\n"
                               << describe(findings);
        }
    }
}

// Metrics whose fonts draw Latin-1 only, each character half the font size wide.
class Latin1Metrics final : public TextMetrics {
public:
    // The direction is not passed on, so left-to-right and right-to-left text measure the same
    // here.
    [[nodiscard]] float width(std::string_view utf8, int fontSize, std::string_view font, TextDirection) const override {
        return approximate_.width(utf8, fontSize, font);
    }
    [[nodiscard]] float lineHeight(int fontSize, std::string_view font) const override {
        return approximate_.lineHeight(fontSize, font);
    }
    // Reads the text character by character and returns the code points above 0xFF, each once, in
    // the order they first appear. The font name is ignored, so the answer is the same for every
    // font. Text without such characters gives an empty list.
    [[nodiscard]] std::vector<std::uint32_t> missingCharacters(std::string_view utf8, std::string_view) const override {
        std::vector<std::uint32_t> missing;
        for (std::size_t i = 0; i < utf8.size();) {
            const auto lead = static_cast<unsigned char>(utf8[i]);
            // The first byte alone sets the length: below 0x80 one byte, below 0xE0 two, below
            // 0xF0 three, else four. The text must therefore be well-formed UTF-8.
            const std::size_t n = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // The mask keeps the bits of the first byte that belong to the character: 5, 4 or 3 of
            // them for 2, 3 or 4 bytes. The snowman is E2 98 83: E2 & 0x0F = 2, then 2 << 6 | 0x18
            // = 0x98, then 0x98 << 6 | 0x03 = 0x2603.
            std::uint32_t c = n == 1 ? lead : lead & (0x3F >> (n - 1));
            // The bound on i + k stops the read when a character is cut off at the end of the
            // text; i += n then ends the outer loop.
            for (std::size_t k = 1; k < n && i + k < utf8.size(); ++k)
                c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
            // A Latin-1 letter can take two bytes and still pass: C3 A9 gives 3 << 6 | 0x29 =
            // 0xE9, which is not above 0xFF.
            if (c > 0xFF && std::find(missing.begin(), missing.end(), c) == missing.end()) missing.push_back(c);
            i += n;
        }
        return missing;
    }

private:
    ApproximateTextMetrics approximate_;
};

// The same two packs are linted twice, first with fonts that lack the snowman and then with the
// default metrics, which shows that the finding comes from the metrics and not from the text
// alone.
TEST(Storylint, NamesTheCharactersNoFontDraws) {
    const std::vector<fs::path> dirs{packs / "base", packs / "undrawable"};
    {
        resetProcessState();
        AuthoringPack pack(dirs, std::make_unique<Latin1Metrics>());
        Findings findings;
        lintPack(pack, findings);
        resetProcessState();
        ASSERT_EQ(findings.all().size(), 1u) << describe(findings);
        const Finding& f = findings.all().front();
        EXPECT_EQ(f.check, Check::Layout);
        EXPECT_EQ(f.file, en0);
        EXPECT_EQ(f.line, 4);
        // The snowman is named, the Latin-1 letter beside it is not.
        EXPECT_EQ(f.message, "no font draws '\u2603' (U+2603) of the speech line 'c0_hello'");
    }
    // Metrics that draw everything find nothing to say about the same text.
    EXPECT_TRUE(lint({"base", "undrawable"}).empty());
}

}  // namespace
}  // namespace sg
