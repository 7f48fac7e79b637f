#pragma once
// Browsers keep a page silent until the player first touches it. SDL's audio context is resumed
// at the first touch, click or key press (on phones a touch counts only once the finger lifts),
// and it is suspended while the page is hidden, so that nothing plays from a locked phone.

namespace sg {

// Listens for the first touch, click or key (until the sound runs).
void unlockSoundOnFirstTouch();
// Suspends the sound while the page is hidden; resumes it when shown, once it was unlocked.
void pauseSoundWhileHidden(bool hidden);

}  // namespace sg
