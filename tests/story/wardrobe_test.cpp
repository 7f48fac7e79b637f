// The dress room: opening over the story and closing again, browsing with both wraps and the
// double press from an outfit without a dot, restricted selections, buying, picking and
// keeping an outfit with what each stores, the follow-up question, the cases in which the room
// does not open, and dressing a character directly for a node.

#include <gtest/gtest.h>

#include <memory>

#include "home/value_manager.h"
#include "story/chapter_manager.h"
#include "tests/support/probe.h"
#include "tests/support/wardrobe_fixture.h"

namespace sg::test {
namespace {

using Strings = std::vector<std::string>;

// Readers and presses shared by the dress room tests. A test puts preferences into pendingStore
// and writes its chapter before it starts the story, then presses the room's own buttons and reads
// the results back from the store, the labels and the recorded events.
class WardrobeTest : public WardrobeFixture {
protected:
    // The fallback of -1 tells a key that was not written from a stored 0, which matters because
    // outfit 0 is a real outfit.
    int stored(const std::string& key, int fallback = -1) { return store().getInt(key, fallback); }
    std::string nameShown() { return stage().NameOfCloth->text; }
    std::string priceShown() { return stage().Price->text; }
    // The buy button's word: the key, since the fixture has no interface texts.
    std::string buyWord() { return object("Canvas/Clothroom/Controls/Buy/Label").getComponent<Text>()->text; }
    GameObject& controls() { return object("Canvas/Clothroom/Controls"); }
    void next() { tap("Canvas/Clothroom/Controls/Next"); }
    void previous() { tap("Canvas/Clothroom/Controls/Previous"); }
    int count(const Strings& list, const std::string& item) {
        return static_cast<int>(std::count(list.begin(), list.end(), item));
    }
    // Matches part of a message, so a test can name just the words that matter and leave out the
    // rest of the warning.
    bool warned(const std::string& part) {
        for (const auto& w : warnings())
            if (w.find(part) != std::string::npos) return true;
        return false;
    }
    // Counts the activations of the sparkle effect from now on.
    std::shared_ptr<Journal> watchSparkle() {
        // The journal is shared with the probe, so the caller can count its lines after the room
        // has closed. The tests call this once the room is open, which leaves activations before
        // that uncounted.
        auto journal = std::make_shared<Journal>();
        auto& probe = stage().dressParticle->addComponent<Probe>();
        probe.journal = journal;
        probe.tag = "sparkle";
        return journal;
    }
    Vec3 mainAt() { return character("Destiny").transform().position(); }
};

TEST_F(WardrobeTest, AFirstVisitOwnsOutfitZeroFramesHerAndCoversTheStory) {
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    startInDressRoom();
    EXPECT_EQ(stored("Wardrobe0"), 1);
    EXPECT_EQ(MainManager::counterCloth, 0);
    EXPECT_EQ(buttonsShown(), "[0]") << "the worn outfit";
    EXPECT_EQ(nameShown(), "main0_name_0");
    ASSERT_EQ(stage().pointers.size(), 12u) << "13 outfits, the last never offered";
    EXPECT_EQ(litDots(), (std::vector<int>{0}));
    // The row is centred on 0 and spans 330 units. With twelve dots that is eleven gaps, 30 units
    // each if they are even.
    EXPECT_FLOAT_EQ(stage().pointers.front()->rectTransform()->anchoredPosition.x, -165);
    EXPECT_FLOAT_EQ(stage().pointers.back()->rectTransform()->anchoredPosition.x, 165);

    EXPECT_TRUE(stage().Clothroom[0]->activeSelf() && stage().Clothroom[1]->activeSelf());
    EXPECT_TRUE(controls().activeInHierarchy());
    EXPECT_FALSE(stage().CaseAll->activeSelf());
    EXPECT_FALSE(stage().GoToHomeButton->activeSelf());
    EXPECT_EQ(dialogs(), (Strings{"Clothroom:open"}));
    // The room moves her only sideways: her height stays -1, and the place she left is kept in
    // PositionCloth[1] for the way back.
    EXPECT_EQ(mainAt(), (Vec3{dressRoomX, -1, 0}));
    EXPECT_EQ(stage().PositionCloth[1], (Vec3{-1, -1, 0})) << "where she stood";
    EXPECT_EQ(stateOf("Destiny"), "IDDLENORMAL");
    EXPECT_TRUE(stage().PhoneCallEnd->gameObject().activeSelf()) << "the cover fades the room in";
    advance(1.1);
    EXPECT_FALSE(stage().PhoneCallEnd->gameObject().activeSelf());

    EXPECT_FALSE(stage().storyTapWouldAct());
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0"})) << "the story does not advance under the dress room";

    next();
    EXPECT_EQ(MainManager::counterCloth, 1);
    EXPECT_EQ(buttonsShown(), "[2]");
    EXPECT_EQ(priceShown(), "10");
    EXPECT_EQ(nameShown(), "main0_name_1");
    EXPECT_EQ(litDots(), (std::vector<int>{1}));
    EXPECT_EQ(outfitOf("Destiny"), "main0_1") << "a preview";
    // The 0 is a stored value and not the fallback of -1: Wardrobe still names outfit 0 although
    // the preview shows outfit 1.
    EXPECT_EQ(stored("Wardrobe"), 0) << "browsing stores nothing";
    EXPECT_EQ(effectsPlayed(), (Strings{"click"}));
}

// ---- browsing ---------------------------------------------------------------------------------

struct Browse {
    const char* name;
    std::vector<int> selection;  // empty: her whole catalogue
    // Stored as the chapter's outfit before the start. It is also the browsing index at the
    // opening, even when a selection is offered and the number is no position in it.
    int worn;
    std::string describedAtOpen;
    bool next;
    int litAtOpen;  // the dot of the worn outfit when it is offered, else the first
    // An index into the offered outfits. It equals the outfit number only when the selection is
    // empty: in {4, 7, 9} index 1 is outfit 7.
    int index;      // the browsing index after the press
    int outfit;  // the outfit shown and put on
    // Normally 1. It is 2 when the opening index has no dot, because the press is then carried out
    // twice and each one plays the click.
    int clicks;
    // Which of the three buttons is showing: [0] for the outfit she wears, [1] for one she owns
    // but does not wear, [2] for one still to be bought.
    std::string buttons;
};

// Adds a Browse row to the shared fixture, so each row starts a fresh chapter with its own worn
// outfit and selection.
class BrowseTest : public WardrobeTest, public ::testing::WithParamInterface<Browse> {};

TEST_P(BrowseTest, ThePressMovesTheIndexLightsOneDotAndPreviewsTheOutfit) {
    const Browse& c = GetParam();
    pendingStore->setInt("lastClothForChapter0", c.worn);  // the chapter starts in it
    writeChapter(0, onePart({dressRoomNode(c.selection), "{}"}));
    startInDressRoom();
    // The whole catalogue has 13 outfits and leaves the last one out, hence 12. A selection gets
    // one dot per entry, which holds here because every row lists outfits she has.
    const std::size_t offered = c.selection.empty() ? 12 : c.selection.size();
    ASSERT_EQ(stage().pointers.size(), offered);
    EXPECT_EQ(MainManager::counterCloth, c.worn) << "the first index is the worn outfit's";
    EXPECT_EQ(nameShown(), c.describedAtOpen);
    EXPECT_EQ(buttonsShown(), "[0]");
    EXPECT_EQ(litDots(), (std::vector<int>{c.litAtOpen}));

    if (c.next) next();
    else previous();
    EXPECT_EQ(MainManager::counterCloth, c.index);
    EXPECT_EQ(stage().browsedOutfit(), c.outfit);
    // After the press the lit dot and the browsing index agree again, also in the rows where they
    // differ at the opening, such as outfit 5 worn outside {4, 7, 9}: index 5, dot 0.
    EXPECT_EQ(litDots(), (std::vector<int>{c.index}));
    EXPECT_EQ(outfitOf("Destiny"), "main0_" + std::to_string(c.outfit));
    EXPECT_EQ(nameShown(), "main0_name_" + std::to_string(c.outfit));
    EXPECT_EQ(buttonsShown(), c.buttons);
    EXPECT_EQ(count(effectsPlayed(), "click"), c.clicks);
    // Only the chapter's outfit was set beforehand, so this shows that starting the chapter copied
    // it to Wardrobe and that the preview did not overwrite it.
    EXPECT_EQ(stored("Wardrobe"), c.worn);
}

// With {4, 7, 9} and outfit 5 worn, index 5 lies beyond the three dots. The result is index 1
// after two clicks, as if the first press went to index 0 and the second moved on from there. With
// {1, 8, 10} and outfit 1 worn, index 1 is a valid dot, so one press gives index 2: outfit 10 is
// shown and 8 is passed over.
INSTANTIATE_TEST_SUITE_P(
    Wardrobe, BrowseTest,
    ::testing::Values(
        Browse{"NextOnTheLastOfferedWrapsToTheFirst", {}, 11, "main0_name_11", true, 11, 0, 0, 1, "[1]"},
        Browse{"PreviousOnTheFirstWrapsToTheLastOffered", {}, 0, "main0_name_0", false, 0, 11, 11, 1, "[2]"},
        Browse{"NextInTheMiddle", {}, 5, "main0_name_5", true, 5, 6, 6, 1, "[2]"},
        Browse{"NextFromThePyjamasWhichHaveNoDotPressesTwice", {}, 12, "main0_name_12", true, 0, 1, 1, 2, "[2]"},
        Browse{"PreviousFromThePyjamasPressesTwice", {}, 12, "main0_name_12", false, 0, 11, 11, 2, "[2]"},
        Browse{"SelectionWornOutNext", {4, 7, 9}, 0, "main0_name_0", true, 0, 1, 7, 1, "[2]"},
        Browse{"SelectionWornOutPreviousWraps", {4, 7, 9}, 0, "main0_name_0", false, 0, 2, 9, 1, "[2]"},
        Browse{"SelectionWornOutWithoutADotPressesTwice", {4, 7, 9}, 5, "main0_name_5", true, 0, 1, 7, 2, "[2]"},
        Browse{"SelectionWornInNext", {1, 8, 10}, 1, "main0_name_1", true, 0, 2, 10, 1, "[2]"},
        Browse{"SelectionWornInWithoutADotComesBackToIt", {4, 7, 9}, 7, "main0_name_7", true, 1, 1, 7, 2, "[0]"}),
    [](const ::testing::TestParamInfo<Browse>& info) { return std::string(info.param.name); });

// Dropping 40 closes the gap: the offered list becomes {4, 9}. She wears outfit 0, so the index
// opens at 0 and one press reaches index 1, which is now outfit 9.
TEST_F(WardrobeTest, ASelectionEntryHerCatalogueDoesNotHaveIsLeftOut) {
    writeChapter(0, onePart({dressRoomNode({4, 40, 9}), "{}"}));
    startInDressRoom();
    EXPECT_TRUE(warned("outfit 40, which the main character's catalogue does not have"));
    ASSERT_EQ(stage().pointers.size(), 2u);
    next();
    EXPECT_EQ(stage().browsedOutfit(), 9);
}

// ---- taking an outfit ------------------------------------------------------------------------

TEST_F(WardrobeTest, BuyingWithExactlyThePriceSpendsEverythingAndWearsItFromNowOn) {
    // Each outfit seen here costs ten times its number, so three presses from outfit 0 reach
    // outfit 3 at 30 Diamonds, exactly what the wallet holds. This checks the boundary where price
    // and wallet are equal.
    pendingStore->setInt("DiamondsCount", 30);
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    startInDressRoom();
    auto sparkle = watchSparkle();
    for (int i = 0; i < 3; ++i) next();
    ASSERT_EQ(buttonsShown(), "[2]");
    ASSERT_EQ(priceShown(), "30");
    tap(*stage().Buttons[2]);

    EXPECT_EQ(ValueManager::Diamonds, 0);
    EXPECT_EQ(stored("DiamondsCount"), 0);
    // Three keys change together: Wardrobe3 marks outfit 3 as owned, Wardrobe holds the number she
    // wears, and lastClothForChapter0 holds what this chapter starts in.
    EXPECT_EQ(stored("Wardrobe3"), 1);
    EXPECT_EQ(stored("Wardrobe"), 3);
    EXPECT_EQ(stored("lastClothForChapter0"), 3);
    EXPECT_FALSE(stage().dressRoomOpen());
    EXPECT_FALSE(stage().Clothroom[0]->activeSelf() || stage().Clothroom[1]->activeSelf());
    EXPECT_TRUE(controls().activeSelf()) << "ready for the next visit";
    EXPECT_TRUE(stage().CaseAll->activeSelf() && stage().GoToHomeButton->activeSelf());
    EXPECT_EQ(outfitOf("Destiny"), "main0_3");
    EXPECT_EQ(mainAt(), (Vec3{-1, -1, 0})) << "back where she stood";
    EXPECT_EQ(count(sparkle->lines, "sparkle.enable"), 1);
    // One click for each of the three presses and a single look for the purchase. Tapping the buy
    // button itself adds no click.
    EXPECT_EQ(effectsPlayed(), (Strings{"click", "click", "click", "look"}));
    EXPECT_EQ(dialogs(), (Strings{"Clothroom:open", "Clothroom:close"}));
    EXPECT_EQ(events->of("wallet").back(), R"({"diamonds":0,"keys":2})");
    EXPECT_TRUE(idle()) << "the story goes on";
}

TEST_F(WardrobeTest, ShortOfDiamondsTheShopOpensAndTheRoomStaysForLater) {
    // One Diamond short of outfit 3 at 30, but enough for outfit 2 at 20, so both sides of the
    // limit are passed on the way.
    pendingStore->setInt("DiamondsCount", 29);
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    startInDressRoom();
    // The price and the button read as out of reach only for the outfit the wallet does not cover.
    auto& buyImage = *stage().Buttons[2]->getComponent<Image>();
    // Taken at the opening, while the worn outfit is shown, so these are the normal colours. The
    // checks compare against them and need not know what the out of reach colours are.
    const Color authoredPrice = stage().Price->color, authoredButton = buyImage.color;
    auto readsShort = [&] { return std::pair(stage().Price->color != authoredPrice, buyImage.color != authoredButton); };
    for (int i = 0; i < 2; ++i) next();
    ASSERT_EQ(priceShown(), "20");
    EXPECT_EQ(readsShort(), std::pair(false, false));
    next();
    ASSERT_EQ(priceShown(), "30");
    EXPECT_EQ(readsShort(), std::pair(true, true));
    tap(*stage().Buttons[2]);
    // The room has no close event here: the shop opens on top of it, and the visit continues
    // underneath with its index and preview intact.
    EXPECT_EQ(dialogs(), (Strings{"Clothroom:open", "Shop:open"}));
    EXPECT_EQ(ValueManager::Diamonds, 29);
    EXPECT_EQ(stored("Wardrobe3"), -1);
    EXPECT_EQ(stored("Wardrobe"), 0);
    EXPECT_EQ(stored("lastClothForChapter0"), -1);
    EXPECT_TRUE(stage().dressRoomOpen());
    EXPECT_EQ(buttonsShown(), "[2]");
    EXPECT_EQ(outfitOf("Destiny"), "main0_3") << "the preview stays";
    EXPECT_EQ(MainManager::counterCloth, 3);

    frames(3);
    // Raises the wallet from 29 to exactly 30. No browsing button is pressed afterwards, so the
    // colours checked next must have followed the wallet by themselves.
    ValueManager::instance->AdDiamonds(1);
    ValueManager::instance->ShopEdDiamond(false);
    frames(2);
    EXPECT_EQ(readsShort(), std::pair(false, false)) << "the Diamonds bought in the shop cover it now";
    tap(*stage().Buttons[2]);
    EXPECT_EQ(ValueManager::Diamonds, 0);
    EXPECT_EQ(stored("Wardrobe"), 3);
    EXPECT_FALSE(stage().dressRoomOpen());
}

TEST_F(WardrobeTest, KeepingTheWornOutfitStoresNothingAndPlaysNoSparkle) {
    // With a selection the index stands for outfit 4 at the opening while she wears outfit 0:
    // nothing of that may be stored.
    writeChapter(0, onePart({dressRoomNode({4, 7, 9}), "{}"}));
    startInDressRoom();
    auto sparkle = watchSparkle();
    ASSERT_EQ(buttonsShown(), "[0]");
    tap(*stage().Buttons[0]);
    EXPECT_FALSE(stage().dressRoomOpen());
    EXPECT_EQ(stored("Wardrobe"), 0);
    EXPECT_EQ(stored("lastClothForChapter0"), -1);
    EXPECT_EQ(stored("Wardrobe4"), -1);
    EXPECT_EQ(outfitOf("Destiny"), "main0_0");
    EXPECT_EQ(count(sparkle->lines, "sparkle.enable"), 0);
    // The look effect marks the end of a choice even when nothing changes; the sparkle is kept for
    // an outfit that is new on her.
    EXPECT_EQ(effectsPlayed(), (Strings{"look"}));
}

TEST_F(WardrobeTest, PickingAnOwnedOutfitWearsItWithoutPaying) {
    pendingStore->setInt("DiamondsCount", 5);
    // Ownership is one flag per outfit number, so setting it before the start is enough to turn
    // the buy button into the pick button for outfit 4.
    pendingStore->setInt("Wardrobe4", 1);
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    startInDressRoom();
    auto sparkle = watchSparkle();
    for (int i = 0; i < 4; ++i) next();
    ASSERT_EQ(buttonsShown(), "[1]");
    tap(*stage().Buttons[1]);
    EXPECT_EQ(stored("Wardrobe"), 4);
    EXPECT_EQ(stored("lastClothForChapter0"), 4);
    EXPECT_EQ(ValueManager::Diamonds, 5);
    EXPECT_EQ(outfitOf("Destiny"), "main0_4");
    EXPECT_EQ(count(sparkle->lines, "sparkle.enable"), 1);
    EXPECT_EQ(effectsPlayed().back(), "look");
}

// Calls the handlers directly, since a tap could not reach buttons that the closed room hides.
// Outfit 3 costs 30, so 50 Diamonds become 20 once; the later calls must neither pay, store nor
// play the look effect again.
TEST_F(WardrobeTest, AnOutfitIsTakenOnceHoweverOftenItsButtonIsCalled) {
    pendingStore->setInt("DiamondsCount", 50);
    pendingStore->setInt("Wardrobe2", 1);
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    startInDressRoom();
    for (int i = 0; i < 3; ++i) next();
    stage().Buy();
    stage().Buy();
    stage().Select();
    stage().selected();
    EXPECT_EQ(ValueManager::Diamonds, 20);
    EXPECT_EQ(stored("Wardrobe"), 3);
    EXPECT_EQ(count(effectsPlayed(), "look"), 1);
}

// The pick handler has to check ownership itself and not rely on its button being hidden. A
// refusal leaves the room open and the stored outfit unchanged.
TEST_F(WardrobeTest, AnOutfitThatIsNotOwnedCannotBePickedForFree) {
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    startInDressRoom();
    next();
    stage().Select();  // an odd call: button [1] is not showing
    EXPECT_TRUE(stage().dressRoomOpen());
    EXPECT_EQ(stored("Wardrobe"), 0);
    EXPECT_TRUE(warned("outfit 1 is not hers yet"));
}

TEST_F(WardrobeTest, TwoVisitsInOneChapterEachShowTheirBrowsingControls) {
    // Exactly the price of outfit 1, so the first visit ends with a purchase and the second opens
    // on a worn outfit other than 0.
    pendingStore->setInt("DiamondsCount", 10);
    writeChapter(0, onePart({dressRoomNode(), dressRoomNode(), "{}"}));
    startInDressRoom();
    next();
    tap(*stage().Buttons[2]);
    ASSERT_FALSE(stage().dressRoomOpen());
    ASSERT_TRUE(idle());
    tapStory();
    advance(0.5);
    ASSERT_TRUE(stage().dressRoomOpen()) << "the second visit";
    EXPECT_TRUE(controls().activeInHierarchy());
    EXPECT_EQ(stage().pointers.size(), 12u);
    // Counts the objects under the root as well as the pointers list: dots left over from the
    // first visit would make 24 here even if the list had been rebuilt properly.
    EXPECT_EQ(stage().ClothPositionPointersRoot->childCount(), 12u) << "the first visit's dots are gone";
    EXPECT_EQ(MainManager::counterCloth, 1) << "from the outfit she wears now";
    EXPECT_EQ(buttonsShown(), "[0]");
    EXPECT_EQ(litDots(), (std::vector<int>{1})) << "the worn outfit's dot";
    previous();
    EXPECT_EQ(litDots(), (std::vector<int>{0}));
    EXPECT_EQ(stage().browsedOutfit(), 0);
    EXPECT_EQ(buttonsShown(), "[1]") << "outfit 0 is owned by every visitor";
    // Outfit 0 was marked as owned by the first visit, so going back to it is a pick and costs
    // nothing, although the wallet is empty by now.
    tap(*stage().Buttons[1]);
    EXPECT_EQ(stored("Wardrobe"), 0);
    EXPECT_EQ(dialogs(), (Strings{"Clothroom:open", "Clothroom:close", "Clothroom:open", "Clothroom:close"}));
}

// ---- the follow-up question ------------------------------------------------------------------

TEST_F(WardrobeTest, TheFollowUpQuestionLeadsBackToBrowsingOrOutAndBelongsToItsVisit) {
    // The second argument gives the node a follow-up question. The second node has none, which
    // shows that the question does not carry over from one visit to the next.
    writeChapter(0, onePart({dressRoomNode({}, true), dressRoomNode(), "{}"}));
    startInDressRoom();
    GameObject& question = object("Canvas/ClothQuestion");
    EXPECT_EQ(object("Canvas/ClothQuestion/Answers/Again/Label").getComponent<Text>()->text, "a_browse");
    EXPECT_EQ(object("Canvas/ClothQuestion/Answers/Done/Label").getComponent<Text>()->text, "a_done");
    EXPECT_EQ(object("Canvas/ClothQuestion/Question/Label").getComponent<Text>()->text, "q_again");
    EXPECT_FALSE(question.activeSelf()) << "written while hidden";

    // Taking an outfit, even the worn one, no longer closes the room when the visit has a
    // question: the browsing controls give way to the question and the story stays held.
    tap(*stage().Buttons[0]);
    EXPECT_TRUE(question.activeSelf());
    EXPECT_FALSE(controls().activeSelf());
    EXPECT_TRUE(stage().dressRoomOpen());
    EXPECT_FALSE(stage().storyTapWouldAct());
    tap("Canvas/ClothQuestion/Answers/Again");
    EXPECT_FALSE(question.activeSelf());
    EXPECT_TRUE(controls().activeSelf());
    next();
    EXPECT_EQ(stage().browsedOutfit(), 1) << "browsing again";
    previous();
    tap(*stage().Buttons[0]);
    EXPECT_TRUE(question.activeSelf()) << "every choice of the visit asks";
    tap("Canvas/ClothQuestion/Answers/Done");
    EXPECT_FALSE(stage().dressRoomOpen());
    EXPECT_FALSE(question.activeSelf());
    EXPECT_TRUE(controls().activeSelf());
    // The room opens and closes once around both rounds of the question. Going back to browsing
    // closes only the question, so there is no second Clothroom:open.
    EXPECT_EQ(dialogs(), (Strings{"Clothroom:open", "ClothQuestion:open", "ClothQuestion:close", "ClothQuestion:open",
                                  "ClothQuestion:close", "Clothroom:close"}));

    ASSERT_TRUE(idle());
    tapStory();
    advance(0.5);
    ASSERT_TRUE(stage().dressRoomOpen());
    tap(*stage().Buttons[0]);
    EXPECT_FALSE(stage().dressRoomOpen()) << "a later visit without a question of its own closes at once";
    EXPECT_FALSE(question.activeSelf());
}

TEST_F(WardrobeTest, AQuestionWhoseVisitDidNotTakePlaceIsNotAskedLater) {
    writeChapter(0, onePart({dressRoomNode({}, true), dressRoomNode(), "{}"}));
    start(0);
    // The panel has to be up before the half second in which the room would open. The first visit
    // is then skipped together with its question, and the next one must close at once.
    object("Canvas/ChoiceUI").setActive(true);
    advance(0.5);
    ASSERT_FALSE(stage().dressRoomOpen());
    object("Canvas/ChoiceUI").setActive(false);
    ASSERT_TRUE(idle());
    tapStory();
    advance(0.5);
    ASSERT_TRUE(stage().dressRoomOpen());
    tap(*stage().Buttons[0]);
    EXPECT_FALSE(stage().dressRoomOpen());
    EXPECT_FALSE(object("Canvas/ClothQuestion").activeSelf());
}

TEST_F(WardrobeTest, ANegativePriceInTheCatalogueGrantsNothing) {
    pendingStore->setInt("DiamondsCount", 7);
    // The last entry is not offered, so three outfits leave 0 and 1 to browse. The file is written
    // before the start so that the chapter begins with this catalogue.
    pack.write("catalogs/main0.json", R"({"type": "ClothScriptable", "Cloths": [
        {"PrefabCloth": "templates/main0_0.json"}, {"PrefabCloth": "templates/main0_1.json", "Price": -5},
        {"PrefabCloth": "templates/main0_12.json"}]})");
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    startInDressRoom();
    next();
    EXPECT_EQ(priceShown(), "");
    EXPECT_EQ(buyWord(), "dress_free");
    tap(*stage().Buttons[2]);
    // Subtracting the price as written would raise the wallet from 7 to 12. It counts as 0
    // instead, so the outfit is taken and the wallet stays at 7.
    EXPECT_EQ(ValueManager::Diamonds, 7);
    EXPECT_EQ(stored("Wardrobe"), 1);
    EXPECT_TRUE(warned("outfit 1 has the price -5 in her catalogue: it is sold for 0"));
}

