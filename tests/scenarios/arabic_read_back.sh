#!/usr/bin/env bash
# Reads Arabic story text back from the screen, as a reader would: chapter 0 played headless in
# Arabic, screenshots of a few lines of each kind (narrator, speech, thought, the first choice's
# answers, a call line, chat messages), and every row of the label that shows the line cropped
# from the shot and read by tesseract: read row after row, the rows must hold the line's words in
# reading order. The same read-back taken backwards must not (so the check tells a line drawn
# backwards from one drawn right).
#
# Where the rows are comes from the test-only program text_boxes, which replays the same script
# and reports where each label's rows are drawn at each `shot`; the screenshots are the game's.
set -euo pipefail
source "$(dirname "$0")/walkthrough.bash" "$1" "$2" 0
programs=${SG_TEST_PROGRAMS:-$(dirname "$game")/../tests/programs}
for tool in tesseract convert; do
    command -v "$tool" > /dev/null || fail "read-back: $tool is missing (scripts/setup installs it)"
done
tesseract --list-langs 2> /dev/null | grep -qx ara || fail "read-back: tesseract has no Arabic data (tesseract-ocr-ara)"
# One thread a reading: the crops are small, and the other tests run beside this one.
export OMP_THREAD_LIMIT=1

# How many lines of each kind are read back, and the fewest words a line must have (so that
# the order of its words matters).
declare -A wanted=([narrator]=2 [speech]=3 [thought]=2 [answer]=3 [call-line]=1 [sms]=2)
min_words=3 min_answer_words=2

# The chapter along the first answers, a screenshot whenever a line, message or call line is
# complete (and before each answer or button the walkthrough taps, after which a panel fades in).
# A bubble waits for its speaker to walk in before its line is typed: each step waits up to 4 s
# for the story to take a tap again.
steps() {
    local n=0
    step_block() {
        for _ in $(seq 30); do
            n=$((n + 1))
            printf 'idle 4\nshot s%03d.png\nplay 1\n' "$n"
        done
        echo play
    }
    echo "prefs mainCharacterSkinSelected 1"
    echo "prefs isRewardedForChapter0 1"
    echo "prefs SelectedLanguage ar"
    echo "wait 1"
    step_block
    while read -r command; do
        if [[ "$command" == play ]]; then
            step_block
        else
            n=$((n + 1))
            printf 'wait 0.5\nshot s%03d.png\n%s\nwait 1\n' "$n" "$command"
        fi
    done < <(oracle "0 0 0 0" script)
}
steps > "$work/steps.script"
"$programs/text_boxes" --content "$source_dir/content" --save "$work/boxes.db" --clock 2026-12-23T10:00:00Z \
    --chapter 0 --script "$work/steps.script" --transcript "$work/boxes.jsonl" || fail "read-back: text_boxes failed"

