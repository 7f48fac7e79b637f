"""The cast's faces (untinted, swapped by the controller), heads, hair styles and extras
(tintable: white and greys, tinted by skin or hair colour). Coordinates: pixels around the
neck joint, y up."""

import math

from svgkit import Gradient, blob, curve, ell, glow, line, poly, write_svg

W, SH, OL = "#FFFFFF", "#DADADA", "#8A8A8A"
LW = 3
IMG = "images/characters"

# ---------------------------------------------------------------------------------------------
# Faces (untinted). Every face picture shares one box around the neck joint so that the
# controller can swap them on the same renderer.
FACE_BOX = (-70, -10, 70, 150)
INK, IRIS, LIP, MOUTH_IN = "#3A2620", "#3B2A22", "#B5525C", "#5E2229"
EYE_L, EYE_R, EYE_Y = -30, 8, 70


IRIS_IN, IRIS_OUT, PUPIL, LID = "#8C5C3C", "#3E2519", "#1C110C", "#2E1D18"
LIP_FILL, LIP_LINE = "#C85A6A", "#8E3442"
BROW = "#45302A"


def _mouth_fill(pts, **kw):
    return blob(pts, fill=MOUTH_IN, stroke=LIP_LINE, width=2.2, **kw)


def tapered(centre, w0, w1, fill, opacity=1.0):
    """A stroke that thins from w0 to w1 along a centre line, as a filled outline."""
    n = len(centre)
    left, right = [], []
    for i, (x, y) in enumerate(centre):
        px, py = centre[max(0, i - 1)]
        nx_, ny_ = centre[min(n - 1, i + 1)]
        dx, dy = nx_ - px, ny_ - py
        d = math.hypot(dx, dy) or 1
        w = (w0 + (w1 - w0) * i / (n - 1)) / 2
        left.append((x - dy / d * w, y + dx / d * w))
        right.append((x + dy / d * w, y - dx / d * w))
    return blob(left + right[::-1], fill=fill, opacity=opacity)


def _almond(cx, y, sx=1.0, sy=1.0):
    pts = [(-12.5, 0.5), (-8, 6.5), (0, 8.5), (8, 6.5), (12.5, 1.5), (8, -4.5), (0, -6.5), (-8, -4.5)]
    return [(cx + x * sx, y + y_ * sy) for x, y_ in pts]


def _iris(cx, y, r=6.6, dy=0.0, dx=-1.0):
    grad = Gradient("radial", [(0, IRIS_IN), (0.75, IRIS_OUT), (1, PUPIL)], cx=0.45, cy=0.4, r=0.6)
    return [ell(cx + dx, y + dy + 0.5, r, r, fill=grad), ell(cx + dx, y + dy + 0.5, r * 0.45, r * 0.45, fill=PUPIL),
            ell(cx + dx - r * 0.4, y + dy + r * 0.45, r * 0.3, r * 0.3, fill="#FFFFFF"),
            ell(cx + dx + r * 0.35, y + dy - r * 0.25, r * 0.14, r * 0.14, fill="#FFFFFF", opacity=0.8)]


def _lids(cx, y, outer, sx=1.0, sy=1.0, lash=True, slant=0.0):
    """The upper lid's line with a flick of lashes at the outer corner, the crease above and a
    soft lower lid. outer: -1 when the outer corner is on the left."""
    top = [(-13, 0.5 + slant * outer), (-8, 7), (0, 9), (8, 7), (13, 1.5 - slant * outer)]
    top = [(cx + x * sx, y + yy * sy) for x, yy in top]
    out = [tapered(top if outer > 0 else top[::-1], 2.2, 4.2, LID)]
    if lash:
        ox, oy = top[-1] if outer > 0 else top[0]
        out.append(tapered([(ox - outer * 3, oy + 1), (ox + outer * 2, oy + 4), (ox + outer * 5, oy + 8)], 3, 0.8, LID))
    out.append(curve([(cx - 9 * sx, y + 12 * sy), (cx, y + 14 * sy), (cx + 9 * sx, y + 11.5 * sy)], stroke="#6E4638",
                     width=1.6, opacity=0.45))
    out.append(curve([(cx - 8 * sx, y - 5.2 * sy), (cx, y - 7.4 * sy), (cx + 8 * sx, y - 5.6 * sy)], stroke="#9A6656",
                     width=1.4, opacity=0.5))
    return out


