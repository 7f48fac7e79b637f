"""The cast's bodies and garments as tintable part pictures (white, greys and a soft shading
gradient; the renderer's colour tints them).

Whole figures from parts: a limb that hangs from a joint over another part (the front upper
arm over the torso, the forearm over the upper arm, a sleeve over its arm) has no outline across
its near end: its end there is a filled round cap centred on the joint, and its outline runs
only down its sides and round its far end. The part it hangs from is rounded about the same
joint with a radius at least as large, so in every rotation the two outlines meet without a seam
and no line crosses the joint. Sleeves are drawn the same way in the garment's colour, their caps
matching the garment's shoulder, so a top and its sleeves read as one piece of cloth.

Coordinates: figure pixels, y up, feet at 0, one part around its own joint at (0, 0).
"""

import math

from svgkit import Gradient, blob, curve, ell, line, loop_stroke, poly

W, SH, OL, DEEP = "#FFFFFF", "#DADADA", "#8A8A8A", "#BDBDBD"  # base, shade, outline, deep fold
LW = 3

# Joints (figure px) and sizes. Arm widths: shoulder, mid upper arm, elbow, mid forearm, wrist.
SKELETONS = {
    "f": dict(neck=(0, 722), armb=(-42, 676), armf=(46, 676), hipb=(-20, 422), hipf=(21, 422), body=(0, 422),
              upper=145, fore=128, hand=(26, 58), leg=422, legw=(48, 33, 19), arm=(30, 26, 23, 22, 17),
              shoulder=16.5, waist=37, hip=56, neckw=13),
    "m": dict(neck=(0, 748), armb=(-56, 700), armf=(60, 700), hipb=(-23, 442), hipf=(24, 442), body=(0, 442),
              upper=152, fore=136, hand=(30, 64), leg=442, legw=(52, 37, 22), arm=(38, 33, 29, 28, 22),
              shoulder=20.5, waist=47, hip=52, neckw=18),
}

TOP_GROW, OVER_GROW = 3.0, 6.5  # how far a top and an over-garment stand off the skin
FAR = Gradient("linear", [(0, "#EAEAEA"), (1, "#D2D2D2")], x1=0, y1=0, x2=1, y2=0)  # the far arm, in shade


def shading(dark=0.88):
    """The soft light of a rounded part: light from the left (the side a figure faces), a
    highlight a little in from the lit edge and the shadow side turning away on the right."""
    d = "#%02X%02X%02X" % ((round(255 * dark),) * 3)
    edge = "#%02X%02X%02X" % ((round(255 * (1 - (1 - dark) * 0.35)),) * 3)
    return Gradient("linear", [(0, edge), (0.28, "#FFFFFF"), (0.5, "#FFFFFF"), (1, d)], x1=0, y1=0, x2=1, y2=0)


def arc(cx, cy, r, a0, a1, n):
    """n points on a circle from angle a0 to a1 (degrees, counter-clockwise from +x), both ends in."""
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1)))) for i in range(n)]


def open_top(sides, cap_r, fill, cap_c=(0, 0), stroke=OL, width=LW, opacity=1.0):
    """A part whose near end is a filled cap about its joint without an outline.
    sides: the outline from the right top (x > 0 at the joint) round the far end to the left top."""
    cap = arc(cap_c[0], cap_c[1], cap_r, 180, 0, 5)[1:-1]  # over the top, from left to right
    pts = list(sides) + cap
    return [blob(pts, fill=fill, opacity=opacity), loop_stroke(pts, 0, len(sides) - 1, stroke=stroke, width=width)]


def closed(pts, fill=W, stroke=OL, width=LW):
    return blob(pts, fill=fill, stroke=stroke, width=width)


def taper(length, widths, fracs=None, grow=0.0, start=0.0, stop=1.0):
    """Right and left sides of a limb hanging from (0, 0) to (0, -length) between two fractions
    of its length; widths are given at evenly spaced fractions (or at `fracs`)."""
    fracs = fracs or [i / (len(widths) - 1) for i in range(len(widths))]

    def width_at(f):
        for (f0, w0), (f1, w1) in zip(zip(fracs, widths), zip(fracs[1:], widths[1:])):
            if f <= f1 + 1e-9:
                t = 0 if f1 == f0 else (f - f0) / (f1 - f0)
                return w0 + (w1 - w0) * t
        return widths[-1]
    n = max(2, int(round((stop - start) * 6)) + 1)
    fs = [start + (stop - start) * i / (n - 1) for i in range(n)]
    right = [(width_at(f) / 2 + grow, -length * f) for f in fs]
    left = [(-width_at(f) / 2 - grow, -length * f) for f in reversed(fs)]
    return right, left


