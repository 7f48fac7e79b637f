// Opening a chapter of the bundled pack loads its texts in the selected language, with the
// English file for a language that has none; the interface speaks the device language. The
// bundled catalogues are complete: every chapter in German and Arabic, the interface in all ten
// languages with each plural form a language counts with.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>

#include <nlohmann/json.hpp>

#include "app/game.h"
#include "platform/headless/headless_driver.h"
#include "services/interface_keys.h"
#include "services/language_codes.h"
#include "services/plural_rules.h"
#include "services/text_catalogue.h"
#include "services/text_manager.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

// Boots the whole game on the bundled content with an in-memory preference store. The game owns
// the clock through its engine setup, so `clock` is a borrowed pointer that is valid only while
// `game` lives.
class BundledChapterTexts : public ::testing::Test {
protected:
    // `selected` is stored as the language of the chapter texts and `device` as that of the
    // interface, so a test can set the two apart. Calling it again needs a TearDown() first.
    void boot(std::optional<int> chapter, const std::string& selected, const std::string& device) {
        EngineSetup setup;
        setup.packs = {std::filesystem::path(SG_SOURCE_DIR) / "content"};
        auto store = makeMemoryPreferenceStore();
        // Marks the skin as already chosen, so that the chapter starts without asking for one.
        store->setInt("mainCharacterSkinSelected", 1);
        store->setString("SelectedLanguage", selected);
        store->setString("Language", device);
        setup.prefs = std::move(store);
        auto simulated = std::make_unique<SimulatedClock>(fixedStart());
        clock = simulated.get();
        setup.clock = std::move(simulated);
        game = std::make_unique<Game>(std::move(setup));
        driver = std::make_unique<HeadlessDriver>(game->engine(), *clock);
        game->boot(chapter);
        driver->frames(1);
    }
    void TearDown() override {
        // The driver works on the game's engine and clock, so it has to go before the game that
        // owns them.
        driver.reset();
        game.reset();
    }
    SimulatedClock* clock = nullptr;
    std::unique_ptr<Game> game;
    std::unique_ptr<HeadlessDriver> driver;
};

TEST_F(BundledChapterTexts, ChapterZeroInGerman) {
    boot(0, "de", "de");
    EXPECT_EQ(TextManager::chapterPosition, 0);
    EXPECT_EQ(TextManager::GetText("c0_arrive"), "Das ist es also. Erster Tag bei Halden & Rowe, und ich bin sogar zu früh.");
    EXPECT_EQ(TextManager::GetText("c0_narrator_evening"),
              "Am Abend war die Stadt golden geworden, und das Dach war der letzte ruhige Ort.\n"
              "Destiny hatte ihren ersten Tag überstanden.");
    EXPECT_EQ(TxtUIMng::GetText("tap_to_continue"), "Tippen, um fortzufahren");
    EXPECT_EQ(TxtUIMng::CurrectLanguage, "de");
}

TEST_F(BundledChapterTexts, ALanguageWithoutChapterFileFallsBackToEnglish) {
    // Both languages are French, yet only the chapter text falls back: the chapter and the
    // interface look for their files independently.
    boot(0, "fr", "fr");
    EXPECT_EQ(TextManager::GetText("c0_arrive"), "So this is it. First day at Halden & Rowe, and I'm actually early.");
    // The interface has French.
    EXPECT_EQ(TxtUIMng::GetText("tap_to_continue"), "Touche pour continuer");
}

TEST_F(BundledChapterTexts, ATamperedStoredLanguageCountsAsEnglish) {
    // The selected language is a relative path to another chapter's German file, and the device
    // language is a valid code but for its line break. Neither may be trimmed or followed to a
    // German text, so both lookups must give English.
    boot(0, "../../chapter1/local_de", "de\n");
    EXPECT_EQ(TextManager::GetText("c0_arrive"), "So this is it. First day at Halden & Rowe, and I'm actually early.");
    EXPECT_EQ(TxtUIMng::GetText("tap_to_continue"), "Tap to continue");
}

TEST_F(BundledChapterTexts, EveryStoryKeyOfChapterZeroHasItsTextInTheThreeLanguages) {
    const std::vector<std::string> keys = {"c0_arrive", "c0_narrator_first_day", "c0_sophia_hello", "c0_destiny_reply",
                                           "c0_narrator_evening", "Destiny", "Sophia"};
    std::map<std::string, std::string> english;
    // English comes first because its texts are collected in `english` and the two later rounds
    // compare against them.
    for (const char* code : {"en", "de", "ar"}) {
        SCOPED_TRACE(code);
        boot(0, code, "en");
        ASSERT_NE(TextManager::textTable, nullptr);
        for (const auto& key : keys) {
            // Asks the table itself, since a lookup that answers a missing key with the key would
            // hide the gap: the result would be neither empty nor equal to the English text.
            ASSERT_TRUE(TextManager::textTable->contains(key)) << key;
            EXPECT_FALSE(TextManager::textTable->at(key).empty()) << key;
            if (std::string(code) == "en") {
                english[key] = TextManager::GetText(key);
            } else if (key.starts_with("c0_")) {
                EXPECT_NE(TextManager::GetText(key), english[key]) << key;
            }
        }
        // Ends this language's game before the next boot. The framework calls TearDown() once more
        // after the test, which then finds both pointers empty and does nothing.
        TearDown();
    }
}

// A file that cannot be loaded gives an empty table instead of an error, and the size checks of
// the caller then fail.
TextTable catalogueAt(const Resources& resources, const std::string& path) {
    TextTable table;
    if (auto text = resources.loadText(path)) parseCatalogue(*text, CatalogueKind::Chapter, table);
    return table;
}

