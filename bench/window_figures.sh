#!/usr/bin/env bash
# Window figures of the game under Xvfb (software rendering: Mesa llvmpipe), measured the way
# shared/PEERS.md measured Ren'Py's "The Question", side by side with it:
#   launch -> window mapped (xdotool every 20 ms), launch -> first drawn frame (the game's own
#   "first frame shown" line, and the first screenshot of the screen with more than 16 colours;
#   the game starts at its splash on a fresh save;
#   PEERS.md took one with `import` every 100 ms, here `xwd` takes them back to back, about
#   every 50 ms, and they are counted afterwards; each takes 50 to 80 ms, so that the first one
#   to show the frame ends well after it came; bench/first_frame_probe, where it is built, reads
#   the screen back every few ms and gives when the frame came to within one read), peak
#   resident memory (VmHWM), private memory
#   (RssAnon) and CPU while idle over 10 s (utime + stime from /proc/PID/stat) on the home screen
#   (with the day's reward dialog open, as a fresh save has it, and with it collected: the
#   cross-promotion strip turns by itself behind or in front) and in chapter 0 at rest.
# Usage: bench/window_figures.sh [GAME [LAUNCHES]]   (default build/default/app/storygame, 5)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/default/app/storygame}
launches=${2:-5}
for tool in Xvfb xdotool xwd convert perl; do
    command -v "$tool" > /dev/null || { echo "$tool is missing (scripts/setup installs it)"; exit 1; }
done

work=$(mktemp -d)
xvfb_pid=""
pid=""
cleanup() {
    [[ -n "$pid" ]] && kill "$pid" 2> /dev/null || true
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2> /dev/null || true
    wait 2> /dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1400x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [[ -s "$work/display" ]] && break; sleep 0.05; done
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy  # music is decoded and mixed as with a sound card

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }
hwm_kib() { awk '/VmHWM/ {print $2}' "/proc/$1/status"; }
anon_kib() { awk '/RssAnon/ {print $2}' "/proc/$1/status"; }
colours() { convert "$1" -format %k info: 2> /dev/null || echo 0; }
clk_tck=$(getconf CLK_TCK)

# Starts a command with its standard error lines time-stamped (ms since the launch, by perl
# as they arrive); sets pid, t0.
launch() {
    : > "$work/log"
    t0=$(now_ms)
    "$@" 2> >(perl -MTime::HiRes=time -ne 'BEGIN { $| = 1; $t0 = shift } printf "%d %s", time() * 1000 - $t0, $_' "$t0" \
        >> "$work/log") &
    pid=$!
}
stop() {
    kill "$pid" 2> /dev/null || true
    wait "$pid" 2> /dev/null || true
    pid=""
}
shown() { grep -q "first frame shown" "$work/log"; }

# Launch -> window mapped, -> "first frame shown", then the $clicks, then peak memory and CPU
# over 10 s idle. Sets mapped, first_log, hwm, anon, idle.
measure() {
    launch "$@"
    mapped="" first_log=""
    local window=""
    while [[ -z "$mapped" ]] && kill -0 "$pid" 2> /dev/null && (( $(now_ms) - t0 < 20000 )); do
        window=$(xdotool search --onlyvisible --pid "$pid" 2> /dev/null | head -1 || true)
        [[ -n "$window" ]] && mapped=$(( $(now_ms) - t0 ))
        sleep 0.02
    done
    [[ -n "$mapped" ]] || { echo "  no window"; stop; return 1; }
    while ! shown && (( $(now_ms) - t0 < 20000 )); do sleep 0.01; done
    first_log=$(grep -m1 "first frame shown" "$work/log" | cut -d' ' -f1 || true)
    local geometry
    geometry=$(xdotool getwindowgeometry --shell "$window")
    local w h
    w=$(sed -n 's/^WIDTH=//p' <<< "$geometry")
    h=$(sed -n 's/^HEIGHT=//p' <<< "$geometry")
    # Clicks given as "seconds x y" (canvas units) in $clicks.
    local click
    for click in ${clicks[@]+"${clicks[@]}"}; do
        local delay x y
        read -r delay x y <<< "$click"
        sleep "$delay"
        read -r x y < <(awk -v cx="$x" -v cy="$y" -v w="$w" -v h="$h" 'BEGIN {
            s = w / 720; if (h / 1280 < s) s = h / 1280
            printf "%d %d\n", (w - 720 * s) / 2 + cx * s, (h - 1280 * s) / 2 + (1280 - cy) * s }')
        xdotool mousemove --window "$window" "$x" "$y" click 1 2> /dev/null || true
    done
    sleep "${settle:-1}"
    local before after
    before=$(ticks "$pid")
    sleep 10
    after=$(ticks "$pid")
    idle=$(awk -v a="$before" -v b="$after" -v hz="$clk_tck" 'BEGIN { printf "%.1f", (b - a) / hz / 10 * 100 }')
    hwm=$(awk -v k="$(hwm_kib "$pid")" 'BEGIN { printf "%.1f", k / 1024 }')
    anon=$(awk -v k="$(anon_kib "$pid")" 'BEGIN { printf "%.1f", k / 1024 }')
    stop
}

