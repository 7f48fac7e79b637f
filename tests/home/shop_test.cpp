// The shop screen over the home and chapter scenes: the tab the wallet asks for, tab taps, the
// free-currency buttons with and without a rewarded video, the offer cards, and closing back
// to the scene underneath exactly as it was.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

#include "home/shop_manager.h"
#include "home/value_manager.h"
#include "services/ads.h"
#include "tests/support/home_fixture.h"

namespace sg::test {
namespace {

using ::testing::ElementsAre;

// Plays the shop through script lines sent to the fixture: a test starts the game, reaches the
// home scene or a chapter's choice, opens the shop, then reads objects, balances, host calls and
// dialog events back. openFromHome covers the way in by a wallet counter and clears the events
// gathered so far, so later checks begin with the shop already open. tabShown folds pictures,
// labels and panels into one word to compare. Anything the game reads at its start, such as a
// catalogue, a chapter or a stored balance, is written before start().
class ShopScreen : public HomeFixture {
protected:
    // An ASSERT here leaves only this helper, not the test that called it. The clear at the end
    // drops the opening's own Shop+ event.
    void openFromHome(const char* counter) {
        start();
        toHome();
        run(std::string("tap ") + counter + "\nwait 0.2");
        ASSERT_TRUE(active("Shop/Panel")) << "the shop did not open";
        clearEvents();
    }

