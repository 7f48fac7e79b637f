#!/usr/bin/env bash
# Walks chapter 0 node by node with story taps: every node in order, then the chapter's end.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/walk.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
# The reward was collected on an earlier reading: the chapter's end goes straight home.
prefs isRewardedForChapter0 1
wait 1
play
wait 2
SCRIPT

"$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/walk.script" --transcript "$work/t.jsonl"

nodes=$(grep '"ev":"node"' "$work/t.jsonl" | sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/' | tr '\n' ' ')
expected="0.0 0.1 0.2 1.0 1.1 2.0 2.1 "
if [[ "$nodes" != "$expected" ]]; then
    echo "nodes played: '$nodes', expected '$expected'"; cat "$work/t.jsonl"; exit 1
fi
last_node_line=$(grep -n '"ev":"node"' "$work/t.jsonl" | tail -1 | cut -d: -f1)
end_line=$(grep -n '"ev":"chapter-end"' "$work/t.jsonl" | head -1 | cut -d: -f1)
if [[ -z "$end_line" || "$end_line" -lt "$last_node_line" ]]; then
    echo "no chapter-end after the last node"; cat "$work/t.jsonl"; exit 1
fi
grep -q '"ev":"scene","name":"Start"' "$work/t.jsonl" || { echo "did not return home"; cat "$work/t.jsonl"; exit 1; }
echo "chapter 0 walked: $nodes then chapter-end"
