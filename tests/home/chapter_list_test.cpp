// The home screen's chapter list: what a tap on a tile leads to in each chapter state, the
// detail dialog's sale for a Key, the continue panel, and the list's rows of two.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "home/global_data.h"
#include "home/home_manager.h"
#include "home/value_manager.h"
#include "platform/ui.h"
#include "services/prefs_manager.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;

// Drives the home screen by script commands and checks which dialogs open, what their labels say
// and what happens to the Keys and stored progress. Tests first put preferences into pendingStore
// and any replaced catalogs into pack, then call start() and toHome(), and only then tap. Taps on
// tiles go through tapTile(), which scrolls the tile into view, and dialogs() gives the openings
// and closings recorded since clearEvents(). Chapters are indexed from 0 in paths and preference
// keys but from 1 in the headings.
class ChapterList : public HomeFixture {
protected:
    // A tile is tapped where the list shows it: scrolled into its viewport first, as a player
    // would (the list clips, and takes no taps on, what lies outside it).
    void tapTile(int c) {
        showTile(c);
        run("tap @HomeManager.ListOfChapters#" + std::to_string(c) + "/#5\nwait 0.1");
    }
    // Moves the list's content just far enough to bring the tile inside the viewport, with y
    // growing upwards. A tile whose bottom is at 40 under a viewport starting at 100 gives dy =
    // 60; one whose top is 30 above the viewport's gives dy = -30. A tile already inside gives 0.
    // The frame at the end runs before any tap.
    void showTile(int c) {
        GameObject* tile = find("@HomeManager.ListOfChapters#" + std::to_string(c));
        GameObject* list = find("Canvas/ChapterList");
        ScrollRect* scroll = list ? list->getComponent<ScrollRect>() : nullptr;
        if (!tile || !scroll || !scroll->content) return;
        const Rect t = tile->rectTransform()->worldRect(), v = list->rectTransform()->worldRect();
        float dy = 0;
        if (t.y < v.y) dy = v.y - t.y;
        else if (t.y + t.height > v.y + v.height) dy = v.y + v.height - (t.y + t.height);
        scroll->content->anchoredPosition.y += dy;
        run("frames 1");
    }
    void tapAction() { run("tap @HomeManager.BuyChapterDialog/#3\nwait 0.1"); }
    // Which of the detail dialog's marks show: price group, coming soon, first chapter.
    std::string marks() {
        std::string out;
        // The price mark needs all three of its objects active. Each mark adds its own word, so
        // comparing the whole string also shows that the other marks are absent: "first" alone
        // means neither price nor soon.
        out += active("@HomeManager.BuyChapterDialog/#4") && active("@HomeManager.BuyChapterDialog/#6") &&
                       active("@HomeManager.BuyChapterDialog/#7")
                   ? "price "
                   : "";
        out += active("@HomeManager.BuyChapterDialog/#10") ? "soon " : "";
        out += active("@HomeManager.BuyChapterDialog/#12") ? "first" : "";
        return out;
    }
};

// One row of the table: the preferences and test flag to start from, the chapter index to tap, and
// the dialog that must follow.
struct StateCase {
    const char* name;
    std::vector<std::pair<const char*, int>> stored;
    bool unlockAll;
    int chapter;
    std::vector<std::string> dialogsAfterTap;
    std::string heading;  // of the dialog that opened
};

class ChapterStates : public ChapterList, public ::testing::WithParamInterface<StateCase> {};

TEST_P(ChapterStates, TileTapLeadsToItsDialog) {
    const StateCase& c = GetParam();
    for (const auto& [key, value] : c.stored) pendingStore->setInt(key, value);
    start();
    // The flag is shared by the whole process, so each row sets it, false included, rather than
    // inherit the value of an earlier one.
    GlobalData::unlockAllChaptersForTest = c.unlockAll;
    toHome();
    // Drops what start-up recorded, so that dialogs() lists only what the tap causes.
    clearEvents();
    tapTile(c.chapter);
    EXPECT_EQ(dialogs(), c.dialogsAfterTap);
    // An entry is the dialog's name and a sign, + for opened and - for closed. Cutting the last
    // character turns "InfoDialog+" into "InfoDialog". front() needs a row with at least one
    // expected dialog.
    const std::string opened = c.dialogsAfterTap.front().substr(0, c.dialogsAfterTap.front().size() - 1);
    const std::string headingPath = opened == "BuyChapterDialog"     ? "@HomeManager.BuyChapterDialog/#11"
                                    : opened == "ChapterStartDialog" ? "@HomeManager.ChapterStartDialog/#6"
                                                                     : "@HomeManager.InfoDialog/#0/#0";
    EXPECT_EQ(label(headingPath), c.heading);
}

