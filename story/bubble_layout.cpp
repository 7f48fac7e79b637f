#include "story/bubble_layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace sg {

namespace {

constexpr float degrees = 180.0f / std::numbers::pi_v<float>;

// std::clamp, but an empty range gives its middle.
float within(float v, float lo, float hi) { return lo > hi ? (lo + hi) / 2 : std::clamp(v, lo, hi); }

float right(const Rect& r) { return r.x + r.width; }
float top(const Rect& r) { return r.y + r.height; }

bool inside(const Rect& inner, const Rect& outer) {
    constexpr float slack = 0.5f;
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && right(inner) <= right(outer) + slack &&
           top(inner) <= top(outer) + slack;
}

// The outward direction of the edge the tail leaves from.
Vec2 outward(BubbleSide side) {
    switch (side) {
        case BubbleSide::Above: return {0, -1};  // the bubble is above: the tail goes down
        case BubbleSide::Below: return {0, 1};
        case BubbleSide::Left: return {1, 0};
        case BubbleSide::Right: return {-1, 0};
    }
    return {0, -1};
}

// How far from the name tag's side a tail on the top edge must leave it so as not to touch it:
// half its base, and what its lean towards the mouth (`towardsMouth` units to the side) adds.
float tagClearance(const BubbleShape& shape, BubbleSide side, float towardsMouth) {
    if (side != BubbleSide::Below) return 0;
    const float lean = std::min(shape.maxLean, std::abs(std::atan2(towardsMouth, shape.tailLength + shape.gap)) * degrees);
    return shape.tailWidth / 2 * std::cos(lean / degrees) + shape.tailLength * std::sin(lean / degrees) + 4;
}

// How much nearer the nearest other head lies to the tag than the speaker's (sideways, from the
// tag's middle to each head's middle): above zero, a neighbour's is nearer.
float strayMargin(const Rect& tag, const Rect& speakerHead, const std::vector<Rect>& others) {
    const float middle = tag.x + tag.width / 2;
    auto distance = [&](const Rect& r) { return std::abs(r.x + r.width / 2 - middle); };
    const float own = distance(speakerHead);
    float nearest = own;
    for (const Rect& other : others) nearest = std::min(nearest, distance(other));
    return own - nearest;
}

// Tail, tag and the verdict for a bubble at `bubble` on `side` of the head.
BubblePlacement finish(const BubbleStage& stage, const BubbleShape& shape, Rect bubble, BubbleSide side) {
    BubblePlacement p;
    p.bubble = bubble;
    p.side = side;
    // Where the tail leaves the edge: as near the mouth as the corners allow.
    const float along = shape.cornerInset + shape.tailWidth / 2;
    const bool vertical = side == BubbleSide::Above || side == BubbleSide::Below;
    const float tagDepth = std::max(0.0f, shape.tagSize.y - shape.tagRise);  // how far the tag reaches into the bubble
    if (vertical) {
        p.tailBase = {within(stage.mouth.x, bubble.x + along, right(bubble) - along),
                      side == BubbleSide::Above ? bubble.y : top(bubble)};
    } else {
        p.tailBase = {side == BubbleSide::Left ? right(bubble) : bubble.x,
                      within(stage.mouth.y, bubble.y + along, top(bubble) - along - tagDepth)};
    }
    // The name tag on the top edge, at the corner away from the mouth, or the other one when
    // the tail leaves the top edge there; when both are in its way, beside the tail.
    auto tagFrom = [&](bool left, float inset) {
        const float x = left ? bubble.x + inset : right(bubble) - inset - shape.tagSize.x;
        return Rect{x, top(bubble) + shape.tagRise - shape.tagSize.y, shape.tagSize.x, shape.tagSize.y};
    };
    auto tagAt = [&](bool left) { return tagFrom(left, shape.tagInset); };
    const float clearance = tagClearance(shape, side, stage.mouth.x - p.tailBase.x);
    auto blocks = [&](const Rect& tag) {
        return side == BubbleSide::Below && shape.tagSize.x > 0 && p.tailBase.x > tag.x - clearance &&
               p.tailBase.x < right(tag) + clearance;
    };
    // Among neighbours the tag keeps to its speaker's side.
    auto strays = [&](const Rect& tag) { return tagStrays(tag, stage.speakerHead, stage.otherHeads); };
    p.tagOnLeft = stage.mouth.x >= bubble.x + bubble.width / 2;
    auto fits = [&](bool left) { return !blocks(tagAt(left)) && !strays(tagAt(left)); };
    if (!fits(p.tagOnLeft) && fits(!p.tagOnLeft)) p.tagOnLeft = !p.tagOnLeft;
    p.tagInset = shape.tagInset;
    bool besideTail = false;
    if (!fits(p.tagOnLeft) && side == BubbleSide::Below && shape.tagSize.x > 0) {
        // Neither corner will do: a speaker between neighbours, or a mouth under both corners.
        // The tail keeps to the mouth and the tag sits right beside it, where it reads as the
        // speaker's by the tail; on the side where it strays least, the roomier one on a tie.
        const float lo = bubble.x + shape.tagInset, hi = right(bubble) - shape.tagInset - shape.tagSize.x;
        const float leftX = p.tailBase.x - clearance - shape.tagSize.x, rightX = p.tailBase.x + clearance;
        auto strayBy = [&](float x) {
            return std::max(0.0f, strayMargin(tagFrom(true, x - bubble.x), stage.speakerHead, stage.otherHeads));
        };
        std::optional<float> best;
        for (const float x : {leftX, rightX}) {
            if (x < lo - 0.5f || x > hi + 0.5f) continue;
            if (!best || strayBy(x) < strayBy(*best) ||
                (strayBy(x) == strayBy(*best) && std::min(x - lo, hi - x) > std::min(*best - lo, hi - *best)))
                best = x;
        }
        if (best) {
            p.tagOnLeft = true;
            p.tagInset = *best - bubble.x;
            besideTail = true;
        }
    }
    if (!besideTail && strays(tagAt(p.tagOnLeft))) {
        // A wide bubble over (or under) a speaker between neighbours: neither corner is hers, so
        // the tag moves along the edge to lie over (or under) her head.
        const float middle = stage.speakerHead.x + stage.speakerHead.width / 2;
        const float x = within(middle - shape.tagSize.x / 2, bubble.x + shape.tagInset,
                               right(bubble) - shape.tagInset - shape.tagSize.x);
        p.tagOnLeft = true;
        p.tagInset = x - bubble.x;
    }
    p.tag = tagFrom(p.tagOnLeft, p.tagInset);
    // Where the tag found no room beside the tail (a narrow bubble), the tail moves beside the
    // tag as far as it can towards the mouth: on the side the tag leaves room, the one nearer
    // the mouth when both do.
    const float besideTag = tagClearance(shape, side, shape.tailLength * 100);
    if (!besideTail && blocks(p.tag)) {
        const float lo = bubble.x + along, hi = right(bubble) - along;
        const float rightOfTag = right(p.tag) + besideTag, leftOfTag = p.tag.x - besideTag;
        const bool rightFits = rightOfTag <= hi, leftFits = leftOfTag >= lo;
        float x = p.tagOnLeft ? rightOfTag : leftOfTag;
        if (rightFits && leftFits)
            x = std::abs(rightOfTag - stage.mouth.x) <= std::abs(leftOfTag - stage.mouth.x) ? rightOfTag : leftOfTag;
        else if (rightFits || leftFits)
            x = rightFits ? rightOfTag : leftOfTag;
        p.tailBase.x = within(x, lo, hi);
    }

    // Straight out of the edge, leaning towards the mouth as far as the shape allows.
    const Vec2 normal = outward(side);
    const Vec2 toMouth = stage.mouth - p.tailBase;
    float lean = std::atan2(normal.x * toMouth.y - normal.y * toMouth.x, normal.x * toMouth.x + normal.y * toMouth.y) * degrees;
    lean = std::clamp(lean, -shape.maxLean, shape.maxLean);
    const float normalAngle = std::atan2(normal.x, -normal.y) * degrees;
    p.tailRotation = normalAngle + lean;
    const float r = p.tailRotation / degrees;
    const Vec2 direction{std::sin(r), -std::cos(r)};
    const Vec2 tangent{-direction.y, direction.x};
    // The tail's whole picture, turned: from inside the outline out to its tip.
    const Vec2 outer = p.tailBase + direction * shape.tailLength;
    p.tailTip = outer;
    const Vec2 inner = p.tailBase - direction * shape.tailInside;
    const Vec2 halfBase = tangent * (shape.tailWidth / 2);
    p.tail = boundingRect({outer + halfBase, outer - halfBase, inner + halfBase, inner - halfBase});

    // The tail may reach out of the area towards a head beyond it.
    p.clear = inside(bubble, stage.area) && inside(p.tag, stage.area);
    auto meets = [&](const Rect& head) { return overlaps(bubble, head) || overlaps(p.tag, head) || overlaps(p.tail, head); };
    // A speech tail points into its speaker's face without entering it; thought circles keep
    // off it altogether.
    const bool tipInside = outer.x > stage.speakerHead.x && outer.x < right(stage.speakerHead) &&
                           outer.y > stage.speakerHead.y && outer.y < top(stage.speakerHead);
    if (overlaps(bubble, stage.speakerHead) || overlaps(p.tag, stage.speakerHead) ||
        (shape.tailKeepsOff ? overlaps(p.tail, stage.speakerHead) : tipInside))
        p.clear = false;
    for (const Rect& head : stage.otherHeads)
        if (meets(head)) p.clear = false;
    return p;
}

}  // namespace

