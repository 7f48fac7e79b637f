"""Small helpers for writing flat-vector SVG pictures and pack JSON files.

Shapes are described in a y-up coordinate space (world-like: y grows upwards); a picture
is written with a view box around its shapes and the y axis flipped, so that part pictures
can be placed by joint points given in the same space.  Only plain shapes, paths, solid fills and
linear or radial gradients in the shape's own box (percent coordinates) are written: small SVG
renderers (SDL_image's) draw them alike.  There are no clip paths; `clip_to_circle` cuts shapes
geometrically instead.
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

    def __init__(self, kind, data, fill, stroke=None, width=0, opacity=1.0, cap=None, seg=None):
        self.kind, self.data, self.fill = kind, data, fill
        self.stroke, self.width, self.opacity, self.cap = stroke, width, opacity, cap
        self.seg = seg  # kind "part": the stroked run (i0, i1) of segments of a closed smooth loop

    def copy(self, kind=None, data=None):
        return Shape(kind or self.kind, self.data if data is None else data, self.fill, self.stroke, self.width,
                     self.opacity, self.cap, self.seg)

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
        return self.copy(data=nd)

    def outline_points(self, n=40):
        """The shape as a point list (ellipses and rounded rectangles sampled), for turning."""
        k, d = self.kind, self.data
        if k == "ellipse":
            cx, cy, rx, ry = d
            return [(cx + rx * math.cos(2 * math.pi * i / n), cy + ry * math.sin(2 * math.pi * i / n)) for i in range(n)]
        if k == "rect":
            x, y, w, h, r = d
            r = min(r, w / 2, h / 2)
            if not r:
                return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
            pts = []
            for cx, cy, a0 in ((x + w - r, y + r, -90), (x + w - r, y + h - r, 0), (x + r, y + h - r, 90),
                               (x + r, y + r, 180)):
                for i in range(5):
                    a = math.radians(a0 + 22.5 * i)
                    pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
            return pts
        return list(d)

    def turned(self, deg, cx=0.0, cy=0.0):
        """Turned counter-clockwise about (cx, cy); circles stay circles, other ellipses and
        rounded rectangles become point outlines."""
        a = math.radians(deg)
        ca, sa = math.cos(a), math.sin(a)

        def tp(p):
            x, y = p[0] - cx, p[1] - cy
            return (cx + x * ca - y * sa, cy + x * sa + y * ca)
        k, d = self.kind, self.data
        if k == "ellipse" and abs(d[2] - d[3]) < 1e-6:
            c = tp((d[0], d[1]))
            return self.copy(data=(c[0], c[1], d[2], d[3]))
        if k == "ellipse":
            return self.copy(kind="poly", data=[tp(p) for p in self.outline_points(48)])
        if k == "rect":
            return self.copy(kind="poly", data=[tp(p) for p in self.outline_points()])
        return self.copy(data=[tp(p) for p in d])

    def svg(self, tx, ty, ids=None):
        """tx, ty map y-up points into the picture's pixel space; ids names the gradients."""
        attrs = []
        if isinstance(self.fill, Gradient):
            attrs.append(f'fill="url(#{ids[id(self.fill)]})"')
        elif self.fill:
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
        if k == "part":
            return f'<path d="{smooth_path(d, tx, ty, closed=True, run=self.seg)}" {a}/>'
        raise ValueError(k)


def smooth_path(pts, tx, ty, closed=True, tension=1.0, run=None):
    """Catmull-Rom curve through the points, as cubic Bezier segments; run = (i0, i1) draws only
    segments i0 .. i1 - 1 of the closed loop (indices taken round the loop), open."""
    n = len(pts)
    if n < 3:
        return "M" + " L".join(f"{fmt(tx(x))},{fmt(ty(y))}" for x, y in pts)
    first = run[0] % n if run else 0
    out = [f"M{fmt(tx(pts[first][0]))},{fmt(ty(pts[first][1]))}"]
    count = n if closed else n - 1
    indices = range(count) if not run else [(first + j) % n for j in range((run[1] - run[0]) % n or n)]
    for i in indices:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1 = pts[i]
        p2 = pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[n - 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6 * tension, p1[1] + (p2[1] - p0[1]) / 6 * tension)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6 * tension, p2[1] - (p3[1] - p1[1]) / 6 * tension)
        out.append(f"C{fmt(tx(c1[0]))},{fmt(ty(c1[1]))} {fmt(tx(c2[0]))},{fmt(ty(c2[1]))} "
                   f"{fmt(tx(p2[0]))},{fmt(ty(p2[1]))}")
    if closed and not run:
        out.append("Z")
    return " ".join(out)


