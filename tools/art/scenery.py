"""Backgrounds (12 x 10 world units, drawn at 1200 x 1000 px), their templates and catalogue;
the entering objects (interface pictures) and the background effects."""

import math
import random

from storykit import OBJECT_BOX_SCALE
from svgkit import Gradient, blob, clip_to_rect, curve, ell, glow, hgrad, line, poly, rect, shade, turn, vgrad, write_json, write_svg

BW, BH = 1200, 1000
BOX = (-600, -500, 600, 500)  # y up; the floor line of interiors lies near y = -200
FLOOR = -210


def grad(cols):
    """Top to bottom through the colours."""
    return vgrad(cols[0], cols[-1], *cols[1:-1])


# Skies by the time of day the story names.
SKIES = {
    "morning": ["#8CC3EC", "#C9E3F4", "#F8E4C8"],
    "day": ["#5AA6E6", "#98C9EF", "#DCEEFA"],
    "dusk": ["#2C2D6C", "#7E4A8A", "#E58468", "#F8C98C"],
    "night": ["#090E2C", "#161D4A", "#2A3268"],
    "mist": ["#C4CEDA", "#DDE4EC", "#F1F3F6"],
    "storm": ["#48546E", "#76839C", "#A2ADBE"],
}
CITY = {  # far buildings, near buildings, their windows (None: unlit)
    "morning": ("#B8C8DC", "#8EA3C0", None),
    "day": ("#A8C2DC", "#7A98BA", None),
    "dusk": ("#6A5688", "#3A3462", "#FFD88A"),
    "night": ("#242B5A", "#141A3C", "#F6D67A"),
    "mist": ("#D4DBE4", "#C2CAD6", None),
    "storm": ("#6E7A92", "#56627A", None),
}


def sky(kind, x=-600, y=-500, w=1200, h=1000):
    return [rect(x, y, w, h, fill=grad(SKIES[kind]))]


def stars(n, seed, x0=-590, x1=590, y0=0, y1=490):
    rnd = random.Random(seed)
    return [ell(rnd.uniform(x0, x1), rnd.uniform(y0, y1), r, r, fill="#FFFFFF", opacity=round(rnd.uniform(0.4, 0.95), 2))
            for r in (rnd.choice([1.2, 1.6, 2, 2.6]) for _ in range(n))]


def skyline(x0, x1, base, kind, seed, hmin, hmax, layer="near", wmin=50, wmax=120):
    """Buildings standing on `base` between x0 and x1 (kept inside), with lit windows at night."""
    far, near, lit = CITY[kind]
    c = far if layer == "far" else near
    rnd = random.Random(seed)
    out = []
    x = x0
    while x < x1 - 8:
        w = min(rnd.randint(wmin, wmax), x1 - x)
        h = rnd.randint(hmin, hmax)
        top = base + h
        out.append(rect(x, base, w, h, fill=c))
        roll = rnd.random()
        if roll < 0.25 and w > 40:
            out.append(rect(x + w * 0.2, top, w * 0.6, 18, fill=c))
        elif roll < 0.4:
            out.append(rect(x + w * 0.45, top, 4, 36, fill=c))
        if layer == "near":
            out.append(rect(x + w - 6, base, 6, h, fill=shade(c, 0.8)))
            if lit:
                for wy in range(int(base) + 14, int(top) - 14, 24):
                    for wx in range(int(x) + 8, int(x + w) - 14, 16):
                        if rnd.random() < 0.42:
                            out.append(rect(wx, wy, 7, 10, fill=lit, opacity=round(rnd.uniform(0.6, 1), 2)))
            else:
                for wy in range(int(base) + 14, int(top) - 14, 26):
                    out.append(rect(x + 6, wy, w - 16, 6, fill=shade(c, 1.18), opacity=0.5))
        x += w + rnd.randint(2, 12)
    return out


def city_view(x, y, w, h, kind, seed):
    """What a window looks out on: sky, two rows of towers, and the sun, moon or stars."""
    out = sky(kind, x, y, w, h)
    if kind in ("night", "dusk"):
        out += stars(int(w * h / 9000), seed, x + 4, x + w - 4, y + h * 0.5, y + h - 4)
    if kind == "night":
        out.append(ell(x + w * 0.78, y + h * 0.8, 14, 14, fill="#F4F0D8"))
    if kind == "morning":
        out.append(ell(x + w * 0.2, y + h * 0.35, 40, 40, fill=glow("#FFF4D0", 0.9, 0)))
    if kind in ("mist", "storm"):
        return out + [rect(x, y, w, h * 0.45, fill="#FFFFFF", opacity=0.35)]
    out += skyline(x, x + w, y, kind, seed, int(h * 0.25), int(h * 0.7), "far", 30, 70)
    out += skyline(x, x + w, y, kind, seed + 1, int(h * 0.1), int(h * 0.45), "near", 40, 90)
    return out


def window(x, y, w, h, view="day", frame="#FFFFFF", panes=(2, 2), curtains=None, seed=1, sill=True, spill=True):
    """A window with its view, frame, glass shine, sill and curtains; its light on the floor."""
    out = []
    if spill and view in ("morning", "day"):
        out.append(poly([(x, y), (x + w, y), (x + w * 1.5 + 60, FLOOR - 200), (x - w * 0.1 + 60, FLOOR - 200)],
                        fill=vgrad("#FFF6E0", "#FFF6E0"), opacity=0.10))
    out.append(rect(x - 14, y - 14, w + 28, h + 28, fill=shade(frame, 0.82), r=6))
    out.append(rect(x - 10, y - 10, w + 20, h + 20, fill=frame, r=4))
    out += city_view(x, y, w, h, view, seed)
    out.append(poly([(x + w * 0.1, y + h), (x + w * 0.35, y + h), (x + w * 0.05, y), (x - 0.0, y), (x, y + h * 0.2)],
                    fill="#FFFFFF", opacity=0.10))
    cols, rows = panes
    for i in range(1, cols):
        out.append(rect(x + w * i / cols - 4, y, 8, h, fill=frame))
    for j in range(1, rows):
        out.append(rect(x, y + h * j / rows - 4, w, 8, fill=frame))
    out.append(rect(x, y + h - 6, w, 6, fill=shade(frame, 0.85), opacity=0.6))
    if sill:
        out += [rect(x - 24, y - 22, w + 48, 16, fill=shade(frame, 1.05), r=4),
                rect(x - 20, y - 28, w + 40, 8, fill="#000000", opacity=0.10)]
    if curtains:
        for side in (-1, 1):
            cx = x - 34 if side < 0 else x + w + 34
            pts = [(cx - 40, y + h + 40), (cx + 40, y + h + 40), (cx + 30 - side * 10, y - 40),
                   (cx - 30 - side * 10, y - 40)]
            out.append(poly(pts, fill=hgrad(shade(curtains, 1.1), shade(curtains, 0.8), curtains, shade(curtains, 1.05))))
            for k in (-14, 8):
                out.append(line([(cx + k, y + h + 36), (cx + k - side * 8, y - 36)], stroke=shade(curtains, 0.78), width=3,
                                opacity=0.7))
        out.append(rect(x - 90, y + h + 36, w + 180, 10, fill="#8A7A6A", r=5))
    return out


def wall(c, y0=FLOOR, top=500):
    return [rect(-600, y0, 1200, top - y0, fill=vgrad(shade(c, 1.06), shade(c, 0.9)))]


def baseboard(c, y0=FLOOR):
    return [rect(-600, y0, 1200, 22, fill=c), rect(-600, y0 + 22, 1200, 5, fill="#000000", opacity=0.08)]


def floor(c, y1=FLOOR, kind="boards", seam=None):
    """The floor in perspective, darker towards the wall; boards or tiles meet at a point above."""
    out = [rect(-600, -500, 1200, y1 + 500, fill=vgrad(shade(c, 0.82), shade(c, 1.04)))]
    seam = seam or shade(c, 0.86)
    vx, vy = 0, 260
    if kind in ("boards", "tiles"):
        for i in range(-12, 13):
            xf = i * 60
            xn = xf + (xf - vx) * (y1 + 500) / (vy - y1)
            out.append(line([(xf, y1), (xn, -500)], stroke=seam, width=2.5, opacity=0.8))
        for y in (y1 - 26, y1 - 62, y1 - 112, y1 - 180, y1 - 270):
            if y > -500:
                out.append(line([(-600, y), (600, y)], stroke=seam, width=2, opacity=0.5 if kind == "boards" else 0.8))
    return out


def shadow(x, y, w, h=None, a=0.3):
    return ell(x, y, w, h or w * 0.12, fill=glow("#000000", a, 0))


def light(x, y, r, c="#FFE6A8", a=0.35, ry=None):
    return ell(x, y, r, ry or r, fill=glow(c, a, 0))


def vignette(a=0.28):
    """Darker towards the top and the bottom edge (the view's sides lie off screen). Two bands,
    not a radial fade over the whole picture: blending a full-size gradient costs the SVG
    renderer as much as the rest of a background."""
    return [rect(-600, 300, 1200, 200, fill=Gradient("linear", [(0, "#000000", a * 0.9), (1, "#000000", 0)], x1=0, y1=0, x2=0,
                                                     y2=1)),
            rect(-600, -500, 1200, 180, fill=Gradient("linear", [(0, "#000000", 0), (1, "#000000", a)], x1=0, y1=0, x2=0, y2=1))]


def plant(x, y, s=1.0, pot="#C9785A", seed=0):
    rnd = random.Random(seed + int(x))
    out = [shadow(x, y + 2, 46 * s)]
    for i in range(9):
        a = math.radians(rnd.uniform(-70, 70))
        L = rnd.uniform(90, 150) * s
        bx, by = x, y + 66 * s
        tx, ty = bx + math.sin(a) * L, by + math.cos(a) * L
        nx, ny = math.cos(a), -math.sin(a)
        wdt = rnd.uniform(16, 24) * s
        c = "#4E9A5A" if i % 2 else "#3C8248"
        out.append(blob([(bx, by), ((bx + tx) / 2 + nx * wdt, (by + ty) / 2 + ny * wdt), (tx, ty),
                         ((bx + tx) / 2 - nx * wdt * 0.6, (by + ty) / 2 - ny * wdt * 0.6)], fill=c))
        out.append(line([(bx, by), (tx * 0.9 + bx * 0.1, ty * 0.9 + by * 0.1)], stroke="#2E6A3A", width=2, opacity=0.6))
    out.append(poly([(x - 36 * s, y + 72 * s), (x + 36 * s, y + 72 * s), (x + 26 * s, y), (x - 26 * s, y)],
                    fill=hgrad(shade(pot, 1.1), shade(pot, 0.78))))
    out.append(rect(x - 40 * s, y + 64 * s, 80 * s, 12 * s, fill=shade(pot, 1.12), r=3))
    return out