def eyes_shapes(kind):
    s = []
    for i, cx in enumerate((EYE_L, EYE_R)):
        outer = -1 if i == 0 else 1
        k = kind
        if kind == "wink":
            k = "open" if i == 0 else "happy"
        y = EYE_Y
        if k in ("open", "up", "wide", "sad"):
            sc = 1.15 if k == "wide" else 1.0
            s.append(blob(_almond(cx, y, sc, sc * (1.1 if k == "wide" else 1.0)), fill="#FFFFFF"))
            s += _iris(cx, y, 6.2 if k == "wide" else 6.6, 2.2 if k == "up" else 0.0)
            s += _lids(cx, y, outer, sc, sc * (1.1 if k == "wide" else 1.0), slant=3.0 if k == "sad" else 0.0)
        elif k == "half":
            lower = [(cx - 12.5, y + 1.5), (cx + 12.5, y + 2.5), (cx + 8, y - 4.5), (cx, y - 6.5), (cx - 8, y - 4.5)]
            s.append(blob(lower, fill="#FFFFFF"))
            ir = 6.4
            half = [(cx - 1 + ir * math.cos(a), y + 0.5 + ir * math.sin(a)) for a in
                    [math.radians(d) for d in range(190, 351, 20)]]
            s.append(poly([(cx - 1 - ir, y + 1.5)] + half + [(cx - 1 + ir, y + 1.8)], fill=IRIS_OUT))
            s.append(ell(cx - 1, y - 1.5, 2.6, 2.0, fill=PUPIL))
            s.append(tapered([(cx - 13.5, y + 1.2), (cx, y + 3.4), (cx + 13.5, y + 2.6)][::outer], 2.4, 4.2, LID))
            s.append(curve([(cx - 8, y - 5.2), (cx, y - 7.4), (cx + 8, y - 5.6)], stroke="#9A6656", width=1.4, opacity=0.5))
        elif k == "closed":
            line_ = [(cx - 12, y + 1), (cx - 5, y - 3.5), (cx + 5, y - 3.5), (cx + 12, y + 1)]
            s.append(tapered(line_[::outer], 2.2, 4, LID))
            ox = cx + 12 * outer
            s.append(tapered([(ox, y + 1), (ox + 4 * outer, y - 1), (ox + 6 * outer, y - 4)], 2.6, 0.8, LID))
        elif k == "happy":
            line_ = [(cx - 12, y - 2), (cx - 5, y + 5), (cx + 5, y + 5.5), (cx + 12, y - 1)]
            s.append(tapered(line_[::outer], 2.4, 4.2, LID))
    return s


def brows_shapes(kind):
    s = []
    for i, cx in enumerate((EYE_L, EYE_R)):
        inner = 1 if i == 0 else -1  # direction towards the middle of the face
        y = EYE_Y + 19
        if kind == "neutral":
            pts = [(cx + 11 * inner, y), (cx, y + 3.5), (cx - 12 * inner, y + 0.5)]
        elif kind == "angry":
            pts = [(cx + 11 * inner, y - 4), (cx, y + 1), (cx - 12 * inner, y + 4)]
        elif kind == "sad":
            pts = [(cx + 11 * inner, y + 5), (cx, y + 2.5), (cx - 12 * inner, y - 3)]
        elif kind == "raised":
            pts = [(cx + 11 * inner, y + 5), (cx, y + 10), (cx - 12 * inner, y + 6)]
        elif kind == "oneup":
            pts = [(cx + 11 * inner, y + 5), (cx, y + 10), (cx - 12 * inner, y + 6)] if i == 0 else \
                [(cx + 11 * inner, y - 1), (cx, y + 1), (cx - 12 * inner, y - 1)]
        else:
            raise ValueError(kind)
        s.append(tapered(pts, 5.5, 2.4, BROW))
    return s


MX, MY = -13, 30  # mouth centre


def _lips(x, y, curve_up=0.0, width=1.0):
    """Closed lips: a soft upper and fuller lower lip under the mouth's line."""
    w = 11 * width
    lower = blob([(x - w, y + curve_up), (x, y - 1.5), (x + w, y + curve_up), (x + w * 0.5, y - 6), (x - w * 0.5, y - 6)],
                 fill=LIP_FILL, opacity=0.42)
    upper = blob([(x - w, y + curve_up), (x - w * 0.4, y + 4), (x, y + 2.6), (x + w * 0.4, y + 4), (x + w, y + curve_up),
                  (x, y + 0.5)], fill=LIP_FILL, opacity=0.5)
    return [lower, upper]


