#pragma once
// The system's back key (Escape on the desktop, the phone's back button): the window only
// reports it, and what it does is marked in the content. A BackKey on a button says that back
// presses that button; the top-most active one in draw order wins, the way a player reads the
// screen: the open dialog's close button before the screen under it. A fallback key (the
// chapter's Home button, leaving the game on the home screen) acts only when no other key is
// active; a key with `quit` leaves the game instead of pressing a button. A key on an object
// without a button holds back while it is shown (a panel that cannot be left, such as a
// chapter's loading screen).
//
// A key whose button is covered by something else (a tap at its centre would not reach it)
// does nothing: back never acts through a panel that has no way back of its own.

#include "platform/component.h"
#include "platform/fields.h"

namespace sg {

class Engine;

class BackKey final : public Component {
    SG_COMPONENT(BackKey)
public:
    bool fallback = false;
    bool quit = false;

    void visitFields(FieldVisitor& v) override {
        field(v, "fallback", fallback);
        field(v, "quit", quit);
    }
};

// What a back request did; reported as a "back" event with the same name.
enum class BackOutcome { Pressed, Quit, Covered, Held, Nothing };

// Handles one back request at once (the engine calls it in the input phase).
BackOutcome handleBack(Engine& engine);

}  // namespace sg
