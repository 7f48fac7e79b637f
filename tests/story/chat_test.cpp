// The text-message chat: where each bubble sits and how far the column scrolls, which bubble
// and sender picture a message gets (the heroine's: the one of her skin), its delay and the
// half second after it, closing, and the incoming-message button that holds the story.

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "services/prefs_manager.h"
#include "story/model/node_manager.h"
#include "tests/support/panels_fixture.h"

namespace sg::test {
namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

class ChatTest : public PanelsFixture {
protected:
    void startPlain() {
        writeChapter(0, onePart({"{}", "{}"}));
        start(0);
    }
    GameObject& column() { return *stage().CaseForSmss; }
    // Adds a message and waits until the chat takes the next one.
    void send(const std::string& text, const std::string& who, bool mine, float delay = 0) {
        stage().CreateSms(text, who, mine, delay);
        ASSERT_TRUE(driver->advanceUntil([] { return NodeManager::CanSms; }, 5));
    }
    std::string pictureOf(GameObject& bubble) {
        const Image* image = bubble.child(2)->getComponent<Image>();
        return image->sprite ? image->sprite->path : "<none>";
    }
    Strings messages() const {
        Strings out;
        for (const auto& f : events->of("sms")) {
            const json j = json::parse(f);
            out.push_back(j["who"].get<std::string>() + (j["mine"].get<bool>() ? " (mine):" : ":") +
                          j["text"].get<std::string>());
        }
        return out;
    }
};

TEST_F(ChatTest, FixedBubblesStack240ApartAndTheColumnScrollsToTheNewest) {
    // The fixture's bubbles are 200 high whatever their text: 200 and the gap between rows.
    startPlain();
    stage().EDSms(true);
    EXPECT_EQ(events->of("dialog").back(), R"({"name":"SmsPanel","open":true})");
    const float columnY[] = {-568.14f, -328.14f, -88.14f, 151.86f};
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        send("message " + std::to_string(n), "Sophia", n % 2 == 1);
        ASSERT_EQ(column().childCount(), static_cast<std::size_t>(n + 1));
        const Vec2 at = column().child(static_cast<std::size_t>(n))->rectTransform()->anchoredPosition;
        EXPECT_FLOAT_EQ(at.x, 0);
        EXPECT_FLOAT_EQ(at.y, -240.0f * static_cast<float>(n));
        EXPECT_NEAR(column().transform().localPosition().y, columnY[n], 1e-3);
        EXPECT_EQ(stage().CounterSms, n + 1);
    }
}

TEST_F(ChatTest, MessagesAsTallAsTheirTextStackByTheirHeights) {
    // Bubbles that fit their text (the label fills the bubble, a 500-wide row): a short
    // message's row is as tall as its sender picture (80), a long one's as its rows.
    json bubble = json::parse(std::ifstream(pack.path() / "templates/sms_other.json"));
    bubble["children"][0]["components"].push_back({{"type", "FitToText"}, {"label", "Message"}});
    pack.write("templates/sms_other.json", bubble.dump());
    startPlain();
    stage().EDSms(true);
    const std::string longText(150, 'w');
    const std::string texts[] = {"short", std::string("a ") + longText + " b", "short"};
    float expectedY = 0, lastBelow = 0;
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        send(texts[n], "Sophia", false);
        GameObject& row = *column().child(n);
        const float reach = std::max(40.0f, row.child(0)->rectTransform()->size().y / 2);
        if (n > 0) expectedY -= lastBelow + MainManager::smsGap + reach;
        lastBelow = reach;
        EXPECT_NEAR(row.rectTransform()->anchoredPosition.y, expectedY, 1e-3);
        EXPECT_NEAR(column().transform().localPosition().y, -568.14f - expectedY, 1e-3) << "the newest where the first was";
    }
    EXPECT_FLOAT_EQ(column().child(0)->child(0)->rectTransform()->size().y, column().child(2)->child(0)->rectTransform()->size().y);
    EXPECT_GT(column().child(1)->child(0)->rectTransform()->size().y, 160) << "the long message's bubble grew";
    EXPECT_LT(column().child(0)->child(0)->rectTransform()->size().y, 80) << "the short one's is one row";
}

