"""Interface pictures: dialogue boxes, name plates, choice buttons, phone call and chat screens,
the dress room controls, icons, panels, the splash logo, the chapter tiles, the tap hint, the
shop's tabs and offer cards, the daily reward's day tiles and the cross-promotion banners.
Pictures meant to be stretched (panels, bubbles, buttons) are drawn at their usual size;
scenes size them with the rectangle that shows them."""

import math
import random

from svgkit import Gradient, blob, curve, ell, glow, hgrad, line, move, poly, rect, scale, shade, vgrad, write_svg

UI = "images/ui"
INK = "#2E2440"
ACCENT = "#E46F8A"
ACCENT2 = "#7A4FB0"
PAPER = "#FFFFFF"
GOLD = "#F2C14E"


def box(w, h):
    return (-w / 2, -h / 2, w / 2, h / 2)


def shadowed(x, y, w, h, r, fill, stroke=None, sw=0, drop=6):
    return [rect(x, y - drop, w, h, fill="#000000", r=r, opacity=0.18),
            rect(x, y, w, h, fill=fill, r=r, stroke=stroke, width=sw)]


# ---- dialogue ----------------------------------------------------------------------------------
def dialogue():
    # The bubble's outline runs along its box, so that the stage can set a tail on it; the
    # tail's box starts 10 units inside the bubble (its pivot at 66 of 76 from the top of its
    # tip is the outline): its paper covers the outline between its two sides.
    write_svg(f"{UI}/speech_bubble.svg", [rect(-304, -116, 608, 232, fill=PAPER, r=46, stroke=INK, width=4)],
              box(612, 236))
    write_svg(f"{UI}/speech_pointer.svg",
              [poly([(-33, 10), (33, 10), (0, -64)], fill=PAPER),
               line([(-31, 4), (0, -63), (31, 4)], stroke=INK, width=4)], (-40, -66, 40, 10))
    # Even scallops round an ellipse that fills the box: the text's frame takes the outline as
    # the ellipse inscribed in the box, so a cloud of the same shape all round holds the text
    # centred, with as much paper above the rows as below them.
    # Each scallop is round at its crest and meets the next in a notch.
    bumps, steps, depth = 12, 6, 0.08
    cloud = []
    for k in range(bumps * steps):
        a = 2 * math.pi * k / (bumps * steps)
        r = 1 - depth + depth * abs(math.sin(bumps * a / 2))
        cloud.append((round(300 * r * math.cos(a), 1), round(128 * r * math.sin(a), 1)))
    write_svg(f"{UI}/thought_cloud.svg", [blob([(x, y - 6) for x, y in cloud], fill="#000000", opacity=0.15),
                                           blob(cloud, fill=PAPER, stroke=INK, width=5)], box(640, 280))
    # Thought circles trailing away from the cloud along the picture's axis, the largest at the
    # cloud's edge (the pivot, 18 units below the top of the box).
    write_svg(f"{UI}/thought_tail.svg", [ell(0, -4, 18, 15, fill=PAPER, stroke=INK, width=4),
                                          ell(0, -42, 12, 10, fill=PAPER, stroke=INK, width=4),
                                          ell(0, -70, 7, 6, fill=PAPER, stroke=INK, width=3)], (-22, -80, 22, 18))
    # All but opaque: the stage's weather and sparkles drift behind it and never show through
    # the words.
    write_svg(f"{UI}/narrator_box.svg", [rect(-320, -100, 640, 200, fill="#1E1A2E", r=28, opacity=0.97),
                                          rect(-306, -86, 612, 172, fill=None, r=20, stroke=GOLD, width=3, opacity=0.8)],
              box(644, 204))
    write_svg(f"{UI}/name_plate.svg", [rect(-130, -30, 260, 60, fill=ACCENT, r=30, stroke=PAPER, width=4)], box(268, 68))
    write_svg(f"{UI}/name_plate_think.svg", [rect(-130, -30, 260, 60, fill=ACCENT2, r=30, stroke=PAPER, width=4)],
              box(268, 68))


# ---- icons -------------------------------------------------------------------------------------
def diamond(s=1.0, x=0, y=0):
    return [poly([(x - 40 * s, y + 16 * s), (x - 20 * s, y + 38 * s), (x + 20 * s, y + 38 * s), (x + 40 * s, y + 16 * s),
                  (x, y - 40 * s)], fill="#5AD0F0", stroke="#1E7FA8", width=3 * s),
            poly([(x - 40 * s, y + 16 * s), (x + 40 * s, y + 16 * s), (x, y - 40 * s)], fill="#3AB0E0"),
            poly([(x - 20 * s, y + 38 * s), (x - 8 * s, y + 16 * s), (x + 8 * s, y + 16 * s), (x + 20 * s, y + 38 * s)],
                 fill="#A8ECFA"),
            line([(x - 40 * s, y + 16 * s), (x + 40 * s, y + 16 * s)], stroke="#1E7FA8", width=2 * s)]


def key_icon():
    """A golden key lying across its box: the bow on the left, the teeth below the shaft."""
    gold = vgrad("#FFE08A", "#E0A530")
    return [ell(-24, 8, 22, 22, fill=gold, stroke="#A87A1E", width=4), ell(-24, 8, 8, 8, fill="#FFF6D8", stroke="#A87A1E", width=2),
            rect(-4, 2, 50, 13, fill=gold, stroke="#A87A1E", width=3, r=4),
            poly([(22, 3), (30, 3), (30, -14), (22, -14)], fill=gold, stroke="#A87A1E", width=2.5),
            poly([(34, 3), (42, 3), (42, -9), (34, -9)], fill=gold, stroke="#A87A1E", width=2.5),
            curve([(-34, 18), (-26, 24), (-16, 22)], stroke="#FFFFFF", width=3, opacity=0.6)]


