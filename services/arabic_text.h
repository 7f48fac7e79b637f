#pragma once
// Right-to-left layout of Arabic interface labels. FixDirrect rewrites a label's text (already
// laid out once in reading order) into drawing order: joined letter forms right to left, with
// explicit line breaks where the label wrapped and the first words on the first row. The label
// is marked as being in drawing order, so the engine draws the result as it stands (texts in
// reading order it shapes and lays out right to left itself).

#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/math.h"
#include "platform/ui.h"

namespace sg {

class ArabicText final : public Component {
    SG_COMPONENT(ArabicText)
public:
    static Ref<ArabicText> instance;  // the scene's instance, used by tx_LOC
    static void resetStatics() { instance.reset(); }

    bool ShowTashkeel = false;     // keep the diacritics
    bool UseHinduNumbers = false;  // write digits as Arabic-Indic digits
    // Recorded for the authoring tools; no behaviour depends on them.
    std::string OldText;
    int OldFontSize = 0;
    Ref<RectTransform> rectTransform;
    Vec2 OldDeltaSize;
    bool OldEnabled = false;
    std::vector<Ref<RectTransform>> OldRectTransformParents;
    Vec2 OldScreenRect;
    Ref<Text> savetxt;  // the last label given a non-empty text

    // Shapes the label's text and puts it into drawing order row by row, using the label's
    // own row layout: one output line per laid-out row, its words right to left. An empty
    // label stays empty.
    void FixDirrect(Text& Textx);

    void visitFields(FieldVisitor& v) override {
        field(v, "ShowTashkeel", ShowTashkeel);
        field(v, "UseHinduNumbers", UseHinduNumbers);
    }

protected:
    void awake() override;
};

// The word and row reordering of FixDirrect on its own, for a label and shaping options.
void fixDirection(Text& label, bool showTashkeel, bool useHinduNumbers);

}  // namespace sg
