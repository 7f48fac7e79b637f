#pragma once
// What a fully watched rewarded video grants, by kind: a Diamond or a Key through the wallet,
// the doubled chapter-end reward on the stage, thirty minutes off the wait on the home screen.
// Installed in the host bridge when the game is assembled.

namespace sg {

void installVideoRewards();

}  // namespace sg
