#!/usr/bin/env bash
# The default music starts with the first scene (chapter 0 opened directly, or the home screen),
# plays on through the return home, and stays off when the stored switch is off.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The reward was collected on an earlier reading: the chapter's end goes straight home.
# Through the whole chapter: play stops at each choice, ringing button and dress room, where
# the first answer is taken, the button tapped, or the worn outfit kept and the visit ended.
through=$(for _ in 1 2 3 4 5 6 7 8; do printf 'play\nchoose? 0\ntap? @MainManager.IncommingPhone\ntap? @MainManager.IncommingSms\ntap? @MainManager.Buttons#0\ntap? @MainManager.ClothQuestion/#0/#1\n'; done)
printf 'prefs mainCharacterSkinSelected 1\nprefs isRewardedForChapter0 1\nwait 1\n%s\nplay\nwait 2\n' "$through" > "$work/walk.script"
printf 'prefs SoundEnable 0\nprefs mainCharacterSkinSelected 1\nprefs isRewardedForChapter0 1\nwait 1\n%s\nplay\nwait 2\n' "$through" > "$work/silent.script"
printf 'wait 1\n' > "$work/home.script"
fail() { echo "$1"; cat "$2"; exit 1; }
run() {
    "$game" --headless --content "$source_dir/content" --clock 2026-12-23T10:00:00Z "$@"
}

run --save "$work/a.db" --chapter 0 --script "$work/walk.script" --transcript "$work/chapter.jsonl"
first=$(grep -m1 -E '"ev":"(sound|node)"' "$work/chapter.jsonl")
[[ "$first" == *'"ev":"sound","player":"music","name":"default"'* ]] ||
    fail "chapter 0 did not start with the default music (first: $first)" "$work/chapter.jsonl"
grep -q '"ev":"scene","name":"Start"' "$work/chapter.jsonl" || fail "the chapter did not return home" "$work/chapter.jsonl"
starts=$(grep -c '"ev":"sound","player":"music","name":"default"' "$work/chapter.jsonl")
[[ "$starts" == 1 ]] || fail "the default music started $starts times; the home screen's manager should have stood down" "$work/chapter.jsonl"

run --save "$work/b.db" --script "$work/home.script" --transcript "$work/home.jsonl"
grep -q '"ev":"sound","player":"music","name":"default"' "$work/home.jsonl" ||
    fail "the home screen did not start the default music" "$work/home.jsonl"

run --save "$work/c.db" --chapter 0 --script "$work/silent.script" --transcript "$work/silent.jsonl"
if grep -q '"ev":"sound"' "$work/silent.jsonl"; then fail "sound played with the switch off" "$work/silent.jsonl"; fi
echo "default music at the start of chapter 0 and of the home screen; none with sound off"