TEST_F(WardrobeTest, AFreeOutfitSaysFreeInsteadOfAPriceOfNothing) {
    pack.write("catalogs/main0.json", R"({"type": "ClothScriptable", "Cloths": [
        {"PrefabCloth": "templates/main0_0.json"}, {"PrefabCloth": "templates/main0_1.json", "Price": 0},
        {"PrefabCloth": "templates/main0_2.json", "Price": 10}, {"PrefabCloth": "templates/main0_12.json"}]})");
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    startInDressRoom();
    // Price text and button word for outfits 1, 2 and 1 again. Coming back to the free one checks
    // that the 10 and the buy word left by outfit 2 are cleared.
    const std::vector<std::pair<std::string, std::string>> shown{
        {"", "dress_free"}, {"10", "dress_buy"}, {"", "dress_free"}};
    next();
    EXPECT_EQ(std::pair(priceShown(), buyWord()), shown[0]);
    next();
    EXPECT_EQ(std::pair(priceShown(), buyWord()), shown[1]);
    previous();
    EXPECT_EQ(std::pair(priceShown(), buyWord()), shown[2]);
    EXPECT_EQ(buttonsShown(), "[2]");
    tap(*stage().Buttons[2]);
    EXPECT_EQ(stored("Wardrobe1"), 1) << "taken for nothing";
}