def lock_icon():
    return [curve([(-20, 0), (-20, 28), (0, 40), (20, 28), (20, 0)], stroke="#8A8E98", width=10),
            curve([(-20, 4), (-20, 27), (-6, 37)], stroke="#C8CCD6", width=3),
            rect(-34, -42, 68, 48, fill=vgrad("#FFE08A", "#E0A530"), stroke="#A87A1E", width=4, r=8),
            ell(0, -14, 7, 7, fill="#6A4A1E"), rect(-3, -30, 6, 14, fill="#6A4A1E")]


def speaker(on):
    s = [poly([(-40, -14), (-20, -14), (6, -38), (6, 38), (-20, 14), (-40, 14)], fill=PAPER, stroke=INK, width=3)]
    if on:
        s += [curve([(18, -18), (28, 0), (18, 18)], stroke=PAPER, width=6),
              curve([(28, -32), (44, 0), (28, 32)], stroke=PAPER, width=6)]
    else:
        s += [line([(18, -18), (46, 18)], stroke="#F05A5A", width=7), line([(18, 18), (46, -18)], stroke="#F05A5A", width=7)]
    return s


def home_icon():
    return [poly([(-40, 0), (0, 38), (40, 0)], fill=PAPER, stroke=INK, width=3),
            rect(-30, -38, 60, 42, fill=PAPER, stroke=INK, width=3), rect(-8, -38, 16, 24, fill=ACCENT)]


def menu_icon():
    return [rect(-36, 18, 72, 10, fill=PAPER, r=5), rect(-36, -5, 72, 10, fill=PAPER, r=5), rect(-36, -28, 72, 10, fill=PAPER, r=5)]


def clock_icon():
    return [ell(0, 0, 40, 40, fill=PAPER, stroke=INK, width=5), line([(0, 0), (0, 26)], stroke=INK, width=5),
            line([(0, 0), (18, -8)], stroke=ACCENT, width=5), ell(0, 0, 4, 4, fill=INK)]


def gift_icon():
    return [rect(-36, -38, 72, 52, fill=ACCENT, stroke="#A83A5A", width=3), rect(-42, 10, 84, 20, fill="#F29BB6", stroke="#A83A5A", width=3),
            rect(-7, -38, 14, 68, fill=GOLD), blob([(0, 30), (-30, 50), (-34, 32)], fill=GOLD),
            blob([(0, 30), (30, 50), (34, 32)], fill=GOLD)]


def star_icon(c=GOLD):
    import math
    pts = []
    for i in range(10):
        r = 40 if i % 2 == 0 else 17
        a = math.pi / 2 + i * math.pi / 5
        pts.append((r * math.cos(a), r * math.sin(a)))
    return [poly(pts, fill=c, stroke=shade(c, 0.7), width=3)]


def phone_icon(c=PAPER):
    return [blob([(-30, 24), (-18, 34), (-4, 20), (-14, 6), (-6, -6), (6, -14), (20, -4), (34, -18), (24, -30),
                  (4, -34), (-20, -20), (-34, 4)], fill=c)]


def message_icon(c=PAPER):
    return [rect(-38, -22, 76, 52, fill=c, r=14), poly([(-20, -20), (-30, -40), (0, -20)], fill=c),
            ell(-16, 4, 5, 5, fill=ACCENT), ell(0, 4, 5, 5, fill=ACCENT), ell(16, 4, 5, 5, fill=ACCENT)]


def close_icon():
    return [ell(0, 0, 34, 34, fill=ACCENT, stroke=PAPER, width=5), line([(-14, -14), (14, 14)], stroke=PAPER, width=7),
            line([(-14, 14), (14, -14)], stroke=PAPER, width=7)]


def hand_icon():
    """A finger tapping: the hand pointing up, rings where it touches."""
    return [ell(-6, 26, 12, 12, fill=None, stroke=PAPER, width=3, opacity=0.9),
            ell(-6, 26, 20, 20, fill=None, stroke=PAPER, width=2, opacity=0.5),
            blob([(-12, 26), (0, 26), (2, 0), (24, -4), (30, -24), (18, -44), (-18, -44), (-28, -18), (-24, -2), (-12, -4)],
                 fill=PAPER, stroke=INK, width=3.5),
            curve([(2, -6), (4, -16)], stroke=INK, width=2.5), curve([(14, -6), (16, -16)], stroke=INK, width=2.5)]


def icons():
    for name, shapes in [("diamond", diamond()), ("key", key_icon()), ("lock", lock_icon()),
                         ("sound_on", [ell(0, 0, 48, 48, fill=ACCENT2)] + move(scale(speaker(True), 0.76), -3, 0)),
                         ("sound_off", [ell(0, 0, 48, 48, fill="#8A8E98")] + move(scale(speaker(False), 0.76), -3, 0)),
                         ("home", [ell(0, 0, 48, 48, fill=ACCENT2)] + home_icon()),
                         ("menu", [ell(0, 0, 48, 48, fill=ACCENT2)] + menu_icon()),
                         ("clock", clock_icon()), ("gift", gift_icon()), ("star", star_icon()),
                         ("star_empty", star_icon("#D8D4E0")), ("close", close_icon()), ("tap_hint", hand_icon()),
                         ("wardrobe", [ell(0, 0, 48, 48, fill=ACCENT)] + [
                             curve([(-6, 26), (0, 34), (8, 28), (0, 18), (0, 10)], stroke=PAPER, width=5),
                             poly([(0, 10), (-38, -22), (38, -22)], fill=None, stroke=PAPER, width=5)])]:
        write_svg(f"{UI}/icon_{name}.svg", shapes, (-50, -50, 50, 50))