# The lines to read: the first ones of each kind shown at a screenshot, each with the rows of
# the label that shows it (items.tsv: id, shot, kind, text; rows.tsv: id, left, top, width,
# height, font size).
quota=""
for kind in "${!wanted[@]}"; do quota+="$kind=${wanted[$kind]} "; done
awk -v quota="$quota" -v min_words="$min_words" -v min_answer_words="$min_answer_words" \
    -v items="$work/items.tsv" -v rows="$work/rows.tsv" '
    function text_of(line) { sub(/.*"text":"/, "", line); sub(/"}$/, "", line); return line }
    function words(text,   w) { return split(text, w, " ") }
    BEGIN { n = split(quota, q, " "); for (i = 1; i <= n; i++) { split(q[i], kv, "="); left[kv[1]] = kv[2] } }
    NR == FNR {
        if ($0 ~ /"ev":"line"/) { match($0, /"kind":"[a-z]+"/); kind = substr($0, RSTART + 8, RLENGTH - 9); item = text_of($0); answers = 0 }
        else if ($0 ~ /"ev":"sms"/) { kind = "sms"; item = text_of($0); answers = 0 }
        else if ($0 ~ /"ev":"call-line"/) { kind = "call-line"; item = text_of($0); answers = 0 }
        else if ($0 ~ /"ev":"choice"/) {
            kind = "answer"; item = ""; answers = 0
            rest = $0; sub(/.*"answers":\[/, "", rest)
            while (match(rest, /\{"text":"/)) {
                rest = substr(rest, RSTART + RLENGTH)
                end = index(rest, "\",\"price\":")
                answer[++answers] = substr(rest, 1, end - 1)
            }
        } else if ($0 ~ /"ev":"text-row"/) {
            match($0, /"shot":"[^"]*"/); shot = substr($0, RSTART + 8, RLENGTH - 9)
            if (shot == last_shot) next
            last_shot = shot
            if (kind == "answer") {
                for (a = 1; a <= answers; a++)
                    if (left["answer"] > 0 && words(answer[a]) >= min_answer_words && !(("answer" SUBSEP answer[a]) in used)) {
                        used["answer" SUBSEP answer[a]] = 1; left["answer"]--
                        pick[shot SUBSEP answer[a]] = ++ids; print ids "\t" shot "\tanswer\t" answer[a] > items
                    }
                answers = 0
            } else if (item != "" && left[kind] > 0 && words(item) >= min_words && !((kind SUBSEP item) in used)) {
                used[kind SUBSEP item] = 1; left[kind]--
                pick[shot SUBSEP item] = ++ids; print ids "\t" shot "\t" kind "\t" item > items
            }
        }
        next
    }
    /"ev":"text-row"/ {
        match($0, /"shot":"[^"]*"/); shot = substr($0, RSTART + 8, RLENGTH - 9)
        key = shot SUBSEP text_of($0)
        if (!(key in pick)) next
        match($0, /"row":[0-9]+/); row = substr($0, RSTART + 6, RLENGTH - 6)
        if ((key SUBSEP row) in seen) next
        seen[key SUBSEP row] = 1
        line = $0; sub(/^.*"left":/, "", line); split(line, g, /,"[a-z]+":/)
        print pick[key] "\t" g[1] "\t" g[2] "\t" g[3] "\t" g[4] "\t" g[5] > rows
    }' "$work/boxes.jsonl" "$work/boxes.jsonl"
[[ -s "$work/items.tsv" && -s "$work/rows.tsv" ]] || fail "read-back: no line to read back was found"
for kind in "${!wanted[@]}"; do
    got=$(cut -f3 "$work/items.tsv" | grep -cx -- "$kind" || true)
    [[ "$got" == "${wanted[$kind]}" ]] || fail "read-back: $got $kind lines shown, ${wanted[$kind]} wanted"
done

# The game's own screenshots of those moments (the same steps, with only those shots, up to the
# last of them).
cut -f2 "$work/items.tsv" | sort -u > "$work/shots.txt"
awk -v keep="$work/shots.txt" 'BEGIN { while ((getline s < keep) > 0) { wanted[s] = 1; left++ } }
    left == 0 { exit } /^shot / { if (!($2 in wanted)) next; left-- } { print }' "$work/steps.script" > "$work/shots.script"
"$game" --headless --content "$source_dir/content" --save "$work/shots.db" --clock 2026-12-23T10:00:00Z --chapter 0 \
    --script "$work/shots.script" --shots "$work/shots" 2> "$work/shots.err" || fail "read-back: the game run failed"

# Each row cropped, a dark background turned light, scaled to a size tesseract reads well (three
# sizes: a line counts as read when one of them reads it), then read as one line of text.
read_rows() {  # read_rows ID SHOT FONT_PIXELS > text
    local id=$1 shot=$2 target=$3 left top width height size mean margin=3
    while IFS=$'\t' read -r row_id left top width height size; do
        [[ "$row_id" == "$id" ]] || continue
        local crop="$work/crop-$id-$target.png" geometry="$((width + 2 * margin))x$((height + 2 * margin))+$((left - margin))+$((top - margin))"
        mean=$(convert "$work/shots/$shot" -crop "$geometry" +repage -colorspace Gray -format '%[fx:mean<0.5]' info:)
        convert "$work/shots/$shot" -crop "$geometry" +repage -colorspace Gray $([[ "$mean" == 1 ]] && echo -negate) \
            -resize "$(awk -v t="$target" -v s="$size" 'BEGIN { printf "%.1f%%", 100 * t / s }')" \
            -bordercolor white -border 20 "$crop"
        # One line of text; a row that mode reads nothing of (it misses some short rows whole)
        # is read again as a raw line.
        local text
        text=$(tesseract "$crop" stdout -l ara --psm 7 2> /dev/null | tr '\n' ' ')
        [[ -n "${text// /}" ]] || text=$(tesseract "$crop" stdout -l ara --psm 13 2> /dev/null | tr '\n' ' ')
        echo "$text"
    done < "$work/rows.tsv"
}
failures=0
while IFS=$'\t' read -r id shot kind text; do
    line=$(sed 's/\\"/"/g; s/\\\\/\\/g' <<< "$text")
    [[ -s "$work/shots/$shot" ]] || fail "read-back: the game wrote no $shot"
    verdict=""
    for target in 20 16 24; do
        read_rows "$id" "$shot" "$target" > "$work/read-$id.txt"
        if "$programs/ocr_words" "$line" "$work/read-$id.txt" > "$work/verdict-$id.txt"; then
            verdict=read
            break
        fi
    done
    echo "$kind ($shot): $line"
    echo "    read back: $(tr '\n' ' ' < "$work/read-$id.txt")"
    if [[ -z "$verdict" ]]; then
        echo "    NOT READ IN ORDER: $(cat "$work/verdict-$id.txt")"
        failures=$((failures + 1))
    elif "$programs/ocr_words" "$line" "$work/read-$id.txt" --reversed > /dev/null; then
        echo "    ALSO READ BACKWARDS: the check cannot tell the order"
        failures=$((failures + 1))
    fi
done < "$work/items.tsv"
(( failures == 0 )) || fail "read-back: $failures Arabic lines do not read right to left on screen"
echo "read-back: $(wc -l < "$work/items.tsv") Arabic lines read back from the screen in reading order"