# ---------------------------------------------------------------------------------------------
# Arms.
def hand_points(w, L, y0):
    """A relaxed hand from the wrist at (0, y0) hanging down, seen from the side: the back of the
    hand on the right, the fingers together and a little curled with their tips apart, the thumb
    apart from them along the front."""
    pts = [(0.5, -0.03), (0.6, -0.2), (0.6, -0.42), (0.52, -0.6), (0.4, -0.79), (0.27, -0.92), (0.16, -0.96),
           (0.07, -0.9), (-0.01, -0.99), (-0.13, -1.0), (-0.2, -0.93), (-0.3, -0.9), (-0.36, -0.8), (-0.34, -0.64),
           (-0.4, -0.56), (-0.5, -0.66), (-0.62, -0.64), (-0.68, -0.53), (-0.6, -0.38), (-0.46, -0.2), (-0.38, -0.04)]
    return [(x * w, y0 + y * L) for x, y in pts]


def hand_lines(w, L, y0):
    """The fingers' partings, the thumb's crease and the knuckles' light."""
    return [curve([(0.07 * w, y0 - 0.89 * L), (0.09 * w, y0 - 0.76 * L), (0.14 * w, y0 - 0.62 * L)], stroke=OL, width=1.8),
            curve([(0.28 * w, y0 - 0.9 * L), (0.3 * w, y0 - 0.78 * L), (0.36 * w, y0 - 0.66 * L)], stroke=OL, width=1.6,
                  opacity=0.8),
            curve([(-0.21 * w, y0 - 0.92 * L), (-0.2 * w, y0 - 0.8 * L), (-0.14 * w, y0 - 0.66 * L)], stroke=OL, width=1.6,
                  opacity=0.8),
            curve([(-0.4 * w, y0 - 0.55 * L), (-0.3 * w, y0 - 0.42 * L), (-0.16 * w, y0 - 0.3 * L)], stroke=OL, width=1.8),
            curve([(0.44 * w, y0 - 0.3 * L), (0.46 * w, y0 - 0.48 * L), (0.4 * w, y0 - 0.62 * L)], stroke=SH, width=2.5)]


def upper_arm(g):
    """ArmF's own picture: the front upper arm, capped open at the shoulder, round at the elbow."""
    sk = SKELETONS[g]
    a, L = sk["arm"], sk["upper"]
    right, left = taper(L, [a[0], a[1], a[2]], [0, 0.45, 1])
    elbow = arc(0, -L, a[2] / 2, -20, -160, 5)[1:-1]
    return open_top(right + elbow + left, a[0] / 2 - LW / 2, shading())


def forearm(g, hand=True):
    """Fore's picture: forearm and hand in one outline, capped open at the elbow; without the
    hand, the forearm ends round at the wrist."""
    sk = SKELETONS[g]
    a, L = sk["arm"], sk["fore"]
    hw, hl = sk["hand"]
    right, left = taper(L, [a[2], a[3], a[4]], [0, 0.4, 1])
    if not hand:
        sides = right[:-1] + arc(0, -L, a[4] / 2, -10, -170, 5) + left[1:]
        return open_top(sides, a[2] / 2 - LW / 2, shading())
    sides = right[:-1] + hand_points(hw, hl, -L) + left[1:]
    return open_top(sides, a[2] / 2 - LW / 2, shading()) + hand_lines(hw, hl, -L)


def back_arm(g):
    """ArmB: the far arm in one piece, hanging behind the torso (its top hidden there)."""
    sk = SKELETONS[g]
    a = sk["arm"]
    L = sk["upper"] + sk["fore"]
    hw, hl = sk["hand"]
    right, left = taper(L, [a[0], a[1], a[2], a[4]], [0, 0.3, 0.52, 1])
    top = arc(0, 0, a[0] / 2, 20, 160, 4)[1:-1]
    pts = right[:-1] + hand_points(hw, hl, -L) + left[1:] + top
    return [blob(pts, fill=FAR, stroke=OL, width=LW)] + hand_lines(hw, hl, -L)


