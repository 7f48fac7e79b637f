"""The cast: body parts, faces, hair and garments as tintable pictures, the outfit templates,
the shared animation controller, the outfit and skin catalogues, chat portraits and the skin
choice previews.

Conventions (see README.md beside this file):
- 100 px = 1 world unit; a figure is about 8.7 units tall, its feet at local y = 0.
- At x scale 1 a character faces LEFT (towards smaller x): the stage turns walkers to scale 1
  when they walk to the left, so walks look right; Flip (x scale -1) makes her face right.
- Parts are pictures drawn in white and greys, tinted by their SpriteRenderer colour (skin,
  hair or cloth colour), so one picture serves every character. Faces are not tinted.
- Each part object sits at its joint (shoulder, elbow, hip, neck) and its picture's pivot is
  that joint, so that the controller's rotations turn limbs about their joints.
"""

import math

from svgkit import (blob, curve, ell, line, pivot_of, poly, rect, write_json, write_svg, Shape, hexrgb,
                    rgbhex, fmt, svg_text, bbox, write_file)

W, SH, OL = "#FFFFFF", "#DADADA", "#8A8A8A"  # base, shade and outline of tintable pictures
LW = 3

IMG = "images/characters"
ANIM = "animators/character.json"

# ---------------------------------------------------------------------------------------------
# Skeletons (figure px, y up, feet at 0). Positions of each joint and limb lengths.
SKELETONS = {
    "f": dict(neck=(0, 722), armb=(-42, 676), armf=(46, 676), hipb=(-20, 440), hipf=(21, 440),
              body=(0, 440), upper=135, fore=120, leg=440, sw=1.06, legw=(46, 32, 18), armw=(25, 21, 17)),
    "m": dict(neck=(0, 748), armb=(-56, 700), armf=(60, 700), hipb=(-23, 460), hipf=(24, 460),
              body=(0, 460), upper=142, fore=128, leg=460, sw=1.28, legw=(50, 36, 21), armw=(29, 25, 20)),
}


def stretch_y(g):
    sk = SKELETONS[g]
    return (sk["neck"][1] - sk["body"][1]) / 254.0


def stretch(shapes, ys):
    """Stretches the torso region (y > 0 around the hip joint) to the skeleton's torso length."""
    out = []
    for sh in shapes:
        k, d = sh.kind, sh.data
        f = (lambda y: y * ys if y > 0 else y)
        if k == "ellipse":
            nd = (d[0], f(d[1]), d[2], d[3])
        elif k == "rect":
            nd = (d[0], f(d[1]), d[2], d[3] * (ys if d[1] > 0 else 1), d[4])
        else:
            nd = [(x, f(y)) for x, y in d]
        out.append(Shape(k, nd, sh.fill, sh.stroke, sh.width, sh.opacity, sh.cap))
    return out


def limb_shape(length, w_top, w_mid, w_end, hand=False, foot=False):
    """A limb hanging down from its joint at (0, 0); y up, so it extends to negative y."""
    L = length
    right = [(w_top / 2, 6), (w_top / 2 + 1, -L * 0.25), (w_mid / 2, -L * 0.5), (w_end / 2 + 1, -L * 0.8),
             (w_end / 2, -L)]
    left = [(-w_end / 2, -L), (-w_end / 2 - 1, -L * 0.8), (-w_mid / 2, -L * 0.5), (-w_top / 2 - 1, -L * 0.25),
            (-w_top / 2, 6)]
    pts = right[:]
    if hand:
        pts += [(w_end / 2 + 3, -L - 14), (w_end / 2 - 1, -L - 30), (-2, -L - 36), (-w_end / 2 - 3, -L - 26),
                (-w_end / 2 - 4, -L - 10)]
    if foot:
        pts = [(w_top / 2, 6), (w_top / 2 + 1, -L * 0.25), (w_mid / 2, -L * 0.5), (w_end / 2 + 1, -L * 0.82),
               (w_end / 2 + 2, -L + 4), (w_end / 2 - 2, -L + 1), (-w_end / 2 - 22, -L + 1), (-w_end / 2 - 24, -L + 9),
               (-w_end / 2 - 6, -L + 22)]
        left = [(-w_end / 2, -L * 0.82), (-w_mid / 2, -L * 0.5), (-w_top / 2 - 1, -L * 0.25), (-w_top / 2, 6)]
    pts += left
    return pts


def garment_on_limb(length, w_top, w_mid, w_end, start, stop, grow=3):
    """The part of a limb between two fractions of its length, a little wider than the limb."""
    def width_at(f):
        if f < 0.5:
            return w_top + (w_mid - w_top) * (f / 0.5)
        return w_mid + (w_end - w_mid) * ((f - 0.5) / 0.5)
    fs = [start + (stop - start) * i / 4 for i in range(5)]
    right = [(width_at(f) / 2 + grow, -length * f + (8 if f == 0 else 0)) for f in fs]
    left = [(-width_at(f) / 2 - grow, -length * f + (8 if f == 0 else 0)) for f in reversed(fs)]
    return right + left


# ---------------------------------------------------------------------------------------------
# Faces (untinted). Every face picture shares one box around the neck joint so that the
# controller can swap them on the same renderer.
FACE_BOX = (-70, -10, 70, 150)
INK, IRIS, LIP, MOUTH_IN = "#3A2620", "#3B2A22", "#B5525C", "#5E2229"
EYE_L, EYE_R, EYE_Y = -30, 8, 70


def eyes_shapes(kind):
    s = []
    for i, cx in enumerate((EYE_L, EYE_R)):
        k = kind
        if kind == "wink":
            k = "open" if i == 0 else "happy"
        if k in ("open", "up", "wide", "sad"):
            rx, ry = (12, 10) if k == "wide" else (10, 8)
            s.append(ell(cx, EYE_Y, rx, ry, fill="#FFFFFF", stroke=INK, width=2))
            ir = 4.5 if k == "wide" else 6
            dy = 3 if k == "up" else 0
            s.append(ell(cx - 2, EYE_Y + dy, ir, ir, fill=IRIS))
            s.append(ell(cx - 4, EYE_Y + dy + 2, 1.8, 1.8, fill="#FFFFFF"))
            if k == "sad":
                s.append(line([(cx - 11, EYE_Y + 8), (cx + 11, EYE_Y + 4)], stroke=INK, width=3))
            else:
                s.append(curve([(cx - 12, EYE_Y + 3), (cx, EYE_Y + 10), (cx + 11, EYE_Y + 5)], stroke=INK, width=3))
        elif k == "half":
            s.append(poly([(cx - 10, EYE_Y), (cx - 7, EYE_Y - 6), (cx, EYE_Y - 8), (cx + 7, EYE_Y - 6), (cx + 10, EYE_Y)],
                          fill="#FFFFFF", stroke=INK, width=2))
            s.append(poly([(cx - 7, EYE_Y), (cx - 5, EYE_Y - 5), (cx + 1, EYE_Y - 5), (cx + 3, EYE_Y)], fill=IRIS))
            s.append(line([(cx - 12, EYE_Y + 1), (cx + 12, EYE_Y + 1)], stroke=INK, width=3))
        elif k == "closed":
            s.append(curve([(cx - 11, EYE_Y + 1), (cx, EYE_Y - 5), (cx + 11, EYE_Y + 1)], stroke=INK, width=3))
        elif k == "happy":
            s.append(curve([(cx - 11, EYE_Y - 3), (cx, EYE_Y + 6), (cx + 11, EYE_Y - 3)], stroke=INK, width=3.5))
    return s


def brows_shapes(kind):
    s = []
    for i, cx in enumerate((EYE_L, EYE_R)):
        inner = 1 if i == 0 else -1  # direction towards the middle of the face
        y = EYE_Y + 17
        if kind == "neutral":
            pts = [(cx - 11, y - 1), (cx, y + 3), (cx + 11, y)]
        elif kind == "angry":
            pts = [(cx - 11 * inner, y + 4), (cx, y + 1), (cx + 11 * inner, y - 5)]
        elif kind == "sad":
            pts = [(cx - 11 * inner, y - 3), (cx, y + 1), (cx + 11 * inner, y + 5)]
        elif kind == "raised":
            pts = [(cx - 11, y + 4), (cx, y + 10), (cx + 11, y + 5)]
        elif kind == "oneup":
            pts = [(cx - 11, y + 4), (cx, y + 10), (cx + 11, y + 5)] if i == 0 else [(cx - 11, y - 2), (cx, y), (cx + 11, y - 2)]
        else:
            raise ValueError(kind)
        if kind == "angry" or kind == "sad":
            s.append(line(pts, stroke=INK, width=4.5))
        else:
            s.append(curve(pts, stroke=INK, width=4.5))
    return s


MX, MY = -13, 30  # mouth centre


def mouth_shapes(kind):
    x, y = MX, MY
    if kind == "neutral":
        return [curve([(x - 9, y + 1), (x, y - 1), (x + 9, y + 1)], stroke=LIP, width=3.5)]
    if kind == "smile":
        return [curve([(x - 12, y + 4), (x - 5, y - 3), (x + 5, y - 3), (x + 12, y + 4)], stroke=LIP, width=3.5)]
    if kind == "laugh":
        return [poly([(x - 13, y + 4), (x + 13, y + 4), (x + 7, y - 7), (x, y - 10), (x - 7, y - 7)], fill=MOUTH_IN,
                     stroke=LIP, width=2.5),
                rect(x - 10, y, 20, 4, fill="#FFFFFF")]
    if kind == "talkA":
        return [ell(x, y, 6, 4, fill=MOUTH_IN, stroke=LIP, width=2.5)]
    if kind == "talkB":
        return [ell(x, y - 1, 8, 7, fill=MOUTH_IN, stroke=LIP, width=2.5), ell(x, y - 5, 4, 2, fill="#D9707A")]
    if kind == "sad":
        return [curve([(x - 11, y - 4), (x - 4, y + 2), (x + 4, y + 2), (x + 11, y - 4)], stroke=LIP, width=3.5)]
    if kind == "angry":
        return [poly([(x - 13, y - 2), (x - 6, y + 4), (x + 6, y + 4), (x + 13, y - 2), (x + 6, y - 6), (x - 6, y - 6)],
                     fill=MOUTH_IN, stroke=LIP, width=2.5),
                rect(x - 8, y + 1, 16, 3, fill="#FFFFFF")]
    if kind == "frown":
        return [line([(x - 10, y - 2), (x - 3, y + 1), (x + 3, y + 1), (x + 10, y - 2)], stroke=LIP, width=3.5)]
    if kind == "o":
        return [ell(x, y - 1, 5.5, 6.5, fill=MOUTH_IN, stroke=LIP, width=2.5)]
    if kind == "pucker":
        return [ell(x - 3, y, 5, 4.5, fill=LIP), ell(x - 3, y, 2, 1.5, fill=MOUTH_IN)]
    if kind == "side":
        return [line([(x - 9, y - 3), (x + 10, y + 3)], stroke=LIP, width=3.5)]
    raise ValueError(kind)


