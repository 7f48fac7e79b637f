"""Small helpers for writing flat-vector SVG pictures and pack JSON files.

Shapes are described in a y-up coordinate space (world-like: y grows upwards); a picture
is written with a view box around its shapes and the y axis flipped, so that part pictures
can be placed by joint points given in the same space.  Only plain shapes, paths and solid
fills are written: every SVG renderer (also small ones in games) draws them alike.
"""

import json
import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
OUT = os.path.normpath(OUT)


def fmt(v):
    s = f"{v:.1f}"
    if s.endswith(".0"):
        s = s[:-2]
    return "0" if s == "-0" else s


class Shape:
    """One filled (and optionally stroked) outline in y-up space."""

    def __init__(self, kind, data, fill, stroke=None, width=0, opacity=1.0, cap=None):
        self.kind, self.data, self.fill = kind, data, fill
        self.stroke, self.width, self.opacity, self.cap = stroke, width, opacity, cap

    def points(self):
        k, d = self.kind, self.data
        if k == "ellipse":
            cx, cy, rx, ry = d
            return [(cx - rx, cy - ry), (cx + rx, cy + ry)]
        if k == "rect":
            x, y, w, h, _ = d
            return [(x, y), (x + w, y + h)]
        return d  # point lists (poly, smooth, line, curve control points)

    def moved(self, dx, dy, sx=1.0):
        def mp(p):
            return (p[0] * sx + dx, p[1] + dy)
        k, d = self.kind, self.data
        if k == "ellipse":
            cx, cy, rx, ry = d
            nd = (cx * sx + dx, cy + dy, rx, ry)
        elif k == "rect":
            x, y, w, h, r = d
            nx = x * sx + dx if sx > 0 else (x + w) * sx + dx
            nd = (nx, y + dy, w, h, r)
        else:
            nd = [mp(p) for p in d]
        return Shape(k, nd, self.fill, self.stroke, self.width, self.opacity, self.cap)

    def svg(self, tx, ty):
        """tx, ty map y-up points into the picture's pixel space."""
        attrs = []
        if self.fill:
            attrs.append(f'fill="{self.fill}"')
        else:
            attrs.append('fill="none"')
        if self.stroke:
            attrs.append(f'stroke="{self.stroke}" stroke-width="{fmt(self.width)}"')
            attrs.append(f'stroke-linejoin="round" stroke-linecap="{self.cap or "round"}"')
        if self.opacity < 1:
            attrs.append(f'opacity="{self.opacity:.2f}"')
        a = " ".join(attrs)
        k, d = self.kind, self.data
        if k == "ellipse":
            cx, cy, rx, ry = d
            if abs(rx - ry) < 1e-6:
                return f'<circle cx="{fmt(tx(cx))}" cy="{fmt(ty(cy))}" r="{fmt(rx)}" {a}/>'
            return f'<ellipse cx="{fmt(tx(cx))}" cy="{fmt(ty(cy))}" rx="{fmt(rx)}" ry="{fmt(ry)}" {a}/>'
        if k == "rect":
            x, y, w, h, r = d
            rr = f' rx="{fmt(r)}"' if r else ""
            return (f'<rect x="{fmt(tx(x))}" y="{fmt(ty(y + h))}" width="{fmt(w)}" height="{fmt(h)}"{rr} {a}/>')
        if k == "poly":
            pts = " ".join(f"{fmt(tx(x))},{fmt(ty(y))}" for x, y in d)
            return f'<polygon points="{pts}" {a}/>'
        if k == "line":
            pts = " ".join(f"{fmt(tx(x))},{fmt(ty(y))}" for x, y in d)
            return f'<polyline points="{pts}" {a}/>'
        if k in ("smooth", "open"):
            return f'<path d="{smooth_path(d, tx, ty, closed=(k == "smooth"))}" {a}/>'
        raise ValueError(k)


