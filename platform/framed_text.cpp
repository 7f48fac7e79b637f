/*
 * Fits a text label's rectangle into the padded area of a frame and measures how far the shown
 * rows leave that area. place() takes the frame from frameRect() and the size from labelSizeIn(),
 * then writes anchors, size and position to the label's RectTransform; frameSizeFor() runs the
 * same arithmetic backwards. overflow() compares the rows with allowedRect() and reports in words.
 */
#include "platform/framed_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace sg {

namespace {

std::string number(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.0f", v);
    return text;
}

}  // namespace

void FramedText::visitFields(FieldVisitor& v) {
    field(v, "frame", frame);
    field(v, "left", left);
    field(v, "right", right);
    field(v, "top", top);
    field(v, "bottom", bottom);
    field(v, "oval", oval);
}

namespace {

// The share of a round frame's ellipse the label takes across and down (its corners on the curve).
Vec2 ovalShare(float oval) {
    if (oval <= 0) return {1, 1};
    // With oval 0.8 the label takes 0.8 of the width and sqrt(1 - 0.64) = 0.6 of the height. The
    // clamp keeps both shares above zero, because frameSizeFor() divides by them.
    const float across = std::clamp(oval, 0.05f, 0.99f);
    return {across, std::sqrt(1 - across * across)};
}

}  // namespace

// A frame of 248 by 132 with the default padding leaves 200 by 100, and at oval 0.8 the label gets
// 160 by 60. Padding larger than the frame gives 0, not a negative size.
Vec2 FramedText::labelSizeIn(Vec2 frameSize) const {
    const Vec2 share = ovalShare(oval);
    return {std::max(0.0f, frameSize.x - left - right) * share.x, std::max(0.0f, frameSize.y - top - bottom) * share.y};
}

Vec2 FramedText::frameSizeFor(Vec2 labelSize) const {
    const Vec2 share = ovalShare(oval);
    return {labelSize.x / share.x + left + right, labelSize.y / share.y + top + bottom};
}

RectTransform* FramedText::frameRect() const {
    if (RectTransform* named = frame.get()) return named;
    GameObject* parent = gameObject().parent();
    return parent ? parent->rectTransform() : nullptr;
}

void FramedText::place() {
    RectTransform* label = gameObject().rectTransform();
    RectTransform* box = frameRect();
    if (!label || !box) {
        Log::warning("FramedText on " + gameObject().path() + ": the label or its frame is not an interface rectangle");
        return;
    }
    // The label lies centred in the padded area: for a rectangular frame it fills it.
    const Vec2 frameSize = box->size();
    const Vec2 size = labelSizeIn(frameSize);
    const float width = frameSize.x - size.x, height = frameSize.y - size.y;
    const float fromLeft = left + (frameSize.x - left - right - size.x) / 2;
    const float fromBottom = bottom + (frameSize.y - top - bottom - size.y) / 2;
    Vec2 base;
    if (&box->gameObject() == gameObject().parent()) {
        // Stretched over the frame, less the insets.
        label->anchorMin = {0, 0};
        label->anchorMax = {1, 1};
        // The anchors span the whole frame, so sizeDelta is the difference from its size: a label
        // 160 wide in a frame of 248 gets -88.
        label->sizeDelta = {-width, -height};
    } else if (box->gameObject().parent() == gameObject().parent()) {
        // A sibling: the frame's anchors and size, less the insets.
        label->anchorMin = box->anchorMin;
        label->anchorMax = box->anchorMax;
        // The pivot is copied too, so that the frame's anchoredPosition can serve as the base for
        // the label's.
        label->pivot = box->pivot;
        label->sizeDelta = {box->sizeDelta.x - width, box->sizeDelta.y - height};
        base = box->anchoredPosition;
    } else {
        Log::warning("FramedText on " + gameObject().path() + ": its frame " + box->gameObject().path() +
                     " is neither its parent nor a sibling; the label stays where it is");
        return;
    }
    // The insets run from the frame's edges, but the position is that of the pivot. With fromLeft
    // 44, width 88 and pivot 0.5 the offset is 44 - 44 = 0, which is centred.
    label->anchoredPosition = {base.x + fromLeft - label->pivot.x * width, base.y + fromBottom - label->pivot.y * height};
}

Rect FramedText::allowedRect() const {
    const RectTransform* box = frameRect();
    if (!box) return {};
    const Rect r = box->rect();
    return box->gameObject().transform().transformRect({r.x + left, r.y + bottom, r.width - left - right, r.height - top - bottom});
}

std::string FramedText::overflow() const {
    Text* label = gameObject().getComponent<Text>();
    if (!label || label->text.empty() || !frameRect()) return {};
    const Rect allowed = allowedRect();
    constexpr float slack = 1;
    const Vec2 centre{allowed.x + allowed.width / 2, allowed.y + allowed.height / 2};
    const float a = allowed.width / 2, b = allowed.height / 2;
    // How far a point lies outside a round frame's ellipse, along the ray from its centre.
    const auto outsideOval = [&](float x, float y) {
        if (a <= 0 || b <= 0) return std::numeric_limits<float>::max();
        const float dx = x - centre.x, dy = y - centre.y;
        // 1 on the curve, more outside. With a = 100, a point 120 to the right of the centre has
        // scale 1.2 and lies 0.2 / 1.2 * 120 = 20 outside.
        const float scale = std::sqrt(dx * dx / (a * a) + dy * dy / (b * b));
        return scale <= 1 ? 0.0f : (scale - 1) / scale * std::hypot(dx, dy);
    };
    for (const auto& [i, row] : label->shownRows()) {
        // The largest distance past one of the four sides; negative while the row is inside them
        // all.
        float over = std::max({allowed.x - row.x, row.x + row.width - (allowed.x + allowed.width), allowed.y - row.y,
                               row.y + row.height - (allowed.y + allowed.height)});
        // An ellipse is convex, so a row whose four corners are inside it is inside as a whole.
        if (oval > 0)
            for (float x : {row.x, row.x + row.width})
                for (float y : {row.y, row.y + row.height}) over = std::max(over, outsideOval(x, y));
        // Only the first row beyond the slack is reported.
        if (over > slack)
            return "row " + std::to_string(i + 1) + " of " + std::to_string(label->rows().size()) + " at size " +
                   std::to_string(label->shownFontSize()) + " lies " + number(over) + " units outside the " +
                   (oval > 0 ? "round " : "") + "padding of its frame " + frameRect()->gameObject().path();
    }
    return {};
}

FramedText* FramedText::placeIfFramed(Text& label) {
    FramedText* framed = label.gameObject().getComponent<FramedText>();
    if (framed) framed->place();
    return framed;
}

}  // namespace sg