EYES = ["open", "closed", "happy", "wide", "up", "half", "wink", "sad"]
BROWS = ["neutral", "angry", "sad", "raised", "oneup"]
MOUTHS = ["neutral", "smile", "laugh", "talkA", "talkB", "sad", "angry", "frown", "o", "pucker", "side"]


def face_path(kind, name):
    return f"{IMG}/face/{kind}_{name}.svg"


def write_faces():
    for e in EYES:
        write_svg(face_path("eyes", e), eyes_shapes(e), FACE_BOX)
    for b in BROWS:
        write_svg(face_path("brows", b), brows_shapes(b), FACE_BOX)
    for m in MOUTHS:
        write_svg(face_path("mouth", m), mouth_shapes(m), FACE_BOX)
    write_svg(face_path("blush", "on"), [ell(EYE_L - 6, 50, 11, 6, fill="#FF7A8A", opacity=0.45),
                                         ell(EYE_R + 12, 50, 10, 6, fill="#FF7A8A", opacity=0.45)], FACE_BOX)


# ---------------------------------------------------------------------------------------------
# Heads, hair and extras (tinted), in coordinates around the neck joint.
def head_shapes(g):
    w = 1.06 if g == "m" else 1.0
    face = [(-50 * w, 82), (-47 * w, 44), (-34 * w, 14), (-10, 0), (16 * w, 8), (38 * w, 32), (47 * w, 70),
            (43 * w, 104), (22, 126), (-10, 130), (-38 * w, 118)]
    if g == "m":
        face[2] = (-38, 10)
        face[3] = (-12, -2)
    return [ell(40 * w, 62, 9, 13, fill=W, stroke=OL, width=LW),
            blob(face, fill=W, stroke=OL, width=LW),
            ell(30 * w, 40, 12, 8, fill=SH, opacity=0.6),
            curve([(-24, 55), (-31, 45), (-23, 41)], stroke=OL, width=2.5)]


HAIR = {}


def hair_style(name):
    def deco(fn):
        HAIR[name] = fn
        return fn
    return deco


def _locks(pts, shade_pts=None):
    out = [blob(pts, fill=W, stroke=OL, width=LW)]
    if shade_pts:
        out.append(blob(shade_pts, fill=SH))
    return out


@hair_style("long_wavy")
def _(part):
    if part == "back":
        return _locks([(-58, 120), (-68, 60), (-72, -20), (-62, -110), (-74, -190), (-40, -215), (-6, -196),
                       (30, -214), (66, -190), (58, -110), (70, -20), (64, 60), (56, 120), (0, 146)],
                      [(-40, 40), (-48, -60), (-40, -170), (-20, -180), (-26, -60), (-24, 40)])
    return _locks([(-56, 96), (-52, 126), (-20, 146), (24, 144), (52, 118), (54, 70), (48, 40), (40, 90),
                   (10, 112), (-24, 106), (-46, 74), (-56, 40), (-62, 60)])


@hair_style("curly")
def _(part):
    if part == "back":
        s = []
        for cx, cy, r in [(-56, 96, 34), (-66, 50, 32), (-58, 6, 30), (56, 96, 34), (64, 48, 32), (54, 6, 28),
                          (0, 140, 40), (-34, 136, 34), (34, 136, 34), (-10, 40, 44)]:
            s.append(ell(cx, cy, r, r, fill=W, stroke=OL, width=LW))
        for cx, cy, r in [(-44, 110, 20), (40, 112, 20), (-50, 30, 16)]:
            s.append(ell(cx, cy, r, r, fill=SH))
        return s
    s = []
    for cx, cy, r in [(-44, 112, 18), (-24, 128, 19), (0, 134, 19), (24, 128, 19), (44, 110, 18), (52, 86, 14),
                      (-54, 88, 13)]:
        s.append(ell(cx, cy, r, r, fill=W, stroke=OL, width=LW))
    return s


@hair_style("ponytail")
def _(part):
    if part == "back":
        return _locks([(40, 120), (66, 104), (84, 60), (88, 0), (80, -70), (66, -110), (56, -80), (60, -10),
                       (52, 50), (40, 80)], [(70, 40), (74, -40), (66, -80), (64, -20)]) + \
            [ell(48, 108, 12, 12, fill=SH, stroke=OL, width=LW)]
    return _locks([(-54, 92), (-50, 124), (-20, 144), (24, 142), (50, 120), (52, 86), (30, 118), (-6, 124),
                   (-30, 112), (-48, 86)])


@hair_style("bob")
def _(part):
    if part == "back":
        return _locks([(-60, 120), (-66, 60), (-64, 6), (-30, 0), (0, 10), (34, 0), (62, 6), (64, 60), (58, 120),
                       (0, 150)], [(-48, 60), (-50, 14), (-34, 16), (-36, 60)])
    return _locks([(-62, 50), (-60, 110), (-30, 146), (22, 146), (58, 116), (62, 50), (48, 40), (46, 96),
                   (20, 104), (-10, 104), (-40, 100), (-50, 50)])


@hair_style("sleek")
def _(part):
    if part == "back":
        return _locks([(-56, 120), (-62, 40), (-60, -80), (-56, -200), (-10, -206), (30, -206), (58, -200),
                       (60, -80), (62, 40), (56, 120), (0, 146)], [(-30, 20), (-34, -180), (-18, -180), (-16, 20)])
    return _locks([(-56, 70), (-52, 124), (-20, 146), (0, 136), (20, 146), (52, 124), (56, 70), (46, 60),
                   (40, 110), (2, 126), (-36, 112), (-46, 60)])


@hair_style("bun")
def _(part):
    if part == "back":
        return [ell(14, 158, 30, 26, fill=W, stroke=OL, width=LW), ell(6, 154, 12, 10, fill=SH)]
    return _locks([(-54, 80), (-50, 122), (-20, 144), (22, 144), (50, 122), (52, 80), (44, 74), (34, 112),
                   (0, 124), (-34, 114), (-46, 76)])


@hair_style("shoulder")
def _(part):
    if part == "back":
        return _locks([(-58, 120), (-66, 50), (-66, -30), (-50, -56), (-10, -40), (30, -56), (62, -36), (64, 50),
                       (56, 120), (0, 148)], [(-44, 30), (-46, -30), (-32, -34), (-32, 30)])
    return _locks([(-56, 60), (-54, 120), (-24, 146), (24, 144), (52, 120), (54, 70), (44, 60), (40, 106),
                   (-4, 120), (-40, 96), (-50, 56)])


@hair_style("messy")
def _(part):
    if part == "back":
        return _locks([(-50, 110), (-52, 70), (-30, 60), (30, 60), (52, 70), (50, 110), (0, 130)])
    return _locks([(-54, 84), (-62, 122), (-40, 134), (-34, 154), (-10, 144), (6, 160), (22, 144), (44, 152),
                   (52, 120), (56, 86), (46, 100), (24, 118), (-6, 118), (-32, 108), (-48, 84)])


@hair_style("slick")
def _(part):
    if part == "back":
        return _locks([(-48, 110), (-50, 70), (0, 56), (50, 70), (50, 110), (0, 130)])
    return _locks([(-52, 96), (-50, 128), (-22, 146), (20, 146), (48, 128), (52, 90), (40, 108), (10, 124),
                   (-24, 124), (-44, 100)], [(-30, 130), (0, 138), (30, 132), (0, 130)])


@hair_style("short")
def _(part):
    if part == "back":
        return _locks([(-48, 100), (-50, 60), (0, 50), (50, 60), (48, 100), (0, 120)])
    return _locks([(-50, 84), (-50, 120), (-24, 138), (22, 138), (48, 120), (50, 84), (42, 96), (10, 114),
                   (-24, 114), (-44, 88)])


@hair_style("long_m")
def _(part):
    if part == "back":
        return _locks([(-56, 120), (-64, 40), (-60, -10), (-20, 0), (20, 0), (60, -10), (64, 40), (56, 120),
                       (0, 146)])
    return _locks([(-58, 40), (-56, 118), (-26, 146), (24, 144), (54, 118), (58, 50), (46, 40), (44, 100),
                   (-2, 122), (-36, 110), (-50, 40)])


@hair_style("sidepart")
def _(part):
    if part == "back":
        return _locks([(-48, 104), (-50, 64), (0, 54), (50, 64), (48, 104), (0, 124)])
    return _locks([(-52, 80), (-50, 124), (-14, 144), (30, 138), (50, 116), (52, 84), (40, 100), (18, 120),
                   (-6, 126), (-10, 112), (-40, 96)])


def extra_shapes(kind):
    if kind == "beard":
        return [blob([(-44, 70), (-40, 20), (-14, -6), (16, 2), (40, 30), (44, 70), (34, 46), (0, 34), (-34, 50)],
                     fill=W, stroke=OL, width=LW),
                blob([(-26, 40), (-14, 44), (-2, 40), (-14, 36)], fill=SH)]
    if kind == "glasses":
        return [ell(EYE_L, EYE_Y, 15, 12, fill="#FFFFFF", stroke="#2A2A35", width=3.5, opacity=0.9),
                ell(EYE_R, EYE_Y, 15, 12, fill="#FFFFFF", stroke="#2A2A35", width=3.5, opacity=0.9),
                line([(EYE_L + 15, EYE_Y + 2), (EYE_R - 15, EYE_Y + 2)], stroke="#2A2A35", width=3),
                line([(EYE_R + 15, EYE_Y + 3), (40, EYE_Y + 6)], stroke="#2A2A35", width=3)]
    raise ValueError(kind)


# ---------------------------------------------------------------------------------------------
# Torsos and garments around the body joint (hip centre), y up.
def torso_pts(sw):
    s = sw
    return [(-14 * s, 268), (-14 * s, 238), (-38 * s, 226), (-54 * s, 208), (-52 * s, 150), (-38 * s, 100),
            (-34 * s, 70), (-44 * s, 30), (-52 * s, -4), (0, -14), (52 * s, -4), (44 * s, 30), (34 * s, 70),
            (38 * s, 100), (52 * s, 150), (54 * s, 208), (38 * s, 226), (14 * s, 238), (14 * s, 268)]


