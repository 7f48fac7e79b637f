"""Backgrounds (12 x 10 world units, drawn at 1200 x 1000 px), their templates and catalogue;
the entering objects (interface pictures) and the background effects."""

import random

from svgkit import blob, curve, ell, line, poly, rect, write_json, write_svg, shade, mix

BW, BH = 1200, 1000
BOX = (-600, -500, 600, 500)  # y up; the floor line of interiors lies near y = -200
FLOOR = -210


def sky(top, bottom, y0=-500, y1=500, bands=6):
    out = []
    h = (y1 - y0) / bands
    for i in range(bands):
        out.append(rect(-600, y0 + i * h, 1200, h + 1, fill=mix(bottom, top, i / (bands - 1))))
    return out


def wall(c, y0=FLOOR):
    return [rect(-600, y0, 1200, 500 - y0, fill=c)]


def floor(c, y1=FLOOR, boards=None):
    out = [rect(-600, -500, 1200, y1 + 500, fill=c)]
    if boards:
        for i in range(-600, 600, 120):
            out.append(line([(i, y1), (i * 1.4, -500)], stroke=shade(c, 0.88), width=3))
    out.append(rect(-600, y1 - 4, 1200, 10, fill=shade(c, 0.8)))
    return out


def window(x, y, w, h, sky_c="#9FD3F2", frame="#FFFFFF", night=False, city=False, curtains=None):
    out = [rect(x - 10, y - 10, w + 20, h + 20, fill=frame, r=6), rect(x, y, w, h, fill=sky_c)]
    if city:
        rnd = random.Random(x * 7 + y)
        bx = x
        while bx < x + w:
            bw = rnd.randint(30, 70)
            bh = rnd.randint(int(h * 0.2), int(h * 0.7))
            out.append(rect(bx, y, min(bw, x + w - bx), bh, fill="#3A4A6A" if night else "#B9C9DA"))
            if night:
                for wy in range(y + 12, y + bh - 10, 22):
                    for wx in range(bx + 6, min(bx + bw, x + w) - 8, 14):
                        if rnd.random() < 0.5:
                            out.append(rect(wx, wy, 6, 8, fill="#F6D67A"))
            bx += bw + 4
    if night:
        out.append(ell(x + w * 0.8, y + h * 0.8, 16, 16, fill="#F4F0D8"))
    out += [rect(x + w / 2 - 4, y, 8, h, fill=frame), rect(x, y + h / 2 - 4, w, 8, fill=frame)]
    if curtains:
        out += [poly([(x - 30, y + h + 20), (x + 30, y + h + 20), (x + 10, y - 30), (x - 40, y - 30)], fill=curtains),
                poly([(x + w - 30, y + h + 20), (x + w + 30, y + h + 20), (x + w + 40, y - 30), (x + w - 10, y - 30)],
                     fill=curtains)]
    return out


def frame_picture(x, y, w, h, c1, c2):
    return [rect(x - 8, y - 8, w + 16, h + 16, fill="#6A4A32", r=3), rect(x, y, w, h, fill=c1),
            poly([(x, y), (x + w * 0.45, y + h * 0.7), (x + w * 0.7, y + h * 0.35), (x + w, y + h * 0.8), (x + w, y)],
                 fill=c2), ell(x + w * 0.25, y + h * 0.75, h * 0.12, h * 0.12, fill="#F6E3A0")]


def plant(x, y, s=1.0, pot="#C9785A"):
    leaves = []
    for i, (dx, dy, r) in enumerate([(-30, 90, 30), (25, 100, 32), (0, 130, 34), (-40, 130, 24), (40, 140, 24)]):
        leaves.append(ell(x + dx * s, y + dy * s, r * s, r * s * 1.2, fill="#4E9A5A" if i % 2 else "#3E8A4C"))
    return leaves + [poly([(x - 34 * s, y + 70 * s), (x + 34 * s, y + 70 * s), (x + 24 * s, y), (x - 24 * s, y)],
                          fill=pot)]


