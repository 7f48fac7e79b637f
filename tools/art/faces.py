"""The cast's faces: eyes, brows and mouths in every expression the controller shows, drawn for
each character from a few measures of their own (eye shape, iris colour, lashes, brow line, lip
shape and colour), so that no two share a face. The pictures are not tinted: colours are
final. Every face picture shares one box around the neck joint (FACE_BOX), so the controller
swaps them in place; each character's set lives in images/characters/face/<name>/.

Coordinates: pixels around the neck joint, y up. The face is turned a little to the left (the
side a figure faces): the left eye is the far one and drawn a little smaller."""

import math

from svgkit import blob, clip_to_convex, curve, ell, flattened, glow, mix, poly, Gradient, write_svg

FACE_BOX = (-70, -10, 70, 150)
EYE_L, EYE_R, EYE_Y = -30, 8, 70
MX, MY = -13, 30  # the mouth's centre
IMG = "images/characters/face"
MOUTH_IN = "#5E2229"

EYES = ["open", "closed", "happy", "wide", "up", "half", "wink", "sad"]
BROWS = ["neutral", "angry", "sad", "raised", "oneup"]
MOUTHS = ["neutral", "smile", "laugh", "talkA", "talkB", "sad", "angry", "frown", "o", "pucker", "side"]

IRISES = {  # inner and outer colour
    "brown": ("#8C5C3C", "#3E2519"), "dark": ("#6A4530", "#261710"), "hazel": ("#A08040", "#4A3418"),
    "green": ("#6E9E5C", "#2E4A26"), "blue": ("#6C9CD2", "#2A4A7A"), "grey": ("#93A2B0", "#3E4A56"),
}


class Face:
    """One character's measures. Eyes: half-width w, heights above (up) and below (down) the
    eye line, tilt of the outer corner (degrees, up > 0), iris colour and radius, lashes (0, 1,
    2 flicks), a winged liner, the lid line's widths, a crease (None: none; a number: its height
    above the eye), a lower lid's strength, soft cheeks and an earring drawn with the eyes. Brows:
    widths at the inner and outer end, arch, lift above the eye, length, colour, a straighter
    or an angled line. Mouth: width, lip colour (None: a man's lips, in the skin's own tone),
    fullness of the upper and lower lip, height of the mouth, dimples (shown only when smiling:
    lines beside a resting mouth read as a frown)."""

    def __init__(self, name, skin, iris="brown", w=12.5, up=8.5, down=6.5, tilt=0.0, r=6.6, lash=1, liner=False,
                 lid=(2.2, 4.2), crease=13.0, lower=0.45, cheeks=None, earring=None, brow_w=(5.5, 2.4), arch=3.5,
                 brow_y=19.0, brow_len=1.0, brow_c="#45302A", brow_angle=0.0, brow_peak=0.0, mouth_w=1.0, lip=None,
                 upper=1.0, lower_lip=1.0, mouth_y=0.0, lip_op=0.5, far=0.92, dimples=False):
        self.name, self.skin = name, skin
        self.iris, self.w, self.up, self.down, self.tilt, self.r = IRISES[iris], w, up, down, tilt, r
        self.lash, self.liner, self.lid, self.crease, self.lower = lash, liner, lid, crease, lower
        self.cheeks, self.earring, self.far = cheeks, earring, far
        self.brow_w, self.arch, self.brow_y, self.brow_len, self.brow_c = brow_w, arch, brow_y, brow_len, brow_c
        self.brow_angle, self.brow_peak = brow_angle, brow_peak
        self.mouth_w, self.lip, self.upper, self.lower_lip, self.mouth_y, self.lip_op = \
            mouth_w, lip, upper, lower_lip, mouth_y, lip_op
        self.dimples = dimples

    # Lip colours: a woman's lipstick, or for a man the skin's own deeper tone.
    def lip_fill(self):
        return self.lip or mix(self.skin, "#8A4038", 0.45)

    def lip_line(self):
        return mix(self.lip, "#5A1A24", 0.55) if self.lip else mix(self.skin, "#3A1A14", 0.62)

    def lid_c(self):
        return "#2E1D18"

    def skin_line(self, amount=0.5):
        return mix(self.skin, "#3A2218", amount)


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