def floor_lamp(x, y, h=300, c="#F4D89A", on=True):
    out = [shadow(x, y + 2, 40)]
    if on:
        out += [light(x, y + h + 30, 170, "#FFE2A0", 0.32), light(x, y + 10, 120, "#FFE2A0", 0.18, 30)]
    out += [rect(x - 3, y, 6, h, fill="#3A3A42"), ell(x, y + 4, 30, 7, fill="#2E2E36"),
            poly([(x - 48, y + h), (x + 48, y + h), (x + 30, y + h + 72), (x - 30, y + h + 72)],
                 fill=vgrad(shade(c, 1.08), shade(c, 0.86)))]
    return out


def pendant(x, y, drop=120, c="#F2C14E", glow_on=True):
    out = [line([(x, 500), (x, y + 40)], stroke="#2A2A30", width=3)]
    if glow_on:
        out.append(poly([(x - 46, y), (x + 46, y), (x + 180, y - 330), (x - 180, y - 330)],
                        fill=vgrad("#FFE8B0", "#FFE8B0"), opacity=0.10))
        out.append(light(x, y - 10, 90, "#FFE6A8", 0.45))
    out += [poly([(x - 20, y + 40), (x + 20, y + 40), (x + 52, y), (x - 52, y)], fill=vgrad(shade(c, 1.1), shade(c, 0.8))),
            ell(x, y, 52, 7, fill=shade(c, 0.7)), ell(x, y - 2, 16, 6, fill="#FFF4D0")]
    return out


def table(x, y, w=220, h=150, c="#8A5A3A", top=None, cloth=None):
    t = top or shade(c, 1.15)
    out = [shadow(x, y + 2, w * 0.6)]
    out += [rect(x - w / 2 + 16, y, 14, h - 20, fill=shade(c, 0.8)), rect(x + w / 2 - 30, y, 14, h - 20, fill=shade(c, 0.8)),
            rect(x - w / 2, y + h - 22, w, 14, fill=shade(c, 0.85)),
            rect(x - w / 2 - 6, y + h - 10, w + 12, 16, fill=vgrad(shade(t, 1.1), t), r=4)]
    if cloth:
        out += [poly([(x - w / 2 - 10, y + h + 4), (x + w / 2 + 10, y + h + 4), (x + w / 2 + 20, y + h - 70),
                      (x - w / 2 - 20, y + h - 70)], fill=vgrad(cloth, shade(cloth, 0.88))),
                rect(x - w / 2 - 12, y + h + 2, w + 24, 8, fill=shade(cloth, 1.05), r=3)]
    return out


def chair(x, y, c="#6A4A32", facing=1):
    out = [shadow(x, y + 2, 50)]
    out += [rect(x - 26, y, 7, 90, fill=shade(c, 0.8)), rect(x + 19, y, 7, 90, fill=shade(c, 0.8)),
            rect(x - 30, y + 86, 60, 12, fill=c, r=3), rect(x + facing * 22 - 4, y + 90, 8, 110, fill=shade(c, 0.9)),
            rect(x + facing * 22 - 16 if facing > 0 else x - 26, y + 160, 20, 40, fill=c, r=4)]
    return out


def sofa(x, y, w=420, c="#6E8FC4"):
    d = shade(c, 0.8)
    out = [shadow(x, y + 4, w * 0.6, 18)]
    out += [rect(x - w / 2 + 20, y - 4, 10, 14, fill="#3A2A22"), rect(x + w / 2 - 30, y - 4, 10, 14, fill="#3A2A22"),
            rect(x - w / 2, y + 70, w, 130, fill=vgrad(shade(c, 0.95), d), r=34),
            rect(x - w / 2 + 30, y + 60, w - 60, 70, fill=vgrad(shade(c, 1.1), shade(c, 0.92)), r=16),
            rect(x - w / 2 - 24, y + 6, 66, 150, fill=hgrad(shade(c, 1.08), d), r=26),
            rect(x + w / 2 - 42, y + 6, 66, 150, fill=hgrad(shade(c, 1.02), shade(c, 0.76)), r=26),
            rect(x - w / 2 + 24, y + 6, w - 48, 72, fill=vgrad(shade(c, 1.06), d), r=14),
            line([(x, y + 14), (x, y + 72)], stroke=shade(c, 0.72), width=3),
            rect(x - w / 2 + 50, y + 120, 100, 74, fill=vgrad("#F6E7C8", "#E2CBA4"), r=20),
            rect(x + w / 2 - 150, y + 116, 90, 70, fill=vgrad(shade(c, 1.3), shade(c, 1.1)), r=20)]
    return out


def shelf(x, y, w=260, rows=3, c="#8A5A3A", seed=0):
    out = [rect(x - w / 2 - 6, y - 6, w + 12, rows * 90 + 18, fill=shade(c, 0.7), r=4),
           rect(x - w / 2, y, w, rows * 90 + 6, fill=vgrad(shade(c, 0.62), shade(c, 0.5)))]
    rnd = random.Random(seed + x + y)
    for r_ in range(rows):
        yy = y + 4 + r_ * 90
        out.append(rect(x - w / 2, yy, w, 10, fill=vgrad(shade(c, 1.1), c)))
        bx = x - w / 2 + 10
        while bx < x + w / 2 - 34:
            if rnd.random() < 0.12:
                out += [ell(bx + 16, yy + 34, 16, 24, fill=hgrad("#E4E0D8", "#B8B2A8")), ell(bx + 16, yy + 58, 7, 4, fill="#9A948A")]
                bx += 38
                continue
            bw = rnd.randint(12, 22)
            bh = rnd.randint(48, 74)
            col = rnd.choice(["#C0504D", "#4F81BD", "#9BBB59", "#F2C14E", "#8064A2", "#E4E0D8", "#2E8B8B", "#D98E3A"])
            out.append(rect(bx, yy + 10, bw, bh, fill=hgrad(shade(col, 1.1), shade(col, 0.82)), r=2))
            out.append(rect(bx + 2, yy + 10 + bh * 0.7, bw - 4, 4, fill=shade(col, 1.35), opacity=0.8))
            bx += bw + 2
    return out


def picture(x, y, w, h, scene="hills", frame="#6A4A32"):
    out = [rect(x - 4, y - 10, w + 16, h + 16, fill="#000000", opacity=0.12),
           rect(x - 10, y - 10, w + 20, h + 20, fill=vgrad(shade(frame, 1.15), shade(frame, 0.85)), r=3),
           rect(x - 2, y - 2, w + 4, h + 4, fill="#F4EFE6")]
    ix, iy, iw, ih = x + 8, y + 8, w - 16, h - 16
    if scene == "hills":
        out += [rect(ix, iy, iw, ih, fill=vgrad("#BFE2F4", "#F4E6C8")),
                poly([(ix, iy), (ix, iy + ih * 0.45), (ix + iw * 0.35, iy + ih * 0.7), (ix + iw * 0.7, iy + ih * 0.4),
                      (ix + iw, iy + ih * 0.6), (ix + iw, iy)], fill="#7FB6A0"),
                poly([(ix, iy), (ix, iy + ih * 0.25), (ix + iw * 0.5, iy + ih * 0.42), (ix + iw, iy + ih * 0.2), (ix + iw, iy)],
                     fill="#5E9A82"), ell(ix + iw * 0.75, iy + ih * 0.78, ih * 0.1, ih * 0.1, fill="#F6E3A0")]
    elif scene == "abstract":
        out += [rect(ix, iy, iw, ih, fill="#F2E8DA"), ell(ix + iw * 0.35, iy + ih * 0.55, ih * 0.28, ih * 0.28, fill="#E0765A"),
                rect(ix + iw * 0.5, iy + ih * 0.15, iw * 0.35, ih * 0.5, fill="#3A6E8E"),
                line([(ix + iw * 0.1, iy + ih * 0.2), (ix + iw * 0.9, iy + ih * 0.85)], stroke="#2E2440", width=3)]
    elif scene == "plan":  # an architect's drawing
        out += [rect(ix, iy, iw, ih, fill="#2E5A8E")]
        for k in range(1, 5):
            out.append(line([(ix + iw * k / 5, iy), (ix + iw * k / 5, iy + ih)], stroke="#6E9ACE", width=1.5))
        out += [rect(ix + iw * 0.2, iy + ih * 0.2, iw * 0.6, ih * 0.5, fill=None, stroke="#FFFFFF", width=2.5),
                poly([(ix + iw * 0.2, iy + ih * 0.7), (ix + iw * 0.5, iy + ih * 0.88), (ix + iw * 0.8, iy + ih * 0.7)],
                     fill=None, stroke="#FFFFFF", width=2.5)]
    return out


def rug(x, y, w, h, c):
    return [ell(x, y, w, h, fill=Gradient("radial", [(0, shade(c, 1.1)), (0.8, c), (1, shade(c, 0.85))],
                                          cx=0.5, cy=0.5, r=0.5)),
            ell(x, y, w - 16, h - 6, fill=None, stroke=shade(c, 1.25), width=3, opacity=0.7)]


