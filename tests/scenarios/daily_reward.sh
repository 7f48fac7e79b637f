#!/usr/bin/env bash
# The home screen across simulated days: on a fresh save day 1's reward comes up one second
# after the home screen and pays 3 Diamonds; the cross-promotion carousel turns a page on a
# quick swipe, snaps back after a slow short drag and turns by itself; a day later (clock +90000)
# a return home offers day 2 (1 Key) and the pre-registration panel follows its collection
# (2 Keys); a restart two days after that offers day 1 again.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/days.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
wait 2.5
tap @SplashScript.continueButton
wait 0.9
print @HomeManager.DailyRewardDialog
wait 0.2
print @HomeManager.DailyRewardDialog
print @HomeManager.DailyRewardDialog/#1/#0
tap @HomeManager.DailyRewardDialog/#9
wait 1.5
print @ValueManager.DiamondText
# The carousel over the cross-promotion strip: the centred page opens its link.
tap @HomeManager.CrossPromoViewPager
# A quick swipe to the left turns one page.
drag 600 740 450 740 0.1
wait 1
tap @HomeManager.CrossPromoViewPager
# A slow drag of less than half a page snaps back.
drag 600 740 400 740 1
wait 1
tap @HomeManager.CrossPromoViewPager
# A quick swipe to the right turns back.
drag 200 740 350 740 0.1
wait 1
tap @HomeManager.CrossPromoViewPager
# Left alone it turns by itself 3.8 seconds after the last drag.
wait 3.5
tap @HomeManager.CrossPromoViewPager
# The next day: into chapter 1 and back home.
clock +90000
host Preregistration
tap @HomeManager.LastChapter/#5
wait 0.2
tap @HomeManager.BuyChapterDialog/#3
wait 5.5
tap @HomeManager.LoadingDialog/#12
wait 1
tap @MainManager.GoToHomeButton
wait 1.1
print @HomeManager.DailyRewardDialog/#2/#0
tap @HomeManager.DailyRewardDialog/#9
wait 1.8
tap @HomeManager.PreregistrationPanel/#2
wait 1.2
print @ValueManager.TicketText
SCRIPT

cat > "$work/later.script" <<'SCRIPT'
wait 2.5
tap @SplashScript.continueButton
wait 1.1
print @HomeManager.DailyRewardDialog/#1/#0
print @HomeManager.DailyRewardDialog/#8
tap @HomeManager.DailyRewardDialog/#9
wait 0.3
print @HomeManager.DailyRewardDialog/#8
wait 1.2
SCRIPT

fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$f"; done; exit 1; }
"$game" --headless --host script --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --script "$work/days.script" --transcript "$work/days.jsonl" 2> "$work/days.log"

prints=$(sed -nE 's/.*"ev":"print","path":"[^"]*","text":"([^"]*)","active":(true|false).*/\1:\2/p' "$work/days.jsonl" | tr '\n' ' ')
# The dialog hidden at 0.9 s and shown at 1.1 s with day 1 marked, 28 Diamonds; day 2 marked the
# next day, and 2 + 1 + 2 Keys at the end.
expected=":false Daily reward:true :true 28:true :true 5:true "
[[ "$prints" == "$expected" ]] || fail "prints: '$prints', expected '$expected'" "$work/days.jsonl"
wallet=$(sed -nE 's/.*"ev":"wallet","diamonds":([0-9]+),"keys":([0-9]+).*/\1\/\2/p' "$work/days.jsonl" | tr '\n' ' ')
[[ "$wallet" == "28/2 28/3 28/5 " ]] || fail "wallet: '$wallet'" "$work/days.jsonl"
dialogs=$(sed -nE 's/.*"ev":"dialog","name":"(DailyRewardDialog|PreregistrationPanel)","open":(true|false).*/\1 \2/p' \
    "$work/days.jsonl" | tr '\n' ',')
[[ "$dialogs" == "DailyRewardDialog true,DailyRewardDialog false,DailyRewardDialog true,DailyRewardDialog false,PreregistrationPanel true,PreregistrationPanel false," ]] ||
    fail "dialogs: '$dialogs'" "$work/days.jsonl"
links=$(sed -nE 's/.*opening a cross-promotion link: https:\/\/storygame.example\/more\/(.*)$/\1/p' "$work/days.log" | tr '\n' ' ')
[[ "$links" == "club-nights summer-at-the-lake summer-at-the-lake club-nights summer-at-the-lake " ]] ||
    fail "carousel pages: '$links'" "$work/days.log"

# Two days later, a restart: the cycle starts again at day 1.
"$game" --headless --host script --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-26T12:00:00Z \
    --script "$work/later.script" --transcript "$work/later.jsonl"
grep -q '"ev":"print","path":"@HomeManager.DailyRewardDialog/#1/#0","text":"","active":true' "$work/later.jsonl" ||
    fail "day 1 was not offered after a missed day" "$work/later.jsonl"
grep -q '"ev":"wallet","diamonds":31,"keys":5' "$work/later.jsonl" || fail "day 1 did not pay" "$work/later.jsonl"
# "Come back tomorrow" shows only once the day's reward is claimed.
tomorrow=$(sed -nE 's/.*"ev":"print","path":"@HomeManager.DailyRewardDialog\/#8","text":"[^"]*","active":(true|false).*/\1/p' \
    "$work/later.jsonl" | tr '\n' ' ')
[[ "$tomorrow" == "false true " ]] || fail "the come-back-tomorrow line (before, after the claim): '$tomorrow'" "$work/later.jsonl"
echo "daily reward: day 1 (+3 Diamonds), day 2 the next day (+1 Key, +2 pre-registration), day 1 after a missed day; carousel: $links"
