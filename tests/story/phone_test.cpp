// Phone calls: the parties' places, size and animation on the split screen and back, the call
// lines typed three characters every two frames into the speaker's box, the listener's
// delayed reaction, the cover fades, and the ringing button that holds the story.

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/utf8.h"
#include "story/chapter_manager.h"
#include "story/model/node_manager.h"
#include "tests/support/panels_fixture.h"

namespace sg::test {
namespace {

using nlohmann::json;
using Strings = std::vector<std::string>;

// The tests reach a call by two routes: some call OpenPhone, CreatePhoneText and ClosePhone on the
// stage directly, others write a chapter whose node carries the call and move it on with taps. The
// direct route has an order: startWithTwo puts the parties on stage, OpenPhone notes their places,
// frames are run so that the staging takes effect, and only then is a line typed.
// NodeManager::CanPhone is static and tells when a line is complete. Results are read from the
// stage's boxes, the characters' animation states and the event log.
const char* twoOnStage = R"({"Characterrs": [{"Name": "Destiny", "IsOn": true, "PosStart": -2, "PosEnd": -2, "Flip": true},
                                             {"Name": "Sophia", "IsOn": true, "PosStart": 2, "PosEnd": 2}]})";

class PhoneTest : public PanelsFixture {
protected:
    // Destiny at x -2 and Sophia at x 2, standing.
    void startWithTwo() {
        writeChapter(0, onePart({twoOnStage, "{}"}));
        start(0);
        advance(0.5);
    }
    // The parties move at the end of the frame in which OpenPhone is called, so the frames run
    // here leave the call fully staged. Destiny is the first party and owns index 0 of the boxes
    // and backgrounds, Sophia the second with index 1.
    void openCall() {
        stage().OpenPhone("Destiny", "Sophia", "office", "rooftop");
        frames(2);
    }
    // Child 0 of a box holds the text that grows and child 1 the speaker's name. The box carries a
    // Text of its own with the full line, so the lookup has to start from the child and not from
    // the box.
    Text& typed(std::size_t box) { return *stage().CaseForTextPhone[box]->child(0)->getComponentInChildren<Text>(true); }
    Text& name(std::size_t box) { return *stage().CaseForTextPhone[box]->child(1)->getComponentInChildren<Text>(true); }
    bool talking(const std::string& who) { return character(who).AnimCurrect->getBool("isTalking"); }
    // Frames until the cover is hidden: how many opacity steps that took.
    int fadeSteps() {
        Image& cover = *stage().PhoneCallEnd;
        // Counts changes of opacity, not frames: a frame in which the cover keeps its alpha adds
        // nothing, and a cover that is already hidden gives 0.
        int steps = 0;
        float last = cover.color.a;
        while (cover.gameObject().activeSelf() && steps < 1000) {
            frames(1);
            if (cover.color.a != last) {
                ++steps;
                last = cover.color.a;
            }
        }
        return steps;
    }
    // Turns each event into "who:text", so {"who":"Sophia","text":"Hi!"} becomes "Sophia:Hi!" and
    // one comparison covers speaker, words and order. The log grows through the test, so the list
    // holds the earlier lines too.
    Strings callLines() const {
        Strings out;
        for (const auto& f : events->of("call-line")) {
            const json j = json::parse(f);
            out.push_back(j["who"].get<std::string>() + ":" + j["text"].get<std::string>());
        }
        return out;
    }
    int count(const Strings& list, const std::string& item) { return static_cast<int>(std::count(list.begin(), list.end(), item)); }
};