def smooth_path(pts, tx, ty, closed=True, tension=1.0):
    """Catmull-Rom curve through the points, as cubic Bezier segments."""
    n = len(pts)
    if n < 3:
        return "M" + " L".join(f"{fmt(tx(x))},{fmt(ty(y))}" for x, y in pts)
    out = [f"M{fmt(tx(pts[0][0]))},{fmt(ty(pts[0][1]))}"]
    count = n if closed else n - 1
    for i in range(count):
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[n - 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        out.append(f"C{fmt(tx(c1[0]))},{fmt(ty(c1[1]))} {fmt(tx(c2[0]))},{fmt(ty(c2[1]))} "
                   f"{fmt(tx(p2[0]))},{fmt(ty(p2[1]))}")
    if closed:
        out.append("Z")
    return " ".join(out)


# Shape constructors (y-up coordinates).
def ell(cx, cy, rx, ry=None, fill="#FFFFFF", **kw):
    return Shape("ellipse", (cx, cy, rx, rx if ry is None else ry), fill, **kw)


def rect(x, y, w, h, fill="#FFFFFF", r=0, **kw):
    return Shape("rect", (x, y, w, h, r), fill, **kw)


def poly(pts, fill="#FFFFFF", **kw):
    return Shape("poly", list(pts), fill, **kw)


def blob(pts, fill="#FFFFFF", **kw):
    return Shape("smooth", list(pts), fill, **kw)


def curve(pts, stroke="#000000", width=3, **kw):
    return Shape("open", list(pts), None, stroke=stroke, width=width, **kw)


def line(pts, stroke="#000000", width=3, **kw):
    return Shape("line", list(pts), None, stroke=stroke, width=width, **kw)


def bbox(shapes, margin=4):
    xs, ys = [], []
    for s in shapes:
        m = s.width / 2 if s.stroke else 0
        for x, y in s.points():
            xs += [x - m, x + m]
            ys += [y - m, y + m]
    return (math.floor(min(xs) - margin), math.floor(min(ys) - margin),
            math.ceil(max(xs) + margin), math.ceil(max(ys) + margin))


def svg_text(shapes, box):
    """box = (x0, y0, x1, y1) in y-up space."""
    x0, y0, x1, y1 = box
    w, h = x1 - x0, y1 - y0
    body = "\n".join(s.svg(lambda x: x - x0, lambda y: y1 - y) for s in shapes)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f"{body}\n</svg>\n")


written = []


def write_file(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    written.append(rel)


def write_svg(rel, shapes, box=None, margin=4):
    """Writes the picture; returns its box (y-up) so that callers can place it."""
    if box is None:
        box = bbox(shapes, margin)
    write_file(rel, svg_text(shapes, box))
    return box


def write_json(rel, value):
    write_file(rel, json.dumps(value, indent=1, ensure_ascii=False) + "\n")


def pivot_of(box, jx, jy):
    x0, y0, x1, y1 = box
    return [round((jx - x0) / (x1 - x0), 4), round((jy - y0) / (y1 - y0), 4)]


# Colour helpers.
def hexrgb(c):
    c = c.lstrip("#")
    return tuple(int(c[i:i + 2], 16) for i in (0, 2, 4))


def rgbhex(r, g, b):
    return "#%02X%02X%02X" % tuple(max(0, min(255, int(round(v)))) for v in (r, g, b))


def shade(c, f):
    """f < 1 darker, f > 1 lighter (mixed towards white)."""
    r, g, b = hexrgb(c)
    if f <= 1:
        return rgbhex(r * f, g * f, b * f)
    t = f - 1
    return rgbhex(r + (255 - r) * t, g + (255 - g) * t, b + (255 - b) * t)


def mix(a, b, t):
    ra, ga, ba = hexrgb(a)
    rb, gb, bb = hexrgb(b)
    return rgbhex(ra + (rb - ra) * t, ga + (gb - ga) * t, ba + (bb - ba) * t)
