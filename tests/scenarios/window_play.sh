#!/usr/bin/env bash
# The real game in a window under Xvfb, played with the mouse on a fresh save, from the
# splash: continue on the splash, the first chapter opened from the home screen, a look
# chosen, then clicks on the story's tap area and on the first answer of each choice move
# chapter 0 on. Every click lands where the thing is drawn (the window's letterboxing
# included). The same steps replayed headless tell the same story; what the window shows is
# not blank and matches a headless shot of the same moment; Escape goes home, and there quits
# with the store saved.
#
# Grows with the game: add a screen_step per screen (what the player clicks, how long a
# headless run waits before it, and what the transcript shows once it worked).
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
    if [[ -n "${KEEP_FAILED:-}" ]]; then rm -rf "$KEEP_FAILED"; cp -r "$work" "$KEEP_FAILED"; fi
    echo "--- transcript"; cat "$work/t.jsonl" 2> /dev/null || true
    echo "--- game log"; cat "$work/game.log" 2> /dev/null || true
    exit 1
}

# Polls a condition every 50 ms for at most $1 seconds (a decimal number). The whole test
# stops, cleaning up, once it has run for $limit seconds (well before ctest's own limit).
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
limit=${WINDOW_TEST_LIMIT:-240}
deadline=$(( $(now_ms) + limit * 1000 ))
wait_for() {
    local limit_ms
    limit_ms=$(awk -v s="$1" 'BEGIN { printf "%d", s * 1000 }')
    shift
    local end=$(( $(now_ms) + limit_ms ))
    until "$@"; do
        (( $(now_ms) < deadline )) || fail "still not done after ${limit} s"
        (( $(now_ms) < end )) || return 1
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
source "$source_dir/tests/support/game_window.sh"
if is_sanitized_build "$game"; then
    export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
fi

# ---- the game ---------------------------------------------------------------------------
width=360
height=640
"$game" --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --size "${width}x${height}" --transcript "$work/t.jsonl" --shots "$work/shots" 2> "$work/game.log" &
game_pid=$!

find_window() { window=$(game_window "$game_pid"); }
wait_for 15 find_window || { describe_game_window "$game_pid"; fail "no window appeared"; }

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
more_than() { (( $(count "$1") > $2 )); }

# ---- what the player did, replayed headless ------------------------------------------------
# The player's steps as script commands. A headless replay of them shows, at the end, the story
# they tell; and the test-only program window_targets, replaying them through the game's own
# layout, shows where the next thing to click is drawn.
targets=${SG_TEST_PROGRAMS:-$(dirname "$game")/../tests/programs}/window_targets
[[ -x "$targets" ]] || fail "$targets is missing (it is built with the tests)"
actions=()
replay() {
    local name=$1; shift
    printf '%s\n' "${actions[@]}" "$@" > "$work/$name.script"
    rm -f "$work/$name.db"*
    "$game" --headless --content "$source_dir/content" --save "$work/$name.db" --clock 2026-12-23T10:00:00Z \
        --size "${width}x${height}" --script "$work/$name.script" --shots "$work/headless" \
        --transcript "$work/$name.jsonl" 2> /dev/null
}
# Where PATH is drawn after the player's steps and then COMMANDS: "x y" in canvas units, the
# centre of its rectangle, where a press reaches it.
where_is() {
    local path=$1; shift
    printf '%s\n' "${actions[@]}" "$@" > "$work/probe.script"
    rm -f "$work/probe.db"*
    local found
    found=$("$targets" --content "$source_dir/content" --save "$work/probe.db" --clock 2026-12-23T10:00:00Z \
        --script "$work/probe.script" --where "$path" 2>&1) || { echo "where is $path: $found"; return 1; }
    local name x y reach
    read -r name x y reach <<< "$found"
    [[ "$reach" == top ]] || { echo "$path is covered at its centre ($x, $y): a click there would miss it"; return 1; }
    echo "$x $y"
}

# A screen's button: clicked (again, while it is not there yet) until EXPECT shows in the
# transcript; headless, the tap comes after WAIT seconds.
screen_step() {
    local path=$1 wait=$2 expect=$3
    local at
    at=$(where_is "$path" "wait $wait") || fail "$at"
    local before
    before=$(count "$expect")
    local tries=0
    until more_than "$expect" "$before"; do
        (( tries++ < 20 )) || fail "clicking $path did not lead to $expect"
        click_canvas $at
        wait_for 0.7 more_than "$expect" "$before" || true
    done
    actions+=("wait $wait" "tap $path")
}

# ---- splash, home screen and the day's reward, the first chapter, a look ------------------
screen_step @SplashScript.continueButton 2.5 '"ev":"scene","name":"Start"'
# A fresh save is offered the day's reward a second after the home screen opens; it covers the
# chapter list until it is collected.
wait_for 10 more_than '"ev":"dialog","name":"DailyRewardDialog","open":true' 0 || fail "no daily reward offered on a fresh save"
screen_step @HomeManager.DailyRewardDialog/#9 1.2 '"ev":"dialog","name":"DailyRewardDialog","open":false'
actions+=("wait 0.5")
screen_step @HomeManager.LastChapter/#5 0.5 '"ev":"dialog","name":"BuyChapterDialog","open":true'
screen_step @HomeManager.BuyChapterDialog/#3 0.2 '"ev":"dialog","name":"LoadingDialog","open":true'
screen_step @HomeManager.LoadingDialog/#12 5.5 '"ev":"scene","name":"Main"'
wait_for 5 more_than '"ev":"dialog","name":"ChooseCharacter","open":true' 0 || fail "no skin choice on a fresh save"
screen_step @MainManager.SkinItemsRoot/#2 1 '"ev":"sound","player":"effect","name":"look"'
screen_step @MainManager.SelectSkinButton 0 '"ev":"dialog","name":"ChooseCharacter","open":false'
actions+=("wait 1")

# ---- the chapter, click by click ----------------------------------------------------------
# What a story tap or an answer moves on shows in the transcript.
progress='"ev":"\(scene\|node\|line\|sms\|call-line\|choice\|pick\|chapter-end\)"'
story_events() { grep "$progress" "$work/$1" | sed -E 's/^\{"t":[0-9.]+,//'; }
choice_open() { grep '"ev":"\(choice\|pick\)"' "$work/t.jsonl" | tail -1 | grep -q '"ev":"choice"'; }
wait_for 15 more_than '"ev":"node"' 0 || fail "the chapter did not start"
story=$(where_is @MainManager.GlobalClickButton) || fail "$story"
# The story also moves on by itself (a background change goes on to the next node): before a
# click, the transcript has been quiet for half a second.
quiet() {
    local a b
    a=$(wc -l < "$work/t.jsonl")
    sleep 0.5
    b=$(wc -l < "$work/t.jsonl")
    (( a == b ))
}
# The story's tap area covers the stage: click where a player would, in its middle. While a
# line is being typed or someone walks, a click does nothing, and the player clicks again. A
# choice takes its first answer.
steps=12
effective=0
choices=0
for _ in $(seq "$steps"); do
    moved=""
    for _ in 1 2 3 4 5 6 7 8; do
        wait_for 10 quiet || fail "the story does not come to rest"
        before=$(count "$progress")
        nodes=$(count '"ev":"node"')
        if choice_open; then
            answer=$(where_is @MainManager.CaseForChoices/#0 "play 1000") || fail "$answer"
            click_canvas $answer
            action="choose 0"
        else
            click_canvas $story
            action="play 1"
        fi
        if wait_for 1.5 more_than "$progress" "$before"; then moved=yes; break; fi
    done
    [[ -n "$moved" ]] || fail "clicks stopped moving the story on (after $effective that did)"
    if [[ "$action" == "choose 0" ]]; then
        # The answer's second passes before its branch starts by itself; a click meanwhile
        # would do nothing (and headless, play does not count it).
        choices=$((choices + 1))
        wait_for 3 more_than '"ev":"node"' "$nodes" || fail "the branch of the answer did not start"
    fi
    actions+=("$action")
    effective=$((effective + 1))
done

# The same steps headless: the scenes and the story went exactly as in the window.
replay same "idle 10" "wait 4" "shot same.png"
window_story=$(story_events t.jsonl)
headless_story=$(story_events same.jsonl)
[[ -n "$window_story" && "$window_story" == "$headless_story" ]] ||
    fail "the window's story went otherwise than the headless one:
$window_story
--- headless:
$headless_story"

# ---- what the window shows ---------------------------------------------------------------
sleep 3  # the last line typed, the walks done
colours() { convert "$1" -format %k info:; }
import -window root "$work/root.png"
(( $(colours "$work/root.png") > 16 )) || fail "the screen is blank ($(colours "$work/root.png") colours)"
xdotool key --window "$window" F12
shot_taken() { test -s "$work/shots/storygame-0001.png"; }
wait_for 5 shot_taken || fail "F12 saved no screenshot"
(( $(colours "$work/shots/storygame-0001.png") > 16 )) || fail "the F12 screenshot is blank"
# The window and the headless run show the same frame at the same point of the story: the
# same background, characters, box and line. The characters' idle motions are at some other
# phase, and the window may draw with GL where headless shots use SDL's software renderer
# (turned parts come out a little apart): the two are compared at a quarter of their size,
# and a few percent may differ.
small() { convert "$1" -filter box -resize 25% "$2"; }
small "$work/shots/storygame-0001.png" "$work/window-small.png"
small "$work/headless/same.png" "$work/headless-small.png"
different=$(compare -metric AE -fuzz 10% "$work/window-small.png" "$work/headless-small.png" null: 2>&1 || true)
(( ${different%%.*} < width * height / 16 * 3 / 100 )) ||
    fail "the window and the headless shot differ in $different of $((width * height / 16)) pixels"

# ---- quitting --------------------------------------------------------------------------------
# Escape is the back key: from the chapter it goes home, and from the home screen with
# nothing open it leaves the game.
xdotool key --window "$window" Escape
home_again() { [[ $(grep -c '"ev":"scene","name":"Start"' "$work/t.jsonl") -ge 2 ]]; }
wait_for 10 home_again || fail "Escape in the chapter did not go home"
exited() { ! kill -0 "$game_pid" 2> /dev/null; }
wait_for 2 exited && fail "Escape in the chapter left the game"
grep -q '"ev":"back","outcome":"pressed","key":"GoHome"' "$work/t.jsonl" || fail "Escape did not press the Home button"
xdotool key --window "$window" Escape
wait_for 10 exited || fail "Escape on the home screen did not quit"
status=0
wait "$game_pid" || status=$?
game_pid=""
(( status == 0 )) || fail "the game exited with status $status"
[[ "$(sqlite3 "$work/save.db" "pragma integrity_check")" == "ok" ]] || fail "the store is damaged after quitting"
stored() { sqlite3 "$work/save.db" "select value from prefs where key = '$1'"; }
[[ "$(stored MainCharacterSkin)" == "2" && "$(stored mainCharacterSkinSelected)" == "1" ]] ||
    fail "the store does not hold the chosen look ('$(stored MainCharacterSkin)')"
[[ "$(stored ChapterPartsCount0)" == "$(grep -c '"nodes": \[' "$source_dir/content/chapters/chapter0.json")" ]] ||
    fail "the store does not hold the chapter's parts count ('$(stored ChapterPartsCount0)')"
echo "window test: splash, home, the day's reward collected, chapter 0 opened, a look chosen, $effective story steps ($choices answers) by mouse," \
    "as headless; screen and F12 shot drawn ($different of $((width * height / 16)) quarter-size pixels differ" \
    "from the headless shot); Escape home, then quit, store saved"