TEST_F(PhoneTest, ACallLineIsTypedThreeCharactersEveryTwoFrames) {
    startWithTwo();
    openCall();
    for (const std::string line : {"", "a", "abc", "Hello!!", "A whole sentence of 30 chars.", "Grüße, Schatz"}) {
        SCOPED_TRACE("'" + line + "'");
        // Counted in characters, not bytes: "Grüße, Schatz" has 13 characters in 15 bytes, and a
        // step that cut by bytes could split the ü or the ß.
        const std::size_t n = utf8Length(line);
        stage().CreatePhoneText(line, true, "PHONECALL", "PHONECALLIDDLE", 0);
        // No frame has run yet. The box's own Text gets the whole line in the call itself, while
        // the child's text starts empty and is filled by the frames below.
        EXPECT_EQ(stage().CaseForTextPhone[0]->getComponent<Text>()->text, line) << "the full line at once";
        // Rounds up to whole steps of two frames: the 7 characters of "Hello!!" need (7 + 2) / 3 =
        // 3 steps, so 6 frame ends.
        const int frameEnds = 2 * static_cast<int>((n + 2) / 3);
        // An empty line has no steps, so it must be complete when CreatePhoneText returns. The
        // checks below expect a line that is still under way and would fail for it.
        if (n == 0) {
            EXPECT_TRUE(NodeManager::CanPhone) << "the empty line completes at once";
            EXPECT_FALSE(talking("Destiny"));
            continue;
        }
        EXPECT_FALSE(NodeManager::CanPhone);
        EXPECT_TRUE(talking("Destiny"));
        // The same box is used for each line of the loop, so this also shows that the text left by
        // the previous line is cleared.
        EXPECT_EQ(typed(0).text, "");
        for (int f = 1; f < frameEnds; ++f) {
            frames(1);
            // The first frame of each pair brings the next three characters. For "Hello!!" frames
            // 1 and 2 show 3, frames 3 and 4 show 6, and frame 5 would show 9, which min cuts to
            // 7. All the text is then visible, yet the line is not complete until frame 6.
            const std::size_t shown = std::min(n, static_cast<std::size_t>((f + 1) / 2) * 3);
            EXPECT_EQ(typed(0).text, utf8Substring(line, 0, shown)) << "after " << f << " frame ends";
            EXPECT_EQ(typed(0).finalText, line) << "laid out as the whole line while it is typed";
            EXPECT_FALSE(NodeManager::CanPhone) << "after " << f << " frame ends";
        }
        frames(1);
        EXPECT_TRUE(NodeManager::CanPhone) << "complete after " << frameEnds << " frame ends";
        EXPECT_FALSE(talking("Destiny"));
        EXPECT_EQ(typed(0).text, line);
        EXPECT_EQ(typed(0).finalText, "");
    }
}

// The bool chooses the speaker: true is the first party with box 0, false the second with box 1.
// The first animation name goes to the speaker and the second to the listener, whichever side
// speaks.
TEST_F(PhoneTest, EachLineShowsInTheSpeakersBoxWithTheSpeakersName) {
    startWithTwo();
    openCall();
    stage().CreatePhoneText("Hi!", false, "PHONECALLHAPPY", "PHONECALLIDDLE", 0);
    // "Hi!" is one step and completes after 2 frame ends. "Bye." below has 4 characters, so two
    // steps and 4 frame ends. Both waits leave one frame to spare.
    frames(3);
    EXPECT_TRUE(stage().CaseForTextPhone[1]->activeSelf());
    EXPECT_FALSE(stage().CaseForTextPhone[0]->activeSelf());
    EXPECT_EQ(name(1).text, "Sophia");
    EXPECT_EQ(stateOf("Sophia"), "PHONECALLHAPPY");
    EXPECT_EQ(stateOf("Destiny"), "PHONECALLIDDLE");
    stage().CreatePhoneText("Bye.", true, "PHONECALLSAD", "PHONECALLIDDLESAD", 0);
    frames(5);
    EXPECT_TRUE(stage().CaseForTextPhone[0]->activeSelf());
    EXPECT_FALSE(stage().CaseForTextPhone[1]->activeSelf());
    EXPECT_EQ(name(0).text, "Destiny");
    EXPECT_EQ(callLines(), (Strings{"Sophia:Hi!", "Destiny:Bye."}));
}