def top_pts(sw, low=-8, neck=226, wide=1.0, strap=False, g="f"):
    s = sw
    waist = 34 if g == "f" else 44
    hip = 52 if g == "f" else 48
    pts = [(-16 * s, 240 if not strap else 232), (-42 * s, 228), (-58 * s * wide, 210), (-56 * s * wide, 160),
           (-42 * s * wide, 106), (-(waist + 4) * wide, 70), (-(hip - 4) * wide, 24), (-(hip + 1) * wide, low),
           ((hip + 1) * wide, low), ((hip - 4) * wide, 24), ((waist + 4) * wide, 70), (42 * s * wide, 106),
           (56 * s * wide, 160), (58 * s * wide, 210), (42 * s, 228), (16 * s, 240 if not strap else 232),
           (0, neck)]
    if strap:
        pts[1] = (-30 * s, 226)
        pts[2] = (-46 * s, 196)
        pts[-4] = (46 * s, 196)
        pts[-3] = (30 * s, 226)
    return pts


def garment_top(kind, g):
    sk = SKELETONS[g]
    s = sk["sw"]
    base = dict(fill=W, stroke=OL, width=LW)
    if kind in ("tee", "blouse", "sweater", "hoodie", "pyjama", "sequin", "shirt", "tank", "dresstop", "knit"):
        strap = kind in ("tank", "sequin", "dresstop")
        low = -10 if kind not in ("sweater", "hoodie", "knit") else -26
        out = [blob(top_pts(s, low=low, strap=strap, g=g, wide=1.04 if kind in ("sweater", "hoodie", "knit") else 1.0),
                    **base)]
        out.append(blob([(-30 * s, 150), (-34 * s, 100), (-40 * s, 40), (-26 * s, 60), (-22 * s, 120)], fill=SH))
        if kind == "blouse":
            out += [poly([(-16 * s, 240), (0, 200), (16 * s, 240), (6, 232), (0, 214), (-6, 232)], fill=SH, stroke=OL,
                          width=2),
                    ell(0, 180, 3, 3, fill=OL), ell(0, 140, 3, 3, fill=OL), ell(0, 100, 3, 3, fill=OL)]
        if kind == "shirt":
            out += [poly([(-18 * s, 242), (-4, 214), (-10, 240)], fill=SH, stroke=OL, width=2),
                    poly([(18 * s, 242), (4, 214), (10, 240)], fill=SH, stroke=OL, width=2),
                    line([(0, 214), (0, -6)], stroke=OL, width=2)] + [ell(0, y, 2.5, 2.5, fill=OL) for y in (180, 130, 80, 30)]
        if kind in ("sweater", "knit", "hoodie"):
            out += [line([(-52, -16), (52, -16)], stroke=OL, width=2), line([(-52, -8), (52, -8)], stroke=SH, width=3)]
        if kind == "knit":
            out += [curve([(-30, 200), (-20, 150), (-30, 100), (-20, 50)], stroke=SH, width=4),
                    curve([(20, 200), (30, 150), (20, 100), (30, 50)], stroke=SH, width=4)]
        if kind == "hoodie":
            out += [blob([(-26 * s, 246), (-34 * s, 228), (0, 214), (34 * s, 228), (26 * s, 246), (0, 232)], fill=SH,
                         stroke=OL, width=2),
                    poly([(-30, 60), (30, 60), (36, 10), (-36, 10)], fill=SH, stroke=OL, width=2),
                    line([(-8, 220), (-10, 170)], stroke=OL, width=2), line([(8, 220), (10, 170)], stroke=OL, width=2)]
        if kind == "pyjama":
            for y in range(200, -10, -34):
                out.append(line([(-52 * s, y), (52 * s, y)], stroke=SH, width=9))
            out += [line([(0, 226), (0, -8)], stroke=OL, width=2)] + [ell(4, y, 3, 3, fill=OL) for y in (190, 140, 90, 40)]
            out += [poly([(-16 * s, 240), (-2, 218), (-20 * s, 224)], fill=SH, stroke=OL, width=2),
                    poly([(16 * s, 240), (2, 218), (20 * s, 224)], fill=SH, stroke=OL, width=2)]
        if kind == "sequin":
            for i, (x, y) in enumerate([(-30, 180), (0, 170), (28, 186), (-20, 130), (14, 120), (-36, 80), (30, 70),
                                        (0, 90), (-14, 30), (22, 20), (-40, 10), (40, 40)]):
                out.append(ell(x, y, 5, 5, fill=SH if i % 2 else "#FFFFFF", stroke=OL, width=1.5))
        if kind == "dresstop":
            out += [curve([(-48, 64), (0, 56), (48, 64)], stroke=OL, width=2.5)]
        return out
    raise ValueError(kind)


def garment_bottom(kind, g):
    base = dict(fill=W, stroke=OL, width=LW)
    hip = 54 if g == "f" else 50
    if kind == "hips":  # the seat of trousers, covering the tops of the legs
        return [blob([(-hip, 20), (-hip - 2, -30), (-40, -70), (-4, -60), (0, -40), (4, -60), (40, -70),
                      (hip + 2, -30), (hip, 20)], **base)]
    if kind == "shorts":
        return [poly([(-hip, 18), (-hip - 6, -40), (-hip - 8, -96), (-6, -96), (0, -50), (6, -96), (hip + 8, -96),
                       (hip + 6, -40), (hip, 18)], **base),
                line([(-hip - 8, -86), (-6, -86)], stroke=SH, width=4), line([(6, -86), (hip + 8, -86)], stroke=SH, width=4)]
    if kind == "skirt":
        return [blob([(-hip, 18), (-hip - 10, -60), (-hip - 22, -150), (0, -158), (hip + 22, -150), (hip + 10, -60),
                      (hip, 18)], **base),
                line([(-hip - 18, -136), (hip + 18, -136)], stroke=SH, width=5)]
    if kind == "pencil":
        return [blob([(-hip, 18), (-hip - 4, -70), (-hip + 2, -210), (0, -214), (hip - 2, -210), (hip + 4, -70),
                      (hip, 18)], **base),
                line([(10, -150), (10, -210)], stroke=OL, width=2)]
    if kind == "flare":
        return [blob([(-hip, 20), (-hip - 18, -70), (-hip - 42, -190), (-30, -200), (0, -194), (30, -200),
                      (hip + 42, -190), (hip + 18, -70), (hip, 20)], **base),
                curve([(-20, -20), (-30, -120), (-34, -190)], stroke=SH, width=5),
                curve([(20, -20), (28, -120), (32, -190)], stroke=SH, width=5)]
    if kind == "gown":
        return [blob([(-hip + 2, 20), (-hip - 10, -100), (-hip - 40, -300), (-hip - 70, -462), (-40, -470),
                      (0, -466), (40, -470), (hip + 60, -462), (hip + 34, -300), (hip + 10, -100), (hip - 2, 20)], **base),
                curve([(-20, -40), (-38, -250), (-54, -460)], stroke=SH, width=6),
                curve([(24, -60), (34, -260), (46, -460)], stroke=SH, width=6),
                curve([(hip - 10, -240), (hip + 10, -460)], stroke=OL, width=2)]
    if kind == "coat":  # long coat skirt, worn with an over-garment
        return [blob([(-hip - 6, 40), (-hip - 14, -120), (-hip - 20, -300), (-4, -306), (0, -200), (4, -306),
                      (hip + 20, -300), (hip + 14, -120), (hip + 6, 40)], **base),
                line([(0, 40), (0, -200)], stroke=OL, width=2)]
    raise ValueError(kind)


def garment_over(kind, g):
    sk = SKELETONS[g]
    s = sk["sw"]
    base = dict(fill=W, stroke=OL, width=LW)
    if kind in ("blazer", "jacket", "suit", "leather", "cardigan", "coattop", "denim"):
        low = {"blazer": -30, "jacket": 36, "suit": -40, "leather": 20, "cardigan": -20, "coattop": 40, "denim": 40}[kind]
        gap = 14 if kind in ("blazer", "suit", "coattop") else 22
        left = [(-18 * s, 244), (-44 * s, 230), (-60 * s, 212), (-58 * s, 160), (-46 * s, 100), (-42, 60),
                (-52, 10), (-56, low), (-gap, low), (-gap + 4, 120), (-gap, 200), (-12, 232)]
        right = [(-x, y) for x, y in left]
        out = [poly(left, **base), poly(right, **base)]
        if kind in ("blazer", "suit", "coattop"):
            out += [poly([(-18 * s, 244), (-30 * s, 200), (-gap, 150), (-gap + 4, 200), (-12, 232)], fill=SH, stroke=OL,
                         width=2),
                    poly([(18 * s, 244), (30 * s, 200), (gap, 150), (gap - 4, 200), (12, 232)], fill=SH, stroke=OL,
                         width=2)]
        if kind in ("denim", "jacket", "leather"):
            out += [line([(-50, 150), (-gap, 150)], stroke=OL, width=2), line([(50, 150), (gap, 150)], stroke=OL, width=2),
                    rect(-48, 110, 20, 26, fill=SH, stroke=OL, width=2), rect(28, 110, 20, 26, fill=SH, stroke=OL, width=2)]
        if kind == "leather":
            out += [line([(-gap, 230), (-gap - 14, 180)], stroke=OL, width=2)]
        return out
    if kind == "apron":
        return [poly([(-30, 210), (30, 210), (36, 120), (46, -150), (-46, -150), (-36, 120)], **base),
                rect(-24, 40, 48, 40, fill=SH, stroke=OL, width=2),
                line([(-30, 210), (-14 * s, 262)], stroke=OL, width=3), line([(30, 210), (14 * s, 262)], stroke=OL, width=3)]
    if kind == "belt":
        return [rect(-48, 46, 96, 16, fill=W, stroke=OL, width=2, r=3), rect(-10, 44, 20, 20, fill=SH, stroke=OL, width=2)]
    if kind == "tie":
        return [poly([(-7, 226), (7, 226), (5, 214), (12, 80), (0, 60), (-12, 80), (-5, 214)], **base)]
    raise ValueError(kind)


def leg_garment(kind, g):
    sk = SKELETONS[g]
    L = sk["leg"]
    wt, wm, we = SKELETONS[g]["legw"]
    base = dict(fill=W, stroke=OL, width=LW)
    if kind == "pants":
        return [poly(garment_on_limb(L, wt, wm, we + 6, 0, 0.92, grow=4), **base),
                line([(6, -60), (4, -L * 0.9)], stroke=SH, width=3)]
    if kind == "jeans":
        return [poly(garment_on_limb(L, wt, wm, we + 4, 0, 0.93, grow=3), **base),
                line([(8, -40), (5, -L * 0.92)], stroke=OL, width=1.5),
                line([(-we / 2 - 6, -L * 0.9), (we / 2 + 6, -L * 0.9)], stroke=SH, width=4)]
    if kind == "leggings":
        return [poly(garment_on_limb(L, wt, wm, we, 0, 0.9, grow=1), **base)]
    if kind == "joggers":
        return [poly(garment_on_limb(L, wt, wm + 4, we + 8, 0, 0.9, grow=4), **base),
                rect(-we / 2 - 7, -L * 0.93, we + 14, 18, fill=SH, stroke=OL, width=2, r=4)]
    if kind == "pyjama":
        out = [poly(garment_on_limb(L, wt, wm + 4, we + 10, 0, 0.91, grow=5), **base)]
        for f in (0.15, 0.3, 0.45, 0.6, 0.75):
            out.append(line([(-wm / 2 - 4, -L * f), (wm / 2 + 4, -L * f)], stroke=SH, width=9))
        return out
    if kind == "tights":
        return [poly(garment_on_limb(L, wt, wm, we, 0.3, 0.95, grow=0.5), fill=W, opacity=0.55)]
    raise ValueError(kind)


