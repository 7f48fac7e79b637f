// Dialogue display: typing frame counts, the font-size rule and its floor, alignment for
// Arabic, which box shows, the end of the speaker's talking animation, bubble placement.

#include <gtest/gtest.h>

#include "platform/utf8.h"
#include "story/model/node_manager.h"
#include "tests/support/stage_fixture.h"

namespace sg::test {
namespace {

// Feeds lines to `SetText`, steps frames and reads what the labels show at each one. A line being
// typed holds `stopClickForText` up and `CanText` down; frame ends reveal it eight characters at a
// time, and both flags flip once it is complete. `start(0)` must come before the stage is used,
// and saved settings must be in `pendingStore` before that. The bubble placement test calls the
// setters directly, without any typing.
class DialogueTest : public StageFixture {
protected:
    void SetUp() override {
        // The chapter is a single empty node, so no beat of the story puts up lines of its own
        // during a test.
        writeChapter(0, onePart({"{}"}));
    }
    // Frame ends until the line in the box is complete.
    int frameEndsToType() {
        int count = 0;
        // The cap keeps a line that never completes from hanging the test; the count of 1000 then
        // fails the comparison. A line that is already complete gives 0.
        while (stage().stopClickForText && count < 1000) {
            frames(1);
            ++count;
        }
        return count;
    }
};

TEST_F(DialogueTest, ALineOfNCharactersIsCompleteAfterTwoFrameEndsPerEightCharacters) {
    start(0);
    for (std::size_t n : {1u, 7u, 8u, 9u, 16u, 20u, 100u}) {
        SCOPED_TRACE(n);
        const std::string line(n, 'x');
        // The second argument picks the kind of line: 0 is speech, 1 a thought and 2 the narrator,
        // whose typed label is `NormalText`.
        stage().SetText(line, 2, "");
        EXPECT_FALSE(NodeManager::CanText);
        // Adding 7 before the division rounds up to whole steps: 8 characters take one step and 2
        // frame ends, 9 take two steps and 4.
        EXPECT_EQ(frameEndsToType(), static_cast<int>(2 * ((n + 7) / 8)));
        EXPECT_TRUE(NodeManager::CanText);
        EXPECT_EQ(stage().NormalText->text, line);
    }
}

TEST_F(DialogueTest, TwentyCharactersAreTypedEightEightFour) {
    start(0);
    stage().SetText("abcdefghijklmnopqrst", 0, "Sophia");
    std::vector<std::size_t> lengths;
    for (int i = 0; i < 6; ++i) {
        frames(1);
        lengths.push_back(stage().ConversationText->text.size());
    }
    // Characters appear on the odd frame ends and the even ones wait. The last four are visible at
    // the fifth, but the line counts as complete only at the sixth.
    EXPECT_EQ(lengths, (std::vector<std::size_t>{8, 8, 16, 16, 20, 20}));
    EXPECT_FALSE(stage().stopClickForText);
}

// A window that draws only what changes, or a busy phone, steps fewer frames a second: the
// line still takes as long as at 60 frames a second, growing by what is due at each frame.
TEST_F(DialogueTest, ALineTakesTheSameTimeWhateverTheFrameRate) {
    start(0);
    const std::string line(70, 'x');
    // 70 characters make nine steps, complete at the 18th frame end. Measured from the first frame
    // end that is 17 intervals, about 0.283 seconds.
    const double atSixty = (2 * 9 - 1) / 60.0;  // nine steps of 8, complete one frame after the last
    for (double step : {1 / 60.0, 1 / 45.0, 1 / 20.0, 1 / 7.0}) {
        SCOPED_TRACE(1 / step);
        Engine& e = game->engine();
        stage().SetText(line, 0, "Sophia");
        const double began = e.realTime();
        std::size_t last = 0;
        while (stage().stopClickForText && e.realTime() - began < 5) {
            e.step(step);
            const std::size_t shown = stage().ConversationText->text.size();
            EXPECT_GE(shown, last) << "typed characters never go away";
            last = shown;
        }
        const double took = e.realTime() - began;
        EXPECT_EQ(stage().ConversationText->text, line);
        // Set between frames, the line starts at the next frame end and completes at the first
        // frame end at or after its time from there.
        EXPECT_GE(took, atSixty - 1e-9);
        // One of the two extra steps is the wait for the first frame end, the other the rounding
        // up to the frame end that completes the line. The tiny margin absorbs rounding in the
        // summed times.
        EXPECT_LT(took, atSixty + 2 * step + 1e-9);
    }
}

TEST_F(DialogueTest, TypingCountsCharactersNotBytes) {
    start(0);
    const std::string line = "ça été ünë fête à Zürich";  // 24 characters, more bytes
    stage().SetText(line, 1, "Emma");
    // 24 characters are three steps, so 6 frame ends. Counted as 32 bytes the line would take 8,
    // and the font size below would be 48.
    EXPECT_EQ(frameEndsToType(), 6);
    EXPECT_EQ(stage().ThinkText->text, line);
    EXPECT_EQ(stage().FirstTextThink->fontSize, 49);
}

TEST_F(DialogueTest, TheEmptyLineCompletesInsideSetText) {
    start(0);
    stage().SetText("", 0, "Sophia");
    // No frame has been stepped yet, so code that sets an empty line finds it finished on return.
    EXPECT_FALSE(stage().stopClickForText);
    EXPECT_TRUE(NodeManager::CanText);
}

TEST_F(DialogueTest, ALineBeingTypedIsLaidOutAsTheWholeLine) {
    start(0);
    const std::string line = "Every row of this line breaks where the whole line breaks, from the first letter on.";
    stage().SetText(line, 2, "");
    Text& typed = *stage().NormalText;
    // `finalText` holds the whole line while `text` is still growing, so rows can be broken from
    // the full line. Without it a word could start on one row and jump to the next as it grew.
    EXPECT_EQ(typed.finalText, line);
    std::vector<int> whole;  // each row's first character
    frameEndsToType();
    for (const TextRow& row : typed.rows()) whole.push_back(row.firstCharacter);
    // The line has to wrap over several rows, otherwise comparing where rows start would prove
    // little.
    ASSERT_GT(whole.size(), 2u);
    EXPECT_EQ(typed.finalText, "") << "nothing is left over once the line is complete";

    stage().SetText(line, 2, "");
    // These six frames show 8, 8, 16, 16, 24 and 24 characters, so the line is still far from
    // complete at each comparison.
    for (int f = 0; f < 6; ++f) {
        frames(1);
        std::vector<int> rows;
        for (const TextRow& row : typed.rows()) rows.push_back(row.firstCharacter);
        EXPECT_EQ(rows, whole) << "with " << utf8Length(typed.text) << " characters typed";
    }
}

TEST_F(DialogueTest, FontSizeFollowsTheLengthDownToAFloor) {
    struct Case {
        std::size_t length;
        int size;
    };
    // The sizes fit 50 minus one for every 14 full characters: 13 gives 50, 14 gives 49, and 363
    // gives 50 - 25 = 25. At 364 the result reaches the floor of 24, and 700 would give 0 without
    // it.
    for (const Case c : {Case{13, 50}, Case{14, 49}, Case{140, 40}, Case{363, 25}, Case{364, 24}, Case{700, 24},
                         Case{2000, 24}}) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(MainManager::dialogFontSize(c.length), c.size);
    }
    start(0);
    stage().SetText(std::string(700, 'y'), 0, "Destiny");
    // A spoken line also resizes the full-text label of the thought box, so both full-text labels
    // are checked beside the typed one.
    for (Text* label : {stage().FirstTextThink.get(), stage().FirstTextConversation.get(), stage().ConversationText.get()})
        EXPECT_EQ(label->fontSize, MainManager::dialogFontSizeFloor);
}

TEST_F(DialogueTest, TheNarratorReadsAtOneSizeWhateverTheLineLengthWhileBubblesFollowIt) {
    start(0);
    const std::string lines[] = {"Friday.", "Harbor & Vale Architects. Forty floors up, glass on every side.",
                                 "In her dream a library grows out of the harbour, all glass and light, and someone is "
                                 "taking its picture."};
    for (const std::string& line : lines) {
        SCOPED_TRACE(line);
        stage().SetText(line, 2, "");
        EXPECT_EQ(stage().NormalText->fontSize, MainManager::narratorFontSize);
        // The narrator's line is still being typed here, so this also sets a new line over an
        // unfinished one.
        stage().SetText(line, 0, "Destiny");
        EXPECT_EQ(stage().ConversationText->fontSize, MainManager::dialogFontSize(utf8Length(line)));
    }
}

TEST_F(DialogueTest, EachKindShowsExactlyItsBoxAndName) {
    start(0);
    struct Case {
        int which;
        int box;
        // Points to the label that must show the speaker's name; null for the narrator, who has
        // none.
        Ref<Text> MainManager::*name;
    };
    for (const Case c : {Case{0, 1, &MainManager::NameTextConversation}, Case{1, 2, &MainManager::NameTextThink},
                         Case{2, 0, nullptr}}) {
        SCOPED_TRACE(c.which);
        stage().SetText("line", c.which, c.which == 2 ? "" : "Jack");
        for (int b = 0; b < 3; ++b) EXPECT_EQ(stage().Cases[b]->activeSelf(), b == c.box);
        if (c.name) {
            EXPECT_EQ((stage().*c.name)->text, "Jack");
        }
        frameEndsToType();
    }
    // The narrator's box is still open from the last case and stays so. The text reaches the
    // full-text label, but no typing starts, so clicks are not held back.
    stage().SetText("odd", 7, "Jack");
    EXPECT_TRUE(stage().Cases[0]->activeSelf()) << "an unknown kind changes no box";
    EXPECT_FALSE(stage().stopClickForText);
    EXPECT_EQ(stage().FirstText->text, "odd");
    stage().DisableText();
    for (int b = 0; b < 3; ++b) EXPECT_FALSE(stage().Cases[b]->activeSelf());
}

TEST_F(DialogueTest, ArabicTypesRightAligned) {
    // The language has to be stored before `start(0)`, so that it is in place when the stage comes
    // up.
    pendingStore->setString("SelectedLanguage", "ar");
    start(0);
    // Gives the full-text label an alignment of its own, so the check below can tell that only the
    // typed label is turned to the right.
    stage().FirstTextConversation->alignment = TextAnchor::MiddleCenter;
    stage().SetText("مرحبا", 0, "Sophia");
    EXPECT_EQ(stage().ConversationText->alignment, TextAnchor::UpperRight);
    EXPECT_EQ(stage().FirstTextConversation->alignment, TextAnchor::MiddleCenter) << "the full-text label keeps its own";
}

TEST_F(DialogueTest, WhenTypingEndsATalkingSpeakerTurnsIdle) {
    start(0);
    CharControl& sophia = character("Sophia");
    sophia.gameObject().setActive(true);
    sophia.SetCloth(0);
    frames(1);
    struct Case {
        const char* talking;
        const char* after;
    };
    // Each talking state has an idle state to fall back to, and the names do not follow one
    // pattern: NORMALP1 loses its P1, the others keep it. PHONECALL has no idle state here and
    // stays, yet its talking flag is still cleared.
    for (const Case c : {Case{"NORMALP1", "IDDLENORMAL"}, Case{"HAPPYP1", "IDDLEHAPPYP1"}, Case{"ANGRYP1", "IDDLEANGRYP1"},
                         Case{"SADP1", "IDDLESADP1"}, Case{"PHONECALL", "PHONECALL"}}) {
        SCOPED_TRACE(c.talking);
        Animator& body = *sophia.AnimCurrect;
        body.crossFade(c.talking, 0);
        body.setBool("isTalking", true);
        frames(1);
        stage().SetText("some words", 0, "Sophia");
        frameEndsToType();
        // One more frame lets the animator take up a change asked for when the typing ended,
        // before its state is read.
        frames(1);
        EXPECT_EQ(body.currentStateName(), c.after);
        EXPECT_FALSE(body.getBool("isTalking"));
    }
}

TEST_F(DialogueTest, AFinishedLineOfSomeoneOffTheCastEndsQuietly) {
    start(0);
    // No cast member has this name, so there is no animation to end, and the line must still hand
    // `CanText` back.
    stage().SetText("hello", 0, "Stranger");
    frameEndsToType();
    EXPECT_TRUE(NodeManager::CanText);
}

TEST_F(DialogueTest, PointerSideAndRotationForBothBubbles) {
    start(0);
    stage().setNormalTextDialog(-40, -80, 0.3f, "left");
    Transform& pointer = stage().TextDialogPointer->gameObject().transform();
    EXPECT_EQ(stage().TextDialog->anchoredPosition.x, -40);
    EXPECT_EQ(stage().TextDialog->anchoredPosition.y, -250) << "vertical kept";
    EXPECT_EQ(pointer.localScale(), (Vec3{-1, 1, 1}));
    // The angle goes in as radians and is read back in degrees: 0.3 × 57.2958 = 17.1887. The
    // "left" side mirrors the pointer through a scale of -1 on x.
    EXPECT_NEAR(pointer.rotation(), 17.1887f, 1e-3);
    stage().setNormalTextDialog(10, 999, 20, -0.3f, "up");
    EXPECT_EQ(stage().TextDialog->anchoredPosition.x, 10) << "the vertical value of the five-value form has no effect";
    EXPECT_EQ(stage().TextDialogPointer->anchoredPosition.x, 20);
    EXPECT_EQ(pointer.localScale(), (Vec3{1, 1, 1})) << "any side but left is unmirrored";
    stage().setThinkDialog(100, 7, 200, 1.0f, "right");
    EXPECT_EQ(stage().ThinkDialog->anchoredPosition.x, 100);
    EXPECT_EQ(stage().ThinkCloud->anchoredPosition.x, 200);
    EXPECT_NEAR(stage().ThinkCloud->gameObject().transform().rotation(), 57.2958f, 1e-3);
    // The narrator's box takes only a vertical position and stays centred at x 0.
    stage().setNaratorDialog(420);
    EXPECT_EQ(stage().NaratorDialog->anchoredPosition, (Vec2{0, 420}));
}

}  // namespace
}  // namespace sg::test