TEST_F(PhoneTest, TheListenerReactsAfterItsDelayWhileTheSpeakerStartsAtOnce) {
    startWithTwo();
    openCall();
    stage().CreatePhoneText("Listen to me.", true, "PHONECALLANGRY", "PHONECALLIDDLESAD", 1.5f);
    frames(2);
    EXPECT_EQ(stateOf("Destiny"), "PHONECALLANGRY");
    EXPECT_FALSE(stage().stopClickForDelay) << "the speaker's animation, started at once, lifts the shared block";
    // The two waits bracket the 1.5 s delay: 1.35 s after the first frames is still short of it,
    // and a further 0.2 s takes the total past 1.55 s.
    advance(1.35);
    EXPECT_NE(stateOf("Sophia"), "PHONECALLIDDLESAD");
    advance(0.2);
    EXPECT_EQ(stateOf("Sophia"), "PHONECALLIDDLESAD");
    // The listener's late start must not leave the block on, or clicks would stay held after the
    // reaction.
    EXPECT_FALSE(stage().stopClickForDelay);
}

TEST_F(PhoneTest, TheCallPutsThePartiesInItsPlacesAndTheEndPutsThemBackExactly) {
    startWithTwo();
    CharControl& destiny = character("Destiny");
    CharControl& sophia = character("Sophia");
    // Copies taken before the call, since the staging overwrites both position and scale. They are
    // compared exactly at the end, and a scale multiplied by 1.2 and divided again could differ in
    // the last bit.
    const Vec3 destinyAt = destiny.transform().position(), sophiaAt = sophia.transform().position();
    const Vec3 destinyScale = destiny.transform().localScale(), sophiaScale = sophia.transform().localScale();
    Camera& cam = *stage().Cam;
    // Moved off centre and zoomed in first, so that the later checks for x 0 and size 5 pass only
    // if the call resets the camera.
    cam.gameObject().transform().setPosition({1.5f, 0, -10});
    cam.orthographicSize = 3;

    stage().OpenPhone("Destiny", "Sophia", "office", "rooftop");
    EXPECT_EQ(events->of("call").back(), R"({"first":"Destiny","second":"Sophia"})");
    EXPECT_EQ(destiny.transform().position(), destinyAt) << "the parties move at the end of the frame";
    // The places have to be noted before the move at the frame's end, because afterwards the
    // characters hold only their places in the call.
    EXPECT_EQ(stage().CurrectPositions, (std::vector<Vec3>{destinyAt, sophiaAt}));
    frames(1);
    EXPECT_EQ(destiny.transform().position(), (Vec3{-1, -2, -6}));
    EXPECT_EQ(sophia.transform().position(), (Vec3{1, -7, -7}));
    EXPECT_EQ(destiny.transform().localScale(), destinyScale * 1.2f);
    EXPECT_EQ(sophia.transform().localScale(), sophiaScale * 1.2f);
    EXPECT_TRUE(stage().PhoneUI->activeSelf());
    // Asserted rather than expected, because the next line dereferences the child.
    ASSERT_EQ(stage().CaseForPhoneBg[0]->childCount(), 1u);
    EXPECT_EQ(stage().CaseForPhoneBg[0]->child(0)->name(), "office");
    EXPECT_EQ(stage().CaseForPhoneBg[1]->child(0)->name(), "rooftop");
    EXPECT_EQ(stage().BgSecond, 1);
    EXPECT_EQ(stage().WhoSecond, 1);
    EXPECT_EQ(fadeSteps(), 25) << "the cover fades in 25 steps when the call opens";
    EXPECT_EQ(stateOf("Destiny"), "PHONECALL");
    EXPECT_EQ(stateOf("Sophia"), "PHONECALL");
    EXPECT_FLOAT_EQ(cam.orthographicSize, 5);
    EXPECT_FLOAT_EQ(cam.gameObject().transform().position().x, 0);

    // Set by hand so that the check after ClosePhone shows the close itself lifting the block.
    stage().stopClick = true;
    stage().ClosePhone();
    // Unlike the opening, the close puts the parties back within the call: no frame runs before
    // these checks.
    EXPECT_EQ(destiny.transform().position(), destinyAt);
    EXPECT_EQ(sophia.transform().position(), sophiaAt);
    EXPECT_EQ(destiny.transform().localScale(), destinyScale) << "the enlargement goes with the call";
    EXPECT_EQ(sophia.transform().localScale(), sophiaScale);
    EXPECT_EQ(stage().CaseForPhoneBg[0]->childCount(), 0u);
    EXPECT_EQ(stage().CaseForPhoneBg[1]->childCount(), 0u);
    EXPECT_FALSE(stage().PhoneUI->activeSelf());
    EXPECT_FALSE(stage().CaseForTextPhone[0]->activeSelf() || stage().CaseForTextPhone[1]->activeSelf());
    EXPECT_FALSE(stage().stopClick);
    EXPECT_EQ(events->of("call-end").size(), 1u);
    // Both fades use the same cover. The opening fade ran until the cover was hidden, so this
    // count holds only the steps of the closing one.
    EXPECT_EQ(fadeSteps(), 41) << "the cover fades in 41 steps when the call ends";
    EXPECT_EQ(stateOf("Destiny"), "IDDLENORMAL");
    EXPECT_EQ(stateOf("Sophia"), "IDDLENORMAL");
}