def shoe_shapes(kind, g):
    L = SKELETONS[g]["leg"]
    we = SKELETONS[g]["legw"][2]
    b = -L
    base = dict(fill=W, stroke=OL, width=LW)
    if kind == "sneaker":
        return [blob([(we / 2 + 4, b + 30), (we / 2 + 5, b + 2), (-we / 2 - 28, b + 1), (-we / 2 - 30, b + 14),
                      (-we / 2 - 10, b + 28)], **base),
                line([(we / 2 + 5, b + 6), (-we / 2 - 29, b + 6)], stroke=SH, width=5)]
    if kind == "heel":
        return [blob([(we / 2 + 2, b + 26), (we / 2 + 3, b + 4), (-we / 2 - 24, b + 1), (-we / 2 - 26, b + 10),
                      (-we / 2 - 6, b + 22)], **base),
                rect(we / 2 - 2, b, 6, 14, fill=OL)]
    if kind == "flat":
        return [blob([(we / 2 + 2, b + 16), (we / 2 + 3, b + 2), (-we / 2 - 26, b + 1), (-we / 2 - 27, b + 10),
                      (-we / 2 - 8, b + 16)], **base)]
    if kind == "boot":
        return [blob([(we / 2 + 5, b + 150), (we / 2 + 6, b + 2), (-we / 2 - 28, b + 1), (-we / 2 - 30, b + 14),
                      (-we / 2 - 8, b + 34), (-we / 2 - 6, b + 150)], **base),
                line([(-we / 2 - 6, b + 140), (we / 2 + 5, b + 140)], stroke=SH, width=5)]
    if kind == "oxford":
        return [blob([(we / 2 + 4, b + 24), (we / 2 + 5, b + 2), (-we / 2 - 30, b + 1), (-we / 2 - 31, b + 12),
                      (-we / 2 - 10, b + 24)], **base),
                line([(we / 2 + 5, b + 4), (-we / 2 - 30, b + 4)], stroke=OL, width=3)]
    if kind == "slipper":
        return [blob([(we / 2 + 4, b + 18), (we / 2 + 5, b + 2), (-we / 2 - 28, b + 1), (-we / 2 - 30, b + 12),
                      (-we / 2 - 12, b + 20)], **base),
                ell(-we / 2 - 18, b + 14, 7, 5, fill=SH)]
    raise ValueError(kind)


def sleeve_shapes(kind, g, which):
    sk = SKELETONS[g]
    up, fo = sk["upper"], sk["fore"]
    w = SKELETONS[g]["armw"]
    base = dict(fill=W, stroke=OL, width=LW)
    if which == "back":  # one straight segment: upper arm + forearm
        total = up + fo
        if kind == "short":
            return [poly(garment_on_limb(total, w[0], w[1], w[2], 0, 0.28, grow=5), **base)]
        if kind == "long":
            return [poly(garment_on_limb(total, w[0], w[1], w[2], 0, 0.95, grow=4), **base),
                    line([(-w[2] / 2 - 4, -total * 0.9), (w[2] / 2 + 4, -total * 0.9)], stroke=SH, width=4)]
    if which == "upper":
        if kind == "short":
            return [poly(garment_on_limb(up, w[0], w[1] + 2, w[1], 0, 0.55, grow=5), **base)]
        if kind == "long":
            return [poly(garment_on_limb(up, w[0], w[1] + 2, w[1], 0, 1.04, grow=4), **base)]
    if which == "cuff":  # long sleeve on the forearm
        return [poly(garment_on_limb(fo, w[1], w[1], w[2], -0.04, 0.95, grow=4), **base),
                line([(-w[2] / 2 - 4, -fo * 0.9), (w[2] / 2 + 4, -fo * 0.9)], stroke=SH, width=4)]
    raise ValueError((kind, which))


def phone_shapes(g):
    fo = SKELETONS[g]["fore"]
    y = -fo - 20
    return [rect(-12, y - 52, 24, 52, fill="#26262E", r=5, stroke="#101014", width=2),
            rect(-9, y - 46, 18, 40, fill="#6FB6E8", r=2), ell(0, y - 50, 2, 2, fill="#9AA0A8")]


# ---------------------------------------------------------------------------------------------
# Writing part pictures once, with their boxes, so that templates can compute pivots.
BOXES = {}


def part(rel, shapes, box=None):
    if rel not in BOXES:
        BOXES[rel] = write_svg(rel, shapes, box)
    return rel


def body_parts(g):
    sk = SKELETONS[g]
    wl, wa = SKELETONS[g]["legw"], SKELETONS[g]["armw"]
    parts = {
        "head": part(f"{IMG}/body/{g}_head.svg", head_shapes(g)),
        "torso": part(f"{IMG}/body/{g}_torso.svg", stretch([blob(torso_pts(sk["sw"]), fill=W, stroke=OL, width=LW),
                                                    blob([(-12, 238), (12, 238), (10, 222), (-10, 222)], fill=SH)],
                                                   stretch_y(g))),
        "leg": part(f"{IMG}/body/{g}_leg.svg", [blob(limb_shape(sk["leg"], *wl, foot=True), fill=W, stroke=OL,
                                                     width=LW)]),
        "armback": part(f"{IMG}/body/{g}_armback.svg", [blob(limb_shape(sk["upper"] + sk["fore"], *wa, hand=True),
                                                             fill=W, stroke=OL, width=LW)]),
        "upper": part(f"{IMG}/body/{g}_upper.svg", [blob(limb_shape(sk["upper"] + 8, wa[0], wa[1] + 2, wa[1]),
                                                         fill=W, stroke=OL, width=LW)]),
        "fore": part(f"{IMG}/body/{g}_fore.svg", [blob(limb_shape(sk["fore"], wa[1], wa[1], wa[2], hand=True),
                                                       fill=W, stroke=OL, width=LW)]),
        "phone": part(f"{IMG}/body/{g}_phone.svg", phone_shapes(g)),
    }
    return parts


# ---------------------------------------------------------------------------------------------
# Outfits. An outfit names its pieces; colours tint the pictures.
class Outfit:
    def __init__(self, key, name, price, top, top_c, sleeve=None, bottom=None, bottom_c=None, over=None,
                 over_c=None, legs=None, legs_c=None, shoes="sneaker", shoes_c="#F0F0F0", over_sleeve=None,
                 extra_over=None, extra_over_c=None):
        self.key, self.name, self.price = key, name, price
        self.top, self.top_c, self.sleeve = top, top_c, sleeve
        self.bottom, self.bottom_c = bottom, bottom_c
        self.over, self.over_c = over, over_c
        self.legs, self.legs_c = legs, legs_c
        self.shoes, self.shoes_c = shoes, shoes_c
        self.over_sleeve = over_sleeve  # sleeves take the over-garment's colour when it has long sleeves
        self.extra_over, self.extra_over_c = extra_over, extra_over_c


def gpic(g, cat, kind, which=""):
    suffix = f"_{which}" if which else ""
    rel = f"{IMG}/cloth/{g}_{cat}_{kind}{suffix}.svg"
    if rel in BOXES:
        return rel
    if cat == "top":
        shapes = stretch(garment_top(kind, g), stretch_y(g))
    elif cat == "bottom":
        shapes = stretch(garment_bottom(kind, g), stretch_y(g))
    elif cat == "over":
        shapes = stretch(garment_over(kind, g), stretch_y(g))
    elif cat == "legs":
        shapes = leg_garment(kind, g)
    elif cat == "shoe":
        shapes = shoe_shapes(kind, g)
    elif cat == "sleeve":
        shapes = sleeve_shapes(kind, g, which)
    else:
        raise ValueError(cat)
    return part(rel, shapes)


def hair_pic(style, which):
    return part(f"{IMG}/hair/{style}_{which}.svg", HAIR[style](which))


def extra_pic(kind):
    return part(f"{IMG}/hair/extra_{kind}.svg", extra_shapes(kind))


def u(px):
    return round(px / 100.0, 4)


def sprite_obj(name, pic, joint, parent_joint, color=None, children=None, active=True, sort=0):
    box = BOXES[pic]
    comp = {"type": "SpriteRenderer", "sprite": pic, "pivot": pivot_of(box, *joint_in_own(joint))}
    if color:
        comp["color"] = color
    o = {"name": name, "transform": {"position": [u(joint[0] - parent_joint[0]), u(joint[1] - parent_joint[1]), 0]},
         "components": [comp]}
    if not active:
        o["active"] = False
    if children:
        o["children"] = children
    return o


def joint_in_own(joint):
    # Every part picture is drawn around its own joint at (0, 0).
    return (0, 0)


def face_obj(name, kind, default):
    box = FACE_BOX
    comp = {"type": "SpriteRenderer", "sprite": face_path(kind, default), "pivot": pivot_of(box, 0, 0)}
    return {"name": name, "transform": {"position": [0, 0, 0]}, "components": [comp]}


def head_box(g, hair, margin=(12, 8)):
    """Where the head is, for the stage's bubbles (HeadBox): face and hair from the chin up, with
    room for the poses' turns, and the mouth; in figure units (feet at 0, facing left)."""
    nx, ny = SKELETONS[g]["neck"]
    boxes = [BOXES[body_parts(g)["head"]], BOXES[hair_pic(hair, "front")], BOXES[hair_pic(hair, "back")]]
    x0 = min(b[0] for b in boxes) - margin[0]
    x1 = max(b[2] for b in boxes) + margin[0]
    y0 = BOXES[body_parts(g)["head"]][1] - margin[1]
    y1 = max(b[3] for b in boxes) + margin[1]
    return {"type": "HeadBox", "center": [u(nx + (x0 + x1) / 2), u(ny + (y0 + y1) / 2)], "size": [u(x1 - x0), u(y1 - y0)],
            "mouth": [u(nx + MX), u(ny + MY)]}


