#!/usr/bin/env bash
# The home screen's self-localising label in the device language: German as it is, Arabic
# shaped and right to left, and a tampered language code read as English.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run() {  # run LANGUAGE: prints the transcript's print event for the intro label
    printf 'prefs Language %s\nframes 3\nprint Canvas/Intro\n' "$1" > "$work/s.script"
    "$game" --headless --content "$source_dir/content" --save "$work/$RANDOM.db" --clock 2026-12-23T10:00:00Z \
        --script "$work/s.script" --transcript - 2> "$work/err.txt" | grep '"ev":"print"'
}

de=$(run de)
grep -q '"text":"Jedes Kapitel ist ein neuer Tag in der Stadt.\\nDeine Entscheidungen bestimmen, wie er endet."' <<< "$de" \
    || { echo "German label: $de"; exit 1; }

ar=$(run ar)
# Presentation forms, with the sentence's last word (and its full stop) drawn first.
grep -q '"text":".ﺔﻨﻳﺪﻤﻟﺍ ﻲﻓ ﺪﻳﺪﺟ ﻡﻮﻳ ﻮﻫ ﻞﺼﻓ ﻞﻛ\\n.ﻲﻬﺘﻨﻳ ﻒﻴﻛ ﺩﺪﺤﺗ ﻚﺗﺍﺭﺎﻴﺘﺧﺍ"' <<< "$ar" \
    || { echo "Arabic label: $ar"; exit 1; }
if grep -q $'\xef\xbb\xbf' <<< "$ar"; then echo "U+FEFF left in: $ar"; exit 1; fi

tampered=$(run '../Other/local_de')
grep -q '"text":"Every chapter is a new day in the city.\\nYour choices decide how it ends."' <<< "$tampered" \
    || { echo "tampered code: $tampered"; exit 1; }
grep -q 'unknown language code' "$work/err.txt" || { echo "no warning for the tampered code"; exit 1; }
echo "intro label: German, Arabic right to left, tampered code as English"
