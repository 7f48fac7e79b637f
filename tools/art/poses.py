"""The figures' poses and the animation controller every cast member plays: arm poses solved on
the character's own skeleton, the phone held at the ear, and the 44 states as keyframes of the
rig's parts. Each character has a controller of their own (animators/character_<name>.json):
the states are the same for all, the face pictures they swap are the character's own.

Gestures keep the hands within the character's own space: a sideways reach stays within about
one unit of the body, so that characters standing side by side never put a hand across another
one's face or body, and no hand rises above the hair. The far arm (ArmB) is one straight piece
behind the torso; it hangs near the side."""

import math

from bodies import SKELETONS
import faces

IMG = "images/characters"


def _norm(v):
    while v > 180:
        v -= 360
    while v <= -180:
        v += 360
    return round(v, 1)


def direction_angle(dx, dy):
    """The rotation (degrees, counter-clockwise) that turns a part hanging down (0, -1) to (dx, dy)."""
    return math.degrees(math.atan2(dx, -dy))


def ik(g, wrist, elbow_hint, upper_share=1.0, fore_share=1.0):
    """Rotations (ArmF, Fore) in degrees that bring the front wrist to `wrist`, the elbow on the
    side of `elbow_hint` (figure px); the shares are the drawn lengths of a foreshortened upper
    arm and forearm (pointing partly towards or away from the viewer)."""
    sk = SKELETONS[g]
    sx, sy = sk["armf"]
    l1, l2 = sk["upper"] * upper_share, sk["fore"] * fore_share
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


def on_skeleton(g, p):
    """A point given on the female figure, moved to the same place on the g figure (a man is a
    little wider and taller)."""
    f, s = SKELETONS["f"], SKELETONS[g]
    return (p[0] * (1.1 if g == "m" else 1.0), p[1] * s["neck"][1] / f["neck"][1])


# ---------------------------------------------------------------------------------------------
# The phone at the ear: the forearm rises from an elbow held low in front of the chest (the
# upper arm seen end-on, so drawn shorter) to a fist at the jaw below the ear; the phone lies
# along the side of the head from the ear towards the mouth. The forearm's own hand is swapped
# for a bare wrist there, and the Phone picture (the fist round the phone) is drawn on it.
def phone_geometry(g):
    """The phone pose and where its pieces lie (figure px): the phone's middle and axis (from
    the jaw up to the ear, its top leaning back), the fist on its lower half and the wrist at the
    fist's lower back corner, where the forearm comes in from the elbow."""
    sk = SKELETONS[g]
    k = 1.06 if g == "m" else 1.0  # a man's head is drawn wider
    nx, ny = sk["neck"]
    sx, sy = sk["armf"]
    a = math.radians(22)
    up, face = (math.sin(a), math.cos(a)), (-math.cos(a), math.sin(a))
    # Over the ear and the back of the cheek, in front of the hair that falls behind the ear.
    phone = (nx + 31 * k, ny + 54)
    fist = (phone[0] - 11 * k * up[0], phone[1] - 11 * k * up[1])

    def at(o, u, v):  # u along the phone's axis, v towards the face
        return (o[0] + u * up[0] + v * face[0], o[1] + u * up[1] + v * face[1])
    wrist = at(fist, -19 * k, -8 * k)
    # The elbow on the line from the wrist through the shoulder, so the forearm folds straight
    # back over the upper arm: the stage draws a part turned within a part scaled along one axis
    # skewed, and a forearm turned by half a turn within the foreshortened upper arm stays unskewed.
    d = math.hypot(sx - wrist[0], sy - wrist[1])
    elbow = (sx + (sx - wrist[0]) * 64 * k / d, sy + (sy - wrist[1]) * 64 * k / d)
    upper = math.hypot(elbow[0] - sx, elbow[1] - sy)
    fore = math.hypot(wrist[0] - elbow[0], wrist[1] - elbow[1])
    armf = direction_angle(elbow[0] - sx, elbow[1] - sy)
    total = direction_angle(wrist[0] - elbow[0], wrist[1] - elbow[1])
    armfs = upper / sk["upper"]
    lossy = fore / sk["fore"]  # the forearm's drawn scale: its own times the upper arm's
    pose = dict(armb=-3, armf=_norm(armf), fore=_norm(total - armf), armfs=round(armfs, 4),
                fores=round(lossy / armfs, 4), hand=False, phone=True)
    return pose, dict(elbow=elbow, wrist=wrist, head=k, phone=phone, fist=fist, up=up, face=face, at=at)


