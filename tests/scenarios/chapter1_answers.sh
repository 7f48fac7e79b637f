#!/usr/bin/env bash
# Plays chapter 1 along each answer of its choice: the nodes the chapter's layout gives
# (chapter_paths.awk), Richard's incoming call, the boutique's dress room, the message from an
# unknown number with the unknown sender, the priced answer's 20 Diamonds, and the chapter's end.
set -euo pipefail
game=$1
source_dir=$2
chapter="$source_dir/content/chapters/chapter1.json"
paths="$source_dir/tests/scenarios/chapter_paths.awk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "$1"; cat "$work/$2.jsonl"; exit 1; }

for picks in 0 1 2; do
    {
        echo "prefs mainCharacterSkinSelected 1"
        echo "prefs isRewardedForChapter1 1"
        echo "wait 1"
        echo "play"
        awk -v picks="$picks" -v out=script -f "$paths" "$chapter"
        echo "wait 2"
    } > "$work/$picks.script"
    "$game" --headless --content "$source_dir/content" --save "$work/$picks.db" --clock 2026-12-23T10:00:00Z \
        --chapter 1 --script "$work/$picks.script" --transcript "$work/$picks.jsonl"
    t="$work/$picks.jsonl"
    nodes=$(grep '"ev":"node"' "$t" | sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/' | tr '\n' ' ')
    expected=$(awk -v picks="$picks" -v out=nodes -f "$paths" "$chapter")
    [[ "$nodes" == "$expected" ]] || fail "answer $picks: nodes '$nodes', expected '$expected'" "$picks"
    grep -q '"ev":"call","first":"Richard","second":"Destiny"' "$t" || fail "no call from Richard" "$picks"
    grep -q '"ev":"sms","who":"NONE","mine":false' "$t" || fail "no message from the unknown number" "$picks"
    grep -q '"ev":"chapter-end","chapter":1' "$t" || fail "the chapter did not end" "$picks"
    warnings=$(grep '"ev":"warning"' "$t" || true)
    [[ -z "$warnings" ]] || fail "content problems met while playing: $warnings" "$picks"
done
wallet=$(grep '"ev":"wallet"' "$work/2.jsonl" | sed -E 's/.*"diamonds":([0-9]+).*/\1/' | tr '\n' ' ')
[[ "$wallet" == "5 " ]] || fail "the sketchbook answer should cost 20 of 25 Diamonds, wallet '$wallet'" 2
grep -q '"ev":"wallet"' "$work/0.jsonl" && fail "a free answer changed the wallet" 0
echo "chapter 1 played along each answer"
