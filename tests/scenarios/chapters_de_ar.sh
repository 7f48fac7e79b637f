#!/usr/bin/env bash
# Plays every chapter of the demo in German and in Arabic along every answer: every line, call
# line and message is the selected language's text of its key, none of the texts shown (the
# questions and answers included) is an English one or a key, the speakers' names in the answer
# panel and the unknown number's chat header are translated, and each reading ends.
set -euo pipefail
source "$(dirname "$0")/walkthrough.bash" "$1" "$2" 0

# The texts a transcript shows, as catalogue text lines: lines, call lines, messages, questions
# and answers.
shown_texts() {
    grep '"ev":"line"\|"ev":"call-line"\|"ev":"sms"' "$1" | sed -E 's/.*"text":"(.*)"}$/msgstr "\1"/'
    grep '"ev":"choice"' "$1" | grep -o '"question":"[^"]*"\|"text":"[^"]*"' | sed -E 's/^"[a-z]+":"(.*)"$/msgstr "\1"/' |
        grep -vx 'msgstr ""' || true
}

# Plays chapter N in the language along each list of answers, the readings side by side.
play_in() {
    local n=$1 language=$2; shift 2
    use_chapter "$n"
    local picks pids=()
    for picks in "$@"; do
        walk "c$n-$language-${picks// /}" "$picks" "$language" "prefs DiamondsCount 40" &
        pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid" || exit 1; done
    for picks in "$@"; do
        name="c$n-$language-${picks// /}"
        check "$name" "$picks" "$language"
        shown_texts "$work/$name.jsonl" > "$work/$name.shown"
        english=$(grep -cxF -f "$(catalogue_of en)" "$work/$name.shown" || true)
        [[ "$english" == 0 ]] || fail "chapter $n $language: $english texts shown in English" "$name"
        keys=$(grep -cE '^msgstr "c[0-9]_[0-9a-z_]+"$' "$work/$name.shown" || true)
        [[ "$keys" == 0 ]] || fail "chapter $n $language: $keys keys shown for their texts" "$name"
    done
}
for language in de ar; do
    play_in 0 "$language" "0 0 0 0" "1 1 0 1" "2 0 1" "0 1 2"
    play_in 1 "$language" 0 1 2
    play_in 2 "$language" "0 0" "1 1" "2 0"
    play_in 3 "$language" "0 0" "0 1" "1"
    play_in 4 "$language" 0 1 2
done
# The unknown number's chat header is a text key of the chapter, so it is named in each language.
use_chapter 1
for language in en de ar; do
    {
        echo "prefs mainCharacterSkinSelected 1"
        echo "prefs isRewardedForChapter1 1"
        echo "prefs SelectedLanguage $language"
        echo "wait 1"
        echo "play"
        oracle 0 script | sed '/IncommingSms/q'
        echo "frames 5"
        echo "print @MainManager.SmsCharacterName"
    } > "$work/header-$language.script"
    "$game" --headless --content "$source_dir/content" --save "$work/header-$language.db" --clock 2026-12-23T10:00:00Z \
        --chapter 1 --script "$work/header-$language.script" --transcript "$work/header-$language.jsonl"
    expected=$(echo c1_unknown_number | text_of "$(catalogue_of "$language")")
    grep -q "\"ev\":\"print\",\"path\":\"@MainManager.SmsCharacterName\",\"text\":\"$expected\",\"active\":true" \
        "$work/header-$language.jsonl" || fail "chapter 1 $language: the chat header is not '$expected'" "header-$language"
done
grep -q '"name":"ديستيني"' "$work/c1-ar-0.jsonl" || fail "the Arabic answer panel names Destiny in English" c1-ar-0
grep -q '"name":"ديستيني"' "$work/c4-ar-1.jsonl" || fail "the Arabic answer panel names Destiny in English" c4-ar-1
echo "the five chapters played in German and Arabic along every answer"
