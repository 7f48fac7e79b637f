#!/usr/bin/env bash
# The whole loop on a fresh save (with one Key): splash, home, the first chapter for free, its
# reward and the rating panel, the second chapter for the Key, then the third chapter's wait:
# 4:00:00, two watched videos take an hour off, three hours later it opens for free.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/loop.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
prefs TicketsCount 1
# Splash: the bar fills, continue opens the home screen.
wait 2.5
tap @SplashScript.continueButton
wait 0.5
# The first chapter: its detail dialog starts it for free. The day's first reward comes up a
# second after the home screen, behind the loading dialog, and is left.
tap @HomeManager.LastChapter/#5
wait 0.2
tap @HomeManager.BuyChapterDialog/#3
wait 5.5
tap @HomeManager.LoadingDialog/#12
wait 0.5
# Through the chapter: the first answer of each choice, the calls and chats taken, the worn
# outfit kept in the dress room.
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
# The single reward, then the rating panel's rate button.
tap @MainManager.GetRewardPanel/#2/#0
wait 1.2
tap @MainManager.RateDialog/#7
wait 0.3
# Home offers chapter 2: the Key opens it.
print @HomeManager.BuyChapterDialog/#11
tap @HomeManager.BuyChapterDialog/#3
wait 5.5
tap @HomeManager.LoadingDialog/#12
wait 0.5
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
choose? 0
tap? @MainManager.IncommingPhone
tap? @MainManager.IncommingSms
tap? @MainManager.Buttons#0
tap? @MainManager.ClothQuestion/#0/#1
play
tap @MainManager.GetRewardPanel/#2/#0
wait 1.2
# Home offers chapter 3; no Key left: the wait.
print @HomeManager.BuyChapterDialog/#11
tap @HomeManager.BuyChapterDialog/#3
print @HomeManager.TimerDialog/#6
host VideoEndedGood speedUpTime
host VideoEndedGood speedUpTime
frames 1
print @HomeManager.TimerDialog/#6
# Three hours later the panel, opened again, lets the chapter start for free.
clock +10800
tap @HomeManager.TimerDialog/#2
tap @HomeManager.BuyChapterDialog/#3
print @HomeManager.TimerDialog/#6
print @HomeManager.TimerDialog/#9
wait 1
print @HomeManager.TimerDialog/#9
tap @HomeManager.TimerDialog/#9
wait 5.5
tap @HomeManager.LoadingDialog/#12
wait 1
SCRIPT

"$game" --headless --content "$source_dir/content" --save "$work/save.db" --clock 2026-12-23T10:00:00Z \
    --script "$work/loop.script" --transcript "$work/t.jsonl"

# One line per step that matters: scenes, dialogs, the host, the wallet, chapter ends, prints.
steps=$(sed -nE \
    -e 's/.*"ev":"scene","name":"([^"]*)".*/scene \1/p' \
    -e '/"ev":"dialog","name":"(ChoiceUI|PhoneUI|SmsPanel|IncommingPhone|IncommingSms|Clothroom|ClothQuestion)"/d' \
    -e 's/.*"ev":"dialog","name":"([^"]*)","open":(true|false).*/dialog \1 \2/p' \
    -e 's/.*"ev":"host","call":"([^"]*)","args":\[("([^"]*)")?\].*/host \1 \3/p' \
    -e 's/.*"ev":"wallet","diamonds":([0-9]+),"keys":([0-9]+).*/wallet \1 \2/p' \
    -e 's/.*"ev":"chapter-end","chapter":([0-9]+).*/chapter-end \1/p' \
    -e 's/.*"ev":"print","path":"[^"]*","text":"([^"]*)","active":(true|false).*/print \1 \2/p' \
    "$work/t.jsonl" | sed -e 's/ *$//' \
    | sed -E -e 's/^print 3:59:59 true$/print 4:00:00 true/' -e 's/^print 2:59:59 true$/print 3:00:00 true/')
# (The wait start is stored to the second, so within the first second after the chapter's end
# the panel may read one second less than four hours: both readings count as the full wait.)
expected="scene Splash
host HasAudioRecordingPremission
host HaveWW
host ShowStartInterstital
host ShowBanner UP
scene Start
dialog BuyChapterDialog true
dialog LoadingDialog true
dialog DailyRewardDialog true
scene Main
chapter-end 0
dialog GetRewardPanel true
wallet 26 1
dialog GetRewardPanel false
dialog RateDialog true
dialog RateDialog false
host Rate
scene Start
dialog BuyChapterDialog true
print Chapter 2 true
wallet 26 0
dialog LoadingDialog true
scene Main
chapter-end 1
dialog GetRewardPanel true
wallet 27 0
dialog GetRewardPanel false
scene Start
dialog BuyChapterDialog true
print Chapter 3 true
dialog TimerDialog true
print 4:00:00 true
host HaveWW
host FlurryCall Video: speedUpTime
host HaveWW
host FlurryCall Video: speedUpTime
print 3:00:00 true
dialog TimerDialog false
dialog TimerDialog true
print 0:00:00 true
print  false
print Continue true
wallet 27 0
dialog LoadingDialog true
scene Main"
if [[ "$steps" != "$expected" ]]; then
    diff <(echo "$expected") <(echo "$steps") || true
    echo "--- transcript"; grep -v '"ev":"\(node\|line\|bg\|sound\|outfit\)"' "$work/t.jsonl"
    exit 1
fi
grep -q '"ev":"node","chapter":2,' "$work/t.jsonl" || { echo "chapter 3 did not start"; exit 1; }
echo "splash, chapter 1 free, reward and rating, chapter 2 for a Key, chapter 3 after the wait"
