// Chapter files and catalogues: every field and default of a node, the tree they build, and
// the messages for broken files.

#include <gtest/gtest.h>

#include "home/game_types.h"
#include "platform/engine.h"
#include "story/chapter_manager.h"
#include "story/model/catalogues.h"
#include "story/model/chapter_loader.h"
#include "story/model/node_manager.h"
#include "tests/support/engine_fixture.h"

namespace sg::test {
namespace {

// Builds chapter trees from JSON text and checks the resulting objects, the defaults and the
// problem messages. SetUp mounts a temporary folder as a resource pack and registers the game's
// types with the engine. Most tests hand their text straight to build or problems, while the
// catalogue test writes files into the pack and loads them by path. Content problems are gathered
// in a LoadReport instead of stopping at the first one, so a single text can yield several
// messages.
class ChapterFileTest : public EngineFixture {
protected:
    TempDir pack;
    void SetUp() override {
        engine->resources().addPack(pack.path());
        registerGameTypes(engine->types());
    }
    // The text comes from the argument, not from a file of that name in the pack. Text that is not
    // valid JSON makes parse throw before a report can be filled, so broken content here means
    // well-formed JSON with wrong fields or types.
    std::unique_ptr<GameObject> build(const std::string& text, LoadReport& report) {
        return buildChapterTree(nlohmann::json::parse(text), engine->assets(), report, "chapters/chapter0.json");
    }
    // Joins the place and the message of each issue with a space and drops the tree. Comparing the
    // whole list also catches extra problems and a changed order.
    std::vector<std::string> problems(const std::string& text) {
        LoadReport report;
        build(text, report);
        std::vector<std::string> out;
        for (auto& i : report.issues) out.push_back(i.where + " " + i.message);
        return out;
    }
};

TEST_F(ChapterFileTest, BuildsRootPartsAndInactiveNodesInOrder) {
    LoadReport report;
    // Three parts with two, zero and one nodes. The empty part must still get its object, or the
    // parts after it would move to a lower index.
    auto root = build(R"({"parts": [{"nodes": [{}, {}]}, {"nodes": []}, {"nodes": [{}]}]})", report);
    ASSERT_TRUE(report.ok()) << report.describe();
    ASSERT_NE(root->getComponent<ChapterManager>(), nullptr);
    ASSERT_EQ(root->childCount(), 3u);
    EXPECT_EQ(root->child(0)->childCount(), 2u);
    EXPECT_EQ(root->child(1)->childCount(), 0u);
    // Parts and nodes are built inactive, so building a chapter does not set its nodes going.
    EXPECT_FALSE(root->child(0)->activeSelf());
    EXPECT_FALSE(root->child(0)->child(1)->activeSelf());
    EXPECT_NE(root->child(2)->child(0)->getComponent<NodeManager>(), nullptr);
}

TEST_F(ChapterFileTest, FieldsLeftOutTakeTheirDefaults) {
    LoadReport report;
    // The line and its animation entry are given nearly empty, so defaults are checked at three
    // levels: the node, its text line and the entry inside that line.
    auto root = build(R"({"parts": [{"nodes": [{"EnableText": true, "Texts": [{"AnimList": [{"Character": "Sophia"}]}]}]}]})",
                      report);
    const NodeManager& n = *root->child(0)->child(0)->getComponent<NodeManager>();
    EXPECT_TRUE(n.EnableText);
    EXPECT_EQ(n.zoomPosition, "up");
    EXPECT_EQ(n.clothBeforeBed, -1);
    // The file says nothing about backgrounds, yet the node can reach the full list of them.
    EXPECT_EQ(n.Bgs->size(), 60u);
    EXPECT_EQ((*n.Bgs)[0].displayPath, "Chapter 1/cofeeny");
    ASSERT_EQ(n.Texts.size(), 1u);
    const Texts& line = n.Texts[0];
    EXPECT_FLOAT_EQ(line.textDialogPosition, -100);
    EXPECT_EQ(line.pointerSide, "left");
    EXPECT_FLOAT_EQ(line.naratorVerticalPosition, 150);
    // A missing animation name becomes an empty text and a missing delay becomes 0, so neither
    // counts as a problem.
    EXPECT_EQ(line.AnimList[0].Animation, "");
    EXPECT_FLOAT_EQ(line.AnimList[0].Delay, 0);
}

TEST_F(ChapterFileTest, EveryNodeFieldIsReadUnderItsOwnName) {
    LoadReport report;
    // Keys must be spelled exactly as the fields are, including Characterrs, BlurWidht and
    // IncommingPhone. A corrected spelling would be reported as an unknown field.
    auto root = build(R"({"parts": [{"nodes": [{
        "ChangeBg": true, "BgName": "BED", "Characterrs": [{"Name": "Jack", "IsOn": true, "PosStart": 1, "PosEnd": 2, "Delay": 0.5, "Layer": 3, "Flip": true}],
        "MoveCamera": true, "Move": 1, "MoveVertical": 2, "DelayMove": 3, "SpeedMove": 4, "Zoom": 2.5, "DelayZoom": 0.5, "SpeedZoom": 1.5,
        "zoomForPhoneCall": true, "zoomPosition": "down",
        "EnableText": true, "Texts": [{"TextToSet": "k", "IsThinking": true, "customPositions": true, "textDialogPosition": 10,
           "pointerSide": "right", "pointerPosition": 20, "pointerRotation": 30, "naratorVerticalPosition": 400}],
        "EnableSms": true, "IncomingSms": true, "SMS": [{"Character": "Emma", "MyPhone": true, "SmsText": "s"}], "CharName": "cn", "SmsCustomName": "Mom",
        "EnablePhone": true, "IncommingPhone": true, "CharPhone1": "Destiny", "CharPhone2": "Logan", "BgPhone1": "office", "BgPhone2": "club",
        "Phone": [{"Animation": "PHONECALL", "IsFirst": true, "PhoneText": "p", "ReactionOfOther": "SMILE*", "DelayForOther": 1}],
        "IsChoice": true, "QuestionChoice": "q", "CharNameChoice": "n", "Choices": [{"TextToSet": "a", "Price": 5, "HaveSubChoice": true, "count": 2}],
        "IsCloth": true, "GoToWardrobe": true, "Cloths": [{"NameOfChar": "Destiny", "WhatOutfit": 4}],
        "AfterClothQuest": true, "AfterClothQuestion": "aq", "AfterClothAnswer1": "a1", "AfterClothAnswer2": "a2",
        "EnableAnimations": true, "AnimationList": [{"Character": "Maria", "Animation": "WINK*", "Delay": 2}],
        "IsBlur": true, "BlurHeight": 100, "BlurWidht": 200, "BlurX": 5, "BlurY": 6,
        "IsEnteringObject": true, "EnteringObject": "Dog", "EnteringObjectHeight": 600, "EnteringObjectWidth": 700, "EnteringObjectX": 7, "EnteringObjectY": 8,
        "clothBeforeBed": 3, "HowMuchChoices": 2}]}]})",
                      report);
    // This is the check that covers all the keys above, since a key the loader does not know would
    // be an issue. The lines below sample the values from the different lists.
    ASSERT_TRUE(report.ok()) << report.describe();
    const NodeManager& n = *root->child(0)->child(0)->getComponent<NodeManager>();
    EXPECT_EQ(n.BgName, "BED");
    EXPECT_EQ(n.Characterrs[0].Layer, 3);
    EXPECT_TRUE(n.Characterrs[0].Flip);
    EXPECT_FLOAT_EQ(n.SpeedZoom, 1.5f);
    EXPECT_EQ(n.zoomPosition, "down");
    EXPECT_EQ(n.Texts[0].pointerSide, "right");
    EXPECT_FLOAT_EQ(n.Texts[0].naratorVerticalPosition, 400);
    EXPECT_TRUE(n.SMS[0].MyPhone);
    EXPECT_EQ(n.SmsCustomName, "Mom");
    EXPECT_EQ(n.Phone[0].ReactionOfOther, "SMILE*");
    EXPECT_EQ(n.Choices[0].count, 2);
    EXPECT_EQ(n.Cloths[0].WhatOutfit, 4);
    EXPECT_EQ(n.AfterClothAnswer2, "a2");
    EXPECT_FLOAT_EQ(n.AnimationList[0].Delay, 2);
    // Width and height are given different numbers, 200 and 100, so reading one into the other
    // would show. The entering object's x and y, 7 and 8, work the same way.
    EXPECT_FLOAT_EQ(n.BlurWidht, 200);
    EXPECT_EQ(n.EnteringObject, "Dog");
    EXPECT_FLOAT_EQ(n.EnteringObjectY, 8);
    EXPECT_EQ(n.HowMuchChoices, 2);
    // The result points into the node's own list, so it is valid only as long as the node and that
    // list stay unchanged. A character the node does not mention gives null.
    EXPECT_EQ(n.getCharacterWithName("Jack"), &n.Characterrs[0]);
    EXPECT_EQ(n.getCharacterWithName("Sophia"), nullptr);
    // This lookup is static and searches the fixed cast, so Richard is found although the node
    // does not name him.
    EXPECT_EQ(NodeManager::getCharacterPositionInList("Richard"), 9);
    EXPECT_EQ(NodeManager::getCharacterPositionInList("Nobody"), -1);
}

