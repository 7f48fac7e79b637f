#pragma once
// Where a character's head is: declared by the character's art, on the root of each outfit
// template, so that the dialogue bubbles can be placed clear of the face and their tails
// pointed at the mouth. The rectangle covers the face and hair in every pose; values are in the
// figure's own units (world units, feet at y = 0, facing left at x scale 1), so the stage's
// moves, mirroring, enlargement and the camera carry it along.

#include "platform/component.h"
#include "platform/math.h"

namespace sg {

class Camera;

class HeadBox final : public Component {
    SG_COMPONENT(HeadBox)
public:
    Vec2 center{0, 8};
    Vec2 size{1.4f, 1.8f};
    Vec2 mouth{0, 7.5f};
    // How wide the whole figure stands at its widest (arms, a flared hem), centred under the head.
    float figureWidth = 2.6f;

    void visitFields(FieldVisitor& v) override;

    // The head's rectangle and the mouth as the camera shows them, in canvas units.
    [[nodiscard]] Rect canvasRect(const Camera& camera) const;
    [[nodiscard]] Vec2 canvasMouth(const Camera& camera) const;
    // The whole figure, from the feet (y = 0) to the top of the head, as the camera shows it.
    [[nodiscard]] Rect canvasFigureRect(const Camera& camera) const;
    // Where the feet stand: the middle of the figure's width, its lowest few percent.
    [[nodiscard]] Rect canvasFeetRect(const Camera& camera) const;
};

}  // namespace sg
