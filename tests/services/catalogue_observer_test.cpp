// The catalogue parser tells an observer what it made of each line: one report per line, in
// order, with the same effect on the table as a parse without an observer.

#include <gtest/gtest.h>

#include <map>

#include "services/text_catalogue.h"

namespace sg {
namespace {

using E = CatalogueLineEffect;

struct Seen {
    std::size_t number;
    E effect;
    std::string key, text;
    bool prefixOnly;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> observe(std::string_view file, CatalogueKind kind, TextTable& table) {
    std::vector<Seen> seen;
    parseCatalogue(file, kind, table, [&](const CatalogueLine& l) {
        seen.push_back({l.number, l.effect, std::string(l.key), std::string(l.text), l.prefixOnly});
    });
    return seen;
}

TEST(CatalogueObserver, ReportsEveryLineWithItsEffect) {
    const std::string file =
        "skipped\r\n"                  // 1
        "msgid \"k\"\n"                // 2
        "msgstr \"\"\n"                // 3
        "\n"                           // 4 stores k -> ""
        "A\n"                          // 5 replaces: k -> A
        "B\r"                          // 6 appends: k -> A\nB
        "msgid \"k\"\n"                // 7
        "msgstr \"two\"\n"             // 8
        "\n"                           // 9 k is stored: removed, still pending
        "\n"                           // 10 stores k -> two
        "msgid \"\n"                   // 11 the prefix alone
        "msgstr \"end\"";              // 12 never stored
    TextTable table;
    const auto seen = observe(file, CatalogueKind::Chapter, table);
    const std::vector<Seen> expected{
        {1, E::Skipped, "", "", false},        {2, E::Key, "k", "k", false},
        {3, E::Text, "k", "", false},          {4, E::Stored, "k", "", false},
        {5, E::Replaced, "k", "A", false},     {6, E::Appended, "k", "A\nB", false},
        {7, E::Key, "k", "k", false},          {8, E::Text, "k", "two", false},
        {9, E::RemovedRepeat, "k", "two", false}, {10, E::Stored, "k", "two", false},
        {11, E::Key, "", "", true},            {12, E::Text, "", "end", false},
        {13, E::Unstored, "", "end", false},
    };
    EXPECT_EQ(seen, expected);

    TextTable plain;
    parseCatalogue(file, CatalogueKind::Chapter, plain);
    using Entries = std::map<std::string, std::string>;
    EXPECT_EQ(Entries(table.begin(), table.end()), Entries(plain.begin(), plain.end()));
    EXPECT_EQ(table.at("k"), "two");
}

TEST(CatalogueObserver, WideFormsAreOtherLinesOfAnInterfaceCatalogue) {
    TextTable table;
    const auto seen = observe("msgid \"k\"\nmsgstr \"v\"\n\nmsgid  \"w\"\n", CatalogueKind::Interface, table);
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[3].effect, E::Replaced);
    EXPECT_EQ(seen[3].key, "k");
    EXPECT_EQ(table.at("k"), "msgid  \"w\"");
}

}  // namespace
}  // namespace sg