def outfit_template(name, g, skin, hair_c, hair, extra, outfit):
    sk = SKELETONS[g]
    bp = body_parts(g)
    o = outfit
    origin = (0, 0)
    body_children = []
    if o.bottom:
        body_children.append(sprite_obj("Bottom", gpic(g, "bottom", o.bottom), (0, 0), (0, 0), o.bottom_c))
    body_children.append(sprite_obj("Top", gpic(g, "top", o.top), (0, 0), (0, 0), o.top_c))
    if o.extra_over:
        body_children.append(sprite_obj("Extra", gpic(g, "over", o.extra_over), (0, 0), (0, 0), o.extra_over_c))
    if o.over:
        body_children.append(sprite_obj("Over", gpic(g, "over", o.over), (0, 0), (0, 0), o.over_c))
    sleeve_c = o.over_c if o.over_sleeve else o.top_c

    def leg(nm, hip):
        ch = []
        if o.legs:
            ch.append(sprite_obj("Pants", gpic(g, "legs", o.legs), (0, 0), (0, 0), o.legs_c))
        if o.shoes:
            ch.append(sprite_obj("Shoe", gpic(g, "shoe", o.shoes), (0, 0), (0, 0), o.shoes_c))
        return sprite_obj(nm, bp["leg"], hip, origin, skin, ch or None)

    armb_children, upper_children, fore_children = [], [], []
    if o.sleeve:
        armb_children.append(sprite_obj("Sleeve", gpic(g, "sleeve", o.sleeve, "back"), (0, 0), (0, 0), sleeve_c))
        upper_children.append(sprite_obj("Sleeve", gpic(g, "sleeve", o.sleeve, "upper"), (0, 0), (0, 0), sleeve_c))
        if o.sleeve == "long":
            fore_children.append(sprite_obj("Cuff", gpic(g, "sleeve", "long", "cuff"), (0, 0), (0, 0), sleeve_c))
    fore_children.append(sprite_obj("Phone", bp["phone"], (0, 0), (0, 0), active=False))
    fore = sprite_obj("Fore", bp["fore"], (0, -sk["upper"]), (0, 0), skin, fore_children)

    head_children = [face_obj("Eyes", "eyes", "open"), face_obj("Brows", "brows", "neutral"),
                     face_obj("Mouth", "mouth", "neutral")]
    blush = face_obj("Blush", "blush", "on")
    blush["active"] = False
    head_children.append(blush)
    if extra == "beard":
        head_children.append(sprite_obj("Beard", extra_pic("beard"), (0, 0), (0, 0), hair_c))
    head_children.append(sprite_obj("HairF", hair_pic(hair, "front"), (0, 0), (0, 0), hair_c))
    if extra == "glasses":
        head_children.append(sprite_obj("Glasses", extra_pic("glasses"), (0, 0), (0, 0)))

    fig_children = [
        sprite_obj("ArmB", bp["armback"], sk["armb"], origin, skin, armb_children or None),
        sprite_obj("HairB", hair_pic(hair, "back"), sk["neck"], origin, hair_c),
        leg("LegB", sk["hipb"]),
        leg("LegF", sk["hipf"]),
        sprite_obj("Body", bp["torso"], sk["body"], origin, skin, body_children),
        sprite_obj("Head", bp["head"], sk["neck"], origin, skin, head_children),
        sprite_obj("ArmF", bp["upper"], sk["armf"], origin, skin, upper_children + [fore]),
    ]
    return {"name": name, "transform": {"position": [0, 0, 0]},
            "components": [{"type": "Animator", "controller": ANIM}, head_box(g, hair)],
            "children": [{"name": "Fig", "transform": {"position": [0, 0, 0]}, "children": fig_children}]}


# ---------------------------------------------------------------------------------------------
# The shared controller.
def ik(g, target):
    """Rotations (upper, fore) in degrees, counter-clockwise, that bring the front hand to target."""
    sk = SKELETONS[g]
    sx, sy = sk["armf"]
    l1, l2 = sk["upper"], sk["fore"] + 18
    dx, dy = target[0] - sx, target[1] - sy
    d = max(1e-3, min(math.hypot(dx, dy), l1 + l2 - 1))
    phi = math.atan2(dy, dx)
    ca = max(-1.0, min(1.0, (l1 * l1 + d * d - l2 * l2) / (2 * l1 * d)))
    alpha = math.acos(ca)
    best = None
    for sign in (1, -1):
        a = phi + sign * alpha
        ex, ey = sx + l1 * math.cos(a), sy + l1 * math.sin(a)
        if best is None or ex > best[1]:
            best = (a, ex, ey)
    a, ex, ey = best
    upper = math.degrees(a) + 90
    psi = math.atan2(target[1] - ey, target[0] - ex)
    fore = math.degrees(psi) + 90 - upper

    def norm(v):
        while v > 180:
            v -= 360
        while v <= -180:
            v += 360
        return round(v, 1)
    return norm(upper), norm(fore)


# Arm poses use the female skeleton; the male one is close enough for a shared controller.
ARMS = {
    "down": dict(armb=-4, armf=5, fore=-8),
    "phone": dict(armb=-4, **dict(zip(("armf", "fore"), ik("f", (60, 752))))),
    "chin": dict(armb=-6, **dict(zip(("armf", "fore"), ik("f", (-28, 718))))),
    "hip": dict(armb=-14, **dict(zip(("armf", "fore"), ik("f", (48, 470))))),
    "up": dict(armb=-158, armf=160, fore=-10),
    "upleft": dict(armb=-150, armf=30, fore=-20),
    "upright": dict(armb=-20, armf=150, fore=-10),
    "front": dict(armb=-70, **dict(zip(("armf", "fore"), ik("f", (-40, 640))))),
    "clasp": dict(armb=-28, **dict(zip(("armf", "fore"), ik("f", (-14, 520))))),
    "shrug": dict(armb=24, **dict(zip(("armf", "fore"), ik("f", (110, 560))))),
    "reach": dict(armb=-36, **dict(zip(("armf", "fore"), ik("f", (-90, 610))))),
    "gesture": dict(armb=-4, **dict(zip(("armf", "fore"), ik("f", (-30, 560))))),
    "fist": dict(armb=-10, **dict(zip(("armf", "fore"), ik("f", (10, 600))))),
}

DEFAULT_POSE = dict(fig=(0, 0), figr=0, head=(0, 0), headr=0, legb=0, legf=0, eyes="open", brows="neutral",
                    mouth="neutral", blush=False, phone=False, **ARMS["down"])


def frames_of(poses):
    """poses: list of (time, dict of changes). Returns keyframes; the first sets everything."""
    frames = []
    cur = dict(DEFAULT_POSE)
    first = True
    for t, change in poses:
        change = dict(change)
        if "arms" in change:
            change.update(ARMS[change.pop("arms")])
        new = dict(cur)
        new.update(change)
        keys = new.keys() if first else [k for k in new if new[k] != cur[k]]
        for k in keys:
            v = new[k]
            if k == "fig":
                frames.append({"time": t, "target": "Fig", "offset": [v[0], v[1]], "rotation": new["figr"]})
            elif k == "figr" and "fig" not in keys:
                frames.append({"time": t, "target": "Fig", "offset": list(new["fig"]), "rotation": v})
            elif k in ("head", "headr"):
                if k == "headr" and "head" in keys:
                    continue
                for tg in ("Head", "HairB"):
                    frames.append({"time": t, "target": tg, "offset": list(new["head"]), "rotation": new["headr"]})
            elif k == "armb":
                frames.append({"time": t, "target": "ArmB", "rotation": v})
            elif k == "armf":
                frames.append({"time": t, "target": "ArmF", "rotation": v})
            elif k == "fore":
                frames.append({"time": t, "target": "ArmF/Fore", "rotation": v})
            elif k == "legb":
                frames.append({"time": t, "target": "LegB", "rotation": v})
            elif k == "legf":
                frames.append({"time": t, "target": "LegF", "rotation": v})
            elif k in ("eyes", "brows", "mouth"):
                frames.append({"time": t, "target": "Head/" + k.capitalize(), "sprite": face_path(k, v)})
            elif k == "blush":
                frames.append({"time": t, "target": "Head/Blush", "visible": v})
            elif k == "phone":
                frames.append({"time": t, "target": "ArmF/Fore/Phone", "visible": v})
        cur = new
        first = False
    for f in frames:  # every part hangs below "Fig"
        if f["target"] != "Fig":
            f["target"] = "Fig/" + f["target"]
    return frames


def talk(base, mouths, length, step=0.12, extra=None):
    poses = [(0, dict(base, mouth=mouths[0]))]
    t, i = step, 1
    while t < length - 1e-6:
        poses.append((round(t, 3), {"mouth": mouths[i % len(mouths)]}))
        t += step
        i += 1
    for tt, ch in (extra or []):
        poses.append((tt, ch))
    poses.sort(key=lambda p: p[0])
    return poses


def idle(base, length=3.0, blink=True):
    eyes = base.get("eyes", "open")
    poses = [(0, dict(base)), (1.0, {"fig": (0, 0.012)}), (2.0, {"fig": (0, 0)})]
    if blink and eyes in ("open", "sad", "wide", "up"):
        poses += [(2.5, {"eyes": "closed"}), (2.64, {"eyes": eyes})]
    poses.sort(key=lambda p: p[0])
    return poses


def walk_poses():
    poses = []
    n = 8
    for i in range(n):
        a = math.sin(2 * math.pi * i / n)
        bob = 0.022 * abs(math.cos(2 * math.pi * i / n))
        poses.append((round(i * 0.08, 3), {"legf": round(20 * a, 1), "legb": round(-20 * a, 1),
                                           "armf": round(5 - 14 * a, 1), "armb": round(-4 + 14 * a, 1),
                                           "fore": -14, "fig": (0, round(bob, 3))}))
    return poses


def shake(base, length, amp=0.03, step=0.06, axis=0):
    poses = [(0, dict(base))]
    t, s = step, 1
    while t < length - 1e-6:
        off = (amp * s, 0) if axis == 0 else (0, amp * s)
        poses.append((round(t, 3), {"fig": off}))
        t += step
        s = -s
    poses.append((round(length - step / 2, 3), {"fig": (0, 0)}))
    return poses


