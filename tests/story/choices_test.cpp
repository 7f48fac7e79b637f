// Choices: the branch each answer leads to and the way back to the main line over the chapter
// layouts a choice can have; the price of an answer, the record that keeps it free later and
// the shop when the player is short; one answer per choice; the panel's boxes and buttons.

#include <gtest/gtest.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "home/value_manager.h"
#include "services/prefs_manager.h"
#include "story/chapter_manager.h"
#include "tests/support/panels_fixture.h"

namespace sg::test {
namespace {

using nlohmann::json;
using Parts = std::vector<int>;

// A chapter of `parts` parts of one plain node each; `choices` appends a choice node (its
// answers) to the part it names.
std::string layout(int parts, const std::map<int, std::string>& choices) {
    std::string out = R"({"parts": [)";
    for (int p = 0; p < parts; ++p) {
        out += std::string(p ? "," : "") + R"({"nodes": [{})";
        if (auto it = choices.find(p); it != choices.end())
            out += R"(, {"IsChoice": true, "QuestionChoice": "q)" + std::to_string(p) + R"(", "Choices": )" + it->second + "}";
        out += "]}";
    }
    return out + "]}";
}

const std::string plain2 = R"([{"TextToSet": "a"}, {"TextToSet": "b"}])";
const std::string plain3 = R"([{"TextToSet": "a"}, {"TextToSet": "b"}, {"TextToSet": "c"}])";
const std::string subs0and2 =
    R"([{"TextToSet": "a", "HaveSubChoice": true}, {"TextToSet": "b", "HaveSubChoice": true, "count": 2}])";
const std::string subs2and0and0 = R"([{"TextToSet": "a", "HaveSubChoice": true, "count": 2},
    {"TextToSet": "b", "HaveSubChoice": true}, {"TextToSet": "c", "HaveSubChoice": true}])";
const std::string mixed = R"([{"TextToSet": "a"}, {"TextToSet": "b", "HaveSubChoice": true}, {"TextToSet": "c"}])";
const std::string subs0and0 = R"([{"TextToSet": "a", "HaveSubChoice": true}, {"TextToSet": "b", "HaveSubChoice": true}])";

struct BranchCase {
    std::string name;
    std::string chapter;
    std::vector<std::size_t> picks;
    Parts played;
    std::string warning = {};  // a part of the one warning the layout gives; empty: none
};

std::ostream& operator<<(std::ostream& out, const BranchCase& c) { return out << c.name; }

class BranchTest : public PanelsFixture, public ::testing::WithParamInterface<BranchCase> {};