# Launch -> first screenshot of the screen with more than 16 colours: screenshots back to
# back with xwd (about every 50 ms; the polling itself loads the X server), counted afterwards.
# Sets first.
screens() {
    rm -f "$work"/screen-*.xwd
    launch "$@"
    first=""
    local shots=0 extra=0
    while (( shots < 80 && extra < 3 )) && (( $(now_ms) - t0 < 20000 )); do
        # Named by when it was done: the screen was taken at some moment before that.
        xwd -root -silent > "$work/screen.tmp" 2> /dev/null || true
        mv "$work/screen.tmp" "$work/screen-$(( $(now_ms) - t0 )).xwd"
        shots=$((shots + 1))
        if shown; then extra=$((extra + 1)); fi
    done
    stop
    for shot in $(ls "$work"/screen-*.xwd | sed -E 's/.*screen-([0-9]+)\.xwd/\1/' | sort -n); do
        if (( $(colours "$work/screen-$shot.xwd") > 16 )); then first=$shot; break; fi
    done
    rm -f "$work"/screen-*.xwd
}

# Launch -> the end of the first read of the screen with more than 16 colours, by
# first_frame_probe (beside the game's build: build/X/bench/); sets readback ("" without it).
probe="$(dirname "$game")/../bench/first_frame_probe"
readback_first() {
    readback=""
    [[ -x "$probe" ]] || return 0
    readback=$("$probe" "$@" 2> /dev/null | sed -n 's/^seen_ms=\([0-9]*\).*/\1/p')
}

# min / median / max of the arguments
stats() { printf '%s\n' "$@" | sort -n | awk '{ v[NR] = $1 } END { printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'; }

# A save whose look is chosen, so that chapter 0 starts at once.
fresh_save() {
    rm -f "$work"/save.db*
    if [[ -n "${1:-}" ]]; then
        echo "$1" > "$work/setup.script"
        "$game" --headless --save "$work/save.db" --script "$work/setup.script" 2> /dev/null
    fi
}
# On the splash, continue when the bar is full (where the splash draws the button); the day's
# reward comes up a second after the home screen, its collect button where the dialog draws it;
# in the chapter, three story taps in the middle of the stage.
splash_continue=("3 360 250")
collect_reward=("2.2 360 311")
story_taps=("0.8 360 640" "0.8 360 640" "0.8 360 640")
maps=() firsts=() readbacks=() logs=() home_hwms=() home_anons=() home_idles=() plain_idles=() plain_anons=() hwms=() anons=() idles=()
for i in $(seq "$launches"); do
    fresh_save
    rm -f "$work/t.jsonl"
    clicks=("${splash_continue[@]}")
    measure "$game" --save "$work/save.db" --size 720x1280 --transcript "$work/t.jsonl" || exit 1
    grep -q '"ev":"scene","name":"Start"' "$work/t.jsonl" || { echo "  the splash's continue did not open the home screen"; exit 1; }
    grep -q '"ev":"dialog","name":"DailyRewardDialog","open":true' "$work/t.jsonl" || { echo "  no daily reward dialog on a fresh save"; exit 1; }
    maps+=("$mapped") logs+=("$first_log") home_hwms+=("$hwm") home_anons+=("$anon") home_idles+=("$idle")
    dialog_idle=$idle
    fresh_save
    rm -f "$work/t.jsonl"
    clicks=("${splash_continue[@]}" "${collect_reward[@]}")
    measure "$game" --save "$work/save.db" --size 720x1280 --transcript "$work/t.jsonl" || exit 1
    grep -q '"ev":"dialog","name":"DailyRewardDialog","open":false' "$work/t.jsonl" || { echo "  the day's reward was not collected"; exit 1; }
    plain_idles+=("$idle") plain_anons+=("$anon")
    plain_idle=$idle
    fresh_save
    clicks=()
    screens "$game" --save "$work/save.db" --size 720x1280
    firsts+=("$first")
    fresh_save
    readback_first "$game" --save "$work/save.db" --size 720x1280
    [[ -n "$readback" ]] && readbacks+=("$readback")
    echo "  launch $i (splash, then home): mapped ${maps[-1]} ms, first frame ${logs[-1]} ms (screenshots: ${first} ms, screen read back: ${readback:-?} ms)," \
        "peak ${home_hwms[-1]} MiB, private ${home_anons[-1]} MiB, idle ${dialog_idle} % (reward collected: ${plain_idle} %)"
    fresh_save "prefs mainCharacterSkinSelected 1"
    clicks=("${story_taps[@]}")
    # At rest: the line typed out (a few seconds) before the 10 s begin.
    settle=5 measure "$game" --save "$work/save.db" --chapter 0 --size 720x1280 || exit 1
    hwms+=("$hwm") anons+=("$anon") idles+=("$idle")
    echo "  launch $i (chapter 0): peak ${hwm} MiB, private ${anon} MiB, idle ${idle} %"
