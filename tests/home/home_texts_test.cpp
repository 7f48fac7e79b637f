// The home screen's own texts in the device language: the daily reward's day headings with the
// number where the language puts it, the drawer header's title on each of its screens, and the
// about screen's game name and version.

#include <gtest/gtest.h>

#include "services/arabic_shaping.h"
#include "services/game_settings.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

struct TextsCase {
    const char* language;
    std::string dayOne, daySeven;
    std::vector<std::string> titles;  // the header on the menu, languages, community, about screens
    std::string gameName;
};

class HomeTexts : public HomeFixture, public ::testing::WithParamInterface<TextsCase> {
protected:
    // A label of a right-to-left language is shown in drawing order, one row here.
    std::string shown(const std::string& text) const {
        return std::string(GetParam().language) == "ar" ? shapeArabicForDisplay(text, {true, false}) : text;
    }
};

TEST_P(HomeTexts, DayHeadingsDrawerTitlesAndTheAboutScreen) {
    const TextsCase& c = GetParam();
    pendingStore->setString("Language", c.language);
    pendingStore->setString("OldDate", "");  // a first run: the daily reward comes up
    start();
    toHome();
    run("wait 1.2");
    EXPECT_EQ(label("@HomeManager.DailyRewardDialog/#1/#1"), shown(c.dayOne));
    EXPECT_EQ(label("@HomeManager.DailyRewardDialog/#7/#1"), shown(c.daySeven));
    run("tap @HomeManager.DailyRewardDialog/#9\nwait 2");

    const std::string title = "Shell/SettingsHeader/Title";
    run("tap Shell/Bar/Menu\nframes 3");
    EXPECT_EQ(label(title), shown(c.titles[0]));
    const char* rows[] = {"Language", "Community", "About"};
    for (std::size_t k = 0; k < 3; ++k) {
        run(std::string("tap Shell/Screens/Menu/") + rows[k] + "\nframes 3");
        EXPECT_EQ(label(title), shown(c.titles[k + 1])) << rows[k];
        if (k == 2) {
            EXPECT_EQ(label("Shell/Screens/About/Title"), shown(c.gameName));
            EXPECT_NE(label("Shell/Screens/About/Version").find(GameSettings::current.gameVersion()), std::string::npos)
                << label("Shell/Screens/About/Version");
        }
        run("tap Shell/SettingsHeader/Back\nframes 3");
        EXPECT_EQ(label(title), shown(c.titles[0])) << "back on the menu after " << rows[k];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Languages, HomeTexts,
    ::testing::Values(
        TextsCase{"en", "Day 1", "Day 7", {"Settings", "Language", "Community", "About"}, "Blueprints of the Heart"},
        TextsCase{"de", "Tag 1", "Tag 7", {"Einstellungen", "Sprache", "Community", "Über das Spiel"}, "Baupläne des Herzens"},
        TextsCase{"tr", "1. Gün", "7. Gün", {"Ayarlar", "Dil", "Topluluk", "Hakkında"}, "Kalbin Planları"},
        // "اليوم 1"; the settings, "اللغة", "المجتمع", "حول اللعبة"; "مخططات القلب".
        TextsCase{"ar",
                  "\u0627\u0644\u064a\u0648\u0645 1",
                  "\u0627\u0644\u064a\u0648\u0645 7",
                  {"\u0627\u0644\u0625\u0639\u062f\u0627\u062f\u0627\u062a", "\u0627\u0644\u0644\u063a\u0629",
                   "\u0627\u0644\u0645\u062c\u062a\u0645\u0639",
                   "\u062d\u0648\u0644 \u0627\u0644\u0644\u0639\u0628\u0629"},
                  "\u0645\u062e\u0637\u0637\u0627\u062a \u0627\u0644\u0642\u0644\u0628"}),
    [](const auto& info) { return std::string(info.param.language); });

class AboutScreen : public HomeFixture {
protected:
    std::string version() {
        start();
        toHome();
        run("tap Shell/Bar/Menu\ntap Shell/Screens/Menu/About\nframes 2");
        return label("Shell/Screens/About/Version");
    }
};

TEST_F(AboutScreen, ShowsThePacksVersion) {
    pack.write("game.json", R"({"splashTime": 1, "version": "2.4.1"})");
    EXPECT_EQ(version(), "Version 2.4.1");
}

TEST_F(AboutScreen, WithoutOneTheBuildsVersion) {
    const std::string shown = version();
    ASSERT_TRUE(shown.starts_with("Version ")) << shown;
    const std::string number = shown.substr(8);
    EXPECT_FALSE(number.empty());
    EXPECT_EQ(number.find_first_not_of("0123456789."), std::string::npos) << number;
}

}  // namespace
}  // namespace sg::test
