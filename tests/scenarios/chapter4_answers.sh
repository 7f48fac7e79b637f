#!/usr/bin/env bash
# Plays chapter 4 along each answer of "Who does Destiny choose?" (Logan costs 30 Diamonds; the
# runs start with 30). Each reading shows every line, call line and background the chapter's
# layout gives, Destiny's call to Logan and Emma's call to her, the park's dress room without a
# follow-up question, Destiny in her business suit and Sophia in her violet dress, the rooftop
# music, and ends the chapter. With the 25 Diamonds of a fresh save Logan opens the shop.
set -euo pipefail
source "$(dirname "$0")/walkthrough.bash" "$1" "$2" 4

for picks in 0 1 2; do
    name="walk$picks"
    walk "$name" "$picks" "" "prefs DiamondsCount 30"
    check "$name" "$picks"
    t="$work/$name.jsonl"
    grep -q '"ev":"call","first":"Destiny","second":"Logan"' "$t" || fail "no call to Logan" "$name"
    grep -q '"ev":"call","first":"Emma","second":"Destiny"' "$t" || fail "no call from Emma" "$name"
    [[ $(count_of "$name" '"ev":"call-end"') == 2 ]] || fail "the calls did not end" "$name"
    grep -q '"ev":"dialog","name":"Clothroom","open":true' "$t" || fail "no dress room" "$name"
    grep -q '"ev":"dialog","name":"ClothQuestion"' "$t" && fail "the park's dress room asks no question" "$name"
    grep -q '"ev":"outfit","who":"Destiny","outfit":8' "$t" || fail "Destiny not in her business suit" "$name"
    grep -q '"ev":"outfit","who":"Sophia","outfit":1' "$t" || fail "Sophia not in her violet dress" "$name"
    grep -q '"ev":"sound","player":"music","name":"rooftop"' "$t" || fail "no rooftop music" "$name"
done
[[ -z "$(wallet_of walk0)$(wallet_of walk2)" ]] || fail "free answers changed the wallet" walk0
[[ "$(wallet_of walk1)" == "0 " && "$(prices_of walk1)" == "30 " ]] || fail "Logan should cost 30" walk1

# A fresh save's 25 Diamonds are short of 30: the shop opens and nothing is taken.
cat > "$work/short.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
prefs isRewardedForChapter4 1
wait 1
play
choose 1
wait 1
SCRIPT
"$game" --headless --content "$source_dir/content" --save "$work/short.db" --clock 2026-12-23T10:00:00Z \
    --chapter 4 --script "$work/short.script" --transcript "$work/short.jsonl"
grep -q '"ev":"dialog","name":"Shop","open":true' "$work/short.jsonl" || fail "the shop did not open" short
grep -q '"ev":"pick"\|"ev":"wallet"' "$work/short.jsonl" && fail "a refused answer was taken" short
echo "chapter 4 played along each answer: $(count_of walk1 '"ev":"node"') to $(count_of walk0 '"ev":"node"') nodes a reading"
