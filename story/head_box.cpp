#include "story/head_box.h"

#include <algorithm>

#include "platform/fields.h"
#include "platform/game_object.h"
#include "platform/stage.h"

namespace sg {

void HeadBox::visitFields(FieldVisitor& v) {
    field(v, "center", center);
    field(v, "size", size);
    field(v, "mouth", mouth);
}

Rect HeadBox::canvasRect(const Camera& camera) const {
    const Transform& t = transform();
    float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    bool first = true;
    for (float fx : {-0.5f, 0.5f}) {
        for (float fy : {-0.5f, 0.5f}) {
            const Vec2 p = camera.worldToCanvas(t.transformPoint({center.x + fx * size.x, center.y + fy * size.y, 0}));
            x0 = first ? p.x : std::min(x0, p.x);
            x1 = first ? p.x : std::max(x1, p.x);
            y0 = first ? p.y : std::min(y0, p.y);
            y1 = first ? p.y : std::max(y1, p.y);
            first = false;
        }
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

Vec2 HeadBox::canvasMouth(const Camera& camera) const {
    return camera.worldToCanvas(transform().transformPoint({mouth.x, mouth.y, 0}));
}

}  // namespace sg
