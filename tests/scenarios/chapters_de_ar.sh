#!/usr/bin/env bash
# Plays chapters 0 and 1 in German and in Arabic along every answer: every line, call line and
# message is the selected language's text of its key (none falls back to English or shows a
# key), the speakers' names in the answer panel and the unknown number's chat header are
# translated, and each reading ends.
set -euo pipefail
source "$(dirname "$0")/walkthrough.bash" "$1" "$2" 0

play_in() {
    local n=$1 language=$2; shift 2
    use_chapter "$n"
    for picks in "$@"; do
        name="c$n-$language-${picks// /}"
        walk "$name" "$picks" "$language"
        check "$name" "$picks" "$language"
        # None of the texts shown is an English one.
        english=$(grep '"ev":"line"\|"ev":"call-line"\|"ev":"sms"' "$work/$name.jsonl" | sed -E 's/.*"text":"(.*)"}$/msgstr "\1"/' |
            grep -cxF -f "$(catalogue_of en)" || true)
        [[ "$english" == 0 ]] || fail "chapter $n $language: $english texts shown in English" "$name"
    done
}
for language in de ar; do
    play_in 0 "$language" "0 0 0 0" "1 1 0 1" "2 0 1" "0 1 2"
    play_in 1 "$language" 0 1 2
done
# The unknown number's chat header is a text key of the chapter, so it is named in each language.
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
echo "chapters 0 and 1 played in German and Arabic along every answer"