def lamp(x, y, h=260, c="#F4D27A"):
    return [rect(x - 4, y, 8, h, fill="#3A3A40"), ell(x, y, 36, 8, fill="#3A3A40"),
            poly([(x - 50, y + h), (x + 50, y + h), (x + 30, y + h + 70), (x - 30, y + h + 70)], fill=c)]


def table(x, y, w=220, h=150, c="#8A5A3A", top=None):
    return [rect(x - w / 2, y + h - 16, w, 18, fill=top or shade(c, 1.15), r=4),
            rect(x - w / 2 + 14, y, 14, h - 16, fill=c), rect(x + w / 2 - 28, y, 14, h - 16, fill=c)]


def sofa(x, y, w=420, c="#6E8FC4"):
    return [rect(x - w / 2, y + 70, w, 120, fill=shade(c, 0.85), r=30), rect(x - w / 2 - 20, y, 60, 150, fill=c, r=24),
            rect(x + w / 2 - 40, y, 60, 150, fill=c, r=24), rect(x - w / 2 + 20, y, w - 40, 90, fill=c, r=16),
            rect(x - w / 2 + 40, y + 80, 110, 70, fill=shade(c, 1.25), r=18)]


def shelf(x, y, w=260, rows=3, c="#8A5A3A"):
    out = [rect(x - w / 2, y, w, rows * 90 + 10, fill=shade(c, 0.8), r=4)]
    rnd = random.Random(x + y)
    for r in range(rows):
        yy = y + 10 + r * 90
        out.append(rect(x - w / 2 + 8, yy, w - 16, 8, fill=c))
        bx = x - w / 2 + 14
        while bx < x + w / 2 - 30:
            bw = rnd.randint(14, 26)
            out.append(rect(bx, yy + 8, bw, rnd.randint(50, 74),
                            fill=rnd.choice(["#C0504D", "#4F81BD", "#9BBB59", "#F2C14E", "#8064A2", "#E4E0D8"])))
            bx += bw + 3
    return out


def desk_monitor(x, y):
    return [rect(x - 160, y + 130, 320, 16, fill="#E8E4DC"), rect(x - 150, y, 14, 130, fill="#9A9AA6"),
            rect(x + 136, y, 14, 130, fill="#9A9AA6"), rect(x - 70, y + 146, 140, 90, fill="#2A2A34", r=6),
            rect(x - 62, y + 154, 124, 74, fill="#7FB6E0", r=3), rect(x - 8, y + 146, 16, 10, fill="#2A2A34")]


def stars(n, seed, y0=0):
    rnd = random.Random(seed)
    return [ell(rnd.uniform(-590, 590), rnd.uniform(y0, 490), r, r, fill="#FFFFFF", opacity=rnd.uniform(0.5, 1))
            for r in (rnd.choice([1.5, 2, 2.5, 3]) for _ in range(n))]


def skyline(y, color, seed, lit=None, hmin=120, hmax=420):
    rnd = random.Random(seed)
    out = []
    x = -600
    while x < 600:
        w = rnd.randint(60, 130)
        h = rnd.randint(hmin, hmax)
        out.append(rect(x, y, w, h, fill=color))
        if rnd.random() < 0.3:
            out.append(rect(x + w * 0.4, y + h, 6, 40, fill=color))
        if lit:
            for wy in range(int(y) + 20, int(y + h) - 16, 30):
                for wx in range(x + 10, x + w - 14, 22):
                    if rnd.random() < 0.45:
                        out.append(rect(wx, wy, 10, 14, fill=lit))
        x += w + rnd.randint(0, 10)
    return out


def tree(x, y, s=1.0, c="#4E9A5A"):
    return [rect(x - 12 * s, y, 24 * s, 140 * s, fill="#7A5236"),
            ell(x, y + 190 * s, 90 * s, 80 * s, fill=c), ell(x - 60 * s, y + 140 * s, 60 * s, 50 * s, fill=shade(c, 0.9)),
            ell(x + 60 * s, y + 150 * s, 64 * s, 52 * s, fill=shade(c, 1.1))]