// A party or background that matches nothing is no stand-in for the one found last: that half
// of the call stays empty, with a warning; the other half is staged.
TEST_F(PhoneTest, NamesThatMatchNothingLeaveThatHalfOfTheCallEmpty) {
    startWithTwo();
    // A complete call comes first, so that its indices and noted places are there to be picked up
    // by mistake when the next lookup finds nothing.
    openCall();
    stage().ClosePhone();
    const Vec3 destinyAt = character("Destiny").transform().position();
    stage().OpenPhone("Nobody", "Jack", "nowhere", "BED");
    frames(2);
    // -1 means no match. Jack is found although the chapter's node puts only Destiny and Sophia on
    // stage.
    EXPECT_EQ(stage().WhoFirst, -1);
    EXPECT_EQ(stage().WhoSecond, 8);
    EXPECT_EQ(stage().BgFirst, -1);
    EXPECT_EQ(stage().BgSecond, 2);
    EXPECT_EQ(stage().CaseForPhoneBg[0]->childCount(), 0u);
    ASSERT_EQ(stage().CaseForPhoneBg[1]->childCount(), 1u);
    EXPECT_EQ(stage().CaseForPhoneBg[1]->child(0)->name(), "BED");
    EXPECT_EQ(character("Destiny").transform().position(), destinyAt) << "the first party of the last call stays put";
    bool party = false, background = false;
    // Each flag collects over the whole list, so neither the order of the two warnings nor others
    // between them matter.
    for (const auto& w : warnings()) {
        party |= w.find("'Nobody' is not in the cast: that half of the call has no one") != std::string::npos;
        background |= w.find("'nowhere' has no template: that half of the call has none") != std::string::npos;
    }
    EXPECT_TRUE(party && background);
    stage().CreatePhoneText("Anyone?", true, "PHONECALL", "PHONECALLIDDLE", 0);
    // "Anyone?" has 7 characters, so 3 steps and exactly 6 frame ends, the same timing as for a
    // party who is present.
    frames(6);
    EXPECT_TRUE(NodeManager::CanPhone) << "a line of the empty half still completes";
    EXPECT_EQ(events->of("call-line").back(), R"({"who":"","text":"Anyone?"})");
    // Closing must skip the empty half too: putting back a place noted for it could move the first
    // party of the earlier call.
    stage().ClosePhone();
    EXPECT_EQ(character("Destiny").transform().position(), destinyAt);
}