    // Colour channels are floats from 0 to 1, so they are compared as rounded 8-bit values: 237 /
    // 255 comes back as 237. Opacity is compared exactly and must be 1 unless the caller passes
    // another value.
    static bool isColor(Color c, int r, int g, int b, float a = 1) {
        return std::lround(c.r * 255) == r && std::lround(c.g * 255) == g && std::lround(c.b * 255) == b && c.a == a;
    }
    // "Keys" or "Diamonds" when everything the tab bar and the panels show agrees on that tab,
    // else what each part shows.
    std::string tabShown() {
        // The bar's children are read by position: 0 and 1 are the Keys and Diamonds pictures, 2
        // and 3 their labels. A change of order in the scene has to be followed here.
        GameObject* tabs = find("@ShopManager.Tabs");
        if (!tabs) return "no tab bar";
        const Image& keys = *tabs->child(0)->getComponent<Image>();
        const Image& diamonds = *tabs->child(1)->getComponent<Image>();
        const Color keysLabel = tabs->child(2)->getComponent<Text>()->color;
        const Color diamondsLabel = tabs->child(3)->getComponent<Text>()->color;
        const bool keysPanel = active("@ShopManager.TicketsPanel");
        const bool diamondsPanel = active("@ShopManager.DiamondsPanel");
        // The pictures keep their own colour; only their opacity changes.
        if (isColor(keys.color, 255, 255, 255, 1) && isColor(diamonds.color, 255, 255, 255, 0) &&
            isColor(keysLabel, 0, 0, 0) && isColor(diamondsLabel, 237, 206, 123) && keysPanel && !diamondsPanel)
            return "Keys";
        if (isColor(keys.color, 255, 255, 255, 0) && isColor(diamonds.color, 255, 255, 255, 1) &&
            isColor(diamondsLabel, 0, 0, 0) &&
            isColor(keysLabel, 237, 206, 123) && diamondsPanel && !keysPanel)
            return "Diamonds";
        // Any mix, such as a Keys picture with the Diamonds panel, ends here and matches neither
        // name, so a failed comparison prints the state of each part.
        return "keys image " + std::to_string(keys.color.a) + ", diamonds image " + std::to_string(diamonds.color.a) +
               ", keys label " + formatHtmlColor(keysLabel) + ", diamonds label " + formatHtmlColor(diamondsLabel) +
               ", panels " + (keysPanel ? "keys " : "") + (diamondsPanel ? "diamonds" : "");
    }
    int shopScenes() {
        int n = 0;
        engine().scenes().forEachScene([&](Scene& s) { n += s.name() == "Shop"; });
        return n;
    }
};

TEST_F(ShopScreen, TheDiamondsCounterOpensTheDiamondsTabAndTheTabsSwitch) {
    openFromHome("@ValueManager.DiamondText");
    EXPECT_EQ(tabShown(), "Diamonds");
    EXPECT_EQ(label("@ShopManager.DiamondsPanel/#1"), "Diamonds pay for special answers and outfits.");
    run("tap @ShopManager.Tabs/#0");
    EXPECT_EQ(tabShown(), "Keys");
    EXPECT_FALSE(ValueManager::IsDiamond);
    run("tap @ShopManager.Tabs/#1");
    EXPECT_EQ(tabShown(), "Diamonds");
    EXPECT_TRUE(ValueManager::IsDiamond);
    run("tap @ShopManager.Tabs/#1");
    EXPECT_EQ(tabShown(), "Diamonds") << "the selected tab tapped again stays";
    EXPECT_TRUE(dialogs().empty()) << "tabs are no dialogs";
}

TEST_F(ShopScreen, EveryOpeningShowsTheTabItWasOpenedFor) {
    openFromHome("@ValueManager.TicketText");
    EXPECT_EQ(tabShown(), "Keys");
    // Leaves the shop on the Diamonds tab, so that a shop which kept its last tab would show
    // Diamonds at the next opening from the Keys counter.
    run("tap @ShopManager.Tabs/#1\ntap Shop/Panel/Close\nwait 0.2");
    EXPECT_EQ(shopScenes(), 0);
    run("tap @ValueManager.TicketText\nwait 0.2");
    EXPECT_EQ(tabShown(), "Keys") << "the tab last viewed is not remembered";
    run("tap Shop/Panel/Close\nwait 0.2");
    ValueManager::instance->ShopEdDiamond(true);
    run("wait 0.2");
    EXPECT_EQ(tabShown(), "Diamonds");
    // The first Shop+ was cleared by openFromHome; what is left is two closings, each followed by
    // an opening.
    EXPECT_THAT(dialogs(), ElementsAre("Shop-", "Shop+", "Shop-", "Shop+"));
}

TEST_F(ShopScreen, WithAVideoReadyBothFreeButtonsShowAndOneVideoIsAskedForPerOffer) {
    openFromHome("@ValueManager.DiamondText");
    EXPECT_TRUE(active("@ShopManager.freeDiamonds"));
    run("tap @ShopManager.Tabs/#0");
    EXPECT_TRUE(active("@ShopManager.freeTickets"));
    // The first tap uses up the ready video, so the second one, with the button still showing,
    // sends nothing to the host.
    run("tap @ShopManager.Tabs/#1\ntap @ShopManager.freeDiamonds\ntap @ShopManager.freeDiamonds");
    EXPECT_THAT(hostCalls(), ElementsAre("ShowVideo(diamonts)")) << "the second tap finds no video";
    EXPECT_TRUE(active("@ShopManager.freeDiamonds")) << "the button stays after a request";
    EXPECT_EQ(ValueManager::Diamonds, 25) << "nothing before the host reports the video watched";
    // One Diamond per watched video: 25 becomes 26. The frame after the host's message lets the
    // game handle it before the balance is read.
    run("host VideoEndedGood diamonts\nframes 1");
    EXPECT_EQ(ValueManager::Diamonds, 26);
    EXPECT_EQ(label("@ValueManager.DiamondText"), "26");

    // The watched video made the host ready again: the Keys tab's button asks for a Key.
    clearEvents();
    run("tap @ShopManager.Tabs/#0\ntap @ShopManager.freeTickets\nhost VideoEndedGood keys\nframes 1");
    EXPECT_THAT(hostCalls(), ElementsAre("ShowVideo(keys)", "HaveWW()", "FlurryCall(Video: keys)"));
    EXPECT_EQ(ValueManager::Keys, 3);
    EXPECT_TRUE(active("Shop/Panel")) << "the shop stays open";
}

TEST_F(ShopScreen, WithoutAVideoBothFreeButtonsAreHidden) {
    start();
    toHome();
    // Has to be set before the shop opens: whether the buttons show is settled at the opening and
    // stays, as the late SetVideoTrue below proves.
    Ads::IHaveWW = false;
    run("tap @ValueManager.DiamondText\nwait 0.2");
    EXPECT_FALSE(active("@ShopManager.freeDiamonds"));
    run("tap @ShopManager.Tabs/#0");
    EXPECT_FALSE(active("@ShopManager.freeTickets"));
    // A video that becomes ready later does not bring them back while this shop is open.
    run("host SetVideoTrue x\nframes 1\ntap @ShopManager.Tabs/#1");
    EXPECT_FALSE(active("@ShopManager.freeDiamonds"));
    ShopManager* shop = engine().findObjectOfType<ShopManager>();
    ASSERT_NE(shop, nullptr);
    // SetVideoTrue made a video ready again, so the flag is taken back. The hidden buttons cannot
    // be tapped, so FreeValute is called directly, once for each value of its argument.
    Ads::IHaveWW = false;
    clearEvents();
    shop->FreeValute(false);
    shop->FreeValute(true);
    EXPECT_TRUE(hostCalls().empty()) << "no video is asked for while none is ready";
}

TEST_F(ShopScreen, InTheAuthoringEnvironmentAFreeVideoGrantsNothing) {
    start(std::nullopt, true);
    toHome();
    run("tap @ValueManager.DiamondText\nwait 0.2");
    ASSERT_TRUE(active("@ShopManager.freeDiamonds"));
    run("tap @ShopManager.freeDiamonds\nwait 1");
    EXPECT_EQ(ValueManager::Diamonds, 25);
    EXPECT_FALSE(Ads::IHaveWW) << "the offer was used up";
}

TEST_F(ShopScreen, TheOfferCardsShowTheShopCatalogue) {
    // The two entries differ in every field, so a card filled from the wrong entry fails. The file
    // has to be in the pack before openFromHome starts the game.
    pack.write("catalogs/shop.json", R"({"type": "ShopScriptable", "Items": [
        {"Img": "images/ui/icon_gift.svg", "Count": "+1", "OldCount": "", "Flag": false},
        {"Img": "images/ui/icon_star.svg", "Count": "+2", "OldCount": "+1", "Flag": true}]})");
    openFromHome("@ValueManager.DiamondText");
    ShopManager* shop = engine().findObjectOfType<ShopManager>();
    ASSERT_NE(shop, nullptr);
    ASSERT_EQ(shop->Items.size(), 2u);
    // A card's children by position: 0 the picture, 1 the amount, 2 the former amount, 3 the
    // highlight. The size is asserted first because the cards are indexed directly.
    GameObject& keys = *shop->Items[0];
    GameObject& diamonds = *shop->Items[1];
    EXPECT_EQ(keys.child(0)->getComponent<Image>()->sprite.path(), "images/ui/icon_gift.svg");
    EXPECT_EQ(keys.child(1)->getComponent<Text>()->text, "+1");
    EXPECT_FALSE(keys.child(2)->activeSelf()) << "no former amount";
    EXPECT_FALSE(keys.child(3)->activeSelf()) << "no highlight";
    EXPECT_EQ(diamonds.child(0)->getComponent<Image>()->sprite.path(), "images/ui/icon_star.svg");
    EXPECT_EQ(diamonds.child(1)->getComponent<Text>()->text, "+2");
    EXPECT_TRUE(diamonds.child(2)->activeSelf());
    EXPECT_EQ(diamonds.child(2)->getComponent<Text>()->text, "+1");
    EXPECT_TRUE(diamonds.child(3)->activeSelf());
}

