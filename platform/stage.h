#pragma once
// World-space drawing: sprites seen through the orthographic camera.

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/math.h"

namespace sg {

// Orthographic: size 5 shows 10 world units from the bottom to the top of the screen.
class Camera final : public Component {
    SG_COMPONENT(Camera)
public:
    float orthographicSize = 5;
    Color backgroundColor{0, 0, 0, 1};

    // Where a world point shows on the canvas (720 x 1280 units, y up), as the renderer draws it.
    [[nodiscard]] Vec2 worldToCanvas(Vec3 world) const;
    // Canvas units per world unit at the current size.
    [[nodiscard]] float canvasUnitsPerWorldUnit() const;

    void visitFields(FieldVisitor& v) override {
        field(v, "orthographicSize", orthographicSize);
        field(v, "backgroundColor", backgroundColor);
    }
};

// A picture in the world. Drawn far to near by world z (smaller z is nearer), then by
// sortingOrder, then in hierarchy order.
class SpriteRenderer final : public Component {
    SG_COMPONENT(SpriteRenderer)
public:
    Asset<Sprite> sprite;
    Color color;
    Vec2 size;  // world units; zero means the picture's natural size at 100 pixels a unit
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
    int sortingOrder = 0;

    [[nodiscard]] Vec2 worldSize() const;

    void visitFields(FieldVisitor& v) override {
        field(v, "sprite", sprite);
        field(v, "color", color);
        field(v, "size", size);
        field(v, "pivot", pivot);
        field(v, "flipX", flipX);
        field(v, "flipY", flipY);
        field(v, "sortingOrder", sortingOrder);
    }
};

}  // namespace sg