def sleeve(g, kind, which, grow):
    """A sleeve in the garment's colour over its arm. which: "upper" (ArmF), "cuff" (the long
    sleeve on the forearm), "back" (ArmB, one straight piece)."""
    sk = SKELETONS[g]
    a = sk["arm"]
    up, fo = sk["upper"], sk["fore"]
    fold = dict(stroke=DEEP, width=2.5)
    if which == "upper":
        if kind == "short":
            right, left = taper(up, [a[0], a[1] + 1, a[1] + 3], [0, 0.3, 0.5], grow, 0, 0.5)
            right[-1] = (right[-1][0] + 2, right[-1][1] - 2)
            left[0] = (left[0][0] - 2, left[0][1] + 2)
            out = open_top(right + left, a[0] / 2 + grow - LW / 2, shading())
            return out + [curve([(a[1] / 2 - 2, -up * 0.2), (a[1] / 2 - 1, -up * 0.34), (a[1] / 2 + 2, -up * 0.44)], **fold)]
        right, left = taper(up, [a[0], a[1], a[2]], [0, 0.45, 1], grow)
        elbow = arc(0, -up, a[2] / 2 + grow, -20, -160, 5)[1:-1]
        out = open_top(right + elbow + left, a[0] / 2 + grow - LW / 2, shading())
        return out + [curve([(a[1] / 2 - 3, -up * 0.55), (a[1] / 2 - 6, -up * 0.72), (a[1] / 2 - 3, -up * 0.86)], **fold)]
    if which == "cuff":
        right, left = taper(fo, [a[2], a[3], a[4] + 2], [0, 0.4, 1], grow, 0, 0.9)
        right[-1] = (right[-1][0] + 1, right[-1][1])
        left[0] = (left[0][0] - 1, left[0][1])
        out = open_top(right + left, a[2] / 2 + grow - LW / 2, shading())
        y = -fo * 0.8
        return out + [line([(-(a[4] / 2 + grow + 1.5), y), (a[4] / 2 + grow + 1.5, y)], stroke=DEEP, width=3),
                      curve([(-4, -fo * 0.25), (-7, -fo * 0.4), (-5, -fo * 0.52)], **fold)]
    if which == "back":
        total = up + fo
        stop = 0.25 if kind == "short" else 0.9
        right, left = taper(total, [a[0], a[1], a[2], a[4] + 2], [0, 0.3, 0.52, 1], grow, 0, stop)
        top = arc(0, 0, a[0] / 2 + grow, 20, 160, 4)[1:-1]
        out = [blob(right + left + top, fill=FAR, stroke=OL, width=LW)]
        if kind == "long":
            y = -total * 0.84
            out.append(line([(left[0][0] + 1, y), (right[-1][0] - 1, y)], stroke=DEEP, width=3))
        return out
    raise ValueError((kind, which))


# ---------------------------------------------------------------------------------------------
# Legs and feet. A leg hangs from its hip joint; its top is always under the torso or a garment.
def leg_sides(g, grow=0.0, stop=1.0):
    sk = SKELETONS[g]
    wt, wm, we = sk["legw"]
    return taper(sk["leg"], [wt, wt * 0.93, wm, wm * 0.86, we, we], [0, 0.25, 0.5, 0.66, 0.92, 1], grow, 0, stop)


def leg(g):
    sk = SKELETONS[g]
    L = sk["leg"]
    we = sk["legw"][2]
    right, left = leg_sides(g, 0, 0.97)
    foot = [(we / 2 + 2, -L + 6), (we / 2, -L + 1), (-we / 2 - 20, -L + 1), (-we / 2 - 25, -L + 6),
            (-we / 2 - 12, -L + 15)]
    top = arc(0, 0, sk["legw"][0] / 2, 20, 160, 4)[1:-1]
    pts = right + foot + left[1:] + top
    return [closed(pts, fill=shading(0.86))]


def leg_garment(kind, g):
    sk = SKELETONS[g]
    L = sk["leg"]
    wt, wm, we = sk["legw"]
    top = arc(0, 0, wt / 2 + 4, 20, 160, 4)[1:-1]
    fold = dict(stroke=DEEP, width=2.5)
    if kind in ("pants", "jeans", "joggers", "pyjama"):
        loose = {"pants": 4, "jeans": 3, "joggers": 5, "pyjama": 6}[kind]
        stop = {"pants": 0.95, "jeans": 0.94, "joggers": 0.9, "pyjama": 0.93}[kind]
        right, left = taper(L, [wt, wt * 0.95, wm + loose, wm + loose * 1.5, we + loose * 2],
                            [0, 0.25, 0.5, 0.7, 1], loose / 2 + 2, 0, stop)
        right[-1] = (right[-1][0] + 1, right[-1][1] - 2)
        left[0] = (left[0][0] - 1, left[0][1] - 2)
        out = [closed(right + left + top, fill=shading(0.84))]
        if kind == "pants":
            out.append(line([(3, -40), (1, -L * 0.9)], stroke=SH, width=3))
        if kind == "jeans":
            out += [line([(wt / 2 - 2, -30), (we / 2 + 2, -L * 0.9)], stroke=OL, width=1.5, opacity=0.6),
                    curve([(-wm / 2 - 2, -L * 0.46), (-2, -L * 0.49), (wm / 2, -L * 0.47)], **fold),
                    line([(left[0][0] + 2, -L * stop + 9), (right[-1][0] - 2, -L * stop + 9)], stroke=SH, width=4)]
        if kind == "joggers":
            y = -L * stop
            out.append(closed([(we / 2 + 8, y + 16), (we / 2 + 8, y - 1), (-we / 2 - 8, y - 1), (-we / 2 - 8, y + 16)],
                              fill=SH, width=2))
            out.append(curve([(-wm / 2, -L * 0.56), (0, -L * 0.6), (wm / 2 + 2, -L * 0.55)], **fold))
        if kind == "pyjama":
            for f in (0.12, 0.27, 0.42, 0.57, 0.72, 0.86):
                w2 = (wt + (we - wt) * f) / 2 + loose
                out.append(line([(-w2 + 2, -L * f), (w2 - 2, -L * f)], stroke=SH, width=9))
        return out
    if kind == "leggings":
        right, left = leg_sides(g, 1.0, 0.9)
        return [closed(right + left + top, fill=shading(0.8))]
    if kind == "tights":
        right, left = leg_sides(g, 0.6, 0.97)
        return [blob(right + left + top, fill=W, opacity=0.5)]
    raise ValueError(kind)