// ChapterLockedN holds 1 when chapter N is unlocked, despite its name. With the flag off, a locked
// index 2 asks for the previous chapter while a locked index 5 says it is coming soon. The last
// lambda names the cases, and gtest accepts only letters, digits and underscores there.
INSTANTIATE_TEST_SUITE_P(
    Table, ChapterStates,
    ::testing::Values(
        StateCase{"FreshInstallFirstChapter", {}, true, 0, {"BuyChapterDialog+"}, "Chapter 1"},
        StateCase{"FirstChapterOpenedBefore", {{"FirstOpenFirstChapter", 0}}, true, 0, {"ChapterStartDialog+"},
                  "Chapter 1/6"},
        StateCase{"LockedWithTheTestFlagIsForSale", {}, true, 2, {"BuyChapterDialog+"}, "Chapter 3"},
        StateCase{"LockedWithoutTheTestFlag", {}, false, 2, {"InfoDialog+"},
                  "Complete the previous chapter to unlock the next one."},
        StateCase{"LockedFromIndexFiveIsComingSoon", {}, false, 5, {"InfoDialog+"}, "Coming soon"},
        StateCase{"UnlockedNotBought", {{"ChapterLocked1", 1}}, false, 1, {"BuyChapterDialog+"}, "Chapter 2"},
        StateCase{"Bought", {{"ChapterLocked1", 1}, {"BuyedChapter_1", 1}}, false, 1, {"ChapterStartDialog+"},
                  "Chapter 2/6"},
        StateCase{"Finished", {{"ChapterLocked1", 1}, {"BuyedChapter_1", 1}, {"isChapterFinished1", 1}}, false, 1,
                  {"ChapterStartDialog+"}, "Chapter 2/6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChapterList, FirstChapterDetailShowsItsMarkStartsFreeAndIsShownOnlyOnce) {
    start();
    toHome();
    tapTile(0);
    EXPECT_EQ(marks(), "first");
    // Opening the detail dialog is enough to clear the flag; the action button has not been tapped
    // yet.
    EXPECT_FALSE(PrefsManager::isFirstOpenFirstChapter());
    EXPECT_EQ(label("@HomeManager.BuyChapterDialog/#8"), "A New Page");
    tapAction();
    EXPECT_TRUE(active("@HomeManager.LoadingDialog"));
    // 2 is the number of Keys before the tap, so nothing was taken.
    EXPECT_EQ(ValueManager::Keys, 2) << "the first chapter is free";
}

struct KeyCase {
    const char* name;
    int keys;
    bool spends;
};

class KeysForAChapter : public ChapterList, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeysForAChapter, TheActionSpendsAKeyOrOpensTheWait) {
    pendingStore->setInt("ChapterLocked1", 1);
    // ValueManager::Keys is kept under the key TicketsCount.
    pendingStore->setInt("TicketsCount", GetParam().keys);
    start();
    toHome();
    tapTile(1);
    EXPECT_EQ(marks(), "price ");
    clearEvents();
    tapAction();
    if (GetParam().spends) {
        // With one Key the purchase leaves 0, so the last Key can be spent too.
        EXPECT_EQ(ValueManager::Keys, GetParam().keys - 1);
        EXPECT_TRUE(PrefsManager::isBuyedChapter(1));
        EXPECT_THAT(dialogs(), ElementsAre("LoadingDialog+"));
    } else {
        EXPECT_EQ(ValueManager::Keys, 0);
        EXPECT_FALSE(PrefsManager::isBuyedChapter(1));
        EXPECT_THAT(dialogs(), ElementsAre("TimerDialog+"));
        EXPECT_TRUE(events->of("wallet").empty()) << "nothing is spent";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KeysForAChapter,
                         ::testing::Values(KeyCase{"NoKey", 0, false}, KeyCase{"OneKey", 1, true},
                                           KeyCase{"TwoKeys", 2, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ChapterList, ADialogOpenedForAnotherChapterSellsOnlyThatOne) {
    start();
    toHome();
    tapTile(1);
    // The same dialog is closed and then opened for another chapter. Had it kept index 1, the
    // action would sell chapter 1 instead of chapter 2.
    run("tap @HomeManager.BuyChapterDialog/#2");
    EXPECT_FALSE(active("@HomeManager.BuyChapterDialog"));
    tapTile(2);
    tapAction();
    EXPECT_EQ(ValueManager::Keys, 1);
    EXPECT_FALSE(PrefsManager::isBuyedChapter(1));
    EXPECT_TRUE(PrefsManager::isBuyedChapter(2));
}

TEST_F(ChapterList, TheComingSoonEntryShowsOnlyItsMarkAndItsActionCloses) {
    start();
    toHome();
    // With the test flag off, a locked index 5 gives the InfoDialog instead, as the table above
    // shows; here the tile opens the detail dialog.
    tapTile(5);
    EXPECT_EQ(marks(), "soon ");
    EXPECT_EQ(label("@HomeManager.BuyChapterDialog/#11"), "Chapter 6");
    clearEvents();
    tapAction();
    EXPECT_THAT(dialogs(), ElementsAre("BuyChapterDialog-"));
    EXPECT_EQ(ValueManager::Keys, 2);
    EXPECT_FALSE(PrefsManager::isBuyedChapter(5));
}

TEST_F(ChapterList, AChapterWithoutContentSaysComingSoonAndTakesNoKey) {
    // Only indexes 0 to 2 have a chapter, while the menu still has a tile for index 3. The tile
    // therefore opens its detail dialog, and the missing content shows only when the action is
    // tapped, before a Key is taken.
    pack.write("catalogs/chapters.json", R"({"type": "ChapterSciptable", "Prefabs": [
        {"Prefabb": "chapters/chapter0.json"}, {"Prefabb": "chapters/chapter1.json"}, {"Prefabb": "chapters/chapter2.json"}]})");
    start();
    toHome();
    tapTile(3);
    clearEvents();
    tapAction();
    EXPECT_THAT(dialogs(), ElementsAre("InfoDialog+"));
    EXPECT_EQ(label("@HomeManager.InfoDialog/#0/#0"), "Coming soon");
    EXPECT_EQ(ValueManager::Keys, 2);
    EXPECT_FALSE(PrefsManager::isBuyedChapter(3));
}

TEST_F(ChapterList, TilesShowPicturesTitlesAndLockMarks) {
    pendingStore->setInt("ChapterLocked1", 1);
    start();
    toHome();
    auto* home = HomeManager::instance.get();
    ASSERT_NE(home, nullptr);
    ASSERT_EQ(home->ListOfChapters.size(), 6u);
    std::string locks;
    // Builds one character per tile, so a failure shows the whole row of locks at once. Chapter 1
    // is unlocked by the stored key and chapter 0 needs none, which gives "--LLLL".
    for (int i = 0; i < 6; ++i) locks += active("@HomeManager.ListOfChapters#" + std::to_string(i) + "/#4") ? "L" : "-";
    EXPECT_EQ(locks, "--LLLL");
    EXPECT_EQ(label("@HomeManager.ListOfChapters#1/#3"), "The Pitch");
    auto* picture = find("@HomeManager.ListOfChapters#4/#0/#0")->getComponent<Image>();
    ASSERT_TRUE(picture->sprite);
    EXPECT_EQ(picture->sprite.path(), "images/ui/tile_chapter4.svg");
    // Two tiles a row, in the left and right halves, rows stacked from the top.
    auto centre = [&](int i) { return find("@HomeManager.ListOfChapters#" + std::to_string(i))->rectTransform()->worldRect().center(); };
    EXPECT_LT(centre(0).x, 360);
    EXPECT_GT(centre(1).x, 360);
    EXPECT_FLOAT_EQ(centre(0).y, centre(1).y);
    // A larger y is higher on the screen, so the first row lies above the second.
    EXPECT_GT(centre(0).y, centre(2).y);
}

TEST_F(ChapterList, AnOddNumberOfEntriesEndsWithAHiddenFiller) {
    pack.write("catalogs/chapter_menu.json", R"({"type": "ChapterMenuItemScriptable", "Items": [
        {"Template": "templates/chapter_tile.json", "Title": "A"}, {"Template": "templates/chapter_tile.json", "Title": "B"},
        {"Template": "templates/chapter_tile.json", "Title": "C"}]})");
    start();
    toHome();
    // Three entries make two rows, and the second holds the third tile and a filler.
    GameObject* rows = HomeManager::instance->Chaptersroot.get();
    ASSERT_EQ(rows->childCount(), 2u);
    GameObject* last = rows->child(1);
    ASSERT_EQ(last->childCount(), 2u);
    EXPECT_EQ(last->child(0), HomeManager::instance->ListOfChapters[2].get());
    GameObject* filler = last->child(1);
    // The filler's children are hidden, not the filler itself, which keeps its place in the right
    // half.
    for (std::size_t k = 0; k <= 5; ++k) EXPECT_FALSE(filler->child(k)->activeSelf()) << "child " << k;
    EXPECT_GT(filler->rectTransform()->worldRect().center().x, 360) << "the lone tile keeps its column";
}

