#pragma once
// Lays the children of an interface container out in one row centred on the container: child
// k's anchored x becomes (k - (n - 1) / 2) x spacing, its y and size stay as authored. The
// stage calls arrange() after it has filled such a container (the dress room's dots, the skin
// swatches); without a RowLayout the copies keep their template's placement.

#include "platform/component.h"

namespace sg {

class RowLayout final : public Component {
    SG_COMPONENT(RowLayout)
public:
    float spacing = 0;  // canvas units between the centres of neighbours

    void arrange();
    // Arranges `container` when it carries a RowLayout.
    static void arrangeIfLaidOut(GameObject& container);

    void visitFields(FieldVisitor& v) override { field(v, "spacing", spacing); }
};

}  // namespace sg
