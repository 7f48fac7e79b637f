#pragma once
// Keeps an interface box as tall as the text in one of its labels needs, within the height the
// box is authored with: a one-line line gets a small box, the longest line the whole box. The
// dialogue boxes carry one on their full-text label (which holds the whole line at once while
// the typed label fills up), so the box has its final size from the first typed character.
//
// The authored height is the largest the box ever gets, so a pack check that lays every line
// out in the authored box still tells whether it fits; a label with best fit shrinks its text
// only when even that height is too low. The edge that stays put is the box's pivot: a box
// pivoted at its top grows downwards, one pivoted at its bottom upwards. A framed label
// (FramedText) is put in its place first, so the box's margin is the padding (for a round
// frame, what its ellipse needs around the rows).
//
// With `fitWidth` the box is also as wide as its widest row needs, never narrower than
// `minWidth` nor wider than authored: a short line gets a small bubble. The rows are laid out
// at the authored width first, so the text wraps as it would in the widest box.

#include <string>

#include "platform/component.h"
#include "platform/ref.h"

namespace sg {

class Text;

class FitToText final : public Component {
    SG_COMPONENT(FitToText)
public:
    Ref<Text> label;       // a label inside the box whose rows set the height
    float minHeight = 0;   // the box is never lower than this
    bool fitWidth = false; // the width follows the widest row too
    float minWidth = 0;    // with fitWidth, the box is never narrower than this

    void visitFields(FieldVisitor& v) override;

    // Sets the box's height from the label's text now (also done every frame).
    void fit();

protected:
    void awake() override;
    void onEnable() override { fit(); }
    void update() override { fit(); }

private:
    // The box's size for a label of the given size: with a framed label, its frame's; else the
    // label's and the inset it is authored with.
    [[nodiscard]] Vec2 boxSizeFor(Vec2 labelSize) const;
    void resize(Vec2 size);

    Vec2 maxSize_{-1, -1};  // the authored size, read when the box first wakes
    Vec2 margin_;           // an unframed label's inset in the box
    // What the last fit was for, so that an unchanged label is not laid out again each frame.
    std::string fittedText_;
    int fittedSize_ = -1;
    Vec2 fittedBox_{-1, -1};
};

}  // namespace sg
