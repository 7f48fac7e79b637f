#!/usr/bin/env python3
"""Gives the interface's titles, headings, name tags, counters and button labels the pack's
display face; running text (dialogue, messages, descriptions, answers) keeps the reading face
of game.json's `fonts`.

    python3 tools/art/label_fonts.py [--check]

Edits the scene and template files under content/ in place, adding `"font"` to the Text
components that lack one and leaving every other character of the files as it was; --check
only lists the labels that would change (exit 1 if any). Rerun it after adding labels.
"""

import glob
import json
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
DISPLAY = "Quicksand Medium"

# Labels by their object's name that are titles, names or figures wherever they are.
TITLES = {"Title", "Heading", "Caption", "NameOfCloth", "Name", "NameTextConversation", "NameTextThink", "Amount",
          "Amounts", "Keys", "Diamonds", "Count", "OldCount", "Price", "PriceText", "Time", "DayLabel", "KeysLabel",
          "DiamondsLabel"}
# Running text, even inside buttons.
READING = {"FirstText", "NormalText", "FirstTextConversation", "ConversationText", "FirstTextThink", "ThinkText",
           "Message", "Text", "Description", "Hint", "Tomorrow", "Intro", "Line", "Loading"}
READING_TEMPLATES = {"choice_free.json", "choice_priced.json", "sms_mine.json", "sms_other.json", "phone_line_box.json"}


def wants_display(path, under_button, file):
    name = path[-1]
    if name in READING or (name == "Label" and "Question" in path):
        return False
    if os.path.basename(file) in READING_TEMPLATES and name not in ("Name", "Price"):
        return False
    if name in TITLES:
        return True
    # A button's own label, or a label on a badge or ribbon (day numbers, "Free").
    return name == "Label"


def labels(file):
    """(sequence number in the file, path, the component) of every Text component."""
    seq = []

    def hook(pairs):
        d = dict(pairs)
        if d.get("type") == "Text":
            d["__seq"] = len(seq)
            seq.append(d)
        return d
    with open(file, encoding="utf-8") as f:
        data = json.load(f, object_pairs_hook=hook)
    out = []

    def walk(o, path, under_button):
        name = o.get("name", o.get("template", "?"))
        comps = o.get("components", [])
        button = any(c.get("type") == "Button" for c in comps)
        for c in comps:
            if c.get("type") == "Text":
                out.append((c["__seq"], path + [name], c, under_button))
        for ch in o.get("children", []):
            walk(ch, path + [name], button)
    for r in data["roots"] if "roots" in data else [data]:
        walk(r, [], False)
    return sorted(out, key=lambda t: t[0]), len(seq)


def main():
    check = "--check" in sys.argv
    files = sorted(glob.glob(os.path.join(CONTENT, "scenes", "*.json")) + glob.glob(os.path.join(CONTENT, "templates", "*.json"))
                   + glob.glob(os.path.join(CONTENT, "templates", "ui", "*.json")))
    pending = 0
    for file in files:
        found, count = labels(file)
        with open(file, encoding="utf-8") as f:
            text = f.read()
        starts = [m.start() for m in re.finditer(r'\{\s*"type"\s*:\s*"Text"', text)]
        if len(starts) != count:
            print(f"{file}: Text components not written as {{\"type\": \"Text\", ...}}; left alone")
            continue
        edits = []
        for seq, path, comp, under_button in found:
            if "font" in comp or not wants_display(path, under_button, file):
                continue
            edits.append(seq)
            print(f"{os.path.relpath(file, CONTENT)}: {'/'.join(path)}")
        pending += len(edits)
        if check or not edits:
            continue
        for seq in sorted(edits, reverse=True):
            m = re.compile(r'\{\s*"type"\s*:\s*"Text"\s*,\s*').match(text, starts[seq])
            text = text[:m.end()] + f'"font": "{DISPLAY}", ' + text[m.end():]
        with open(file, "w", encoding="utf-8") as f:
            f.write(text)
    return 1 if check and pending else 0


if __name__ == "__main__":
    sys.exit(main())