def bed(x, y, c="#F29BB6"):
    return [rect(x - 330, y, 660, 120, fill="#8A5A3A", r=10), rect(x - 350, y, 40, 320, fill="#7A4A2E", r=12),
            rect(x - 320, y + 100, 640, 80, fill="#FFFFFF", r=20), rect(x - 150, y + 90, 480, 110, fill=c, r=24),
            rect(x - 300, y + 170, 160, 60, fill="#F4F4F8", r=26)]


BACKGROUNDS = {}


def bg(name):
    def deco(fn):
        BACKGROUNDS[name] = fn
        return fn
    return deco


@bg("office")
def _():
    s = wall("#E9E4DA") + [rect(-600, 300, 1200, 200, fill="#DCD6CA")]
    s += window(-520, 10, 300, 330, city=True) + window(-140, 10, 300, 330, city=True)
    s += floor("#B9A58C", boards=True) + desk_monitor(330, FLOOR) + plant(-540, FLOOR, 1.1) + shelf(260, 70, 240, 2)
    s += [rect(240, -80, 80, 70, fill="#3A3A44", r=8)]
    return s


@bg("rooftop")
def _():
    s = sky("#1A1D40", "#E0765A") + stars(40, 3, 200)
    s += skyline(-200, "#2A2E52", 11, lit="#F6D67A", hmin=160, hmax=520)
    s += [rect(-600, -500, 1200, 300, fill="#5A5A66"), rect(-600, -210, 1200, 14, fill="#3A3A44")]
    for x in range(-560, 600, 80):
        s.append(rect(x, -210, 8, 120, fill="#3A3A44"))
    s += [rect(-600, -100, 1200, 8, fill="#3A3A44")]
    for x in range(-540, 560, 90):
        s += [ell(x, 140 + (x % 3) * 6, 9, 9, fill="#FFE38A"), line([(x - 45, 150), (x + 45, 150)], stroke="#2A2A30", width=2)]
    s += table(-330, -330, 200, 130, "#4A3A30") + plant(430, -330, 0.9, "#5A5A66")
    return s


@bg("cofeeny")
def _():
    s = wall("#F3E3CC") + [rect(-600, 220, 1200, 280, fill="#6A3F2A")]
    for i, x in enumerate(range(-520, 520, 150)):
        s += [rect(x, 300, 110, 140, fill="#2A2A30", r=6), line([(x + 15, 400), (x + 95, 400)], stroke="#F3E3CC", width=4),
              line([(x + 15, 360), (x + 80, 360)], stroke="#F3E3CC", width=4)]
    s += floor("#A87B55", boards=True)
    s += [rect(-600, FLOOR, 700, 190, fill="#7A4A2E"), rect(-610, FLOOR + 180, 720, 24, fill="#D9B38C", r=6)]
    s += [rect(-420, FLOOR + 204, 90, 110, fill="#C9C9D2", r=10), rect(-300, FLOOR + 204, 50, 60, fill="#F4F4F4", r=6)]
    s += lamp(-150, 200, 40, "#F2C14E") + lamp(150, 200, 40, "#F2C14E")
    s += table(360, FLOOR - 40, 200, 190, "#5A3A26") + plant(530, FLOOR, 0.9)
    s += [ell(330, FLOOR + 160, 18, 10, fill="#FFFFFF"), ell(400, FLOOR + 160, 18, 10, fill="#FFFFFF")]
    return s


@bg("nightstreet")
def _():
    s = sky("#0E1230", "#2E3566") + stars(30, 5, 250)
    s += skyline(-150, "#1E2244", 21, lit="#F6D67A", hmin=250, hmax=600)
    s += [rect(-600, -500, 1200, 350, fill="#2A2A34"), rect(-600, -180, 1200, 30, fill="#4A4A56")]
    for x in range(-560, 600, 160):
        s.append(rect(x, -360, 80, 10, fill="#E4E0D0"))
    for x in (-380, 380):
        s += [rect(x - 6, -160, 12, 420, fill="#1A1A22"), ell(x, 270, 26, 14, fill="#F8E39A"),
              ell(x, 200, 120, 220, fill="#F8E39A", opacity=0.12)]
    return s


