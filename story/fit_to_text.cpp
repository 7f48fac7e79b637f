#include "story/fit_to_text.h"

#include <algorithm>

#include "platform/fields.h"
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
    const RectTransform* inner = label->gameObject().rectTransform();
    maxHeight_ = box->size().y;
    margin_ = inner ? maxHeight_ - inner->size().y : 0;
}

void FitToText::fit() {
    RectTransform* box = gameObject().rectTransform();
    if (!box || !label || maxHeight_ < 0) return;
    const float wanted = label->preferredHeight() + margin_;
    const float height = std::max(std::min(wanted, maxHeight_), std::min(minHeight, maxHeight_));
    const Vec2 size = box->size();
    if (size.y != height) box->setSize({size.x, height});
}

}  // namespace sg
