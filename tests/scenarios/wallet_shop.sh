#!/usr/bin/env bash
# The wallet through the shop and a chapter: on the home screen the Diamonds counter opens the
# shop on its tab, its free buttons ask the host for rewarded videos (a second tap finds no video
# left) and the watched videos pay; in chapter 0 on the same save a priced answer is paid and the
# Keys counter opens the shop on the Keys tab. Short of Diamonds, the priced answer opens the
# shop on the Diamonds tab, and closing it returns to the same open choice; so does an outfit of
# the dress room, which is still open on the same outfit after the shop closes.
set -euo pipefail
game=$1
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cat > "$work/home.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
# Past the splash to the home screen.
wait 2.5
tap @SplashScript.continueButton
wait 0.5
print @ValueManager.DiamondText
print @ValueManager.TicketText
# The Diamonds counter opens the shop; the Keys counter tapped before it is up does nothing.
tap @ValueManager.DiamondText
tap @ValueManager.TicketText
wait 0.2
print @ShopManager.DiamondsPanel
print @ShopManager.TicketsPanel
# Two taps on the free Diamond ask for one video; the host reports it watched.
tap @ShopManager.freeDiamonds
tap @ShopManager.freeDiamonds
host VideoEndedGood diamonts
wait 0.1
# The Keys tab and its free Key.
tap @ShopManager.Tabs/#0
print @ShopManager.TicketsPanel
tap @ShopManager.freeTickets
host VideoEndedGood keys
wait 0.1
tap Shop/Panel/Close
wait 0.5
print @ValueManager.DiamondText
print @ValueManager.TicketText
SCRIPT

cat > "$work/chapter.script" <<'SCRIPT'
wait 1
print @ValueManager.DiamondText
print @ValueManager.TicketText
# The first choice's third answer costs 10 Diamonds.
play
choose 2
wait 0.5
tap @ValueManager.TicketText
wait 0.2
print @ShopManager.TicketsPanel
tap Shop/Panel/Close
wait 0.5
SCRIPT

cat > "$work/short.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
prefs DiamondsCount 5
wait 1
play
choose 2
wait 0.5
print @ShopManager.DiamondsPanel
print @ShopManager.TicketsPanel
tap Shop/Panel/Close
wait 0.5
print @MainManager.ChoiceUI
choose 0
wait 0.5
SCRIPT

# Chapter 0's opening with a visit to the dress room, laid over the demo pack.
mkdir -p "$work/pack/chapters"
cat > "$work/pack/chapters/chapter0.json" <<'CHAPTER'
{ "parts": [ { "nodes": [
    { "ChangeBg": true, "BgName": "cofeeny" },
    { "EnableText": true, "Texts": [ { "TextToSet": "c0_001_narr" } ] },
    { "Characterrs": [ { "Name": "Destiny", "IsOn": true, "PosStart": -1.5, "PosEnd": -1.5, "Flip": true } ],
      "IsCloth": true, "GoToWardrobe": true },
    { "EnableText": true, "Texts": [ { "TextToSet": "c0_002_destiny" } ] }
] } ] }
CHAPTER

cat > "$work/room.script" <<'SCRIPT'
prefs mainCharacterSkinSelected 1
prefs DiamondsCount 5
wait 1
play
tap @MainManager.Clothroom#1/#0/Next
tap @MainManager.Clothroom#1/#0/Next
tap @MainManager.Clothroom#1/#0/Next
tap @MainManager.Clothroom#1/#0/Next
# Outfit 4 costs 10 Diamonds.
tap @MainManager.Buttons#2
wait 0.5
print @ShopManager.DiamondsPanel
print @ShopManager.TicketsPanel
tap Shop/Panel/Close
wait 0.5
print @MainManager.Clothroom#1/#0/Next
print @MainManager.NameOfCloth
print @MainManager.Price
SCRIPT

run() {
    "$game" --headless --host script --content "$source_dir/content" --clock 2026-12-23T10:00:00Z "$@"
}
fail() { echo "$1"; shift; for f in "$@"; do echo "--- $f"; cat "$f"; done; exit 1; }
wallet_of() { grep '"ev":"wallet"' "$1" | sed -E 's/.*"diamonds":([0-9]+),"keys":([0-9]+).*/\1\/\2/' | tr '\n' ' '; }
prints_of() { grep '"ev":"print"' "$1" | sed -E 's/.*"text":"([^"]*)","active":(true|false).*/\1:\2/' | tr '\n' ' '; }