@bg("destiniroom")
def _():
    s = wall("#F6D8DC") + [rect(-600, -40, 1200, 8, fill="#FFFFFF")]
    s += window(-200, 20, 320, 300, sky_c="#A8D8F0", curtains="#E46F8A")
    s += floor("#C8A27A", boards=True) + bed(-330, FLOOR - 60, "#9B7BD0")
    s += frame_picture(300, 120, 160, 120, "#CDE8F6", "#7FB6A0") + plant(520, FLOOR, 0.9)
    s += [rect(340, FLOOR, 160, 200, fill="#FFFFFF", r=6), rect(350, FLOOR + 100, 140, 6, fill="#D8D8E0"),
          ell(420, FLOOR + 200, 26, 10, fill="#F2C14E")]
    return s


@bg("BED")
def _():
    s = wall("#3A3560") + window(-150, 40, 300, 300, sky_c="#1E2450", frame="#5A5490", night=True)
    s += stars(10, 9, 200)
    s += [rect(-600, -500, 1200, 330, fill="#4A4470")]
    s += [rect(-560, -420, 1120, 240, fill="#6A5A9A", r=40), rect(-540, -230, 420, 110, fill="#F4F0FA", r=50),
          rect(-100, -470, 680, 300, fill="#8A7AC0", r=40)]
    for x in range(-60, 560, 70):
        s.append(ell(x, -330, 10, 10, fill="#A89AD8"))
    s += lamp(480, -150, 60, "#F6D67A") + [ell(480, 0, 160, 160, fill="#F6D67A", opacity=0.1)]
    return s


@bg("livingroom")
def _():
    s = wall("#E4EEDC") + window(-80, 40, 360, 300, sky_c="#B8E0F4", curtains="#F2C14E")
    s += floor("#B08A66", boards=True) + sofa(-300, FLOOR - 10, 440, "#5FA08E") + table(120, FLOOR - 60, 180, 110)
    s += lamp(480, FLOOR, 300) + frame_picture(-420, 170, 200, 130, "#F6E0C0", "#E0765A") + plant(330, FLOOR, 0.8)
    s += [ell(0, -420, 300, 50, fill="#C97B5A", opacity=0.6)]
    return s


@bg("elevator")
def _():
    s = [rect(-600, -500, 1200, 1000, fill="#8A8E98")]
    s += [rect(-420, -500, 840, 1000, fill="#B8BCC6"), rect(-400, -300, 380, 780, fill="#C8CCD6"),
          rect(20, -300, 380, 780, fill="#C8CCD6"), rect(-20, -300, 40, 780, fill="#9A9EA8")]
    s += [rect(-600, -500, 1200, 220, fill="#5A5E68"), rect(440, 0, 100, 200, fill="#2A2A34", r=8)]
    for i in range(4):
        s.append(ell(490, 40 + i * 42, 12, 12, fill="#F6D67A" if i == 2 else "#9A9EA8"))
    s += [rect(-200, 420, 400, 50, fill="#1A1A22", r=6), rect(-40, 430, 80, 30, fill="#E0765A", r=4)]
    s += [line([(-600, -180), (600, -180)], stroke="#D8DCE6", width=6)]
    return s


@bg("boutique")
def _():
    s = wall("#F7E6EE") + [rect(-600, 380, 1200, 120, fill="#E46F8A")]
    for i in range(8):
        x = -580 + i * 150
        s.append(poly([(x, 380), (x + 75, 330), (x + 150, 380)], fill="#FFFFFF" if i % 2 else "#F4B8C8"))
    s += floor("#E8DCD0") + [rect(-600, FLOOR - 10, 1200, 10, fill="#D0C0B4")]
    s += [rect(-560, 120, 420, 10, fill="#9A8A80")]
    for i, c in enumerate(["#C0283A", "#3A7BD5", "#F2C14E", "#2A9D8F", "#7A4FB0", "#F29BB6"]):
        x = -540 + i * 68
        s += [line([(x + 25, 130), (x + 25, 110)], stroke="#6A6A70", width=3),
              poly([(x, 110), (x + 50, 110), (x + 58, -40), (x - 8, -40)], fill=c)]
    s += [rect(200, FLOOR, 120, 20, fill="#6A6A70"), rect(250, FLOOR + 20, 20, 220, fill="#6A6A70"),
          blob([(210, 240), (310, 240), (300, 160), (320, 60), (200, 60), (220, 160)], fill="#FFFFFF"),
          ell(260, 270, 26, 30, fill="#E8DCD0")]
    s += [rect(380, -60, 200, 420, fill="#C9A36B", r=100), rect(395, -45, 170, 390, fill="#DDEEF6", r=86)]
    return s


