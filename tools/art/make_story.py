#!/usr/bin/env python3
"""Writes the five chapters of the demo story: chapter drafts into tools/art/chapters/, the
English texts of chapters 1 to 4 into content/Languages/chapterK/local_en.txt (K = chapter + 1)
and chapter 0's texts into tools/art/chapter0_en.txt. Prints the beats each chapter uses.
Run by hand after make_art.py (it reads the outfit names that make_art.py wrote)."""

import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)

from storykit import Chapter, CAST  # noqa: E402
import chapters_a  # noqa: E402
import chapters_b  # noqa: E402

CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))


def main():
    with open(os.path.join(HERE, "art_texts.json")) as f:
        art = json.load(f)
    # Names shown on screen are looked up in each chapter's catalogue, as are outfit names.
    shared = {name: name for name in CAST}
    shared.update(art["cloth"])
    builders = [chapters_a.chapter0, chapters_a.chapter1, chapters_b.chapter2, chapters_b.chapter3, chapters_b.chapter4]
    os.makedirs(os.path.join(HERE, "chapters"), exist_ok=True)
    totals = {}
    all_bgs = set()
    for n, build in enumerate(builders):
        ch = Chapter(n)
        build(ch)
        if n == 0:
            texts = os.path.join(HERE, "chapter0_en.txt")
        else:
            folder = os.path.join(CONTENT, "Languages", f"chapter{n + 1}")
            os.makedirs(folder, exist_ok=True)
            texts = os.path.join(folder, "local_en.txt")
        ch.write(os.path.join(HERE, "chapters", f"chapter{n}.json"), texts, shared)
        all_bgs |= ch.backgrounds
        print(f"chapter {n}: {len([p for p in ch.parts if p])} parts, {ch.nodes()} nodes, {len(ch.texts)} texts")
        for k, v in ch.beats.items():
            totals[k] = totals.get(k, 0) + v
    print("backgrounds:", " ".join(sorted(all_bgs)))
    for k in sorted(totals):
        print(f"  {k}: {totals[k]}")


if __name__ == "__main__":
    main()
