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

import bodies
from bodies import SKELETONS, OVER_GROW, TOP_GROW
from heads import FACE_BOX, HAIR, MX, MY, face_path, write_faces, head_shapes, extra_shapes, eyes_shapes, brows_shapes, \
    mouth_shapes
from svgkit import (Gradient, blob, clip_to_circle, ell, hexrgb, line, pivot_of, rgbhex, scale, shade, turn,
                    write_json, write_svg)

OL = bodies.OL
IMG = "images/characters"
ANIM = "animators/character.json"


# ---------------------------------------------------------------------------------------------
# Writing part pictures once, with their boxes, so that templates can compute pivots.
BOXES = {}


def part(rel, shapes, box=None):
    if rel not in BOXES:
        BOXES[rel] = write_svg(rel, shapes, box)
    return rel


def body_parts(g):
    return {
        "head": part(f"{IMG}/body/{g}_head.svg", head_shapes(g)),
        "torso": part(f"{IMG}/body/{g}_torso.svg", bodies.torso(g)),
        "leg": part(f"{IMG}/body/{g}_leg.svg", bodies.leg(g)),
        "armback": part(f"{IMG}/body/{g}_armback.svg", bodies.back_arm(g)),
        "upper": part(f"{IMG}/body/{g}_upper.svg", bodies.upper_arm(g)),
        "fore": part(f"{IMG}/body/{g}_fore.svg", bodies.forearm(g)),
        "phone": part(f"{IMG}/body/{g}_phone.svg", phone_in_hand(g)),
    }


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


def gpic(g, cat, kind, which="", over=False):
    suffix = (f"_{which}" if which else "") + ("_over" if over else "")
    rel = f"{IMG}/cloth/{g}_{cat}_{kind}{suffix}.svg"
    if rel in BOXES:
        return rel
    if cat == "top":
        shapes = bodies.garment_top(kind, g)
    elif cat == "bottom":
        shapes = bodies.garment_bottom(kind, g)
    elif cat == "over":
        shapes = bodies.garment_over(kind, g)
    elif cat == "legs":
        shapes = bodies.leg_garment(kind, g)
    elif cat == "shoe":
        shapes = bodies.shoe(kind, g)
    elif cat == "sleeve":
        shapes = bodies.sleeve(g, kind, which, OVER_GROW if over else TOP_GROW)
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
        ov = bool(o.over_sleeve)
        armb_children.append(sprite_obj("Sleeve", gpic(g, "sleeve", o.sleeve, "back", ov), (0, 0), (0, 0), sleeve_c))
        upper_children.append(sprite_obj("Sleeve", gpic(g, "sleeve", o.sleeve, "upper", ov), (0, 0), (0, 0), sleeve_c))
        if o.sleeve == "long":
            fore_children.append(sprite_obj("Cuff", gpic(g, "sleeve", "long", "cuff", ov), (0, 0), (0, 0), sleeve_c))
    fore_children.append(sprite_obj("Phone", bp["phone"], (0, 0), (0, 0), skin, active=False))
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
def _norm(v):
    while v > 180:
        v -= 360
    while v <= -180:
        v += 360
    return round(v, 1)


def direction_angle(dx, dy):
    """The rotation (degrees, counter-clockwise) that turns a part hanging down (0, -1) to (dx, dy)."""
    return math.degrees(math.atan2(dx, -dy))


def ik(g, wrist, elbow_hint):
    """Rotations (ArmF, Fore) in degrees that bring the front wrist to `wrist`, the elbow on the
    side of `elbow_hint` (figure px)."""
    sk = SKELETONS[g]
    sx, sy = sk["armf"]
    l1, l2 = sk["upper"], sk["fore"]
    dx, dy = wrist[0] - sx, wrist[1] - sy
    d = max(1e-3, min(math.hypot(dx, dy), l1 + l2 - 0.5))
    ux, uy = dx / math.hypot(dx, dy), dy / math.hypot(dx, dy)
    a = (l1 * l1 - l2 * l2 + d * d) / (2 * d)
    h = math.sqrt(max(0.0, l1 * l1 - a * a))
    mx, my = sx + ux * a, sy + uy * a
    options = [(mx - uy * h, my + ux * h), (mx + uy * h, my - ux * h)]
    ex, ey = min(options, key=lambda e: math.hypot(e[0] - elbow_hint[0], e[1] - elbow_hint[1]))
    wx, wy = sx + ux * d, sy + uy * d
    upper = direction_angle(ex - sx, ey - sy)
    fore = direction_angle(wx - ex, wy - ey) - upper
    return _norm(upper), _norm(fore)