TEST_F(ChapterList, TheContinuePanelShowsTheFurthestUnlockedChapterAndItsProgress) {
    pendingStore->setInt("ChapterLocked1", 1);
    pendingStore->setInt("ChapterLocked2", 1);
    pendingStore->setInt("Part2", 1);
    pendingStore->setInt("ChapterPartsCount2", 4);
    pendingStore->setInt("BuyedChapter_2", 1);
    start();
    toHome();
    auto* panel = HomeManager::instance->LastChapter.get();
    // Part 1 of 4 fills 1 / 4 = 0.25 of the bar.
    EXPECT_FLOAT_EQ(panel->child(3)->getComponent<Image>()->fillAmount, 0.25f);
    EXPECT_EQ(panel->child(0)->child(0)->getComponent<Image>()->sprite.path(), "images/ui/tile_chapter2.svg");
    clearEvents();
    run("tap @HomeManager.LastChapter/#5\nwait 0.1");
    EXPECT_THAT(dialogs(), ElementsAre("ChapterStartDialog+"));
    EXPECT_EQ(label("@HomeManager.ChapterStartDialog/#6"), "Chapter 3/6");
}

TEST_F(ChapterList, TheStartDialogCountsTheChaptersOfTheMenu) {
    pack.write("catalogs/chapter_menu.json", R"({"type": "ChapterMenuItemScriptable", "Items": [
        {"Template": "templates/chapter_tile.json", "Title": "A"}, {"Template": "templates/chapter_tile.json", "Title": "B"},
        {"Template": "templates/chapter_tile.json", "Title": "C"}]})");
    // With the first opening already past, tile 0 leads to the start dialog, whose heading has the
    // total; otherwise the detail dialog would open.
    pendingStore->setInt("FirstOpenFirstChapter", 0);
    start();
    toHome();
    tapTile(0);
    EXPECT_EQ(label("@HomeManager.ChapterStartDialog/#6"), "Chapter 1/3");
}

