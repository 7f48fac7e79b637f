#!/usr/bin/env python3
"""Draws outfit templates in controller poses side by side, as one SVG, for looking at the cast
without running the game.

    python3 tools/art/pose_sheet.py OUT.svg TEMPLATE [TEMPLATE...] [--states S1,S2@0.5,...]

Each TEMPLATE (a path under content/, e.g. templates/outfits/destiny/destiny_s0_00_jeans.json)
is drawn in every listed state (default: all states of its controller) at the given time in
seconds (default 0; keyframes hold, so the pose at a time is the last keyframe at or before it).
Pictures are composed as the stage composes them: each object's own scale, then its turn
(counter-clockwise) and position, then its parent's transform and so on up (so a part turned
within a part scaled along one axis is drawn skewed), its picture's pivot on its origin, tinted
by the renderer's colour. Render OUT.svg with any SVG viewer (SDL_image draws it like the game).
"""

import argparse
import json
import math
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
CONTENT = os.path.normpath(os.path.join(HERE, "..", "..", "content"))
PX = 100  # pixels per world unit
HEX = re.compile(r"#([0-9A-Fa-f]{6})\b")


def load(rel):
    with open(os.path.join(CONTENT, rel), encoding="utf-8") as f:
        return json.load(f) if rel.endswith(".json") else f.read()


def tint_text(text, color):
    if not color:
        return text
    c = color.lstrip("#")
    t = [int(c[i:i + 2], 16) for i in (0, 2, 4)]

    def mul(m):
        v = m.group(1)
        return "#%02X%02X%02X" % tuple(int(v[i * 2:i * 2 + 2], 16) * t[i] // 255 for i in range(3))
    return HEX.sub(mul, text)


PICTURES = {}


def picture(rel):
    if rel not in PICTURES:
        text = load(rel)
        m = re.search(r'<svg[^>]*width="([\d.]+)"[^>]*height="([\d.]+)"[^>]*>', text)
        body = text[m.end():text.rindex("</svg>")]
        PICTURES[rel] = (float(m.group(1)), float(m.group(2)), body)
    return PICTURES[rel]


class Counter:
    n = 0


def unique_ids(body):
    """Gradient ids made unique per use, so two pictures' definitions never clash."""
    Counter.n += 1
    tag = f"u{Counter.n}_"
    return re.sub(r'(id="|url\(#|href="#)', lambda m: m.group(1) + tag, body)


def pose_at(controller, state, t):
    st = next(s for s in controller["states"] if s["name"] == state)
    pose = {}
    for f in sorted(st["frames"], key=lambda f: f["time"]):
        if f["time"] <= t + 1e-9:
            cur = pose.setdefault(f["target"], {})
            for k in ("offset", "rotation", "sprite", "visible", "scale"):
                if k in f:
                    cur[k] = f[k]
    return pose


def draw(obj, path, pose, out, parent=None):
    """Draws obj and its children as the stage does: every point of a picture through the
    object's scale, turn and position and then its parents' transforms."""
    if obj.get("active", True) is False and not pose.get(path, {}).get("visible"):
        return
    p = pose.get(path, {})
    if p.get("visible") is False:
        return
    tr = obj.get("transform", {})
    x, y = tr.get("position", [0, 0, 0])[:2]
    off = p.get("offset", [0, 0])
    rot = p.get("rotation", tr.get("rotation", 0))
    if isinstance(rot, list):
        rot = rot[-1]
    sx, sy = p.get("scale", tr.get("scale", [1, 1, 1]))[:2]
    local = (x + off[0], y + off[1])

    def point(q, r=math.radians(rot), s=(sx, sy), up=parent):
        qx, qy = q[0] * s[0], q[1] * s[1]
        qx, qy = qx * math.cos(r) - qy * math.sin(r), qx * math.sin(r) + qy * math.cos(r)
        if up:  # the parent's transform of (own position + turned and scaled point)
            return up["point"]((local[0] + qx, local[1] + qy))
        return (local[0] + qx, local[1] + qy)
    for c in obj.get("components", []):
        if c["type"] == "SpriteRenderer":
            w, h, body = picture(p.get("sprite", c["sprite"]))
            px, py = c.get("pivot", [0.5, 0.5])
            # The picture's corners go through the whole chain of transforms, as the stage draws
            # them: a part turned within a part scaled along one axis comes out skewed.
            o, ux, uy = point((0, 0)), point((1, 0)), point((0, 1))
            ex, ey = (ux[0] - o[0], ux[1] - o[1]), (uy[0] - o[0], uy[1] - o[1])
            out.append(f'<g transform="matrix({ex[0]:.4f} {-ex[1]:.4f} {-ey[0]:.4f} {ey[1]:.4f} {o[0] * PX:.2f} '
                       f'{-o[1] * PX:.2f}) translate({-px * w:.2f} {-(1 - py) * h:.2f})">'
                       f'{unique_ids(tint_text(body, c.get("color")))}</g>')
    me = {"point": point}
    for ch in obj.get("children", []):
        draw(ch, (path + "/" if path else "") + ch["name"], pose, out, me)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("out")
    ap.add_argument("templates", nargs="+")
    ap.add_argument("--states", default="")
    ap.add_argument("--cell", type=float, default=3.2, help="cell width in world units")
    a = ap.parse_args()
    cells = []
    for rel in a.templates:
        tpl = load(rel)
        ctrl = load(next(c["controller"] for c in tpl["components"] if c["type"] == "Animator"))
        names = [s for s in a.states.split(",") if s] or [s["name"] for s in ctrl["states"]]
        for entry in names:
            state, _, t = entry.partition("@")
            pose = pose_at(ctrl, state, float(t or 0))
            out = []
            for ch in tpl["children"]:
                draw(ch, ch["name"], pose, out)
            cells.append("\n".join(out))
    cw, ch = a.cell * PX, 10 * PX
    cols = min(len(cells), 8)
    rows = (len(cells) + cols - 1) // cols
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{cols * cw:.0f}" height="{rows * ch:.0f}" '
             f'viewBox="0 0 {cols * cw:.0f} {rows * ch:.0f}">',
             f'<rect width="{cols * cw:.0f}" height="{rows * ch:.0f}" fill="#EDE8F2"/>']
    for i, body in enumerate(cells):
        cx, cy = (i % cols + 0.5) * cw, (i // cols + 0.95) * ch
        parts.append(f'<g transform="translate({cx:.0f} {cy:.0f})">{body}</g>')
    parts.append("</svg>")
    with open(a.out, "w", encoding="utf-8") as f:
        f.write("\n".join(parts) + "\n")


if __name__ == "__main__":
    main()
