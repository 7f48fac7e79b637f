#pragma once
// Part indices worked out from a chapter's authored counts (the answers of a choice and the
// sub-parts each counts). A count can be anything a file holds, so the sums are taken in 64
// bits, where no count overflows them, and every index is checked before a part is entered.

#include <algorithm>
#include <cstdint>
#include <limits>

namespace sg {

using PartIndex = std::int64_t;

// The runner's int fields keep a wide sum as far as it fits: a sum outside the int range lies
// outside every chapter either way.
[[nodiscard]] constexpr int saturatedInt(PartIndex value) {
    return static_cast<int>(std::clamp<PartIndex>(value, std::numeric_limits<int>::min(),
                                                  std::numeric_limits<int>::max()));
}

// A part that can hold the branch of a choice made in part `choicePart`: one of the chapter's
// `parts` parts, after the choice.
[[nodiscard]] constexpr bool isBranchPart(PartIndex part, PartIndex choicePart, int parts) {
    return part > choicePart && part < parts;
}

// Where reading can go when a part ends: one of the chapter's parts, or one past its last (the
// chapter's end).
[[nodiscard]] constexpr bool isPartToReadOn(PartIndex part, int parts) { return part >= 0 && part <= parts; }

}  // namespace sg