// ---- when the room does not open -------------------------------------------------------------

struct NotOpened {
    const char* name;
    // Outfit numbers for the node; empty offers the whole catalogue, as in the browsing rows.
    std::vector<int> selection;
    std::string mainCatalogue;  // replaces her skin-0 catalogue when given
    std::string panel;    // shown over the stage just before the room would open
    std::string warning;  // "" when none is due
};

// Adds a NotOpened row to the shared fixture; the rows differ in why the room stays shut, while
// the expected outcome is the same.
class NotOpenedTest : public WardrobeTest, public ::testing::WithParamInterface<NotOpened> {};

TEST_P(NotOpenedTest, TheStoryGoesOnWithoutTheRoom) {
    const NotOpened& c = GetParam();
    if (!c.mainCatalogue.empty()) pack.write("catalogs/main0.json", c.mainCatalogue);
    writeChapter(0, onePart({dressRoomNode(c.selection), "{}"}));
    start(0);
    if (!c.panel.empty()) object("Canvas/" + c.panel).setActive(true);
    advance(0.5);
    EXPECT_FALSE(stage().dressRoomOpen());
    EXPECT_FALSE(stage().Clothroom[1]->activeSelf());
    EXPECT_TRUE(stage().CaseAll->activeSelf());
    // Opening the room is what marks outfit 0 as owned, so a missing flag shows that the visit did
    // not even begin.
    EXPECT_EQ(stored("Wardrobe0"), -1);
    EXPECT_TRUE(dialogs().empty());
    if (!c.warning.empty()) {
        EXPECT_TRUE(warned(c.warning)) << c.warning;
    }
    // The panel was raised by the test and not by the story, so the test has to take it down again
    // before the story can be idle and accept a tap.
    if (!c.panel.empty()) object("Canvas/" + c.panel).setActive(false);
    ASSERT_TRUE(idle());
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
}