TEST_P(BranchTest, EachAnswerPlaysItsPartsAndReturnsToTheMainLine) {
    const BranchCase& c = GetParam();
    writeChapter(0, c.chapter);
    start(0);
    ASSERT_TRUE(playThrough(c.picks)) << "the chapter did not end; parts played "
                                      << ::testing::PrintToString(partsPlayed());
    EXPECT_EQ(partsPlayed(), c.played);
    const auto said = warnings();
    if (c.warning.empty()) {
        EXPECT_TRUE(said.empty()) << said.front();
    } else {
        EXPECT_TRUE(std::any_of(said.begin(), said.end(),
                                [&](const std::string& w) { return w.find(c.warning) != std::string::npos; }))
            << ::testing::PrintToString(said);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, BranchTest,
    ::testing::Values(
        BranchCase{"PlainTwoFirst", layout(4, {{0, plain2}}), {0}, {0, 1, 3}},
        BranchCase{"PlainTwoSecond", layout(4, {{0, plain2}}), {1}, {0, 2, 3}},
        // A choice of three answers in part 4: answer 1 plays part 6, then part 8.
        BranchCase{"PlainThreeInPartFour", layout(9, {{4, plain3}}), {1}, {0, 1, 2, 3, 4, 6, 8}},
        BranchCase{"PlainThreeLast", layout(5, {{0, plain3}}), {2}, {0, 3, 4}},
        // Counts 0 and 2: answer 0 plays part 1; answer 1 plays part 2, whose own choice leads
        // to part 3 or 4; every path continues at part 5.
        BranchCase{"SubCountZero", layout(6, {{0, subs0and2}, {2, plain2}}), {0}, {0, 1, 5}},
        BranchCase{"SubCountTwoFirstSubPart", layout(6, {{0, subs0and2}, {2, plain2}}), {1, 0}, {0, 2, 3, 5}},
        BranchCase{"SubCountTwoSecondSubPart", layout(6, {{0, subs0and2}, {2, plain2}}), {1, 1}, {0, 2, 4, 5}},
        // Counts 2, 0, 0 in part 1, as the demo's rooftop choice: branches 2 (sub-parts 3, 4), 5, 6.
        BranchCase{"SubFirstWithSubParts", layout(8, {{1, subs2and0and0}, {2, plain2}}), {0, 1}, {0, 1, 2, 4, 7}},
        BranchCase{"SubAfterSubParts", layout(8, {{1, subs2and0and0}, {2, plain2}}), {1}, {0, 1, 5, 7}},
        BranchCase{"SubLastAfterSubParts", layout(8, {{1, subs2and0and0}, {2, plain2}}), {2}, {0, 1, 6, 7}},
        BranchCase{"MixedPlainFirst", layout(5, {{0, mixed}}), {0}, {0, 1, 4}},
        BranchCase{"MixedSubChoice", layout(5, {{0, mixed}}), {1}, {0, 2, 4}},
        BranchCase{"MixedPlainLast", layout(5, {{0, mixed}}), {2}, {0, 3, 4}},
        // The choice in the last part of the main line: the chapter ends after the branch.
        BranchCase{"ChoiceInTheLastMainPart", layout(4, {{1, plain2}}), {1}, {0, 1, 3}},
        BranchCase{"SubChoiceInTheLastMainPart", layout(3, {{0, subs0and0}}), {0}, {0, 1}}),
    [](const ::testing::TestParamInfo<BranchCase>& info) { return info.param.name; });

// Counts that do not fit the chapter lead to part indices outside it: each is reported, and
// reading goes on after the choice's branches, or the chapter ends the normal way.
const std::string minusTen = R"([{"TextToSet": "a", "HaveSubChoice": true, "count": -10},
    {"TextToSet": "b", "HaveSubChoice": true}])";
const std::string pastTheEnd = R"([{"TextToSet": "a", "HaveSubChoice": true, "count": 5},
    {"TextToSet": "b", "HaveSubChoice": true}])";
const std::string huge = R"([{"TextToSet": "a", "HaveSubChoice": true, "count": 2147483647},
    {"TextToSet": "b", "HaveSubChoice": true, "count": 2147483647}])";
const std::string backwards = R"([{"TextToSet": "a", "HaveSubChoice": true, "count": -2},
    {"TextToSet": "b", "HaveSubChoice": true, "count": 2}])";

INSTANTIATE_TEST_SUITE_P(
    FaultyCounts, BranchTest,
    ::testing::Values(
        // Answer 0's own count sends the end of its branch part 1 to part -7.
        BranchCase{"NegativeCountWhenItsBranchEnds", layout(4, {{0, minusTen}}), {0}, {0, 1},
                         "the branch that ended in part 1 of chapter 0 leads on to part -7"},
        // Answer 1 jumps to part 1 + 1 - 10; after the branches would be part -7 too.
        BranchCase{"NegativeCountBeforeThePickedAnswer", layout(4, {{0, minusTen}}), {1}, {0},
                         "leads to part -8, which is no part after the choice (the chapter has 4 parts): the chapter ends here"},
        BranchCase{"CountPastTheEndWhenItsBranchEnds", layout(3, {{0, pastTheEnd}}), {0}, {0, 1},
                         "leads on to part 8, but the chapter has 3 parts"},
        BranchCase{"CountPastTheEndBeforeThePickedAnswer", layout(3, {{0, pastTheEnd}}), {1}, {0},
                         "leads to part 7, which is no part after the choice"},
        // Sums past the int range: nothing overflows, the branch lies past the chapter.
        BranchCase{"CountsPastTheIntRange", layout(3, {{0, huge}}), {1}, {0},
                         "leads to part 2147483648, which is no part after the choice"},
        // Answer 1 jumps back to the choice's own part; after the branches (part 3) is sound.
        BranchCase{"BranchBeforeTheChoice", layout(5, {{0, backwards}}), {1}, {0, 3, 4},
                         "leads to part 0, which is no part after the choice (the chapter has 5 parts): reading goes "
                         "on at part 3, after the choice's branches"},
        // A choice in the chapter's very last part has no branch to play: the chapter ends.
        BranchCase{"ChoiceInTheLastPart", layout(2, {{1, plain2}}), {1}, {0, 1},
                         "leads to part 3, which is no part after the choice (the chapter has 2 parts): the chapter "
                         "ends here"}),
    [](const ::testing::TestParamInfo<BranchCase>& info) { return info.param.name; });