def controller_states():
    S = []

    def add(name, poses, length, loop=False, next_state=None, when=None, listener=False):
        st = {"name": name, "length": length, "loop": loop, "frames": frames_of(poses)}
        if next_state:
            tr = {"state": next_state}
            if when:
                tr["when"], tr["is"] = when
            st["next"] = [tr]
        if listener:
            st["listeners"] = ["ReactionStateListener"]
        S.append(st)

    happy = dict(eyes="happy", mouth="smile")
    sad = dict(eyes="sad", brows="sad", mouth="sad", head=(0, -0.02), headr=4)
    angry = dict(brows="angry", mouth="frown")

    add("IDDLENORMAL", idle({}), 3.0, loop=True)
    add("IDDLEHAPPYP1", idle(dict(mouth="smile", brows="raised")), 3.0, loop=True)
    add("IDDLESADP1", idle(dict(sad, arms="clasp")), 3.0, loop=True)
    add("IDDLEANGRYP1", idle(dict(angry, arms="hip")), 3.0, loop=True)
    add("NORMALP1", talk({"arms": "down"}, ["talkA", "talkB", "neutral", "talkB"], 1.6,
                         extra=[(0.36, {"arms": "gesture"}), (1.2, {"arms": "down"})]), 1.6, next_state="IDDLENORMAL")
    add("HAPPYP1", talk(dict(brows="raised"), ["laugh", "talkB", "smile", "talkA"], 1.6,
                        extra=[(0.3, {"arms": "gesture"}), (0.6, {"eyes": "happy"}), (1.0, {"eyes": "open"}),
                               (1.3, {"arms": "down"})]), 1.6, next_state="IDDLEHAPPYP1")
    add("SADP1", talk(dict(sad, arms="clasp"), ["talkA", "sad", "talkA", "frown"], 1.6), 1.6, next_state="IDDLESADP1")
    add("ANGRYP1", talk(dict(brows="angry", eyes="open", arms="fist"), ["angry", "talkB", "angry", "talkA"], 1.6,
                        extra=[(0.4, {"fore": ARMS["fist"]["fore"] - 25}), (0.6, {"fore": ARMS["fist"]["fore"]}),
                               (1.0, {"fore": ARMS["fist"]["fore"] - 25}), (1.2, {"arms": "hip"})]),
        1.6, next_state="IDDLEANGRYP1")
    add("WALK", walk_poses(), 0.64, loop=True)
    add("WALKLOOP", walk_poses(), 0.64, loop=True)

    phone = dict(arms="phone", phone=True, head=(0, 0), headr=-3)
    for suffix, face, mouths in [("", {}, ["talkA", "talkB", "neutral", "talkB"]),
                                 ("HAPPY", dict(eyes="happy", brows="raised"), ["laugh", "talkB", "smile", "talkA"]),
                                 ("SAD", dict(eyes="sad", brows="sad"), ["talkA", "sad", "talkA", "frown"]),
                                 ("ANGRY", dict(brows="angry"), ["angry", "talkB", "angry", "talkA"])]:
        idle_face = dict(face)
        idle_face["mouth"] = {"": "neutral", "HAPPY": "smile", "SAD": "sad", "ANGRY": "frown"}[suffix]
        if suffix == "HAPPY":
            idle_face["eyes"] = "open"
        add("PHONECALL" + suffix, talk(dict(phone, **face), mouths, 0.48), 0.48, loop=True,
            next_state="PHONECALLIDDLE" + suffix, when=("isTalking", False))
        add("PHONECALLIDDLE" + suffix, idle(dict(phone, **idle_face)), 3.0, loop=True)

    # Reactions: play once, then hold their STATE, which releases the tap block.
    def reaction(name, state, poses, length, state_poses, state_length=3.0):
        add(name, poses, length, next_state=state)
        add(state, state_poses, state_length, loop=True, listener=True)

    ang = dict(brows="angry", mouth="angry", eyes="open", arms="fist")
    reaction("ANGRYR", "ANGRYRSTATE", shake(ang, 0.9), 0.9, idle(dict(brows="angry", mouth="frown", arms="hip")))
    conf = dict(brows="oneup", mouth="side", headr=-7, arms="shrug")
    reaction("CONFUSED", "CONFUSEDSTATE", [(0, dict(conf, headr=0)), (0.15, {"headr": -4}), (0.3, {"headr": -7})], 0.8,
             idle(conf))

    def dance(t0, a):
        return [(t0, {"arms": "upleft", "figr": 6, "fig": (0, 0.05), "legf": 10, "legb": -4}),
                (t0 + 0.3 * a, {"arms": "up", "figr": 0, "fig": (0, 0), "legf": 0, "legb": 0}),
                (t0 + 0.6 * a, {"arms": "upright", "figr": -6, "fig": (0, 0.05), "legf": 4, "legb": -10}),
                (t0 + 0.9 * a, {"arms": "up", "figr": 0, "fig": (0, 0), "legf": 0, "legb": 0})]
    dance_face = dict(eyes="happy", mouth="laugh", brows="raised")
    reaction("DANCE", "DANCESTATE", [(0, dict(dance_face))] + dance(0.0, 1)[0:] , 1.2,
             [(0, dict(dance_face))] + dance(0.0, 1), 1.2)

    def dance1(t0):
        return [(t0, {"fig": (-0.15, 0.03), "legf": 12, "legb": 0, "arms": "front", "figr": 3}),
                (t0 + 0.25, {"fig": (0, 0), "legf": 0, "legb": 0, "arms": "gesture", "figr": 0}),
                (t0 + 0.5, {"fig": (0.15, 0.03), "legf": 0, "legb": -12, "arms": "front", "figr": -3}),
                (t0 + 0.75, {"fig": (0, 0), "legf": 0, "legb": 0, "arms": "gesture", "figr": 0})]
    reaction("DANCE1", "DANCE1STATE", [(0, dict(dance_face))] + dance1(0), 1.0, [(0, dict(dance_face))] + dance1(0), 1.0)

    exc = dict(eyes="wide", mouth="laugh", brows="raised", arms="up")
    reaction("EXCITED", "EXCITEDSTATE",
             [(0, exc), (0.1, {"fig": (0, 0.25)}), (0.25, {"fig": (0, 0.1), "eyes": "happy"}), (0.35, {"fig": (0, 0.28)}),
              (0.5, {"fig": (0, 0)}), (0.65, {"arms": "gesture"})], 0.8,
             [(0, dict(eyes="happy", mouth="laugh", brows="raised", arms="gesture")), (0.5, {"fig": (0, 0.06)}),
              (0.75, {"fig": (0, 0)}), (1.5, {"eyes": "open", "mouth": "smile"}), (2.5, {"eyes": "happy"})], 3.0)
    scared = dict(eyes="wide", mouth="o", brows="sad", arms="front", figr=-4, fig=(0.1, 0))
    reaction("SCARED", "SCAREDSTATE",
             [(0, dict(scared, fig=(0.04, 0))), (0.08, {"fig": (0.1, 0)}), (0.16, {"fig": (0.12, 0)}),
              (0.3, {"fig": (0.09, 0)}), (0.45, {"fig": (0.12, 0)}), (0.6, {"fig": (0.1, 0)})], 0.7,
             [(0, scared), (0.1, {"fig": (0.115, 0)}), (0.2, {"fig": (0.1, 0)}), (0.3, {"fig": (0.115, 0)}),
              (0.4, {"fig": (0.1, 0)}), (1.2, {"mouth": "frown"}), (2.4, {"eyes": "closed"}), (2.52, {"eyes": "wide"})],
             3.0)
    reaction("SMILE", "SMILESTATE", [(0, dict(mouth="smile")), (0.2, dict(happy, headr=3)), (0.4, {"headr": 5})], 0.6,
             idle(dict(mouth="smile", brows="raised", headr=4)) + [(1.6, {"eyes": "happy"}), (1.9, {"eyes": "open"})])
    sup = dict(eyes="wide", brows="raised", mouth="o", head=(0, 0.03), figr=-3)
    reaction("SUPRISED", "SUPRISEDSTATE",
             [(0, dict(sup, fig=(0, 0.06))), (0.15, {"fig": (0, 0.02)}), (0.3, {"fig": (0, 0)})], 0.6,
             idle(dict(eyes="wide", brows="raised", mouth="o", figr=-2)) + [(1.5, {"mouth": "neutral"})])
    think = dict(arms="chin", eyes="up", brows="oneup", mouth="side", headr=-4)
    reaction("THINKING1", "THINKINGSTATE", [(0, dict(think, eyes="open")), (0.3, {"eyes": "up"}), (0.5, {"headr": -6})],
             0.8, [(0, think), (1.2, {"eyes": "open"}), (1.4, {"eyes": "up"}), (2.4, {"mouth": "neutral"}),
                   (2.8, {"mouth": "side"})], 3.0)
    twist = dict(eyes="up", mouth="side", brows="oneup", headr=-6)
    reaction("TWISTEYES", "TWISTEYESSTATE",
             [(0, dict(eyes="open", mouth="side")), (0.2, {"eyes": "up", "headr": -3}), (0.45, {"eyes": "half", "headr": -6}),
              (0.65, {"eyes": "up"})], 0.8, idle(dict(eyes="half", mouth="side", brows="neutral", headr=-3), blink=False), 3.0)
    reaction("WINK", "WINKSTATE", [(0, dict(eyes="wink", mouth="smile", headr=5, brows="raised")), (0.45, {"eyes": "wink"})],
             0.6, idle(dict(mouth="smile", brows="raised", headr=3)))
    wor = dict(brows="sad", mouth="frown", arms="clasp", head=(0, -0.01))
    reaction("WORRIED", "WORRIEDSTATE", [(0, dict(wor, mouth="o")), (0.3, {"mouth": "frown"}), (0.5, {"headr": 3})], 0.8,
             idle(dict(wor, headr=3, eyes="sad")))

    kiss = dict(eyes="closed", mouth="pucker", blush=True, figr=4, headr=7, head=(-0.03, 0), arms="reach",
                brows="raised")
    for name in ("KISS", "KISS1"):
        add(name, [(0, dict(kiss)), (1.0, {"fig": (0, 0.01)}), (2.0, {"fig": (0, 0)})], 2.0, loop=True)
    return S


REACTIONS = ["ANGRYR", "CONFUSED", "DANCE", "DANCE1", "EXCITED", "SCARED", "SMILE", "SUPRISED", "THINKING1",
             "TWISTEYES", "WINK", "WORRIED"]


def write_controller():
    states = controller_states()
    write_json(ANIM, {"parameters": [{"name": "isTalking", "value": False}], "defaultState": "IDDLENORMAL",
                      "states": states})
    return [s["name"] for s in states]


# ---------------------------------------------------------------------------------------------
# The cast and their wardrobes.
DESTINY_SKINS = [
    dict(skin="#E8B48E", hair="long_wavy", hair_c="#6B3E26", swatch="#E8B48E", lips=None),
    dict(skin="#8C5A3C", hair="curly", hair_c="#2B1D17", swatch="#8C5A3C", lips=None),
    dict(skin="#F7D5BC", hair="ponytail", hair_c="#E2BE6C", swatch="#F7D5BC", lips=None),
]