TEST_F(ChapterFileTest, BrokenFilesNameTheFieldByItsJsonPath) {
    // The path counts list entries from zero and ends in the key as it was written, so an author
    // can go straight to the misspelled word.
    EXPECT_EQ(problems(R"({"parts": [{"nodes": [{"EnabelText": true}]}]})"),
              (std::vector<std::string>{"/parts/0/nodes/0/EnabelText unknown field \"EnabelText\""}));
    // The first node is fine and the second is not, which puts index 1 in the path.
    EXPECT_EQ(problems(R"({"parts": [{"nodes": [{}, {"Texts": [{"TextToSet": 5}]}]}]})"),
              (std::vector<std::string>{"/parts/0/nodes/1/Texts/0/TextToSet expected a text, found a number"}));
    // A price has to be whole: 2.5 is refused rather than rounded, and the message calls it just a
    // number.
    EXPECT_EQ(problems(R"({"parts": [{"nodes": [{"Choices": [{"Price": 2.5}]}]}]})"),
              (std::vector<std::string>{"/parts/0/nodes/0/Choices/0/Price expected a whole number, found a number"}));
    EXPECT_EQ(problems(R"({"parts": [{"nodes": [{"Characterrs": {"Name": "Jack"}}]}]})"),
              (std::vector<std::string>{"/parts/0/nodes/0/Characterrs expected a list, found an object"}));
    // Unknown fields are found in nested lists too, here in an animation inside a line of text,
    // with an index for each level.
    EXPECT_EQ(problems(R"({"parts": [{"nodes": [{"Texts": [{"AnimList": [{"Charakter": "Jack"}]}]}]}]})"),
              (std::vector<std::string>{"/parts/0/nodes/0/Texts/0/AnimList/0/Charakter unknown field \"Charakter\""}));
    // Problems of the chapter object itself come before those of its parts, so title is listed
    // first although it stands last in the text.
    EXPECT_EQ(problems(R"({"parts": [{"name": "intro", "nodes": []}], "title": 1})"),
              (std::vector<std::string>{"/title unknown field \"title\"", "/parts/0/name unknown field \"name\""}));
    // A misspelled list causes two messages: the key is unknown, and the required parts are
    // missing.
    EXPECT_EQ(problems(R"({"chapters": []})"),
              (std::vector<std::string>{"/chapters unknown field \"chapters\"", "/parts a chapter needs a list \"parts\""}));
}