def shoe(kind, g):
    sk = SKELETONS[g]
    L, we = sk["leg"], sk["legw"][2]
    b, h = -L, we / 2
    fill = shading(0.85)
    if kind == "sneaker":
        pts = [(h + 5, b + 32), (h + 6, b + 2), (-h - 26, b), (-h - 32, b + 10), (-h - 22, b + 24), (-h - 4, b + 34)]
        return [closed(pts, fill=fill), line([(h + 5, b + 7), (-h - 31, b + 7)], stroke=SH, width=5),
                curve([(-h - 4, b + 30), (-h - 10, b + 22), (-h - 16, b + 18)], stroke=OL, width=2)]
    if kind == "heel":
        pts = [(h + 3, b + 30), (h + 4, b + 12), (h + 1, b), (-h - 4, b + 4), (-h - 26, b), (-h - 29, b + 7),
               (-h - 10, b + 20)]
        return [closed(pts, fill=fill), poly([(h - 2, b + 12), (h + 4, b + 12), (h + 3, b - 1), (h, b - 1)], fill=OL)]
    if kind == "flat":
        pts = [(h + 3, b + 17), (h + 4, b + 2), (-h - 25, b), (-h - 29, b + 8), (-h - 8, b + 16)]
        return [closed(pts, fill=fill), ell(-h - 14, b + 11, 4, 3, fill=SH)]
    if kind == "boot":
        pts = [(h + 6, b + 152), (h + 7, b + 30), (h + 7, b + 2), (-h - 26, b), (-h - 32, b + 12),
               (-h - 12, b + 34), (-h - 6, b + 152)]
        return [closed(pts, fill=fill), line([(-h - 6, b + 140), (h + 6, b + 140)], stroke=SH, width=5),
                line([(-h - 30, b + 4), (h + 7, b + 4)], stroke=OL, width=3)]
    if kind == "oxford":
        pts = [(h + 5, b + 26), (h + 6, b + 2), (-h - 28, b), (-h - 33, b + 10), (-h - 12, b + 26)]
        return [closed(pts, fill=fill), line([(h + 6, b + 4), (-h - 31, b + 4)], stroke=OL, width=3),
                curve([(-h - 6, b + 24), (-h - 12, b + 16)], stroke=SH, width=3)]
    if kind == "slipper":
        pts = [(h + 5, b + 20), (h + 6, b + 2), (-h - 26, b), (-h - 31, b + 12), (-h - 12, b + 22)]
        return [closed(pts, fill=fill), ell(-h - 16, b + 16, 9, 6, fill=SH)]
    raise ValueError(kind)


# ---------------------------------------------------------------------------------------------
# Torso and garments, in the body joint's space (hip centre at (0, 0)).
def joints(g):
    sk = SKELETONS[g]
    bx, by = sk["body"]
    rel = lambda p: (p[0] - bx, p[1] - by)  # noqa: E731
    return sk, rel(sk["neck"]), rel(sk["armf"]), rel(sk["armb"])


def torso_parts(g, grow=0.0, low=None, flare=0.0):
    """The torso's outline in pieces, counter-clockwise from the right of the neck: "neck_r",
    "right" (shoulder, side, hip, hem), "left" and "neck_l". grow stands a garment off the
    skin; low: the hem's height (None: the torso's own rounded bottom); flare widens the hem."""
    sk, neck, af, ab = joints(g)
    f = g == "f"
    R = sk["shoulder"] + grow
    nw = sk["neckw"]
    wa, hp = sk["waist"] + grow, sk["hip"] + grow
    top, sy = neck[1], af[1]
    right_sh = arc(af[0], af[1], R, 95, -25, 5)
    left_sh = arc(ab[0], ab[1], R + 1.5, 205, 85, 5)
    body_r = [(af[0] + 8 + grow, sy - 40), (wa + 11, sy - 76)] if f else [(af[0] + 6 + grow, sy - 44), (wa + 11, sy - 90)]
    waist_y = 112 if f else 118
    hips_r = [(wa, waist_y), (hp - 10, 62), (hp - 1, 20)]
    if low is not None:  # a short hem ends the side above the hips, with no corner turning back up
        hips_r = [q for q in hips_r if q[1] > low + 12]
    hips_l = [(-x, y) for x, y in reversed(hips_r)]
    body_l = [(-x - (4 if f else 0), y) for x, y in reversed(body_r)]
    if f:  # the bust on the side she faces
        body_l[0] = (body_l[0][0] - 5, body_l[0][1] + 8)
    hem = hp - 1 + flare
    if low is None:
        bottom_r, bottom_l = [(hem, -18), (hem * 0.6, -36)], [(-hem * 0.6, -36), (-hem, -18)]
    else:
        bottom_r, bottom_l = [(hem + 1, low + 4), (hem * 0.5, low)], [(-hem * 0.5, low), (-hem - 1, low + 4)]
    neck_r = [(nw + grow, top + 30), (nw + grow, top - 6), (nw + 5 + grow, top - 20), (nw + 18 + grow, top - 29)]
    return dict(neck_r=neck_r, right=right_sh + body_r + hips_r + bottom_r, left=bottom_l + hips_l + body_l + left_sh,
                neck_l=[(-x, y) for x, y in reversed(neck_r)])


