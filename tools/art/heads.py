"""The cast's heads (each character's face shape, nose and marks on the skin), hair styles and
extras, drawn in white and greys and tinted by skin or hair colour. Coordinates: pixels around
the neck joint, y up. The features that change with the expression are in faces.py."""

import math

from faces import EYE_L, EYE_R, EYE_Y
from svgkit import Gradient, blob, curve, ell, line

W, SH, OL = "#FFFFFF", "#DADADA", "#8A8A8A"
LW = 3
IMG = "images/characters"

# ---------------------------------------------------------------------------------------------
# Heads, hair and extras (tinted), in coordinates around the neck joint.
# Every head of a figure shares its gender's picture box, so that the head's place on stage (the
# stage's HeadBox) is the same for every face drawn in it.
HEAD_BOX = {"f": (-56, -6, 56, 138), "m": (-59, -9, 58, 138)}


class Head:
    """A head's shape: the outline round the face (from the far cheek down round the chin and
    up the near side: far cheek, far jaw, chin, near chin, near jaw, near cheek), the nose and
    marks drawn on the skin (freckles, a mole, stubble, lines of age; dimples belong to the smiling
    mouths, faces.py)."""

    def __init__(self, far=(-50, 82, -48, 50), jaw=(-38, 20), chin=(-12, 0), chin_r=(14, 6), jaw_r=(36, 28),
                 cheek_r=(46, 62), nose="small", marks=()):
        self.far, self.jaw, self.chin, self.chin_r, self.jaw_r, self.cheek_r = far, jaw, chin, chin_r, jaw_r, cheek_r
        self.nose, self.marks = nose, tuple(marks)

    def outline(self):
        fx1, fy1, fx2, fy2 = self.far
        return [(fx1, fy1), (fx2, fy2), self.jaw, self.chin, self.chin_r, self.jaw_r, self.cheek_r,
                (self.cheek_r[0] - 2, 104), (24, 128), (-10, 132), (fx1 + 10, 120)]


NOSES = {  # the side line from the bridge round the tip, the nostril, the light side's shade
    "small": ([(-21, 54), (-27, 45), (-24, 40.5), (-17, 41)], (-20.5, 42.5), [(-15, 60), (-11, 47), (-13, 42), (-17, 50)]),
    "button": ([(-20, 51), (-26, 45), (-24, 41), (-17.5, 42)], (-20.5, 43), [(-15, 56), (-12, 47), (-14, 43), (-17, 49)]),
    "upturned": ([(-19, 56), (-25, 47.5), (-25.5, 43), (-21, 41.5), (-16, 43.5)], (-20, 44.5),
                 [(-14, 58), (-11, 48), (-13, 44), (-16, 51)]),
    "straight": ([(-17, 68), (-21, 57), (-27.5, 45), (-24.5, 40), (-17, 40.5)], (-20.5, 42),
                 [(-14, 64), (-11, 47), (-13, 41), (-17, 52)]),
    "wide": ([(-21, 55), (-29.5, 45), (-27, 39.5), (-18, 39)], (-21, 41.5), [(-14, 60), (-9, 46), (-11, 41), (-16, 50)]),
    "aquiline": ([(-15, 72), (-20.5, 63), (-23, 58), (-30, 45), (-26, 39), (-18, 39.5)], (-22, 41.5),
                 [(-13, 68), (-11, 47), (-13, 41), (-17, 56)]),
    "long": ([(-16, 70), (-21, 58), (-27, 44), (-24.5, 38.5), (-17, 39)], (-20.5, 41), [(-13, 66), (-11, 46), (-13, 40), (-16, 52)]),
    "broad": ([(-19, 62), (-23.5, 54), (-29, 44.5), (-26, 39), (-18, 39)], (-21.5, 41.5),
              [(-13, 60), (-9, 46), (-11, 40), (-16, 50)]),
    "bulb": ([(-20, 57), (-31, 46), (-29.5, 38), (-22, 36), (-16, 38)], (-22.5, 40), [(-13, 60), (-8, 45), (-10, 38), (-15, 50)]),
}

SKIN_LINE = "#9A9A9A"
NOSE_LINE = "#7E7E7E"


