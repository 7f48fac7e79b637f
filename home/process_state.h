#pragma once
// Every process-wide field of the game back to its starting value: the app calls this once at
// start, every test fixture calls it.

namespace sg {

void resetProcessState();

}  // namespace sg