// The catalogue row has one outfit, and leaving out the last one offers none. In the selection row
// 40 and 41 are both outside her 13 outfits, so dropping them empties the list.
INSTANTIATE_TEST_SUITE_P(
    Wardrobe, NotOpenedTest,
    ::testing::Values(
        NotOpened{"OverTheChoicePanel", {}, "", "ChoiceUI", ""},
        NotOpened{"OverTheChatPanel", {}, "", "SmsPanel", ""},
        NotOpened{"OverThePhonePanel", {}, "", "PhoneUI", ""},
        NotOpened{"ACatalogueOfOneOutfitOffersNothing", {},
                  R"({"type": "ClothScriptable", "Cloths": [{"PrefabCloth": "templates/main0_0.json"}]})", "",
                  "too few to offer any in the dress room"},
        NotOpened{"ASelectionOfOutfitsSheDoesNotHave", {40, 41}, "", "", "no outfit of the dress room's selection exists"}),
    [](const ::testing::TestParamInfo<NotOpened>& info) { return std::string(info.param.name); });

// ---- camera and cast -------------------------------------------------------------------------

TEST_F(WardrobeTest, TheCameraFramesHerAndGoesBackWholeAfterTheVisit) {
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    start(0);
    Camera& cam = *stage().Cam;
    // A place and a size that differ from the room's framing of {0, 0, -10} and 5, so that a
    // camera left unrestored would show up.
    cam.gameObject().transform().setPosition({2, 1, -10});
    cam.orthographicSize = 3;
    // Stops as soon as the room is open instead of after a fixed time, which catches the short
    // span before the camera moves.
    ASSERT_TRUE(driver->advanceUntil([&] { return stage().dressRoomOpen(); }, 1));
    EXPECT_EQ(cam.gameObject().transform().position(), (Vec3{2, 1, -10})) << "the framing waits a moment";
    advance(0.25);
    EXPECT_EQ(cam.gameObject().transform().position(), (Vec3{0, 0, -10}));
    EXPECT_FLOAT_EQ(cam.orthographicSize, 5);
    tap(*stage().Buttons[0]);
    EXPECT_EQ(cam.gameObject().transform().position(), (Vec3{2, 1, -10}));
    EXPECT_FLOAT_EQ(cam.orthographicSize, 3);
}

