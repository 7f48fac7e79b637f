#!/usr/bin/env bash
# The back key through the real game: on the home screen it claims the daily reward (the
# dialog's only way on), closes the drawer menu and then the chapter's start dialog, and with
# nothing open leaves the game (the script's later commands are not played); in a chapter it
# goes home as the Home button does.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/home.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
wait 2.5
tap @SplashScript.continueButton
wait 1.5
back
wait 1.5
tap Shell/Bar/Menu
wait 0.5
print Shell/Screens/#0
back
wait 0.5
print Shell/Screens/#0
tap @HomeManager.LastChapter/#5
wait 0.5
back
wait 0.5
back
tap Shell/Bar/Menu
SCRIPT

cat > "$work/chapter.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
wait 1
back
wait 2
SCRIPT

fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$f"; done; exit 1; }
"$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --script "$work/home.script" --transcript "$work/home.jsonl" 2> "$work/home.log"
backs=$(sed -nE 's/.*"ev":"back","outcome":"([a-z]+)","key":"([^"]*)".*/\1 \2/p' "$work/home.jsonl" | tr '\n' ',')
[[ "$backs" == "pressed Claim,pressed Back,pressed Close,quit Canvas," ]] || fail "back on the home screen: '$backs'" "$work/home.jsonl"
grep -q '"ev":"dialog","name":"DailyRewardDialog","open":false' "$work/home.jsonl" || fail "the daily reward stayed open" "$work/home.jsonl"
grep -q '"ev":"wallet","diamonds":28' "$work/home.jsonl" || fail "back did not collect the daily reward" "$work/home.jsonl"
menu=$(sed -nE 's/.*"ev":"print","path":"Shell\/Screens\/#0","text":"[^"]*","active":(true|false).*/\1/p' "$work/home.jsonl" | tr '\n' ' ')
[[ "$menu" == "true false " ]] || fail "the drawer menu (open, after back): '$menu'" "$work/home.jsonl"
dialogs=$(sed -nE 's/.*"ev":"dialog","name":"(ChapterStartDialog|BuyChapterDialog)","open":(true|false).*/\1 \2/p' "$work/home.jsonl" | tr '\n' ',')
[[ "$dialogs" == *" true,"*" false," ]] || fail "the chapter's dialog was not closed by back: '$dialogs'" "$work/home.jsonl"
grep -q '"ev":"quit","line":17' "$work/home.jsonl" || fail "back with nothing open did not leave the game" "$work/home.jsonl"
# The menu tap after leaving is not played.
[[ $(grep -c '"ev":"back"' "$work/home.jsonl") == 4 ]] || fail "commands ran after leaving" "$work/home.jsonl"

"$game" --headless --content "$source_dir/content" --save "$work/save.db" --chapter 0 \
    --script "$work/chapter.script" --transcript "$work/chapter.jsonl" 2> "$work/chapter.log"
grep -q '"ev":"back","outcome":"pressed","key":"GoHome"' "$work/chapter.jsonl" || fail "back in a chapter did not press Home" "$work/chapter.jsonl"
grep -q '"ev":"scene","name":"Start"' "$work/chapter.jsonl" || fail "back in a chapter did not go home" "$work/chapter.jsonl"
! grep -q '"ev":"quit"' "$work/chapter.jsonl" || fail "back in a chapter left the game" "$work/chapter.jsonl"
echo "back key: $backs then home from a chapter"
