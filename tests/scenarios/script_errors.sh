#!/usr/bin/env bash
# A script mistake stops the run with exit status 2 and a message naming the script's line.
set -uo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # name, script text, expected text in the message, then extra options
    printf '%b' "$2" > "$work/s.script"
    "$game" --headless --content "$source_dir/content" --save "$work/save.db" --chapter 0 \
        --script "$work/s.script" "${@:4}" > "$work/out" 2> "$work/err"
    status=$?
    if [[ $status -ne 2 ]]; then echo "$1: exit status $status, expected 2"; cat "$work/err"; exit 1; fi
    if ! grep -q "$3" "$work/err"; then echo "$1: message lacks '$3'"; cat "$work/err"; exit 1; fi
}

check "unknown command" 'wait 1\nfly away\n' ':2: unknown command'
check "missing object" 'wait 1\ntap Canvas/Nothing\n' 'line 2: nothing at'
check "inactive object" 'wait 1\ntap Canvas/Tap\n' "line 2: 'Canvas/Tap' is not active"
check "unknown class" 'wait 1\nprint @NoSuchClass.Field\n' 'line 2: no live NoSuchClass'
check "unknown field" 'wait 1\nprint @MainManager.Nope\n' 'line 2: MainManager has no field Nope'
check "bad argument" 'frames lots\n' ':1: frames takes'
# Every command with arguments it cannot take stops before the game starts.
check "wait too long" 'wait 1e300\n' ':1: wait takes'
check "negative wait" 'wait -1\n' ':1: wait takes'
check "frames past any count" 'frames 99999999999\n' ':1: frames takes'
check "idle with two numbers" 'idle 1 2\n' ':1: idle takes'
check "play with a fraction" 'play 1.5\n' ':1: play takes'
check "choose without a number" 'choose first\n' ':1: choose takes'
check "choose? past any count" 'choose? 99999999999999999999\n' ':1: choose? takes'
check "tap without a path" 'tap\n' ':1: tap takes'
check "tap? with two paths" 'tap? a b\n' ':1: tap? takes'
check "print without a path" 'print\n' ':1: print takes'
check "host without a name" 'host\n' ':1: host takes'
check "host with two arguments" 'host VideoEndedGood keys more\n' ':1: host takes'
check "focus sideways" 'focus sideways\n' ':1: focus takes'
check "clock backwards" 'clock -5\n' ':1: clock takes'
check "clock far ahead" 'clock +1e300\n' ':1: clock takes'
check "prefs without a value" 'prefs DiamondsCount\n' ':1: prefs takes'
check "shot of another kind" 'shot out.jpg\n' ':1: shot takes'
check "drag off any canvas" 'drag 1e300 0 0 0 1\n' ':1: drag takes'
check "drag too long" 'drag 0 0 1 1 1e9\n' ':1: drag takes'
check "a choice with none open" 'wait 1\nchoose 0\n' 'line 2:'
check "a host callback without the script host" 'wait 1\nhost VideoEndedGood keys\n' 'line 2: host callbacks need --host script' --host none

# The optional forms do nothing where the object is missing or inactive.
printf 'wait 1\ntap? Canvas/Tap\ntap? Canvas/Nothing\nprint @MainManager.Tap\n' > "$work/ok.script"
"$game" --headless --content "$source_dir/content" --save "$work/save.db" --chapter 0 \
    --script "$work/ok.script" --transcript "$work/t.jsonl" 2> "$work/err" || { echo "optional taps failed"; cat "$work/err"; exit 1; }
grep -q '"ev":"print","path":"@MainManager.Tap","text":"Tap to continue","active":false' "$work/t.jsonl" \
    || { echo "print of @MainManager.Tap missing"; cat "$work/t.jsonl"; exit 1; }
echo "script errors stop with status 2 and their line"
