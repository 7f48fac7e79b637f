/*
 * Resumes SDL's audio context on the player's first input and suspends it while the page is
 * hidden. Both halves share Module.storygameSound, which the unlock creates, so
 * unlockSoundOnFirstTouch() has to come before pauseSoundWhileHidden() for the latter to act.
 */
#include "platform/web/sound_unlock.h"

#include <emscripten.h>

namespace sg {

namespace {

// Module.storygameSound: whether a touch unlocked the sound, and whether it is held while hidden.
EM_JS(void, installUnlock, (), {
    if (Module.storygameSound) return;
    const sound = Module.storygameSound = {unlocked: false, hidden: false};
    const context = () => Module.SDL2 && Module.SDL2.audioContext;
    const events = ["touchend", "pointerup", "mousedown", "keydown"];
    const unlock = () => {
        const audio = context();
        if (!audio || sound.hidden) return;
        audio.resume().then(() => {
            if (audio.state !== "running" || sound.unlocked) return;
            sound.unlocked = true;
            console.info("sound: started");
            events.forEach((name) => document.removeEventListener(name, unlock, true));
        }).catch(() => {});
    };
    events.forEach((name) => document.addEventListener(name, unlock, true));
});

// Showing the page resumes the sound only if a touch unlocked it before; otherwise the listeners
// are still in place and the next touch does it.
EM_JS(void, holdSound, (int hidden), {
    const sound = Module.storygameSound;
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (!sound || !audio) return;
    sound.hidden = !!hidden;
    if (hidden) audio.suspend().catch(() => {});
    else if (sound.unlocked) audio.resume().catch(() => {});
});

}  // namespace

// Calling this again adds no second set of listeners, because the state object already exists.
void unlockSoundOnFirstTouch() { installUnlock(); }

void pauseSoundWhileHidden(bool hidden) { holdSound(hidden ? 1 : 0); }

}  // namespace sg