# ---- buttons and panels --------------------------------------------------------------------------
def buttons():
    write_svg(f"{UI}/choice_free.svg", shadowed(-300, -48, 600, 96, 48, PAPER, ACCENT2, 5), box(610, 112))
    write_svg(f"{UI}/choice_priced.svg", shadowed(-300, -48, 600, 96, 48, "#FFF4D8", GOLD, 6), box(610, 112))
    write_svg(f"{UI}/choice_picked.svg", shadowed(-300, -48, 600, 96, 48, "#E9DDF8", ACCENT2, 8), box(610, 112))
    write_svg(f"{UI}/price_badge.svg", [rect(-70, -30, 140, 60, fill=ACCENT2, r=30, stroke=PAPER, width=4)] +
              diamond(0.5, -38, 0), box(148, 68))
    write_svg(f"{UI}/question_box.svg", shadowed(-310, -70, 620, 140, 30, "#2E2440", GOLD, 3), box(624, 160))
    write_svg(f"{UI}/button_primary.svg", shadowed(-150, -40, 300, 80, 40, ACCENT, "#B84A66", 4), box(310, 96))
    write_svg(f"{UI}/button_secondary.svg", shadowed(-150, -40, 300, 80, 40, ACCENT2, "#4E2E80", 4), box(310, 96))
    write_svg(f"{UI}/button_green.svg", shadowed(-150, -40, 300, 80, 40, "#4EB87A", "#2E8050", 4), box(310, 96))
    write_svg(f"{UI}/button_disabled.svg", shadowed(-150, -40, 300, 80, 40, "#B8B4C0", "#8A8694", 4), box(310, 96))
    write_svg(f"{UI}/panel.svg", shadowed(-320, -420, 640, 840, 40, "#FBF7FF", ACCENT2, 6, 10), box(650, 870))
    write_svg(f"{UI}/dialog.svg", shadowed(-300, -240, 600, 480, 40, "#FBF7FF", ACCENT, 6, 10) +
              [rect(-300, 150, 600, 90, fill=ACCENT, r=40), rect(-300, 150, 600, 40, fill=ACCENT)], box(610, 500))
    write_svg(f"{UI}/header_bar.svg", [rect(-360, -50, 720, 100, fill=vgrad("#3A2C58", "#261C3C"), opacity=0.94),
                                        rect(-360, -50, 720, 3, fill=GOLD, opacity=0.5)], box(720, 100))
    write_svg(f"{UI}/counter_pill.svg", [rect(-90, -28, 180, 56, fill="#150F22", r=28, opacity=0.78, stroke="#8A7AAA", width=2.5)],
              box(184, 60))
    # The tap hint's plate: its white words read on any background and on the phone's screen.
    write_svg(f"{UI}/tap_hint_pill.svg", [rect(-170, -29, 340, 58, fill="#150F22", r=29, opacity=0.62)], box(344, 62))
    write_svg(f"{UI}/wallet_pill.svg", [rect(-88, -27, 176, 54, fill="#150F22", r=27, opacity=0.75, stroke="#6A5A8A", width=2.5),
                                         ell(62, 0, 19, 19, fill=vgrad("#F08AA2", ACCENT)),
                                          line([(54, 0), (70, 0)], stroke=PAPER, width=4),
                                          line([(62, -8), (62, 8)], stroke=PAPER, width=4)], box(180, 58))
    write_svg(f"{UI}/progress_back.svg", [rect(-250, -18, 500, 36, fill="#3A3450", r=18)], box(504, 40))
    write_svg(f"{UI}/progress_fill.svg", [rect(-250, -18, 500, 36, fill=ACCENT, r=18)], box(504, 40))
    # The desktop host's rewarded video: a player's screen with a play mark, the host draws its
    # bar and its seconds over it.
    write_svg(f"{UI}/video_screen.svg",
              [rect(-320, -180, 640, 360, fill=vgrad("#3A2C58", "#1A1428"), r=24, stroke="#5A4A80", width=4),
               ell(0, 10, 150, 110, fill=glow(ACCENT, 0.35, 0)),
               ell(0, 10, 62, 62, fill=PAPER, opacity=0.92),
               poly([(-18, 40), (-18, -20), (32, 10)], fill=ACCENT2),
               rect(-300, 138, 84, 26, fill=ACCENT, r=8), rect(-288, 146, 60, 10, fill=PAPER, r=4, opacity=0.85)],
              box(644, 364))
    write_svg(f"{UI}/cover_black.svg", [rect(-360, -640, 720, 1280, fill="#000000")], box(720, 1280))
    write_svg(f"{UI}/blur.svg", dream_veil(), box(720, 1280))