// A call line authored to start at the left starts at the right in a chapter read right to left.
class CallInLanguage : public PhoneTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(CallInLanguage, EachLineStartsWhereTheLanguageIsReadFrom) {
    pendingStore->setString("SelectedLanguage", GetParam());
    startWithTwo();
    openCall();
    const TextAnchor expected = std::string(GetParam()) == "ar" ? TextAnchor::UpperRight : TextAnchor::UpperLeft;
    for (bool first : {true, false}) {
        // The same line is used for each language, so the expected side can only follow from the
        // selected language and not from the text. Both boxes are checked, as each has its own
        // Text.
        stage().CreatePhoneText("\xD9\x85\xD8\xB1\xD8\xAD\xD8\xA8\xD8\xA7", first, "", "", 0);
        frames(2);
        EXPECT_EQ(typed(first ? 0 : 1).alignment, expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, CallInLanguage, ::testing::Values("en", "de", "ar"));

// Events come in the order things happen: the call, then its first line. A tap that reaches
// the call's node before the node has opened the call (a second tap on the blur, which waits for
// no debounce, in the frame after the first) does not give a line first.
class QuickSecondTap : public PhoneTest, public ::testing::WithParamInterface<bool> {};

TEST_P(QuickSecondTap, TheCallComesBeforeItsFirstLine) {
    // The blur node only gives the first tap something to leave; the call sits in the second node.
    const std::string blur = R"({"IsBlur": true, "BlurWidht": 200, "BlurHeight": 200})";
    writeChapter(0, onePart({blur, R"({"Characterrs": [{"Name": "Destiny", "IsOn": true}, {"Name": "Sophia", "IsOn": true}],
        "EnablePhone": true, "IncommingPhone": )" + std::string(GetParam() ? "true" : "false") + R"(,
        "CharPhone1": "Destiny", "CharPhone2": "Sophia", "BgPhone1": "office", "BgPhone2": "rooftop",
        "Phone": [{"IsFirst": true, "PhoneText": "one"}, {"IsFirst": false, "PhoneText": "two"}]})", "{}"}));
    start(0);
    advance(0.5);
    tapStory(false);
    tapStory(false);
    advance(0.1);
    // Only the incoming variant shows the ringing button, which has to be tapped before the call
    // opens. The direct variant skips this.
    if (stage().IncommingPhone->gameObject().activeInHierarchy())
        driver->tap(stage().IncommingPhone->gameObject().rectTransform()->worldRect().center());
    advance(0.5);
    std::vector<std::string> order;
    // The common list is walked instead of one list per kind, because only it keeps the order
    // between a call and its lines.
    for (const auto& [event, fields] : events->all)
        if (event == "call" || event == "call-line") order.push_back(event + " " + fields);
    // Line "two" must be missing as well: the early second tap may neither put a line before the
    // call nor carry the call past its first line.
    EXPECT_EQ(order, (std::vector<std::string>{R"(call {"first":"Destiny","second":"Sophia"})",
                                               R"(call-line {"who":"Destiny","text":"one"})"}));
}

INSTANTIATE_TEST_SUITE_P(Calls, QuickSecondTap, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Incoming" : "Direct"; });

TEST_F(PhoneTest, AnIncomingCallRingsOnceAndHoldsTheStoryUntilItIsTaken) {
    // Sophia is the second party but speaks first, so the name on the button and the speaker of
    // the first line can both be told apart from Destiny.
    writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Destiny", "IsOn": true, "PosStart": -2, "PosEnd": -2},
                                                 {"Name": "Sophia", "IsOn": true, "PosStart": 2, "PosEnd": 2}],
        "EnablePhone": true, "IncommingPhone": true, "CharPhone1": "Destiny", "CharPhone2": "Sophia",
        "BgPhone1": "office", "BgPhone2": "rooftop",
        "Phone": [{"IsFirst": false, "PhoneText": "Are you there?", "Animation": "PHONECALL"},
                  {"IsFirst": true, "PhoneText": "Yes!", "Animation": "PHONECALLHAPPY"}]})",
                             "{}"}));
    start(0);
    // Asserted, because the remaining steps make sense only while the button is waiting for its
    // tap.
    ASSERT_TRUE(driver->advanceUntil([this] { return stage().needsOtherInput(); }, 2));
    Button& ring = *stage().IncommingPhone;
    EXPECT_TRUE(ring.gameObject().activeSelf());
    EXPECT_TRUE(ring.gameObject().child(0)->activeSelf()) << "the button names the caller, not the heroine";
    EXPECT_EQ(ring.gameObject().child(0)->child(0)->getComponent<Text>()->text, "Sophia");
    EXPECT_EQ(count(effectsPlayed(), "incoming_call"), 1);
    EXPECT_TRUE(stage().stopClick);
    EXPECT_EQ(events->of("dialog").back(), R"({"name":"IncommingPhone","open":true})");
    // Longer than the 5 s after which the tap hint appears at the end of this test, so a hidden
    // hint below is due to the ringing and not to a short wait.
    advance(6);
    tapStory();
    EXPECT_FALSE(stage().storyTapWouldAct());
    EXPECT_TRUE(events->of("call").empty()) << "story taps do not take the call";
    EXPECT_FALSE(stage().Tap->activeSelf()) << "no tap hint while it rings";
    EXPECT_EQ(count(effectsPlayed(), "incoming_call"), 1) << "it rings once";

    driver->tap(ring.gameObject().rectTransform()->worldRect().center());
    EXPECT_EQ(events->of("call").size(), 1u);
    EXPECT_FALSE(ring.gameObject().activeSelf());
    // A listener left behind would join the one added by a later ringing, and one tap could then
    // take the call twice.
    EXPECT_EQ(ring.onClick.listenerCount(), 0u);
    EXPECT_FALSE(stage().stopClick);
    EXPECT_FALSE(stage().needsOtherInput());
    EXPECT_EQ(callLines(), Strings{"Sophia:Are you there?"});
    ASSERT_TRUE(idle(5));
    tapStory();
    EXPECT_EQ(callLines(), (Strings{"Sophia:Are you there?", "Destiny:Yes!"}));
    ASSERT_TRUE(idle(5));
    // The second line was the last, so this one tap both ends the call and moves the story on to
    // node 0.1.
    tapStory();
    EXPECT_EQ(events->of("call-end").size(), 1u);
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
    advance(5);
    EXPECT_TRUE(stage().Tap->activeSelf()) << "the tap hint returns 5 s after the call was taken";
}