bool overlaps(const Rect& a, const Rect& b) {
    return a.x < right(b) && b.x < right(a) && a.y < top(b) && b.y < top(a) && a.width > 0 && a.height > 0 &&
           b.width > 0 && b.height > 0;
}

bool tagStrays(const Rect& tag, const Rect& speakerHead, const std::vector<Rect>& others, const Rect* tail) {
    if (tag.width <= 0 || tag.height <= 0) return false;
    if (tail && tail->width > 0 && tail->height > 0) {
        // Right beside the tail, on the edge it leaves: the tail says whose it is.
        constexpr float beside = 24;
        const float gap = std::max(tail->x - right(tag), tag.x - right(*tail));
        if (gap >= -0.5f && gap <= beside && tag.y < top(*tail) && tail->y < top(tag)) return false;
    }
    // Sideways: a tag above or below a row of heads reads as the one it lies over or under.
    constexpr float slack = 1;  // heads as near as the speaker's leave the tag hers
    return strayMargin(tag, speakerHead, others) > slack;
}

bool tailStrays(Vec2 tip, Vec2 speakerMouth, const std::vector<Vec2>& otherMouths) {
    auto distance = [&](Vec2 mouth) { return std::hypot(tip.x - mouth.x, tip.y - mouth.y); };
    const float own = distance(speakerMouth);
    return std::any_of(otherMouths.begin(), otherMouths.end(), [&](Vec2 other) { return distance(other) < own; });
}