def arm_pose(armb, wrist, elbow_hint):
    upper, fore = ik("f", wrist, elbow_hint)
    return dict(armb=armb, armf=upper, fore=fore)


# Arm poses use the female skeleton; the male one is close enough for a shared controller. The
# far arm (ArmB) stays near the body's side: it is drawn behind the torso.
ARMS = {
    "down": dict(armb=-4, armf=4, fore=-8),
    "phone": None,
    "chin": arm_pose(-5, (-4, 670), (40, 560)),
    "hip": arm_pose(-8, (64, 474), (130, 590)),
    "up": dict(armb=-160, armf=164, fore=-12),
    "upleft": dict(armb=-150, armf=40, fore=-20),
    "upright": dict(armb=-24, armf=150, fore=-10),
    "front": arm_pose(-50, (-36, 646), (30, 560)),
    "clasp": arm_pose(-8, (-8, 486), (66, 560)),
    "shrug": arm_pose(16, (172, 560), (60, 545)),
    "reach": arm_pose(-10, (-70, 640), (20, 560)),
    "gesture": arm_pose(-4, (-50, 600), (56, 545)),
    "fist": arm_pose(-8, (-10, 646), (60, 550)),
}


def fore_frame(g, pose):
    """Maps figure points into the front forearm's own space in an arm pose (the inverse of the
    rig's transforms), so that a picture carried by the forearm can be drawn where it must appear."""
    sk = SKELETONS[g]
    sx, sy = sk["armf"]
    t1, t2 = math.radians(pose["armf"]), math.radians(pose["fore"])

    def rot(p, t):
        return (p[0] * math.cos(t) - p[1] * math.sin(t), p[0] * math.sin(t) + p[1] * math.cos(t))

    def to_local(p):
        q = rot((p[0] - sx, p[1] - sy), -t1)
        return rot((q[0], q[1] + sk["upper"]), -t2)
    return to_local, pose["armf"] + pose["fore"]