struct LanguageCase {
    const char* language;
    const char* title;      // chapter 2's tile and detail title
    const char* heading;    // the detail dialog's
    const char* price;      // the Key it costs
    const char* startOf;    // the start dialog's heading for chapter 1
    const char* continued;  // the continue panel's caption
};

class ChapterListInLanguages : public ChapterList, public ::testing::WithParamInterface<LanguageCase> {};

TEST_P(ChapterListInLanguages, TheTilesAndDialogsSpeakTheDeviceLanguage) {
    const LanguageCase& c = GetParam();
    pendingStore->setString("Language", c.language);
    pendingStore->setInt("FirstOpenFirstChapter", 0);
    start();
    toHome();
    EXPECT_EQ(label("@HomeManager.ListOfChapters#1/#3"), c.title);
    EXPECT_EQ(label("@HomeManager.LastChapter/#1"), c.continued);
    tapTile(1);
    EXPECT_EQ(label("@HomeManager.BuyChapterDialog/#8"), c.title);
    EXPECT_EQ(label("@HomeManager.BuyChapterDialog/#11"), c.heading);
    EXPECT_EQ(label("@HomeManager.BuyChapterDialog/#6"), c.price);
    // The detail dialog is closed first, so that the next tile is tapped on the bare list.
    run("tap @HomeManager.BuyChapterDialog/#2\nwait 0.1");
    tapTile(0);
    EXPECT_EQ(label("@HomeManager.ChapterStartDialog/#6"), c.startOf);
}

