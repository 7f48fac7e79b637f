/*
 * Spreads a container's children in a row centred on zero by setting only their anchored x.
 */
#include "story/row_layout.h"

#include "platform/game_object.h"
#include "platform/ui.h"

namespace sg {

void RowLayout::arrange() {
    GameObject& container = gameObject();
    const std::size_t n = container.childCount();
    for (std::size_t k = 0; k < n; ++k) {
        RectTransform* rect = container.child(k)->rectTransform();
        if (!rect) continue;
        // Three children with spacing 10 land at -10, 0 and 10; one without a RectTransform still
        // takes up its slot.
        rect->anchoredPosition.x = (static_cast<float>(k) - static_cast<float>(n - 1) / 2.0f) * spacing;
    }
}

void RowLayout::arrangeIfLaidOut(GameObject& container) {
    if (RowLayout* row = container.getComponent<RowLayout>()) row->arrange();
}

}  // namespace sg