def phone_in_hand(g):
    """The phone held to the ear in a fist that covers the forearm's own hand, in the forearm's
    space (tinted by skin: the fist is white, the phone dark greys). Shown in the phone pose."""
    sk = SKELETONS[g]
    w = 1.06 if g == "m" else 1.0
    _, fore_turn = fore_frame(g, ARMS["phone"])
    hw, hl = sk["hand"]
    y0 = -sk["fore"]
    cx, cy = 1.0, y0 - hl * 0.5  # the fist's middle
    t = math.radians(16 + fore_turn)  # the phone stands nearly upright, its top leaning back
    up = (math.sin(t), math.cos(t))
    face = (-math.cos(t), math.sin(t))

    def pt(x, y):  # x towards the face, y up the phone
        return (cx + x * face[0] + y * up[0], cy + x * face[1] + y * up[1])
    pw, ph = 25 * w, 84 * w
    py = ph * 0.12  # the fist holds the phone below its middle
    body = [pt(x, y + py) for x, y in [(-pw / 2, -ph / 2 + 7), (-pw / 2, ph / 2 - 7), (-pw / 2 + 5, ph / 2),
                                       (pw / 2 - 5, ph / 2), (pw / 2, ph / 2 - 7), (pw / 2, -ph / 2 + 7),
                                       (pw / 2 - 5, -ph / 2), (-pw / 2 + 5, -ph / 2)]]
    phone = [bodies.blob(body, fill="#474752", stroke="#202026", width=2.5),
             ell(*pt(-pw / 2 + 7, py + ph / 2 - 9), 3.5, 3.5, fill="#A0A0AC"),
             line([pt(-pw / 2 + 3, py + ph / 2 - 14), pt(-pw / 2 + 3, py - ph / 2 + 10)], stroke="#74747F", width=2.5)]
    h = hw / 2
    fist = [(h + 4, y0 - 2), (h + 5, y0 - hl * 0.35), (h + 4, y0 - hl * 0.75), (h - 2, y0 - hl * 1.02),
            (-h * 0.4, y0 - hl * 1.1), (-h - 5, y0 - hl * 0.98), (-h - 9, y0 - hl * 0.7), (-h - 8, y0 - hl * 0.36),
            (-h - 2, y0 - 4)]
    hand = [bodies.blob(fist, fill=bodies.shading(), stroke=OL, width=bodies.LW)]
    for k in range(3):
        f = 0.5 + 0.17 * k
        hand.append(bodies.curve([(-h - 6, y0 - hl * f), (-h * 0.2, y0 - hl * (f - 0.03)), (h * 0.5, y0 - hl * f)],
                                 stroke=OL, width=2))
    hand.append(bodies.curve([(h + 1, y0 - hl * 0.2), (h - 3, y0 - hl * 0.5), (h - 2, y0 - hl * 0.8)],
                             stroke=bodies.SH, width=3))
    return phone + hand


def phone_pose():
    """The front arm's pose that puts the fist (its middle half a hand beyond the wrist) at the ear,
    the elbow raised to the side."""
    sk = SKELETONS["f"]
    ear = (sk["neck"][0] + 66, sk["neck"][1] + 34)
    wrist = (ear[0] + 20, ear[1] - 20)
    for _ in range(12):
        pose = arm_pose(-3, wrist, (180, 700))
        d = math.radians(pose["armf"] + pose["fore"])
        dx, dy = math.sin(d), -math.cos(d)
        wrist = (ear[0] - dx * sk["hand"][1] * 0.5, ear[1] - dy * sk["hand"][1] * 0.5)
    return pose