TEST_F(ChatTest, EachMessageGetsItsBubbleTextAndSenderPicture) {
    startPlain();
    stage().EDSms(true);
    struct Row {
        std::string who;
        bool mine;
        std::string bubble, picture;
    };
    const std::vector<Row> rows = {{"Sophia", false, "other", "images/p_Sophia.svg"},
                                   {"Destiny", true, "mine", "images/p_Destiny.svg"},
                                   {"NONE", false, "other", "images/unknown.svg"},
                                   {"A stranger", false, "other", "images/unknown.svg"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].who);
        send("text " + std::to_string(i), rows[i].who, rows[i].mine);
        GameObject& bubble = *column().child(i);
        EXPECT_EQ(bubble.name(), rows[i].bubble);
        EXPECT_EQ(bubble.child(1)->getComponent<Text>()->text, "text " + std::to_string(i));
        EXPECT_EQ(pictureOf(bubble), rows[i].picture);
        EXPECT_EQ(stage().itemsms.get(), &bubble);
    }
    EXPECT_EQ(messages(), (Strings{"Sophia:text 0", "Destiny (mine):text 1", "NONE:text 2", "A stranger:text 3"}));
    EXPECT_EQ(stage().CurrectChar, -1);
}

TEST_F(ChatTest, TheHeroinesPictureIsTheOneOfHerSkinOrHerPlainOneWhereHerSkinHasNone) {
    // Skin 0 and 2 have pictures, skin 1's place is empty, skin 3's picture is not in the pack,
    // skin 4 is past the list.
    json scene = json::parse(std::ifstream(pack.path() / "scenes/Main.json"));
    for (json& root : scene["roots"])
        if (root["name"] == "Director")
            root["components"][0]["Chars"][0]["ImgForSkin"] =
                json::array({"images/destiny_0.svg", nullptr, "images/destiny_2.svg", "images/destiny_gone.svg"});
    pack.write("scenes/Main.json", scene.dump(1));
    for (const char* name : {"images/destiny_0.svg", "images/destiny_2.svg"})
        pack.write(name, R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16"/>)");
    startPlain();
    stage().EDSms(true);
    struct Row {
        int skin;
        std::string who, picture;
        bool warned;
    };
    const std::vector<Row> rows = {{0, "Destiny", "images/destiny_0.svg", false},
                                   {2, "Destiny", "images/destiny_2.svg", false},
                                   {1, "Destiny", "images/p_Destiny.svg", true},
                                   {3, "Destiny", "images/p_Destiny.svg", true},
                                   {4, "Destiny", "images/p_Destiny.svg", true},
                                   {2, "Sophia", "images/p_Sophia.svg", false},
                                   {2, "NONE", "images/unknown.svg", false}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].who + " with skin " + std::to_string(rows[i].skin));
        PrefsManager::setMainCharacterSkin(rows[i].skin);
        const std::size_t warned = warnings().size();
        send("text " + std::to_string(i), rows[i].who, rows[i].who == "Destiny");
        EXPECT_EQ(pictureOf(*column().child(i)), rows[i].picture);
        EXPECT_EQ(warnings().size() > warned, rows[i].warned);
    }
}

// A message authored to start at the left starts at the right in a chapter read right to left.
class ChatInLanguage : public ChatTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(ChatInLanguage, EachBubbleStartsWhereTheLanguageIsReadFrom) {
    pendingStore->setString("SelectedLanguage", GetParam());
    startPlain();
    stage().EDSms(true);
    const TextAnchor expected = std::string(GetParam()) == "ar" ? TextAnchor::UpperRight : TextAnchor::UpperLeft;
    send("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", "Sophia", false);
    send("Hi", "Destiny", true);
    for (std::size_t i = 0; i < 2; ++i) EXPECT_EQ(column().child(i)->child(1)->getComponent<Text>()->alignment, expected);
}

INSTANTIATE_TEST_SUITE_P(Languages, ChatInLanguage, ::testing::Values("en", "de", "ar"));

TEST_F(ChatTest, AMessageWaitsItsDelayAndTheNextMayFollowHalfASecondLater) {
    startPlain();
    stage().EDSms(true);
    const double asked = driver->seconds();
    stage().CreateSms("late", "Sophia", false, 0.5f);
    EXPECT_FALSE(NodeManager::CanSms);
    advance(0.45);
    EXPECT_EQ(column().childCount(), 0u);
    advance(0.1);
    EXPECT_EQ(column().childCount(), 1u);
    EXPECT_FALSE(NodeManager::CanSms);
    ASSERT_TRUE(driver->advanceUntil([] { return NodeManager::CanSms; }, 2));
    EXPECT_NEAR(driver->seconds() - asked, 1.0, 0.04);
}