# Destiny's thirteen outfits, the same cuts for every skin (outfit 12: pyjamas for bed scenes).
DESTINY_OUTFITS = [
    Outfit("jeans", "Everyday jeans", 0, "tee", "#F4F1EA", "short", "hips", "#4A6FA5", legs="jeans",
           legs_c="#4A6FA5", shoes="sneaker", shoes_c="#FFFFFF"),
    Outfit("office", "Office blazer", 0, "blouse", "#FFFFFF", "long", "pencil", "#3A3F55", over="blazer",
           over_c="#3A3F55", over_sleeve=True, legs="tights", legs_c="#6A5A50", shoes="heel", shoes_c="#2A2A30"),
    Outfit("sunday", "Sunday dress", 15, "dresstop", "#F2C14E", None, "flare", "#F2C14E", shoes="flat",
           shoes_c="#D98E3A", extra_over="belt", extra_over_c="#FFFFFF"),
    Outfit("black", "Little black dress", 25, "dresstop", "#2A2730", None, "skirt", "#2A2730", shoes="heel",
           shoes_c="#B02E3C"),
    Outfit("knit", "Cosy knit", 10, "knit", "#C97B5A", "long", "hips", "#3B3B42", legs="leggings",
           legs_c="#3B3B42", shoes="boot", shoes_c="#7A4E2E"),
    Outfit("gown", "Red evening gown", 40, "dresstop", "#C0283A", None, "gown", "#C0283A", shoes="heel",
           shoes_c="#C0283A"),
    Outfit("denim", "Denim jacket", 12, "tee", "#FFFFFF", "long", "skirt", "#E46F8A", over="denim",
           over_c="#6E8FC4", over_sleeve=True, shoes="sneaker", shoes_c="#E46F8A"),
    Outfit("summer", "Summer shorts", 8, "tank", "#5FC2B4", None, "shorts", "#F5E6C8", shoes="flat",
           shoes_c="#F5E6C8"),
    Outfit("suit", "Business suit", 20, "blouse", "#F6EFE6", "long", "hips", "#7C6A8E", over="suit",
           over_c="#7C6A8E", over_sleeve=True, legs="pants", legs_c="#7C6A8E", shoes="heel", shoes_c="#2A2A30"),
    Outfit("sequins", "Party sequins", 30, "sequin", "#D6B0F0", None, "skirt", "#3A2E5A", shoes="heel",
           shoes_c="#D6B0F0"),
    Outfit("trench", "Trench coat", 18, "tee", "#2E2E36", "long", "coat", "#C9A36B", over="coattop",
           over_c="#C9A36B", over_sleeve=True, legs="leggings", legs_c="#2E2E36", shoes="boot", shoes_c="#3A2A22"),
    Outfit("sport", "Sporty hoodie", 6, "hoodie", "#8FB8E8", "long", "hips", "#5A5F6E", legs="joggers",
           legs_c="#5A5F6E", shoes="sneaker", shoes_c="#FFFFFF"),
    Outfit("pyjamas", "Striped pyjamas", 0, "pyjama", "#A9C8F0", "long", "hips", "#A9C8F0", legs="pyjama",
           legs_c="#A9C8F0", shoes="slipper", shoes_c="#F7E8F0"),
]

CAST = {
    "Sophia": dict(g="f", skin="#F1C6A4", hair="bob", hair_c="#B5452B", extra=None, outfits=[
        Outfit("office", "Green blouse", 0, "blouse", "#3E8E6E", "short", "skirt", "#2F3A5C", shoes="flat",
               shoes_c="#2F3A5C"),
        Outfit("party", "Violet dress", 0, "dresstop", "#7A4FB0", None, "flare", "#7A4FB0", shoes="heel",
               shoes_c="#3A2A50"),
        Outfit("casual", "Yellow sweater", 0, "sweater", "#E8C547", "long", "hips", "#4A6FA5", legs="jeans",
               legs_c="#4A6FA5", shoes="sneaker", shoes_c="#FFFFFF")]),
    "Maria": dict(g="f", skin="#D9A074", hair="sleek", hair_c="#1E1616", extra=None, outfits=[
        Outfit("office", "Black blazer", 0, "blouse", "#FFFFFF", "long", "pencil", "#55555E", over="blazer",
               over_c="#1E1E24", over_sleeve=True, shoes="heel", shoes_c="#1E1E24"),
        Outfit("party", "Red dress", 0, "dresstop", "#A8172C", None, "pencil", "#A8172C", shoes="heel",
               shoes_c="#1E1E24"),
        Outfit("casual", "White tank", 0, "tank", "#F4F4F4", None, "hips", "#2A2A30", legs="pants",
               legs_c="#2A2A30", shoes="flat", shoes_c="#C9A36B")]),
    "Olivia": dict(g="f", skin="#FBDCC8", hair="bun", hair_c="#D9B56A", extra=None, outfits=[
        Outfit("home", "Pink hoodie", 0, "hoodie", "#F29BB6", "long", "hips", "#4A4A55", legs="leggings",
               legs_c="#4A4A55", shoes="sneaker", shoes_c="#FFFFFF"),
        Outfit("party", "Blue dress", 0, "dresstop", "#3A7BD5", None, "skirt", "#3A7BD5", shoes="heel",
               shoes_c="#F4F4F4"),
        Outfit("night", "Night shirt", 0, "pyjama", "#F7D6E0", "short", "hips", "#F7D6E0", legs="pyjama",
               legs_c="#F7D6E0", shoes="slipper", shoes_c="#FFFFFF")]),
    "Emma": dict(g="f", skin="#C98E63", hair="shoulder", hair_c="#4A2C1C", extra=None, outfits=[
        Outfit("denim", "Denim and skirt", 0, "tee", "#F6E7A8", "long", "skirt", "#5A3A6E", over="denim",
               over_c="#5C7FB8", over_sleeve=True, shoes="boot", shoes_c="#3A2A22"),
        Outfit("dress", "Teal dress", 0, "dresstop", "#2A9D8F", None, "flare", "#2A9D8F", shoes="flat",
               shoes_c="#F4F4F4"),
        Outfit("knit", "Grey knit", 0, "knit", "#9A9AA6", "long", "hips", "#2E3A4C", legs="jeans",
               legs_c="#2E3A4C", shoes="boot", shoes_c="#5A3A22")]),
    "Dylan": dict(g="m", skin="#E0AC84", hair="messy", hair_c="#5A3A22", extra=None, outfits=[
        Outfit("street", "Brown leather", 0, "tee", "#F0EDE6", "long", "hips", "#3F5F8F", over="leather",
               over_c="#7A4A2E", over_sleeve=True, legs="jeans", legs_c="#3F5F8F", shoes="sneaker",
               shoes_c="#FFFFFF"),
        Outfit("evening", "Evening blazer", 0, "shirt", "#FFFFFF", "long", "hips", "#2C3347", over="suit",
               over_c="#2C3347", over_sleeve=True, legs="pants", legs_c="#2C3347", shoes="oxford",
               shoes_c="#3A2A22"),
        Outfit("hoodie", "Green hoodie", 0, "hoodie", "#5E8C61", "long", "hips", "#3A3A40", legs="joggers",
               legs_c="#3A3A40", shoes="sneaker", shoes_c="#F4F4F4")]),
    "Logan": dict(g="m", skin="#B97A52", hair="slick", hair_c="#181212", extra=None, outfits=[
        Outfit("suit", "Navy suit", 0, "shirt", "#F4F6FA", "long", "hips", "#1F2E4F", over="suit",
               over_c="#1F2E4F", over_sleeve=True, legs="pants", legs_c="#1F2E4F", shoes="oxford",
               shoes_c="#1A1A1E", extra_over="tie", extra_over_c="#8E2B3A"),
        Outfit("casual", "Blue shirt", 0, "shirt", "#7FA8D8", "short", "hips", "#C8B89A", legs="pants",
               legs_c="#C8B89A", shoes="oxford", shoes_c="#6A4A2E"),
        Outfit("knit", "Black sweater", 0, "sweater", "#2A2A30", "long", "hips", "#5A5A62", legs="pants",
               legs_c="#5A5A62", shoes="oxford", shoes_c="#1A1A1E")]),
    "George": dict(g="m", skin="#EDC09E", hair="short", hair_c="#A8A8A8", extra="beard", outfits=[
        Outfit("cafe", "Cafe apron", 0, "shirt", "#E8E0D0", "short", "hips", "#4E4238", extra_over="apron",
               extra_over_c="#3E6B5A", legs="pants", legs_c="#4E4238", shoes="oxford", shoes_c="#3A2A22"),
        Outfit("knit", "Brown cardigan", 0, "shirt", "#F0E6D8", "long", "hips", "#4E4238", over="cardigan",
               over_c="#8A5A3A", over_sleeve=True, legs="pants", legs_c="#4E4238", shoes="oxford",
               shoes_c="#3A2A22"),
        Outfit("coat", "Winter coat", 0, "sweater", "#7A2E2E", "long", "coat", "#3A4A5A", over="coattop",
               over_c="#3A4A5A", over_sleeve=True, legs="pants", legs_c="#2E2E34", shoes="boot",
               shoes_c="#2A2A2E")]),
    "Jack": dict(g="m", skin="#F3CFB3", hair="long_m", hair_c="#C8A050", extra=None, outfits=[
        Outfit("band", "Band jacket", 0, "tee", "#3A3A44", "long", "hips", "#2A3550", over="leather",
               over_c="#1C1C22", over_sleeve=True, legs="jeans", legs_c="#2A3550", shoes="boot",
               shoes_c="#1C1C22"),
        Outfit("hoodie", "Red hoodie", 0, "hoodie", "#B8433A", "long", "hips", "#3A3A40", legs="jeans",
               legs_c="#3A4A6A", shoes="sneaker", shoes_c="#FFFFFF"),
        Outfit("shirt", "Checked shirt", 0, "shirt", "#5A7A4A", "short", "hips", "#3A4A6A", legs="jeans",
               legs_c="#3A4A6A", shoes="sneaker", shoes_c="#F4F4F4")]),
    "Richard": dict(g="m", skin="#E6B896", hair="sidepart", hair_c="#6E6E72", extra="glasses", outfits=[
        Outfit("suit", "Grey suit", 0, "shirt", "#FFFFFF", "long", "hips", "#5A5E66", over="suit",
               over_c="#5A5E66", over_sleeve=True, legs="pants", legs_c="#5A5E66", shoes="oxford",
               shoes_c="#1A1A1E", extra_over="tie", extra_over_c="#2E4A7A"),
        Outfit("knit", "Navy sweater", 0, "sweater", "#2E3A5A", "long", "hips", "#7A6A5A", legs="pants",
               legs_c="#7A6A5A", shoes="oxford", shoes_c="#4A3A2A"),
        Outfit("coat", "Camel coat", 0, "shirt", "#FFFFFF", "long", "coat", "#B08A5A", over="coattop",
               over_c="#B08A5A", over_sleeve=True, legs="pants", legs_c="#3A3A40", shoes="oxford",
               shoes_c="#1A1A1E")]),
}

