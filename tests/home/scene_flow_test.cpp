// The four-scene flow: the splash with its bar and held home load, the home screen, a chapter
// opened behind the loading dialog, and the two ways back home.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "home/global_controls.h"
#include "home/global_data.h"
#include "home/home_manager.h"
#include "home/splash_script.h"
#include "services/prefs_manager.h"
#include "services/text_manager.h"
#include "story/chapter_manager.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;

// These tests drive the whole app by script through splash, home and chapter, and read back the
// loaded scenes, dialogs, host calls and stored progress. Values in pendingStore are set before
// start(), and toHome() brings the app to the home screen. scenes() lists the scenes loaded since
// the last clearEvents(), so its expected content depends on where a test clears it. Many checks
// sit just before or after a timed step, so the waits in one test add up and cannot be changed
// singly.
class SceneFlow : public HomeFixture {};

TEST_F(SceneFlow, SplashFillsItsBarLoadsHomeHeldAndContinueReleasesIt) {
    start();
    EXPECT_EQ(scenes(), std::vector<std::string>{"Splash"});
    EXPECT_FALSE(active("Shell/Wallet/Header")) << "the splash hides the header";
    // The waits bracket the timed steps: 0.9 s is before the home load is asked for, 1.1 s after
    // it, 1.6 s has the bar more than half full, and by 2.1 s it is full.
    run("wait 0.9");
    EXPECT_FALSE(active("@SplashScript.continueButton"));
    auto* splash = engine().findObjectOfType<SplashScript>();
    ASSERT_NE(splash, nullptr);
    EXPECT_FALSE(splash->asyncOperation) << "the home scene is asked for one second after start";
    run("wait 0.2");
    ASSERT_TRUE(splash->asyncOperation);
    run("wait 0.5");
    EXPECT_EQ(scenes(), std::vector<std::string>{"Splash"}) << "the load is held until continue";
    EXPECT_FALSE(active("@SplashScript.continueButton")) << "the bar is not full yet";
    EXPECT_GT(splash->progressBar->fillAmount, 0.5f);
    EXPECT_LT(splash->progressBar->fillAmount, 1.0f);

    run("wait 0.5");
    EXPECT_TRUE(active("@SplashScript.continueButton"));
    EXPECT_FALSE(active("@SplashScript.progressObject"));
    // Cleared here so that the host calls and scenes below come from the continue tap alone.
    clearEvents();
    run("tap @SplashScript.continueButton\nframes 2");
    EXPECT_THAT(hostCalls(), ElementsAre("ShowStartInterstital()", "ShowBanner(UP)"));
    EXPECT_EQ(scenes(), std::vector<std::string>{"Start"});
    EXPECT_TRUE(active("Shell/Wallet/Header"));
    EXPECT_TRUE(active("Shell/Wallet/Header/#0"));
    EXPECT_TRUE(active("Shell/Bar"));
    EXPECT_EQ(engine().app().targetFrameRate, 120);
}

TEST_F(SceneFlow, ABarThatFillsBeforeTheHomeLoadIsAskedForStillLeadsHome) {
    // The bar takes 0.3 s, well under the one second after which the home scene is normally asked
    // for, so continue can be tapped with no load under way.
    pack.write("game.json", R"({"splashTime": 0.3, "splashStepTime": 0.05})");
    start();
    run("wait 0.5");
    ASSERT_TRUE(active("@SplashScript.continueButton"));
    // This ends about 0.7 s after the start, so the home scene seen next cannot come from the
    // delayed request.
    run("tap @SplashScript.continueButton\nwait 0.2");
    EXPECT_EQ(scenes(), (std::vector<std::string>{"Splash", "Start"}));
    // Passes the one-second mark, where a request still pending would add a second Start to the
    // list.
    run("wait 1");
    EXPECT_EQ(scenes(), (std::vector<std::string>{"Splash", "Start"})) << "the delayed load does not come again";
}

