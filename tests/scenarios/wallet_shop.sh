#!/usr/bin/env bash
# Spends and grants currency through the home header's counters and the shop overlay, then
# plays chapter 0 on the same save: the balances come back after the restart, in the chapter's
# header too, and taps on the shop cannot take a balance below zero.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/spend.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
# Past the splash to the home screen.
wait 2.5
tap @SplashScript.continueButton
wait 0.5
print @ValueManager.DiamondText
print @ValueManager.TicketText
# The Diamonds counter opens the shop; a second tap on a counter while it is open does nothing.
tap @ValueManager.DiamondText
wait 0.2
tap Shop/Panel/SpendDiamonds
tap Shop/Panel/SpendDiamonds
tap Shop/Panel/AddDiamond
tap Shop/Panel/SpendKey
tap Shop/Panel/SpendKey
tap Shop/Panel/SpendKey
tap Shop/Panel/AddKey
tap Shop/Panel/Close
wait 0.5
print @ValueManager.DiamondText
print @ValueManager.TicketText
SCRIPT

cat > "$work/again.script" <<'SCRIPT'
wait 1
print @ValueManager.DiamondText
print @ValueManager.TicketText
tap @ValueManager.TicketText
wait 0.2
tap Shop/Panel/AddKey
tap Shop/Panel/Close
wait 0.5
SCRIPT

run() {
    "$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z "$@"
}
fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$f"; done; exit 1; }

run --script "$work/spend.script" --transcript "$work/first.jsonl"
wallet=$(grep '"ev":"wallet"' "$work/first.jsonl" | sed -E 's/.*"diamonds":([0-9]+),"keys":([0-9]+).*/\1\/\2/' | tr '\n' ' ')
expected="20/2 15/2 16/2 16/1 16/0 16/0 16/1 "
[[ "$wallet" == "$expected" ]] || fail "wallet events: '$wallet', expected '$expected'" "$work/first.jsonl"
prints=$(grep '"ev":"print"' "$work/first.jsonl" | sed -E 's/.*"text":"([^"]*)".*/\1/' | tr '\n' ' ')
[[ "$prints" == "25 2 16 1 " ]] || fail "counters showed '$prints', expected '25 2 16 1 '" "$work/first.jsonl"
dialogs=$(grep -c '"ev":"dialog","name":"Shop"' "$work/first.jsonl")
[[ "$dialogs" == 2 ]] || fail "expected the shop to open and close once" "$work/first.jsonl"

# A restart with the same save, straight into chapter 0: the header shows what was left.
run --chapter 0 --script "$work/again.script" --transcript "$work/second.jsonl"
prints=$(grep '"ev":"print"' "$work/second.jsonl" | sed -E 's/.*"text":"([^"]*)".*/\1/' | tr '\n' ' ')
[[ "$prints" == "16 1 " ]] || fail "after the restart the counters showed '$prints', expected '16 1 '" "$work/second.jsonl"
grep -q '"ev":"wallet","diamonds":16,"keys":2' "$work/second.jsonl" ||
    fail "the Key granted in the chapter's shop is missing" "$work/second.jsonl"
grep -q '"ev":"scene","name":"Main"' "$work/second.jsonl" || fail "chapter 0 did not open" "$work/second.jsonl"
echo "wallet: $wallet then 16/2 after a restart"