def side_x(pts, y):
    """Where an outline's side (a point list running down one side) crosses the height y: the
    crossing farthest from the middle."""
    xs = [x0 + (x1 - x0) * (y - y0) / (y1 - y0) for (x0, y0), (x1, y1) in zip(pts, pts[1:])
          if y0 != y1 and min(y0, y1) <= y <= max(y0, y1)]
    return max(xs, key=abs)


def torso_outline(g, grow=0.0, low=None, flare=0.0):
    p = torso_parts(g, grow, low, flare)
    return p["neck_r"] + p["right"] + p["left"] + p["neck_l"]


NECK_DEPTH = {"crew": 16, "scoop": 40, "v": 80, "collar": 12, "hood": 10}


def top_loop(g, grow, low, neck, flare=0.0):
    """A garment's outline with its neckline cut in below the neck."""
    sk, nk, af, ab = joints(g)
    p = torso_parts(g, grow, low, flare)
    nw = sk["neckw"] + grow + 3
    y = nk[1] - 20
    d = NECK_DEPTH[neck]
    dip = [(-nw * 0.7, y - d * 0.7), (0, y - d), (nw * 0.7, y - d * 0.7)]
    return [(nw, y)] + p["right"] + p["left"] + [(-nw, y)] + dip


def torso(g):
    pts = torso_outline(g)
    sk, neck, af, ab = joints(g)
    nw = sk["neckw"]
    out = [closed(pts, fill=shading(0.86))]
    out += [blob([(-nw + 2, neck[1] + 4), (nw - 2, neck[1] + 4), (nw - 3, neck[1] - 14), (0, neck[1] - 22),
                   (-nw + 3, neck[1] - 14)], fill="#E6E6E6"),
            curve([(-nw - 14, neck[1] - 40), (-6, neck[1] - 46)], stroke=SH, width=2.5),
            curve([(nw + 14, neck[1] - 40), (6, neck[1] - 46)], stroke=SH, width=2.5)]
    return out


def strap_loop(g, grow, low, flare=0.0, strap=8):
    """A sleeveless top with shoulder straps: the body up to the bust, straps over the shoulders."""
    sk, nk, af, ab = joints(g)
    wa, hp = sk["waist"] + grow, sk["hip"] + grow
    f = g == "f"
    sy = af[1]
    hem = hp - 1 + flare
    cup = sy - 44
    right = [(af[0] - 10, sy + 14), (af[0] - 10 - strap, sy + 14), (af[0] - 20, cup + 14), (18, cup + 2), (0, cup - 4),
             (-18, cup + 2), (ab[0] + 12, cup + 14), (ab[0] + 8 + strap, sy + 14), (ab[0] + 8, sy + 14),
             (ab[0] - 2, cup + 10), (-af[0] - 10 - (6 if f else 0), sy - 60), (-wa - 1, sy - 120), (-wa, 110)]
    if low < 58:  # down over the hips to the hem
        bottom = [(-(hp - 9), 58), (-(hp - 1), 20), (-hem - 1, low + 4), (-hem * 0.5, low), (hem * 0.5, low),
                  (hem + 1, low + 4), (hp - 1, 20), (hp - 9, 58)]
    else:  # a bodice ending at the waist, where a dress's skirt takes over
        bottom = [(-wa - 1, low + 4), (-wa * 0.5, low), (wa * 0.5, low), (wa + 1, low + 4)]
    return right + bottom + [(wa, 110), (wa + 1, sy - 120), (af[0] + 6 + grow, sy - 56), (af[0] + 2, cup + 12)]


