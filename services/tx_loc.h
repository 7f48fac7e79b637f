#pragma once
// A label that localises itself: each time its object becomes active it shows the interface
// text for its key; when the device language is Arabic it is also laid out right to left.
// Code that shows a text of its own on a label (a heading with a number, a count before a noun)
// hands the key and its arguments to the label's tx_LOC, so that the text follows the same way
// and is looked up anew after every catalogue load.

#include <optional>
#include <string>
#include <vector>

#include "platform/component.h"
#include "platform/routine.h"
#include "platform/ui.h"

namespace sg {

class Engine;
class GameObject;

class tx_LOC final : public Component {
    SG_COMPONENT(tx_LOC)
public:
    std::string STRING;         // the key in the interface catalogue
    bool textMeshbool = false;  // authored; nothing depends on it
    // A label authored left-aligned that reads from the right edge in a right-to-left language
    // (a caption beside a picture); the others keep their authored alignment.
    bool mirrorInRightToLeft = false;
    // Given by the code that shows the label, never authored: the values of the text's
    // placeholders {0}, {1}, ..., or the count of a counted text (TxtUIMng::GetCount).
    std::vector<std::string> arguments;
    std::optional<long long> count;

    // Shows the text of `key` with its placeholders filled in: at once when the label is
    // active, otherwise when it becomes active.
    void Show(std::string key, std::vector<std::string> values = {});
    // Shows the form of the counted text `key` that the count takes.
    void ShowCount(std::string key, long long howMany);
    // The text the label shows for its key and arguments, before any right-to-left layout.
    [[nodiscard]] std::string localisedText() const;

    // The self-localising label on the object's first label (the object's own or a child's),
    // added when the label has none (it shows nothing until it is given a key); null when
    // there is no label.
    static tx_LOC* of(GameObject* object);

    // Whether the interface language ("Language") is written right to left.
    [[nodiscard]] static bool rightToLeft();

    // The Arabic variant: the text now, the right-to-left layout after two frame ends (once
    // the label has been laid out with its line breaks).
    Routine WaitSec();

    // Makes every self-localising label on an active object look its key up anew, by
    // deactivating and activating its parent (a label at a scene root: itself).
    static void refreshAll(Engine& engine);

    void visitFields(FieldVisitor& v) override {
        field(v, "STRING", STRING);
        field(v, "textMeshbool", textMeshbool);
        field(v, "mirrorInRightToLeft", mirrorInRightToLeft);
    }

protected:
    void onEnable() override;

private:
    void localise();
    void align(Text& label);
    std::optional<TextAnchor> authoredAlignment_;  // read at the first localisation
};

}  // namespace sg