def dream_veil():
    """The dream's veil over the stage: a lavender mist that thickens towards the edges and leaves
    the middle clear, with soft lights drifting in it, so a dream reads as one and not as a
    washed-out screen. Drawn whole; the scene's overlay lays it on at its own opacity."""
    out = [rect(-360, -640, 720, 1280, fill="#CDBCEB", opacity=0.22),
           rect(-360, -640, 720, 1280, fill=Gradient("radial", [(0, "#F2E8FF", 0), (0.4, "#EADCFB", 0.06), (0.58, "#DCC8F7", 0.4),
                                                                (0.74, "#CDB6F0", 0.8), (0.88, "#C2A8EC", 0.95), (1, "#B89EE8", 1)],
                                                         cx=0.5, cy=0.5, r=0.6))]
    rnd = random.Random(61)
    for _ in range(14):  # soft lights, most of them out in the mist near the edges
        r = rnd.uniform(26, 70)
        x, y = rnd.uniform(-360 + r, 360 - r), rnd.uniform(-640 + r, 640 - r)
        if abs(x) < 220 and abs(y) < 420:
            x = math.copysign(rnd.uniform(min(230, 359 - r), 360 - r), x or 1)
        out.append(ell(x, y, r, r, fill=glow(rnd.choice(["#FFFFFF", "#FFE8F6", "#EEE4FF"]), 0.75, 0)))
    for _ in range(22):  # and a few sparks
        x, y = rnd.uniform(-340, 340), rnd.uniform(-620, 620)
        out.append(ell(x, y, 2.2, 2.2, fill="#FFFFFF", opacity=rnd.uniform(0.4, 0.8)))
    return out


# ---- phone call and chat ------------------------------------------------------------------------
def phone_and_chat():
    write_svg(f"{UI}/incoming_call.svg", [ell(0, 0, 70, 70, fill="#4EB87A", opacity=0.35),
                                          ell(0, 0, 56, 56, fill="#4EB87A", stroke=PAPER, width=6)] + phone_icon(),
              (-72, -72, 72, 72))
    write_svg(f"{UI}/incoming_message.svg", [ell(0, 0, 70, 70, fill=ACCENT, opacity=0.35),
                                             ell(0, 0, 56, 56, fill=ACCENT, stroke=PAPER, width=6)] + message_icon(),
              (-72, -72, 72, 72))
    # The rings that spread from a ringing button (the ring animation scales them up).
    for name, c in (("call", "#8EE0AE"), ("message", "#F6A8BA")):
        write_svg(f"{UI}/incoming_halo_{name}.svg", [ell(0, 0, 66, 66, fill=None, stroke=c, width=7, opacity=0.75),
                                                     ell(0, 0, 58, 58, fill=None, stroke=PAPER, width=2, opacity=0.4)],
                  (-72, -72, 72, 72))
    # The split screen: a frame around two halves with a divider and a call timer strip.
    write_svg(f"{UI}/phone_split_frame.svg",
              [rect(-360, -640, 720, 30, fill="#1E1A2E"), rect(-360, 610, 720, 30, fill="#1E1A2E"),
               rect(-360, -640, 24, 1280, fill="#1E1A2E"), rect(336, -640, 24, 1280, fill="#1E1A2E"),
               rect(-360, -12, 720, 24, fill="#1E1A2E"), rect(-80, -22, 160, 44, fill=ACCENT, r=22),
               ell(-50, 0, 8, 8, fill="#F05A5A")] + [ell(-20 + 20 * i, 0, 4, 4, fill=PAPER) for i in range(4)],
              box(720, 1280))
    write_svg(f"{UI}/phone_line_box.svg", shadowed(-320, -80, 640, 160, 28, "#FFFFFF", "#4EB87A", 5), box(650, 176))
    write_svg(f"{UI}/call_end.svg", [ell(0, 0, 50, 50, fill="#F05A5A", stroke=PAPER, width=5)] +
              [blob([(x, -y) for x, y in [(-30, 24), (-18, 34), (-4, 20), (-14, 6), (-6, -6), (6, -14), (20, -4),
                                          (34, -18), (24, -30), (4, -34), (-20, -20), (-34, 4)]], fill=PAPER)],
              (-56, -56, 56, 56))
    # The chat: a phone body around the messages, a header, two bubble styles, the picture ring.
    write_svg(f"{UI}/chat_phone.svg",
              [rect(-330, -600, 660, 1200, fill="#1E1A2E", r=70), rect(-306, -560, 612, 1100, fill="#F4F0FA", r=40),
               rect(-306, 400, 612, 140, fill=ACCENT2, r=40), rect(-306, 400, 612, 60, fill=ACCENT2),
               rect(-60, 560, 120, 14, fill="#3A3450", r=7), ell(0, -578, 12, 12, fill="#3A3450")], box(664, 1204))
    # A message bubble fills its box from top to bottom (the box is as tall as its text) and
    # has its tail on the side of the sender's picture, at the picture's height, drawn with the
    # bubble in one outline.
    write_svg(f"{UI}/chat_bubble_mine.svg", [poly(chat_bubble_outline(1), fill="#7A4FB0")], box(460, 186))
    write_svg(f"{UI}/chat_bubble_other.svg", [poly(chat_bubble_outline(-1), fill=PAPER, stroke="#D8D0E8", width=3)],
              box(460, 186))
    write_svg(f"{UI}/chat_picture_frame.svg", [ell(0, 0, 52, 52, fill=None, stroke=PAPER, width=8),
                                                ell(0, 0, 57, 57, fill=None, stroke=ACCENT2, width=3)], (-60, -60, 60, 60))


def chat_bubble_outline(side):
    """A rounded box 2 units inside the 460 x 186 picture, narrowed on the tail's side (side 1:
    right, -1: left) so that the tail fits in the picture, the tail's base on that side's
    straight edge and its tip at the sender picture's centre height."""
    import math
    near, far, top, r = 204, 228, 91, 40
    def arc(cx, cy, a0, a1):
        return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / 8)), cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / 8)))
                for i in range(9)]
    # Drawn for a tail on the right, counter-clockwise from the bottom right corner.
    pts = arc(near - r, -top + r, -90, 0)
    pts += [(near, -10), (far, 4), (near, 28)]
    pts += arc(near - r, top - r, 0, 90) + arc(-far + r, top - r, 90, 180) + arc(-far + r, -top + r, 180, 270)
    return [(x * side, y) for x, y in pts]


