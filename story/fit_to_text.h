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
// (FramedText) is put in its place first, so the box's margin is the padding.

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

    void visitFields(FieldVisitor& v) override;

    // Sets the box's height from the label's text now (also done every frame).
    void fit();

protected:
    void awake() override;
    void onEnable() override { fit(); }
    void update() override { fit(); }

private:
    float maxHeight_ = -1;  // the authored height, read when the box first wakes
    float margin_ = 0;      // the box's height beyond the label's
    // What the last fit was for, so that an unchanged label is not laid out again each frame.
    std::string fittedText_;
    int fittedSize_ = -1;
    float fittedWidth_ = -1;
    float fittedHeight_ = -1;
};

}  // namespace sg