TEST_F(PhoneTest, ADirectCallOpensAtOnceWithItsFirstLine) {
    // Logan is the first party here, so the first place is not tied to the main character. The
    // same node changes his outfit, and the check for warnings at the end covers that change along
    // with the call.
    writeChapter(0, onePart({R"({"Characterrs": [{"Name": "Destiny", "IsOn": true}, {"Name": "Logan", "IsOn": true}],
        "IsCloth": true, "Cloths": [{"NameOfChar": "Logan", "WhatOutfit": 1}],
        "EnablePhone": true, "CharPhone1": "Logan", "CharPhone2": "Destiny", "BgPhone1": "office", "BgPhone2": "BED",
        "Phone": [{"IsFirst": true, "PhoneText": "Good morning.", "Animation": "PHONECALL"}]})",
                             "{}"}));
    start(0);
    // No tap is made before the call is checked. The empty list of effects shows that a direct
    // call does not ring.
    frames(3);
    EXPECT_TRUE(effectsPlayed().empty());
    EXPECT_EQ(events->of("call").back(), R"({"first":"Logan","second":"Destiny"})");
    EXPECT_EQ(callLines(), Strings{"Logan:Good morning."});
    ASSERT_TRUE(idle(5));
    tapStory();
    EXPECT_EQ(nodesPlayed(), (Strings{"0.0", "0.1"}));
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

}  // namespace
}  // namespace sg::test
