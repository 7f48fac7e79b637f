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
    // The camera maps world to canvas without turning, so the world rectangle's corners do.
    const Rect world = transform().transformRect({center.x - size.x / 2, center.y - size.y / 2, size.x, size.y});
    const Vec2 low = camera.worldToCanvas({world.x, world.y, 0});
    const Vec2 high = camera.worldToCanvas({world.x + world.width, world.y + world.height, 0});
    return boundingRect({low, high});
}

Vec2 HeadBox::canvasMouth(const Camera& camera) const {
    return camera.worldToCanvas(transform().transformPoint({mouth.x, mouth.y, 0}));
}

}  // namespace sg
