// The two catalogues: which file is read, fallbacks, the "_LNG" representatives, the
// interface catalogue's life across scenes, and refused language codes.

#include <gtest/gtest.h>

#include "services/language_codes.h"
#include "services/text_manager.h"
#include "services/tx_loc.h"
#include "tests/services/text_fixture.h"

namespace sg::test {
namespace {

// Checks both text catalogues by writing language files into a temporary pack, starting an engine
// on it and reading texts back by key. TextManager serves the chapter texts from a folder picked
// by chapterPosition, TxtUIMng the interface texts from Languages/Other. Both are reached through
// static members, so the fixture resets the process state before and after a test. Preferences
// meant for the start are set before startEngine, which moves their store into the engine.
class ChapterCatalogue : public TextFixture {};

TEST_F(ChapterCatalogue, ReadsTheFileOfChapterPositionPlusOne) {
    pack.write("Languages/chapter1/local_en.txt", catalogue({{"c0_hello", "Hello (chapter index 0)"}}));
    pack.write("Languages/chapter4/local_de.txt", catalogue({{"c3_hello", "Hallo (Kapitel 3)"}}));
    startEngine();
    TextManager::chapterPosition = 0;
    EXPECT_TRUE(TextManager::LoadLanguage("local_en"));
    EXPECT_EQ(TextManager::GetText("c0_hello"), "Hello (chapter index 0)");
    TextManager::chapterPosition = 3;
    EXPECT_TRUE(TextManager::LoadLanguage("local_de"));
    EXPECT_EQ(TextManager::GetText("c3_hello"), "Hallo (Kapitel 3)");
    // Each load empties the table first: chapter 0's entry is gone.
    EXPECT_EQ(TextManager::GetText("c0_hello"), "c0_hello");
}

TEST_F(ChapterCatalogue, AMissingFileKeepsTheEntriesAndNoFileNameClearsThem) {
    pack.write("Languages/chapter1/local_en.txt", catalogue({{"k", "English"}}));
    startEngine();
    EXPECT_EQ(TextManager::textTable, nullptr);
    EXPECT_EQ(TextManager::GetText("k"), "k");
    ASSERT_TRUE(TextManager::LoadLanguage("local_en"));
    // No French file exists, so the load reports false and leaves the English table in place.
    EXPECT_FALSE(TextManager::LoadLanguage("local_fr"));
    EXPECT_EQ(TextManager::GetText("k"), "English");
    // No name at all also returns false, but it drops the table, so lookups give the key again.
    EXPECT_FALSE(TextManager::LoadLanguage(std::nullopt));
    EXPECT_EQ(TextManager::textTable, nullptr);
    EXPECT_EQ(TextManager::GetText("k"), "k");
}

TEST_F(ChapterCatalogue, SetLanguageFallsBackToEnglish) {
    pack.write("Languages/chapter1/local_en.txt", catalogue({{"k", "English"}}));
    pack.write("Languages/chapter1/local_de.txt", catalogue({{"k", "Deutsch"}}));
    startEngine();
    // chapterPosition is not set in this test; after the reset it selects the folder chapter1.
    TextManager::SetLanguage("local_de");
    EXPECT_EQ(TextManager::GetText("k"), "Deutsch");
    TextManager::SetLanguage("local_fr");  // no French file for this chapter
    EXPECT_EQ(TextManager::GetText("k"), "English");
}

TEST_F(ChapterCatalogue, WithoutEvenAnEnglishFileThePreviousEntriesStay) {
    pack.write("Languages/chapter1/local_de.txt", catalogue({{"k", "Deutsch"}}));
    startEngine();
    TextManager::SetLanguage("local_de");
    TextManager::chapterPosition = 1;  // chapter2 has no files at all
    // Neither the German nor the English file exists for this chapter, so nothing replaces the
    // table and the earlier chapter's text is still shown.
    TextManager::SetLanguage("local_de");
    EXPECT_EQ(TextManager::GetText("k"), "Deutsch");
}

TEST_F(ChapterCatalogue, OpenChapterUsesTheSelectedLanguage) {
    pack.write("Languages/chapter3/local_en.txt", catalogue({{"k", "English"}}));
    pack.write("Languages/chapter3/local_tr.txt", catalogue({{"k", "Türkçe"}}));
    // Written before startEngine, so it lands in the store the engine takes over.
    prefs().setString("SelectedLanguage", "tr");
    startEngine();
    TextManager::openChapter(2);
    EXPECT_EQ(TextManager::chapterPosition, 2);
    EXPECT_EQ(TextManager::GetText("k"), "Türkçe");
    PrefsManager::setSelectedLanguage("pl");  // a language without a file for the chapter
    TextManager::openChapter(2);
    EXPECT_EQ(TextManager::GetText("k"), "English");
}

TEST_F(ChapterCatalogue, RefusesLanguageCodesThatAreNotOneOfTheTen) {
    pack.write("Languages/chapter1/local_en.txt", catalogue({{"k", "English"}}));
    // Files that a crafted code would reach if it were used in the path.
    pack.write("Languages/chapter1/local_xx.txt", catalogue({{"k", "crafted"}}));
    // Put into the path as it stands, the code "en/../../secret" would give
    // Languages/chapter1/local_en/../../secret.txt, which resolves to this file.
    pack.write("Languages/secret.txt", catalogue({{"k", "outside the chapter folder"}}));
    startEngine();
    for (const char* code : {"xx", "EN", "", "../secret", "en/../../secret", "de ", "ar\n", "e\\n"}) {
        SCOPED_TRACE(code);
        // Cleared for each code, so that one code's warning cannot satisfy the check for the next.
        warnings.clear();
        PrefsManager::setSelectedLanguage(code);
        TextManager::openChapter(0);
        EXPECT_EQ(TextManager::GetText("k"), "English");
        EXPECT_TRUE(warned("unknown language code"));
    }
    // File names given directly are held to the same rule.
    warnings.clear();
    EXPECT_FALSE(TextManager::LoadLanguage("../secret"));
    // local_xx.txt does exist in the pack, so false here comes from the rule on names and not from
    // a missing file.
    EXPECT_FALSE(TextManager::LoadLanguage("local_xx"));
    EXPECT_TRUE(warned("refused"));
    EXPECT_EQ(TextManager::GetText("k"), "English");
}

TEST_F(ChapterCatalogue, InstanceIsMadeInTheCurrentSceneAndGoesWithIt) {
    startEngine();
    engine->scenes().registerScene("A", [](Scene& s, std::string&) {
        s.createRoot("A");
        return true;
    });
    engine->scenes().loadScene("A");
    frames(1);
    TextManager* first = TextManager::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject().name(), "_LNG");
    EXPECT_EQ(first->gameObject().scene(), engine->scenes().activeScene());
    EXPECT_EQ(TextManager::Instance(), first);
    engine->scenes().loadScene("A");
    frames(1);
    // The old object went with its scene. This has to be checked before GetInstance, which makes a
    // new one, and `first` must not be followed from here on.
    EXPECT_FALSE(TextManager::instance);
    TextManager* second = TextManager::GetInstance();
    ASSERT_NE(second, nullptr);
    // A comparison with `first` would prove nothing, since a new object may take the freed
    // address; the scene is checked instead.
    EXPECT_EQ(second->gameObject().scene(), engine->scenes().activeScene());
}

// The same fixture under a name of its own, so that the interface catalogue's tests form a
// separate suite.
class InterfaceCatalogue : public TextFixture {};

TEST_F(InterfaceCatalogue, ReadsLanguagesOtherWithTheSingleBlankFormsOnly) {
    pack.write("Languages/Other/local_fr.txt", "msgid \"k\"\nmsgstr \"Bonjour\"\n\nmsgid  \"w\"\nmsgstr  \"x\"\n");
    startEngine();
    EXPECT_TRUE(TxtUIMng::LoadLanguage("local_fr"));
    // The empty line stores Bonjour. The two lines with double blanks are then other lines here:
    // the first replaces that text and the second is joined to it with a line feed. There is no
    // line feed at the end, as no empty line follows them.
    EXPECT_EQ(TxtUIMng::GetText("k"), "msgid  \"w\"\nmsgstr  \"x\"");
    EXPECT_EQ(TxtUIMng::GetText("w"), "w");
}

TEST_F(InterfaceCatalogue, SetLanguageRecordsTheDeviceLanguageOrEnglish) {
    pack.write("Languages/Other/local_en.txt", catalogue({{"k", "English"}}));
    pack.write("Languages/Other/local_ru.txt", catalogue({{"k", "Русский"}}));
    prefs().setString("Language", "ru");
    startEngine();
    TxtUIMng::SetLanguage("local_ru");
    EXPECT_EQ(TxtUIMng::GetText("k"), "Русский");
    EXPECT_EQ(TxtUIMng::CurrectLanguage, "ru");
    TxtUIMng::SetLanguage("local_it");
    EXPECT_EQ(TxtUIMng::GetText("k"), "English");
    // The fallback is what gets recorded: "en", although the preference was set to "ru" and
    // Italian was asked for.
    EXPECT_EQ(TxtUIMng::CurrectLanguage, "en");
}

TEST_F(InterfaceCatalogue, TheFirstOneLoadsTheDeviceLanguageAndOutlivesScenes) {
    pack.write("Languages/Other/local_en.txt", catalogue({{"k", "English"}}));
    pack.write("Languages/Other/local_es.txt", catalogue({{"k", "Español"}}));
    prefs().setString("Language", "es");
    startEngine();
    engine->scenes().registerScene("A", [](Scene& s, std::string&) {
        // An authored TxtUIMng, as a scene may carry one.
        s.createRoot("Texts").addComponent<TxtUIMng>();
        s.createRoot("After");
        return true;
    });
    engine->scenes().loadScene("A");
    frames(1);
    TxtUIMng* first = TxtUIMng::Instance1.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(TxtUIMng::GetText("k"), "Español");
    EXPECT_EQ(first->gameObject().scene(), &engine->scenes().persistentScene());
    // The root after the one that moved away still came to life.
    EXPECT_TRUE(engine->scenes().activeScene()->findRoot("After")->activeInHierarchy());

    // The same scene again, with a TxtUIMng of its own, while the first one lives on in the
    // persistent scene.
    engine->scenes().loadScene("A");
    frames(1);
    EXPECT_EQ(TxtUIMng::Instance1.get(), first);
    // The second scene's own TxtUIMng removed its object.
    EXPECT_EQ(engine->scenes().activeScene()->findRoot("Texts"), nullptr);
    // This time the root ahead of it was removed instead of moved, and "After" must still be
    // activated.
    EXPECT_TRUE(engine->scenes().activeScene()->findRoot("After")->activeInHierarchy());
    EXPECT_EQ(TxtUIMng::Instance(), first);
}

TEST_F(InterfaceCatalogue, MadeOnDemandBeforeAnySceneIsUp) {
    pack.write("Languages/Other/local_en.txt", catalogue({{"k", "English"}}));
    prefs().setString("Language", "<script>");
    startEngine();
    // No frame has been stepped yet, so the catalogue must be loaded within this call. The stored
    // code is not one of the ten, which leads to the English file.
    TxtUIMng* made = TxtUIMng::Instance();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(TxtUIMng::Instance1.get(), made);
    EXPECT_EQ(TxtUIMng::GetText("k"), "English");
    EXPECT_TRUE(warned("unknown language code"));
}

TEST(LanguageCodes, OnlyTheTenCodes) {
    for (std::string_view code : languageCodes) {
        EXPECT_TRUE(isLanguageCode(code));
        EXPECT_TRUE(isCatalogueFileName("local_" + std::string(code)));
    }
    for (const char* code : {"", "EN", "en ", "e", "eng", "xx", "zh", ".."}) EXPECT_FALSE(isLanguageCode(code));
    // The explicit length keeps the NUL in the view. Built from the bare literal, it would end at
    // the NUL and be the valid code "en".
    EXPECT_FALSE(isLanguageCode(std::string_view("en\0", 3)));
    // Near misses on each side of the rule: a catalogue file name is exactly "local_" and one of
    // the codes, without extension, folder or anything after it.
    for (const char* name : {"local_", "local_EN", "local_en.txt", "local_en/../x", "de", "Local_de", "local_de_"})
        EXPECT_FALSE(isCatalogueFileName(name)) << name;
}

}  // namespace
}  // namespace sg::test
