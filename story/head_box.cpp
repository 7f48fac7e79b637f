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
    field(v, "figureWidth", figureWidth);
}

namespace {

// A rectangle in the figure's own units as the camera shows it: the camera maps world to canvas
// without turning, so the world rectangle's corners do.
Rect onCanvas(const Transform& figure, const Camera& camera, const Rect& local) {
    const Rect world = figure.transformRect(local);
    const Vec2 low = camera.worldToCanvas({world.x, world.y, 0});
    const Vec2 high = camera.worldToCanvas({world.x + world.width, world.y + world.height, 0});
    return boundingRect({low, high});
}

}  // namespace

Rect HeadBox::canvasRect(const Camera& camera) const {
    return onCanvas(transform(), camera, {center.x - size.x / 2, center.y - size.y / 2, size.x, size.y});
}

Rect HeadBox::canvasFigureRect(const Camera& camera) const {
    const float width = std::max(figureWidth, size.x);
    return onCanvas(transform(), camera, {center.x - width / 2, 0, width, center.y + size.y / 2});
}

Vec2 HeadBox::canvasMouth(const Camera& camera) const {
    return camera.worldToCanvas(transform().transformPoint({mouth.x, mouth.y, 0}));
}

Rect HeadBox::canvasFeetRect(const Camera& camera) const {
    const Rect figure = canvasFigureRect(camera);
    return {figure.x + figure.width * 0.32f, figure.y, figure.width * 0.36f, figure.height * 0.06f};
}

}  // namespace sg
