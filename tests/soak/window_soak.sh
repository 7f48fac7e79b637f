#!/usr/bin/env bash
# Soak: the real game in a window under Xvfb, on a save with every demo chapter open and a
# full wallet, played for a bounded time with random taps and drags (seeded, so a run can be
# repeated). The time is split into rounds: each opens the next demo chapter in a new window
# (0, 1, 2, ... in turn; the chapter's end leads home, where the input goes on), and ends with
# Escape. Every round passes when
#   - the game never crashed and quit with status 0,
#   - its log has no sanitizer report (run an AddressSanitizer build for that),
#   - memory is stable: the resident size grows by no more than a bound over the second half of
#     the round (the first half fills the picture and glyph caches; under AddressSanitizer,
#     whose quarantine holds freed memory, the sizes are reported but not judged),
#   - the store is sound: integrity check, nothing moved aside, balances not negative, and the
#     wallet the game showed last is the wallet it saved (the store carries over to the next).
#
#   tests/soak/window_soak.sh [GAME [SECONDS [SEED]]]
#       default build/asan/app/storygame, 600 s, seed 1
# SOAK_ROUNDS (default 5, one per demo chapter) sets the rounds; SOAK_RSS_GROWTH_MIB (default
# 24) bounds the growth over a round's second half; SOAK_KEEP=DIR keeps the run's files.
set -uo pipefail
cd "$(dirname "$0")/../.."
game=${1:-build/asan/app/storygame}
seconds=${2:-600}
seed=${3:-1}
growth_limit=${SOAK_RSS_GROWTH_MIB:-24}
for tool in Xvfb xdotool sqlite3; do
    command -v "$tool" > /dev/null || { echo "soak: $tool is missing (scripts/setup installs it)"; exit 1; }
done
[[ -x "$game" ]] || { echo "soak: no game at $game"; exit 1; }
source tests/support/game_window.sh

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
    # Called from a round, the round's own figures are in reach (bash scopes dynamically).
    [[ -n "${samples[*]:-}" ]] && echo "resident size, 15 s into the round then every 30 s: ${samples[*]} MiB"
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
sanitized=""
if is_sanitized_build "$game"; then
    sanitized=yes
    # The GL driver's own allocations are no concern of ours: SDL's software renderer.
    export SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0
    export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
    export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
    # What system libraries keep until exit (fontconfig, libdbus), as in the asan test preset.
    export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp}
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