class Gradient:
    """A linear or radial gradient in the shape's own box; stops are (offset 0..1, colour,
    opacity). Linear ones run from (x1, y1) to (x2, y2), radial ones from (cx, cy) out to r,
    all fractions of the box in the picture's pixel space (y down)."""

    def __init__(self, kind, stops, **coords):
        self.kind, self.stops, self.coords = kind, [tuple(st) + (1.0,) * (3 - len(st)) for st in stops], coords

    def mapped(self, fn):
        return Gradient(self.kind, [(o, fn(c), a) for o, c, a in self.stops], **self.coords)

    def svg(self, gid):
        tag = "linearGradient" if self.kind == "linear" else "radialGradient"
        coords = " ".join(f'{k}="{fmt(v * 100)}%"' for k, v in self.coords.items())
        stops = "".join(f'<stop offset="{fmt(o * 100)}%" stop-color="{c}"'
                        + (f' stop-opacity="{a:.2f}"' if a < 1 else "") + "/>" for o, c, a in self.stops)
        return f'<{tag} id="{gid}" {coords}>{stops}</{tag}>'


def vgrad(top, bottom, *middle):
    """Top to bottom of the shape as drawn; middle colours spread evenly between."""
    cols = [top, *middle, bottom]
    return Gradient("linear", [(i / (len(cols) - 1), c) for i, c in enumerate(cols)], x1=0, y1=0, x2=0, y2=1)


def hgrad(left, right, *middle):
    cols = [left, *middle, right]
    return Gradient("linear", [(i / (len(cols) - 1), c) for i, c in enumerate(cols)], x1=0, y1=0, x2=1, y2=0)


def glow(color, inner=1.0, outer=0.0, cx=0.5, cy=0.5, r=0.5):
    """A radial fade of one colour, from `inner` opacity at the centre to `outer` at the edge."""
    return Gradient("radial", [(0, color, inner), (1, color, outer)], cx=cx, cy=cy, r=r)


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


def loop_stroke(pts, i0, i1, stroke="#000000", width=3, **kw):
    """The stroke of segments i0 .. i1 - 1 of the closed smooth loop through pts: an outline along
    part of a blob, leaving the rest of its edge without a line."""
    return Shape("part", list(pts), None, stroke=stroke, width=width, seg=(i0, i1), **kw)


def turn(shapes, deg, cx=0.0, cy=0.0):
    return [s.turned(deg, cx, cy) for s in shapes]


def move(shapes, dx, dy):
    return [s.moved(dx, dy) for s in shapes]


def scale(shapes, f):
    """Scaled about the origin, line widths with them."""
    out = []
    for s in shapes:
        k, d = s.kind, s.data
        if k == "ellipse":
            nd = tuple(v * f for v in d)
        elif k == "rect":
            nd = tuple(v * f for v in d)
        else:
            nd = [(x * f, y * f) for x, y in d]
        c = s.copy(data=nd)
        c.width = s.width * f
        out.append(c)
    return out


def mirror(shapes):
    """Mirrored about the vertical axis (x -> -x)."""
    return [s.moved(0, 0, -1) for s in shapes]


# Geometric clipping (there are no clip paths): shapes flattened into polygons and cut to a circle.
def _bezier_points(pts, closed, run=None, steps=8):
    n = len(pts)
    if n < 3:
        return list(pts)
    out = []
    count = n if closed else n - 1
    first = run[0] % n if run else 0
    indices = range(count) if not run else [(first + j) % n for j in range((run[1] - run[0]) % n or n)]
    for i in indices:
        p0 = pts[(i - 1) % n] if (closed or i > 0) else pts[0]
        p1, p2 = pts[i], pts[(i + 1) % n]
        p3 = pts[(i + 2) % n] if (closed or i + 2 < n) else pts[n - 1]
        c1 = (p1[0] + (p2[0] - p0[0]) / 6, p1[1] + (p2[1] - p0[1]) / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) / 6, p2[1] - (p3[1] - p1[1]) / 6)
        for k in range(steps):
            t = k / steps
            u = 1 - t
            out.append((u ** 3 * p1[0] + 3 * u * u * t * c1[0] + 3 * u * t * t * c2[0] + t ** 3 * p2[0],
                        u ** 3 * p1[1] + 3 * u * u * t * c1[1] + 3 * u * t * t * c2[1] + t ** 3 * p2[1]))
    if not closed or run:
        out.append(pts[indices[-1] + 1 if indices[-1] + 1 < n else 0] if run else pts[-1])
    return out


