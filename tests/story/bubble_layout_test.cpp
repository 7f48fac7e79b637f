// Where a bubble goes by its speaker's head: above, beside or below it, clear of every head,
// the tail on the outline facing the head, the bubble on the screen.

#include <gtest/gtest.h>

#include <cmath>

#include "story/bubble_layout.h"

namespace sg::test {
namespace {

const Rect area{12, 130, 696, 960};  // the demo's bubble area: under the top bar, over the tap hint

BubbleShape speechShape(Vec2 size) {
    BubbleShape shape;
    shape.size = size;
    shape.tagSize = {210, 68};
    shape.tagRise = 34;
    shape.tailLength = 66;
    shape.tailInside = 10;
    shape.tailWidth = 80;
    return shape;
}

float right(const Rect& r) { return r.x + r.width; }
float top(const Rect& r) { return r.y + r.height; }

bool within(const Rect& inner, const Rect& outer) {
    return inner.x >= outer.x - 0.5f && inner.y >= outer.y - 0.5f && right(inner) <= right(outer) + 0.5f &&
           top(inner) <= top(outer) + 0.5f;
}

TEST(BubbleLayout, TakesTheFirstPlaceThatKeepsEveryHeadClear) {
    struct Case {
        const char* what;
        Rect head;
        Vec2 mouth;
        std::vector<Rect> others;
        Vec2 size;
        float ruleX;
        BubbleSide side;
    };
    const Case cases[] = {
        {"room above a low head", {300, 420, 120, 140}, {360, 470}, {}, {520, 200}, 360, BubbleSide::Above},
        {"a head at the top of the screen, a neighbour beside it", {55, 919, 231, 223}, {168, 970},
         {{444, 919, 213, 228}}, {520, 200}, 285, BubbleSide::Below},
        {"a speaker at the right edge with a neighbour", {593, 919, 200, 223}, {700, 970}, {{444, 919, 213, 228}},
         {520, 200}, 460, BubbleSide::Below},
        {"a speaker at the left edge behind a neighbour", {-80, 919, 200, 223}, {15, 970}, {{55, 919, 231, 223}},
         {520, 250}, 260, BubbleSide::Below},
        {"no room above, room to the right", {40, 700, 160, 200}, {120, 760}, {}, {300, 150}, 120, BubbleSide::Right},
        {"no room above, room to the left", {520, 700, 160, 200}, {600, 760}, {}, {300, 150}, 600, BubbleSide::Left},
        {"a head above the screen", {260, 1500, 200, 220}, {360, 1560}, {}, {520, 200}, 360, BubbleSide::Below},
        {"a mouth under the corner the tag would take", {150, 919, 220, 223}, {260, 970}, {}, {520, 200}, 250,
         BubbleSide::Below},
        // The narrowest speech bubble (a short line's) still holds its tail beside the tag, however
        // far the tail leans towards the mouth.
        {"a short line under a head beside a neighbour", {45, 910, 250, 260}, {185, 980}, {{305, 910, 180, 260}},
         {380, 140}, 285, BubbleSide::Below},
        {"a short line under a head at the right", {430, 910, 250, 260}, {570, 980}, {{240, 910, 180, 260}},
         {380, 140}, 435, BubbleSide::Below},
        {"a short line, the mouth under the bubble's middle", {240, 910, 240, 260}, {360, 980}, {}, {380, 140}, 360,
         BubbleSide::Below},
    };
    for (const Case& c : cases) {
        const BubbleStage stage{c.head, c.mouth, c.others, area};
        const BubbleShape shape = speechShape(c.size);
        const BubblePlacement p = placeBubble(stage, shape, c.ruleX);
        EXPECT_EQ(sideName(p.side), std::string(sideName(c.side))) << c.what;
        EXPECT_TRUE(p.clear) << c.what;
        EXPECT_EQ(p.bubble.width, c.size.x) << c.what;
        EXPECT_EQ(p.bubble.height, c.size.y) << c.what;
        EXPECT_TRUE(within(p.bubble, area)) << c.what;
        EXPECT_TRUE(within(p.tag, area)) << c.what;
        for (const Rect& other : c.others) {
            EXPECT_FALSE(overlaps(p.bubble, other)) << c.what;
            EXPECT_FALSE(overlaps(p.tag, other)) << c.what;
            EXPECT_FALSE(overlaps(p.tail, other)) << c.what << ": the tail runs into the neighbour's head";
        }
        EXPECT_FALSE(overlaps(p.bubble, c.head)) << c.what;
        EXPECT_FALSE(overlaps(p.tag, c.head)) << c.what;
        EXPECT_FALSE(overlaps(p.tag, p.tail)) << c.what << ": the tail runs through the name tag";
        // The tail leaves the edge that faces the head.
        switch (p.side) {
            case BubbleSide::Above: EXPECT_FLOAT_EQ(p.tailBase.y, p.bubble.y) << c.what; break;
            case BubbleSide::Below: EXPECT_FLOAT_EQ(p.tailBase.y, top(p.bubble)) << c.what; break;
            case BubbleSide::Left: EXPECT_FLOAT_EQ(p.tailBase.x, right(p.bubble)) << c.what; break;
            case BubbleSide::Right: EXPECT_FLOAT_EQ(p.tailBase.x, p.bubble.x) << c.what; break;
        }
    }
}

TEST(BubbleLayout, AmongNeighboursTheTailPointsAtTheSpeakerAndTheTagStaysHers) {
    // Three in a row under the top of the screen, as in a crowded shot: a bubble under a head
    // spans its neighbours'. Its tail must point at the speaker, not the one beside her, and
    // its tag must not sit under a neighbour's chin away from the tail.
    const Rect leftHead{20, 919, 200, 223}, middleHead{260, 919, 200, 223}, rightHead{500, 919, 200, 223};
    auto mouthOf = [](const Rect& head) { return Vec2{head.x + head.width / 2 - 20, 970}; };
    struct Case {
        const char* what;
        Rect head;
        std::vector<Rect> others;
    };
    const Case cases[] = {
        {"the one on the left", leftHead, {middleHead, rightHead}},
        {"the one in the middle", middleHead, {leftHead, rightHead}},
        {"the one on the right", rightHead, {leftHead, middleHead}},
    };
    for (const Case& c : cases) {
        std::vector<Vec2> otherMouths;
        for (const Rect& other : c.others) otherMouths.push_back(mouthOf(other));
        for (float width : {380.0f, 520.0f, 680.0f}) {
            const Vec2 mouth = mouthOf(c.head);
            const BubblePlacement p = placeBubble({c.head, mouth, c.others, area}, speechShape({width, 160}), 360);
            EXPECT_FALSE(tailStrays(p.tailTip, mouth, otherMouths))
                << c.what << ", a bubble " << width << " wide: the tail points at " << p.tailTip.x;
            EXPECT_FALSE(tagStrays(p.tag, c.head, c.others, &p.tail))
                << c.what << ", a bubble " << width << " wide: tag " << p.tag.x << ".." << right(p.tag);
            EXPECT_FALSE(overlaps(p.tail, p.tag)) << c.what << ", a bubble " << width << " wide";
            EXPECT_TRUE(p.tag.x >= p.bubble.x && right(p.tag) <= right(p.bubble))
                << c.what << ", a bubble " << width << " wide: the tag left its edge";
        }
    }
    // Alone, the tag keeps the corner away from the mouth, where it leaves the tail the most room.
    const BubblePlacement alone = placeBubble({middleHead, {340, 970}, {}, area}, speechShape({520, 160}), 360);
    EXPECT_GT(alone.tag.x, 340.0f);
}

TEST(BubbleLayout, ANameTagReadsAsTheSpeakersByPlaceOrByHerTail) {
    // Heads in a row; the speaker in the middle. A tag reads as hers when its middle is nearer
    // her head than any other's, or when it sits right beside her tail on the edge the tail leaves.
    const Rect speaker{260, 919, 200, 223};
    const std::vector<Rect> others{{20, 919, 200, 223}, {500, 919, 200, 223}};
    const Rect tail{320, 800, 80, 76};  // leaving a bubble's top edge at y = 810 upwards
    struct Case {
        const char* what;
        Rect tag;
        const Rect* tail;
        bool strays;
    };
    const Case cases[] = {
        {"under her head", {255, 776, 210, 68}, nullptr, false},
        {"under the neighbour's head", {15, 776, 210, 68}, nullptr, true},
        {"under the neighbour's head, right beside her tail", {106, 776, 210, 68}, &tail, false},
        {"beside her tail on the other side", {404, 776, 210, 68}, &tail, false},
        {"a tail's width away from it", {110 - 80, 776, 210, 68}, &tail, true},
        {"beside the tail but off its edge, lower down the bubble", {106, 600, 210, 68}, &tail, true},
    };
    for (const Case& c : cases) EXPECT_EQ(tagStrays(c.tag, speaker, others, c.tail), c.strays) << c.what;
}

TEST(BubbleLayout, TheTailLeavesTheNameTagClearWhereverTheMouthIs) {
    // Under a head at the top of the screen (or beside it near the sides) the tail leaves the
    // top edge, where the tag sits: wherever the mouth and the rule put it, and however far it
    // leans, it keeps off the tag.
    for (float width : {380.0f, 520.0f}) {
        for (float ruleX : {200.0f, 360.0f, 520.0f}) {
            for (float mouthX = 40; mouthX <= 680; mouthX += 10) {
                const Rect head{mouthX - 110, 919, 220, 223};
                const BubblePlacement p = placeBubble({head, {mouthX, 970}, {}, area}, speechShape({width, 160}), ruleX);
                EXPECT_FALSE(overlaps(p.tail, p.tag))
                    << "a bubble " << width << " wide, rule at " << ruleX << ", mouth at " << mouthX << ": tail "
                    << p.tail.x << ".." << right(p.tail) << ", tag " << p.tag.x << ".." << right(p.tag);
            }
        }
    }
}

TEST(BubbleLayout, TheTailPointsAtTheMouthAndStopsShortOfTheFace) {
    // At the mouth when it can lean that far, else leaning as far as it may towards it; its tip
    // stays outside the head.
    const Rect head{260, 919, 200, 223};
    for (float mouthX : {200.0f, 300.0f, 360.0f, 420.0f, 700.0f, 20.0f}) {
        BubbleShape shape = speechShape({520, 200});
        shape.maxLean = 20;
        const BubbleStage stage{head, {mouthX, 970}, {}, area};
        const BubblePlacement p = placeBubble(stage, shape, 360);
        const float r = p.tailRotation * 3.14159265f / 180;
        const Vec2 direction{std::sin(r), -std::cos(r)};
        const Vec2 toMouth = stage.mouth - p.tailBase;
        const float off = std::atan2(direction.x * toMouth.y - direction.y * toMouth.x,
                                     direction.x * toMouth.x + direction.y * toMouth.y) * 180 / 3.14159265f;
        const float lean = std::remainder(p.tailRotation - 180, 360.0f);
        if (std::abs(lean) < shape.maxLean - 0.01f) EXPECT_NEAR(off, 0, 0.5) << "mouth at " << mouthX;
        else EXPECT_GT(off * lean, 0) << "mouth at " << mouthX << ": leaning away from it";
        const Vec2 tip = p.tailBase + direction * shape.tailLength;
        EXPECT_FALSE(tip.x > head.x && tip.x < head.x + head.width && tip.y > head.y) << "mouth at " << mouthX;
    }
}

TEST(BubbleLayout, KeepsToTheRulesPlaceAsLongAsTheTailReachesTheMouth) {
    const Rect head{260, 919, 200, 223};
    BubbleShape untagged = speechShape({520, 200});
    untagged.tagSize = {};
    untagged.tagRise = 0;
    // The rule's centre stands while the mouth lies within the tail's reach of the edge...
    for (float ruleX : {300.0f, 360.0f, 420.0f}) {
        const BubblePlacement p = placeBubble({head, {360, 970}, {}, area}, untagged, ruleX);
        EXPECT_FLOAT_EQ(p.bubble.x + p.bubble.width / 2, ruleX);
        EXPECT_FLOAT_EQ(p.tailBase.x, 360);
    }
    // ... and gives way just enough when it does not, and for the screen's edges.
    const BubblePlacement far = placeBubble({head, {360, 970}, {}, area}, untagged, 0);
    EXPECT_FLOAT_EQ(far.tailBase.x, 360);
    EXPECT_FLOAT_EQ(far.bubble.x, area.x) << "the screen's edge comes first";
    const BubblePlacement farRight = placeBubble({head, {360, 970}, {}, area}, untagged, 720);
    EXPECT_FLOAT_EQ(farRight.bubble.x + farRight.bubble.width, area.x + area.width);
    // A mouth where the name tag would be on either corner moves the bubble aside, just so far
    // that the tail goes straight up beside the tag.
    const BubbleShape tagged = speechShape({520, 200});
    const BubblePlacement aside = placeBubble({head, {360, 970}, {}, area}, tagged, 360);
    EXPECT_FLOAT_EQ(aside.tailBase.x, 360);
    EXPECT_NEAR(aside.tailRotation, 180, 0.01);
    EXPECT_FALSE(overlaps(aside.tag, aside.tail));
    // The mouth just beyond the tag (24 in from the side, 210 wide) and half the tail (44) from it.
    EXPECT_NEAR(std::abs(aside.bubble.x + aside.bubble.width / 2 - 360), 24 + 210 + 44 - 520 / 2, 0.01)
        << "moved the least way";
}

TEST(BubbleLayout, ThoughtCirclesKeepOffTheSpeakersFace) {
    BubbleShape shape = speechShape({540, 220});
    shape.tailLength = 80;
    shape.tailWidth = 44;
    shape.maxLean = 60;
    shape.tailKeepsOff = true;
    for (float mouthX : {200.0f, 360.0f, 520.0f}) {
        const Rect head{mouthX - 100, 800, 200, 300};
        const BubblePlacement p = placeBubble({head, {mouthX, 860}, {}, area}, shape, 360);
        EXPECT_TRUE(p.clear) << mouthX;
        EXPECT_FALSE(overlaps(p.tail, head)) << mouthX;
    }
}

TEST(BubbleLayout, SaysSoWhenNoPlaceKeepsClear) {
    // A head filling the screen: the bubble still lands on the screen, below it, but not clear.
    const Rect head{0, 100, 720, 1100};
    const BubblePlacement p = placeBubble({head, {360, 500}, {}, area}, speechShape({520, 200}), 360);
    EXPECT_FALSE(p.clear);
    EXPECT_EQ(p.side, BubbleSide::Below);
}

}  // namespace
}  // namespace sg::test
