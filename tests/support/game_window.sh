# Shell helpers of the window tests (sourced): telling a sanitized build and finding the
# game's window on the test's own X display.

# Whether the game binary is an AddressSanitizer build. `ldd | grep -q` is no test for that
# under pipefail: grep quits at the first match, ldd then dies of SIGPIPE on a busy machine,
# and the pipeline reports failure.
is_sanitized_build() {
    local libraries
    libraries=$(ldd "$1" 2> /dev/null) || return 1
    [[ $libraries == *libasan* ]]
}

# Prints the id of the game's mapped top-level window, if it has one yet. The window is
# looked up among the root's children by the pid SDL sets on it (_NET_WM_PID), then checked
# to be viewable: a window that exists but is not mapped yet is waited for, not taken.
game_window() {
    local pid=$1 id
    for id in $(xdotool search --maxdepth 1 --pid "$pid" 2> /dev/null); do
        if xwininfo -id "$id" 2> /dev/null | grep -q 'Map State: IsViewable'; then
            echo "$id"
            return 0
        fi
    done
    return 1
}

# What the display and the game's process look like, for a window that did not come.
describe_game_window() {
    local pid=$1 id
    echo "--- top-level windows on $DISPLAY (id, pid, map state, name)"
    for id in $(xwininfo -root -children 2> /dev/null | awk '$1 ~ /^0x/ { print $1 }'); do
        echo "$id pid=$(xprop -id "$id" _NET_WM_PID 2> /dev/null | awk '{ print $NF }')" \
            "$(xwininfo -id "$id" 2> /dev/null | awk -F': ' '/Map State/ { print $2 }')" \
            "$(xprop -id "$id" WM_NAME 2> /dev/null | cut -d= -f2-)"
    done
    echo "--- the game (pid $pid): $(awk '/^State/ { print $2, $3 }' "/proc/$pid/status" 2> /dev/null || echo gone)," \
        "CPU $(awk '{ printf "%.1f s", ($14 + $15) / 100 }' "/proc/$pid/stat" 2> /dev/null)"
}