TEST_F(ChapterFileTest, CatalogueFileChecksItsTypeAndLoadsItsChapters) {
    // The chapter file has to be in the pack before the catalogue is loaded, because loading the
    // catalogue also loads the chapters it names.
    pack.write("chapters/chapter0.json", R"({"parts": [{"nodes": [{}]}]})");
    // The second entry is empty on purpose. It stays in the list with a null Prefabb, so the
    // positions of chapters are kept and users must check for null.
    pack.write("catalogs/chapters.json",
               R"({"type": "ChapterSciptable", "Prefabs": [{"Prefabb": "chapters/chapter0.json", "PriceOfChap": 2}, {}]})");
    pack.write("catalogs/wrong.json", R"({"type": "ScriptableObj", "Prefabs": []})");
    std::string error;
    auto catalogue = engine->assets().load<ChapterSciptable>("catalogs/chapters.json", &error);
    ASSERT_TRUE(catalogue) << error;
    ASSERT_EQ(catalogue->Prefabs.size(), 2u);
    EXPECT_EQ(catalogue->Prefabs[0].PriceOfChap, 2);
    ASSERT_TRUE(catalogue->Prefabs[0].Prefabb);
    // One node under the first part shows that the chapter was really built, not just noted by its
    // path.
    EXPECT_EQ(catalogue->Prefabs[0].Prefabb->root->child(0)->childCount(), 1u);
    EXPECT_FALSE(catalogue->Prefabs[1].Prefabb);
    // The type named in the file is compared with the type asked for. On a mismatch load returns
    // null and the error text names ChapterSciptable, the expected type.
    EXPECT_FALSE(engine->assets().load<ChapterSciptable>("catalogs/wrong.json", &error));
    EXPECT_NE(error.find("ChapterSciptable"), std::string::npos);
}

}  // namespace
}  // namespace sg::test