# ---- full-screen dialogs: a dimmed screen with the dialog's own card ---------------------------------
def dialog_screens():
    # The wait's card is the light one of the other dialogs. It opens over the chapter's dialog,
    # taller than its own card, so its screen is the settings' opaque backdrop.
    write_svg(f"{UI}/timer_dialog_screen.svg", backdrop() + shadowed(-320, -380, 640, 860, 40, "#FBF7FF", ACCENT2, 6, 10),
              box(720, 1280), crop=True)


# ---- dress room ------------------------------------------------------------------------------------
def dress_room():
    arrow = [ell(0, 0, 46, 46, fill=PAPER, stroke=ACCENT2, width=5), poly([(14, -26), (14, 26), (-24, 0)], fill=ACCENT2)]
    write_svg(f"{UI}/arrow_left.svg", arrow, (-50, -50, 50, 50))
    write_svg(f"{UI}/arrow_right.svg", [ell(0, 0, 46, 46, fill=PAPER, stroke=ACCENT2, width=5),
                                         poly([(-14, -26), (-14, 26), (24, 0)], fill=ACCENT2)], (-50, -50, 50, 50))
    write_svg(f"{UI}/dot_selected.svg", [ell(0, 0, 12, 12, fill=ACCENT, stroke=PAPER, width=3)], (-16, -16, 16, 16))
    write_svg(f"{UI}/dot_unselected.svg", [ell(0, 0, 9, 9, fill="#D8D0E8", stroke=PAPER, width=2)], (-16, -16, 16, 16))
    write_svg(f"{UI}/button_buy.svg", shadowed(-150, -40, 300, 80, 40, GOLD, "#A87A1E", 4),
              box(310, 96))
    write_svg(f"{UI}/button_select.svg", shadowed(-150, -40, 300, 80, 40, ACCENT2, "#4E2E80", 4), box(310, 96))
    write_svg(f"{UI}/button_wearing.svg", shadowed(-150, -40, 300, 80, 40, "#4EB87A", "#2E8050", 4) +
              [line([(-110, 0), (-96, -14), (-74, 14)], stroke=PAPER, width=7)], box(310, 96))
    write_svg(f"{UI}/dress_room_backdrop.svg", dressing_room(), box(720, 1280), crop=True)
    write_svg(f"{UI}/name_banner.svg", [rect(-230, -36, 460, 72, fill=PAPER, r=36, stroke=ACCENT, width=5)], box(470, 80))


def dressing_room():
    """The dress room: a boutique's fitting corner with velvet curtains, marquee lights, a mirror's
    glow and a round stage where the heroine stands."""
    FLOOR = -240  # the round stage's centre: under her feet at the dress room's place in the chapter scene
    out = [rect(-360, -640, 720, 1280, fill=vgrad("#FBEFF4", "#F2D6E2", "#E8C4D4")),
           ell(0, 120, 300, 520, fill=glow("#FFFFFF", 0.7, 0)),
           rect(-360, -640, 720, FLOOR + 640 + 60, fill=vgrad("#D8A8BC", "#B88098")),
           ell(0, FLOOR, 320, 70, fill=Gradient("radial", [(0, "#FFFFFF"), (0.6, "#F6DCE6"), (1, "#D8A8BC")], cx=0.5, cy=0.4,
                                                 r=0.6)),
           ell(0, FLOOR, 320, 70, fill=None, stroke="#E6B8C8", width=4),
           ell(0, FLOOR - 14, 300, 58, fill=None, stroke=PAPER, width=2, opacity=0.7)]
    for side in (-1, 1):  # the curtains
        x0 = side * 360
        pts = [(x0, 640), (x0 - side * 150, 640), (x0 - side * 120, 200), (x0 - side * 70, -200), (x0 - side * 95, -640),
               (x0, -640)]
        out.append(blob(pts, fill=hgrad("#B8405C", "#D86A84", "#A8324E") if side < 0 else hgrad("#A8324E", "#D86A84", "#B8405C")))
        for k in (40, 80, 115):
            out.append(curve([(x0 - side * k, 630), (x0 - side * (k - 14), 150), (x0 - side * (k - 30), -630)], stroke="#8E2440",
                             width=4, opacity=0.5))
    out += [rect(-360, 560, 720, 80, fill=vgrad("#C8566E", "#A8324E"))]
    for i in range(9):  # the marquee lights
        x = -320 + 80 * i
        out += [ell(x, 590, 26, 26, fill=glow("#FFE8A0", 0.7, 0)), ell(x, 590, 10, 10, fill="#FFF4C8")]
    out.append(poly([(-90, 560), (90, 560), (260, FLOOR), (-260, FLOOR)], fill=vgrad("#FFFFFF", "#FFFFFF"), opacity=0.14))
    return out


