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
    maxHeight_ = box->size().y;
    margin_ = inner ? maxHeight_ - inner->size().y : 0;
}

void FitToText::fit() {
    RectTransform* box = gameObject().rectTransform();
    if (!box || !label || maxHeight_ < 0) return;
    const Vec2 size = box->size();
    const RectTransform* inner = label->gameObject().rectTransform();
    const float width = inner ? inner->size().x : -1;
    if (label->text == fittedText_ && label->fontSize == fittedSize_ && width == fittedWidth_) {
        if (size.y != fittedHeight_) box->setSize({size.x, fittedHeight_});
        return;
    }
    // Laid out in the tallest box, so that a best-fit label shrinks only when even that is
    // too low for it; then the box takes the height its rows need.
    box->setSize({size.x, maxHeight_});
    const float wanted = label->preferredHeight() + margin_;
    const float height = std::max(std::min(wanted, maxHeight_), std::min(minHeight, maxHeight_));
    if (height != maxHeight_) box->setSize({size.x, height});
    fittedText_ = label->text;
    fittedSize_ = label->fontSize;
    fittedWidth_ = width;
    fittedHeight_ = height;
}

}  // namespace sg