def phone_space(g):
    """Maps figure points into the front forearm's own picture space in the phone pose: the
    inverse of the stage's transforms, from the shoulder through the upper arm (turned, then
    foreshortened along its length) to the forearm at the elbow (turned, then scaled)."""
    pose, _ = phone_geometry(g)
    sk = SKELETONS[g]
    sx, sy = sk["armf"]

    def undo(x, y, deg, scale_y):
        a = math.radians(-deg)
        x, y = x * math.cos(a) - y * math.sin(a), x * math.sin(a) + y * math.cos(a)
        return x, y / scale_y

    def to_local(p):
        x, y = undo(p[0] - sx, p[1] - sy, pose["armf"], pose["armfs"])
        return undo(x, y + sk["upper"], pose["fore"], pose["fores"])
    return to_local


def arm_poses(g):
    def pose(armb, wrist, hint, upper_share=1.0, fore_share=1.0):
        upper, fore = ik(g, on_skeleton(g, wrist), on_skeleton(g, hint), upper_share, fore_share)
        # The forearm hangs below the upper arm, so its own scale divides out the upper arm's.
        return dict(armb=armb, armf=upper, fore=fore, armfs=upper_share, fores=round(fore_share / upper_share, 4))
    arms = {
        "down": dict(armb=-7, armf=4, fore=-8),
        "chin": pose(-5, (-4, 670), (40, 560)),
        # Hand on the hip: the elbow turned back a little (the upper arm drawn shorter), so it stands
        # out less far from the side.
        "hip": pose(-6, (62, 428), (100, 590), upper_share=0.86),
        # A fist raised close beside the head (the elbow only a little out), hardly higher than
        # the hair, the far arm down: a cheer that stays clear of a neighbour and of the screen's top.
        "up": pose(-4, (66, 870), (130, 770)),
        "upleft": pose(-6, (60, 850), (126, 760)),
        "upright": pose(-2, (72, 884), (134, 780)),
        # Hands raised in front of the chest from an elbow at the side point the forearm partly at
        # the viewer: drawn shorter, so it never reads as a stick across the body.
        "front": pose(-7, (-34, 648), (30, 560), fore_share=0.8),
        # A hand laid on the belly: the upper arm hangs by the side, the elbow bent, the forearm
        # crossing in front of the body towards the viewer (drawn shorter).
        "clasp": pose(-8, (-12, 549), (80, 560), fore_share=0.55),
        # Palm raised in front of the chest from an elbow held at the side, the far arm a little
        # out: a shrug that keeps the hand on the side she faces, off the edge of the screen.
        "shrug": pose(10, (-30, 630), (60, 540), fore_share=0.8),
        "reach": pose(-8, (-66, 640), (20, 560), fore_share=0.85),
        "gesture": pose(-4, (-40, 606), (56, 545), fore_share=0.8),
        "fist": pose(-8, (-10, 646), (60, 550), fore_share=0.8),
        "phone": phone_geometry(g)[0],
    }
    for a in arms.values():
        a.setdefault("armfs", 1)
        a.setdefault("fores", 1)
        a.setdefault("hand", True)
        a.setdefault("phone", False)
    return arms


# ---------------------------------------------------------------------------------------------
# Keyframes.
class Rig:
    """What a character's controller needs to know of its figure: the skeleton's arm poses,
    the face pictures' set and the forearm pictures."""

    def __init__(self, g, face):
        self.g, self.face = g, face
        self.arms = arm_poses(g)
        self.fore_pics = {True: f"{IMG}/body/{g}_fore.svg", False: f"{IMG}/body/{g}_fore_wrist.svg"}
        self.default = dict(fig=(0, 0), figr=0, head=(0, 0), headr=0, legb=0, legf=0, eyes="open", brows="neutral",
                            mouth="neutral", blush=False, **self.arms["down"])


