#!/usr/bin/env bash
# A script mistake stops the run with exit status 2 and a message naming the script's line.
set -uo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

check() {  # name, script text, expected text in the message
    printf '%b' "$2" > "$work/s.script"
    "$game" --headless --content "$source_dir/content" --save "$work/save.db" --chapter 0 \
        --script "$work/s.script" > "$work/out" 2> "$work/err"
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

# The optional forms do nothing where the object is missing or inactive.
printf 'wait 1\ntap? Canvas/Tap\ntap? Canvas/Nothing\nprint @MainManager.Tap\n' > "$work/ok.script"
"$game" --headless --content "$source_dir/content" --save "$work/save.db" --chapter 0 \
    --script "$work/ok.script" --transcript "$work/t.jsonl" 2> "$work/err" || { echo "optional taps failed"; cat "$work/err"; exit 1; }
grep -q '"ev":"print","path":"@MainManager.Tap","text":"Tap to continue","active":false' "$work/t.jsonl" \
    || { echo "print of @MainManager.Tap missing"; cat "$work/t.jsonl"; exit 1; }
echo "script errors stop with status 2 and their line"