def flattened(s):
    """(points, closed) of a shape's outline as straight segments."""
    k = s.kind
    if k in ("ellipse", "rect"):
        return s.outline_points(56), True
    if k == "poly":
        return list(s.data), True
    if k == "line":
        return list(s.data), False
    if k == "smooth":
        return _bezier_points(s.data, True), True
    if k == "open":
        return _bezier_points(s.data, False), False
    if k == "part":
        return _bezier_points(s.data, True, s.seg), False
    raise ValueError(k)


def _clip_polygon(subject, edge_count, inside, cross):
    """Sutherland-Hodgman: the subject polygon cut by each edge of a convex polygon in turn."""
    out = subject
    for edge in range(edge_count):
        inp, out = out, []
        if not inp:
            break
        prev = inp[-1]
        for cur in inp:
            if inside(cur, edge):
                if not inside(prev, edge):
                    out.append(cross(prev, cur, edge))
                out.append(cur)
            elif inside(prev, edge):
                out.append(cross(prev, cur, edge))
            prev = cur
    return out


def clip_to_convex(shapes, outline):
    """Every shape cut to a convex outline (counter-clockwise points): fills by polygon clipping,
    strokes by keeping the runs inside."""
    edges = list(zip(outline, outline[1:] + outline[:1]))

    def side(p, e):
        (ax, ay), (bx, by) = edges[e]
        return (bx - ax) * (p[1] - ay) - (by - ay) * (p[0] - ax)

    def inside(p, e):
        return side(p, e) >= 0

    def within(p):
        return all(inside(p, e) for e in range(len(edges)))

    def cross(p, q, e):
        sp, sq = side(p, e), side(q, e)
        t = sp / (sp - sq)
        return (p[0] + (q[0] - p[0]) * t, p[1] + (q[1] - p[1]) * t)

    out = []
    for s in shapes:
        pts, closed = flattened(s)
        if all(within(p) for p in pts) and s.kind != "part":
            out.append(s)
            continue
        if closed and s.fill:
            clipped = _clip_polygon(pts, len(edges), inside, cross)
            if len(clipped) >= 3:
                filled = s.copy(kind="poly", data=clipped)
                filled.stroke = None
                out.append(filled)
        if s.stroke:
            run = []
            seq = pts + pts[:1] if closed else pts
            for p in seq:
                if within(p):
                    run.append(p)
                elif run:
                    if len(run) > 1:
                        out.append(Shape("line", run, None, s.stroke, s.width, s.opacity, s.cap))
                    run = []
            if len(run) > 1:
                out.append(Shape("line", run, None, s.stroke, s.width, s.opacity, s.cap))
    return out


def clip_to_circle(shapes, cx, cy, r, sides=96):
    return clip_to_convex(shapes, [(cx + r * math.cos(2 * math.pi * i / sides), cy + r * math.sin(2 * math.pi * i / sides))
                                   for i in range(sides)])


def clip_to_rect(shapes, x, y, w, h):
    return clip_to_convex(shapes, [(x, y), (x + w, y), (x + w, y + h), (x, y + h)])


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
    ids, defs = {}, []
    for s in shapes:
        if isinstance(s.fill, Gradient) and id(s.fill) not in ids:
            ids[id(s.fill)] = f"g{len(ids)}"
            defs.append(s.fill.svg(ids[id(s.fill)]))
    head = f"<defs>{''.join(defs)}</defs>\n" if defs else ""
    body = "\n".join(s.svg(lambda x: x - x0, lambda y: y1 - y, ids) for s in shapes)
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{fmt(w)}" height="{fmt(h)}" viewBox="0 0 {fmt(w)} {fmt(h)}">\n'
            f"{head}{body}\n</svg>\n")


written = []


def write_file(rel, text):
    path = os.path.join(OUT, rel)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)
    written.append(rel)


def write_svg(rel, shapes, box=None, margin=4, crop=False):
    """Writes the picture; returns its box (y-up) so that callers can place it. A given box must
    hold every shape (with its line width) unless crop says the picture is cut from a larger
    scene on purpose: a shape past its box would be cut off where the picture is shown."""
    if box is None:
        box = bbox(shapes, margin)
    elif not crop:
        x0, y0, x1, y1 = bbox(shapes, 0)
        if x0 < box[0] - 0.5 or y0 < box[1] - 0.5 or x1 > box[2] + 0.5 or y1 > box[3] + 0.5:
            raise ValueError(f"{rel}: the shapes reach ({x0}, {y0}, {x1}, {y1}), past the picture's box {box}")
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