// The framing comes a moment after the opening, so closing has to cancel it. The half second
// waited here is longer than the 0.25 s after which an open room is framed.
TEST_F(WardrobeTest, AVisitClosedBeforeItsFramingLeavesTheCameraAlone) {
    writeChapter(0, onePart({dressRoomNode(), "{}"}));
    start(0);
    Camera& cam = *stage().Cam;
    cam.gameObject().transform().setPosition({2, 1, -10});
    ASSERT_TRUE(driver->advanceUntil([&] { return stage().dressRoomOpen(); }, 1));
    stage().selected();
    advance(0.5);
    EXPECT_EQ(cam.gameObject().transform().position(), (Vec3{2, 1, -10}));
}

TEST_F(WardrobeTest, AWalkUnderWayWhenTheRoomOpensEndsAtOnce) {
    // She starts at -6 and is still on her way to -1 when the room opens. The walk is ended rather
    // than paused: closing puts her at its end, not where she was interrupted.
    writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Destiny", "IsOn": true, "PosStart": -6, "PosEnd": -1}],
                                 "IsCloth": true, "GoToWardrobe": true})",
                             "{}"}));
    startInDressRoom();
    EXPECT_FALSE(character("Destiny").isWalking());
    EXPECT_FALSE(stage().stopClickForMove);
    advance(3);
    EXPECT_EQ(mainAt(), (Vec3{dressRoomX, -1, 0})) << "no walk carries her out of the room";
    tap(*stage().Buttons[0]);
    EXPECT_EQ(mainAt(), (Vec3{-1, -1, 0})) << "where her walk would have ended";
    EXPECT_TRUE(idle());
}