# ---------------------------------------------------------------------------------------------
# Eyes.
class EyeFrame:
    """Maps an eye's own coordinates (x towards its outer corner, y up, the eye line at 0) into
    the face: scaled, tilted (outer corner up) and mirrored for the eye whose outer corner is on
    the left."""

    def __init__(self, f, cx, outer, size=1.0):
        self.cx, self.outer, self.size = cx, outer, size
        self.t = math.radians(f.tilt)

    def __call__(self, x, y):
        x, y = x * self.size, y * self.size
        x, y = x * math.cos(self.t) - y * math.sin(self.t), x * math.sin(self.t) + y * math.cos(self.t)
        return (self.cx + x * self.outer, EYE_Y + y)

    def pts(self, pts):
        return [self(x, y) for x, y in pts]


def almond(f, up_scale=1.0, down_scale=1.0):
    """The eye's opening from the inner corner over the top and back under it (eye space)."""
    w, up, dn = f.w, f.up * up_scale, f.down * down_scale
    return [(-w, 0.3), (-w * 0.62, up * 0.74), (0, up), (w * 0.64, up * 0.78), (w, 1.2),
            (w * 0.64, -dn * 0.72), (0, -dn), (-w * 0.64, -dn * 0.66)]


def convex_ccw(pts):
    """The smooth loop through pts, flattened, counter-clockwise (for clipping)."""
    flat, _ = flattened(blob(pts))
    area = sum(a[0] * b[1] - b[0] * a[1] for a, b in zip(flat, flat[1:] + flat[:1]))
    return flat if area > 0 else flat[::-1]


def iris(f, fr, up_scale=1.0, look=(0.0, 0.0), r_scale=1.0):
    """The white, the iris and pupil with their lights, cut to the opening."""
    opening = fr.pts(almond(f, up_scale))
    r = f.r * r_scale * fr.size
    cx, cy = fr(0, 0.4)
    cx += look[0] - 1.0
    cy += look[1]
    grad = Gradient("radial", [(0, f.iris[0]), (0.75, f.iris[1]), (1, "#1C110C")], cx=0.45, cy=0.4, r=0.6)
    inner = [ell(cx, cy, r, r, fill=grad), ell(cx, cy, r * 0.46, r * 0.46, fill="#1C110C"),
             ell(cx - r * 0.4, cy + r * 0.45, r * 0.3, r * 0.3, fill="#FFFFFF"),
             ell(cx + r * 0.35, cy - r * 0.25, r * 0.14, r * 0.14, fill="#FFFFFF", opacity=0.8)]
    return [blob(opening, fill="#FFFFFF")] + clip_to_convex(inner, convex_ccw(opening))


def upper_lid(f, fr, up_scale=1.0, drop=0.0):
    """The upper lid's line, thickest towards the outer corner, with lashes or a wing there."""
    w, up = f.w, f.up * up_scale
    top = [(-w - 0.5, 0.3 - drop * 0.2), (-w * 0.62, up * 0.8 - drop * 0.5), (0, up * 1.05 - drop),
           (w * 0.64, up * 0.84 - drop * 0.6), (w + 0.5, 1.3 - drop * 0.2)]
    out = [tapered(fr.pts(top), f.lid[0] * fr.size, f.lid[1] * fr.size, f.lid_c())]
    ox, oy = top[-1]
    if f.liner:
        out.append(tapered(fr.pts([(ox - 3, oy + 0.5), (ox + 2.5, oy + 2.2), (ox + 6, oy + 4.2)]), 3.2, 0.6, f.lid_c()))
    for k in range(f.lash):
        a = 1.0 - 0.45 * k
        out.append(tapered(fr.pts([(ox - 2 - 5 * k, oy + 1 + 2.2 * k), (ox + 2 * a - 5 * k, oy + 4 + 2.6 * k),
                                   (ox + 4.5 * a - 5 * k, oy + 7.5 + 2.5 * k)]), 2.8, 0.7, f.lid_c()))
    return out


