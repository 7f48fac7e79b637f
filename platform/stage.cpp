#include "platform/stage.h"

namespace sg {

Vec2 SpriteRenderer::worldSize() const {
    if (size.x != 0 || size.y != 0) return size;
    if (!sprite) return {};
    constexpr float pixelsPerUnit = 100;
    return {sprite->width / pixelsPerUnit, sprite->height / pixelsPerUnit};
}

}  // namespace sg