const char* sideName(BubbleSide side) {
    switch (side) {
        case BubbleSide::Above: return "above";
        case BubbleSide::Left: return "left of";
        case BubbleSide::Right: return "right of";
        case BubbleSide::Below: return "below";
    }
    return "below";
}

BubblePlacement placeBubble(const BubbleStage& stage, const BubbleShape& shape, float preferredCenterX) {
    const float w = shape.size.x, h = shape.size.y;
    const Rect& head = stage.speakerHead;
    const Rect& area = stage.area;
    const float reach = shape.tailLength + shape.gap;
    const float rise = std::max(0.0f, shape.tagRise);

    // Above or below: from the rule's centre, as far as needed for the tail to reach under
    // (or over) the mouth, then onto the screen.
    const float along = shape.cornerInset + shape.tailWidth / 2;
    float cx = within(preferredCenterX, stage.mouth.x - (w / 2 - along), stage.mouth.x + (w / 2 - along));
    cx = within(cx, area.x + w / 2, right(area) - w / 2);
    // Moves a bubble above the head up (or one below it down) until no other head meets the
    // bubble, its tag or its tail.
    auto clearOthers = [&](Rect bubble, BubbleSide side) {
        const bool upwards = side == BubbleSide::Above;
        BubblePlacement p = finish(stage, shape, bubble, side);
        for (int pass = 0; pass < 6; ++pass) {
            float shift = 0;
            for (const Rect& other : stage.otherHeads)
                for (const Rect& part : {p.bubble, p.tag, p.tail})
                    if (overlaps(part, other))
                        shift = std::max(shift, upwards ? top(other) - part.y : top(part) - other.y);
            if (shift <= 0) break;
            bubble.y += (upwards ? 1 : -1) * (shift + shape.gap);
            p = finish(stage, shape, bubble, side);
        }
        return p;
    };

    BubblePlacement best = clearOthers({cx - w / 2, std::max(top(head) + reach, area.y), w, h}, BubbleSide::Above);
    if (best.clear) return best;

    // Beside, on the roomier side first, only while the mouth is on the screen.
    const bool mouthShown = stage.mouth.y >= area.y && stage.mouth.y <= top(area);
    if (mouthShown) {
        const float cy = within(within(stage.mouth.y, stage.mouth.y - (h / 2 - along), stage.mouth.y + (h / 2 - along)),
                                area.y + h / 2, top(area) - rise - h / 2);
        const Rect left{head.x - reach - w, cy - h / 2, w, h};
        const Rect rightOf{right(head) + reach, cy - h / 2, w, h};
        const bool leftFirst = head.x - area.x >= right(area) - right(head);
        for (int i = 0; i < 2; ++i) {
            const bool useLeft = (i == 0) == leftFirst;
            BubblePlacement beside =
                finish(stage, shape, useLeft ? left : rightOf, useLeft ? BubbleSide::Left : BubbleSide::Right);
            if (beside.clear) return beside;
        }
    }

    // Below the head the tail leaves the top edge, where the name tag sits at a corner: when
    // the mouth lies where neither corner leaves the tail room beside the tag, the bubble
    // moves the least way that gives it room.
    if (shape.tagSize.x > 0) {
        const float span = shape.tagInset + shape.tagSize.x + tagClearance(shape, BubbleSide::Below, 0);
        const float left = cx - w / 2, rightEdge = cx + w / 2;
        const bool roomRightOfLeftTag = stage.mouth.x >= left + span && stage.mouth.x <= rightEdge - along;
        const bool roomLeftOfRightTag = stage.mouth.x <= rightEdge - span && stage.mouth.x >= left + along;
        if (!roomRightOfLeftTag && !roomLeftOfRightTag) {
            const float byLeftTag = (left + span) - stage.mouth.x;        // the bubble goes this far left
            const float byRightTag = stage.mouth.x - (rightEdge - span);  // or this far right
            const float moved = std::abs(byLeftTag) <= std::abs(byRightTag) ? cx - byLeftTag : cx + byRightTag;
            cx = within(moved, area.x + w / 2, right(area) - w / 2);
        }
    }
    const float topEdge = std::min(head.y - reach, top(area) - rise);
    return clearOthers({cx - w / 2, topEdge - h, w, h}, BubbleSide::Below);
}

}  // namespace sg