def bed(x0, x1, y, c="#9B7BD0", wood="#8A5A3A", k=1.0):
    """A bed seen from its long side, a little from above: the headboard at x0 against the wall,
    the footboard at x1, the near legs on the floor at y. The mattress's top recedes towards the
    wall; two pillows lean on the headboard and the blanket, its sheet turned down, falls over
    the near side."""
    d = 46 * k  # how far the mattress's top recedes, as seen
    rail, top = y + 34 * k, y + 120 * k  # the frame's top; the mattress's near top edge
    hb, fb = x0 + 30 * k, x1 - 24 * k  # inner faces of the head- and footboard
    lo, hi = shade(wood, 0.78), shade(wood, 1.12)
    out = [shadow((x0 + x1) / 2, y + 4, (x1 - x0) * 0.56, 26 * k)]
    # The headboard (its far post shows above the mattress behind the near one) and the legs.
    out += [rect(x0 + 10 * k, y + 20 * k, 30 * k, 290 * k + d, fill=hgrad(shade(wood, 0.9), lo), r=10 * k),
            rect(x0, y - 4 * k, 34 * k, 300 * k, fill=hgrad(hi, lo), r=12 * k),
            rect(x0 + 6 * k, y + 230 * k, 22 * k, 8 * k, fill=shade(wood, 0.65), r=4 * k),
            rect(fb + 8 * k, y - 4 * k, 16 * k, 20 * k, fill=lo, r=3 * k)]
    # The frame's side rail and the mattress: its top (receding) and its near face.
    out += [rect(hb, y + 12 * k, fb - hb, rail - y - 12 * k, fill=vgrad(hi, lo), r=5 * k),
            poly([(hb, top), (fb, top), (fb, top + d), (hb + 6 * k, top + d)], fill=vgrad("#F8F6FC", "#E6E2EE")),
            rect(hb, rail, fb - hb, top - rail, fill=vgrad("#F2EFF6", "#D8D2E2"), r=8 * k),
            line([(hb + 8 * k, rail + 14 * k), (fb - 8 * k, rail + 14 * k)], stroke="#C8C0D4", width=2 * k)]
    # Two pillows on the top, the far one a little higher, both against the headboard.
    for px, py, w in ((hb + 8 * k, top + d * 0.55, 120 * k), (hb + 4 * k, top + 6 * k, 128 * k)):
        out += [blob([(px, py), (px + w * 0.5, py - 8 * k), (px + w, py + 4 * k), (px + w - 6 * k, py + 46 * k),
                      (px + w * 0.5, py + 54 * k), (px + 4 * k, py + 50 * k)], fill=vgrad("#FFFFFF", "#E4DEEE"),
                     stroke="#CFC6DC", width=2 * k)]
    # The blanket over the rest: its top, its near side falling past the rail, the sheet turned
    # down at its head end, and soft folds.
    bx = hb + 136 * k
    out += [poly([(bx, top + d - 2 * k), (fb + 4 * k, top + d - 2 * k), (fb + 6 * k, top + 4 * k), (bx - 8 * k, top + 4 * k)],
                 fill=vgrad(shade(c, 1.12), shade(c, 0.98))),
            blob([(bx - 8 * k, top + 6 * k), (fb + 6 * k, top + 6 * k), (fb + 8 * k, rail - 14 * k), (fb - 40 * k, rail - 20 * k),
                  ((bx + fb) / 2, rail - 12 * k), (bx + 20 * k, rail - 18 * k), (bx - 10 * k, rail - 10 * k)],
                 fill=vgrad(shade(c, 0.96), shade(c, 0.78))),
            rect(bx - 14 * k, rail - 12 * k, 30 * k, top - rail + d + 8 * k, fill=hgrad("#FFFFFF", "#E0DAEA"), r=10 * k),
            curve([(bx + 60 * k, top + 30 * k), ((bx + fb) / 2, top + 16 * k), (fb - 30 * k, top + 34 * k)],
                  stroke=shade(c, 0.8), width=3 * k, opacity=0.6),
            curve([(bx + 90 * k, rail - 6 * k), (bx + 110 * k, top - 20 * k)], stroke=shade(c, 0.7), width=3 * k, opacity=0.5),
            curve([(fb - 90 * k, rail - 8 * k), (fb - 70 * k, top - 24 * k)], stroke=shade(c, 0.7), width=3 * k, opacity=0.5)]
    # The footboard, lower than the headboard, in front of the blanket's end.
    out += [rect(fb - 2 * k, y - 4 * k, 28 * k, 190 * k, fill=hgrad(hi, lo), r=10 * k)]
    return out


def counter(x0, x1, y, h, c, top="#D9B38C"):
    out = [rect(x0, y, x1 - x0, h, fill=vgrad(shade(c, 1.05), shade(c, 0.78)))]
    for k in range(int(x0) + 20, int(x1) - 60, 140):
        out.append(rect(k, y + 20, 110, h - 44, fill=None, stroke=shade(c, 0.7), width=3, r=6))
    out += [rect(x0 - 10, y + h - 4, x1 - x0 + 20, 24, fill=vgrad(shade(top, 1.1), shade(top, 0.85)), r=5),
            rect(x0, y + h - 10, x1 - x0, 8, fill="#000000", opacity=0.12)]
    return out


def desk(x, y, w=360, c="#E8E4DC", leg="#9A9AA6", monitor=True):
    out = [shadow(x, y + 2, w * 0.55), rect(x - w / 2 + 12, y, 12, 130, fill=leg), rect(x + w / 2 - 24, y, 12, 130, fill=leg),
           rect(x - w / 2, y + 126, w, 18, fill=vgrad(shade(c, 1.05), shade(c, 0.86)), r=3)]
    if monitor:
        out += [rect(x - 6, y + 144, 12, 24, fill="#3A3A44"), rect(x - 34, y + 142, 68, 6, fill="#3A3A44", r=3),
                rect(x - 80, y + 168, 160, 100, fill="#24242C", r=8),
                rect(x - 72, y + 176, 144, 84, fill=vgrad("#9CCBEF", "#5A8EC8"), r=3),
                poly([(x - 72, y + 260), (x - 20, y + 260), (x - 72, y + 200)], fill="#FFFFFF", opacity=0.15),
                rect(x + 100, y + 144, 40, 50, fill=hgrad("#F4F4F4", "#C8C8D0"), r=4),
                ell(x + 120, y + 194, 20, 5, fill="#6A4A32")]
    return out


def office_chair(x, y, c="#3A3A44"):
    """A swivel chair seen from the front: five feet on castors, the gas column, a padded seat,
    armrests and a tall rounded back."""
    seat, edge = vgrad(shade(c, 1.35), shade(c, 1.0)), shade(c, 0.7)
    out = [shadow(x, y + 2, 70, 12)]
    for dx, dy in ((-52, 4), (52, 4), (-26, 12), (26, 12), (0, -2)):  # the star base and its castors
        out += [line([(x, y + 24), (x + dx, y + dy + 8)], stroke=c, width=7), ell(x + dx, y + dy + 4, 7, 6, fill=shade(c, 0.7))]
    out += [rect(x - 5, y + 22, 10, 56, fill=hgrad(shade(c, 1.3), shade(c, 0.8)), r=3),
            rect(x - 34, y + 150, 68, 96, fill=vgrad(shade(c, 1.3), shade(c, 0.95)), r=26),  # the back
            rect(x - 26, y + 160, 52, 74, fill=None, r=20, stroke=shade(c, 1.5), width=2, opacity=0.5),
            rect(x - 6, y + 112, 12, 40, fill=shade(c, 0.8)),
            rect(x - 50, y + 74, 100, 30, fill=seat, r=14, stroke=edge, width=2),  # the seat's cushion
            ell(x, y + 100, 44, 8, fill=shade(c, 1.55), opacity=0.5),
            rect(x - 58, y + 102, 10, 34, fill=c, r=4), rect(x + 48, y + 102, 10, 34, fill=c, r=4),  # armrests
            rect(x - 64, y + 132, 22, 9, fill=shade(c, 1.2), r=4), rect(x + 42, y + 132, 22, 9, fill=shade(c, 1.2), r=4)]
    return out


def tree(x, y, s=1.0, c="#4E9A5A"):
    out = [shadow(x, y + 4, 100 * s, 14 * s),
           poly([(x - 14 * s, y), (x + 14 * s, y), (x + 8 * s, y + 150 * s), (x - 8 * s, y + 150 * s)],
                fill=hgrad("#8A6246", "#5A3A26"))]
    for dx, dy, rx, ry, f in [(-60, 140, 64, 54, 0.85), (64, 150, 66, 54, 0.9), (0, 200, 92, 80, 1.0),
                              (-40, 236, 56, 46, 1.08), (40, 240, 52, 44, 1.12)]:
        col = shade(c, f)
        out.append(ell(x + dx * s, y + dy * s, rx * s, ry * s,
                       fill=Gradient("radial", [(0, shade(col, 1.15)), (1, shade(col, 0.82))], cx=0.4, cy=0.35, r=0.7)))
    return out


BACKGROUNDS = {}


def bg(name):
    def deco(fn):
        BACKGROUNDS[name] = fn
        return fn
    return deco


@bg("cofeeny")
def _():
    """The café at eight in the morning: the shop window on the sunny street behind the tables,
    the counter with the coffee machine and pastries, menu boards, pendant lamps."""
    s = wall("#F1DFC4", -220) + [rect(-600, 250, 1200, 250, fill=vgrad("#7A4A32", "#5E3824"))]
    s += [rect(-600, 242, 1200, 12, fill="#3E2418")]
    s += window(-70, -70, 380, 270, "morning", frame="#4A2E20", panes=(3, 1), seed=5, sill=False)
    s += [rect(-80, 190, 400, 34, fill=vgrad("#E46F8A", "#C8566E")), rect(-80, 186, 400, 6, fill="#3E2418")]
    for k in range(8):  # the awning's scallops
        s.append(ell(-55 + k * 50, 190, 25, 12, fill="#C8566E"))
    for i, x in enumerate((-580, -440, 360, 500)):  # menu boards, none cut by the edge of the view
        s += [rect(x, 290, 120, 150, fill="#2A2A30", r=8), rect(x + 6, 296, 108, 138, fill=vgrad("#34343C", "#26262C"), r=5)]
        for k, yy in enumerate(range(410, 310, -24)):
            s.append(line([(x + 16, yy), (x + 16 + (80 if k % 2 else 56), yy)], stroke="#F3E3CC", width=4, opacity=0.85))
        s.append(ell(x + 96, 314, 9, 9, fill=["#E0765A", "#F2C14E", "#7FB6A0", "#E46F8A"][i % 4]))
    s += floor("#A87B55", -220) + baseboard("#6A4028", -220)
    s += counter(-600, -120, -220, 190, "#7A4A2E")
    s += [rect(-500, -30, 120, 130, fill=hgrad("#D8D8E0", "#9A9AA6"), r=12),  # the coffee machine
          rect(-490, 60, 100, 26, fill="#3A3A44", r=6), ell(-470, 72, 6, 6, fill="#E0765A"), ell(-450, 72, 6, 6, fill="#7FB6A0"),
          rect(-460, -10, 40, 12, fill="#3A3A44"), rect(-454, -30, 28, 20, fill="#FFFFFF", r=3),
          rect(-350, -30, 150, 100, fill="#FFFFFF", opacity=0.35, r=8),  # the pastry display
          rect(-350, -30, 150, 6, fill="#C9A36B"), ell(-320, -12, 18, 10, fill="#D98E3A"),
          ell(-280, -12, 18, 10, fill="#C9785A"), ell(-240, -12, 18, 10, fill="#E8C080"),
          ell(-300, 14, 16, 9, fill="#D98E3A"), ell(-260, 14, 16, 9, fill="#F2C14E"),
          rect(-180, -30, 30, 40, fill=hgrad("#FFFFFF", "#D8D8E0"), r=4)]
    s += pendant(-300, 210) + pendant(440, 210)
    s += table(130, -300, 180, 150, "#5A3A26") + chair(20, -310, "#6A4A32", -1) + chair(240, -310, "#6A4A32", 1)
    # The cup stands at the table's far left, clear of the hand of whoever stands at the right.
    s += [ell(58, -146, 20, 7, fill="#FFFFFF"), rect(49, -150, 18, 15, fill="#FFFFFF", r=3),
          ell(160, -146, 14, 5, fill="#E8E0D0")]
    s += table(460, -320, 160, 140, "#5A3A26") + plant(560, -220, 0.9, "#C9785A", 3)
    s += [*vignette(0.3)]
    return s