def garment_top(kind, g):
    sk, nk, af, ab = joints(g)
    s = 1.0 if g == "f" else 1.15
    base = dict(stroke=OL, width=LW)
    fold = dict(stroke=DEEP, width=2.5)
    long_top = kind in ("sweater", "hoodie", "knit")
    low = -30 if long_top else (100 if kind == "dresstop" else -12)  # a dress's bodice meets its skirt at the waist
    if kind in ("tank", "sequin", "dresstop"):
        pts = strap_loop(g, TOP_GROW, low)
        out = [blob(pts, fill=shading(0.85), **base)]
    else:
        neck = {"tee": "crew", "blouse": "v", "sweater": "crew", "hoodie": "hood", "pyjama": "v", "shirt": "collar",
                "knit": "crew"}[kind]
        pts = top_loop(g, TOP_GROW + (2 if long_top else 0), low, neck, 2 if long_top else 0)
        out = [blob(pts, fill=shading(0.85), **base)]
    # Folds and light: under the bust, at the waist, beside the arm.
    out += [curve([(-30 * s, af[1] - 90), (-22 * s, af[1] - 120), (-26 * s, af[1] - 160)], **fold),
            curve([(26 * s, 40), (20 * s, 14), (24 * s, -6)], **fold)]
    y_neck = nk[1] - 22
    if kind == "blouse":
        out += [poly([(-16 * s, y_neck + 4), (0, y_neck - 70), (16 * s, y_neck + 4), (6, y_neck - 4), (0, y_neck - 40),
                       (-6, y_neck - 4)], fill=SH, stroke=OL, width=2)]
        out += [ell(0, y, 3, 3, fill=OL) for y in (y_neck - 100, y_neck - 140, y_neck - 180)]
    if kind == "shirt":
        out += [poly([(-18 * s, y_neck + 6), (-4, y_neck - 26), (-20 * s, y_neck - 14)], fill=SH, stroke=OL, width=2),
                poly([(18 * s, y_neck + 6), (4, y_neck - 26), (20 * s, y_neck - 14)], fill=SH, stroke=OL, width=2),
                line([(0, y_neck - 26), (0, low + 4)], stroke=OL, width=2)]
        out += [ell(3, y, 2.5, 2.5, fill=OL) for y in (y_neck - 60, y_neck - 110, y_neck - 160, y_neck - 210)]
    if long_top:
        out += [line([(-(sk["hip"] + 6), low + 14), (sk["hip"] + 6, low + 14)], stroke=DEEP, width=3)]
    if kind == "knit":
        for x in (-26, 0, 26):
            out.append(curve([(x, y_neck - 30), (x + 5, y_neck - 80), (x, y_neck - 130), (x + 5, y_neck - 180),
                              (x, low + 20)], stroke=SH, width=4))
    if kind == "hoodie":
        out += [blob([(-26 * s, y_neck + 10), (-36 * s, y_neck - 10), (0, y_neck - 30), (36 * s, y_neck - 10),
                      (26 * s, y_neck + 10), (0, y_neck - 8)], fill=SH, stroke=OL, width=2),
                blob([(-34, 70), (34, 70), (40, 16), (-40, 16)], fill=SH, stroke=OL, width=2),
                line([(-8, y_neck - 20), (-10, y_neck - 70)], stroke=OL, width=2),
                line([(8, y_neck - 20), (10, y_neck - 70)], stroke=OL, width=2)]
    if kind == "pyjama":
        for y in range(int(y_neck - 96), low, -32):
            out.append(line([(-50 * s, y), (50 * s, y)], stroke=SH, width=9))
        out += [line([(0, y_neck - 50), (0, low + 2)], stroke=OL, width=2)]
        out += [ell(4, y, 3, 3, fill=OL) for y in (y_neck - 70, y_neck - 120, y_neck - 170)]
    if kind == "sequin":
        for i, (x, y) in enumerate([(-30, 180), (0, 170), (28, 186), (-20, 130), (14, 120), (-36, 80), (30, 70),
                                    (0, 90), (-14, 30), (22, 20), (-40, 10), (40, 40), (8, 150), (-8, 56)]):
            out.append(ell(x, y * (nk[1] / 282), 5, 5, fill=SH if i % 2 else "#FFFFFF", stroke=OL, width=1.5))
    return out