class ChoicesTest : public PanelsFixture {
protected:
    // A choice in part 0 with a free answer and an answer of `price` Diamonds; branches 1, 2.
    void startPriced(int price, int diamonds, const std::string& form = "") {
        counted().setInt("DiamondsCount", diamonds);
        writeChapter(0, layout(4, {{0, R"([{"TextToSet": "free")" + form + R"(}, {"TextToSet": "paid", "Price": )" +
                                           std::to_string(price) + form + "}]"}}));
        start(0);
        ASSERT_TRUE(playUntilAsked()) << "no choice opened";
    }
    json lastChoice() const {
        const auto offered = events->of("choice");
        return offered.empty() ? json() : json::parse(offered.back());
    }
    std::vector<std::string> picks() const { return events->of("pick"); }
    std::vector<std::string> wallet() const { return events->of("wallet"); }
    static std::string recordKey(int answer) { return PrefsManager::paidChoiceKey(0, 0, 1, answer); }
    std::string labelOf(GameObject* object) {
        Text* t = object ? object->getComponentInChildren<Text>(true) : nullptr;
        return t ? t->text : "<none>";
    }
};

TEST_F(ChoicesTest, ExactlyTheBalanceBuysTheAnswerAndRecordsItOnce) {
    startPriced(10, 10);
    EXPECT_EQ(lastChoice()["answers"], json::parse(R"([{"text": "free", "price": 0}, {"text": "paid", "price": 10}])"));
    GameObject* badge = answer(1)->child(1);
    ASSERT_NE(badge, nullptr);
    EXPECT_TRUE(badge->activeSelf());
    EXPECT_EQ(labelOf(badge), "10");
    EXPECT_EQ(answer(0)->childCount(), 1u) << "a free answer uses the free template";

    choose(1);
    EXPECT_EQ(ValueManager::Diamonds, 0);
    EXPECT_EQ(wallet(), std::vector<std::string>{R"({"diamonds":0,"keys":2})"});
    EXPECT_EQ(picks(), std::vector<std::string>{R"({"index":1,"price":10})"});
    EXPECT_EQ(counted().getInt(recordKey(1), 0), 1) << "the record is written with the charge";
    EXPECT_EQ(counted().writes[recordKey(1)], 1);
    EXPECT_EQ(counted().getInt("DiamondsCount", -1), 0);
    ASSERT_TRUE(playThrough({}));
    EXPECT_EQ(partsPlayed(), (Parts{0, 2, 3}));
    EXPECT_EQ(counted().writes[recordKey(1)], 1);
    EXPECT_EQ(counted().writes.count(recordKey(0)), 0u) << "a free answer never writes a record";
}

TEST_F(ChoicesTest, AShortBalanceOpensTheShopOnTheDiamondsTabAndChangesNothing) {
    startPriced(10, 9);
    ChapterManager::SubPosition = 7;
    const auto before = effectsPlayed().size();
    choose(1);
    EXPECT_EQ(events->of("dialog").back(), R"({"name":"Shop","open":true})");
    EXPECT_TRUE(ValueManager::IsDiamond);
    EXPECT_EQ(effectsPlayed().size(), before + 1);
    EXPECT_EQ(effectsPlayed().back(), "click");
    EXPECT_EQ(ValueManager::Diamonds, 9);
    EXPECT_TRUE(wallet().empty());
    EXPECT_TRUE(picks().empty()) << "a refused tap takes nothing";
    EXPECT_EQ(counted().writes.count(recordKey(1)), 0u);
    EXPECT_FALSE(ChapterManager::IsChoice);
    EXPECT_EQ(ChapterManager::SubPosition, 7) << "nothing is signalled";
    advance(2);
    EXPECT_EQ(nodesPlayed(), (std::vector<std::string>{"0.0", "0.1"})) << "no branch starts";
    EXPECT_TRUE(stage().needsOtherInput());
    ASSERT_EQ(stage().CaseForChoices->childCount(), 2u) << "the panel keeps its buttons";

    // Back from the shop with enough Diamonds, the same button buys the answer.
    ValueManager::instance->AdDiamonds(1);
    choose(1);
    EXPECT_EQ(ValueManager::Diamonds, 0);
    ASSERT_TRUE(playThrough({}));
    EXPECT_EQ(partsPlayed(), (Parts{0, 2, 3}));
}

