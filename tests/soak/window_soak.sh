#!/usr/bin/env bash
# Soak: the real game in a window under Xvfb, on a save with every demo chapter open and a
# full wallet, played for a bounded time with random taps and drags (seeded, so a run can be
# repeated). At the end the game is quit with Escape, and the run passes when
#   - the game never crashed and quit with status 0,
#   - its log has no sanitizer report (run an AddressSanitizer build for that),
#   - the resident size at the end is within a bound of the size at the start (after warm-up),
#   - the store is sound: integrity check, nothing moved aside, balances not negative, and the
#     wallet the game showed last is the wallet it saved.
#
#   tests/soak/window_soak.sh [GAME [SECONDS [SEED]]]
#       default build/asan/app/storygame, 600 s, seed 1
# SOAK_RSS_GROWTH_MIB (default 64) bounds the growth; SOAK_KEEP=DIR keeps the run's files.
set -uo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/asan/app/storygame}
seconds=${2:-600}
seed=${3:-1}
growth_limit=${SOAK_RSS_GROWTH_MIB:-64}
for tool in Xvfb xdotool sqlite3; do
    command -v "$tool" > /dev/null || { echo "soak: $tool is missing (scripts/setup installs it)"; exit 1; }
done
[[ -x "$game" ]] || { echo "soak: no game at $game"; exit 1; }

work=$(mktemp -d)
xvfb_pid=""
game_pid=""
cleanup() {
    [[ -n "$game_pid" ]] && kill "$game_pid" 2> /dev/null
    [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2> /dev/null
    wait 2> /dev/null
    if [[ -n "${SOAK_KEEP:-}" ]]; then rm -rf "$SOAK_KEEP"; cp -r "$work" "$SOAK_KEEP"; fi
    rm -rf "$work"
}
trap cleanup EXIT
fail() {
    echo "soak: $*"
    echo "--- game log (last lines)"; tail -30 "$work/game.log" 2> /dev/null
    exit 1
}
now_ms() { echo $(( $(date +%s%N) / 1000000 )); }
rss_mib() { awk '/VmRSS/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2> /dev/null; }
hwm_mib() { awk '/VmHWM/ { printf "%.1f", $2 / 1024 }' "/proc/$1/status" 2> /dev/null; }

# ---- a display of our own ------------------------------------------------------------------
exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 200); do [[ -s "$work/display" ]] && break; sleep 0.05; done
[[ -s "$work/display" ]] || fail "Xvfb did not start"
export DISPLAY=":$(head -1 "$work/display")"
export SDL_AUDIODRIVER=dummy
if ldd "$game" | grep -q libasan; then
    # The GL driver's own allocations are no concern of ours: SDL's software renderer.
    export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
fi

# ---- a save with every chapter open and plenty to spend ---------------------------------------
save="$work/save.db"
{
    echo "prefs mainCharacterSkinSelected 1"
    echo "prefs DiamondsCount 5000"
    echo "prefs TicketsCount 500"
    for c in 1 2 3 4 5 6 7 8 9; do echo "prefs ChapterLocked$c 1"; done
    echo "frames 1"
} > "$work/setup.script"
"$game" --headless --save "$save" --script "$work/setup.script" > /dev/null 2> "$work/setup.log" \
    || fail "the set-up run failed: $(tail -3 "$work/setup.log")"

# ---- the game -------------------------------------------------------------------------------
width=450
height=800
"$game" --save "$save" --size "${width}x${height}" --transcript "$work/t.jsonl" 2> "$work/game.log" &
game_pid=$!
window=""
for _ in $(seq 600); do
    window=$(xdotool search --onlyvisible --pid "$game_pid" 2> /dev/null | head -1)
    [[ -n "$window" ]] && break
    kill -0 "$game_pid" 2> /dev/null || fail "the game ended before its window appeared"
    sleep 0.05
done
[[ -n "$window" ]] || fail "no window appeared"
read -r win_w win_h < <(xdotool getwindowgeometry --shell "$window" | awk -F= '/WIDTH/ { w = $2 } /HEIGHT/ { h = $2 } END { print w, h }')

# Random input, from $RANDOM seeded: half the taps in the middle of the stage (where the story
# and most buttons are), the rest anywhere in the window, and now and then a drag.
RANDOM=$seed
point() {  # anywhere, or near the middle with $1 = middle
    if [[ ${1:-} == middle ]]; then
        echo $(( win_w / 4 + RANDOM % (win_w / 2) )) $(( win_h / 4 + RANDOM % (win_h / 2) ))
    else
        echo $(( RANDOM % win_w )) $(( RANDOM % win_h ))
    fi
}
sleep 3
start_rss=$(rss_mib "$game_pid")
start_ms=$(now_ms)
end_ms=$(( start_ms + seconds * 1000 ))
taps=0 drags=0
samples=("0 s: ${start_rss} MiB")
next_sample=$(( start_ms + 60000 ))
while (( $(now_ms) < end_ms )); do
    kill -0 "$game_pid" 2> /dev/null || fail "the game ended after $(( ($(now_ms) - start_ms) / 1000 )) s of play"
    roll=$(( RANDOM % 100 ))
    if (( roll < 10 )); then
        read -r x1 y1 < <(point)
        read -r x2 y2 < <(point)
        xdotool mousemove --window "$window" "$x1" "$y1" mousedown 1 sleep 0.05 \
            mousemove --window "$window" $(( (x1 + x2) / 2 )) $(( (y1 + y2) / 2 )) sleep 0.05 \
            mousemove --window "$window" "$x2" "$y2" sleep 0.05 mouseup 1 2> /dev/null
        drags=$((drags + 1))
    else
        if (( roll < 55 )); then read -r x y < <(point middle); else read -r x y < <(point); fi
        xdotool mousemove --window "$window" "$x" "$y" click 1 2> /dev/null
        taps=$((taps + 1))
    fi
    sleep "0.$(( 5 + RANDOM % 20 ))"
    if (( $(now_ms) >= next_sample )); then
        samples+=("$(( ($(now_ms) - start_ms) / 1000 )) s: $(rss_mib "$game_pid") MiB")
        next_sample=$(( next_sample + 60000 ))
    fi
done
end_rss=$(rss_mib "$game_pid")
peak=$(hwm_mib "$game_pid")

# ---- quit and check --------------------------------------------------------------------------
xdotool key --window "$window" Escape 2> /dev/null
status=""
for _ in $(seq 600); do
    if ! kill -0 "$game_pid" 2> /dev/null; then wait "$game_pid"; status=$?; break; fi
    sleep 0.05
done
[[ -n "$status" ]] || fail "the game did not quit on Escape within 30 s"
game_pid=""
if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined|Leak)" "$work/game.log"; then
    fail "a sanitizer report"