// ---- dressing without the dress room ---------------------------------------------------------

struct Custom {
    const char* name;
    std::string who;
    int what;
    std::string storyName;  // who is dressed
    std::string wears;
    // What is expected afterwards: the stored Wardrobe, the stored chapter outfit and
    // CharToSetCustom. A chapter outfit of -1 means that the key was not written.
    int wardrobe, chapterOutfit, charToSetCustom;
};

// Adds a Custom row to the shared fixture; these tests dress her straight from the story and do
// not open the room.
class SetCustomClothTest : public WardrobeTest, public ::testing::WithParamInterface<Custom> {};

TEST_P(SetCustomClothTest, DressesTheCharacterAndStoresOnlyTheMainCharactersOutfit) {
    const Custom& c = GetParam();
    writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Destiny", "IsOn": true}, {"Name": "Sophia", "IsOn": true}]})"}));
    start(0);
    advance(0.2);
    ASSERT_EQ(outfitOf("Destiny"), "main0_0");
    ASSERT_EQ(stored("lastClothForChapter0"), -1) << "dressed in her stored outfit as she came on";
    // Neither 0 nor 1, the values the call sets for the main and the other character, so a 7 left
    // afterwards proves that a refused call did not touch it.
    stage().CharToSetCustom = 7;
    stage().SetCustomCloth(c.who, c.what);
    EXPECT_EQ(outfitOf(c.storyName), c.wears);
    EXPECT_EQ(stored("Wardrobe"), c.wardrobe);
    EXPECT_EQ(stored("lastClothForChapter0"), c.chapterOutfit);
    EXPECT_EQ(stage().CharToSetCustom, c.charToSetCustom);
}