TEST_F(ChoicesTest, AShortBalanceOnASubChoiceAnswerLeavesTheBranchSignalsAlone) {
    startPriced(10, 9, R"(, "HaveSubChoice": true)");
    choose(1);
    EXPECT_EQ(events->of("dialog").back(), R"({"name":"Shop","open":true})");
    EXPECT_FALSE(ChapterManager::IsSubChoice);
    EXPECT_EQ(ChapterManager::SubChoices, 0);
    EXPECT_EQ(ChapterManager::SubPosition, -1);
    EXPECT_TRUE(picks().empty());
}

TEST_F(ChoicesTest, AnUnaffordableSubChoiceAnswerDoesNotBendAPlainAnswerPickedNext) {
    // A sub-choice answer the player cannot pay, then a plain answer: the plain answer's branch
    // is part 2 and reading goes on at part 3, once.
    counted().setInt("DiamondsCount", 0);
    writeChapter(0, layout(4, {{0, R"([{"TextToSet": "hug", "HaveSubChoice": true, "Price": 50}, {"TextToSet": "no"}])"}}));
    start(0);
    ASSERT_TRUE(playUntilAsked());
    choose(0);
    EXPECT_FALSE(ChapterManager::IsSubChoice);
    ASSERT_TRUE(playThrough({1}));
    EXPECT_EQ(partsPlayed(), (Parts{0, 2, 3}));
}

TEST_F(ChoicesTest, APaidAnswerIsFreeOnALaterReadingAndItsRecordIsNotWrittenAgain) {
    counted().setInt(recordKey(1), 1);
    counted().writes.clear();
    startPriced(10, 0);
    EXPECT_EQ(lastChoice()["answers"][1], json::parse(R"({"text": "paid", "price": 0})"));
    EXPECT_EQ(answer(1)->childCount(), 1u) << "no price badge";
    choose(1);
    EXPECT_EQ(picks(), std::vector<std::string>{R"({"index":1,"price":0})"});
    ASSERT_TRUE(playThrough({}));
    EXPECT_EQ(partsPlayed(), (Parts{0, 2, 3}));
    EXPECT_TRUE(wallet().empty());
    EXPECT_EQ(ValueManager::Diamonds, 0);
    EXPECT_EQ(counted().writes.count(recordKey(1)), 0u);
}

TEST_F(ChoicesTest, ARecordOtherThanOneDoesNotCountAsPaid) {
    counted().setInt(recordKey(1), 2);
    startPriced(10, 20);
    EXPECT_EQ(lastChoice()["answers"][1]["price"], 10);
}

TEST_F(ChoicesTest, ASubChoiceAnswerIsRecordedUnderItsIndexPlusTheSubPartsBeforeIt) {
    counted().setInt("DiamondsCount", 5);
    writeChapter(0, layout(6, {{0, R"([{"TextToSet": "a", "HaveSubChoice": true, "count": 2},
                                         {"TextToSet": "b", "HaveSubChoice": true, "Price": 5}])"},
                               {1, plain2}}));
    start(0);
    ASSERT_TRUE(playUntilAsked());
    choose(1);
    EXPECT_EQ(counted().getInt(recordKey(3), 0), 1);
    ASSERT_TRUE(playThrough({}));
    EXPECT_EQ(partsPlayed(), (Parts{0, 4, 5}));
}

TEST_F(ChoicesTest, OnlyTheFirstAnswerTakenCounts) {
    startPriced(10, 30);
    choose(1);
    frames(3);
    choose(1);
    frames(3);
    choose(0);
    EXPECT_EQ(picks().size(), 1u);
    EXPECT_EQ(ValueManager::Diamonds, 20) << "charged once";
    ASSERT_TRUE(playThrough({}));
    EXPECT_EQ(partsPlayed(), (Parts{0, 2, 3})) << "one branch jump";
}