# ---- the rounds ------------------------------------------------------------------------------
# Each round opens one chapter in a new window (chapter 0, 1, 2, ... in turn) and plays it with
# random input; the chapter's end leads home, where the input goes on. The store carries over.
width=450
height=800
rounds=${SOAK_ROUNDS:-5}
chapter_count=$(ls content/chapters/chapter*.json | wc -l)
RANDOM=$seed
taps=0 drags=0
report=()
point() {  # anywhere in the window, or near its middle with $1 = middle
    if [[ ${1:-} == middle ]]; then
        echo $(( win_w / 4 + RANDOM % (win_w / 2) )) $(( win_h / 4 + RANDOM % (win_h / 2) ))
    else
        echo $(( RANDOM % win_w )) $(( RANDOM % win_h ))
    fi
}
play_round() {  # round number, chapter, seconds
    local round=$1 chapter=$2 length=$3
    "$game" --save "$save" --size "${width}x${height}" --chapter "$chapter" --transcript "$work/t-$round.jsonl" \
        2> "$work/game.log" &
    game_pid=$!
    window=""
    # An AddressSanitizer build on a busy machine may take a while to show its window.
    local give_up=$(( $(now_ms) + 120000 ))
    while (( $(now_ms) < give_up )); do
        window=$(game_window "$game_pid") && break
        kill -0 "$game_pid" 2> /dev/null || fail "round $round: the game ended before its window appeared"
        sleep 0.05
    done
    [[ -n "$window" ]] || { describe_game_window "$game_pid"; fail "round $round: no window appeared within 120 s"; }
    read -r win_w win_h < <(xdotool getwindowgeometry --shell "$window" |
        awk -F= '/WIDTH/ { w = $2 } /HEIGHT/ { h = $2 } END { print w, h }')
    sleep 3
    # The resident size at the start is taken once the first pictures and fonts are in (after
    # 15 s of play), the end one just before Escape; a sample every 30 s shows the way between.
    local start_rss="" mid_rss="" start_ms end_ms warm half next_sample samples=()
    start_ms=$(now_ms)
    end_ms=$(( start_ms + length * 1000 ))
    warm=$(( start_ms + 15000 ))
    half=$(( start_ms + length * 500 ))
    next_sample=$(( start_ms + 30000 ))
    # Half the taps in the middle of the stage (the story's tap area, the answers and most
    # buttons), the rest anywhere, and one action in ten a drag.
    while (( $(now_ms) < end_ms )); do
        kill -0 "$game_pid" 2> /dev/null || fail "round $round: the game ended after $(( ($(now_ms) - start_ms) / 1000 )) s"
        local roll=$(( RANDOM % 100 )) x y x1 y1 x2 y2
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
        if [[ -z "$mid_rss" ]] && (( $(now_ms) >= half )); then mid_rss=$(rss_mib "$game_pid"); fi
        if [[ -z "$start_rss" ]] && (( $(now_ms) >= warm )); then
            start_rss=$(rss_mib "$game_pid")
            samples+=("$start_rss")
        fi
        if (( $(now_ms) >= next_sample )); then
            samples+=("$(rss_mib "$game_pid")")
            next_sample=$(( next_sample + 30000 ))
        fi
    done
    local end_rss peak
    end_rss=$(rss_mib "$game_pid")
    [[ -n "$start_rss" ]] || start_rss=$end_rss
    [[ -n "$mid_rss" ]] || mid_rss=$start_rss
    peak=$(hwm_mib "$game_pid")

    # Escape is the back key: it closes what is open, goes home from a chapter and quits from
    # the home screen, so a few presses end the game from wherever the play left it.
    local status=""
    for _ in $(seq 6); do
        kill -0 "$game_pid" 2> /dev/null || break
        xdotool key --window "$window" Escape 2> /dev/null
        sleep 3
    done
    # A screen that holds back (a chapter still loading): closing the window, as SDL reports a
    # SIGTERM, quits as well.
    kill -0 "$game_pid" 2> /dev/null && kill -TERM "$game_pid"
    for _ in $(seq 600); do
        if ! kill -0 "$game_pid" 2> /dev/null; then wait "$game_pid"; status=$?; break; fi
        sleep 0.05
    done
    [[ -n "$status" ]] || fail "round $round: the game did not quit on Escape within 48 s"
    game_pid=""
    if grep -qE "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined|Leak)" "$work/game.log"; then
        fail "round $round: a sanitizer report"
    fi
    (( status == 0 )) || fail "round $round: the game quit with status $status"
    cat "$work/game.log" >> "$work/all.log"

    local integrity diamonds keys last_wallet shown growth
    integrity=$(sqlite3 "$save" 'PRAGMA integrity_check' 2>&1)
    [[ "$integrity" == ok ]] || fail "round $round: the store's integrity check: $integrity"
    ls "$work" | grep -q 'corrupt' && fail "round $round: the store was moved aside"
    diamonds=$(value DiamondsCount) keys=$(value TicketsCount)
    (( ${diamonds:-0} >= 0 && ${keys:-0} >= 0 )) || fail "round $round: a negative balance was saved: $diamonds, $keys"
    last_wallet=$(grep '"ev":"wallet"' "$work/t-$round.jsonl" | tail -1)
    if [[ -n "$last_wallet" ]]; then
        shown=$(sed -E 's/.*"diamonds":(-?[0-9]+),"keys":(-?[0-9]+).*/\1 \2/' <<< "$last_wallet")
        [[ "$shown" == "${diamonds:-25} ${keys:-2}" ]] || fail "round $round: the game showed $shown last but saved $diamonds $keys"
    fi
    growth=$(awk -v a="$mid_rss" -v b="$end_rss" 'BEGIN { printf "%+.1f", b - a }')
    if [[ -z "$sanitized" ]] && ! awk -v g="$growth" -v l="$growth_limit" 'BEGIN { exit !(g <= l) }'; then
        fail "round $round: resident size grew by $growth MiB over the round's second half ($mid_rss to $end_rss MiB; limit $growth_limit)"
    fi
    local played
    played=$(grep -o '"ev":"node","chapter":[0-9]*' "$work/t-$round.jsonl" | sed 's/.*://' | sort -un | tr '\n' ' ')
    report+=("round $round (chapter $chapter, ${length} s): $(grep -c '"ev":"node"' "$work/t-$round.jsonl") nodes in chapters [ ${played}], $(grep -c '"ev":"chapter-end"' "$work/t-$round.jsonl") chapter ends, $(grep -c '"ev":"scene"' "$work/t-$round.jsonl") scenes; resident ${start_rss} MiB 15 s in, ${mid_rss} MiB half way, ${end_rss} MiB at the end (second half ${growth} MiB${sanitized:+, not judged under AddressSanitizer}; every 30 s: ${samples[*]}), peak ${peak} MiB; saved ${diamonds} diamonds, ${keys} keys")
}
value() { sqlite3 "$save" "SELECT value FROM prefs WHERE key = '$1'"; }

per_round=$(( seconds / rounds ))
(( per_round >= 20 )) || per_round=20
for round in $(seq "$rounds"); do
    play_round "$round" $(( (round - 1) % chapter_count )) "$per_round"
done
cat "$work"/t-*.jsonl > "$work/t.jsonl"
chapters=$(grep -o '"ev":"node","chapter":[0-9]*' "$work/t.jsonl" | sed 's/.*://' | sort -un | tr '\n' ' ')
echo "soak: $seconds s in $rounds rounds, seed $seed, $game: $taps taps, $drags drags, $(grep -c '"ev":"node"' "$work/t.jsonl") nodes" \
    "in chapters [ ${chapters}], $(grep -c '"ev":"chapter-end"' "$work/t.jsonl") chapter ends"
printf 'soak: %s\n' "${report[@]}"
echo "soak: every round quit with status 0, no sanitizer report, the store sound and saved as last shown"