TEST_F(SceneFlow, AChapterOpensBehindTheLoadingDialogAndCloseChapterReturnsWithoutAnOffer) {
    pendingStore->setString("SelectedLanguage", "de");
    pendingStore->setInt("lastClothForChapter0", 3);
    start();
    toHome();
    // One second into loading the bar is still filling. The further 4.5 s below bring it to about
    // 5.5 s, when continue has replaced it.
    run("tap @HomeManager.LastChapter/#5\nwait 0.2\ntap @HomeManager.BuyChapterDialog/#3\nwait 1");
    EXPECT_EQ(scenes().back(), "Start") << "the chapter scene waits for continue";
    EXPECT_FALSE(active("@HomeManager.LoadingDialog/#12")) << "continue shows when the bar is full";
    EXPECT_TRUE(active("@HomeManager.LoadingDialog/#10"));
    run("wait 4.5");
    EXPECT_TRUE(active("@HomeManager.LoadingDialog/#12"));
    EXPECT_FALSE(active("@HomeManager.LoadingDialog/#10"));
    run("tap @HomeManager.LoadingDialog/#12\nframes 2");
    EXPECT_EQ(scenes().back(), "Main");
    EXPECT_EQ(GlobalData::_chapterPosition, 0);
    EXPECT_EQ(TextManager::chapterPosition, 0);
    EXPECT_EQ(PrefsManager::getWardrobe(), 3) << "the chapter's outfit is put on";
    EXPECT_EQ(TextManager::GetText("c0_001_narr").substr(0, 6), "Montag") << "texts in the selected language";
    EXPECT_FALSE(active("Shell/Bar")) << "the chapter closes the bar";

    run("tap story\nwait 0.8");
    // Without this the list would still hold the earlier scenes, and the check for Start alone
    // would fail.
    clearEvents();
    run("tap @MainManager.GoToHomeButton\nwait 0.2");
    EXPECT_EQ(scenes(), std::vector<std::string>{"Start"});
    EXPECT_TRUE(dialogs().empty()) << "no next-chapter offer after closing a chapter";
    EXPECT_TRUE(active("Shell/Bar"));
    EXPECT_FALSE(PrefsManager::isChapterFinished(0));
    EXPECT_FALSE(GlobalData::nextChapterFlag);
}

TEST_F(SceneFlow, TheLoadingDotsStepWhileTheBarFillsAndGiveWayWithTheBarToContinue) {
    start();
    toHome();
    // Which of the four dots is lit (shows the first dot's picture at the start), -1 for none or
    // more than one.
    GameObject* first = find("@HomeManager.LoadingDialog/#6");
    ASSERT_NE(first, nullptr);
    // Taken before the dialog opens, while the first dot still has its starting picture. Later the
    // dots are told apart by comparing sprite paths with this one.
    const std::string lit = first->getComponent<Image>()->sprite.path();
    // Gives the index of the lit dot from 0 to 3. A missing dot or image also gives -1, so a
    // broken lookup cannot pass for a step.
    auto litDot = [&] {
        int found = -1;
        for (int k = 0; k < 4; ++k) {
            GameObject* dot = find("@HomeManager.LoadingDialog/#" + std::to_string(6 + k));
            Image* image = dot ? dot->getComponent<Image>() : nullptr;
            if (!image) return -1;
            if (image->sprite.path() != lit) continue;
            if (found >= 0) return -1;
            found = k;
        }
        return found;
    };
    run("tap @HomeManager.LastChapter/#5\nwait 0.2\ntap @HomeManager.BuyChapterDialog/#3\nframes 1");
    std::vector<int> seen;
    // Samples at 0, 0.25, 0.5, 0.75 and 1 s. Four dots at a quarter second each make a round of
    // one second, so the fifth sample is dot 0 again.
    for (int step = 0; step < 5; ++step) {
        seen.push_back(litDot());
        run("wait 0.25");
    }
    EXPECT_THAT(seen, ElementsAre(0, 1, 2, 3, 0)) << "one dot lit at a time, a step each quarter second";
    // Together with the five waits in the loop this makes 5.25 s, enough for the bar to fill.
    run("wait 4");
    EXPECT_TRUE(active("@HomeManager.LoadingDialog/#12"));
    // Children 4 to 9 include the four dots, which are 6 to 9.
    for (int k = 4; k <= 9; ++k) EXPECT_FALSE(active("@HomeManager.LoadingDialog/#" + std::to_string(k))) << k;

    // Opened again, the dialog starts from its loading state.
    run("tap @HomeManager.LoadingDialog/#12\nframes 2\ntap story\nwait 0.8\ntap @MainManager.GoToHomeButton\nwait 0.5");
    // The way into the chapter can lead through either dialog, so the script names the button of
    // both.
    run("tap @HomeManager.LastChapter/#5\nwait 0.2\ntap? @HomeManager.BuyChapterDialog/#3\ntap? @HomeManager.ChapterStartDialog/#3\nframes 1");
    EXPECT_FALSE(active("@HomeManager.LoadingDialog/#12"));
    for (int k = 4; k <= 10; ++k) EXPECT_TRUE(active("@HomeManager.LoadingDialog/#" + std::to_string(k))) << k;
}

