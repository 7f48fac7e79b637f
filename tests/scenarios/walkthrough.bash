# Shared by the chapter walkthroughs (sourced, not a test of its own): plays one chapter of the
# bundled pack headless along a list of answers and checks the transcript against what the
# chapter file and its catalogue say should be shown (chapter_paths.awk gives the path).
#
#   source walkthrough.bash GAME SOURCE_DIR CHAPTER
#   use_chapter N                                              later runs play chapter N
#   walk NAME "PICKS" [LANGUAGE] [SCRIPT-BEFORE-THE-ANSWERS]   plays on the save NAME.db (fresh unless
#                                                              an earlier run used it; save=OTHER walk ...
#                                                              plays on OTHER.db)
#   check NAME "PICKS" [LANGUAGE]                              compares NAME's transcript
#   wallet_of NAME / prices_of NAME                            diamonds after each change / prices paid
#
# Text keys say who speaks: cN_KKK_narr (narrator), cN_KKK_think (Destiny thinks),
# cN_KKK_<name> (that character speaks).

game=$1
source_dir=$2
use_chapter() { chapter_number=$1; chapter="$source_dir/content/chapters/chapter$1.json"; }
use_chapter "$3"
paths="$source_dir/tests/scenarios/chapter_paths.awk"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() { echo "$1"; [[ -n "${2:-}" && -f "$work/$2.jsonl" ]] && cat "$work/$2.jsonl"; exit 1; }
oracle() { awk -v picks="$1" -v out="$2" -f "$paths" "$chapter"; }
catalogue_of() { echo "$source_dir/content/Languages/chapter$((chapter_number + 1))/local_${1:-en}.txt"; }
# Reads keys on stdin and prints their texts in the catalogue $1.
text_of() { awk -v catalogue="$1" '
    BEGIN { while ((getline line < catalogue) > 0) {
                if (line ~ /^msgid "/) key = substr(line, 8, length(line) - 8)
                else if (line ~ /^msgstr "/) text[key] = substr(line, 9, length(line) - 9) } }
    { if (!($1 in text)) { print "no text for " $1 > "/dev/stderr"; exit 1 } print text[$1] }'; }

walk() {
    local name=$1 picks=$2 language=${3:-} before=${4:-}
    {
        echo "prefs mainCharacterSkinSelected 1"
        echo "prefs isRewardedForChapter$chapter_number 1"
        [[ -n "$language" ]] && echo "prefs SelectedLanguage $language"
        [[ -n "$before" ]] && printf '%s\n' "$before"
        echo "wait 1"
        echo "play"
        oracle "$picks" script
        echo "wait 2"
    } > "$work/$name.script"
    "$game" --headless --content "$source_dir/content" --save "$work/${save:-$name}.db" --clock 2026-12-23T10:00:00Z \
        --chapter "$chapter_number" --script "$work/$name.script" --transcript "$work/$name.jsonl" \
        || fail "chapter $chapter_number, answers $picks: the run failed" "$name"
}

check() {
    local name=$1 picks=$2 language=${3:-en} t="$work/$1.jsonl"
    local catalogue nodes expected
    catalogue=$(catalogue_of "$language")
    nodes=$(grep '"ev":"node"' "$t" | sed -E 's/.*"part":([0-9]+),"node":([0-9]+).*/\1.\2/' | tr '\n' ' ')
    expected=$(oracle "$picks" nodes)
    [[ "$nodes" == "$expected" ]] || fail "answers $picks: nodes played
  $nodes
expected
  $expected" "$name"

    oracle "$picks" texts > "$work/$name.keys"
    local lines expected_lines
    lines=$(grep '"ev":"line"' "$t" | sed -E 's/.*"kind":"([a-z]+)","who":"([^"]*)","text":"(.*)"}$/\1:\2:\3/')
    expected_lines=$(grep -v '^ ' "$work/$name.keys" | awk -v catalogue="$catalogue" '
        BEGIN { while ((getline line < catalogue) > 0) {
                    if (line ~ /^msgid "/) key = substr(line, 8, length(line) - 8)
                    else if (line ~ /^msgstr "/) text[key] = substr(line, 9, length(line) - 9) } }
        { n = split($0, parts, "_"); who = parts[n]
          if (who == "narr") prefix = "narrator:"
          else if (who == "think") prefix = "thought:Destiny"
          else prefix = "speech:" toupper(substr(who, 1, 1)) substr(who, 2)
          print prefix ":" text[$0] }')
    [[ -n "$expected_lines" && "$lines" == "$expected_lines" ]] || fail "answers $picks ($language): lines shown:
$lines
expected:
$expected_lines" "$name"

    local calls expected_calls messages expected_messages bgs expected_bgs
    calls=$(grep '"ev":"call-line"' "$t" | sed -E 's/.*"text":"(.*)"}$/\1/' || true)
    { grep '^ call ' "$work/$name.keys" || true; } | sed 's/^ call //' > "$work/$name.call-keys"
    expected_calls=$(text_of "$catalogue" < "$work/$name.call-keys")
    [[ "$calls" == "$expected_calls" ]] || fail "answers $picks ($language): call lines:
$calls
expected:
$expected_calls" "$name"
    messages=$(grep '"ev":"sms"' "$t" | sed -E 's/.*"text":"(.*)"}$/\1/' || true)
    { grep '^ sms ' "$work/$name.keys" || true; } | sed 's/^ sms //' > "$work/$name.sms-keys"
    expected_messages=$(text_of "$catalogue" < "$work/$name.sms-keys")
    [[ "$messages" == "$expected_messages" ]] || fail "answers $picks ($language): messages:
$messages
expected:
$expected_messages" "$name"
    bgs=$(grep '"ev":"bg"' "$t" | sed -E 's/.*"name":"([^"]*)".*/\1/' | tr '\n' ' ')
    expected_bgs=$({ grep '^ bg ' "$work/$name.keys" || true; } | sed 's/^ bg //' | tr '\n' ' ')
    [[ "$bgs" == "$expected_bgs" ]] || fail "answers $picks: backgrounds '$bgs', expected '$expected_bgs'" "$name"

    local taken
    taken=$(grep '"ev":"pick"' "$t" | sed -E 's/.*"index":([0-9]+).*/\1/' | tr '\n' ' ')
    [[ "$taken" == "$picks " ]] || fail "answers taken: '$taken', expected '$picks '" "$name"
    local warnings
    warnings=$(grep '"ev":"warning"' "$t" || true)
    [[ -z "$warnings" ]] || fail "content problems met while playing: $warnings" "$name"
    local last_node_line end_line
    last_node_line=$(grep -n '"ev":"node"' "$t" | tail -1 | cut -d: -f1)
    end_line=$(grep -n "\"ev\":\"chapter-end\",\"chapter\":$chapter_number" "$t" | head -1 | cut -d: -f1)
    [[ -n "$end_line" && "$end_line" -gt "$last_node_line" ]] || fail "no chapter-end after the last node" "$name"
}

wallet_of() { grep '"ev":"wallet"' "$work/$1.jsonl" | sed -E 's/.*"diamonds":([0-9]+).*/\1/' | tr '\n' ' '; }
prices_of() { grep '"ev":"pick"' "$work/$1.jsonl" | sed -E 's/.*"price":([0-9]+).*/\1/' | tr '\n' ' '; }
# How often the transcript NAME has a line matching the pattern.
count_of() { grep -c "$2" "$work/$1.jsonl" || true; }