done
renderer=$(grep -m1 -o "drawing with SDL's [a-z0-9]* renderer" "$work/log" || echo "?")

echo
echo "storygame ($renderer), Xvfb 1280x1400x24, window 720x1280, $launches launches (min / median / max)"
echo "| Figure | storygame | Ren'Py 8.0.3 \"The Question\" (PEERS.md) |"
echo "|---|---|---|"
echo "| launch -> window mapped | $(stats "${maps[@]}") ms | 2.10 / 2.29 / 2.78 s |"
echo "| launch -> first drawn frame of the splash (game's log) | $(stats "${logs[@]}") ms | |"
echo "| launch -> first drawn frame (screenshots) | $(stats "${firsts[@]}") ms | 2.64 / 2.83 / 3.36 s |"
if (( ${#readbacks[@]} > 0 )); then echo "| launch -> first drawn frame (screen read back) | $(stats "${readbacks[@]}") ms | |"; fi
echo "| peak resident memory (VmHWM), home screen / Ren'Py main menu | $(stats "${home_hwms[@]}") MiB | 404.7 / 407.4 / 414.5 MiB |"
echo "| peak resident memory (VmHWM), in chapter 0 | $(stats "${hwms[@]}") MiB | |"
echo "| private memory (RssAnon) after 10 s idle, home screen / Ren'Py main menu | $(stats "${home_anons[@]}") MiB | 291.5 MiB (median) |"
echo "| private memory (RssAnon) after 10 s idle, in chapter 0 | $(stats "${anons[@]}") MiB | |"
echo "| CPU while idle, 10 s, home screen / Ren'Py main menu | $(stats "${home_idles[@]}") % | 60.5 / 63.9 / 66.2 % |"
echo "| CPU while idle, 10 s, home screen, reward collected | $(stats "${plain_idles[@]}") % | |"
echo "| CPU while idle, 10 s, in chapter 0 | $(stats "${idles[@]}") % | |"

# Ren'Py itself, when its Debian package is installed and starts here (PEERS.md: it does not).
if [[ -x /usr/games/the_question ]]; then
    echo
    echo "Ren'Py \"The Question\" (/usr/games/the_question), same display:"
    clicks=()
    # Its own output (a traceback when it fails) is kept apart; its last line says why.
    if measure /usr/games/the_question > "$work/renpy.out" 2>&1; then
        screens /usr/games/the_question > /dev/null 2>&1
        echo "  mapped ${mapped} ms, first frame (screenshots) ${first} ms, peak ${hwm} MiB, idle ${idle} %"
    else
        echo "  does not start here (the figures above are PEERS.md's):"
        grep -h -m1 "Error" "$work/renpy.out" "$work/log" | head -1 | cut -c1-200
    fi
fi