def mouth_shapes(kind):
    x, y = MX, MY
    if kind == "neutral":
        return _lips(x, y) + [curve([(x - 10, y + 0.5), (x, y - 0.5), (x + 10, y + 0.5)], stroke=LIP_LINE, width=2.4)]
    if kind == "smile":
        return _lips(x, y + 1, 3.5, 1.1) + [curve([(x - 13, y + 5), (x - 5, y - 1.5), (x + 5, y - 1.5), (x + 13, y + 5)],
                                                  stroke=LIP_LINE, width=2.6),
                                            curve([(x - 15, y + 7), (x - 13, y + 4.5)], stroke=LIP_LINE, width=2),
                                            curve([(x + 15, y + 7), (x + 13, y + 4.5)], stroke=LIP_LINE, width=2)]
    if kind == "laugh":
        return [_mouth_fill([(x - 14, y + 5), (x + 14, y + 5), (x + 9, y - 6), (x, y - 10), (x - 9, y - 6)]),
                blob([(x - 10, y + 4), (x + 10, y + 4), (x + 9, y + 0.5), (x - 9, y + 0.5)], fill="#FFFFFF"),
                blob([(x - 6, y - 7), (x + 6, y - 7), (x + 3, y - 3), (x - 3, y - 3)], fill="#D9707A")]
    if kind == "talkA":
        return [_mouth_fill([(x - 7, y + 1), (x, y + 4), (x + 7, y + 1), (x + 5, y - 3), (x, y - 4.5), (x - 5, y - 3)]),
                ell(x, y - 2.5, 3.5, 1.5, fill="#D9707A")]
    if kind == "talkB":
        return [_mouth_fill([(x - 9, y + 2), (x, y + 5), (x + 9, y + 2), (x + 7, y - 5), (x, y - 8), (x - 7, y - 5)]),
                blob([(x - 6, y + 3), (x + 6, y + 3), (x + 5, y + 1), (x - 5, y + 1)], fill="#FFFFFF"),
                ell(x, y - 5, 4.5, 2.2, fill="#D9707A")]
    if kind == "sad":
        return _lips(x, y - 1, -2.5) + [curve([(x - 11, y - 4), (x - 4, y + 1.5), (x + 4, y + 1.5), (x + 11, y - 4)],
                                              stroke=LIP_LINE, width=2.6)]
    if kind == "angry":
        return [_mouth_fill([(x - 14, y - 2), (x - 7, y + 4), (x + 7, y + 4), (x + 14, y - 2), (x + 7, y - 7),
                             (x - 7, y - 7)]),
                blob([(x - 9, y + 2.5), (x + 9, y + 2.5), (x + 8, y), (x - 8, y)], fill="#FFFFFF"),
                blob([(x - 8, y - 4), (x + 8, y - 4), (x + 7, y - 6), (x - 7, y - 6)], fill="#F2F2F2")]
    if kind == "frown":
        return _lips(x, y - 1, -1.5) + [curve([(x - 10, y - 2.5), (x - 3, y + 0.8), (x + 3, y + 0.8), (x + 10, y - 2.5)],
                                              stroke=LIP_LINE, width=2.6)]
    if kind == "o":
        return [_mouth_fill([(x - 5.5, y), (x, y + 5.5), (x + 5.5, y), (x, y - 7.5)]),
                ell(x, y - 4, 3, 1.6, fill="#D9707A")]
    if kind == "pucker":
        return [blob([(x - 7, y), (x - 3, y + 5), (x + 3, y + 4), (x + 5, y), (x + 2, y - 5), (x - 4, y - 5)],
                     fill=LIP_FILL, opacity=0.85),
                curve([(x - 4, y), (x - 1, y + 1), (x + 2, y)], stroke=LIP_LINE, width=2)]
    if kind == "side":
        return _lips(x + 1, y, 1.5) + [curve([(x - 9, y - 2.5), (x, y - 0.5), (x + 8, y + 2), (x + 11, y + 4.5)],
                                             stroke=LIP_LINE, width=2.6)]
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
    write_svg(face_path("blush", "on"), [ell(EYE_L - 4, 50, 12, 7, fill=glow("#FF6A82", 0.6, 0)),
                                         ell(EYE_R + 12, 50, 12, 7, fill=glow("#FF6A82", 0.6, 0))], FACE_BOX)


