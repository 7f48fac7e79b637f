// The catalogue line parser against its rules, one table of small files.

#include <gtest/gtest.h>

#include <map>

#include "services/text_catalogue.h"

namespace sg {
namespace {

// Parses small catalogue texts held in memory and compares the resulting table with the exact one
// each rule should give. A row pairs a file with a catalogue kind, since the two kinds differ in
// the forms of key and text line they accept. The first test gives each row an empty table; the
// second starts from a filled one to show that parsing adds to it. The lookup test needs no
// parser: it reads hand-made tables and checks when the key itself comes back.
struct ParserCase {
    const char* name;
    CatalogueKind kind;
    std::string file;
    std::map<std::string, std::string> expected;  // the whole table after parsing
};

const CatalogueKind chapter = CatalogueKind::Chapter;
const CatalogueKind ui = CatalogueKind::Interface;

// A pair is stored by the line that follows it, normally the empty one, so a file that stops after
// its msgstr line loses that pair. Storing a key the table already holds removes the entry instead
// and leaves the new pair waiting: with k = one stored and k = two read, the first empty line
// gives {} and the second gives {k: two}. Once a pair is stored, a further other line replaces its
// text, which is how a second empty line turns Hello into an empty text.
const std::vector<ParserCase> parserCases = {
    {"normal entry", chapter, "msgid \"k\"\nmsgstr \"Hello\"\n\n", {{"k", "Hello"}}},
    {"two entries", ui, "msgid \"a\"\nmsgstr \"A\"\n\nmsgid \"b\"\nmsgstr \"B\"\n\n", {{"a", "A"}, {"b", "B"}}},
    {"multi-line text ends at the next key line", chapter,
     "msgid \"K1\"\nmsgstr \"\"\n\nA\nB\nmsgid \"K2\"\nmsgstr \"T2\"\n\n", {{"K1", "A\nB"}, {"K2", "T2"}}},
    {"a second empty line empties the entry", chapter, "msgid \"k\"\nmsgstr \"Hello\"\n\n\n", {{"k", ""}}},
    {"an other line after an entry replaces its text", ui, "msgid \"k\"\nmsgstr \"Hello\"\n\nBye\n",
     {{"k", "Bye"}}},
    {"a repeated key removes the earlier entry", chapter,
     "msgid \"k\"\nmsgstr \"one\"\n\nmsgid \"k\"\nmsgstr \"two\"\n\n", {}},
    {"a repeated key is stored by the next other line", chapter,
     "msgid \"k\"\nmsgstr \"one\"\n\nmsgid \"k\"\nmsgstr \"two\"\n\n\n", {{"k", "two"}}},
    {"the interface catalogue treats a repeated key alike", ui,
     "msgid \"k\"\nmsgstr \"one\"\n\nmsgid \"k\"\nmsgstr \"two\"\n\n\n", {{"k", "two"}}},
    {"wide forms in the chapter catalogue", chapter, "msgid  \"k\"\nmsgstr  \"Hi\"\n\n", {{"k", "Hi"}}},
    {"wide forms are other lines in the interface catalogue", ui,
     "msgid \"k\"\nmsgstr \"Hi\"\n\nmsgid  \"w\"\nmsgstr  \"Wide\"\n\n",
     {{"k", "msgid  \"w\"\nmsgstr  \"Wide\"\n"}}},
    {"an entry at the end of the file is not stored", chapter, "msgid \"a\"\nmsgstr \"A\"\n\nmsgid \"b\"\nmsgstr \"B\"",
     {{"a", "A"}}},
    {"a final line feed does not store it either", chapter, "msgid \"a\"\nmsgstr \"A\"\n", {}},
    {"the empty key", ui, "msgid \"\"\nmsgstr \"empty key\"\n\n", {{"", "empty key"}}},
    {"backslash-n stays two characters", chapter, "msgid \"k\"\nmsgstr \"a\\nb \\\"q\\\"\"\n\n",
     {{"k", "a\\nb \\\"q\\\""}}},
    {"CR line ends", chapter, "msgid \"k\"\rmsgstr \"v\"\r\r", {{"k", "v"}}},
    {"CRLF line ends", chapter, "msgid \"k\"\r\nmsgstr \"v\"\r\n\r\nmsgid \"j\"\r\nmsgstr \"w\"\r\n\r\n",
     {{"k", "v"}, {"j", "w"}}},
    {"mixed line ends", ui, "msgid \"k\"\r\nmsgstr \"\"\n\rA\r\nB\rmsgid \"j\"\nmsgstr \"w\"\r\r",
     {{"k", "A\nB"}, {"j", "w"}}},
    {"the last character is dropped whatever it is", chapter, "msgid \"key!\nmsgstr \"text?\n\n", {{"key", "text"}}},
    {"the last character is a whole UTF-8 character", chapter, "msgid \"k\"\nmsgstr \"Grüß\n\n", {{"k", "Grü"}}},
    {"a line that is only a prefix has empty content", chapter, "msgid \"\nmsgstr \"\n\n", {{"", ""}}},
    {"a key line one character longer than its prefix", chapter, "msgid \"x\nmsgstr \"y\n\n", {{"", ""}}},
    {"lines before the first key line are skipped", chapter, "# comment\nmsgstr \"orphan\"\n\nmsgid \"k\"\nmsgstr \"v\"\n\n",
     {{"k", "v"}}},
    {"a key line followed by an other line takes the line", chapter, "msgid \"k\"\nplain\n", {{"k", "plain"}}},
    {"a key line takes the pending joined text", chapter,
     "msgid \"a\"\nmsgstr \"\"\n\nL1\nL2\nmsgid \"b\"\n\n", {{"a", "L1\nL2"}, {"b", "L1\nL2"}}},
    {"prefixes are case-sensitive and need the start of the line", ui,
     "msgid \"k\"\nMsgstr \"no\"\n msgstr \"no\"\nmsgstr \"yes\"\n\n", {{"k", "yes"}}},
    {"Arabic and Cyrillic texts", chapter,
     "msgid \"ar\"\nmsgstr \"\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7\"\n\nmsgid \"ru\"\nmsgstr \"\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82\"\n\n",
     {{"ar", "\xd9\x85\xd8\xb1\xd8\xad\xd8\xa8\xd8\xa7"}, {"ru", "\xd0\x9f\xd1\x80\xd0\xb8\xd0\xb2\xd0\xb5\xd1\x82"}}},
    {"an empty file", chapter, "", {}},
};

TEST(CatalogueParser, FollowsTheLineRules) {
    for (const ParserCase& c : parserCases) {
        SCOPED_TRACE(c.name);
        // A fresh table for each row, because entries left from the row before would set off the
        // repeated-key rule.
        TextTable table;
        parseCatalogue(c.file, c.kind, table);
        // Comparing whole maps makes an entry too many fail as surely as a missing one.
        const std::map<std::string, std::string> got(table.begin(), table.end());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(CatalogueParser, AddsToWhatTheTableHolds) {
    TextTable table{{"old", "kept"}, {"k", "replaced"}};
    parseCatalogue("msgid \"k\"\nmsgstr \"new\"\n\n", CatalogueKind::Chapter, table);
    // "k" was there already: the repeated-key rule removes it and the pair stays pending.
    EXPECT_EQ(table.count("k"), 0u);
    // The file does not name this key, so it shows that the parser leaves clearing to its caller.
    EXPECT_EQ(table.at("old"), "kept");
}

TEST(CatalogueLookup, FallsBackToTheKey) {
    const TextTable table{{"k", "text"}, {"empty", ""}, {"", "for the empty key"}};
    EXPECT_EQ(lookupText(&table, "k"), "text");
    // An empty text counts as no text, so the key is shown.
    EXPECT_EQ(lookupText(&table, "empty"), "empty");
    EXPECT_EQ(lookupText(&table, "missing"), "missing");
    // The empty key is looked up like the others; getting "" here would mean the fallback had been
    // taken.
    EXPECT_EQ(lookupText(&table, ""), "for the empty key");
    EXPECT_EQ(lookupText(nullptr, "k"), "k");
    const TextTable none;
    EXPECT_EQ(lookupText(&none, ""), "");
}

}  // namespace
}  // namespace sg