run --save "$work/save.db" --script "$work/home.script" --transcript "$work/home.jsonl"
[[ "$(wallet_of "$work/home.jsonl")" == "26/2 26/3 " ]] ||
    fail "home wallet events: '$(wallet_of "$work/home.jsonl")', expected '26/2 26/3 '" "$work/home.jsonl"
# Counters, then the Diamonds panel shown and the Keys panel hidden, the Keys panel after its
# tab, and the counters after the videos.
expected="25:true 2:true +1:true +1:false +1:true 26:true 3:true "
[[ "$(prints_of "$work/home.jsonl")" == "$expected" ]] ||
    fail "home prints: '$(prints_of "$work/home.jsonl")', expected '$expected'" "$work/home.jsonl"
[[ $(grep -c '"ev":"host","call":"ShowVideo","args":\["diamonts"\]' "$work/home.jsonl") == 1 ]] ||
    fail "two taps on the free Diamond should ask for one video" "$work/home.jsonl"
grep -q '"ev":"host","call":"ShowVideo","args":\["keys"\]' "$work/home.jsonl" || fail "no video for the Key" "$work/home.jsonl"
[[ $(grep -c '"ev":"dialog","name":"Shop"' "$work/home.jsonl") == 2 ]] ||
    fail "expected the shop to open and close once" "$work/home.jsonl"

# The same save, straight into chapter 0: the header shows what was left; the answer is paid.
run --save "$work/save.db" --chapter 0 --script "$work/chapter.script" --transcript "$work/chapter.jsonl"
[[ "$(prints_of "$work/chapter.jsonl")" == "26:true 3:true +1:true " ]] ||
    fail "chapter prints: '$(prints_of "$work/chapter.jsonl")'" "$work/chapter.jsonl"
[[ "$(wallet_of "$work/chapter.jsonl")" == "16/3 " ]] ||
    fail "chapter wallet events: '$(wallet_of "$work/chapter.jsonl")', expected '16/3 '" "$work/chapter.jsonl"
grep -q '"ev":"pick","index":2,"price":10' "$work/chapter.jsonl" || fail "the priced answer was not taken" "$work/chapter.jsonl"

# Short of Diamonds: the shop on the Diamonds tab, and back to the open choice.
run --save "$work/short.db" --chapter 0 --script "$work/short.script" --transcript "$work/short.jsonl"
[[ "$(prints_of "$work/short.jsonl")" == "+1:true +1:false It's fine, really.:true " ]] ||
    fail "short prints: '$(prints_of "$work/short.jsonl")'" "$work/short.jsonl"
[[ -z "$(wallet_of "$work/short.jsonl")" ]] || fail "a refused answer changed the wallet" "$work/short.jsonl"
grep -q '"ev":"pick","index":0,"price":0' "$work/short.jsonl" || fail "the choice was not open after the shop" "$work/short.jsonl"
# Short of Diamonds in the dress room: the shop on the Diamonds tab, and back to the same outfit.
run --save "$work/room.db" --chapter 0 --content "$work/pack" --script "$work/room.script" --transcript "$work/room.jsonl"
[[ "$(prints_of "$work/room.jsonl")" == "+1:true +1:false :true Cosy knit:true 10:true " ]] ||
    fail "dress-room prints: '$(prints_of "$work/room.jsonl")'" "$work/room.jsonl"
[[ $(grep -c '"ev":"dialog","name":"Shop"' "$work/room.jsonl") == 2 ]] || fail "the shop did not open and close once" "$work/room.jsonl"
! grep -q '"ev":"dialog","name":"Clothroom","open":false' "$work/room.jsonl" || fail "the dress room closed" "$work/room.jsonl"
[[ -z "$(wallet_of "$work/room.jsonl")" ]] || fail "an unaffordable outfit changed the wallet" "$work/room.jsonl"
echo "wallet: videos 26/2 26/3 at home, 16/3 after a paid answer; short of Diamonds the shop and back to the choice and the dress room"