def frames_of(poses, rig):
    """poses: list of (time, dict of changes). Returns keyframes; the first sets everything.
    A part's frame carries all of its values (rotation, scale, picture), since the stage applies
    the latest frame of each part."""
    frames = []
    cur = dict(rig.default)
    first = True
    for t, change in poses:
        change = dict(change)
        if "arms" in change:
            change.update(rig.arms[change.pop("arms")])
        new = dict(cur)
        new.update(change)
        keys = set(new.keys() if first else [k for k in new if new[k] != cur[k]])
        if keys & {"fig", "figr"}:
            frames.append({"time": t, "target": "Fig", "offset": list(new["fig"]), "rotation": new["figr"]})
        if keys & {"head", "headr"}:
            for tg in ("Head", "HairB"):
                frames.append({"time": t, "target": tg, "offset": list(new["head"]), "rotation": new["headr"]})
        if "armb" in keys:
            frames.append({"time": t, "target": "ArmB", "rotation": new["armb"]})
        if keys & {"armf", "armfs"}:
            frames.append({"time": t, "target": "ArmF", "rotation": new["armf"], "scale": [1, new["armfs"]]})
        if keys & {"fore", "fores", "hand"}:
            frames.append({"time": t, "target": "ArmF/Fore", "rotation": new["fore"], "scale": [1, new["fores"]],
                           "sprite": rig.fore_pics[new["hand"]]})
        for k in ("legb", "legf"):
            if k in keys:
                frames.append({"time": t, "target": "LegB" if k == "legb" else "LegF", "rotation": new[k]})
        for k in ("eyes", "brows", "mouth"):
            if k in keys:
                frames.append({"time": t, "target": "Head/" + k.capitalize(), "sprite": faces.face_path(rig.face, k, new[k])})
        if "blush" in keys:
            frames.append({"time": t, "target": "Head/Blush", "visible": new["blush"]})
        if "phone" in keys:
            frames.append({"time": t, "target": "ArmF/Fore/Phone", "visible": new["phone"]})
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
    """The step cycle. The front arm's forward swing is kept small, so the hand stays within a
    hand's breadth of the body: a walker coming on from the edge shows her body with her hand,
    never a hand alone."""
    poses = []
    n = 8
    for i in range(n):
        a = math.sin(2 * math.pi * i / n)
        bob = 0.022 * abs(math.cos(2 * math.pi * i / n))
        poses.append((round(i * 0.08, 3), {"legf": round(16 * a, 1), "legb": round(-16 * a, 1),
                                           "armf": round(3 - 9 * a, 1), "armb": round(-4 + 11 * a, 1),
                                           "fore": -10, "fig": (0, round(bob, 3))}))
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


def controller_states(rig):
    ARMS = rig.arms
    S = []

    def add(name, poses, length, loop=False, next_state=None, when=None, listener=False):
        st = {"name": name, "length": length, "loop": loop, "frames": frames_of(poses, rig)}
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
        return [(t0, {"arms": "upleft", "figr": 2, "fig": (0, 0.05), "legf": 10, "legb": -4}),
                (t0 + 0.3 * a, {"arms": "up", "figr": 0, "fig": (0, 0), "legf": 0, "legb": 0}),
                (t0 + 0.6 * a, {"arms": "upright", "figr": -2, "fig": (0, 0.05), "legf": 4, "legb": -10}),
                (t0 + 0.9 * a, {"arms": "up", "figr": 0, "fig": (0, 0), "legf": 0, "legb": 0})]
    dance_face = dict(eyes="happy", mouth="laugh", brows="raised")
    # The dance plays once; what stays (through the lines that follow) is a calm, happy stance.
    reaction("DANCE", "DANCESTATE", [(0, dict(dance_face))] + dance(0.0, 1), 1.2,
             idle(dict(mouth="smile", brows="raised")) + [(1.6, {"eyes": "happy"}), (1.9, {"eyes": "open"})])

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