CAST_ORDER = ["Destiny", "Sophia", "Maria", "Olivia", "Emma", "Dylan", "Logan", "George", "Jack", "Richard"]


def cloth_key(char, index, skin=None):
    return f"cloth_{char.lower()}_{index}"


def write_cast():
    """Writes every outfit template and the outfit catalogues; returns the outfit-name texts."""
    texts = {}
    for s, sk in enumerate(DESTINY_SKINS):
        cloths = []
        for i, o in enumerate(DESTINY_OUTFITS):
            name = f"destiny_s{s}_{i:02d}_{o.key}"
            rel = f"templates/outfits/destiny/{name}.json"
            write_json(rel, outfit_template(name, "f", sk["skin"], sk["hair_c"], sk["hair"], None, o))
            cloths.append({"PrefabCloth": rel, "Price": o.price, "Name": cloth_key("Destiny", i)})
            texts[cloth_key("Destiny", i)] = o.name
        write_json(f"catalogs/cloth_destiny_skin{s}.json", {"type": "ClothScriptable", "Cloths": cloths})
    for char, c in CAST.items():
        cloths = []
        for i, o in enumerate(c["outfits"]):
            name = f"{char.lower()}_{i:02d}_{o.key}"
            rel = f"templates/outfits/{char.lower()}/{name}.json"
            write_json(rel, outfit_template(name, c["g"], c["skin"], c["hair_c"], c["hair"], c["extra"], o))
            cloths.append({"PrefabCloth": rel, "Price": o.price, "Name": cloth_key(char, i)})
            texts[cloth_key(char, i)] = o.name
        write_json(f"catalogs/cloth_{char.lower()}.json", {"type": "ClothScriptable", "Cloths": cloths})
    return texts


# ---------------------------------------------------------------------------------------------
# Flattened pictures (chat portraits, skin previews): parts composed with their tints applied.
def multiply(c, tint):
    if c is None:
        return None
    if tint is None:
        return c
    a, b = hexrgb(c), hexrgb(tint)
    return rgbhex(*(x * y / 255 for x, y in zip(a, b)))


def tinted_shapes(shapes, tint, dx, dy):
    out = []
    for s in shapes:
        m = s.moved(dx, dy)
        m.fill = multiply(m.fill, tint)
        m.stroke = multiply(m.stroke, tint)
        out.append(m)
    return out


def head_stack(g, skin, hair, hair_c, extra, eyes="open", mouth="smile", brows="neutral", dx=0, dy=0, back=True):
    sh = []
    if back:
        sh += tinted_shapes(HAIR[hair]("back"), hair_c, dx, dy)
    sh += tinted_shapes(head_shapes(g), skin, dx, dy)
    sh += tinted_shapes(eyes_shapes(eyes) + brows_shapes(brows) + mouth_shapes(mouth), None, dx, dy)
    if extra == "beard":
        sh += tinted_shapes(extra_shapes("beard"), hair_c, dx, dy)
    sh += tinted_shapes(HAIR[hair]("front"), hair_c, dx, dy)
    if extra == "glasses":
        sh += tinted_shapes(extra_shapes("glasses"), None, dx, dy)
    return sh


def figure_shapes(g, skin, hair, hair_c, extra, o):
    sk = SKELETONS[g]
    wl, wa = SKELETONS[g]["legw"], SKELETONS[g]["armw"]
    sh = []
    sleeve_c = o.over_c if o.over_sleeve else o.top_c
    ax, ay = sk["armb"]
    sh += tinted_shapes([blob(limb_shape(sk["upper"] + sk["fore"], *wa, hand=True), fill=W, stroke=OL, width=LW)],
                        skin, ax, ay)
    if o.sleeve:
        sh += tinted_shapes(sleeve_shapes(o.sleeve, g, "back"), sleeve_c, ax, ay)
    nx, ny = sk["neck"]
    sh += tinted_shapes(HAIR[hair]("back"), hair_c, nx, ny)
    for hip in (sk["hipb"], sk["hipf"]):
        sh += tinted_shapes([blob(limb_shape(sk["leg"], *wl, foot=True), fill=W, stroke=OL, width=LW)], skin, *hip)
        if o.legs:
            sh += tinted_shapes(leg_garment(o.legs, g), o.legs_c, *hip)
        if o.shoes:
            sh += tinted_shapes(shoe_shapes(o.shoes, g), o.shoes_c, *hip)
    bx, by = sk["body"]
    ys = stretch_y(g)
    sh += tinted_shapes(stretch([blob(torso_pts(sk["sw"]), fill=W, stroke=OL, width=LW)], ys), skin, bx, by)
    if o.bottom:
        sh += tinted_shapes(stretch(garment_bottom(o.bottom, g), ys), o.bottom_c, bx, by)
    sh += tinted_shapes(stretch(garment_top(o.top, g), ys), o.top_c, bx, by)
    if o.extra_over:
        sh += tinted_shapes(stretch(garment_over(o.extra_over, g), ys), o.extra_over_c, bx, by)
    if o.over:
        sh += tinted_shapes(stretch(garment_over(o.over, g), ys), o.over_c, bx, by)
    sh += head_stack(g, skin, hair, hair_c, extra, dx=nx, dy=ny, back=False)
    fx, fy = sk["armf"]
    sh += tinted_shapes([blob(limb_shape(sk["upper"] + 8, wa[0], wa[1] + 2, wa[1]), fill=W, stroke=OL, width=LW)],
                        skin, fx, fy)
    if o.sleeve:
        sh += tinted_shapes(sleeve_shapes(o.sleeve, g, "upper"), sleeve_c, fx, fy)
    sh += tinted_shapes([blob(limb_shape(sk["fore"], wa[1], wa[1], wa[2], hand=True), fill=W, stroke=OL, width=LW)],
                        skin, fx, fy - sk["upper"])
    if o.sleeve == "long":
        sh += tinted_shapes(sleeve_shapes("long", g, "cuff"), sleeve_c, fx, fy - sk["upper"])
    return sh


def portrait(rel, g, skin, hair, hair_c, extra, top_c, bg):
    """A round chat picture: head and shoulders on a coloured disc, 160 x 160."""
    sh = [ell(0, 0, 80, 80, fill=bg)]
    sw = SKELETONS[g]["sw"]
    sh.append(blob([(-70 * sw, -90), (-64 * sw, -40), (-30, -20), (30, -20), (64 * sw, -40), (70 * sw, -90)],
                   fill=top_c, stroke=multiply(OL, top_c), width=LW))
    sh += head_stack(g, skin, hair, hair_c, extra, dx=4, dy=-44)
    # Keep the picture inside the disc: a ring drawn over the edges.
    sh.append(ell(0, 0, 86, 86, fill=None, stroke="#FFFFFF", width=14))
    write_svg(rel, sh, (-80, -80, 80, 80))


PORTRAIT_BG = ["#F6C1C9", "#BFE3D4", "#F3D9A4", "#F9D6E4", "#C9D8F2", "#D7E8B9", "#E0C9F0", "#F1D9BC", "#BCDDF0",
               "#D9D9E2"]


def write_portraits_and_previews():
    out = {}
    for s, sk in enumerate(DESTINY_SKINS):
        rel = f"{IMG}/portraits/destiny_skin{s}.svg"
        portrait(rel, "f", sk["skin"], sk["hair"], sk["hair_c"], None, DESTINY_OUTFITS[0].top_c, PORTRAIT_BG[0])
        out[f"Destiny{s}"] = rel
        o = DESTINY_OUTFITS[0]
        shapes = figure_shapes("f", sk["skin"], sk["hair"], sk["hair_c"], None, o)
        write_svg(f"{IMG}/previews/destiny_skin{s}.svg", shapes, (-150, -10, 150, 900))
    for i, char in enumerate(CAST_ORDER[1:], start=1):
        c = CAST[char]
        rel = f"{IMG}/portraits/{char.lower()}.svg"
        portrait(rel, c["g"], c["skin"], c["hair"], c["hair_c"], c["extra"], c["outfits"][0].top_c, PORTRAIT_BG[i])
        out[char] = rel
        shapes = figure_shapes(c["g"], c["skin"], c["hair"], c["hair_c"], c["extra"], c["outfits"][0])
        write_svg(f"{IMG}/previews/{char.lower()}.svg", shapes, (-150, -10, 150, 920))
    # The picture for a sender outside the cast.
    write_svg(f"{IMG}/portraits/unknown.svg",
              [ell(0, 0, 80, 80, fill="#C8CCD6"), ell(0, 14, 30, 34, fill="#8A90A0"),
               blob([(-60, -80), (-52, -34), (0, -18), (52, -34), (60, -80)], fill="#8A90A0"),
               ell(0, 0, 86, 86, fill=None, stroke="#FFFFFF", width=14)], (-80, -80, 80, 80))
    return out


def write_skins():
    """The skin choice: swatch buttons (tinted by the catalogue colour), previews, catalogue."""
    write_svg("images/ui/skin_swatch.svg",
              [ell(0, 0, 56, 56, fill="#FFFFFF", stroke="#B9B2C8", width=6), ell(0, 0, 44, 44, fill="#F2F2F2")],
              (-60, -60, 60, 60))
    write_json("templates/ui/skin_swatch.json", {
        "name": "SkinSwatch", "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                       "anchoredPosition": [0, 0], "sizeDelta": [120, 120]},
        "components": [{"type": "Image", "sprite": "images/ui/skin_swatch.svg"}, {"type": "Button"}]})
    items = []
    for s, sk in enumerate(DESTINY_SKINS):
        rel = f"templates/ui/skin_preview_{s}.json"
        write_json(rel, {"name": f"SkinPreview{s}",
                         "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0],
                                  "anchoredPosition": [0, -420], "sizeDelta": [300, 910]},
                         "components": [{"type": "Image", "sprite": f"{IMG}/previews/destiny_skin{s}.svg",
                                         "raycastTarget": False, "preserveAspect": True}]})
        items.append({"SkinTemplate": "templates/ui/skin_swatch.json", "CharacterTemplate": rel,
                      "color": sk["swatch"]})
    write_json("catalogs/skins.json", {"type": "CharacterSkinScriptable", "Items": items})


def build():
    write_faces()
    states = write_controller()
    texts = write_cast()
    portraits = write_portraits_and_previews()
    write_skins()
    return dict(states=states, texts=texts, portraits=portraits)
