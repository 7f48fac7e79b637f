#!/usr/bin/env bash
# A short soak in the normal test run: 20 s of seeded random taps and drags in the real window
# under Xvfb (chapter 0 of the demo), then the crash, sanitizer and store checks of
# tests/soak/window_soak.sh. Memory is judged loosely here: 20 s is mostly cache filling.
set -uo pipefail
SOAK_ROUNDS=1 SOAK_RSS_GROWTH_MIB=${SOAK_RSS_GROWTH_MIB:-160} exec bash "$2/tests/soak/window_soak.sh" "$1" 20 3
