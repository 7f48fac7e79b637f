#!/usr/bin/env bash
# Headless screenshots: `shot` draws the current frame offscreen at the --size of a window;
# relative names go into --shots, absolute ones where they say; frames are not blank and
# follow the story (the chapter's stage, then the home screen after the chapter).
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for tool in identify convert compare; do
    command -v "$tool" > /dev/null || { echo "headless shots: $tool is missing (scripts/setup installs it)"; exit 1; }
done

cat > "$work/shots.script" <<SCRIPT
prefs mainCharacterSkinSelected 1
wait 1
shot stage.png
shot nested/again.png
shot $work/absolute.png
play
wait 2
shot home.png
SCRIPT
for size in 720x1280 360x640 500x500; do
    rm -rf "$work/shots" "$work/absolute.png" "$work"/save.db*
    "$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
        --chapter 0 --size "$size" --script "$work/shots.script" --shots "$work/shots" 2> /dev/null
    for file in "$work/shots/stage.png" "$work/shots/nested/again.png" "$work/absolute.png" "$work/shots/home.png"; do
        [[ -s "$file" ]] || { echo "headless shots: $file was not written at $size"; exit 1; }
        [[ "$(identify -format %wx%h "$file")" == "$size" ]] || { echo "headless shots: $file is not $size"; exit 1; }
        (( $(convert "$file" -format %k info:) > 16 )) || { echo "headless shots: $file is blank"; exit 1; }
    done
    # The same frame twice is the same picture; the home screen is another.
    [[ "$(compare -metric AE "$work/shots/stage.png" "$work/absolute.png" null: 2>&1)" == "0" ]] ||
        { echo "headless shots: two shots of one frame differ at $size"; exit 1; }
    different=$(compare -metric AE "$work/shots/stage.png" "$work/shots/home.png" null: 2>&1 || true)
    (( ${different%%.*} > 1000 )) || { echo "headless shots: the home screen looks like the stage at $size"; exit 1; }
done
echo "headless shots: stage and home screen drawn at 720x1280, 360x640 and 500x500"