// With a chapter number start() goes directly to the chapter scene, so Main is the only scene
// loaded. The position, texts and outfit that the home screen would have prepared must still be
// set.
TEST_F(SceneFlow, StartingStraightIntoAChapterOpensItAsTheHomeScreenWould) {
    pendingStore->setString("SelectedLanguage", "de");
    pendingStore->setInt("lastClothForChapter0", 5);  // chapter 1 has none: the one before counts
    start(1);
    EXPECT_EQ(scenes(), std::vector<std::string>{"Main"});
    EXPECT_EQ(GlobalData::_chapterPosition, 1);
    EXPECT_EQ(TextManager::chapterPosition, 1);
    EXPECT_EQ(PrefsManager::getWardrobe(), 5);
    EXPECT_EQ(ChapterManager::Chapter, 1);
    EXPECT_FALSE(active("Shell/Bar")) << "the chapter closes the shell's bar";
    EXPECT_TRUE(active("Shell/Wallet/Header"));
}

TEST_F(SceneFlow, FinishingAChapterReturnsHomeWithTheNextChapterOffered) {
    pendingStore->setInt("isRewardedForChapter0", 1);
    start(0);
    run("wait 0.5\nplay 10\nwait 0.2");
    EXPECT_EQ(scenes(), (std::vector<std::string>{"Main", "Start"}));
    EXPECT_THAT(dialogs(), ElementsAre("BuyChapterDialog+"));
    EXPECT_EQ(label("@HomeManager.BuyChapterDialog/#11"), "Chapter 2");
    EXPECT_FALSE(GlobalData::nextChapterFlag) << "the offer consumes the flag";
    EXPECT_TRUE(PrefsManager::isChapterFinished(0));
    EXPECT_FALSE(PrefsManager::isChapterLocked(1));
    EXPECT_FALSE(active("@HomeManager.ListOfChapters#1/#4")) << "the home screen shows chapter 2 without its padlock";
    // Only the next chapter is opened: index 1 loses its padlock while index 2 keeps it.
    EXPECT_TRUE(active("@HomeManager.ListOfChapters#2/#4"));
}

TEST_F(SceneFlow, DrawerBackClosesFromTheMenuAndReturnsToTheMenuFromASubScreen) {
    start();
    toHome();
    run("tap Shell/Bar/Menu");
    EXPECT_TRUE(active("Shell/SettingsHeader"));
    EXPECT_TRUE(active("Shell/Screens/Menu"));
    run("tap Shell/Screens/Menu/Language");
    EXPECT_TRUE(active("Shell/Screens/Languages"));
    EXPECT_FALSE(active("Shell/Screens/Menu"));
    run("tap Shell/SettingsHeader/Back");
    EXPECT_TRUE(active("Shell/Screens/Menu"));
    EXPECT_FALSE(active("Shell/Screens/Languages"));
    run("tap Shell/SettingsHeader/Back");
    // The second Back must leave no drawer screen open, so all four are checked and not just the
    // menu.
    for (const char* screen : {"Menu", "Languages", "Community", "About"})
        EXPECT_FALSE(active(std::string("Shell/Screens/") + screen)) << screen;
    EXPECT_FALSE(active("Shell/SettingsHeader"));
    EXPECT_TRUE(active("Shell/Wallet/Header"));

    // The drawer works only while the app is in its home state.
    GlobalData::_currentAppState = AppState::Chapter;
    run("tap Shell/Bar/Menu");
    EXPECT_FALSE(active("Shell/Screens/Menu"));
}

TEST_F(SceneFlow, LanguagesShowTheStoredChoiceAndStoreANewOne) {
    start();
    toHome();
    // Draws the ten language rows as a string, x where the row's mark is active and a dot
    // elsewhere, so one comparison shows both a missing mark and a second one.
    auto marks = [this] {
        std::string out;
        for (int k = 0; k < 10; ++k) out += active("Shell/Screens/Languages/List/#" + std::to_string(k) + "/#0") ? "x" : ".";
        return out;
    };
    run("tap Shell/Bar/Menu\ntap Shell/Screens/Menu/Language");
    EXPECT_EQ(marks(), "x.........") << "first launch: English";
    // Row 8 is the ninth in the list, hence the x in the ninth place below.
    run("tap Shell/Screens/Languages/List/#8");
    EXPECT_EQ(marks(), "........x.");
    EXPECT_EQ(store().getString("SelectedLanguage", ""), "ru");
    // The choice is stored under SelectedLanguage, apart from the device language key, which must
    // not change with it.
    EXPECT_EQ(PrefsManager::readString(PrefsManager::languageKey, "en"), "en") << "the device language stays";
}

TEST_F(SceneFlow, PrivacyPageOpensTheSettingsAddress) {
    start();
    toHome();
    run("tap Shell/Bar/Menu\ntap Shell/Screens/Menu/Privacy");
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://storygame.example/privacy"});
}

}  // namespace
}  // namespace sg::test