bool hasArabicLetter(std::string_view text) {
    // U+0600 to U+06FF: UTF-8 lead bytes D8 to DB.
    return std::any_of(text.begin(), text.end(), [](char c) {
        // Where char is signed, the byte D8 reads as -40 and would fail the comparison, hence the
        // cast. Continuation bytes lie between 80 and BF, so none of them is mistaken for a lead
        // byte.
        const auto b = static_cast<unsigned char>(c);
        return b >= 0xD8 && b <= 0xDB;
    });
}

// Every chapter of the demo is told in German and Arabic too: each key of its English file has a
// text of its own in both (the story's lines in German are never the English ones, and every
// Arabic text is written in Arabic letters), and neither file has keys the English one lacks.
TEST(BundledChapterCatalogues, EveryChapterHasEveryTextInGermanAndArabic) {
    const auto pack = std::filesystem::path(SG_SOURCE_DIR) / "content";
    Resources resources({pack});
    std::ifstream in(pack / "catalogs/chapters.json");
    const auto chapters = nlohmann::json::parse(in)["Prefabs"].size();
    // Pins the count, so a catalogue that lost its entries cannot pass by leaving the loop below
    // with nothing to check.
    ASSERT_EQ(chapters, 5u);
    // The folders count from 1, from chapter1 to chapter5.
    for (std::size_t n = 1; n <= chapters; ++n) {
        const std::string folder = "Languages/chapter" + std::to_string(n) + "/";
        SCOPED_TRACE(folder);
        const TextTable english = catalogueAt(resources, folder + "local_en");
        ASSERT_GT(english.size(), 50u);
        for (const char* language : {"de", "ar"}) {
            SCOPED_TRACE(language);
            const TextTable table = catalogueAt(resources, folder + "local_" + language);
            // Equal sizes, together with every English key being found below, prove that the
            // translation has no key of its own.
            EXPECT_EQ(table.size(), english.size());
            for (const auto& [key, text] : english) {
                auto it = table.find(key);
                // An assertion that ends the test, because the checks after it dereference the
                // iterator.
                ASSERT_TRUE(it != table.end() && !it->second.empty()) << key;
                if (std::string_view(language) == "ar") {
                    EXPECT_TRUE(hasArabicLetter(it->second)) << key << ": " << it->second;
                } else if (key.size() > 3 && key[0] == 'c' && std::isdigit(static_cast<unsigned char>(key[1]))) {
                    EXPECT_NE(it->second, text) << key << " is English";
                }
            }
        }
    }
}

// A counted text's entry ("chapter_price.few"): its key and form; none for a plain key.
std::optional<std::pair<std::string, std::string>> formEntry(const std::string& key) {
    // Splits at the last dot: "chapter_price.few" gives "chapter_price" and "few". A key whose
    // ending names no plural form counts as plain, dot included.
    const auto dot = key.rfind('.');
    if (dot == std::string::npos) return std::nullopt;
    const std::string form = key.substr(dot + 1);
    for (PluralForm f : {PluralForm::Zero, PluralForm::One, PluralForm::Two, PluralForm::Few, PluralForm::Many,
                         PluralForm::Other})
        if (pluralFormName(f) == form) return std::pair(key.substr(0, dot), form);
    return std::nullopt;
}

TEST(BundledInterfaceTexts, EveryLanguageHasEveryTextOfTheEnglishFileInEachFormItCounts) {
    Resources resources({std::filesystem::path(SG_SOURCE_DIR) / "content"});
    TextTable english;
    parseCatalogue(*resources.loadText("Languages/Other/local_en"), CatalogueKind::Interface, english);
    std::set<std::string> plain, counted;
    for (const auto& [key, text] : english) {
        // Several forms of one text collapse into a single entry, so "chapter_price.one" and
        // "chapter_price.other" both leave just "chapter_price" in `counted`.
        if (auto entry = formEntry(key)) counted.insert(entry->first);
        else plain.insert(key);
    }
    ASSERT_GT(plain.size(), 80u);
    // The keys the code asks for must exist in English in the right kind: a counted key found only
    // as a plain text fails, and so does the reverse.
    for (const auto& code : interfaceKey::codeKeys)
        EXPECT_TRUE(code.counted ? counted.contains(std::string(code.key)) : plain.contains(std::string(code.key)))
            << code.key << " is shown by the game";
    for (std::string_view language : languageCodes) {
        SCOPED_TRACE(language);
        auto text = resources.loadText("Languages/Other/local_" + std::string(language));
        ASSERT_TRUE(text);
        TextTable table;
        parseCatalogue(*text, CatalogueKind::Interface, table);
        // The presence test comes first because at() throws on a missing key; an empty text counts
        // as missing.
        const auto has = [&](const std::string& key) { return table.contains(key) && !table.at(key).empty(); };
        for (const auto& key : plain) EXPECT_TRUE(has(key)) << key;
        // The forms come from the language and not from the English file, so a language with more
        // plural forms must bring entries for which English has no counterpart.
        const auto forms = pluralFormsOf(language);
        for (const auto& key : counted)
            for (PluralForm form : forms) EXPECT_TRUE(has(key + "." + std::string(pluralFormName(form)))) << key;
        // The reverse direction: no entry may be left over, whether its key is unknown to English
        // or its form is one the language does not use.
        for (const auto& [key, value] : table) {
            if (auto entry = formEntry(key)) {
                EXPECT_TRUE(counted.contains(entry->first)) << key << ": English does not count with it";
                EXPECT_TRUE(std::any_of(forms.begin(), forms.end(),
                                        [&](PluralForm f) { return pluralFormName(f) == entry->second; }))
                    << key << ": a form whole numbers never take here";
            } else {
                EXPECT_TRUE(plain.contains(key)) << key << ": English has no such text";
            }
        }
    }
}

}  // namespace
}  // namespace sg::test