@bg("INCAR")
def _():
    s = sky("#1A2050", "#5A5A9A")
    s += skyline(-100, "#2A2E52", 31, lit="#F6D67A", hmin=100, hmax=300)
    s += [rect(-600, -500, 1200, 380, fill="#2A2A30"),
          poly([(-600, 500), (600, 500), (600, 380), (-600, 420)], fill="#1E1E24"),
          poly([(-600, -120), (-520, 380), (-480, 380), (-560, -120)], fill="#1E1E24"),
          poly([(600, -120), (520, 380), (480, 380), (560, -120)], fill="#1E1E24")]
    s += [ell(0, -250, 150, 150, fill=None, stroke="#141418", width=26), rect(-400, -200, 800, 60, fill="#3A3A44", r=20),
          rect(-140, -180, 90, 30, fill="#7FB6E0", r=6), rect(300, 300, 140, 40, fill="#3A3A44", r=10)]
    return s


@bg("restaurant")
def _():
    s = wall("#5A2E36") + [rect(-600, 100, 1200, 6, fill="#C9A36B")]
    for x in range(-560, 600, 60):
        s.append(rect(x, -210, 30, 310, fill="#6A3A42"))
    s += window(-380, 160, 240, 260, sky_c="#1E2450", frame="#C9A36B", night=True, city=True)
    s += window(140, 160, 240, 260, sky_c="#1E2450", frame="#C9A36B", night=True, city=True)
    s += floor("#3A2A26")
    s += [rect(-260, FLOOR - 40, 520, 20, fill="#F4F0E8"), poly([(-270, FLOOR - 20), (270, FLOOR - 20), (250, FLOOR - 150),
                                                                  (-250, FLOOR - 150)], fill="#F4F0E8"),
          rect(-10, FLOOR - 20, 20, 60, fill="#F4F0E8"), ell(0, FLOOR + 70, 8, 16, fill="#F6D67A"),
          ell(0, FLOOR + 70, 60, 60, fill="#F6D67A", opacity=0.15)]
    for x in (-480, 480):
        s += [ell(x, 440, 50, 24, fill="#F6D67A"), line([(x, 500), (x, 460)], stroke="#C9A36B", width=3)]
    return s


@bg("park")
def _():
    s = sky("#7EC8F0", "#D8F0FA") + [ell(-380, 380, 70, 70, fill="#FFF3B0")]
    s += [ell(-300, -60, 500, 160, fill="#7CC47A"), ell(300, -80, 520, 180, fill="#6AB86A")]
    s += [rect(-600, -500, 1200, 360, fill="#8CD08A")]
    s += tree(-460, -160, 1.3) + tree(440, -180, 1.5, "#3E8A4C") + tree(120, -100, 0.8)
    s += [poly([(-120, -500), (120, -500), (40, -140), (-40, -140)], fill="#E8D8B0")]
    s += [rect(220, -300, 220, 16, fill="#8A5A3A"), rect(220, -260, 220, 14, fill="#8A5A3A"),
          rect(234, -360, 12, 70, fill="#5A3A26"), rect(414, -360, 12, 70, fill="#5A3A26")]
    for x, y, c in [(-300, -380, "#F29BB6"), (-260, -400, "#F2C14E"), (-220, -370, "#FFFFFF"), (300, -430, "#F29BB6")]:
        s.append(ell(x, y, 8, 8, fill=c))
    return s