fi
(( status == 0 )) || fail "the game quit with status $status"

integrity=$(sqlite3 "$save" 'PRAGMA integrity_check' 2>&1)
[[ "$integrity" == ok ]] || fail "the store's integrity check: $integrity"
ls "$work" | grep -q 'corrupt' && fail "the store was moved aside"
value() { sqlite3 "$save" "SELECT value FROM prefs WHERE key = '$1'"; }
diamonds=$(value DiamondsCount) keys=$(value TicketsCount)
(( ${diamonds:-0} >= 0 && ${keys:-0} >= 0 )) || fail "a negative balance was saved: $diamonds diamonds, $keys keys"
last_wallet=$(grep '"ev":"wallet"' "$work/t.jsonl" | tail -1)
if [[ -n "$last_wallet" ]]; then
    shown=$(sed -E 's/.*"diamonds":(-?[0-9]+),"keys":(-?[0-9]+).*/\1 \2/' <<< "$last_wallet")
    [[ "$shown" == "${diamonds:-5000} ${keys:-500}" ]] || fail "the game showed $shown last but saved $diamonds $keys"
fi
growth=$(awk -v a="$start_rss" -v b="$end_rss" 'BEGIN { printf "%.1f", b - a }')
awk -v g="$growth" -v l="$growth_limit" 'BEGIN { exit !(g <= l) }' \
    || fail "resident size grew by $growth MiB (from $start_rss to $end_rss MiB; limit $growth_limit)"

chapters=$(grep -o '"ev":"node","chapter":[0-9]*' "$work/t.jsonl" | sed 's/.*://' | sort -un | tr '\n' ' ')
nodes=$(grep -c '"ev":"node"' "$work/t.jsonl")
scenes=$(grep -c '"ev":"scene"' "$work/t.jsonl")
ends=$(grep -c '"ev":"chapter-end"' "$work/t.jsonl")
echo "soak: $seconds s, seed $seed, $(basename "$(dirname "$(dirname "$game")")") build: $taps taps, $drags drags;" \
    "$nodes nodes in chapters [ ${chapters}], $scenes scene changes, $ends chapter ends"
echo "soak: resident ${start_rss} MiB at the start, ${end_rss} MiB at the end (growth ${growth} MiB), peak ${peak} MiB;" \
    "every minute: ${samples[*]}"
echo "soak: quit with status 0, no sanitizer report, store sound (${diamonds} diamonds, ${keys} keys saved as last shown)"