TEST_F(ChoicesTest, ANegativePriceIsOfferedFreeWithAWarning) {
    startPriced(-5, 3);
    EXPECT_EQ(lastChoice()["answers"][1]["price"], 0);
    EXPECT_EQ(answer(1)->childCount(), 1u);
    choose(1);
    EXPECT_EQ(ValueManager::Diamonds, 3);
    bool warned = false;
    for (const auto& w : warnings()) warned |= w.find("price -5") != std::string::npos;
    EXPECT_TRUE(warned);
}

TEST_F(ChoicesTest, PickingPlaysThePickedAnimationThenTheBranchAfterOneSecondWithItsSounds) {
    writeChapter(0, layout(4, {{0, subs0and0}, {1, plain2}}));
    start(0);
    ASSERT_TRUE(playUntilAsked());
    choose(0);
    EXPECT_EQ(effectsPlayed().back(), "click") << "a sub-choice answer clicks when tapped";
    frames(1);
    EXPECT_EQ(answer(0)->getComponent<Animator>()->currentStateName(), MainManager::choicePickedState);
    EXPECT_EQ(answer(1)->getComponent<Animator>()->currentStateName(), "Idle");
    EXPECT_FALSE(stage().needsOtherInput()) << "a taken choice waits for nothing";
    advance(0.9);
    EXPECT_EQ(partsPlayed(), Parts{0});
    advance(0.15);
    EXPECT_EQ(partsPlayed(), (Parts{0, 1}));
    EXPECT_EQ(effectsPlayed().back(), "choices");
    EXPECT_FALSE(stage().ChoiceUI->activeSelf()) << "the branch's first node clears the panel";
    EXPECT_EQ(stage().CaseForChoices->childCount(), 0u);
}

TEST_F(ChoicesTest, ButtonsStandTwoHundredFiftyApartAndTheBoxesAboveThem) {
    writeChapter(0, layout(5, {{0, R"([{"TextToSet": "a"}, {"TextToSet": "b", "Price": 4}, {"TextToSet": "c"}])"}}));
    start(0);
    ASSERT_TRUE(playUntilAsked());
    for (std::size_t k = 0; k < 3; ++k) {
        RectTransform* rect = answer(k)->rectTransform();
        EXPECT_FLOAT_EQ(rect->anchoredPosition.x, 0);
        EXPECT_FLOAT_EQ(rect->anchoredPosition.y, answerY + 250.0f * static_cast<float>(k));
        EXPECT_EQ(labelOf(answer(k)->child(0)), std::string(1, static_cast<char>('a' + k)));
    }
    EXPECT_FLOAT_EQ(stage().QuestionChoice->rectTransform()->anchoredPosition.y, 555);
    EXPECT_FLOAT_EQ(stage().NoQuestionName->rectTransform()->anchoredPosition.y, 555);
    EXPECT_EQ(events->of("dialog").back(), R"({"name":"ChoiceUI","open":true})");
}

TEST_F(ChoicesTest, AnEmptyOrBlankQuestionShowsOnlyTheName) {
    struct Row {
        std::string question;
        bool nameOnly;
    };
    writeChapter(0, layout(2, {}));
    start(0);
    MainManager& m = stage();
    for (const Row& row : {Row{"", true}, Row{" ", true}, Row{"Which one?", false}}) {
        SCOPED_TRACE("'" + row.question + "'");
        m.EDChoices(true, row.question, "Sophia");
        EXPECT_EQ(m.NoQuestionName->activeSelf(), row.nameOnly);
        EXPECT_EQ(m.QuestionChoice->activeSelf(), !row.nameOnly);
        EXPECT_EQ(labelOf(m.QuestionChoice.get()), row.question);
        EXPECT_EQ(labelOf(m.QuestionChoice->child(1)), "Sophia");
        EXPECT_EQ(labelOf(m.NoQuestionName.get()), "Sophia");
        m.EDChoices(false, "", "");
        EXPECT_FALSE(m.ChoiceUI->activeSelf());
    }
}

TEST_F(ChoicesTest, APlainAnswerBesideAnswersWithSubPartsIsReported) {
    writeChapter(0, layout(6, {{0, R"([{"TextToSet": "a", "HaveSubChoice": true, "count": 2}, {"TextToSet": "b"}])"}}));
    start(0);
    ASSERT_TRUE(playUntilAsked());
    bool warned = false;
    for (const auto& w : warnings()) warned |= w.find("mixes plain answers with answers that have sub-parts") != std::string::npos;
    EXPECT_TRUE(warned);
}

}  // namespace
}  // namespace sg::test