@bg("office")
def _():
    """Forty floors up: a glass wall on the city by day, desks, shelves and plants."""
    s = [rect(-600, -500, 1200, 1000, fill="#E6E2DA")]
    s += window(-600, -180, 1200, 640, "day", frame="#5A6270", panes=(6, 1), seed=7, sill=False, spill=False)
    s += [rect(-600, 460, 1200, 40, fill=vgrad("#F0EEEA", "#D6D2CA"))]
    for x in (-420, 0, 420):
        s += [rect(x - 90, 440, 180, 10, fill="#FFFFFF"), light(x, 440, 140, "#FFFFFF", 0.25, 40)]
    s += floor("#C9C1B4", -180, "tiles", "#B4AC9E") + [rect(-600, -190, 1200, 14, fill="#7A808C")]
    s += [poly([(-600, -180), (600, -180), (600, -300), (-600, -300)], fill="#FFFFFF", opacity=0.10)]
    s += desk(300, -330, 380) + office_chair(240, -380) + desk(-340, -300, 320, monitor=True)
    s += shelf(-40, -180, 180, 2, "#8A6A4A", 2) + plant(-560, -330, 1.2, "#E8E4DC", 1) + plant(560, -300, 1.0, "#3A3A44", 2)
    # A storage box standing on the near desk's free left end, clear of its leg and its monitor.
    bx, by = 128, -186
    s += [rect(bx - 4, by - 3, 72, 4, fill="#000000", opacity=0.14),
          rect(bx, by, 64, 50, fill=vgrad("#F2C14E", "#D9A53A"), r=3),
          rect(bx - 4, by + 46, 72, 12, fill=vgrad("#F6CF6A", "#E2B04A"), r=3), rect(bx + 20, by + 26, 24, 7, fill="#B8862E", r=3.5),
          *vignette(0.22)]
    return s


@bg("rooftop")
def _():
    """The rooftop party at dusk going to night: lanterns on strings, the lit city, a railing."""
    s = sky("dusk") + stars(36, 3, y0=220)
    s += skyline(-600, 600, -220, "dusk", 11, 200, 520, "far", 40, 90)
    s += skyline(-600, 600, -220, "night", 12, 100, 360, "near", 50, 120)
    s += [rect(-600, -500, 1200, 300, fill=vgrad("#5A5468", "#3A3648")), rect(-600, -206, 1200, 10, fill="#2E2A38")]
    for x in range(-560, 600, 90):  # the railing
        s.append(rect(x, -206, 8, 116, fill="#2A2632"))
    s += [rect(-600, -96, 1200, 10, fill="#2A2632", r=3)]
    for row, (y0, sag) in enumerate(((330, 40), (250, 30))):  # lantern strings
        pts = [(x, y0 - sag * math.sin(math.pi * (x + 600) / 400) ** 2) for x in range(-600, 601, 50)]
        s.append(curve(pts, stroke="#2A2030", width=2))
        for i, (x, y) in enumerate(pts[1:-1:2]):
            c = ["#FFB86A", "#FF8A8A", "#FFE38A", "#FFC8E0"][(i + row) % 4]
            s += [light(x, y - 16, 46, c, 0.4), ell(x, y - 16, 13, 16, fill=vgrad(shade(c, 1.15), shade(c, 0.85)))]
    # A small table by the railing between where the couple stand, with a lantern on it (the
    # roses are set down on it in the story), a chair beside it and a plant at the corner.
    s += table(0, -360, 200, 130, "#4A3A30") + chair(-150, -370, "#3A2A22", 1) + plant(440, -360, 1.0, "#5A5A66", 4)
    s += [rect(-76, -226, 24, 34, fill="#F4F0E8", r=3), light(-64, -200, 60, "#FFE38A", 0.4),
          rect(44, -230, 40, 20, fill="#C9A36B", r=4), *vignette(0.3)]
    return s


@bg("nightstreet")
def _():
    """A wet street at night: shop fronts, street lamps and their reflections, a tram stop."""
    s = sky("night") + stars(30, 5, y0=300)
    s += skyline(-600, 600, -150, "night", 21, 260, 560, "far", 50, 110)
    s += skyline(-600, 600, -150, "night", 22, 140, 420, "near", 60, 130)
    s += [rect(-600, -150, 1200, 120, fill="#1E2036")]
    for x, c in ((-520, "#F6C46A"), (-160, "#8ACFE0"), (200, "#F29BB6")):  # shop fronts
        s += [rect(x, -150, 260, 110, fill=vgrad(shade(c, 0.9), shade(c, 0.55))), rect(x, -44, 260, 16, fill="#2A2A3A"),
              light(x + 130, -100, 160, c, 0.25)]
    s += [rect(-600, -500, 1200, 350, fill=vgrad("#3A3C52", "#20212E")), rect(-600, -180, 1200, 30, fill="#55576A")]
    for x in range(-560, 600, 160):
        s.append(rect(x, -360, 80, 8, fill="#D8D4C4", opacity=0.6))
    for x in (-380, 380):
        s += [light(x, 250, 130, "#F8E39A", 0.35), ell(x, -300, 60, 120, fill=glow("#F8E39A", 0.25, 0)),
              rect(x - 6, -160, 12, 420, fill="#14141C"), rect(x - 30, 254, 60, 10, fill="#14141C", r=4),
              ell(x, 250, 22, 10, fill="#FFF0B8")]
    for x in range(-540, 600, 120):  # puddle shine
        s.append(ell(x + 30, -420 + (x % 3) * 20, 60, 6, fill="#8A8EB0", opacity=0.25))
    s += [*vignette(0.35)]
    return s


@bg("destiniroom")
def _():
    """Destiny's room in the evening: the window at dusk, a reading lamp on, the bed, a desk."""
    s = wall("#EFD2D8") + [rect(-600, -30, 1200, 10, fill="#FFFFFF", opacity=0.8)]
    s += window(-190, 30, 320, 300, "dusk", frame="#FFFFFF", curtains="#E46F8A", seed=8)
    s += floor("#B8906A") + baseboard("#F4F0EE") + rug(-40, -380, 300, 70, "#C8B0E0")
    s += bed(-400, -120, FLOOR - 70, "#9B7BD0")  # by the left wall, clear of where Destiny stands
    s += picture(300, 110, 160, 120, "hills") + picture(-540, 150, 90, 120, "abstract")
    s += [shadow(420, FLOOR + 2, 110), rect(340, FLOOR, 160, 200, fill=vgrad("#FFFFFF", "#E6E0E4"), r=6),
          rect(350, FLOOR + 100, 140, 6, fill="#D8D0D8"), ell(420, FLOOR + 150, 6, 6, fill="#C9A36B"),
          ell(420, FLOOR + 60, 6, 6, fill="#C9A36B")]
    s += [light(400, FLOOR + 260, 150, "#FFD99A", 0.4), rect(396, FLOOR + 200, 8, 60, fill="#3A3A44"),
          poly([(370, FLOOR + 260), (430, FLOOR + 260), (416, FLOOR + 300), (384, FLOOR + 300)], fill="#F6D67A")]
    s += plant(540, FLOOR, 0.9, "#F4F0EE", 5) + [light(-30, 180, 300, "#F8A878", 0.14), *vignette(0.3)]
    return s


@bg("BED")
def _():
    """Midnight in bed: the window with the moon, the duvet in the moonlight, a nightlight."""
    s = wall("#373158") + window(-150, 40, 300, 300, "night", frame="#5A5490", seed=9, sill=True, spill=False)
    s += [poly([(-150, 40), (150, 40), (260, -250), (-40, -250)], fill="#B8C0FF", opacity=0.06)]
    s += [rect(-600, -500, 1200, 330, fill=vgrad("#4A4470", "#2E2A4A"))]
    # The bed stands along the left wall, so Destiny (at the centre, awake) stands beside it, not
    # in front of the duvet.
    s += bed(-460, -60, -470, "#8A78C8", wood="#4E4266", k=1.2)
    s += [light(480, -100, 180, "#F6D67A", 0.22), rect(440, -170, 80, 16, fill="#2A2640", r=4),
          rect(474, -154, 12, 50, fill="#4A4460"), ell(480, -90, 26, 22, fill=vgrad("#FFE8A8", "#F2C14E"))]
    s += [*vignette(0.4)]
    return s


@bg("livingroom")
def _():
    """The flat's living room at seven in the morning: sun through the window, sofa, lamp."""
    s = wall("#E2ECD8") + window(-80, 40, 360, 300, "morning", curtains="#F2C14E", seed=10)
    s += floor("#B08A66") + baseboard("#F4F0E8") + rug(20, -400, 330, 70, "#C97B5A")
    s += sofa(-320, FLOOR - 10, 440, "#5FA08E") + table(140, -330, 200, 100, "#7A5236")
    s += [rect(100, -226, 30, 30, fill="#FFFFFF", r=4), ell(180, -222, 24, 8, fill="#E0765A")]
    s += floor_lamp(480, FLOOR, 300, on=False) + picture(-460, 160, 210, 140, "hills") + plant(330, FLOOR, 0.8, "#E8E4DC", 6)
    s += shelf(-560, FLOOR, 120, 3, "#C9A36B", 4)
    s += [light(100, 200, 320, "#FFF2CC", 0.18), *vignette(0.26)]
    return s


@bg("elevator")
def _():
    """A late elevator: brushed steel, a handrail, the floor display and a ceiling light."""
    s = [rect(-600, -500, 1200, 1000, fill=vgrad("#7E828C", "#5E626C"))]
    s += [rect(-420, -500, 840, 1000, fill=hgrad("#A8ACB6", "#C8CCD6", "#B4B8C2"))]
    for x in (-400, 20):
        s += [rect(x, -300, 380, 780, fill=hgrad("#C4C8D2", "#D8DCE4", "#B8BCC6"))]
        for k in range(6):
            s.append(line([(x + 30 + k * 60, -290), (x + 30 + k * 60, 470)], stroke="#FFFFFF", width=2, opacity=0.18))
    s += [rect(-20, -300, 40, 780, fill="#8A8E98"), rect(-600, -500, 1200, 210, fill=vgrad("#4E525C", "#3A3E48"))]
    s += [rect(-600, -160, 1200, 14, fill=vgrad("#E8ECF4", "#A8ACB6"), r=7)]
    s += [rect(440, 0, 100, 200, fill="#24242C", r=8)]
    for i in range(4):
        s.append(ell(490, 40 + i * 42, 12, 12, fill="#F6D67A" if i == 2 else "#7A7E88"))
    s += [rect(-200, 420, 400, 50, fill="#14141C", r=6), rect(-40, 430, 80, 30, fill="#E0765A", r=4),
          light(0, 500, 400, "#FFFFFF", 0.25, 120), *vignette(0.35)]
    return s