def lid_lines(f, fr, crease=True):
    out = []
    if f.lower:
        out.append(curve(fr.pts([(-f.w * 0.7, -f.down - 0.2), (0, -f.down - 1.1), (f.w * 0.7, -f.down + 0.2)]),
                         stroke=f.skin_line(0.55), width=1.4, opacity=f.lower))
    if crease and f.crease is not None:
        c = f.crease
        out.append(curve(fr.pts([(-f.w * 0.7, c - 1.5), (0, c + 0.5), (f.w * 0.72, c - 2.0)]), stroke=f.skin_line(0.6),
                         width=1.6, opacity=0.5))
    return out


def closed_lid(f, fr, smile=False):
    w = f.w
    if smile:  # a happy eye: the lid curves up
        pts = [(-w + 0.5, -1.5), (-w * 0.4, 4.8), (w * 0.4, 5.3), (w - 0.5, -0.8)]
    else:
        pts = [(-w + 0.5, 1), (-w * 0.4, -3.3), (w * 0.4, -3.3), (w - 0.5, 1)]
    out = [tapered(fr.pts(pts), f.lid[0] * fr.size, f.lid[1] * fr.size, f.lid_c())]
    if f.lash and not smile:
        ex, ey = pts[-1]
        out.append(tapered(fr.pts([(ex, ey), (ex + 3.5, ey - 1.5), (ex + 6, ey - 4)]), 2.6, 0.8, f.lid_c()))
    if f.liner and smile:
        ex, ey = pts[-1]
        out.append(tapered(fr.pts([(ex - 1, ey), (ex + 3, ey + 1), (ex + 5.5, ey + 3)]), 2.6, 0.6, f.lid_c()))
    return out


def extras(f):
    """Drawn with every eye picture: soft cheeks, an earring at the lobe."""
    out = []
    if f.cheeks:
        out += [ell(EYE_L - 4, 48, 11, 6.5, fill=glow(f.cheeks, 0.45, 0)), ell(EYE_R + 14, 48, 12, 7, fill=glow(f.cheeks, 0.45, 0))]
    if f.earring:
        out += [ell(42, 44, 3.2, 3.2, fill=f.earring, stroke=mix(f.earring, "#000000", 0.4), width=1.2)]
    return out


def eyes_shapes(f, kind):
    s = extras(f)
    for i, cx in enumerate((EYE_L, EYE_R)):
        outer = -1 if i == 0 else 1
        fr = EyeFrame(f, cx, outer, f.far if i == 0 else 1.0)
        k = kind
        if kind == "wink":
            k = "open" if i == 0 else "happy"
        if k in ("open", "up", "wide", "sad"):
            up = 1.14 if k == "wide" else 1.0
            s += iris(f, fr, up, look=(0, 2.2) if k == "up" else (0, 0), r_scale=0.94 if k == "wide" else 1.0)
            s += upper_lid(f, fr, up, drop=2.4 if k == "sad" else 0.0)
            s += lid_lines(f, fr)
        elif k == "half":
            s += iris(f, fr, 0.45, look=(0, -1.2))
            s += upper_lid(f, fr, 0.45)
            s += lid_lines(f, fr, crease=False)
        elif k == "closed":
            s += closed_lid(f, fr)
        elif k == "happy":
            s += closed_lid(f, fr, smile=True)
    return s


# ---------------------------------------------------------------------------------------------
# Brows: each character's line, moved by the expression.
# The neutral brow keeps its inner end a little lifted: an inner end lower than the outer one
# (as a brow that rises outwards has at rest) reads as a scowl.
BROW_MOVES = {  # lift of the inner end, the middle and the outer end
    "neutral": (1.8, 0.6, -0.6), "angry": (-4.5, -2.0, 3.0), "sad": (5.0, 1.5, -3.0), "raised": (5.0, 6.0, 5.0),
}


