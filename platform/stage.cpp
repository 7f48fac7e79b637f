/*
 * Sizes sprites in world units and maps world points onto the canvas, with the camera's position
 * at its centre.
 */
#include "platform/stage.h"

#include "platform/game_object.h"
#include "platform/ui.h"

namespace sg {

Vec2 SpriteRenderer::worldSize() const {
    if (size.x != 0 || size.y != 0) return size;
    if (!sprite) return {};
    constexpr float pixelsPerUnit = 100;
    return {sprite->width / pixelsPerUnit, sprite->height / pixelsPerUnit};
}

float Camera::canvasUnitsPerWorldUnit() const {
    // A size of 0 or less counts as 5, giving 1280 / (2 * 5) = 128 canvas units per world unit.
    const float size = orthographicSize > 0 ? orthographicSize : 5;
    return Canvas::referenceHeight / (2 * size);
}

Vec2 Camera::worldToCanvas(Vec3 world) const {
    const Vec3 eye = gameObject().transform().position();
    const float scale = canvasUnitsPerWorldUnit();
    return {Canvas::referenceWidth / 2 + (world.x - eye.x) * scale, Canvas::referenceHeight / 2 + (world.y - eye.y) * scale};
}

}  // namespace sg