ARMS["phone"] = phone_pose()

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
        poses.append((round(i * 0.08, 3), {"legf": round(16 * a, 1), "legb": round(-16 * a, 1),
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

    kiss = dict(eyes="closed", mouth="pucker", blush=True, figr=2, headr=8, head=(-0.05, -0.02), arms="reach",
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
    if isinstance(c, Gradient):
        return c.mapped(lambda stop: multiply(stop, tint))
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


def figure_shapes(g, skin, hair, hair_c, extra, o, pose=None):
    """The whole figure flattened into one picture's shapes, in an arm pose (default: arms down),
    composed from the same part shapes as the rig and in its drawing order."""
    pose = dict(ARMS["down"], **(pose or {}))
    sk = SKELETONS[g]
    sleeve_c = o.over_c if o.over_sleeve else o.top_c
    grow = OVER_GROW if o.over_sleeve else TOP_GROW

    def placed(shapes, tint, joint, deg=0.0):
        return tinted_shapes(turn(shapes, deg), tint, *joint)
    sh = []
    sh += placed(bodies.back_arm(g), skin, sk["armb"], pose["armb"])
    if o.sleeve:
        sh += placed(bodies.sleeve(g, o.sleeve, "back", grow), sleeve_c, sk["armb"], pose["armb"])
    nx, ny = sk["neck"]
    sh += tinted_shapes(HAIR[hair]("back"), hair_c, nx, ny)
    for hip in (sk["hipb"], sk["hipf"]):
        sh += placed(bodies.leg(g), skin, hip)
        if o.legs:
            sh += placed(bodies.leg_garment(o.legs, g), o.legs_c, hip)
        if o.shoes:
            sh += placed(bodies.shoe(o.shoes, g), o.shoes_c, hip)
    body = sk["body"]
    sh += placed(bodies.torso(g), skin, body)
    if o.bottom:
        sh += placed(bodies.garment_bottom(o.bottom, g), o.bottom_c, body)
    sh += placed(bodies.garment_top(o.top, g), o.top_c, body)
    if o.extra_over:
        sh += placed(bodies.garment_over(o.extra_over, g), o.extra_over_c, body)
    if o.over:
        sh += placed(bodies.garment_over(o.over, g), o.over_c, body)
    sh += head_stack(g, skin, hair, hair_c, extra, dx=nx, dy=ny, back=False)
    fx, fy = sk["armf"]
    t1 = pose["armf"]
    sh += placed(bodies.upper_arm(g), skin, (fx, fy), t1)
    if o.sleeve:
        sh += placed(bodies.sleeve(g, o.sleeve, "upper", grow), sleeve_c, (fx, fy), t1)
    elbow = turn([ell(0, -sk["upper"], 1)], t1)[0].data
    t2 = t1 + pose["fore"]
    sh += placed(bodies.forearm(g), skin, (fx + elbow[0], fy + elbow[1]), t2)
    if o.sleeve == "long":
        sh += placed(bodies.sleeve(g, "long", "cuff", grow), sleeve_c, (fx + elbow[0], fy + elbow[1]), t2)
    return sh


def portrait(rel, g, skin, hair, hair_c, extra, top_c, bg):
    """A round chat picture, 160 x 160: head and shoulders on a coloured disc, every shape cut to
    the disc (the picture is round, so it fits a round frame)."""
    m = g == "m"
    f = 0.6 if m else 0.62
    sh = [ell(0, 0, 80, 80, fill=Gradient("radial", [(0, bg), (1, shade(bg, 0.9))], cx=0.5, cy=0.35, r=0.7))]
    sh.append(blob([(-9, -16), (9, -16), (11, -44), (-11, -44)], fill=multiply("#E0E0E0", skin)))
    wide = 70 if m else 62
    sh.append(blob([(-wide, -110), (-wide + 4, -70), (-34, -48), (-12, -42), (0, -54), (12, -42), (34, -48),
                    (wide - 4, -70), (wide, -110)], fill=multiply("#F2F2F2", top_c), stroke=multiply(OL, top_c),
                   width=3))
    sh += [x.moved(3, -20) for x in scale(head_stack(g, skin, hair, hair_c, extra), f)]
    sh = clip_to_circle(sh, 0, 0, 77)
    sh.append(ell(0, 0, 77, 77, fill=None, stroke="#FFFFFF", width=5))
    write_svg(rel, sh, (-80, -80, 80, 80))


PREVIEW_BOX = (-160, -10, 160, 960)  # every figure with its hair fits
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
        write_svg(f"{IMG}/previews/destiny_skin{s}.svg", shapes, PREVIEW_BOX)
    for i, char in enumerate(CAST_ORDER[1:], start=1):
        c = CAST[char]
        rel = f"{IMG}/portraits/{char.lower()}.svg"
        portrait(rel, c["g"], c["skin"], c["hair"], c["hair_c"], c["extra"], c["outfits"][0].top_c, PORTRAIT_BG[i])
        out[char] = rel
        shapes = figure_shapes(c["g"], c["skin"], c["hair"], c["hair_c"], c["extra"], c["outfits"][0])
        write_svg(f"{IMG}/previews/{char.lower()}.svg", shapes, PREVIEW_BOX)
    # The picture for a sender outside the cast.
    write_svg(f"{IMG}/portraits/unknown.svg",
              clip_to_circle([ell(0, 0, 80, 80, fill="#C8CCD6"), ell(0, 14, 30, 34, fill="#8A90A0"),
                              blob([(-60, -80), (-52, -34), (0, -18), (52, -34), (60, -80)], fill="#8A90A0")], 0, 0, 77)
              + [ell(0, 0, 77, 77, fill=None, stroke="#FFFFFF", width=5)], (-80, -80, 80, 80))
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
                                  "anchoredPosition": [0, -420], "sizeDelta": [320, 970]},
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