def garment_bottom(kind, g):
    """Below the waist: trousers' seat, shorts and skirts, in the body joint's space."""
    sk, nk, af, ab = joints(g)
    hp = sk["hip"]
    wa = sk["waist"]
    fold = dict(stroke=DEEP, width=3)
    fill = shading(0.84)
    base = dict(stroke=OL, width=LW)
    # The waist's corners are held by points beside and just below each, so the smooth outline
    # turns there instead of bulging out past a top's sides above the hips; the sides run a
    # little inside a top's down to the hips.
    top = [(wa, 112), (wa - 8, 113), (-wa + 8, 113), (-wa, 112), (-wa + 1, 104)]
    corner = [(wa - 1, 104)]
    if kind == "hips":  # trousers from the waist to the tops of the legs, seen from the front
        pts = top + [(-hp + 9, 60), (-hp - 2, 10), (-hp - 2, -40), (-hp + 4, -70),
               (-20, -72), (-4, -60), (0, -56), (4, -60), (20, -72), (hp - 4, -70), (hp + 2, -40), (hp + 2, 10), (hp - 9, 60)] + corner
        # The outline runs down the hips and along the waist; the legs go on below without a seam.
        return [blob(pts, fill=fill), loop_stroke(pts, 14, 8, stroke=OL, width=LW),
                line([(-wa - 1, 98), (wa + 1, 98)], stroke=SH, width=3),
                line([(0, 98), (0, -54)], stroke=OL, width=1.6),
                curve([(9, 96), (10, 20), (9, -34), (1, -50)], stroke=DEEP, width=2),
                ell(0, 105, 3.5, 3.5, fill=SH, stroke=OL, width=1.5),
                curve([(-wa + 6, 110), (-wa - 3, 86), (-hp + 9, 64)], stroke=OL, width=1.6),
                curve([(wa - 6, 110), (wa + 3, 86), (hp - 9, 64)], stroke=OL, width=1.6)]
    if kind == "shorts":
        pts = top + [(-hp + 9, 60), (-hp - 3, 10), (-hp - 8, -60), (-hp - 10, -104), (-6, -104), (0, -58), (6, -104),
                     (hp + 10, -104), (hp + 8, -60), (hp + 3, 10), (hp - 9, 60)] + corner
        return [blob(pts, fill=fill, **base), line([(-hp - 9, -92), (-6, -92)], stroke=SH, width=4),
                line([(6, -92), (hp + 9, -92)], stroke=SH, width=4), curve([(-hp + 4, 96), (0, 90), (hp - 4, 96)],
                                                                            stroke=SH, width=4)]
    if kind == "skirt":
        pts = top + [(-hp + 9, 60), (-hp - 6, -20), (-hp - 22, -120), (-hp - 30, -166), (0, -174), (hp + 30, -166),
                     (hp + 22, -120), (hp + 6, -20), (hp - 9, 60)] + corner
        return [blob(pts, fill=fill, **base), curve([(-20, 40), (-30, -60), (-36, -160)], **fold),
                curve([(24, 30), (34, -80), (40, -160)], **fold)]
    if kind == "pencil":
        pts = top + [(-hp + 9, 60), (-hp - 3, -20), (-hp - 2, -120), (-hp + 4, -228), (0, -232), (hp - 4, -228),
                     (hp + 2, -120), (hp + 3, -20), (hp - 9, 60)] + corner
        return [blob(pts, fill=fill, **base), line([(10, -170), (10, -228)], stroke=OL, width=2),
                curve([(-24, 0), (-18, -80), (-22, -160)], **fold)]
    if kind == "flare":
        # The far side (towards the back arm) is seen foreshortened, so the back hand shows beside it.
        pts = top + [(-hp + 9, 60), (-hp - 4, -40), (-hp - 24, -150), (-hp - 38, -206), (-26, -216), (0, -210),
                     (30, -216), (hp + 52, -206), (hp + 40, -150), (hp + 16, -40), (hp - 9, 60)] + corner
        return [blob(pts, fill=fill, **base), curve([(-20, 20), (-34, -110), (-44, -204)], **fold),
                curve([(20, 20), (30, -110), (40, -204)], **fold), curve([(0, 10), (0, -120), (2, -206)], **fold)]
    if kind == "gown":
        b = -sk["body"][1] + 4  # a little above the floor
        pts = top + [(-hp + 9, 60), (-hp - 8, -80), (-hp - 40, -280), (-hp - 74, b + 6), (-40, b), (0, b + 4),
                     (40, b), (hp + 64, b + 6), (hp + 34, -280), (hp + 8, -80), (hp - 9, 60)] + corner
        return [blob(pts, fill=fill, **base), curve([(-20, 0), (-40, -220), (-58, b + 10)], **fold),
                curve([(24, -20), (36, -230), (48, b + 10)], **fold), curve([(hp - 8, -200), (hp + 14, b + 10)], stroke=OL,
                                                                             width=2)]
    if kind == "coat":  # a long coat's skirt under its over-garment
        pts = [(wa + 10, 140), (-wa - 10, 140), (-hp - 8, 40), (-hp - 16, -120), (-hp - 22, -316), (-4, -322),
               (0, -220), (4, -322), (hp + 22, -316), (hp + 16, -120), (hp + 8, 40)]
        return [blob(pts, fill=fill, **base), line([(0, 140), (0, -220)], stroke=OL, width=2),
                curve([(-30, -60), (-36, -200), (-40, -310)], **fold)]
    raise ValueError(kind)


