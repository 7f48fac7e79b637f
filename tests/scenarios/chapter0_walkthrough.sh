#!/usr/bin/env bash
# Plays chapter 0 with story taps only: every node in order, every line in order with its kind
# and speaker, then the chapter's end; and a reading left half-way resumes at the last
# background change.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "$1"; cat "$work/${2:-t}.jsonl"; exit 1; }

cat > "$work/walk.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
wait 1
play
wait 2
SCRIPT

"$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/walk.script" --transcript "$work/t.jsonl"

nodes=$(grep '"ev":"node"' "$work/t.jsonl" | sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/' | tr '\n' ' ')
# Every node of every part, in order (the demo chapter has no branches).
expected=$(awk '/"nodes": \[/ { part++; node = 0; next } /^        \{/ { printf "%d.%d ", part - 1, node++ }' \
    "$source_dir/content/chapters/chapter0.json")
[[ "$nodes" == "$expected" ]] || fail "nodes played: '$nodes', expected '$expected'"

# kind:who:text of every line shown, in order. The chapter's text keys say who speaks:
# c0_NNN_narr (narrator), c0_NNN_think (Destiny thinks), c0_NNN_<name> (that character speaks).
lines=$(grep '"ev":"line"' "$work/t.jsonl" |
    sed -E 's/.*"kind":"([a-z]+)","who":"([^"]*)","text":"(.*)"}$/\1:\2:\3/')
expected_lines=$(grep -o '"TextToSet": "[^"]*"' "$source_dir/content/chapters/chapter0.json" | sed -E 's/.*: "(.*)"/\1/' |
    awk -v catalogue="$source_dir/content/Languages/chapter1/local_en.txt" '
        BEGIN { while ((getline line < catalogue) > 0) {
                    if (line ~ /^msgid "/) key = substr(line, 8, length(line) - 8)
                    else if (line ~ /^msgstr "/) text[key] = substr(line, 9, length(line) - 9) } }
        { n = split($0, parts, "_"); who = parts[n]
          if (who == "narr") prefix = "narrator:"
          else if (who == "think") prefix = "thought:Destiny"
          else prefix = "speech:" toupper(substr(who, 1, 1)) substr(who, 2)
          print prefix ":" text[$0] }')
[[ -n "$expected_lines" && "$lines" == "$expected_lines" ]] || fail "lines shown:
$lines
expected:
$expected_lines"

bgs=$(grep '"ev":"bg"' "$work/t.jsonl" | sed -E 's/.*"name":"([^"]*)".*/\1/' | tr '\n' ' ')
expected_bgs=$(grep -o '"BgName": "[^"]*"' "$source_dir/content/chapters/chapter0.json" | sed -E 's/.*: "(.*)"/\1/' | tr '\n' ' ')
[[ "$bgs" == "$expected_bgs" ]] || fail "backgrounds: '$bgs', expected '$expected_bgs'"
grep -q '"ev":"outfit","who":"Destiny","outfit":12' "$work/t.jsonl" || fail "no bed outfit"
warnings=$(grep '"ev":"warning"' "$work/t.jsonl" | grep -v 'GetRewardPanel' || true)
[[ -z "$warnings" ]] || fail "content problems met while playing: $warnings"

last_node_line=$(grep -n '"ev":"node"' "$work/t.jsonl" | tail -1 | cut -d: -f1)
end_line=$(grep -n '"ev":"chapter-end"' "$work/t.jsonl" | head -1 | cut -d: -f1)
[[ -n "$end_line" && "$end_line" -gt "$last_node_line" ]] || fail "no chapter-end after the last node"
grep -q '"ev":"scene","name":"Start"' "$work/t.jsonl" || fail "did not return home"

# Half-way: quit in the middle of the chapter, then open it again with the same save: reading
# resumes at the node that set the last background.
cat > "$work/half.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
wait 1
play 50
SCRIPT
rm -f "$work/save.db"
"$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/half.script" --transcript "$work/half.jsonl"
node_of() { sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/'; }
left_at=$(grep '"ev":"node"' "$work/half.jsonl" | tail -1 | node_of)
last_bg=$(grep '"ev":"node"\|"ev":"bg"' "$work/half.jsonl" | grep -B1 '"ev":"bg"' | grep '"ev":"node"' | tail -1 | node_of)
[[ "$last_bg" != "0.0" && "$left_at" != "$last_bg" ]] || fail "the first run should stop after a later background, at $left_at" half
grep -q '"ev":"chapter-end"' "$work/half.jsonl" && fail "the first run should stop before the end" half
"$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/walk.script" --transcript "$work/again.jsonl"
first=$(grep '"ev":"node"' "$work/again.jsonl" | head -1 | node_of)
[[ "$first" == "$last_bg" ]] || fail "resumed at $first, expected the last background change $last_bg" again
grep -q '"ev":"chapter-end"' "$work/again.jsonl" || fail "the resumed reading did not reach the end" again
echo "chapter 0 played: $(echo $nodes | wc -w) nodes and $(echo "$lines" | wc -l) lines, then chapter-end; left at $left_at, resumed at $last_bg"