# ---- splash, home tiles -----------------------------------------------------------------------------
def splash():
    heart = blob([(0, -110), (-110, 0), (-100, 70), (-50, 100), (0, 60), (50, 100), (100, 70), (110, 0)],
                 fill=vgrad("#F59AB0", "#D8506E"), stroke=PAPER, width=8)
    shine = curve([(-70, 60), (-50, 80), (-24, 82)], stroke=PAPER, width=8, opacity=0.5)
    book = [poly([(-206, -156), (0, -128), (0, -112), (-206, -140)], fill="#C8B8E0"),
            poly([(206, -156), (0, -128), (0, -112), (206, -140)], fill="#B8A8D4"),
            poly([(-200, -150), (0, -120), (0, 120), (-200, 90)], fill=hgrad("#E8E2F2", "#FFFFFF"), stroke=INK, width=6),
            poly([(200, -150), (0, -120), (0, 120), (200, 90)], fill=hgrad("#FFFFFF", "#E4DCF0"), stroke=INK, width=6)]
    lines_ = [line([(-170, y), (-30, y + 20)], stroke="#C8C0D8", width=6) for y in (-80, -40, 0, 40)]
    lines_ += [line([(30, y + 20), (170, y)], stroke="#C8C0D8", width=6) for y in (-80, -40, 0, 40)]
    sparkle_pts = []
    for x, y, s in [(-230, 170, 24), (240, 190, 18), (170, 260, 12), (-150, 250, 14)]:
        sparkle_pts.append(poly([(x, y + s), (x + s * 0.25, y + s * 0.25), (x + s, y), (x + s * 0.25, y - s * 0.25),
                                 (x, y - s), (x - s * 0.25, y - s * 0.25), (x - s, y), (x - s * 0.25, y + s * 0.25)],
                                fill=GOLD))
    disc = ell(0, 30, 300, 300, fill=Gradient("radial", [(0, "#9A70D0"), (0.75, ACCENT2), (1, "#5E3A90")], cx=0.5, cy=0.4, r=0.6))
    shapes = [ell(0, 30, 316, 316, fill=glow("#C8A8F0", 0.5, 0)), disc] + book + lines_ + \
        [h.moved(0, 200) for h in [heart, shine]] + sparkle_pts
    write_svg(f"{UI}/splash_logo.svg", shapes, (-320, -290, 320, 350))
    write_svg(f"{UI}/splash_background.svg", backdrop(), box(720, 1280), crop=True)


def backdrop():
    """The deep purple of the splash and the settings screens: a smooth gradient with soft glows."""
    return [rect(-360, -640, 720, 1280, fill=vgrad("#231A3C", "#5A3A8E", "#3A2A60")),
            ell(-220, 420, 320, 320, fill=glow(ACCENT, 0.28, 0)), ell(260, -320, 360, 360, fill=glow(GOLD, 0.14, 0)),
            ell(200, 560, 200, 200, fill=glow("#8E6AD8", 0.25, 0))]


def tile_scene(i):
    """A small picture of each chapter for the home screen's chapter list (560 x 300)."""
    from scenery import BACKGROUNDS
    names = ["cofeeny", "office", "restaurant", "beachlake", "rooftop"]
    if i < 5:
        shapes = BACKGROUNDS[names[i]]()
        return shapes, (-600, -420, 600, 220)
    # The coming-soon tile: a closed door with a question mark.
    shapes = [rect(-600, -420, 1200, 640, fill="#3A3450"), rect(-180, -420, 360, 560, fill="#6A4A8A", r=20),
              rect(-150, -390, 300, 500, fill="#7A5A9A", r=12), ell(110, -140, 16, 16, fill=GOLD),
              curve([(-50, 40), (-40, 90), (20, 96), (40, 50), (0, 10), (0, -40)], stroke=GOLD, width=22),
              ell(0, -90, 14, 14, fill=GOLD)]
    return shapes, (-600, -420, 600, 220)


def picture_edge(w, h, inset, r_out, fill=PAPER):
    """A rounded border that lies over a square picture: straight strips along the sides and
    quarter rings at the corners (drawn as polygons: the renderer has no clip paths), so the
    picture's square corners end in the frame's rounded ones."""
    import math
    x0, y0, x1, y1 = -w / 2, -h / 2, w / 2, h / 2
    r_in = r_out - inset
    shapes = [rect(x0 + r_out, y1 - inset, w - 2 * r_out, inset, fill=fill), rect(x0 + r_out, y0, w - 2 * r_out, inset, fill=fill),
              rect(x0, y0 + r_out, inset, h - 2 * r_out, fill=fill), rect(x1 - inset, y0 + r_out, inset, h - 2 * r_out, fill=fill)]
    for cx, cy, a0 in ((x1 - r_out, y1 - r_out, 0), (x0 + r_out, y1 - r_out, 90), (x0 + r_out, y0 + r_out, 180),
                       (x1 - r_out, y0 + r_out, 270)):
        angles = [math.radians(a0 + 90 * k / 12) for k in range(13)]
        outer = [(cx + r_out * math.cos(a), cy + r_out * math.sin(a)) for a in angles]
        inner = [(cx + r_in * math.cos(a), cy + r_in * math.sin(a)) for a in reversed(angles)]
        shapes.append(poly(outer + inner, fill=fill))
    return shapes


def tiles():
    # Edges over the pictures of the chapter tiles, the continue card and the chapter dialogs,
    # each in its frame's proportions (the rectangle stretches them).
    for name, (w, h, inset, r_out) in {"tile": (320, 226, 10, 18), "card": (300, 200, 8, 16),
                                       "dialog": (580, 330, 9, 22)}.items():
        write_svg(f"{UI}/picture_edge_{name}.svg", picture_edge(w, h, inset, r_out), box(w, h))
    # The title band along a tile's foot, rounded as the picture's edge is there.
    write_svg(f"{UI}/tile_shade.svg", [rect(-150, -26, 300, 52, fill="#000000", r=9),
                                        rect(-150, 0, 300, 26, fill="#000000")], box(300, 52))
    write_svg(f"{UI}/picture_frame.svg", [rect(-290, -165, 580, 330, fill=PAPER, r=22)], box(580, 330))
    for i in range(6):
        shapes, b = tile_scene(i)
        write_svg(f"{UI}/tile_chapter{i}.svg", shapes, b, crop=True)
    write_svg(f"{UI}/tile_frame.svg", [rect(-290, -170, 580, 340, fill=None, r=30, stroke=PAPER, width=10),
                                        rect(-290, -170, 580, 90, fill="#2E2440", r=30, opacity=0.85),
                                        rect(-290, -120, 580, 40, fill="#2E2440", opacity=0.85)], box(590, 350))


