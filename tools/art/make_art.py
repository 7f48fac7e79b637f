#!/usr/bin/env python3
"""Writes the demo pack's pictures, templates, animation controllers and art catalogues into
content/. Run by hand from anywhere: python3 tools/art/make_art.py; the output is committed."""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import svgkit  # noqa: E402
import characters  # noqa: E402


def main():
    info = characters.build()
    for mod in ("scenery", "interface"):
        try:
            m = __import__(mod)
        except ImportError:
            continue
        m.build()
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "art_texts.json"), "w") as f:
        json.dump({"cloth": info["texts"], "states": info["states"], "portraits": info["portraits"]}, f, indent=1)
    print(f"{len(svgkit.written)} files written under {svgkit.OUT}")


if __name__ == "__main__":
    main()
