#!/usr/bin/env bash
# The desktop host's rewarded video on the wait timer: closed early it takes nothing off the
# wait; watched to the end (its countdown) it takes thirty minutes off, and the analytics line
# lands next to the save.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/video.script" <<'SCRIPT'
prefs ChapterLocked1 1
prefs TicketsCount 0
prefs TimerForNextChapter 2026-12-23T09:00:03Z
wait 2.5
tap @SplashScript.continueButton
wait 0.5
tap @HomeManager.ListOfChapters#1/#5
wait 0.2
tap @HomeManager.BuyChapterDialog/#3
print @HomeManager.TimerDialog/#6
# A video closed early.
tap @HomeManager.TimerDialog/#3
wait 0.5
tap HostVideo/Close
wait 0.5
print @HomeManager.TimerDialog/#6
# Opened again, and watched to the end.
tap @HomeManager.TimerDialog/#2
tap @HomeManager.BuyChapterDialog/#3
tap @HomeManager.TimerDialog/#3
wait 0.5
print HostVideo/Countdown
wait 5
print @HomeManager.TimerDialog/#6
SCRIPT

"$game" --headless --host desktop --content "$source_dir/content" --save "$work/save.db" \
    --clock 2026-12-23T10:00:00Z --script "$work/video.script" --transcript "$work/t.jsonl"

prints=$(sed -nE 's/.*"ev":"print","path":"[^"]*","text":"([^"]*)".*/\1/p' "$work/t.jsonl" | tr '\n' ' ')
# Six seconds of wall clock passed between the first opening and the watched video.
expected="3:00:00 3:00:00 5 2:29:54 "
[[ "$prints" == "$expected" ]] || { echo "prints: '$prints', expected '$expected'"; cat "$work/t.jsonl"; exit 1; }
grep -q '"event":"Video: speedUpTime"' "$work/analytics.jsonl" || { echo "no analytics line"; cat "$work/analytics.jsonl"; exit 1; }
[[ $(wc -l < "$work/analytics.jsonl") == 1 ]] || { echo "the early close was reported"; cat "$work/analytics.jsonl"; exit 1; }
echo "desktop video: closed early nothing, watched 30 minutes off: $prints"
