#include "story/fit_to_text.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/framed_text.h"
#include "platform/game_object.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace sg {

void FitToText::visitFields(FieldVisitor& v) {
    field(v, "label", label);
    field(v, "minHeight", minHeight);
    field(v, "fitWidth", fitWidth);
    field(v, "minWidth", minWidth);
}

void FitToText::awake() {
    RectTransform* box = gameObject().rectTransform();
    if (!box) {
        Log::warning("FitToText on " + gameObject().path() + ": the object is not an interface rectangle");
        return;
    }
    if (!label) {
        Log::warning("FitToText on " + gameObject().path() + ": it has no label to fit");
        return;
    }
    // A framed label takes its place in the box (the box less the padding) before it is measured.
    FramedText::placeIfFramed(*label);
    const RectTransform* inner = label->gameObject().rectTransform();
    maxSize_ = box->size();
    margin_ = inner ? maxSize_ - inner->size() : Vec2{};
}

Vec2 FitToText::boxSizeFor(Vec2 labelSize) const {
    if (const FramedText* framed = label->gameObject().getComponent<FramedText>()) return framed->frameSizeFor(labelSize);
    return labelSize + margin_;
}

void FitToText::resize(Vec2 size) {
    RectTransform* box = gameObject().rectTransform();
    if (box->size() == size) return;
    box->setSize(size);
    // Labels framed by the box (the fitted one and, say, the one typed into) keep their padding:
    // a round frame's, or a sibling's, does not simply stretch with it.
    const auto placeFramed = [box](GameObject& holder) {
        for (std::size_t i = 0; i < holder.childCount(); ++i) {
            FramedText* framed = holder.child(i)->getComponent<FramedText>();
            if (framed && framed->frameRect() == box && (framed->oval > 0 || &holder != &box->gameObject())) framed->place();
        }
    };
    placeFramed(gameObject());
    if (GameObject* parent = gameObject().parent()) placeFramed(*parent);
}

void FitToText::fit() {
    RectTransform* box = gameObject().rectTransform();
    if (!box || !label || maxSize_.y < 0) return;
    const RectTransform* inner = label->gameObject().rectTransform();
    if (label->text == fittedText_ && label->fontSize == fittedSize_ && box->size() == fittedBox_) return;
    // Laid out in the largest box, so that a best-fit label shrinks only when even that is
    // too small for it and the rows break as they would there; then the box takes the size its
    // rows need.
    // A box that does not fit its width keeps the one it has now.
    const float widthNow = box->size().x;
    resize({fitWidth ? maxSize_.x : widthNow, maxSize_.y});
    const float labelWidth = inner ? inner->size().x : 0;
    float widest = 0;
    for (const TextRow& row : label->rows()) widest = std::max(widest, row.width);
    // A hair of room, so that the widest row does not break again in a box just as wide.
    const Vec2 wanted = boxSizeFor({std::min(labelWidth, widest + 1), label->preferredHeight()});
    const float height = std::max(std::min(wanted.y, maxSize_.y), std::min(minHeight, maxSize_.y));
    const float width = fitWidth ? std::max(std::min(wanted.x, maxSize_.x), std::min(minWidth, maxSize_.x)) : widthNow;
    resize({width, height});
    fittedText_ = label->text;
    fittedSize_ = label->fontSize;
    fittedBox_ = box->size();
}

}  // namespace sg
