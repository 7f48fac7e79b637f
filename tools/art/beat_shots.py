#!/usr/bin/env python3
"""Takes one screenshot of one moment of each beat kind of the demo pack, headless.

    python3 tools/art/beat_shots.py GAME OUTDIR [--content DIR] [--only NAME,...] [--language CODE]

GAME is the storygame binary (build/default/app/storygame); its headless runner must draw
offscreen (`shot` writes nothing in a build without a renderer, and this tool says so). Each
shot is OUTDIR/NAME.png; OUTDIR/index.txt lists them with the chapter and answers they come
from. The shots are for looking at: the tool checks only that each moment is reached.

How a moment is reached: a first run plays the chapter along the given answers
(tests/scenarios/chapter_paths.awk writes the answers' script), one story tap at a time with a
`print` after each step, so the transcript tells after which step the moment's event came. A
second run repeats the steps up to there, lets the stage settle and takes the shot.
"""

import argparse
import json
import os
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.normpath(os.path.join(HERE, "..", ".."))
PATHS_AWK = os.path.join(SOURCE, "tests", "scenarios", "chapter_paths.awk")
MARK = "print @MainManager.NormalText"


def node(part, index):
    return lambda e, nodes: e["ev"] == "node" and (e["part"], e["node"]) == (part, index)


def event(kind, **fields):
    return lambda e, nodes: e["ev"] == kind and all(e.get(k) == v for k, v in fields.items())


def node_with(test):
    """The first node whose record passes the test."""
    return lambda e, nodes: e["ev"] == "node" and test(nodes[(e["part"], e["node"])])


def entering(name):
    return node_with(lambda rec: rec.get("IsEnteringObject") and rec.get("EnteringObject") == name)


# name, chapter, answers, the moment's first event, how long the stage settles after it
# ("idle": until the next story tap would be taken, so a line is fully typed; a number: that
# many seconds, to catch a walk or a camera move on its way), and optionally how many further
# steps to take first (a step is a story tap or one of the answers' script commands).
BEATS = [
    ("background_change", 0, "2 0 0 0", node(0, 1), "idle"),
    ("walk_from_left", 0, "2 0 0 0", node(0, 2), 0.5),
    ("walk_from_right", 0, "2 0 0 0", node(0, 3), 0.6),
    ("layer_and_flip", 0, "2 0 0 0", node(0, 5), 1.2),
    ("reaction_with_delay", 0, "2 0 0 0", node(0, 5), "idle"),
    ("speech_automatic", 0, "2 0 0 0", node(0, 4), "idle"),
    ("narrator_high", 2, "0 0", node(0, 1), "idle"),
    ("thought_custom", 2, "0 0", node(0, 13), "idle"),
    ("camera_zoom", 2, "0 0", node(0, 13), 0.5),
    ("phone_framing", 0, "2 0 0 0", node_with(lambda rec: rec.get("zoomForPhoneCall")), "idle"),
    ("choice_priced", 0, "2 0 0 0", event("dialog", name="ChoiceUI", open=True), 1.0),
    ("choice_no_question", 2, "0 0", event("choice", question=""), 1.0),
    ("sub_choice", 0, "2 0 0 0", node_with(lambda rec: any(c.get("HaveSubChoice") for c in rec.get("Choices", []))), 3.0),
    ("incoming_call_button", 0, "2 0 0 0", event("sound", name="incoming_call"), 0.8),
    ("call", 0, "2 0 0 0", event("call-line"), "idle"),
    ("incoming_chat_button", 0, "2 0 0 0", event("sound", name="sms"), 0.8),
    ("chat", 0, "2 0 0 0", event("sms"), "idle", 3),
    ("dress_room", 0, "2 0 0 0", event("dialog", name="Clothroom", open=True), 1.5),
    ("dress_room_restricted", 1, "0", event("dialog", name="Clothroom", open=True), 1.5),
    ("dress_follow_up_question", 2, "0 0", event("dialog", name="ClothQuestion", open=True), 1.5),
    ("direct_outfit_change", 2, "0 0", node(0, 10), "idle"),
    ("entering_object_roses", 0, "2 0 0 0", entering("Roses"), "idle"),
    ("entering_object_parcel", 1, "0", entering("Cocain"), "idle"),
    ("entering_object_dog", 3, "1", entering("Dog"), "idle"),
    ("entering_object_man", 3, "1", entering("Man"), "idle"),
    ("kiss", 2, "0 0", node_with(lambda rec: any(a.get("Animation") == "KISS1" for a in rec.get("AnimationList", []))), 1.5),
    ("blur", 0, "2 0 0 0", node_with(lambda rec: rec.get("IsBlur")), "idle"),
    ("bed", 0, "2 0 0 0", event("bg", name="BED"), 1.5),
    ("effect_rain", 3, "1", event("bg", name="beachlake"), 2.0),
    ("effect_snow", 3, "1", event("bg", name="cottage"), 2.0),
    ("effect_petals", 4, "0", event("bg", name="park"), 2.0),
    ("effect_sparkles", 3, "1", event("bg", name="club"), 2.0),
    ("chapter_end", 1, "0", event("dialog", name="GetRewardPanel", open=True), 1.0),
]