@bg("beachlake")
def _():
    s = sky("#5A6A8A", "#9AA8BC") + [ell(-200, 360, 220, 60, fill="#C8CED8"), ell(260, 300, 260, 70, fill="#B0B8C6")]
    s += [poly([(-600, -60), (-300, 120), (-100, 20), (200, 160), (600, -40), (600, -100), (-600, -100)], fill="#4A5A6A")]
    s += [rect(-600, -250, 1200, 170, fill="#4A7A9A")]
    for y in (-120, -160, -200, -230):
        s.append(line([(-500, y), (-300, y)], stroke="#7AA8C6", width=4))
        s.append(line([(100, y - 10), (350, y - 10)], stroke="#7AA8C6", width=4))
    s += [rect(-600, -500, 1200, 260, fill="#D8C49A")]
    s += [rect(180, -330, 400, 24, fill="#8A6A4A"), rect(200, -500, 20, 180, fill="#6A4A32"), rect(540, -500, 20, 180, fill="#6A4A32")]
    s += tree(-500, -260, 1.0, "#3E6A4C")
    return s


@bg("cottage")
def _():
    s = wall("#C9A37A") + [rect(-600, y, 1200, 6, fill="#A8825A") for y in range(-200, 500, 60)]
    s += window(-140, 60, 280, 260, sky_c="#C8D8E8", frame="#7A5236")
    s += floor("#7A5236", boards=True)
    s += [rect(300, FLOOR, 260, 320, fill="#8A8A92"), rect(330, FLOOR, 200, 170, fill="#2A1A14"),
          ell(430, FLOOR + 60, 70, 40, fill="#F28A3A"), ell(430, FLOOR + 80, 40, 50, fill="#F6D67A"),
          rect(280, FLOOR + 320, 300, 30, fill="#6A4A32")]
    s += sofa(-330, FLOOR - 10, 380, "#A8433A") + [ell(-60, -420, 280, 50, fill="#3E6B5A", opacity=0.7)]
    return s