# ---- shop, daily reward, cross-promotion ----------------------------------------------------------
TAB_GOLD = "#EDCE7B"  # the shop's tab colour: the selected tab's picture, the other tab's label


def shop():
    # The light card of the other dialogs, with a dark band under the tabs: the gold tab and the
    # other tab's gold label read on it.
    write_svg(f"{UI}/shop_panel.svg", shadowed(-320, -450, 640, 900, 40, "#FBF7FF", ACCENT2, 6, 10) +
              [rect(-298, 256, 596, 88, fill=vgrad("#3A2C58", INK), r=44)], box(650, 930))
    write_svg(f"{UI}/shop_tab.svg", [rect(-140, -36, 280, 72, fill=TAB_GOLD, r=36, stroke="#A87A1E", width=3)],
              box(288, 80))
    write_svg(f"{UI}/offer_card.svg", shadowed(-240, -150, 480, 300, 30, "#FBF7FF", TAB_GOLD, 6), box(490, 320))
    write_svg(f"{UI}/offer_ribbon.svg", [poly([(-90, -24), (90, -24), (70, 0), (90, 24), (-90, 24), (-70, 0)],
                                              fill=ACCENT, stroke=PAPER, width=3)], box(190, 56))


def daily():
    write_svg(f"{UI}/day_tile.svg", shadowed(-70, -90, 140, 180, 22, "#FBF7FF", ACCENT2, 4), box(150, 196))
    write_svg(f"{UI}/day_tile_wide.svg", shadowed(-150, -90, 300, 180, 22, "#FFF4D8", GOLD, 5), box(310, 196))
    write_svg(f"{UI}/day_mark.svg", [rect(-76, -96, 152, 192, fill=None, r=26, stroke=ACCENT, width=8),
                                     rect(-76, -96, 152, 192, fill=ACCENT, r=26, opacity=0.12)], box(160, 200))
    write_svg(f"{UI}/day_tick.svg", [ell(0, -3, 40, 40, fill="#000000", opacity=0.15),
                                     ell(0, 0, 40, 40, fill=vgrad("#62CC8E", "#3EA56A"), stroke=PAPER, width=5),
                                     line([(-18, 0), (-5, -14), (19, 13)], stroke=PAPER, width=9)], box(96, 96))
    write_svg(f"{UI}/day_badge.svg", [ell(0, 0, 26, 26, fill=ACCENT2, stroke=PAPER, width=4)], (-30, -30, 30, 30))


PROMOS = [("club", "Sophia"), ("beachlake", "Dylan"), ("cottage", "Emma"), ("rooftop", "Logan"),
          ("park", "Maria"), ("nightstreet", "Jack"), ("restaurant", "Olivia")]


def promos():
    """The cross-promotion banners (1200 x 360, shown at 628 x 188): a scene of the story's own
    with one of the cast in front and a few sparkles."""
    from scenery import BACKGROUNDS
    import characters
    for k, (place, who) in enumerate(PROMOS):
        figure = characters.figure_shapes(characters.member_look(who), characters.CAST[who]["outfits"][0])
        x = 330 if k % 2 == 0 else -330
        shapes = BACKGROUNDS[place]() + [rect(-600, -180, 1200, 360, fill="#2E2440", opacity=0.18)]
        shapes += [ell(x, -110, 240, 240, fill=PAPER, opacity=0.25)]
        shapes += [f.moved(x, -760) for f in figure]
        for sx, sy, r in [(-x * 0.8, 100, 26), (-x * 0.55, 30, 16), (-x * 0.95, -60, 12)]:
            shapes.append(poly([(sx, sy + r), (sx + r * 0.25, sy + r * 0.25), (sx + r, sy), (sx + r * 0.25, sy - r * 0.25),
                                (sx, sy - r), (sx - r * 0.25, sy - r * 0.25), (sx - r, sy), (sx - r * 0.25, sy + r * 0.25)],
                               fill=GOLD))
        write_svg(f"{UI}/promo_{k}.svg", shapes, (-600, -180, 600, 180), crop=True)


# ---- settings, language, community and about: cards like the shop's and the daily reward's -----
CARD_LINE, ROW_FILL, ROW_LINE = ACCENT2, "#F3EDFB", "#D8CCEA"
CARDS = {"menu": (640, 540), "languages": (640, 690), "community": (640, 750), "about": (640, 640)}


def card(w, h):
    """A light card with the dialogs' purple edge, a soft shadow and a tinted band at the top."""
    return [rect(-w / 2 + 4, -h / 2 - 10, w - 8, h, fill="#000000", r=40, opacity=0.22),
            rect(-w / 2 + 3, -h / 2 + 3, w - 6, h - 6, fill=vgrad("#FFFFFF", "#F6F0FD"), r=38, stroke=CARD_LINE, width=6)]


def chevron(x, y, s, c, left=False):
    d = -1 if left else 1
    return line([(x - d * s * 0.4, y + s), (x + d * s * 0.5, y), (x - d * s * 0.4, y - s)], stroke=c, width=s * 0.5)