def chapter_file(content, chapter):
    return os.path.join(content, "chapters", f"chapter{chapter}.json")


def node_lookup(content, chapter):
    """(part, node) -> the node's record, to find nodes by what they do."""
    with open(chapter_file(content, chapter)) as f:
        parts = json.load(f)["parts"]
    return {(p, n): rec for p, part in enumerate(parts) for n, rec in enumerate(part["nodes"])}


def answers_script(content, chapter, picks):
    out = subprocess.run(["awk", "-v", f"picks={picks}", "-v", "out=script", "-f", PATHS_AWK,
                          chapter_file(content, chapter)], check=True, capture_output=True, text=True)
    return [line for line in out.stdout.splitlines() if line]


def stepped(commands):
    """Every `play` becomes single story taps, each (and every other step) followed by a mark."""
    steps = ["play 1", MARK] * 400
    out = steps[:]
    for c in commands:
        out += steps if c == "play" else [c, MARK]
    return out


def run(game, content, work, name, chapter, setup, commands):
    script = os.path.join(work, name + ".script")
    transcript = os.path.join(work, name + ".jsonl")
    with open(script, "w") as f:
        f.write("\n".join(setup + ["wait 1"] + commands) + "\n")
    save = os.path.join(work, name + ".db")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(save + suffix):
            os.remove(save + suffix)
    result = subprocess.run([game, "--headless", "--content", content, "--save", save,
                             "--clock", "2026-12-23T10:00:00Z", "--chapter", str(chapter),
                             "--script", script, "--transcript", transcript, "--shots", work],
                            capture_output=True, text=True)
    if result.returncode != 0:
        raise RuntimeError(f"{name}: the game stopped with {result.returncode}\n{result.stderr[-2000:]}")
    with open(transcript) as f:
        return [json.loads(line) for line in f if line.strip()], result.stderr


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("game")
    parser.add_argument("out")
    parser.add_argument("--content", default=os.path.join(SOURCE, "content"))
    parser.add_argument("--only", default="")
    parser.add_argument("--language", "--lang", default="", help="the story's and the interface's language (en, de, ar, ...)")
    args = parser.parse_args()
    game = os.path.abspath(args.game)
    content = os.path.abspath(args.content)
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    only = set(filter(None, args.only.split(",")))
    index = []
    failed = False
    with tempfile.TemporaryDirectory() as work:
        tours = {}
        setup = ["prefs mainCharacterSkinSelected 1", "prefs DiamondsCount 200"]
        if args.language:
            setup += [f"prefs SelectedLanguage {args.language}", f"prefs Language {args.language}"]
        for name, chapter, picks, first, settle, *more in BEATS:
            if only and name not in only:
                continue
            further = more[0] if more else 0
            key = (chapter, picks)
            if key not in tours:
                commands = stepped(answers_script(content, chapter, picks))
                events, _ = run(game, content, work, f"tour{chapter}_{picks.replace(' ', '_')}", chapter, setup,
                                commands)
                tours[key] = (commands, events, node_lookup(content, chapter))
            commands, events, nodes = tours[key]
            # The marks (prints) in the transcript, and the moment's event among them.
            marks = []
            at = None
            for e in events:
                if e["ev"] == "print":
                    marks.append(e["t"])
                elif at is None and first(e, nodes):
                    at = (e["t"], len(marks))
            if at is None:
                print(f"{name}: the moment never came in chapter {chapter} with answers {picks}")
                failed = True
                continue
            t, after = at
            # An event of a step's tap frame comes just before the step's mark (same time); stop
            # after that mark. An event of the wait before the tap: stop at the mark before it,
            # and wait as long again.
            tap_frame = after < len(marks) and marks[after] - t < 1e-6
            stop = after + further if tap_frame else after - 1 + further
            since = marks[stop] if stop >= 0 else 1.0
            positions = [i for i, c in enumerate(commands) if c == MARK]
            upto = positions[stop] + 1 if stop >= 0 else 0
            if settle == "idle":
                wait = "idle 3"
            else:
                wait = f"wait {max(0.02, t + settle - since) if not further else settle:.3f}"
            _, log = run(game, content, work, name, chapter, setup, commands[:upto] + [wait, f"shot {name}.png"])
            produced = os.path.join(work, name + ".png")
            if not os.path.exists(produced):
                print(f"{name}: no picture was drawn (a build without the offscreen renderer?)\n{log[-500:]}")
                failed = True
                continue
            os.replace(produced, os.path.join(out, name + ".png"))
            index.append(f"{name}.png  chapter {chapter}, answers {picks}")
            print(f"{name}.png")
    with open(os.path.join(out, "index.txt"), "w") as f:
        f.write("\n".join(index) + "\n")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
