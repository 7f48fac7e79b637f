#!/usr/bin/env bash
# The real game in a window under Xvfb, played with the mouse: clicks where the story's tap
# area is drawn advance the chapter node by node to its end; what the window shows is not
# blank and matches a headless shot of the same moment; Escape quits with the store saved.
#
# Grows with the game: add a step() per screen (click what the player would click, then wait
# for the transcript to show what the player expects).
set -euo pipefail
game=$1
source_dir=$2

for tool in Xvfb xdotool import convert compare sqlite3; do
    command -v "$tool" > /dev/null || { echo "window test: $tool is missing (scripts/setup installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [[ -n "$game_pid" ]] && kill "$game_pid" 2> /dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "window test: $*"
    echo "--- transcript"; cat "$work/t.jsonl" 2> /dev/null || true
    echo "--- game log"; cat "$work/game.log" 2> /dev/null || true
    exit 1
}

# Polls a condition every 50 ms for at most $1 seconds.
wait_for() {
    local limit=$1; shift
    local end=$((SECONDS + limit))
    until "$@"; do
        (( SECONDS < end )) || return 1
        sleep 0.05
    done
}

# ---- a display of our own --------------------------------------------------------------
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
wait_for 10 test -s "$work/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy
# Under AddressSanitizer the GL driver's own allocations would be reported: draw with SDL's
# software renderer there.
if ldd "$game" | grep -q libasan; then
    export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi

# ---- the game ---------------------------------------------------------------------------
width=360
height=640
"$game" --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --size "${width}x${height}" --transcript "$work/t.jsonl" --shots "$work/shots" --chapter 0 \
    2> "$work/game.log" &
game_pid=$!

find_window() { window=$(xdotool search --onlyvisible --pid "$game_pid" 2> /dev/null | head -1); [[ -n "$window" ]]; }
wait_for 15 find_window || fail "no window appeared"

# A click at a canvas point (720 x 1280 units, y up), through the window's letterboxing.
click_canvas() {
    local geometry w h
    geometry=$(xdotool getwindowgeometry --shell "$window")
    w=$(sed -n 's/^WIDTH=//p' <<< "$geometry")
    h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
    local x y
    read -r x y < <(awk -v cx="$1" -v cy="$2" -v w="$w" -v h="$h" 'BEGIN {
        s = w / 720; if (h / 1280 < s) s = h / 1280
        printf "%d %d\n", (w - 720 * s) / 2 + cx * s, (h - 1280 * s) / 2 + (1280 - cy) * s }')
    xdotool mousemove --window "$window" "$x" "$y" click 1
}
count() { grep -c "$1" "$work/t.jsonl" 2> /dev/null || true; }
nodes_played() { grep '"ev":"node"' "$work/t.jsonl" | sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/' | tr '\n' ' '; }
more_than() { (( $(count "$1") > $2 )); }

# ---- the chapter, tap by tap ---------------------------------------------------------------
wait_for 15 more_than '"ev":"node"' 0 || fail "the chapter did not start"
# The story's tap area covers the whole stage: tap where a player would, in the middle.
for _ in 1 2 3 4 5 6; do
    before=$(count '"ev":"node"')
    sleep 0.8  # the stage takes one tap per 0.7 s
    click_canvas 360 640
    wait_for 5 more_than '"ev":"node"' "$before" || fail "a click did not advance the story (after: $(nodes_played))"
done
sleep 0.8
click_canvas 360 640
wait_for 5 more_than '"ev":"chapter-end"' 0 || fail "the last click did not end the chapter"
wait_for 5 more_than '"ev":"scene","name":"Start"' 0 || fail "the chapter's end did not go home"
expected="0.0 0.1 0.2 1.0 1.1 2.0 2.1 "
[[ "$(nodes_played)" == "$expected" ]] || fail "nodes played: '$(nodes_played)', expected '$expected'"

# ---- what the window shows ---------------------------------------------------------------
sleep 0.5
colours() { convert "$1" -format %k info:; }
import -window root "$work/root.png"
(( $(colours "$work/root.png") > 16 )) || fail "the screen is blank ($(colours "$work/root.png") colours)"
xdotool key --window "$window" F12
shot_taken() { test -s "$work/shots/storygame-0001.png"; }
wait_for 5 shot_taken || fail "F12 saved no screenshot"
(( $(colours "$work/shots/storygame-0001.png") > 16 )) || fail "the F12 screenshot is blank"

# The same moment headless (the home screen after the chapter) at the same size.
cat > "$work/home.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
wait 1
play
wait 2
shot home.png
SCRIPT
"$game" --headless --content "$source_dir/content" --save "$work/headless.db" --clock 2026-12-23T10:00:00Z \
    --size "${width}x${height}" --script "$work/home.script" --shots "$work/headless" --chapter 0 2> /dev/null
different=$(compare -metric AE -fuzz 12% "$work/shots/storygame-0001.png" "$work/headless/home.png" null: 2>&1 || true)
(( ${different%%.*} < width * height / 100 )) || fail "the window and the headless shot differ in $different pixels"

# ---- quitting --------------------------------------------------------------------------------
xdotool key --window "$window" Escape
exited() { ! kill -0 "$game_pid" 2> /dev/null; }
wait_for 10 exited || fail "Escape did not quit"
status=0
wait "$game_pid" || status=$?
game_pid=""
(( status == 0 )) || fail "the game exited with status $status"
finished=$(sqlite3 "$work/save.db" "select value from prefs where key = 'isChapterFinished0'")
[[ "$finished" == "1" ]] || fail "the store does not hold the finished chapter ('$finished')"
echo "window test: 7 nodes by mouse, chapter end, home; screen and F12 shot drawn ($different pixels differ from the headless shot); Escape quit"