def brows_shapes(f, kind):
    s = []
    for i, cx in enumerate((EYE_L, EYE_R)):
        inner = 1 if i == 0 else -1  # towards the middle of the face
        size = f.far if i == 0 else 1.0
        move = BROW_MOVES.get(kind)
        if kind == "oneup":
            move = BROW_MOVES["raised"] if i == 0 else (-1.0, -1.5, -0.5)
        y = EYE_Y + f.brow_y
        L = 11.5 * f.brow_len * size
        a = f.brow_angle  # the outer end higher (> 0) or lower
        pts = [(cx + L * inner, y + move[0]),
               (cx - (L * 0.15 + f.brow_peak) * inner, y + f.arch + move[1] + a * 0.5),
               (cx - L * 1.05 * inner, y + 0.6 + move[2] + a)]
        if f.arch < 2:  # a straight brow: its line runs evenly
            pts.insert(1, ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2 + f.arch * 0.3))
        s.append(tapered(pts, f.brow_w[0] * size, f.brow_w[1] * size, f.brow_c))
    return s


# ---------------------------------------------------------------------------------------------
# Mouths.
def lips(f, x, y, corner=0.0, width=1.0):
    """Closed lips: the upper and the (fuller) lower lip round the mouth's line; a man's lips in
    the skin's tone, only the lower one shaded."""
    w = 11 * width * f.mouth_w
    u, lo = f.upper, f.lower_lip
    fill = f.lip_fill()
    lower = blob([(x - w, y + corner), (x, y - 1.5), (x + w, y + corner), (x + w * 0.5, y - 6 * lo), (x - w * 0.5, y - 6 * lo)],
                 fill=fill, opacity=f.lip_op * (0.84 if f.lip else 0.55))
    if not f.lip:
        return [lower]
    upper = blob([(x - w, y + corner), (x - w * 0.42, y + 4 * u), (x, y + 2.6 * u), (x + w * 0.42, y + 4 * u), (x + w, y + corner),
                  (x, y + 0.5)], fill=fill, opacity=f.lip_op)
    return [lower, upper]


def dimples(f, x, y):
    """Short curved lines just outside a smile's corners, for a face that has them."""
    if not f.dimples:
        return []
    d = 19 * f.mouth_w
    return [curve([(x - d + 1, y + 9), (x - d - 1.5, y + 5.5), (x - d, y + 2)], stroke=f.skin_line(0.5), width=1.6),
            curve([(x + d - 1, y + 9), (x + d + 1.5, y + 5.5), (x + d, y + 2)], stroke=f.skin_line(0.5), width=1.6)]


def mouth_fill(f, pts):
    return blob(pts, fill=MOUTH_IN, stroke=f.lip_line(), width=2.2)