// A chapter whose second node asks a question with a free answer and one for 30 Diamonds.
class ShopOverAChapter : public ShopScreen {
protected:
    ShopOverAChapter() {
        pack.write("chapters/chapter0.json", R"({"parts": [ {"nodes": [ {},
            {"IsChoice": true, "QuestionChoice": "q", "Choices": [ {"TextToSet": "free"}, {"TextToSet": "dear", "Price": 30} ]},
            {} ]} ]})");
    }
};

TEST_F(ShopOverAChapter, ShortOfDiamondsThePricedAnswerOpensTheDiamondsTabAndClosingReturnsToTheChoice) {
    start(0);
    run("wait 0.5\nplay 10");
    ASSERT_TRUE(active("@MainManager.ChoiceUI"));
    clearEvents();
    // Answers are counted from 0, so this is the one for 30. The wallet holds 25, five short, and
    // the shop opens instead.
    run("choose 1\nwait 0.2");
    EXPECT_EQ(tabShown(), "Diamonds");
    EXPECT_EQ(label("@ShopManager.DiamondsPanel/#1"), "Not enough Diamonds") << "the shop says why it opened";
    EXPECT_THAT(dialogs(), ElementsAre("Shop+"));
    EXPECT_TRUE(events->of("pick").empty()) << "the answer is not taken";

    run("tap Shop/Panel/Close\nwait 0.2");
    EXPECT_EQ(shopScenes(), 0);
    EXPECT_TRUE(active("@MainManager.ChoiceUI")) << "the choice is still open";
    EXPECT_EQ(ValueManager::Diamonds, 25);
    run("choose 0\nwait 1.5");
    EXPECT_THAT(events->of("pick"), ElementsAre(R"({"index":0,"price":0})"));
    const std::vector<std::string> shown = dialogs();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown[0] + " " + shown[1], "Shop+ Shop-") << "the shop opened and closed once";
}

TEST_F(ShopOverAChapter, DiamondsEarnedInTheShopPayForTheAnswerAfterwards) {
    // 29 stored plus 1 for the video is exactly the price of 30, so the balance ends at 0, which
    // is allowed. It is set before start() because balances are loaded once.
    pendingStore->setInt("DiamondsCount", 29);
    start(0);
    run("wait 0.5\nplay 10\nchoose 1\nwait 0.2\ntap @ShopManager.freeDiamonds\nhost VideoEndedGood diamonts\n"
        "wait 0.1\ntap Shop/Panel/Close\nwait 0.2\nchoose 1\nwait 0.2");
    // One pick although the answer was chosen twice: the first choice, refused for want of
    // Diamonds, reports none.
    EXPECT_THAT(events->of("pick"), ElementsAre(R"({"index":1,"price":30})"));
    EXPECT_EQ(ValueManager::Diamonds, 0);
}

}  // namespace
}  // namespace sg::test