def garment_over(kind, g):
    """Over-garments: open jackets and coats (two front panels round the torso), an apron, a belt
    and a tie."""
    sk, nk, af, ab = joints(g)
    s = 1.0 if g == "f" else 1.15
    base = dict(stroke=OL, width=LW)
    fill = shading(0.82)
    fold = dict(stroke=DEEP, width=2.5)
    if kind in ("blazer", "jacket", "suit", "leather", "cardigan", "coattop", "denim"):
        # A coat's top reaches over the top of its skirt (drawn under the top), so no top shows between.
        low = {"blazer": -34, "jacket": 30, "suit": -44, "leather": 18, "cardigan": -24, "coattop": -40, "denim": 34}[kind]
        gap = 12 if kind in ("blazer", "suit", "coattop") else 20
        p = torso_parts(g, OVER_GROW, low, 4)
        nw = sk["neckw"] + OVER_GROW + 2
        lap = nk[1] - 120 if kind in ("blazer", "suit", "coattop") else nk[1] - 40
        r_panel = [(nw, nk[1] - 18)] + p["right"] + [(gap, low), (gap + 2, lap - 20), (nw - 2, nk[1] - 40)]
        l_panel = [(-gap, low)] + p["left"] + [(-nw, nk[1] - 18), (-nw + 2, nk[1] - 40), (-gap - 2, lap - 20)]
        out = [blob(r_panel, fill=fill, **base), blob(l_panel, fill=fill, **base)]
        if kind in ("blazer", "suit", "coattop"):
            out += [blob([(nw, nk[1] - 16), (nw + 18 * s, nk[1] - 40), (gap + 10, lap), (gap + 2, lap - 14),
                          (nw - 2, nk[1] - 40)], fill=SH, stroke=OL, width=2),
                    blob([(-nw, nk[1] - 16), (-nw - 18 * s, nk[1] - 40), (-gap - 10, lap), (-gap - 2, lap - 14),
                          (-nw + 2, nk[1] - 40)], fill=SH, stroke=OL, width=2),
                    ell(gap + 8, lap - 60, 4, 4, fill=OL), ell(gap + 8, lap - 110, 4, 4, fill=OL)]
        if kind in ("denim", "jacket", "leather"):
            # The yoke seam and the waistband end inside the panels' outlines, never past their sides.
            y, band = nk[1] - 100, low + 14
            out += [line([(side_x(p["right"], y) - 4, y), (gap, y)], stroke=OL, width=2),
                    line([(side_x(p["left"], y) + 4, y), (-gap, y)], stroke=OL, width=2),
                    blob([(-44, y - 10), (-26, y - 10), (-26, y - 38), (-44, y - 38)], fill=SH, stroke=OL, width=2),
                    blob([(26, y - 10), (44, y - 10), (44, y - 38), (26, y - 38)], fill=SH, stroke=OL, width=2),
                    line([(side_x(p["left"], band) + 6, band), (-gap - 3, band)], stroke=SH, width=5, cap="butt"),
                    line([(gap + 3, band), (side_x(p["right"], band) - 6, band)], stroke=SH, width=5, cap="butt")]
        if kind == "leather":
            out += [line([(-gap, nk[1] - 30), (-gap - 14, nk[1] - 80)], stroke=OL, width=2),
                    line([(gap + 2, nk[1] - 60), (gap + 2, low + 10)], stroke=SH, width=3)]
        if kind == "cardigan":
            out += [ell(-gap - 7, y, 3.5, 3.5, fill=OL) for y in (nk[1] - 90, nk[1] - 140, nk[1] - 190)]
        out += [curve([(40 * s, nk[1] - 120), (34 * s, nk[1] - 170), (38 * s, nk[1] - 220)], **fold)]
        return out
    if kind == "apron":
        y = nk[1] - 60
        return [blob([(-30, y), (30, y), (38, y - 90), (48, -170), (-48, -170), (-38, y - 90)], fill=fill, **base),
                blob([(-26, 40), (26, 40), (26, 0), (-26, 0)], fill=SH, stroke=OL, width=2),
                line([(-30, y), (-sk["neckw"] - 2, nk[1] + 10)], stroke=OL, width=3),
                line([(30, y), (sk["neckw"] + 2, nk[1] + 10)], stroke=OL, width=3),
                line([(-sk["waist"] - 4, 104), (sk["waist"] + 4, 104)], stroke=OL, width=4)]
    if kind == "belt":  # inside the waist's outline, so it never lies over an arm hanging beside it
        w = sk["waist"] - 2
        return [blob([(-w, 118), (w, 118), (w + 1, 102), (-w - 1, 102)], fill=W, stroke=OL, width=2),
                blob([(-10, 120), (10, 120), (10, 100), (-10, 100)], fill=SH, stroke=OL, width=2)]
    if kind == "tie":
        y = nk[1] - 24
        return [blob([(-7, y), (7, y), (5, y - 14), (12, y - 150), (0, y - 172), (-12, y - 150), (-5, y - 14)],
                     fill=fill, **base), line([(-6, y - 14), (6, y - 14)], stroke=OL, width=2)]
    raise ValueError(kind)
