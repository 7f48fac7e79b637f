#!/usr/bin/env bash
# A fresh save meets the skin choice before chapter 0, takes skin 2, and later buys an outfit
# in the dress room: the Diamonds go and she wears it. Opened again with the same save,
# chapter 0 starts at once, without the skin choice, with the outfit on.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Chapter 0's opening with a visit to the dress room, laid over the demo pack.
mkdir -p "$work/pack/chapters"
cat > "$work/pack/chapters/chapter0.json" <<'CHAPTER'
{ "parts": [ { "nodes": [
    { "ChangeBg": true, "BgName": "cofeeny" },
    { "EnableText": true, "Texts": [ { "TextToSet": "c0_001_narr" } ] },
    { "Characterrs": [ { "Name": "Destiny", "IsOn": true, "PosStart": -1.5, "PosEnd": -1.5, "Flip": true } ],
      "IsCloth": true, "GoToWardrobe": true },
    { "Characterrs": [ { "Name": "Destiny", "IsOn": true, "PosStart": -1.5, "PosEnd": -1.5, "Flip": true } ],
      "EnableText": true,
      "Texts": [ { "TextToSet": "c0_002_destiny", "AnimList": [ { "Character": "Destiny", "Animation": "HAPPYP1" } ] } ] }
] } ] }
CHAPTER

cat > "$work/first.script" <<'SCRIPT'
wait 1
print @MainManager.ChooseCharacter
tap @MainManager.SkinItemsRoot/#2
tap @MainManager.SelectSkinButton
# Story taps until the dress room stops them.
play
print @MainManager.NameOfCloth
tap @MainManager.Clothroom#1/#0/Next
tap @MainManager.Clothroom#1/#0/Next
tap @MainManager.Clothroom#1/#0/Next
tap @MainManager.Clothroom#1/#0/Next
print @MainManager.NameOfCloth
print @MainManager.Price
tap @MainManager.Buttons#2
wait 1.5
SCRIPT

cat > "$work/again.script" <<'SCRIPT'
wait 1
play 3
SCRIPT

run() {
    "$game" --headless --content "$source_dir/content" --content "$work/pack" --save "$work/save.db" \
        --clock 2026-12-23T10:00:00Z --chapter 0 "$@"
}
fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$f"; done; exit 1; }
line_of() { grep -n "$1" "$2" | head -1 | cut -d: -f1; }

run --script "$work/first.script" --transcript "$work/first.jsonl"
t=$work/first.jsonl
panel=$(line_of '"ev":"dialog","name":"ChooseCharacter","open":true' "$t")
first_node=$(line_of '"ev":"node"' "$t")
[[ -n "$panel" && -n "$first_node" && "$panel" -lt "$first_node" ]] || fail "the skin choice did not come before the story" "$t"
grep -q '"ev":"print","path":"@MainManager.ChooseCharacter","text":"Choose your look","active":true' "$t" ||
    fail "the skin-choice panel was not showing" "$t"
closed=$(line_of '"ev":"dialog","name":"ChooseCharacter","open":false' "$t")
[[ -n "$closed" && "$closed" -lt "$first_node" ]] || fail "the chapter started before the skin was confirmed" "$t"

room=$(line_of '"ev":"dialog","name":"Clothroom","open":true' "$t")
[[ -n "$room" ]] || fail "the dress room did not open" "$t"
grep -q '"path":"@MainManager.NameOfCloth","text":"Cosy knit","active":true' "$t" ||
    fail "outfit 4 was not the one shown" "$t"
grep -q '"path":"@MainManager.Price","text":"10","active":true' "$t" || fail "outfit 4 did not show its price" "$t"
spent=$(line_of '"ev":"wallet","diamonds":15,"keys":2' "$t")
[[ -n "$spent" && "$spent" -gt "$room" ]] || fail "the 10 Diamonds were not spent (25 to 15)" "$t"
worn=$(grep -n '"ev":"outfit","who":"Destiny","outfit":4' "$t" | tail -1 | cut -d: -f1)
left=$(line_of '"ev":"dialog","name":"Clothroom","open":false' "$t")
[[ -n "$worn" && -n "$left" && "$worn" -gt "$spent" && "$left" -gt "$spent" ]] ||
    fail "she does not wear outfit 4 after the purchase" "$t"

run --script "$work/again.script" --transcript "$work/again.jsonl"
t=$work/again.jsonl
! grep -q '"name":"ChooseCharacter"' "$t" || fail "the skin choice was asked again" "$t"
grep -q '"ev":"node","chapter":0,"part":0,"node":0' "$t" || fail "chapter 0 did not start at once" "$t"
grep -q '"ev":"outfit","who":"Destiny","outfit":4' "$t" || fail "she is not in outfit 4 after the restart" "$t"
! grep '"ev":"outfit","who":"Destiny"' "$t" | grep -qv '"outfit":4' || fail "she wore another outfit after the restart" "$t"
grep -q '"ev":"wallet"' "$t" && fail "the restart changed the wallet" "$t"
echo "skin chosen before chapter 0; outfit 4 bought for 10 Diamonds and worn after a restart"