@bg("boutique")
def _():
    """Logan's boutique on a Thursday evening: rails of clothes, a mannequin, a mirror, the shop
    window on the lit street."""
    s = wall("#F5E4EC") + [rect(-600, 380, 1200, 120, fill=vgrad("#E87A94", "#C8566E"))]
    for i in range(8):
        x = -580 + i * 150
        s.append(poly([(x, 380), (x + 75, 330), (x + 150, 380)], fill="#FFFFFF" if i % 2 else "#F4B8C8"))
    s += window(150, -60, 210, 300, "dusk", frame="#C9A36B", panes=(1, 2), seed=12, sill=False, spill=False)
    s += floor("#E4D6CA", kind="tiles") + baseboard("#D0BEB2")
    s += [rect(-460, 120, 420, 10, fill="#9A8A80"), rect(-456, 130, 6, 60, fill="#9A8A80"), rect(-50, 130, 6, 60, fill="#9A8A80")]
    for i, c in enumerate(["#C0283A", "#3A7BD5", "#F2C14E", "#2A9D8F", "#7A4FB0", "#F29BB6"]):
        x = -440 + i * 66
        s += [curve([(x + 18, 130), (x + 25, 118), (x + 32, 130)], stroke="#6A6A70", width=3),
              blob([(x, 110), (x + 50, 110), (x + 58, -40), (x + 25, -48), (x - 8, -40)],
                   fill=hgrad(shade(c, 1.12), shade(c, 0.78)))]
    s += [shadow(-260, FLOOR + 2, 200)]
    s += [shadow(40, FLOOR + 2, 60), rect(30, FLOOR, 20, 220, fill="#6A6A70"),  # the mannequin
          blob([(-10, 240), (90, 240), (80, 160), (100, 60), (-20, 60), (0, 160)], fill=hgrad("#FFFFFF", "#D8D0D4")),
          ell(40, 270, 24, 30, fill=hgrad("#F0E6E0", "#C8B8B0"))]
    s += [rect(410, -80, 180, 440, fill="#C9A36B", r=90), rect(424, -66, 152, 412, fill=vgrad("#EAF4FA", "#BCD4E2"), r=76),
          poly([(440, 280), (478, 300), (560, -20), (522, -40)], fill="#FFFFFF", opacity=0.25)]
    s += pendant(-300, 300, c="#FFFFFF") + pendant(260, 300, c="#FFFFFF")
    s += [*vignette(0.24)]
    return s


@bg("INCAR")
def _():
    """In a car at night: the lit city through the windscreen, the dashboard and the wheel."""
    s = sky("night")
    s += skyline(-600, 600, -100, "night", 31, 120, 360, "far", 40, 90)
    s += skyline(-600, 600, -100, "night", 32, 60, 240, "near", 50, 110)
    s += [light(-260, -60, 160, "#F8E39A", 0.3), light(300, -80, 120, "#FF8A8A", 0.25)]
    s += [rect(-600, -500, 1200, 380, fill=vgrad("#2E2E36", "#18181E")),
          poly([(-600, 500), (600, 500), (600, 370), (-600, 410)], fill="#1A1A20"),
          poly([(-600, -120), (-520, 380), (-470, 380), (-556, -120)], fill="#1A1A20"),
          poly([(600, -120), (520, 380), (470, 380), (556, -120)], fill="#1A1A20")]
    # Sophia drives on the left, off the edge; the wheel shows there, and Destiny sits at the centre
    # in the passenger seat, its back and headrest behind her.
    s += [rect(-600, -130, 1200, 14, fill="#3A3A44", r=6),
          rect(-130, -140, 260, 420, fill=vgrad("#4A4450", "#2E2A34"), r=60),
          rect(-80, 300, 160, 110, fill=vgrad("#4A4450", "#34303A"), r=40),
          rect(-400, -200, 800, 60, fill=vgrad("#3A3A44", "#24242C"), r=20),
          ell(-330, -230, 150, 150, fill=None, stroke="#0E0E12", width=26), ell(-330, -230, 34, 34, fill="#24242A"),
          rect(160, -180, 90, 30, fill=vgrad("#8FD0F0", "#4A8EC8"), r=6), ell(-170, -165, 20, 12, fill="#F6A04A", opacity=0.8),
          rect(300, 300, 140, 40, fill="#3A3A44", r=10), *vignette(0.4)]
    return s


@bg("restaurant")
def _():
    """The Lantern: candlelit tables, panelled walls, two windows on the city at night."""
    s = wall("#5A2E36") + [rect(-600, 100, 1200, 6, fill="#C9A36B")]
    for x in range(-560, 600, 60):
        s.append(rect(x, -210, 30, 310, fill=hgrad("#6E3A44", "#4E262E")))
    s += window(-380, 170, 240, 250, "night", frame="#C9A36B", seed=13, sill=False, spill=False)
    s += window(140, 170, 240, 250, "night", frame="#C9A36B", seed=14, sill=False, spill=False)
    s += floor("#3A2A26", kind="boards", seam="#2A1E1A")
    for x in (-480, 480):
        s += [light(x, 440, 120, "#F6D67A", 0.35), ell(x, 440, 50, 24, fill=vgrad("#FFE8A8", "#E0A040")),
              line([(x, 500), (x, 462)], stroke="#C9A36B", width=3)]
    s += [shadow(0, FLOOR - 150, 300, 24)]
    s += [rect(-260, FLOOR - 40, 520, 20, fill="#F4F0E8"),
          poly([(-270, FLOOR - 20), (270, FLOOR - 20), (250, FLOOR - 150), (-250, FLOOR - 150)],
               fill=vgrad("#F4F0E8", "#D8D0C4")),
          rect(-10, FLOOR - 20, 20, 60, fill="#F4F0E8"), light(0, FLOOR + 70, 150, "#F6D67A", 0.35),
          ell(0, FLOOR + 70, 8, 16, fill=vgrad("#FFF4C8", "#F6B64A")),
          ell(-120, FLOOR - 18, 30, 8, fill="#FFFFFF"), ell(120, FLOOR - 18, 30, 8, fill="#FFFFFF"),
          rect(-160, FLOOR - 20, 8, 50, fill="#C8D8E0", opacity=0.7), rect(150, FLOOR - 20, 8, 50, fill="#C8D8E0", opacity=0.7)]
    s += [*vignette(0.42)]
    return s


@bg("park")
def _():
    """The park by the harbour in the evening: a warm low sun, trees, a path, a bench, lamps."""
    s = sky("dusk") + [ell(-190, 105, 130, 130, fill=glow("#FFE0A0", 0.9, 0)), ell(-190, 105, 44, 44, fill="#FFE8B8")]
    s += [rect(-600, -60, 1200, 50, fill=vgrad("#C87A7A", "#A86A80"))]  # the harbour water in the sunset
    s += [ell(-300, -60, 520, 150, fill=vgrad("#7A9A5A", "#5A7A44")), ell(320, -90, 560, 170, fill=vgrad("#6A8A4E", "#4E6E3C"))]
    s += [rect(-600, -500, 1200, 360, fill=vgrad("#6E9A56", "#4E7A3E"))]
    s += tree(-460, -160, 1.3, "#4E7A44") + tree(440, -180, 1.5, "#3E6A3A") + tree(140, -110, 0.8, "#5A8A4A")
    s += [poly([(-130, -500), (130, -500), (40, -140), (-40, -140)], fill=vgrad("#D8C498", "#C8B084"))]
    s += [shadow(330, -362, 130), rect(220, -300, 220, 16, fill="#7A4A2E", r=4), rect(220, -260, 220, 14, fill="#8A5A3A", r=4),
          rect(234, -360, 12, 70, fill="#4A3020"), rect(414, -360, 12, 70, fill="#4A3020")]
    for x in (-250, 250):
        s += [rect(x - 4, -200, 8, 220, fill="#2A2A30"), light(x, 30, 70, "#FFE6A0", 0.5), ell(x, 26, 14, 18, fill="#FFF0C0")]
    for x, y, c in [(-300, -380, "#F29BB6"), (-260, -400, "#F2C14E"), (-220, -370, "#FFFFFF"), (300, -430, "#F29BB6"),
                    (-340, -420, "#FFFFFF"), (480, -400, "#F2C14E")]:
        s.append(ell(x, y, 8, 8, fill=c))
    s += [rect(-600, -500, 1200, 1000, fill=vgrad("#FF9A6A", "#FFFFFF"), opacity=0.08), *vignette(0.3)]
    return s


@bg("beachlake")
def _():
    """The lake on a rainy Saturday: low clouds, grey hills, reeds and a wooden jetty."""
    s = sky("storm") + [ell(-200, 360, 260, 70, fill="#C8CED8", opacity=0.8), ell(260, 300, 300, 80, fill="#B0B8C6", opacity=0.8),
                        ell(0, 420, 400, 60, fill="#9AA4B4", opacity=0.7)]
    s += [poly([(-600, -60), (-300, 120), (-100, 20), (200, 160), (600, -40), (600, -100), (-600, -100)],
               fill=vgrad("#56667A", "#44546A"))]
    s += [rect(-600, -250, 1200, 170, fill=vgrad("#4E7A98", "#3A6480"))]
    for y in (-120, -160, -200, -230):
        s.append(line([(-500, y), (-300, y)], stroke="#7AA8C6", width=3, opacity=0.7))
        s.append(line([(100, y - 10), (350, y - 10)], stroke="#7AA8C6", width=3, opacity=0.7))
    s += [rect(-600, -500, 1200, 260, fill=vgrad("#CDB88E", "#B8A47A"))]
    rnd = random.Random(4)
    for _ in range(26):  # reeds
        x = rnd.uniform(-600, -250)
        h = rnd.uniform(60, 150)
        s.append(curve([(x, -250), (x + 6, -250 + h * 0.6), (x + 14, -250 + h)], stroke="#5A6A3A", width=4))
    s += [rect(180, -330, 400, 24, fill=vgrad("#9A7A5A", "#7A5A3E")), rect(200, -500, 20, 180, fill="#6A4A32"),
          rect(540, -500, 20, 180, fill="#6A4A32"), shadow(380, -340, 220, 14)]
    s += tree(-500, -260, 1.0, "#3E6A4C") + [*vignette(0.3)]
    return s


@bg("cottage")
def _():
    """The lake cottage: log walls, the fire lit, a sofa, the window white with mist."""
    s = wall("#C9A37A", -210)
    for y in range(-200, 500, 60):
        s += [rect(-600, y, 1200, 56, fill=vgrad("#D4AE84", "#B48A5E"), r=26)]
    s += window(-160, 60, 260, 260, "mist", frame="#7A5236", seed=15, spill=False) + side_window()
    s += floor("#7A5236", seam="#5E3E28") + rug(-60, -420, 320, 60, "#3E6B5A")
    s += [light(460, FLOOR + 60, 320, "#FFA050", 0.35)]
    s += [rect(330, FLOOR, 260, 320, fill=vgrad("#9A9AA2", "#6A6A72")), rect(360, FLOOR, 200, 170, fill="#1E140E", r=6),
          ell(460, FLOOR + 50, 74, 34, fill=vgrad("#FFD06A", "#F0702A")), ell(460, FLOOR + 80, 40, 56, fill=vgrad("#FFF0A0", "#F6B64A")),
          rect(410, FLOOR + 14, 100, 14, fill="#5A3A24", r=6), rect(310, FLOOR + 320, 300, 30, fill="#6A4A32", r=4),
          rect(360, FLOOR + 350, 40, 40, fill="#C0504D", r=4), rect(510, FLOOR + 350, 30, 60, fill="#4F81BD", r=4)]
    s += sofa(-330, FLOOR - 10, 380, "#A8433A") + [*vignette(0.36)]
    return s