TEST_F(ChatTest, ClosingRemovesEveryBubbleAndTheNextChatStartsAtTheTop) {
    startPlain();
    stage().EDSms(true);
    send("one", "Sophia", false);
    send("two", "Destiny", true);
    stage().EDSms(false);
    EXPECT_EQ(column().childCount(), 0u);
    EXPECT_EQ(stage().CounterSms, 0);
    EXPECT_FALSE(stage().SmsPanel->activeSelf());
    EXPECT_EQ(events->of("dialog").back(), R"({"name":"SmsPanel","open":false})");
    stage().EDSms(true);
    send("again", "Sophia", false);
    EXPECT_FLOAT_EQ(column().child(0)->rectTransform()->anchoredPosition.y, 0);
    EXPECT_NEAR(column().transform().localPosition().y, -568.14f, 1e-3);
}

TEST_F(ChatTest, AnIncomingMessageSoundsOnceAndHoldsTheStoryUntilItIsTaken) {
    writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Destiny", "IsOn": true}],
        "EnableSms": true, "IncomingSms": true, "CharName": "Sophia",
        "SMS": [{"Character": "Sophia", "SmsText": "Awake?"}, {"Character": "Destiny", "MyPhone": true, "SmsText": "Yes."}]})",
                             "{}"}));
    start(0);
    ASSERT_TRUE(driver->advanceUntil([this] { return stage().needsOtherInput(); }, 2));
    Button& ring = *stage().IncommingSms;
    EXPECT_TRUE(ring.gameObject().activeSelf());
    EXPECT_TRUE(stage().stopClick);
    EXPECT_EQ(stage().SmsCharacterName->text, "Sophia");
    EXPECT_TRUE(ring.gameObject().child(0)->activeSelf()) << "the button names who writes";
    EXPECT_EQ(ring.gameObject().child(0)->child(0)->getComponent<Text>()->text, "Sophia");
    stage().Cases[0]->setActive(true);  // something of the main interface still showing
    advance(3);
    tapStory();
    EXPECT_FALSE(stage().storyTapWouldAct());
    EXPECT_TRUE(messages().empty());
    const Strings effects = effectsPlayed();
    EXPECT_EQ(std::count(effects.begin(), effects.end(), "sms"), 1);

    driver->tap(ring.gameObject().rectTransform()->worldRect().center());
    EXPECT_FALSE(ring.gameObject().activeSelf());
    EXPECT_EQ(ring.onClick.listenerCount(), 0u);
    EXPECT_FALSE(stage().stopClick);
    EXPECT_FALSE(stage().Cases[0]->activeSelf()) << "taking the message clears the main interface";
    EXPECT_TRUE(stage().SmsPanel->activeSelf());
    frames(1);
    EXPECT_EQ(messages(), Strings{"Sophia:Awake?"}) << "the first message follows in the next frame";
    ASSERT_TRUE(idle(5));
    tapStory();
    EXPECT_EQ(messages(), (Strings{"Sophia:Awake?", "Destiny (mine):Yes."}));
    ASSERT_TRUE(idle(5));
    tapStory();
    EXPECT_FALSE(stage().SmsPanel->activeSelf());
    EXPECT_EQ(column().childCount(), 0u);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
}

TEST_F(ChatTest, TheHeaderShowsACustomNameAsWritten) {
    writeChapter(0, onePart({R"({"EnableSms": true, "CharName": "Sophia", "SmsCustomName": "Unknown number",
        "SMS": [{"Character": "NONE", "SmsText": "Hello"}]})"}));
    start(0);
    frames(3);
    EXPECT_EQ(stage().SmsCharacterName->text, "Unknown number");
    EXPECT_TRUE(effectsPlayed().empty()) << "a direct chat makes no sound";
    advance(0.6);
    ASSERT_EQ(column().childCount(), 1u) << "a direct chat's first message comes half a second in";
    EXPECT_EQ(pictureOf(*column().child(0)), "images/unknown.svg");
}

}  // namespace
}  // namespace sg::test
