#pragma once
// Where a speech or thought bubble goes on the screen, worked out from the speaker's head: the
// bubble lies above the head when there is room, else beside it, else below it (under the
// chin), always growing away from the head, with its tail (or trail of thought circles)
// leaving the outline on the head's side and pointing at the mouth. No part of it (bubble,
// name tag, tail) may meet any character's head; among the places that keep clear, the first
// in that order wins. Among neighbours the name tag keeps to its speaker's side of the bubble;
// where no corner is hers (a speaker between two others) it sits right beside the tail, which
// keeps to her mouth. Horizontally the bubble starts where the line's placement rule puts it
// and moves only as far as it must to reach the mouth and stay on the screen.
//
// Pure geometry in canvas units (x right, y up), so it can be tested without a stage.

#include <string>
#include <vector>

#include "platform/math.h"

namespace sg {

struct BubbleStage {
    Rect speakerHead;              // the speaker's head
    Vec2 mouth;                    // the speaker's mouth
    std::vector<Rect> otherHeads;  // everyone else's on the screen
    Rect area;                     // where bubbles may lie (the screen less its bars and buttons)
};

struct BubbleShape {
    Vec2 size;                // the bubble as its text makes it
    Vec2 tagSize;             // the name tag that straddles the top edge at a corner
    float tagInset = 24;      // from the bubble's side to the tag
    float tagRise = 34;       // how far the tag reaches above the top edge
    float tailLength = 60;    // how far the tail reaches out of the outline
    float tailWidth = 80;     // across its base
    float tailInside = 10;    // how far its picture reaches back inside the outline
    float cornerInset = 40;   // the tail's base keeps this far from the bubble's corners
    float gap = 8;            // between the tail's tip and the head
    float maxLean = 20;       // degrees the tail may turn from straight out of the edge
    bool tailKeepsOff = false;  // the tail keeps off the speaker's head (thought circles), not only its tip
};

enum class BubbleSide { Above, Left, Right, Below };

struct BubblePlacement {
    Rect bubble;
    BubbleSide side = BubbleSide::Below;
    Vec2 tailBase;             // where the tail leaves the outline
    float tailRotation = 0;    // degrees counter-clockwise; 0: the tail points down
    bool tagOnLeft = true;     // the side of the top edge the name tag is measured from
    float tagInset = 24;       // from that side to the tag: the shape's own at a corner, more where
                               // the tag moves along the edge to stay by its speaker
    Rect tag;
    Rect tail;
    Vec2 tailTip;              // where the tail's point ends
    bool clear = false;        // nothing meets a head and all of it lies in the area
};

// `preferredCenterX`: the bubble's centre as the line's placement rule gives it.
[[nodiscard]] BubblePlacement placeBubble(const BubbleStage& stage, const BubbleShape& shape, float preferredCenterX);

[[nodiscard]] bool overlaps(const Rect& a, const Rect& b);
// Whether a name tag would read as someone else's among neighbours: it lies nearer one of
// `others` than the speaker's head (sideways, from the tag's middle to each head's), unless it
// sits right beside the speaker's `tail` on the edge the tail leaves, which then says whose it is.
[[nodiscard]] bool tagStrays(const Rect& tag, const Rect& speakerHead, const std::vector<Rect>& others,
                             const Rect* tail = nullptr);
// Whether a speech tail's tip lies nearer someone else's mouth than its speaker's.
[[nodiscard]] bool tailStrays(Vec2 tip, Vec2 speakerMouth, const std::vector<Vec2>& otherMouths);
[[nodiscard]] const char* sideName(BubbleSide side);

}  // namespace sg