@bg("club")
def _():
    """The Violet Room: a stage with spotlights and a mirror ball, a chequered floor, the bar."""
    s = [rect(-600, -500, 1200, 1000, fill=vgrad("#24143A", "#140A22"))]
    for x, c in [(-400, "#E24AA8"), (0, "#4AC8E2"), (400, "#A84AE2")]:
        s.append(poly([(x - 30, 500), (x + 30, 500), (x + 260, -300), (x - 260, -300)], fill=vgrad(c, c), opacity=0.16))
        s += [light(x, -300, 220, c, 0.25, 50), ell(x, 480, 30, 20, fill=c)]
    s += [rect(-600, -500, 1200, 300, fill="#2A1A3A")]
    for x in range(-600, 600, 100):
        for y in range(-500, -200, 100):
            if (x // 100 + y // 100) % 2 == 0:
                s.append(rect(x, y, 100, 100, fill="#3A2A5A"))
    s += [rect(-600, -500, 1200, 300, fill=vgrad("#000000", "#000000"), opacity=0.2)]
    s += [rect(-600, -206, 1200, 8, fill="#E24AA8"), light(0, -200, 600, "#E24AA8", 0.15, 40)]
    s += [ell(0, 380, 50, 50, fill=Gradient("radial", [(0, "#FFFFFF"), (0.6, "#B8B8D0"), (1, "#6A6A8A")], cx=0.4, cy=0.4, r=0.6))]
    for k in range(8):
        a = k * math.pi / 4
        s.append(line([(0, 380), (math.cos(a) * 44, 380 + math.sin(a) * 44)], stroke="#6A6A8A", width=1.5, opacity=0.6))
    s += [rect(-520, -200, 260, 160, fill=vgrad("#4A3A5A", "#2A1A3A")), rect(-530, -50, 280, 16, fill="#6A4A8A", r=4)]
    for k, c in enumerate(("#F2C14E", "#4AC8E2", "#E24AA8")):
        s.append(rect(-500 + k * 40, -34, 14, 40, fill=c, opacity=0.8, r=3))
    s += [*vignette(0.35)]
    return s


@bg("kitchen")
def _():
    """Emma's kitchen on a Monday morning: sun through the window over the sink, tiles, cupboards."""
    s = wall("#EAF2F0")
    for x in range(-600, 600, 50):
        for y in range(-20, 200, 50):
            s.append(rect(x + 2, y + 2, 46, 46, fill=vgrad("#E2EEEA", "#D2E2DE"), r=3))
    s += window(-120, 20, 240, 200, "morning", frame="#FFFFFF", panes=(2, 1), seed=16, sill=False, spill=False)
    s += floor("#C8B8A0", kind="tiles") + [rect(-600, FLOOR, 1200, 190, fill=vgrad("#6AAE9C", "#4E8E7E")),
                                           rect(-610, FLOOR + 190, 1220, 24, fill=vgrad("#FFFFFF", "#DCD8D0"))]
    for x in range(-560, 600, 200):
        s += [rect(x, FLOOR + 20, 180, 150, fill=vgrad("#7ABCAC", "#5E9E8E"), r=6), rect(x + 80, FLOOR + 130, 20, 8, fill="#D8D8E0")]
    s += [rect(-600, 260, 1200, 200, fill="#5FA08E")]
    for x in range(-560, 600, 200):
        if -200 < x < 100:
            continue
        s += [rect(x, 270, 180, 180, fill=vgrad("#7ABCAC", "#5E9E8E"), r=6), rect(x + 80, 280, 20, 8, fill="#D8D8E0")]
    s += [rect(-80, FLOOR + 214, 160, 16, fill="#9A9AA6"), ell(-300, FLOOR + 250, 50, 36, fill=vgrad("#F08A6A", "#C0503A")),
          rect(-330, FLOOR + 280, 60, 10, fill="#3A3A44"), rect(250, FLOOR + 214, 90, 110, fill=hgrad("#F4F4F4", "#B8B8C0"), r=8),
          rect(380, FLOOR + 214, 20, 60, fill="#C9A36B"), rect(410, FLOOR + 214, 20, 80, fill="#E0765A")]
    s += [light(0, 120, 300, "#FFF2CC", 0.2), *vignette(0.24)]
    return s


@bg("hoffice")
def _():
    """Richard's office at the top of the tower: a window wall on the day city, a big desk."""
    s = wall("#2E3A4C") + window(-560, -60, 720, 480, "day", frame="#1E2634", panes=(3, 1), seed=17, spill=True)
    s += floor("#6A4A3A", seam="#54382A") + baseboard("#1E2634") + rug(300, -400, 300, 60, "#7A2E2E")
    s += [shadow(370, FLOOR + 2, 240), rect(160, FLOOR, 420, 180, fill=vgrad("#5A3A2A", "#3A2418")),
          rect(150, FLOOR + 170, 440, 22, fill=vgrad("#7A5A44", "#5A3A2A"), r=4),
          rect(380, FLOOR + 192, 100, 70, fill="#24242C", r=6), rect(388, FLOOR + 200, 84, 54, fill=vgrad("#8FC0E8", "#4A7EB8"), r=3),
          rect(240, FLOOR + 192, 60, 10, fill="#C9A36B"), ell(540, FLOOR + 200, 14, 8, fill="#F4F0E8")]
    s += shelf(420, 80, 300, 3, "#4A3024", 6) + plant(-520, FLOOR, 1.2, "#3A3A44", 7)
    s += picture(250, 330, 120, 80, "plan", "#C9A36B") + [*vignette(0.3)]
    return s


@bg("sity")
def _():
    """The harbour site on a bright day: the city across the water, a crowd's tents and flags."""
    s = sky("day") + [ell(300, 300, 120, 120, fill=glow("#FFF6D0", 0.9, 0)), ell(300, 300, 50, 50, fill="#FFF8DC")]
    s += skyline(-600, 600, -250, "day", 41, 200, 600, "far", 50, 120)
    s += skyline(-600, 600, -300, "day", 42, 150, 420, "near", 60, 130)
    s += [rect(-600, -300, 1200, 60, fill=vgrad("#6AA8D8", "#4A88B8"))]
    s += [rect(-600, -500, 1200, 220, fill=vgrad("#8A8A94", "#6A6A74")), rect(-600, -300, 1200, 20, fill="#A8A8B2")]
    for x in range(-560, 600, 160):
        s.append(rect(x, -420, 80, 10, fill="#F4F0E8", opacity=0.7))
    for x, c in ((-420, "#E46F8A"), (-300, "#F2C14E"), (380, "#7FB6E0"), (500, "#E46F8A")):
        s += [rect(x - 2, -280, 4, 200, fill="#5A5A64"), poly([(x + 2, -84), (x + 60, -100), (x + 2, -120)], fill=c)]
    s += tree(-500, -300, 0.8, "#4E9A5A") + tree(520, -300, 0.9, "#3E8A4C") + [*vignette(0.2)]
    return s


@bg("black")
def _():
    return [rect(-600, -500, 1200, 1000, fill="#0A0A0E")]


def write_backgrounds(names):
    prefabs = []
    for name in names:
        shapes = BACKGROUNDS[name]()
        pic = f"images/backgrounds/{name}.svg"
        write_svg(pic, shapes, BOX, crop=True)
        rel = f"templates/backgrounds/{name}.json"
        write_json(rel, {"name": name, "transform": {"position": [0, 0, 0]},
                         "components": [{"type": "SpriteRenderer", "sprite": pic, "size": [12, 10],
                                         "pivot": [0.5, 0.5]}]})
        prefabs.append(rel)
    write_json("catalogs/backgrounds.json", {"type": "ScriptableObj", "Prefabs": prefabs})


# ---------------------------------------------------------------------------------------------
# Entering objects: interface pictures placed by the node (anchored position and size).
def dog():
    """A wet, happy beagle-sized dog standing side on, facing left; its paws on the bottom edge."""
    c, d, light_c = "#D9A066", "#9A6236", "#F4E2C8"
    body = hgrad(shade(c, 1.08), shade(c, 0.86))
    out = [shadow(20, 4, 150, 16, 0.35)]
    for x, k in ((-70, 0.9), (110, 0.9)):  # far legs
        out.append(blob([(x - 14, 150), (x + 14, 150), (x + 12, 20), (x + 18, 4), (x - 14, 4), (x - 12, 20)], fill=shade(c, 0.8 * k)))
    out += [blob([(230, 200), (262, 270), (250, 290), (214, 222)], fill=shade(c, 0.9)),  # the wagging tail
            blob([(-110, 180), (-60, 240), (80, 250), (200, 230), (228, 170), (200, 110), (80, 100), (-60, 110),
                  (-120, 130)], fill=body)]
    out += [blob([(-60, 130), (20, 112), (110, 120), (60, 150), (-20, 150)], fill=light_c, opacity=0.8)]
    for x in (-40, 150):  # near legs
        out += [blob([(x - 17, 170), (x + 17, 170), (x + 15, 24), (x + 24, 6), (x - 20, 2), (x - 16, 24)], fill=body),
                blob([(x - 18, 12), (x + 22, 10), (x + 24, 2), (x - 22, 0)], fill=light_c)]
    head = [(-230, 330), (-250, 296), (-246, 262), (-200, 250), (-150, 262), (-110, 230), (-90, 290), (-110, 340),
            (-170, 360)]
    out += [blob([(-150, 240), (-100, 200), (-70, 260), (-110, 300)], fill=body), blob(head, fill=body)]
    out += [blob([(-256, 282), (-246, 262), (-206, 256), (-196, 280), (-226, 300)], fill=light_c),  # the muzzle
            ell(-252, 286, 13, 10, fill="#2A1A14"), ell(-255, 290, 4, 3, fill="#FFFFFF", opacity=0.7),
            curve([(-236, 266), (-220, 260), (-206, 268)], stroke="#2A1A14", width=4),
            blob([(-224, 262), (-208, 262), (-210, 238), (-222, 238)], fill="#E46F8A"),
            ell(-190, 312, 10, 11, fill="#2A1A14"), ell(-193, 316, 3.5, 3.5, fill="#FFFFFF"),
            blob([(-150, 350), (-120, 350), (-96, 300), (-106, 220), (-130, 214), (-150, 280)],
                 fill=hgrad(shade(d, 1.1), shade(d, 0.8))),  # the ear
            blob([(-118, 244), (-92, 226), (-78, 244), (-102, 262)], fill="#C0283A"), ell(-96, 232, 9, 9, fill="#F2C14E")]
    for x, y in ((-60, 270), (40, 280), (140, 262), (-170, 380), (210, 250), (-10, 290)):  # drops of lake water
        out.append(blob([(x, y + 16), (x + 6, y + 2), (x, y - 4), (x - 6, y + 2)], fill="#BFE4F6", opacity=0.85))
    return out


def parcel():
    """A brown-paper parcel tied with string, a label in fancy ink and a wax seal, in three
    quarters view."""
    out = [shadow(0, -118, 200, 16, 0.3)]
    out += [poly([(-200, -120), (120, -150), (120, 60), (-200, 90)], fill=vgrad("#C89A62", "#A8784A")),  # front
            poly([(120, -150), (210, -100), (210, 100), (120, 60)], fill=vgrad("#A8784A", "#8A5E36")),  # side
            poly([(-200, 90), (120, 60), (210, 100), (-110, 132)], fill=vgrad("#DDB27C", "#C89A62"))]  # top
    out += [line([(-40, -135), (-40, 75)], stroke="#F4EAD8", width=9), line([(-40, 75), (50, 116)], stroke="#F4EAD8", width=9),
            line([(-200, -15), (120, -45)], stroke="#F4EAD8", width=9), line([(120, -45), (210, 0)], stroke="#F4EAD8", width=9),
            line([(-155, 111), (165, 80)], stroke="#F4EAD8", width=9)]
    out += [blob([(-8, 96), (-56, 140), (-70, 118), (-14, 94)], fill="#F4EAD8"), blob([(-8, 96), (40, 146), (56, 126), (0, 92)],
                                                                                         fill="#F4EAD8")]
    out += [poly([(-170, -105), (-70, -114), (-70, -50), (-170, -41)], fill="#FBF6EC"),
            curve([(-160, -66), (-140, -58), (-120, -72), (-100, -62), (-82, -70)], stroke="#3A2E5A", width=3.5),
            curve([(-160, -88), (-136, -84), (-110, -92), (-90, -88)], stroke="#3A2E5A", width=2.5),
            ell(60, -95, 22, 20, fill=Gradient("radial", [(0, "#E0505A"), (1, "#8E1A28")], cx=0.4, cy=0.4, r=0.6)),
            ell(60, -95, 10, 9, fill=None, stroke="#F08A8A", width=2)]
    return out


SIDE_WINDOW = (205, 10, 86, 300)  # the cottage's side window opening (background px, y up): x, y, w, h


def man_at_window():
    """The cottage's side window with a man in a long coat and hat outside, dim through the mist,
    to lie exactly over the window of the background."""
    x, y, w, h = SIDE_WINDOW
    figure = [ell(x + w * 0.52, y + 170, 20, 24, fill="#3A4250"), rect(x + w * 0.52 - 34, y + 188, 68, 10, fill="#3A4250", r=4),
              rect(x + w * 0.52 - 20, y + 196, 40, 26, fill="#3A4250", r=6),
              blob([(x + w * 0.52 - 24, y + 148), (x + w * 0.52 + 24, y + 148), (x + w * 0.52 + 52, y + 110),
                    (x + w * 0.52 + 60, y - 40), (x + w * 0.52 - 56, y - 40), (x + w * 0.52 - 50, y + 110)], fill="#3A4250"),
              ell(x + w * 0.52 - 8, y + 170, 5, 2.5, fill="#F6D67A", opacity=0.7)]
    view = city_view(x, y, w, h, "mist", 15)[:1] + figure + [rect(x, y, w, h, fill="#E8EDF2", opacity=0.35)]
    out = clip_to_rect(view, x, y, w, h)
    out += [rect(x, y + h / 2 - 4, w, 8, fill="#7A5236"), rect(x + w / 2 - 4, y, 8, h, fill="#7A5236")]
    ring = [rect(x - 14, y - 14, w + 28, 14, fill="#5E3E28"), rect(x - 14, y + h, w + 28, 14, fill="#5E3E28"),
            rect(x - 14, y, 14, h, fill="#5E3E28"), rect(x + w, y, 14, h, fill="#5E3E28")]
    return ring + [rect(x - 10, y - 10, w + 20, 10, fill="#7A5236"), rect(x - 10, y + h, w + 20, 10, fill="#7A5236"),
                   rect(x - 10, y, 10, h, fill="#7A5236"), rect(x + w, y, 10, h, fill="#7A5236")] + out


def side_window():
    """The same window empty, in the background."""
    x, y, w, h = SIDE_WINDOW
    view = city_view(x, y, w, h, "mist", 15)[:1] + [rect(x, y, w, h, fill="#E8EDF2", opacity=0.35)]
    return [rect(x - 14, y - 14, w + 28, h + 28, fill="#5E3E28"), rect(x - 10, y - 10, w + 20, h + 20, fill="#7A5236")] + view + \
        [rect(x, y + h / 2 - 4, w, 8, fill="#7A5236"), rect(x + w / 2 - 4, y, 8, h, fill="#7A5236")]


def roses():
    """A bouquet of red roses wrapped in paper with a ribbon, about half a metre long, laid on its
    side on a table: the heads to the right, the wrapping's narrow end to the left, its lower
    edge on the picture's bottom."""
    out = [poly([(-40, -250), (40, -250), (150, 60), (-150, 60)], fill=hgrad("#F7EAF0", "#E4CCD8")),  # paper behind
           poly([(-40, -250), (10, -250), (-60, 40), (-150, 60)], fill="#F2DCE6")]
    for x, y in ((-100, 80), (110, 70), (-130, 20), (130, 10)):
        out.append(blob([(x * 0.3, y - 90), (x, y), (x * 1.15, y + 30), (x * 0.8, y - 10)], fill="#3E8A4C"))
    for x, y in ((-60, 150), (70, 140), (0, 170), (-110, 100), (110, 96)):
        out.append(ell(x, y, 5, 5, fill="#FFFFFF"))
    for x, y, r in [(-70, 100, 44), (70, 96, 44), (0, 130, 46), (-36, 56, 42), (40, 52, 42), (-100, 50, 36), (100, 44, 36)]:
        out += [ell(x, y, r, r * 0.92, fill=Gradient("radial", [(0, "#E24A5A"), (0.7, "#B8243A"), (1, "#8E1A28")],
                                                        cx=0.45, cy=0.4, r=0.6)),
                curve([(x - r * 0.55, y + r * 0.1), (x - r * 0.2, y + r * 0.5), (x + r * 0.4, y + r * 0.35),
                       (x + r * 0.45, y - r * 0.1)], stroke="#7A1420", width=3.5),
                curve([(x - r * 0.3, y), (x, y + r * 0.25), (x + r * 0.2, y)], stroke="#7A1420", width=3),
                curve([(x - r * 0.7, y - r * 0.3), (x, y - r * 0.7), (x + r * 0.65, y - r * 0.35)], stroke="#8E1A28",
                      width=3, opacity=0.7)]
    out += [poly([(-40, -250), (40, -250), (110, 0), (60, 10), (0, -30), (-60, 10), (-110, 0)],
                 fill=hgrad("#FBF1F5", "#E8D2DE")),  # paper in front
            line([(-30, -240), (-80, -10)], stroke="#E4CCD8", width=3), line([(25, -240), (70, -12)], stroke="#E4CCD8", width=3),
            poly([(-46, -150), (46, -150), (42, -176), (-42, -176)], fill="#E46F8A"),
            blob([(0, -160), (-48, -120), (-56, -144), (-10, -166)], fill="#E46F8A"),
            blob([(0, -160), (44, -210), (56, -190), (10, -160)], fill="#C8566E")]
    return [shadow(0, -150, 210, 14, 0.3)] + turn(out, -90, 0, 0)


def vase():
    """The roses set down in a glass jar of water: a round jar, the wrapping gone, the heads above
    its rim and a few leaves; its base on the bottom edge."""
    out = [shadow(0, 2, 70, 10, 0.35)]
    for x, y in ((-62, 150), (66, 146), (-40, 190), (44, 186)):
        out.append(blob([(x * 0.2, y - 60), (x, y), (x * 1.2, y + 26), (x * 0.7, y - 4)], fill="#3E8A4C"))
    for x, y, r in [(-44, 170, 30), (44, 166, 30), (0, 196, 32), (-16, 150, 28), (22, 148, 28), (-66, 140, 24), (68, 136, 24)]:
        out += [ell(x, y, r, r * 0.92, fill=Gradient("radial", [(0, "#E24A5A"), (0.7, "#B8243A"), (1, "#8E1A28")],
                                                        cx=0.45, cy=0.4, r=0.6)),
                curve([(x - r * 0.55, y + r * 0.1), (x - r * 0.2, y + r * 0.5), (x + r * 0.4, y + r * 0.35),
                       (x + r * 0.45, y - r * 0.1)], stroke="#7A1420", width=3),
                curve([(x - r * 0.3, y), (x, y + r * 0.25), (x + r * 0.2, y)], stroke="#7A1420", width=2.5)]
    for x in (-14, 0, 12):  # the stems in the water
        out.append(line([(x, 120), (x * 1.6, 14)], stroke="#3E7A44", width=5, opacity=0.8))
    jar = [(-44, 8), (44, 8), (54, 40), (50, 100), (36, 122), (-36, 122), (-50, 100), (-54, 40)]
    out += [blob(jar, fill=vgrad("#DDEFF6", "#9CC6D8"), opacity=0.55),
            blob([(-50, 70), (50, 70), (52, 40), (44, 8), (-44, 8), (-52, 40)], fill="#8EC4DE", opacity=0.35),  # water
            blob(jar, fill=None, stroke="#E8F4FA", width=3),
            rect(-38, 118, 76, 10, fill="#E8F4FA", r=4, opacity=0.9),
            curve([(-36, 30), (-42, 64), (-34, 96)], stroke="#FFFFFF", width=5, opacity=0.6)]
    return out


def camera_bag():
    """Dylan's camera bag set down on the floor: a padded box bag with a flap, a front pocket, a
    lens cap clipped on and its strap arching over; its base on the bottom edge."""
    body, flap, dark = "#4A5A52", "#3A4842", "#2A332E"
    out = [shadow(0, 2, 160, 12, 0.35),
           curve([(-118, 150), (-96, 300), (0, 336), (96, 300), (118, 150)], stroke=dark, width=16),  # the strap
           curve([(-118, 150), (-96, 300), (0, 336), (96, 300), (118, 150)], stroke="#5E6E66", width=6, opacity=0.6),
           rect(-150, 0, 300, 200, fill=vgrad(shade(body, 1.12), shade(body, 0.82)), r=26),
           rect(-162, 134, 324, 82, fill=vgrad(shade(flap, 1.15), flap), r=24),
           rect(-96, 22, 192, 84, fill=vgrad(shade(body, 0.95), shade(body, 0.75)), r=16),  # the front pocket
           line([(-84, 96), (84, 96)], stroke=dark, width=3, opacity=0.7),
           rect(-20, 118, 40, 40, fill="#C9A36B", r=6), rect(-10, 128, 20, 20, fill="#8A6A3A", r=3),  # the buckle
           ell(110, 62, 26, 26, fill=vgrad("#3A3A44", "#1E1E24")), ell(110, 62, 16, 16, fill=None, stroke="#6A6A76", width=3),
           rect(-150, 112, 300, 8, fill=dark, opacity=0.5),
           curve([(-140, 14), (-150, 100), (-140, 190)], stroke="#FFFFFF", width=5, opacity=0.18)]
    return out


def open_sketchbook():
    """The parcel opened on the floor: its brown paper folded back, and on it the old sketchbook
    lying open, yellowed pages with pencil drawings of towers and a pavilion, signed "M"."""
    out = [shadow(0, 2, 240, 16, 0.3),
           poly([(-250, 10), (250, 10), (290, 90), (-290, 90)], fill=vgrad("#D7AB72", "#B88A52")),  # the paper
           poly([(-290, 90), (-250, 10), (-330, 40)], fill="#A8784A"), poly([(290, 90), (250, 10), (330, 40)], fill="#A8784A"),
           line([(-200, 40), (200, 40)], stroke="#F4EAD8", width=6, opacity=0.8)]
    pages = [poly([(-200, 40), (0, 30), (0, 180), (-190, 196)], fill=vgrad("#F6ECD2", "#E2D2AE")),
             poly([(0, 30), (200, 40), (190, 196), (0, 180)], fill=vgrad("#F3E6C8", "#DCCAA2")),
             line([(0, 30), (0, 180)], stroke="#B8A47E", width=3),
             poly([(-206, 34), (0, 24), (206, 34), (200, 40), (0, 30), (-200, 40)], fill="#6A4A32")]  # the cover's edge
    sketch = dict(stroke="#6E6A64", width=2.4, opacity=0.85)
    pages += [line([(-160, 60), (-160, 150)], **sketch), line([(-130, 58), (-130, 166)], **sketch),
              line([(-160, 150), (-130, 166)], **sketch), line([(-100, 60), (-100, 128)], **sketch),
              line([(-130, 128), (-100, 128)], **sketch), line([(-70, 58), (-70, 110)], **sketch),
              line([(-100, 110), (-40, 110)], **sketch), line([(-180, 58), (-20, 50)], **sketch),
              curve([(40, 70), (100, 150), (160, 72)], **sketch), line([(40, 70), (160, 72)], **sketch),
              line([(60, 74), (60, 100)], **sketch), line([(100, 74), (100, 118)], **sketch), line([(140, 74), (140, 100)], **sketch),
              curve([(140, 50), (150, 62), (158, 48), (166, 60), (174, 46)], stroke="#3A2E5A", width=2.6)]  # the "M"
    return out + pages


def write_entering_objects():
    prefabs = []
    # The node sizes the template's box; the picture fills the box's centre share (see
    # storykit.OBJECT_BOX_SCALE), so boxes within the authoring range show props at a believable size.
    share = 0.5 / OBJECT_BOX_SCALE
    for name, fn in (("Dog", dog), ("Cocain", parcel), ("Man", man_at_window), ("Roses", roses), ("Vase", vase),
                     ("Bag", camera_bag), ("Sketchbook", open_sketchbook)):
        pic = f"images/objects/{name.lower()}.svg"
        write_svg(pic, fn(), margin=2 if name == "Man" else 10)
        rel = f"templates/objects/{name}.json"
        write_json(rel, {"name": name,
                         "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                  "anchoredPosition": [0, 0], "sizeDelta": [600, 600]},
                         "children": [{"name": "Picture",
                                       "rect": {"anchorMin": [0.5 - share, 0.5 - share],
                                                "anchorMax": [0.5 + share, 0.5 + share], "pivot": [0.5, 0.5],
                                                "anchoredPosition": [0, 0], "sizeDelta": [0, 0]},
                                       "components": [{"type": "Image", "sprite": pic, "preserveAspect": True,
                                                       "raycastTarget": False}]}]})
        prefabs.append(rel)
    write_json("catalogs/entering_objects.json", {"type": "EnteringObjectScriptable", "Prefabs": prefabs})


# ---------------------------------------------------------------------------------------------
# Background effects: world-space layers over a background, animated by swapping pictures and
# stepping offsets (keyframes hold; they do not blend).
def rain_layer(seed):
    rnd = random.Random(seed)
    out = []
    for _ in range(90):
        x, y = rnd.uniform(-600, 600), rnd.uniform(-500, 500)
        out.append(line([(x, y), (x - 10, y - 46)], stroke="#DCE8F6", width=2.5, opacity=0.7))
    return out


def tiled_flakes(seed, period=200, n=14, r=(3, 7), color="#FFFFFF", opacity=0.9):
    rnd = random.Random(seed)
    base = [(rnd.uniform(-600, 600), rnd.uniform(0, period), rnd.uniform(*r)) for _ in range(n)]
    out = []
    for k in range(-3, 4):  # the pattern repeats every `period` px downwards, so steps loop seamlessly
        for x, y, rr in base:
            yy = y + k * period - 100
            if -500 - period <= yy <= 500 + period:
                out.append(ell(x, yy, rr, rr, fill=color, opacity=opacity))
    return out


def sparkle(x, y, s, c):
    return poly([(x, y + s), (x + s * 0.25, y + s * 0.25), (x + s, y), (x + s * 0.25, y - s * 0.25), (x, y - s),
                 (x - s * 0.25, y - s * 0.25), (x - s, y), (x - s * 0.25, y + s * 0.25)], fill=c)


def sparkle_layer(seed, c="#FFF3B0", n=18, smin=10, smax=26):
    rnd = random.Random(seed)
    return [sparkle(rnd.uniform(-560, 560), rnd.uniform(-420, 460), rnd.uniform(smin, smax), c) for _ in range(n)]


EFFECT_BOX_TALL = (-600, -700, 600, 700)


def write_effects():
    items = []
    # Rain: three pictures shown in turn.
    for i in range(3):
        write_svg(f"images/effects/rain_{i}.svg", rain_layer(10 + i), BOX, crop=True)
    frames = [{"time": round(i * 0.08, 2), "target": "Drops", "sprite": f"images/effects/rain_{i % 3}.svg"} for i in range(3)]
    write_json("animators/effect_rain.json", {"defaultState": "RAIN",
                                             "states": [{"name": "RAIN", "length": 0.24, "loop": True, "frames": frames}]})
    write_json("templates/effects/rain.json", {
        "name": "Rain", "transform": {"position": [0, 0, 0]},
        "components": [{"type": "Animator", "controller": "animators/effect_rain.json"}],
        "children": [{"name": "Drops", "components": [{"type": "SpriteRenderer", "sprite": "images/effects/rain_0.svg",
                                                      "size": [12, 10], "sortingOrder": 10}]},
                     {"name": "Mist", "components": [{"type": "SpriteRenderer", "sprite": "images/effects/mist.svg",
                                                     "size": [12, 10], "color": "#FFFFFF66", "sortingOrder": 9}]}]})
    write_svg("images/effects/mist.svg", [rect(-600, -500, 1200, 1000, fill="#AEB8C8", opacity=0.25)], BOX)
    items.append({"Template": "templates/effects/rain.json", "BackgroundName": "beachlake"})

    # Snow and petals: a tiled layer stepping down through one period, then starting again.
    for name, seed, c, r, bg_name, speed in (("snow", 20, "#FFFFFF", (3, 8), "cottage", 0.1),
                                              ("petals", 30, "#F7B8CC", (4, 8), "park", 0.1)):
        write_svg(f"images/effects/{name}.svg", tiled_flakes(seed, 200, 16, r, c), EFFECT_BOX_TALL, crop=True)
        steps = 10
        frames = [{"time": round(i * speed, 2), "target": "Layer", "offset": [round(0.05 * (i % 2), 2), -round(2.0 * i / steps, 2)]}
                  for i in range(steps)]
        write_json(f"animators/effect_{name}.json", {"defaultState": "FALL", "states": [
            {"name": "FALL", "length": round(steps * speed, 2), "loop": True, "frames": frames}]})
        write_json(f"templates/effects/{name}.json", {
            "name": name.capitalize(), "transform": {"position": [0, 0, 0]},
            "components": [{"type": "Animator", "controller": f"animators/effect_{name}.json"}],
            "children": [{"name": "Layer", "components": [{"type": "SpriteRenderer", "sprite": f"images/effects/{name}.svg",
                                                          "size": [12, 14], "sortingOrder": 10}]}]})
        items.append({"Template": f"templates/effects/{name}.json", "BackgroundName": bg_name})

    # Sparkles: two layers blinking in turn (club lights, rooftop city glitter, the dress room).
    for name, c, bgs in (("sparkles", "#FFF3B0", ["club", "rooftop"]), ("dress_sparkle", "#FFFFFF", [])):
        write_svg(f"images/effects/{name}_a.svg", sparkle_layer(40 + len(name), c), BOX, crop=True)
        write_svg(f"images/effects/{name}_b.svg", sparkle_layer(50 + len(name), c), BOX, crop=True)
        frames = [{"time": 0, "target": "A", "visible": True}, {"time": 0, "target": "B", "visible": False},
                  {"time": 0.3, "target": "A", "visible": False}, {"time": 0.3, "target": "B", "visible": True}]
        write_json(f"animators/effect_{name}.json", {"defaultState": "TWINKLE", "states": [
            {"name": "TWINKLE", "length": 0.6, "loop": True, "frames": frames}]})
        write_json(f"templates/effects/{name}.json", {
            "name": name.capitalize(), "transform": {"position": [0, 0, 0]},
            "components": [{"type": "Animator", "controller": f"animators/effect_{name}.json"}],
            "children": [{"name": "A", "components": [{"type": "SpriteRenderer", "sprite": f"images/effects/{name}_a.svg",
                                                      "size": [12, 10], "sortingOrder": 10}]},
                         {"name": "B", "components": [{"type": "SpriteRenderer", "sprite": f"images/effects/{name}_b.svg",
                                                      "size": [12, 10], "sortingOrder": 10}]}]})
        for b in bgs:
            items.append({"Template": f"templates/effects/{name}.json", "BackgroundName": b})
    write_json("catalogs/particles.json", {"type": "ParticlesScriptable", "Items": items})


def build(names=None):
    write_backgrounds(names or sorted(BACKGROUNDS))
    write_entering_objects()
    write_effects()