// The language code doubles as the case name, so a tag with a hyphen would need another name for
// gtest.
INSTANTIATE_TEST_SUITE_P(
    Table, ChapterListInLanguages,
    ::testing::Values(LanguageCase{"en", "The Pitch", "Chapter 2", "1 Key", "Chapter 1/6", "Chapter 1"},
                      LanguageCase{"de", "Die Präsentation", "Kapitel 2", "1 Schlüssel", "Kapitel 1/6", "Kapitel 1"},
                      LanguageCase{"fr", "La présentation", "Chapitre 2", "1 clé", "Chapitre 1/6", "Chapitre 1"},
                      LanguageCase{"ru", "Презентация", "Глава 2", "1 ключ", "Глава 1/6", "Глава 1"}),
    [](const auto& info) { return std::string(info.param.language); });

TEST_F(ChapterList, TheContinuePanelShowsNoProgressWithoutAPartsCount) {
    // A part is stored but no ChapterPartsCount0, so there is no total to divide by and the bar
    // must stay empty.
    pendingStore->setInt("Part0", 3);
    start();
    toHome();
    EXPECT_FLOAT_EQ(HomeManager::instance->LastChapter->child(3)->getComponent<Image>()->fillAmount, 0.0f);
}

TEST_F(ChapterList, AFinishedChapterStartedFromItsTileKeepsItsPosition) {
    pendingStore->setInt("FirstOpenFirstChapter", 0);
    pendingStore->setInt("isChapterFinished0", 1);
    pendingStore->setInt("Part0", 1);
    pendingStore->setInt("Node0", 0);
    start();
    toHome();
    tapTile(0);
    // Goes from the start dialog to the loading dialog and taps its #12 after 5.5 seconds. The
    // stored part 1 and node 0 must survive this whole path, as must the finished mark.
    run("tap @HomeManager.ChapterStartDialog/#3\nwait 5.5\ntap @HomeManager.LoadingDialog/#12\nwait 0.1");
    EXPECT_TRUE(PrefsManager::isChapterFinished(0));
    EXPECT_EQ(PrefsManager::getChapterCurrentPart(0), 1);
    EXPECT_EQ(PrefsManager::getChapterCurrentNode(0), 0);
}

TEST_F(ChapterList, EveryTapOnTheHomeDialogsClicksButTheInstallButton) {
    start();
    toHome();
    auto clicks = [&] { return events->of("sound").size(); };
    // Sounds are counted from here, so those made while reaching the home screen do not matter.
    // Scrolling in tapTile() makes no tap, so each helper call adds exactly one click.
    const auto before = clicks();
    tapTile(0);
    EXPECT_EQ(clicks(), before + 1);
    tapAction();
    EXPECT_EQ(clicks(), before + 2);
    run("tap @HomeManager.LoadingDialog/#3");
    // The count stays at before + 2 although the tap is taken, as the opened address below shows.
    EXPECT_EQ(clicks(), before + 2);
    EXPECT_EQ(openedUrls(), std::vector<std::string>{"https://storygame.example/store"});
}

}  // namespace
}  // namespace sg::test