# ---------------------------------------------------------------------------------------------
# Heads, hair and extras (tinted), in coordinates around the neck joint.
def head_shapes(g):
    """The head in skin: the face turned a little to the left, the ear behind, a nose and soft
    shading on the cheek and under the jaw."""
    w = 1.06 if g == "m" else 1.0
    face = [(-50 * w, 82), (-48 * w, 50), (-38 * w, 20), (-12, 0), (14 * w, 6), (36 * w, 28), (46 * w, 62),
            (44 * w, 104), (24, 128), (-10, 132), (-40 * w, 120)]
    if g == "m":
        face[2] = (-40, 14)
        face[3] = (-12, -3)
        face[4] = (18, 4)
    skin = Gradient("radial", [(0, "#FFFFFF"), (0.7, "#FFFFFF"), (1, "#E4E4E4")], cx=0.42, cy=0.42, r=0.62)
    return [ell(41 * w, 62, 9, 14, fill=W, stroke=OL, width=LW),
            curve([(41 * w, 72), (45 * w, 64), (42 * w, 54)], stroke=OL, width=2),
            blob(face, fill=skin, stroke=OL, width=LW),
            curve([(-21, 54), (-27, 45), (-24, 40.5), (-17, 41)], stroke=OL, width=2.4),
            ell(-20.5, 42.5, 2.0, 1.4, fill=OL, opacity=0.6),
            blob([(-15, 60), (-11, 47), (-13, 42), (-17, 50)], fill="#E6E6E6")]


HAIR = {}


def hair_style(name):
    def deco(fn):
        HAIR[name] = fn
        return fn
    return deco


HAIR_FILL = Gradient("linear", [(0, "#F6F6F6"), (0.45, "#E8E8E8"), (1, "#CFCFCF")], x1=0, y1=0, x2=0, y2=1)
STRAND, SHINE = "#8E8E8E", "#FFFFFF"


def _locks(pts, shade_pts=None, strands=(), shine=None):
    """One mass of hair: a soft top-to-bottom shading, strands drawn along it and a shine."""
    out = [blob(pts, fill=HAIR_FILL, stroke=OL, width=LW)]
    if shade_pts:
        out.append(blob(shade_pts, fill=SH, opacity=0.8))
    for st in strands:
        out.append(curve(st, stroke=STRAND, width=2, opacity=0.55))
    if shine:
        out.append(curve(shine, stroke=SHINE, width=5, opacity=0.5))
    return out


@hair_style("long_wavy")
def _(part):
    if part == "back":
        return _locks([(-58, 120), (-68, 60), (-72, -20), (-62, -110), (-74, -190), (-40, -215), (-6, -196),
                       (30, -214), (66, -190), (58, -110), (70, -20), (64, 60), (56, 120), (0, 146)],
                      [(-40, 40), (-48, -60), (-40, -170), (-20, -180), (-26, -60), (-24, 40)])
    return _locks([(-56, 96), (-52, 126), (-20, 146), (24, 144), (52, 118), (54, 70), (48, 40), (40, 90),
                   (10, 112), (-24, 106), (-46, 74), (-56, 40), (-62, 60)],
                  strands=[[(8, 138), (-18, 124), (-40, 98), (-50, 70)], [(12, 136), (34, 118), (44, 90)],
                           [(0, 140), (-30, 128), (-50, 100)]],
                  shine=[(-34, 128), (-14, 138), (6, 140)])


@hair_style("curly")
def _(part):
    if part == "back":
        s = []
        for cx, cy, r in [(-56, 96, 34), (-66, 50, 32), (-58, 6, 30), (56, 96, 34), (64, 48, 32), (54, 6, 28),
                          (0, 140, 40), (-34, 136, 34), (34, 136, 34), (-10, 40, 44)]:
            s.append(ell(cx, cy, r, r, fill=HAIR_FILL, stroke=OL, width=LW))
        for cx, cy, r in [(-44, 110, 20), (40, 112, 20), (-50, 30, 16)]:
            s.append(ell(cx, cy, r, r, fill=SH))
        return s
    s = []
    for cx, cy, r in [(-44, 112, 18), (-24, 128, 19), (0, 134, 19), (24, 128, 19), (44, 110, 18), (52, 86, 14),
                      (-54, 88, 13)]:
        s.append(ell(cx, cy, r, r, fill=HAIR_FILL, stroke=OL, width=LW))
        s.append(curve([(cx - r * 0.6, cy + r * 0.2), (cx - r * 0.2, cy + r * 0.6), (cx + r * 0.3, cy + r * 0.55)],
                       stroke=SHINE, width=3, opacity=0.45))
    return s


