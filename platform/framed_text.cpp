#include "platform/framed_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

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
    const float width = left + right, height = top + bottom;
    if (&box->gameObject() == gameObject().parent()) {
        // Stretched over the frame, less the padding.
        label->anchorMin = {0, 0};
        label->anchorMax = {1, 1};
        label->sizeDelta = {-width, -height};
    } else if (box->gameObject().parent() == gameObject().parent()) {
        // A sibling: the frame's anchors and size, less the padding.
        label->anchorMin = box->anchorMin;
        label->anchorMax = box->anchorMax;
        label->pivot = box->pivot;
        label->sizeDelta = {box->sizeDelta.x - width, box->sizeDelta.y - height};
        label->anchoredPosition = box->anchoredPosition;
    } else {
        Log::warning("FramedText on " + gameObject().path() + ": its frame " + box->gameObject().path() +
                     " is neither its parent nor a sibling; the label stays where it is");
        return;
    }
    const Vec2 base = &box->gameObject() == gameObject().parent() ? Vec2{} : box->anchoredPosition;
    label->anchoredPosition = {base.x + left - label->pivot.x * width, base.y + bottom - label->pivot.y * height};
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
    for (const auto& [i, row] : label->shownRows()) {
        const float over = std::max({allowed.x - row.x, row.x + row.width - (allowed.x + allowed.width), allowed.y - row.y,
                                     row.y + row.height - (allowed.y + allowed.height)});
        if (over > slack)
            return "row " + std::to_string(i + 1) + " of " + std::to_string(label->rows().size()) + " at size " +
                   std::to_string(label->shownFontSize()) + " lies " + number(over) +
                   " units outside the padding of its frame " + frameRect()->gameObject().path();
    }
    return {};
}

FramedText* FramedText::placeIfFramed(Text& label) {
    FramedText* framed = label.gameObject().getComponent<FramedText>();
    if (framed) framed->place();
    return framed;
}

}  // namespace sg