def marks_shapes(marks):
    out = []
    for m in marks:
        if m == "freckles":
            # A light dusting over the nose and the upper cheeks: small, soft and only a shade
            # darker than the skin, so that they read as freckles and not as dirt.
            for x, y in [(-33, 54), (-28, 50), (-37, 49), (-4, 53), (2, 50), (7, 54), (-22, 57), (-13, 59)]:
                out.append(ell(x, y, 1.1, 1.1, fill="#CFCFCF", opacity=0.7))
        elif m == "mole":
            out.append(ell(6, 38, 1.8, 1.8, fill="#6A6A6A"))
        elif m == "stubble":  # a shadow of beard along the jaw and the chin
            out.append(blob([(-44, 52), (-40, 22), (-16, -2), (16, 4), (38, 26), (42, 50), (30, 40), (12, 20), (-2, 14),
                             (-22, 16), (-34, 30)], fill="#C8C8C8", opacity=0.55))
        elif m == "chin_patch":
            out.append(blob([(-20, 18), (-13, 21), (-6, 18), (-9, 9), (-17, 9)], fill="#BEBEBE", opacity=0.7))
        elif m == "age":  # lines at the eyes' outer corners, under the eyes and from the nose to the mouth
            out += [curve([(24, 74), (28, 71)], stroke=SKIN_LINE, width=1.6), curve([(24, 69), (28, 67)], stroke=SKIN_LINE, width=1.6),
                    curve([(-45, 74), (-48, 72)], stroke=SKIN_LINE, width=1.6), curve([(-45, 69), (-47, 67)], stroke=SKIN_LINE, width=1.6),
                    curve([(-2, 56), (8, 54), (17, 57)], stroke=SKIN_LINE, width=1.6, opacity=0.8),
                    curve([(-38, 57), (-31, 55), (-25, 57)], stroke=SKIN_LINE, width=1.6, opacity=0.8),
                    curve([(-8, 44), (-3, 36), (-1, 27)], stroke=SKIN_LINE, width=1.8),
                    curve([(-30, 42), (-32, 34), (-31, 27)], stroke=SKIN_LINE, width=1.8)]
        elif m == "hollow":  # a lean face's cheek line
            out += [curve([(22, 46), (18, 36), (16, 26)], stroke="#B4B4B4", width=2, opacity=0.8)]
        elif m == "cheekbones":
            out += [curve([(-44, 66), (-40, 58), (-34, 52)], stroke="#B8B8B8", width=2, opacity=0.7),
                    curve([(34, 66), (30, 56), (24, 50)], stroke="#B8B8B8", width=2, opacity=0.7)]
        elif m == "cleft":
            out.append(curve([(-10, 9), (-11, 4)], stroke=SKIN_LINE, width=1.6))
        else:
            raise ValueError(m)
    return out


def head_shapes(g, head=None):
    """The head in skin: the face turned a little to the left, the ear behind, a nose, marks on
    the skin and soft shading on the cheek and under the jaw."""
    head = head or (Head() if g == "f" else MALE_HEAD)
    ex, ey = head.cheek_r[0] - 5, 62
    skin = Gradient("radial", [(0, "#FFFFFF"), (0.7, "#FFFFFF"), (1, "#E4E4E4")], cx=0.42, cy=0.42, r=0.62)
    out = [ell(ex, ey, 9, 14, fill=W, stroke=OL, width=LW),
           curve([(ex, ey + 10), (ex + 4, ey + 2), (ex + 1, ey - 8)], stroke=OL, width=2),
           blob(head.outline(), fill=skin, stroke=OL, width=LW)]
    out += marks_shapes(head.marks)
    out += nose_shapes(head.nose)
    return out


def nose_shapes(kind):
    """The nose as a painter would put it on a face turned a little: the shade on its far side
    fading up the bridge, a soft shadow under the tip, the line drawn firm only round the tip and
    the wing, and the nostril as a small dark shade under it."""
    side, (nx, ny), light = NOSES[kind]
    tip = min(side, key=lambda p: p[0])
    out = [blob(light, fill="#E4E4E4", opacity=0.7),
           ell(tip[0] + 8, side[-1][1] - 3.5, 7, 2.2, fill="#DADADA", opacity=0.4),
           curve(side[1:], stroke=NOSE_LINE, width=2.2, opacity=0.9),
           ell(nx + 0.5, ny + 0.6, 2.0, 1.1, fill="#6E6E6E", opacity=0.5)]
    (x0, y0), (x1, y1) = side[0], side[1]  # the bridge's line fades out upwards
    for i, op in enumerate((0.2, 0.4, 0.65)):
        t0, t1 = i / 3, (i + 1) / 3
        out.append(line([(x0 + (x1 - x0) * t0, y0 + (y1 - y0) * t0), (x0 + (x1 - x0) * t1, y0 + (y1 - y0) * t1)],
                        stroke=NOSE_LINE, width=1.6 + 0.2 * i, opacity=op, cap="butt"))
    if kind in ("wide", "broad", "bulb"):  # the near nostril's wing
        out.append(curve([(-9, 45), (-6.5, 41), (-10, 38.5)], stroke=NOSE_LINE, width=1.8, opacity=0.7))
    return out


MALE_HEAD = Head(far=(-53, 82, -51, 50), jaw=(-40, 14), chin=(-12, -3), chin_r=(18, 4), jaw_r=(38, 28), cheek_r=(49, 62))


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


CURL_FILL = Gradient("radial", [(0, "#DEDEDE"), (0.55, "#C4C4C4"), (1, "#969696")], cx=0.38, cy=0.3, r=0.78)
CURL_EDGE = "#6E6E6E"


def _arc(cx, cy, r, a0, a1, n=5):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / (n - 1))),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / (n - 1)))) for i in range(n)]