@bg("club")
def _():
    s = [rect(-600, -500, 1200, 1000, fill="#1A1028")]
    for i, (x, c) in enumerate([(-400, "#E24AA8"), (0, "#4AC8E2"), (400, "#A84AE2")]):
        s.append(poly([(x - 30, 500), (x + 30, 500), (x + 240, -300), (x - 240, -300)], fill=c, opacity=0.18))
        s.append(ell(x, 480, 30, 20, fill=c))
    s += [rect(-600, -500, 1200, 300, fill="#2A1A3A")]
    for x in range(-600, 600, 100):
        for y in range(-500, -200, 100):
            if (x // 100 + y // 100) % 2 == 0:
                s.append(rect(x, y, 100, 100, fill="#3A2A5A"))
    s += [rect(-600, -200, 1200, 8, fill="#E24AA8")]
    s += [ell(0, 380, 50, 50, fill="#C8C8D8")] + [rect(-520, -200, 260, 160, fill="#3A2A4A"),
                                                 rect(-530, -50, 280, 16, fill="#6A4A8A")]
    return s


@bg("kitchen")
def _():
    s = wall("#EAF2F0")
    for x in range(-600, 600, 50):
        for y in range(-20, 200, 50):
            s.append(rect(x + 2, y + 2, 46, 46, fill="#D8E8E4"))
    s += floor("#C8B8A0")
    s += [rect(-600, FLOOR, 1200, 190, fill="#5FA08E"), rect(-610, FLOOR + 190, 1220, 24, fill="#F4F0E8")]
    for x in range(-560, 600, 200):
        s += [rect(x, FLOOR + 20, 180, 150, fill="#6EB0A0", r=6), rect(x + 80, FLOOR + 130, 20, 8, fill="#D8D8E0")]
    s += [rect(-600, 260, 1200, 200, fill="#5FA08E")]
    for x in range(-560, 600, 200):
        s.append(rect(x, 270, 180, 180, fill="#6EB0A0", r=6))
    s += [rect(100, FLOOR + 214, 160, 16, fill="#9A9AA6"), ell(-300, FLOOR + 250, 50, 36, fill="#E0765A"),
          rect(-330, FLOOR + 280, 60, 10, fill="#3A3A44")]
    return s


@bg("hoffice")
def _():
    s = wall("#2E3A4C") + window(-560, -60, 720, 480, sky_c="#8FC0E8", frame="#1E2634", city=True)
    s += floor("#6A4A3A", boards=True)
    s += [rect(160, FLOOR, 420, 180, fill="#4A3024"), rect(150, FLOOR + 170, 440, 22, fill="#6A4A3A", r=4),
          rect(380, FLOOR + 192, 100, 70, fill="#2A2A34", r=6), rect(240, FLOOR + 192, 60, 10, fill="#C9A36B")]
    s += shelf(420, 80, 300, 3, "#4A3024") + plant(-520, FLOOR, 1.2, "#3A3A44")
    return s


@bg("sity")
def _():
    s = sky("#5AA8E8", "#F0D8B0") + [ell(300, 300, 90, 90, fill="#FFF0B0")]
    s += skyline(-250, "#8AA0C0", 41, hmin=200, hmax=600)
    s += skyline(-300, "#5A6E90", 42, lit="#C8D8F0", hmin=150, hmax=420)
    s += [rect(-600, -500, 1200, 220, fill="#6A6A74"), rect(-600, -300, 1200, 20, fill="#9A9AA6")]
    for x in range(-560, 600, 160):
        s.append(rect(x, -420, 80, 10, fill="#F4F0E8"))
    s += tree(-480, -300, 0.8) + tree(480, -300, 0.9)
    return s


@bg("black")
def _():
    return [rect(-600, -500, 1200, 1000, fill="#0A0A0E")]


def write_backgrounds(names):
    prefabs = []
    for name in names:
        shapes = BACKGROUNDS[name]()
        pic = f"images/backgrounds/{name}.svg"
        write_svg(pic, shapes, BOX)
        rel = f"templates/backgrounds/{name}.json"
        write_json(rel, {"name": name, "transform": {"position": [0, 0, 0]},
                         "components": [{"type": "SpriteRenderer", "sprite": pic, "size": [12, 10],
                                         "pivot": [0.5, 0.5]}]})
        prefabs.append(rel)
    write_json("catalogs/backgrounds.json", {"type": "ScriptableObj", "Prefabs": prefabs})


# ---------------------------------------------------------------------------------------------
# Entering objects: interface pictures placed by the node (anchored position and size).
def dog():
    c, d = "#D9A066", "#A8703E"
    return [ell(60, -150, 150, 110, fill=c), ell(-40, -250, 60, 40, fill=c), ell(160, -250, 60, 40, fill=c),
            blob([(180, -80), (260, 20), (240, 60), (200, -30)], fill=d),
            ell(-60, 40, 120, 110, fill=c), ell(-150, 60, 40, 90, fill=d), ell(40, 80, 40, 90, fill=d),
            ell(-100, 0, 70, 50, fill="#F2D8B8"), ell(-110, 30, 22, 16, fill="#2A1A14"),
            ell(-20, 80, 14, 16, fill="#2A1A14"), ell(-120, 80, 14, 16, fill="#2A1A14"),
            ell(-16, 86, 4, 4, fill="#FFFFFF"), ell(-116, 86, 4, 4, fill="#FFFFFF"),
            curve([(-130, -20), (-110, -34), (-90, -20)], stroke="#2A1A14", width=5),
            blob([(-114, -34), (-98, -34), (-100, -70), (-112, -70)], fill="#E46F8A"),
            rect(-150, -60, 150, 20, fill="#C0283A", r=8), ell(-75, -74, 14, 14, fill="#F2C14E")]


def parcel():
    return [poly([(-220, -120), (160, -200), (240, -60), (-140, 40)], fill="#A8763E"),
            poly([(-220, -120), (-140, 40), (-140, 260), (-220, 100)], fill="#8A5A2E"),
            poly([(-140, 40), (240, -60), (240, 160), (-140, 260)], fill="#C08A50"),
            line([(50, -10), (50, 210)], stroke="#F4EAD8", width=14), line([(-140, 150), (240, 50)], stroke="#F4EAD8", width=14),
            line([(-180, -40), (200, -130)], stroke="#F4EAD8", width=14),
            blob([(50, 210), (0, 280), (-30, 250), (40, 214)], fill="#C0283A"),
            blob([(50, 210), (120, 270), (140, 230), (60, 212)], fill="#C0283A"),
            poly([(120, 110), (210, 86), (220, 140), (130, 164)], fill="#FFFFFF"),
            line([(140, 130), (200, 114)], stroke="#6A6A70", width=4), line([(142, 146), (186, 134)], stroke="#6A6A70", width=4),
            ell(-60, 160, 20, 20, fill=None, stroke="#6A4A2E", width=4), line([(-75, 150), (-45, 172)], stroke="#6A4A2E", width=4)]


def man():
    c = "#1E1E28"
    return [ell(0, 200, 70, 80, fill=c), poly([(-120, 230), (120, 230), (80, 260), (-80, 260)], fill=c),
            rect(-70, 250, 140, 70, fill=c, r=20),
            blob([(-40, 130), (40, 130), (130, 60), (160, -400), (-160, -400), (-130, 60)], fill=c),
            poly([(-30, 120), (0, 40), (30, 120)], fill="#3A3A48"),
            ell(-24, 196, 8, 4, fill="#F6D67A", opacity=0.8), ell(24, 196, 8, 4, fill="#F6D67A", opacity=0.8)]


def roses():
    out = [poly([(-60, -330), (60, -330), (160, 40), (-160, 40)], fill="#F4EAF0"),
           poly([(-60, -330), (0, -330), (-40, 40), (-160, 40)], fill="#E8D8E4")]
    for x, y in [(-30, -120), (10, -110), (30, -130), (-10, -140)]:
        out.append(line([(0, -300), (x, y)], stroke="#3E8A4C", width=8))
    for x, y, r in [(-90, 80, 58), (0, 110, 62), (90, 80, 58), (-50, 10, 54), (50, 10, 54), (0, 40, 50),
                    (-120, 0, 44), (120, 0, 44)]:
        out += [ell(x, y, r, r, fill="#C0283A"), ell(x, y, r * 0.65, r * 0.65, fill="#D8404F"),
                curve([(x - r * 0.4, y), (x, y + r * 0.35), (x + r * 0.4, y), (x, y - r * 0.2)], stroke="#8E1A28", width=5)]
    for x, y in [(-150, -60), (150, -60), (-60, -80), (70, -90)]:
        out.append(blob([(x, y), (x + 40, y + 30), (x + 10, y + 50), (x - 30, y + 20)], fill="#4E9A5A"))
    out += [poly([(-70, -200), (70, -200), (60, -240), (-60, -240)], fill="#E46F8A")]
    return out


def write_entering_objects():
    prefabs = []
    for name, fn in (("Dog", dog), ("Cocain", parcel), ("Man", man), ("Roses", roses)):
        pic = f"images/objects/{name.lower()}.svg"
        write_svg(pic, fn(), margin=10)
        rel = f"templates/objects/{name}.json"
        write_json(rel, {"name": name,
                         "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
                                  "anchoredPosition": [0, 0], "sizeDelta": [600, 600]},
                         "components": [{"type": "Image", "sprite": pic, "preserveAspect": True,
                                         "raycastTarget": False}]})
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
        write_svg(f"images/effects/rain_{i}.svg", rain_layer(10 + i), BOX)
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
        write_svg(f"images/effects/{name}.svg", tiled_flakes(seed, 200, 16, r, c), EFFECT_BOX_TALL)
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
        write_svg(f"images/effects/{name}_a.svg", sparkle_layer(40 + len(name), c), BOX)
        write_svg(f"images/effects/{name}_b.svg", sparkle_layer(50 + len(name), c), BOX)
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
