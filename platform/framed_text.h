#pragma once
// A label shown inside a frame (a bubble, a box, a button's picture): its text keeps a padding
// clear of the frame's border on every side. The label's rectangle is the frame's less the
// padding, set when it wakes (the frame is its parent, or a sibling laid out the same way), so
// rows laid out in it (with best fit, shrunk until they fit) stay inside. overflow() tells
// whether the rows as laid out now leave that area: the layout checks ask it.
//
// A round frame (a thought cloud) says so with `oval`: its outline is then taken as the ellipse
// inscribed in the frame less the padding, rows must keep inside that ellipse, and the label is
// the rectangle inside it whose width is `oval` of the ellipse's (so its corners clear the
// curve). The label's size then depends on the frame's, so whoever resizes the frame places the
// label again.

#include <string>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ref.h"

namespace sg {

class RectTransform;
class Text;

class FramedText final : public Component {
    SG_COMPONENT(FramedText)
public:
    Ref<RectTransform> frame;  // none: the label's parent
    float left = 24, right = 24, top = 16, bottom = 16;
    float oval = 0;  // 0: a rectangular frame; between 0 and 1: round, the label's share of its width

    // The label's size in a frame of the given size, and the frame's size a label needs.
    [[nodiscard]] Vec2 labelSizeIn(Vec2 frameSize) const;
    [[nodiscard]] Vec2 frameSizeFor(Vec2 labelSize) const;

    void visitFields(FieldVisitor& v) override;

    // Puts the label's rectangle at the frame's less the padding (also done when it wakes).
    void place();
    [[nodiscard]] RectTransform* frameRect() const;
    // The area the text must keep to, in canvas units (for a round frame, the ellipse's box).
    [[nodiscard]] Rect allowedRect() const;
    // What of the label's rows lies outside that area, said in words; empty when nothing does.
    [[nodiscard]] std::string overflow() const;
    // The FramedText of a label's object, placed; null when it has none.
    static FramedText* placeIfFramed(Text& label);

protected:
    void awake() override { place(); }
};

}  // namespace sg