def round_icon(glyph):
    return [ell(0, -3, 46, 46, fill="#000000", opacity=0.15),
            ell(0, 0, 46, 46, fill=vgrad("#9A70D0", "#6A40A8"), stroke=PAPER, width=4)] + glyph


def settings_icons():
    globe = [ell(0, 0, 26, 26, fill=None, stroke=PAPER, width=4.5), ell(0, 0, 11, 26, fill=None, stroke=PAPER, width=3.5),
             line([(-26, 0), (26, 0)], stroke=PAPER, width=3.5), curve([(-22, 13), (0, 16), (22, 13)], stroke=PAPER, width=3),
             curve([(-22, -13), (0, -16), (22, -13)], stroke=PAPER, width=3)]
    people = [ell(-12, 10, 10, 10, fill=PAPER), blob([(-30, -22), (-28, -4), (-12, 0), (4, -4), (6, -22)], fill=PAPER),
              ell(15, 14, 9, 9, fill=vgrad("#FFD6E0", "#F29BB6")),
              blob([(0, -18), (2, 0), (15, 4), (28, 0), (30, -18)], fill=vgrad("#FFD6E0", "#F29BB6"))]
    shield = [blob([(0, 30), (24, 20), (22, -6), (0, -30), (-22, -6), (-24, 20)], fill=PAPER),
              line([(-10, 0), (-2, -9), (12, 10)], stroke=ACCENT2, width=5)]
    info = [ell(0, 17, 5, 5, fill=PAPER), rect(-5, -24, 10, 32, fill=PAPER, r=4)]
    for name, glyph in (("language", globe), ("community", people), ("privacy", shield), ("about", info)):
        write_svg(f"{UI}/icon_{name}.svg", round_icon(glyph), (-50, -52, 50, 50))


def settings():
    write_svg(f"{UI}/screen_backdrop.svg", backdrop(), box(720, 1280), crop=True)
    for name, (w, h) in CARDS.items():
        write_svg(f"{UI}/card_{name}.svg", card(w, h), (-w / 2, -h / 2 - 10, w / 2, h / 2))
    write_svg(f"{UI}/menu_row.svg", [rect(-278, -44, 556, 88, fill=vgrad("#FFFFFF", ROW_FILL), r=44, stroke=ROW_LINE, width=3),
                                      chevron(236, 0, 14, ACCENT2)], box(560, 96))
    write_svg(f"{UI}/lang_tile.svg", [rect(-136, -41, 272, 82, fill=vgrad("#FFFFFF", ROW_FILL), r=26, stroke=ROW_LINE, width=3)],
              box(280, 90))
    write_svg(f"{UI}/lang_mark.svg", [rect(-136, -41, 272, 82, fill=ACCENT, r=26, opacity=0.1),
                                       rect(-136, -41, 272, 82, fill=None, r=26, stroke=ACCENT, width=5),
                                       ell(108, 0, 17, 17, fill=ACCENT),
                                       line([(100, 0), (106, -7), (117, 7)], stroke=PAPER, width=4.5)], box(280, 90))
    for name, fill, edge in (("primary", ACCENT, "#B84A66"), ("secondary", ACCENT2, "#4E2E80")):
        write_svg(f"{UI}/button_{name}_wide.svg",
                  [rect(-276, -46, 552, 88, fill="#000000", r=44, opacity=0.18),
                   rect(-276, -40, 552, 88, fill=vgrad(shade(fill, 1.12), shade(fill, 0.94)), r=44, stroke=edge, width=4)],
                  box(560, 100))
    write_svg(f"{UI}/button_visited_wide.svg",
              [rect(-276, -40, 552, 88, fill=vgrad("#F4EEFC", "#E6DCF6"), r=44, stroke=ROW_LINE, width=4),
               ell(230, 4, 20, 20, fill="#4EB87A"), line([(220, 4), (227, -4), (241, 12)], stroke=PAPER, width=5)], box(560, 100))
    write_svg(f"{UI}/drawer_bar.svg", [rect(-360, -50, 720, 100, fill=vgrad("#3A2C58", "#261C3C")),
                                        rect(-360, -50, 720, 3, fill=GOLD, opacity=0.5)], box(720, 100))
    write_svg(f"{UI}/button_back.svg", [rect(-83, -27, 166, 54, fill=vgrad("#9A70D0", ACCENT2), r=27, stroke="#4E2E80", width=3),
                                         chevron(-56, 0, 10, PAPER, left=True)], box(170, 58))
    settings_icons()
    # The chapter dialogs' marks ("Free", "Coming soon") are labels, not buttons: a flat tag, its
    # tint outlined all round in the mark's colour, no shadow and no raised edge.
    for name, fill, edge in (("free", "#E2F4E8", "#4EB87A"), ("soon", "#ECEAF0", "#A8A4B0")):
        write_svg(f"{UI}/badge_{name}.svg", [rect(-154, -29, 308, 58, fill=fill, r=14, stroke=edge, width=2.5)],
                  box(320, 64))
    write_svg(f"{UI}/bookmark.svg", [poly([(-10, 20), (10, 20), (10, -20), (0, -12), (-10, -20)], fill=vgrad("#D88AE4", "#A84EC0"))],
              box(20, 40))
    write_svg(f"{UI}/time_back.svg", [rect(-206, -61, 412, 122, fill=vgrad("#2E2248", "#221A36"), r=30, stroke="#5A4A80", width=3)],
              box(420, 130))


def build():
    dialogue()
    icons()
    buttons()
    phone_and_chat()
    dress_room()
    dialog_screens()
    splash()
    tiles()
    shop()
    daily()
    promos()
    settings()