def _curls(curls, core=()):
    """A mass of curls as one silhouette: every curl's outline is drawn first, wide, under all the
    fills, so only the outer edge of the whole mass shows; then each curl, back to front, gets its
    round shading, its lower rim (where it lies over the curls behind it) and a glint of light; the
    core fills the middle of the mass (behind the head) in shade."""
    out = [ell(cx, cy, r, r, fill=OL, stroke=OL, width=LW * 2) for cx, cy, r in curls]
    out += [ell(cx, cy, rx, ry, fill=SH) for cx, cy, rx, ry in core]
    for i, (cx, cy, r) in enumerate(curls):
        turn = (i * 47) % 100 - 50  # each ringlet's inner turn lies its own way
        out.append(ell(cx, cy, r, r, fill=CURL_FILL))
        out.append(curve(_arc(cx, cy, r - 1, 195, 335), stroke=CURL_EDGE, width=2.2, opacity=0.85))
        out.append(curve(_arc(cx - r * 0.1, cy - r * 0.05, r * 0.5, 250 + turn, 390 + turn, 5), stroke=CURL_EDGE,
                         width=1.8, opacity=0.6))
        out.append(curve(_arc(cx, cy, r * 0.66, 110, 160, 3), stroke=SHINE, width=max(2.2, r * 0.15), opacity=0.8))
    return out


# Destiny's curls: ringlets round the crown and down past the jaw, drawn from the nape up, so the
# crown's curls lie over the lower ones.
CURLS_BACK = [(-60, 0, 24), (58, 0, 24), (-72, 34, 26), (70, 34, 26), (-30, 16, 28), (28, 16, 28),
              (-76, 70, 25), (74, 70, 25), (-74, 104, 25), (72, 104, 25), (-58, 134, 25), (56, 134, 25),
              (-32, 152, 24), (30, 152, 24), (-1, 158, 24)]
CURLS_CORE = [(-1, 80, 70, 76)]
CURLS_FRONT = [(-54, 92, 12), (52, 92, 12), (-46, 112, 16), (44, 112, 16), (-24, 126, 17), (22, 126, 17),
               (-1, 131, 17)]


@hair_style("curly")
def _(part):
    if part == "back":
        return _curls(CURLS_BACK, CURLS_CORE)
    return _curls(CURLS_FRONT)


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
def _(part):  # shaggy, parted in the middle, to the jaw, tucked behind the near ear
    if part == "back":
        return _locks([(-58, 110), (-64, 50), (-62, 4), (-40, 8), (-20, 0), (20, 0), (40, 10), (58, 30), (60, 70),
                       (54, 118), (0, 146)])
    return _locks([(-60, 50), (-62, 96), (-54, 128), (-28, 148), (2, 150), (30, 144), (52, 124), (56, 96), (52, 80),
                   (44, 100), (34, 118), (14, 128), (2, 122), (-8, 128), (-26, 118), (-40, 98), (-46, 70), (-50, 44),
                   (-55, 58)],
                  strands=[[(2, 146), (-24, 136), (-44, 110), (-52, 80)], [(4, 146), (28, 136), (44, 116)]],
                  shine=[(-40, 128), (-20, 141), (-2, 144)])


@hair_style("sidepart")
def _(part):
    if part == "back":
        return _locks([(-48, 104), (-50, 64), (0, 54), (50, 64), (48, 104), (0, 124)])
    return _locks([(-52, 80), (-50, 124), (-14, 144), (30, 138), (50, 116), (52, 84), (40, 100), (18, 120),
                   (-6, 126), (-10, 112), (-40, 96)])


def extra_shapes(kind):
    if kind == "beard":  # a full beard along the jaw round the mouth, and a moustache over the upper lip
        return [blob([(-53, 64), (-49, 22), (-14, -9), (22, -2), (46, 22), (50, 64), (40, 50), (8, 32), (5, 21), (-13, 15),
                      (-31, 21), (-37, 34), (-44, 50)], fill=W, stroke=OL, width=LW),
                blob([(-34, 34), (-22, 43), (-13, 41), (-4, 43), (8, 35), (6, 31), (-4, 36), (-13, 34), (-22, 36), (-32, 30)],
                     fill=SH, stroke=OL, width=2)]
    if kind == "glasses":  # thin rims; the lenses only catch a little light
        frame = dict(fill=None, stroke="#2A2A35", width=3.2)
        return [ell(EYE_L, EYE_Y, 14, 11.5, fill="#FFFFFF", opacity=0.16), ell(EYE_R, EYE_Y, 15, 12, fill="#FFFFFF", opacity=0.16),
                ell(EYE_L, EYE_Y, 14, 11.5, **frame), ell(EYE_R, EYE_Y, 15, 12, **frame),
                curve([(EYE_R + 4, EYE_Y + 8), (EYE_R + 9, EYE_Y + 5)], stroke="#FFFFFF", width=2.5, opacity=0.7),
                line([(EYE_L + 14, EYE_Y + 2), (EYE_R - 15, EYE_Y + 2)], stroke="#2A2A35", width=3),
                line([(EYE_R + 15, EYE_Y + 3), (40, EYE_Y + 6)], stroke="#2A2A35", width=3)]
    raise ValueError(kind)


