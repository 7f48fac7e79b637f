#!/usr/bin/env bash
# The game binary over a store in trouble: a disk that fills while playing (the file size limit
# stands in for it) and a store whose values were changed by hand. The game plays on what it has
# in memory, says so in the log, keeps everything it saved before, and reads changed values as
# something sound with a warning.
set -uo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$1"; [[ -f "$work/err" ]] && tail -20 "$work/err"; exit 1; }
run() {  # save, script text, then extra options
    local save=$1 text=$2
    shift 2
    printf '%b' "$text" > "$work/s.script"
    "$game" --headless --content "$source_dir/content" --save "$save" --chapter 0 --clock 2026-12-23T10:00:00Z \
        --script "$work/s.script" --transcript "$work/t.jsonl" "$@" > /dev/null 2> "$work/err"
}
value() { sqlite3 "$1" "SELECT value FROM prefs WHERE key = '$2'"; }

# --- A full disk: the first run saves, the second runs out of room part way.
save="$work/full/progress.db"
run "$save" 'prefs mainCharacterSkinSelected 1\nprefs DiamondsCount 40\nwait 1\nplay 3\n' || fail "first run failed"
[[ $(value "$save" DiamondsCount) == 40 ]] || fail "the first run did not save"
before_part=$(value "$save" Part0)
# Room for the shared-memory index and a few journal frames, not for a chapter's worth of saves.
(
    trap '' XFSZ
    ulimit -f 40
    run "$save" "$(cat "$source_dir/content/demo.script")"
)
status=$?
[[ $status -eq 0 ]] || fail "with a full disk the run ended with status $status"
grep -q '\[error\] could not save preferences' "$work/err" || fail "the failed saves were not logged"
grep -q '"ev":"chapter-end"' "$work/t.jsonl" || fail "the game did not play on to the chapter's end"
# The wallet moved on in memory: the demo's paid answers and rewards change it.
[[ $(grep -c '"ev":"wallet"' "$work/t.jsonl") -ge 1 ]] || fail "no wallet change while playing on memory"
[[ $(sqlite3 "$save" 'PRAGMA integrity_check') == ok ]] || fail "the file is damaged after the full disk"
part=$(value "$save" Part0)
[[ -n "$part" && "$part" -ge "$before_part" ]] || fail "saved progress went back: part $before_part, now '$part'"
[[ -n "$(value "$save" DiamondsCount)" ]] || fail "the balance saved before the disk filled is gone"
# With room again, the next run saves as before.
run "$save" 'wait 1\nprefs DiamondsCount 41\nwait 1\n' || fail "the run after the full disk failed"
[[ $(value "$save" DiamondsCount) == 41 ]] || fail "saving did not resume once there was room"
ls "$work/full" | grep -q corrupt && fail "a full disk moved the file aside"

# --- Values changed by hand (the store's own checks pass: they were written through it).
check_tampered() {  # name, set-up commands, expected warning text, then checks on the transcript
    local name=$1 setup=$2 warning=$3
    shift 3
    rm -rf "$work/t"
    run "$work/t/progress.db" "prefs mainCharacterSkinSelected 1\n${setup}wait 1\nplay 2\n" \
        || fail "$name: the run failed"
    grep -q '"ev":"warning","what":"[^"]*'"$warning" "$work/t.jsonl" || { cat "$work/t.jsonl" | head; fail "$name: no warning '$warning'"; }
    for pattern in "$@"; do
        grep -q -- "$pattern" "$work/t.jsonl" || { head "$work/t.jsonl"; fail "$name: transcript lacks $pattern"; }
    done
}
check_tampered "negative balances" 'prefs DiamondsCount -50\nprefs TicketsCount -3\n' \
    'Diamonds balance -50 is below zero' '"ev":"node","chapter":0,"part":0,"node":0'
if grep -q '"ev":"wallet","diamonds":-' "$work/t.jsonl"; then fail "a negative balance reached the wallet"; fi
check_tampered "a part past the chapter" 'prefs Part0 999\nprefs Node0 3\n' \
    'stored part 999 of chapter 0 is past its last part' '"ev":"chapter-end","chapter":0'
check_tampered "a node past the part" 'prefs Part0 2\nprefs Node0 999\n' \
    'stored node 999 does not fit part 2' '"ev":"node","chapter":0,"part":2,"node":0'
check_tampered "a text where a number belongs" 'prefs DiamondsCount lots\nprefs Part0 two\n' \
    'preference \\"Part0\\" holds a text' '"ev":"node","chapter":0,"part":0,"node":0'
check_tampered "unknown language codes" 'prefs SelectedLanguage xx\nprefs Language zz\n' \
    'unknown language code \\"xx\\"' '"ev":"node","chapter":0,"part":0,"node":0'
echo "a full disk and changed values leave the game playing and the saved progress whole"