def mouth_shapes(f, kind):
    x, y = MX, MY + f.mouth_y
    m = f.mouth_w
    line_c = f.lip_line()

    def X(d):  # a horizontal distance scaled by the mouth's width
        return x + d * m
    if kind == "neutral":  # at rest the corners turn up a little: a pleasant face, not a stern one
        return lips(f, x, y, 1.2) + [curve([(X(-10), y + 2.0), (X(-4), y - 0.6), (X(4), y - 0.6), (X(10), y + 2.0)],
                                          stroke=line_c, width=2.4)]
    if kind == "smile":
        return dimples(f, x, y) + lips(f, x, y + 1, 3.5, 1.1) + [curve([(X(-13), y + 5), (X(-5), y - 1.5), (X(5), y - 1.5), (X(13), y + 5)],
                                                    stroke=line_c, width=2.6),
                                              curve([(X(-15), y + 7), (X(-13), y + 4.5)], stroke=line_c, width=2),
                                              curve([(X(15), y + 7), (X(13), y + 4.5)], stroke=line_c, width=2)]
    if kind == "laugh":
        return dimples(f, x, y) + [mouth_fill(f, [(X(-14), y + 5), (X(14), y + 5), (X(9), y - 6), (x, y - 10), (X(-9), y - 6)]),
                blob([(X(-10), y + 4), (X(10), y + 4), (X(9), y + 0.5), (X(-9), y + 0.5)], fill="#FFFFFF"),
                blob([(X(-6), y - 7), (X(6), y - 7), (X(3), y - 3), (X(-3), y - 3)], fill="#D9707A")]
    if kind == "talkA":
        return [mouth_fill(f, [(X(-7), y + 1), (x, y + 4), (X(7), y + 1), (X(5), y - 3), (x, y - 4.5), (X(-5), y - 3)]),
                ell(x, y - 2.5, 3.5 * m, 1.5, fill="#D9707A")]
    if kind == "talkB":
        return [mouth_fill(f, [(X(-9), y + 2), (x, y + 5), (X(9), y + 2), (X(7), y - 5), (x, y - 8), (X(-7), y - 5)]),
                blob([(X(-6), y + 3), (X(6), y + 3), (X(5), y + 1), (X(-5), y + 1)], fill="#FFFFFF"),
                ell(x, y - 5, 4.5 * m, 2.2, fill="#D9707A")]
    if kind == "sad":
        return lips(f, x, y - 1, -2.5) + [curve([(X(-11), y - 4), (X(-4), y + 1.5), (X(4), y + 1.5), (X(11), y - 4)],
                                                stroke=line_c, width=2.6)]
    if kind == "angry":
        return [mouth_fill(f, [(X(-14), y - 2), (X(-7), y + 4), (X(7), y + 4), (X(14), y - 2), (X(7), y - 7), (X(-7), y - 7)]),
                blob([(X(-9), y + 2.5), (X(9), y + 2.5), (X(8), y), (X(-8), y)], fill="#FFFFFF"),
                blob([(X(-8), y - 4), (X(8), y - 4), (X(7), y - 6), (X(-7), y - 6)], fill="#F2F2F2")]
    if kind == "frown":
        return lips(f, x, y - 1, -1.5) + [curve([(X(-10), y - 2.5), (X(-3), y + 0.8), (X(3), y + 0.8), (X(10), y - 2.5)],
                                                stroke=line_c, width=2.6)]
    if kind == "o":
        return [mouth_fill(f, [(X(-5.5), y), (x, y + 5.5), (X(5.5), y), (x, y - 7.5)]), ell(x, y - 4, 3, 1.6, fill="#D9707A")]
    if kind == "pucker":
        return [blob([(X(-7), y), (X(-3), y + 5), (X(3), y + 4), (X(5), y), (X(2), y - 5), (X(-4), y - 5)],
                     fill=f.lip_fill(), opacity=0.85 if f.lip else 0.6),
                curve([(X(-4), y), (X(-1), y + 1), (X(2), y)], stroke=line_c, width=2)]
    if kind == "side":
        return lips(f, x + 1, y, 1.5) + [curve([(X(-9), y - 2.5), (x, y - 0.5), (X(8), y + 2), (X(11), y + 4.5)],
                                               stroke=line_c, width=2.6)]
    raise ValueError(kind)


def face_path(name, kind, which):
    return f"{IMG}/{name}/{kind}_{which}.svg"


BLUSH = f"{IMG}/blush_on.svg"


def write_face_set(f):
    for e in EYES:
        write_svg(face_path(f.name, "eyes", e), eyes_shapes(f, e), FACE_BOX)
    for b in BROWS:
        write_svg(face_path(f.name, "brows", b), brows_shapes(f, b), FACE_BOX)
    for m in MOUTHS:
        write_svg(face_path(f.name, "mouth", m), mouth_shapes(f, m), FACE_BOX)


def write_blush():
    write_svg(BLUSH, [ell(EYE_L - 4, 50, 12, 7, fill=glow("#FF6A82", 0.6, 0)), ell(EYE_R + 12, 50, 12, 7,
                                                                                  fill=glow("#FF6A82", 0.6, 0))], FACE_BOX)
