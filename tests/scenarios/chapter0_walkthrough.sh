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
expected="0.0 0.1 0.2 0.3 0.4 0.5 0.6 1.0 1.1 1.2 1.3 1.4 1.5 1.6 1.7 1.8 2.0 2.1 2.2 2.3 "
[[ "$nodes" == "$expected" ]] || fail "nodes played: '$nodes', expected '$expected'"

# kind:who:text of every line shown, in order.
lines=$(grep '"ev":"line"' "$work/t.jsonl" |
    sed -E 's/.*"kind":"([a-z]+)","who":"([^"]*)","text":"([^"]*)".*/\1:\2:\3/')
expected_lines="narrator::c0_narrator_first_day
speech:Destiny:c0_arrive
speech:Sophia:c0_sophia_hello
speech:Destiny:c0_destiny_reply
thought:Destiny:c0_destiny_wonders
speech:Sophia:c0_sophia_news
speech:Destiny:c0_destiny_cheer
narrator::c0_narrator_sophia_leaves
narrator::c0_narrator_evening
speech:Dylan:c0_dylan_hello
speech:Destiny:c0_destiny_surprised
speech:Dylan:c0_dylan_roses
narrator::c0_narrator_kiss
speech:Dylan:c0_dylan_after
thought:Destiny:c0_destiny_close_up
narrator::c0_narrator_part_ways
narrator::c0_narrator_night
thought:Destiny:c0_destiny_dreams
narrator::c0_narrator_morning
speech:Destiny:c0_destiny_ready"
[[ "$lines" == "$expected_lines" ]] || fail "lines shown:
$lines
expected:
$expected_lines"

bgs=$(grep '"ev":"bg"' "$work/t.jsonl" | sed -E 's/.*"name":"([^"]*)".*/\1/' | tr '\n' ' ')
[[ "$bgs" == "office rooftop BED office " ]] || fail "backgrounds: '$bgs'"
grep -q '"ev":"outfit","who":"Destiny","outfit":12' "$work/t.jsonl" || fail "no bed outfit"
warnings=$(grep '"ev":"warning"' "$work/t.jsonl" | grep -v 'GetRewardPanel' || true)
[[ -z "$warnings" ]] || fail "content problems met while playing: $warnings"

last_node_line=$(grep -n '"ev":"node"' "$work/t.jsonl" | tail -1 | cut -d: -f1)
end_line=$(grep -n '"ev":"chapter-end"' "$work/t.jsonl" | head -1 | cut -d: -f1)
[[ -n "$end_line" && "$end_line" -gt "$last_node_line" ]] || fail "no chapter-end after the last node"
grep -q '"ev":"scene","name":"Start"' "$work/t.jsonl" || fail "did not return home"

# Half-way: quit after the first taps of part 1, then open the chapter again with the same save.
cat > "$work/half.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
wait 1
play 12
SCRIPT
rm -f "$work/save.db"
"$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/half.script" --transcript "$work/half.jsonl"
left_at=$(grep '"ev":"node"' "$work/half.jsonl" | tail -1 | sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/')
[[ "$left_at" == 1.* && "$left_at" != "1.0" ]] || fail "the first run should stop inside part 1 after its background, at $left_at" half
"$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/walk.script" --transcript "$work/again.jsonl"
first=$(grep '"ev":"node"' "$work/again.jsonl" | head -1 | sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/')
[[ "$first" == "1.0" ]] || fail "resumed at $first, expected the last background change 1.0" again
grep -q '"ev":"chapter-end"' "$work/again.jsonl" || fail "the resumed reading did not reach the end" again
echo "chapter 0 played: ${nodes}then chapter-end; resumed at 1.0 after leaving at $left_at"
