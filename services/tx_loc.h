#pragma once
// A label that localises itself: each time its object becomes active it shows the interface
// text for its key; when the device language is Arabic it is also laid out right to left.

#include <string>

#include "platform/component.h"
#include "platform/routine.h"

namespace sg {

class Engine;

class tx_LOC final : public Component {
    SG_COMPONENT(tx_LOC)
public:
    std::string STRING;         // the key in the interface catalogue
    bool textMeshbool = false;  // authored; nothing depends on it

    // The Arabic variant: the text now, the right-to-left layout after two frame ends (once
    // the label has been laid out with its line breaks).
    Routine WaitSec();

    // Makes every self-localising label on an active object look its key up anew, by
    // deactivating and activating its parent (a label at a scene root: itself).
    static void refreshAll(Engine& engine);

    void visitFields(FieldVisitor& v) override {
        field(v, "STRING", STRING);
        field(v, "textMeshbool", textMeshbool);
    }

protected:
    void onEnable() override;
};

}  // namespace sg