// The 13 outfits are numbered 0 to 12. Outfit 12 can be put on here although the room does not
// offer it, and 13 is the first number past the end, which changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Wardrobe, SetCustomClothTest,
    ::testing::Values(Custom{"AnotherCharacter", "Sophia", 2, "Sophia", "other_2", 0, -1, 1},
                      Custom{"TheMainCharacterByStoryName", "Destiny", 12, "Destiny", "main0_12", 12, 12, 0},
                      Custom{"TheMainCharacterByObjectName", "Char1", 5, "Destiny", "main0_5", 5, 5, 0},
                      Custom{"AnOutfitSheDoesNotHaveIsNeitherWornNorStored", "Destiny", 13, "Destiny", "main0_0", 0, -1, 7}),
    [](const ::testing::TestParamInfo<Custom>& info) { return std::string(info.param.name); });

TEST_F(WardrobeTest, HerOutfitZeroIsOutfitZeroAfterAVisitToASelection) {
    // After the visit the browsing index is 2, an index into the selection, not an outfit.
    pendingStore->setInt("DiamondsCount", 100);
    // Outfit 1 makes the browsing index open at 1, so one press gives index 2, outfit 10 in {1, 8,
    // 10}. Index and outfit then differ, as the check on outfit 0 needs.
    pendingStore->setInt("lastClothForChapter0", 1);
    writeChapter(0, onePart({dressRoomNode({1, 8, 10}), "{}"}));
    startInDressRoom();
    next();
    tap(*stage().Buttons[2]);
    ASSERT_EQ(stored("Wardrobe"), 10);
    ASSERT_EQ(MainManager::counterCloth, 2);
    stage().SetCustomCloth("Destiny", 0);
    EXPECT_EQ(outfitOf("Destiny"), "main0_0");
    EXPECT_EQ(stored("Wardrobe"), 0);
}

}  // namespace
}  // namespace sg::test
