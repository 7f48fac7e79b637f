#!/usr/bin/env bash
# Plays chapter 2 along every answer: the restaurant's three answers (the last one priced 25
# Diamonds) and the night street's kiss or not. Each reading shows every line, message and
# background the chapter's layout gives, Dylan's chat and Olivia's at bedtime, the office dress
# room with its follow-up question, Dylan and Maria dressed for the evening by direct outfit
# changes, the pyjamas at bedtime, and ends the chapter.
set -euo pipefail
source "$(dirname "$0")/walkthrough.bash" "$1" "$2" 2

for picks in "0 0" "1 1" "2 0" "0 1"; do
    name="walk${picks// /}"
    walk "$name" "$picks"
    check "$name" "$picks"
    t="$work/$name.jsonl"
    [[ $(count_of "$name" '"ev":"sms","who":"Dylan"') == 3 ]] || fail "Dylan's three messages" "$name"
    [[ $(count_of "$name" '"ev":"sms","who":"Olivia"') == 2 ]] || fail "Olivia's two messages" "$name"
    grep -q '"ev":"dialog","name":"Clothroom","open":true' "$t" || fail "no dress room" "$name"
    grep -q '"ev":"dialog","name":"ClothQuestion","open":true' "$t" || fail "no follow-up question" "$name"
    grep -q '"ev":"outfit","who":"Dylan","outfit":1' "$t" || fail "Dylan not in his evening blazer" "$name"
    grep -q '"ev":"outfit","who":"Maria","outfit":1' "$t" || fail "Maria not in her red dress" "$name"
    grep -q '"ev":"outfit","who":"Destiny","outfit":12' "$t" || fail "no pyjamas at bedtime" "$name"
    grep -q '"ev":"sound","player":"music","name":"BED"' "$t" || fail "no bedtime music" "$name"
done
[[ -z "$(wallet_of walk00)$(wallet_of walk11)$(wallet_of walk01)" ]] || fail "free answers changed the wallet" walk00
[[ "$(wallet_of walk20)" == "0 " && "$(prices_of walk20)" == "25 0 " ]] || fail "the third answer should cost 25" walk20
echo "chapter 2 played along every answer: $(count_of walk00 '"ev":"node"') to $(count_of walk11 '"ev":"node"') nodes a reading"
