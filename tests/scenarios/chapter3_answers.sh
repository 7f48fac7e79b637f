#!/usr/bin/env bash
# Plays chapter 3 along every answer of its sub-choice: run after the man in the coat (then
# towards the lake, or towards the road for 12 Diamonds) or stay inside. Each reading shows every
# line and background the chapter's layout gives, Destiny changes into her knit at the lake and
# her sequins at the club, Emma into her grey knit, and the chapter ends.
set -euo pipefail
source "$(dirname "$0")/walkthrough.bash" "$1" "$2" 3

for picks in "0 0" "0 1" "1"; do
    name="walk${picks// /}"
    walk "$name" "$picks"
    check "$name" "$picks"
    t="$work/$name.jsonl"
    grep -q '"ev":"outfit","who":"Destiny","outfit":4' "$t" || fail "Destiny not in her knit at the lake" "$name"
    grep -q '"ev":"outfit","who":"Destiny","outfit":9' "$t" || fail "Destiny not in her sequins at the club" "$name"
    grep -q '"ev":"outfit","who":"Emma","outfit":2' "$t" || fail "Emma not in her grey knit" "$name"
    [[ $(count_of "$name" '"ev":"choice"') == $(( ${#picks} > 1 ? 2 : 1 )) ]] || fail "the choices asked" "$name"
done
[[ -z "$(wallet_of walk00)$(wallet_of walk1)" ]] || fail "free answers changed the wallet" walk00
[[ "$(wallet_of walk01)" == "13 " && "$(prices_of walk01)" == "0 12 " ]] || fail "the road should cost 12" walk01
echo "chapter 3 played along every answer: $(count_of walk1 '"ev":"node"') to $(count_of walk00 '"ev":"node"') nodes a reading"
