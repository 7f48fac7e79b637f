#!/usr/bin/env bash
# Plays chapter 0 along every answer of every choice. Each run plays the nodes that the
# chapter's layout gives for its answers (chapter_paths.awk: the branch parts, then back to the
# main line), passes the dress room, shows every line, call line and message in order with its
# kind and speaker, and ends the chapter. A paid answer costs its Diamonds once and is free on a replay; a short
# balance opens the shop and takes nothing. A reading left half-way resumes at the last
# background change.
set -euo pipefail
source "$(dirname "$0")/walkthrough.bash" "$1" "$2" 0

# What every reading of chapter 0 has besides what its layout gives: the call with Emma, the bed
# outfit, and the way back home after the end.
check0() {
    local name=$1 picks=$2 t="$work/$1.jsonl"
    check "$name" "$picks"
    [[ -s "$work/$name.call-keys" && -s "$work/$name.sms-keys" ]] || fail "answers $picks: no call lines or messages" "$name"
    [[ $(grep -c '"ev":"call","first":"Destiny","second":"Emma"' "$t") == 1 ]] || fail "no call with Emma" "$name"
    [[ $(grep -c '"ev":"call-end"' "$t") == 1 ]] || fail "the call did not end once" "$name"
    grep -q '"ev":"outfit","who":"Destiny","outfit":12' "$t" || fail "no bed outfit" "$name"
    grep -q '"ev":"scene","name":"Start"' "$t" || fail "did not return home" "$name"
}

# Every answer of every choice, the further choice of "Accept the roses" included, on fresh
# saves (25 Diamonds each).
for picks in "0 0 0 0" "1 1 0 1" "2 0 1" "0 1 2"; do
    name="walk${picks// /}"
    walk "$name" "$picks"
    check0 "$name" "$picks"
done
[[ -z "$(wallet_of walk0000)$(wallet_of walk1101)" ]] || fail "free answers changed the wallet" walk0000
[[ "$(wallet_of walk201)" == "15 " && "$(prices_of walk201)" == "10 0 0 " ]] || fail "answer 2 should cost 10" walk201
[[ "$(wallet_of walk012)" == "10 " && "$(prices_of walk012)" == "0 0 15 " ]] || fail "the hug should cost 15" walk012

# Both paid answers on one save: they cost the whole 25 Diamonds once, and a replay from the
# start offers and takes them free.
walk paid "2 1 2"
check0 paid "2 1 2"
[[ "$(wallet_of paid)" == "15 0 " && "$(prices_of paid)" == "10 0 15 " ]] || fail "the paid answers: wallet $(wallet_of paid)" paid
save=paid walk paid-again "2 1 2" "" $'prefs Part0 0\nprefs Node0 -1'
check0 paid-again "2 1 2"
[[ -z "$(wallet_of paid-again)" && "$(prices_of paid-again)" == "0 0 0 " ]] || fail "a replay should be free" paid-again
grep '"ev":"choice"' "$work/paid-again.jsonl" | grep -q '"price":[1-9]' && fail "a replay asks a price" paid-again

# Short of Diamonds: the priced answer opens the shop and takes nothing; after closing it the
# player answers for free.
{
    echo "prefs mainCharacterSkinSelected 1"
    echo "prefs isRewardedForChapter0 1"
    echo "prefs DiamondsCount 5"
    echo "wait 1"
    echo "play"
    echo "choose 2"
    echo "wait 1"
    echo "tap Shop/Panel/Close"
    echo "wait 0.5"
    oracle "0 0 0 0" script
    echo "wait 2"
} > "$work/short.script"
"$game" --headless --content "$source_dir/content" --save "$work/short.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/short.script" --transcript "$work/short.jsonl"
check0 short "0 0 0 0"
[[ $(grep -c '"ev":"dialog","name":"Shop","open":true' "$work/short.jsonl") == 1 ]] || fail "the shop did not open" short
[[ -z "$(wallet_of short)" ]] || fail "a refused answer changed the wallet" short

# Half-way: quit at the second choice, then open the chapter again with the same save: reading
# resumes at the node that set the last background.
cat > "$work/half.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
prefs isRewardedForChapter0 1
wait 1
play
choose 0
play
SCRIPT
"$game" --headless --content "$source_dir/content" --save "$work/half.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/half.script" --transcript "$work/half.jsonl"
node_of() { sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/'; }
left_at=$(grep '"ev":"node"' "$work/half.jsonl" | tail -1 | node_of)
last_bg=$(grep '"ev":"node"\|"ev":"bg"' "$work/half.jsonl" | grep -B1 '"ev":"bg"' | grep '"ev":"node"' | tail -1 | node_of)
[[ "$last_bg" != "0.0" && "$left_at" != "$last_bg" ]] || fail "the first run should stop after a later background, at $left_at" half
grep -q '"ev":"chapter-end"' "$work/half.jsonl" && fail "the first run should stop before the end" half
{
    echo "prefs mainCharacterSkinSelected 1"
    echo "prefs isRewardedForChapter0 1"
    echo "wait 1"
    echo "play"
    oracle "0 0 0 0" script | tail -n +3
    echo "wait 2"
} > "$work/again.script"
"$game" --headless --content "$source_dir/content" --save "$work/half.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/again.script" --transcript "$work/again.jsonl"
first=$(grep '"ev":"node"' "$work/again.jsonl" | head -1 | node_of)
[[ "$first" == "$last_bg" ]] || fail "resumed at $first, expected the last background change $last_bg" again
grep -q '"ev":"chapter-end"' "$work/again.jsonl" || fail "the resumed reading did not reach the end" again
echo "chapter 0 played along every answer: $(grep -c '"ev":"node"' "$work/walk0000.jsonl") to $(grep -c '"ev":"node"' "$work/walk201.jsonl") nodes a reading, paid answers once, free on the replay; left at $left_at, resumed at $last_bg"
