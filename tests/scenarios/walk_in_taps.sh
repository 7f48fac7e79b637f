#!/usr/bin/env bash
# An impatient player who taps all through the walk-ins of two demo scenes (the rooftop of
# chapter 0, the office of chapter 1) sees every line whole before it goes: the typed label,
# printed after every tap, shows each speech line complete at least a few times.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A scene: its chapter, the stored part and node (the reading resumes at the next node, the
# scene's background), and how many seconds the player taps.
run() {
    local name=$1 chapter=$2 part=$3 node=$4 seconds=$5
    {
        echo "prefs mainCharacterSkinSelected 1"
        echo "prefs isRewardedForChapter$chapter 1"
        echo "prefs Part$chapter $part"
        echo "prefs Node$chapter $node"
        for ((i = 0; i < seconds * 10; i++)); do
            echo "frames 6"
            echo "print @MainManager.ConversationText"
            echo "tap story"
        done
    } > "$work/$name.script"
    "$game" --headless --content "$source_dir/content" --save "$work/$name.db" --clock 2026-12-23T10:00:00Z \
        --chapter "$chapter" --script "$work/$name.script" --transcript "$work/$name.jsonl" 2> /dev/null
    # For each speech line: how many prints showed it whole before the next line or node.
    awk -v scene="$name" '
        function close_line() { if (text != "") { print scene ": " whole " x " text; if (whole < 3) bad = 1 } text = "" }
        /"ev":"line"/ { close_line() }
        /"ev":"node"/ { close_line() }
        /"ev":"line","kind":"speech"/ { match($0, /"text":"[^"]*"/); text = substr($0, RSTART + 8, RLENGTH - 9); whole = 0 }
        /"ev":"print"/ && text != "" { if (index($0, "\"text\":\"" text "\",\"active\":true")) whole++ }
        END { close_line(); exit bad }' "$work/$name.jsonl"
}
run rooftop 0 7 10 8
run office 1 0 7 5
