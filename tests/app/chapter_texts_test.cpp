// Opening a chapter of the bundled pack loads its texts in the selected language, with the
// English file for a language that has none; the interface speaks the device language.

#include <gtest/gtest.h>

#include "app/game.h"
#include "platform/headless/headless_driver.h"
#include "services/language_codes.h"
#include "services/text_catalogue.h"
#include "services/text_manager.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

class BundledChapterTexts : public ::testing::Test {
protected:
    void boot(std::optional<int> chapter, const std::string& selected, const std::string& device) {
        EngineSetup setup;
        setup.packs = {std::filesystem::path(SG_SOURCE_DIR) / "content"};
        auto store = makeMemoryPreferenceStore();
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
    boot(0, "fr", "fr");
    EXPECT_EQ(TextManager::GetText("c0_arrive"), "So this is it. First day at Halden & Rowe, and I'm actually early.");
    // The interface has French.
    EXPECT_EQ(TxtUIMng::GetText("tap_to_continue"), "Touche pour continuer");
}

TEST_F(BundledChapterTexts, ATamperedStoredLanguageCountsAsEnglish) {
    boot(0, "../../chapter1/local_de", "de\n");
    EXPECT_EQ(TextManager::GetText("c0_arrive"), "So this is it. First day at Halden & Rowe, and I'm actually early.");
    EXPECT_EQ(TxtUIMng::GetText("tap_to_continue"), "Tap to continue");
}

TEST_F(BundledChapterTexts, EveryStoryKeyOfChapterZeroHasItsTextInTheThreeLanguages) {
    const std::vector<std::string> keys = {"c0_arrive", "c0_narrator_first_day", "c0_sophia_hello", "c0_destiny_reply",
                                           "c0_narrator_evening", "Destiny", "Sophia"};
    std::map<std::string, std::string> english;
    for (const char* code : {"en", "de", "ar"}) {
        SCOPED_TRACE(code);
        boot(0, code, "en");
        ASSERT_NE(TextManager::textTable, nullptr);
        for (const auto& key : keys) {
            ASSERT_TRUE(TextManager::textTable->contains(key)) << key;
            EXPECT_FALSE(TextManager::textTable->at(key).empty()) << key;
            if (std::string(code) == "en") {
                english[key] = TextManager::GetText(key);
            } else if (key.starts_with("c0_")) {
                EXPECT_NE(TextManager::GetText(key), english[key]) << key;
            }
        }
        TearDown();
    }
}

TEST(BundledInterfaceTexts, AllTenLanguagesHaveEveryKeyOfTheEnglishFile) {
    const auto folder = std::filesystem::path(SG_SOURCE_DIR) / "content/Languages/Other";
    Resources resources({folder.parent_path().parent_path()});
    TextTable english;
    parseCatalogue(*resources.loadText("Languages/Other/local_en"), CatalogueKind::Interface, english);
    ASSERT_GT(english.size(), 40u);
    for (std::string_view code : languageCodes) {
        SCOPED_TRACE(code);
        auto text = resources.loadText("Languages/Other/local_" + std::string(code));
        ASSERT_TRUE(text);
        TextTable table;
        parseCatalogue(*text, CatalogueKind::Interface, table);
        EXPECT_EQ(table.size(), english.size());
        for (const auto& [key, value] : english) {
            ASSERT_TRUE(table.contains(key)) << key;
            EXPECT_FALSE(table.at(key).empty()) << key;
        }
    }
}

}  // namespace
}  // namespace sg::test
