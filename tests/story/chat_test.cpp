// The text-message chat: where each bubble sits and how far the column scrolls, which bubble
// and sender picture a message gets, its delay and the half second after it, closing, and the
// incoming-message button that holds the story.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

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

TEST_F(ChatTest, BubblesStack240ApartAndTheColumnScrollsToTheNewest) {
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
