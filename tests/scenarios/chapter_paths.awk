# The reading path of a chapter file for a given list of answers, worked out from the chapter
# layout that choices assume (not from the game's code):
#   a plain answer k of a choice in part P with N answers plays part P + k + 1, then P + N + 1;
#   a sub-choice answer k plays part B = P + 1 + k + K (K: the sub-parts of the answers before
#   it); with sub-parts of its own, B ends with a further choice whose answer j plays part
#   B + j + 1; then reading goes on at P + N + S + 1 (S: the sub-parts of all answers).
# The chapter file has one node a line (8 blanks and "{"), each part opened by a "nodes" line.
#
#   awk -v picks="2 0 1" -v out=nodes|script|texts chapter_paths.awk chapterN.json
# nodes:  "part.node" of every node played, in order, on one line
# script: the script commands after the first "play": for each stop one "choose K", the tap
#         on a ringing button, or the taps that leave the dress room, each followed by "play"
# texts:  what is shown, in order: dialogue line keys, " call KEY", " sms KEY", " bg NAME"

/"nodes": \[/ { parts++; next }
/^        \{/ { line[parts - 1, count[parts - 1]++] = $0 }

function answersOf(text,    at, s, n, k, items) {
    at = index(text, "\"Choices\": [")
    if (!at) return 0
    s = substr(text, at + 12)
    s = substr(s, 1, index(s, "]") - 1)
    n = split(s, items, "}")
    answers = 0
    for (k = 1; k <= n; k++) {
        if (items[k] !~ /TextToSet/) continue
        answers++
        isSub[answers] = items[k] ~ /"HaveSubChoice": true/
        subParts[answers] = 0
        if (match(items[k], /"count": [0-9]+/)) subParts[answers] = substr(items[k], RSTART + 9, RLENGTH - 9) + 0
    }
    return answers
}

function keysOf(text, field, prefix,    rest, key) {
    rest = text
    while (match(rest, "\"" field "\": \"[^\"]*\"")) {
        key = substr(rest, RSTART + length(field) + 5, RLENGTH - length(field) - 6)
        texts = texts prefix key "\n"
        rest = substr(rest, RSTART + RLENGTH)
    }
}

function nextPick() {
    if (used >= pickCount) { print "chapter_paths: the picks run out at part " p > "/dev/stderr"; exit 1 }
    return pick[++used] + 0
}

# Plays every node of part q; returns the answer taken at its choice (-1 when it has none).
function playPart(q,    n, text, taken, plain) {
    taken = -1
    for (n = 0; n < count[q]; n++) {
        text = line[q, n]
        nodes = nodes q "." n " "
        plain = text
        if (index(plain, "\"Choices\": [")) plain = substr(plain, 1, index(plain, "\"Choices\": [") - 1)
        keysOf(text, "BgName", " bg ")
        keysOf(plain, "TextToSet", "")
        keysOf(text, "PhoneText", " call ")
        keysOf(text, "SmsText", " sms ")
        if (text ~ /"IncommingPhone": true/) script = script "tap @MainManager.IncommingPhone\nplay\n"
        if (text ~ /"IncomingSms": true/) script = script "tap @MainManager.IncommingSms\nplay\n"
        if (text ~ /"GoToWardrobe": true/) {
            # The dress room: keep the outfit she wears, and with a follow-up question take
            # its second answer, which ends the visit.
            script = script "tap @MainManager.Buttons#0\n"
            if (text ~ /"AfterClothQuest": true/) script = script "tap @MainManager.ClothQuestion/#0/#1\n"
            script = script "play\n"
        }
        if (text ~ /"IsChoice": true/) {
            taken = nextPick()
            script = script "choose " taken "\nplay\n"
        }
    }
    return taken
}

END {
    pickCount = split(picks, pick, " ")
    p = 0
    while (p < parts) {
        k = playPart(p)
        if (k < 0) { p++; continue }
        N = answersOf(line[p, count[p] - 1])
        S = 0
        for (a = 1; a <= N; a++) S += subParts[a]
        if (!isSub[k + 1]) {
            if (p + k + 1 < parts) playPart(p + k + 1)
            p = p + N + 1
            continue
        }
        K = 0
        for (a = 1; a <= k; a++) K += subParts[a]
        B = p + 1 + k + K
        own = subParts[k + 1]
        j = B < parts ? playPart(B) : -1
        if (own > 0 && j >= 0 && B + j + 1 < parts) playPart(B + j + 1)
        p = p + N + S + 1
    }
    if (used != pickCount) { print "chapter_paths: " pickCount - used " picks left over" > "/dev/stderr"; exit 1 }
    if (out == "nodes") print nodes
    else if (out == "script") printf "%s", script
    else printf "%s", texts
}