@hair_style("ponytail")
def _(part):
    if part == "back":
        return _locks([(40, 120), (66, 104), (84, 60), (88, 0), (80, -70), (66, -110), (56, -80), (60, -10),
                       (52, 50), (40, 80)], [(70, 40), (74, -40), (66, -80), (64, -20)]) + \
            [ell(48, 108, 12, 12, fill=SH, stroke=OL, width=LW)]
    return _locks([(-54, 92), (-50, 124), (-20, 144), (24, 142), (50, 120), (52, 86), (30, 118), (-6, 124),
                   (-30, 112), (-48, 86)], strands=[[(30, 136), (0, 134), (-30, 124), (-46, 104)],
                                                    [(34, 132), (44, 116)]],
                  shine=[(-30, 130), (-8, 139), (14, 139)])


@hair_style("bob")
def _(part):
    if part == "back":
        return _locks([(-60, 120), (-66, 60), (-64, 6), (-30, 0), (0, 10), (34, 0), (62, 6), (64, 60), (58, 120),
                       (0, 150)], [(-48, 60), (-50, 14), (-34, 16), (-36, 60)])
    return _locks([(-62, 50), (-60, 110), (-30, 146), (22, 146), (58, 116), (62, 50), (48, 40), (46, 96),
                   (20, 104), (-10, 104), (-40, 100), (-50, 50)],
                  strands=[[(20, 140), (-10, 130), (-40, 114), (-54, 80)], [(24, 138), (44, 120), (52, 80)],
                           [(-6, 120), (-24, 116)]],
                  shine=[(-40, 126), (-18, 138), (6, 142)])


@hair_style("sleek")
def _(part):
    if part == "back":
        return _locks([(-56, 120), (-62, 40), (-60, -80), (-56, -200), (-10, -206), (30, -206), (58, -200),
                       (60, -80), (62, 40), (56, 120), (0, 146)], [(-30, 20), (-34, -180), (-18, -180), (-16, 20)])
    return _locks([(-56, 70), (-52, 124), (-20, 146), (0, 136), (20, 146), (52, 124), (56, 70), (46, 60),
                   (40, 110), (2, 126), (-36, 112), (-46, 60)],
                  strands=[[(0, 132), (-26, 126), (-44, 100), (-50, 72)], [(2, 132), (30, 126), (46, 100), (50, 74)]],
                  shine=[(-38, 122), (-22, 136), (-6, 136)])


@hair_style("bun")
def _(part):
    if part == "back":
        return [ell(14, 158, 30, 26, fill=W, stroke=OL, width=LW), ell(6, 154, 12, 10, fill=SH)]
    return _locks([(-54, 80), (-50, 122), (-20, 144), (22, 144), (50, 122), (52, 80), (44, 74), (34, 112),
                   (0, 124), (-34, 114), (-46, 76)],
                  strands=[[(6, 140), (-20, 134), (-40, 112), (-48, 86)], [(10, 140), (32, 130), (44, 104)]],
                  shine=[(-32, 128), (-12, 140), (8, 141)])


@hair_style("shoulder")
def _(part):
    if part == "back":
        return _locks([(-58, 120), (-66, 50), (-66, -30), (-50, -56), (-10, -40), (30, -56), (62, -36), (64, 50),
                       (56, 120), (0, 148)], [(-44, 30), (-46, -30), (-32, -34), (-32, 30)])
    return _locks([(-56, 60), (-54, 120), (-24, 146), (24, 144), (52, 120), (54, 70), (44, 60), (40, 106),
                   (-4, 120), (-40, 96), (-50, 56)],
                  strands=[[(12, 140), (-16, 130), (-40, 108), (-50, 72)], [(16, 138), (38, 122), (48, 84)]],
                  shine=[(-34, 128), (-14, 139), (6, 141)])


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


