#!/usr/bin/env bash
# Plays chapter 0 along every answer of every choice. Each run plays the nodes that the
# chapter's layout gives for its answers (chapter_paths.awk: the branch parts, then back to the
# main line), passes the dress room, shows every line, call line and message in order with its
# kind and speaker, and ends the chapter. A paid answer costs its Diamonds once and is free on a replay; a short
# balance opens the shop and takes nothing. A reading left half-way resumes at the last
# background change.
set -euo pipefail
game=$1
source_dir=$2
chapter="$source_dir/content/chapters/chapter0.json"
catalogue="$source_dir/content/Languages/chapter1/local_en.txt"
paths="$source_dir/tests/scenarios/chapter_paths.awk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "$1"; cat "$work/${2:-t}.jsonl"; exit 1; }
oracle() { awk -v picks="$1" -v out="$2" -f "$paths" "$chapter"; }
text_of() { awk -v catalogue="$catalogue" '
    BEGIN { while ((getline line < catalogue) > 0) {
                if (line ~ /^msgid "/) key = substr(line, 8, length(line) - 8)
                else if (line ~ /^msgstr "/) text[key] = substr(line, 9, length(line) - 9) } }
    { print text[$1] }'; }

# run NAME "PICKS" [SCRIPT-BEFORE-THE-ANSWERS]: plays chapter 0 on save NAME.db (kept between
# runs of the same name) taking the given answers.
run() {
    local name=$1 picks=$2 before=${3:-}
    {
        echo "prefs mainCharacterSkinSelected 1"
        echo "prefs isRewardedForChapter0 1"
        [[ -n "$before" ]] && printf '%s\n' "$before"
        echo "wait 1"
        echo "play"
        oracle "$picks" script
        echo "wait 2"
    } > "$work/$name.script"
    "$game" --headless --content "$source_dir/content" --save "$work/${name%%-*}.db" --clock 2026-12-23T10:00:00Z \
        --chapter 0 --script "$work/$name.script" --transcript "$work/$name.jsonl"
}

# check NAME "PICKS": the run's transcript against the path of its answers.
check() {
    local name=$1 picks=$2 t="$work/$1.jsonl"
    local nodes expected
    nodes=$(grep '"ev":"node"' "$t" | sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/' | tr '\n' ' ')
    expected=$(oracle "$picks" nodes)
    [[ "$nodes" == "$expected" ]] || fail "answers $picks: nodes played
  $nodes
expected
  $expected" "$name"

    oracle "$picks" texts > "$work/$name.keys"
    # kind:who:text of every line shown. The chapter's text keys say who speaks: c0_NNN_narr
    # (narrator), c0_NNN_think (Destiny thinks), c0_NNN_<name> (that character speaks).
    local lines expected_lines
    lines=$(grep '"ev":"line"' "$t" | sed -E 's/.*"kind":"([a-z]+)","who":"([^"]*)","text":"(.*)"}$/\1:\2:\3/')
    expected_lines=$(grep -v '^ ' "$work/$name.keys" | awk -v catalogue="$catalogue" '
        BEGIN { while ((getline line < catalogue) > 0) {
                    if (line ~ /^msgid "/) key = substr(line, 8, length(line) - 8)
                    else if (line ~ /^msgstr "/) text[key] = substr(line, 9, length(line) - 9) } }
        { n = split($0, parts, "_"); who = parts[n]
          if (who == "narr") prefix = "narrator:"
          else if (who == "think") prefix = "thought:Destiny"
          else prefix = "speech:" toupper(substr(who, 1, 1)) substr(who, 2)
          print prefix ":" text[$0] }')
    [[ -n "$expected_lines" && "$lines" == "$expected_lines" ]] || fail "answers $picks: lines shown:
$lines
expected:
$expected_lines" "$name"

    local calls expected_calls messages expected_messages bgs expected_bgs
    calls=$(grep '"ev":"call-line"' "$t" | sed -E 's/.*"text":"(.*)"}$/\1/')
    expected_calls=$(grep '^ call ' "$work/$name.keys" | sed 's/^ call //' | text_of)
    [[ -n "$expected_calls" && "$calls" == "$expected_calls" ]] || fail "answers $picks: call lines:
$calls
expected:
$expected_calls" "$name"
    messages=$(grep '"ev":"sms"' "$t" | sed -E 's/.*"text":"(.*)"}$/\1/')
    expected_messages=$(grep '^ sms ' "$work/$name.keys" | sed 's/^ sms //' | text_of)
    [[ -n "$expected_messages" && "$messages" == "$expected_messages" ]] || fail "answers $picks: messages:
$messages
expected:
$expected_messages" "$name"
    bgs=$(grep '"ev":"bg"' "$t" | sed -E 's/.*"name":"([^"]*)".*/\1/' | tr '\n' ' ')
    expected_bgs=$(grep '^ bg ' "$work/$name.keys" | sed 's/^ bg //' | tr '\n' ' ')
    [[ "$bgs" == "$expected_bgs" ]] || fail "answers $picks: backgrounds '$bgs', expected '$expected_bgs'" "$name"

    local taken
    taken=$(grep '"ev":"pick"' "$t" | sed -E 's/.*"index":([0-9]+).*/\1/' | tr '\n' ' ')
    [[ "$taken" == "$picks " ]] || fail "answers taken: '$taken', expected '$picks '" "$name"
    [[ $(grep -c '"ev":"call","first":"Destiny","second":"Emma"' "$t") == 1 ]] || fail "no call with Emma" "$name"
    [[ $(grep -c '"ev":"call-end"' "$t") == 1 ]] || fail "the call did not end once" "$name"
    grep -q '"ev":"outfit","who":"Destiny","outfit":12' "$t" || fail "no bed outfit" "$name"
    local warnings
    warnings=$(grep '"ev":"warning"' "$t" || true)
    [[ -z "$warnings" ]] || fail "content problems met while playing: $warnings" "$name"
    local last_node_line end_line
    last_node_line=$(grep -n '"ev":"node"' "$t" | tail -1 | cut -d: -f1)
    end_line=$(grep -n '"ev":"chapter-end"' "$t" | head -1 | cut -d: -f1)
    [[ -n "$end_line" && "$end_line" -gt "$last_node_line" ]] || fail "no chapter-end after the last node" "$name"
    grep -q '"ev":"scene","name":"Start"' "$t" || fail "did not return home" "$name"
}

wallet_of() { grep '"ev":"wallet"' "$work/$1.jsonl" | sed -E 's/.*"diamonds":([0-9]+).*/\1/' | tr '\n' ' '; }
prices_of() { grep '"ev":"pick"' "$work/$1.jsonl" | sed -E 's/.*"price":([0-9]+).*/\1/' | tr '\n' ' '; }

# Every answer of every choice, the further choice of "Accept the roses" included, on fresh
# saves (25 Diamonds each).
for picks in "0 0 0 0" "1 1 0 1" "2 0 1" "0 1 2"; do
    name="walk${picks// /}"
    run "$name" "$picks"
    check "$name" "$picks"
done
[[ -z "$(wallet_of walk0000)$(wallet_of walk1101)" ]] || fail "free answers changed the wallet" walk0000
[[ "$(wallet_of walk201)" == "15 " && "$(prices_of walk201)" == "10 0 0 " ]] || fail "answer 2 should cost 10" walk201
[[ "$(wallet_of walk012)" == "10 " && "$(prices_of walk012)" == "0 0 15 " ]] || fail "the hug should cost 15" walk012

# Both paid answers on one save: they cost the whole 25 Diamonds once, and a replay from the
# start offers and takes them free.
run paid "2 1 2"
check paid "2 1 2"
[[ "$(wallet_of paid)" == "15 0 " && "$(prices_of paid)" == "10 0 15 " ]] || fail "the paid answers: wallet $(wallet_of paid)" paid
run paid-again "2 1 2" $'prefs Part0 0\nprefs Node0 -1'
check paid-again "2 1 2"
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
check short "0 0 0 0"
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
