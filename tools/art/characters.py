"""The cast's pictures and rig: body parts, heads, faces, hair and garments as pictures, the
outfit templates, each character's animation controller, the outfit and skin catalogues, chat
portraits and the skin choice previews. Who the cast are (colours, outfits, faces) is in cast.py;
their poses and the controller's states in poses.py.

Conventions (see README.md beside this file):
- 100 px = 1 world unit; a figure is about 8.7 units tall, its feet at local y = 0.
- At x scale 1 a character faces LEFT (towards smaller x): the stage turns walkers to scale 1
  when they walk to the left, so walks look right; Flip (x scale -1) makes her face right.
- Parts are pictures drawn in white and greys, tinted by their SpriteRenderer colour (skin,
  hair or cloth colour), so one picture serves every character. Faces are not tinted.
- Each part object sits at its joint (shoulder, elbow, hip, neck) and its picture's pivot is
  that joint, so that the controller's rotations turn limbs about their joints.
"""

import bodies
from bodies import SKELETONS, OVER_GROW, TOP_GROW
from cast import CAST, CAST_ORDER, DESTINY_FACE, DESTINY_HEAD, DESTINY_OUTFITS, DESTINY_SKINS
import faces
from faces import FACE_BOX
from heads import HAIR, HEAD_BOX, extra_shapes, head_shapes
import poses
from svgkit import (Gradient, blob, clip_to_circle, ell, hexrgb, pivot_of, rgbhex, scale, shade, turn, write_json,
                    write_svg)

OL = bodies.OL
IMG = "images/characters"


def controller_path(who):
    return f"animators/character_{who.lower()}.json"


# ---------------------------------------------------------------------------------------------
# Who is drawn: a cast member's look (Destiny has one per skin).
def destiny_look(skin):
    sk = DESTINY_SKINS[skin]
    return dict(who="Destiny", g="f", skin=sk["skin"], hair=sk["hair"], hair_c=sk["hair_c"], extra=None,
                face=DESTINY_FACE, head=DESTINY_HEAD)


def member_look(who):
    return dict(CAST[who], who=who)


# ---------------------------------------------------------------------------------------------
# Writing part pictures once, with their boxes, so that templates can compute pivots.
BOXES = {}


def part(rel, shapes, box=None):
    if rel not in BOXES:
        BOXES[rel] = write_svg(rel, shapes, box)
    return rel


def body_parts(g):
    fore = part(f"{IMG}/body/{g}_fore.svg", bodies.forearm(g))
    return {
        "torso": part(f"{IMG}/body/{g}_torso.svg", bodies.torso(g)),
        "leg": part(f"{IMG}/body/{g}_leg.svg", bodies.leg(g)),
        "armback": part(f"{IMG}/body/{g}_armback.svg", bodies.back_arm(g)),
        "upper": part(f"{IMG}/body/{g}_upper.svg", bodies.upper_arm(g)),
        "fore": fore,
        # The forearm without its hand, for the phone pose (the fist round the phone takes its
        # place); in the forearm's own box, so the controller swaps it in place.
        "fore_wrist": part(f"{IMG}/body/{g}_fore_wrist.svg", bodies.forearm(g, hand=False), BOXES[fore]),
        "phone": part(f"{IMG}/body/{g}_phone.svg", phone_in_hand(g)),
    }


def head_pic(look):
    """Each character's own head, in the box every head of the figure shares."""
    g = look["g"]
    return part(f"{IMG}/body/head_{look['who'].lower()}.svg", head_shapes(g, look["head"]), HEAD_BOX[g])


def phone_in_hand(g):
    """The phone at the ear in the fist that holds it, in the forearm's own space in the phone
    pose (tinted by skin: the fist is white and greys, the phone dark greys): the phone lies
    along the side of the head from the ear towards the mouth; the fingers curl round it
    towards the cheek, the thumb along its back edge, the back of the hand behind them."""
    _, geo = poses.phone_geometry(g)
    to_local = poses.phone_space(g)
    k, at = geo["head"], geo["at"]
    phone, fist = geo["phone"], geo["fist"]

    def shape(maker, pts, **kw):
        return maker([to_local(p) for p in pts], **kw)
    # A phone seen from its edge and a little of its back: slim and dark, about two thirds of
    # the head's height, with a sliver of light along its back edge.
    L, W = 33 * k, 7 * k
    body = [at(phone, u, v) for u, v in [(-L + 4, -W), (L - 4, -W), (L, -W + 3), (L, W - 3), (L - 4, W), (-L + 4, W),
                                         (-L, W - 3), (-L, -W + 3)]]
    out = [shape(bodies.blob, body, fill="#2A2A30", stroke="#121216", width=2.2),
           shape(bodies.curve, [at(phone, -L + 6, -W + 2.5), at(phone, L - 6, -W + 2.5)], stroke="#6A6A76", width=1.6)]
    skin = dict(fill=bodies.shading(), stroke=OL, width=bodies.LW)
    # The back of the hand, from the wrist up behind the fingers.
    back = [at(fist, -19 * k, -W - 2 * k), at(fist, -15 * k, W - 8 * k), at(fist, -4 * k, W - 2 * k), at(fist, 9 * k, W - 2 * k),
            at(fist, 15 * k, W - 10 * k), at(fist, 12 * k, -W - 3 * k), at(fist, 0, -W - 6 * k), at(fist, -13 * k, -W - 6 * k)]
    out.append(shape(bodies.blob, back, **skin))
    # The thumb along the phone's back edge, its tip up.
    out.append(shape(bodies.blob, [at(fist, 5 * k, -W - 1 * k), at(fist, 19 * k, -W - 1.5 * k), at(fist, 23 * k, -W + 1 * k),
                                   at(fist, 20 * k, -W + 4 * k), at(fist, 7 * k, -W + 4.5 * k)], **skin))
    # Four fingers curled round the phone towards the cheek, the little finger lowest and shortest.
    for i, (u, tip) in enumerate([(9.5, 4.5), (2.5, 5), (-4.5, 4), (-11, 2)]):
        h = (3.8 if i < 3 else 3.2) * k
        u, tip = u * k, W + tip * k
        finger = [at(fist, u - h, -W + 2 * k), at(fist, u - h, tip - 3 * k), at(fist, u - h * 0.4, tip),
                  at(fist, u + h * 0.5, tip - 0.5 * k), at(fist, u + h, tip - 3.5 * k), at(fist, u + h, -W + 2 * k)]
        out.append(shape(bodies.blob, finger, **skin))
        out.append(shape(bodies.curve, [at(fist, u - h * 0.8, tip - 6 * k), at(fist, u + h * 0.6, tip - 6.5 * k)],
                         stroke=bodies.SH, width=1.6))
    return out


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


def face_obj(name, pic):
    comp = {"type": "SpriteRenderer", "sprite": pic, "pivot": pivot_of(FACE_BOX, 0, 0)}
    return {"name": name, "transform": {"position": [0, 0, 0]}, "components": [comp]}


def head_box(look, margin=(12, 8)):
    """Where the head is, for the stage's bubbles (HeadBox): face and hair from the chin up, with
    room for the poses' turns, and the mouth; in figure units (feet at 0, facing left)."""
    g, hair = look["g"], look["hair"]
    nx, ny = SKELETONS[g]["neck"]
    head = BOXES[head_pic(look)]
    boxes = [head, BOXES[hair_pic(hair, "front")], BOXES[hair_pic(hair, "back")]]
    x0 = min(b[0] for b in boxes) - margin[0]
    x1 = max(b[2] for b in boxes) + margin[0]
    y0 = head[1] - margin[1]
    y1 = max(b[3] for b in boxes) + margin[1]
    return {"type": "HeadBox", "center": [u(nx + (x0 + x1) / 2), u(ny + (y0 + y1) / 2)], "size": [u(x1 - x0), u(y1 - y0)],
            "mouth": [u(nx + faces.MX), u(ny + faces.MY + look["face"].mouth_y)]}


def outfit_template(name, look, outfit):
    g, skin, hair_c, hair, extra, face = look["g"], look["skin"], look["hair_c"], look["hair"], look["extra"], look["face"]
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

    head_children = [face_obj("Eyes", faces.face_path(face.name, "eyes", "open")),
                     face_obj("Brows", faces.face_path(face.name, "brows", "neutral")),
                     face_obj("Mouth", faces.face_path(face.name, "mouth", "neutral"))]
    blush = face_obj("Blush", faces.BLUSH)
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
        sprite_obj("Head", head_pic(look), sk["neck"], origin, skin, head_children),
        sprite_obj("ArmF", bp["upper"], sk["armf"], origin, skin, upper_children + [fore]),
    ]
    return {"name": name, "transform": {"position": [0, 0, 0]},
            "components": [{"type": "Animator", "controller": controller_path(look["who"])}, head_box(look)],
            "children": [{"name": "Fig", "transform": {"position": [0, 0, 0]}, "children": fig_children}]}


def write_controllers():
    """Each cast member's controller: the shared states on their own skeleton and faces."""
    looks = [destiny_look(0)] + [member_look(who) for who in CAST_ORDER[1:]]
    names = None
    for look in looks:
        faces.write_face_set(look["face"])
        states = poses.controller_states(poses.Rig(look["g"], look["face"].name))
        write_json(controller_path(look["who"]), {"parameters": [{"name": "isTalking", "value": False}],
                                                  "defaultState": "IDDLENORMAL", "states": states})
        names = [st["name"] for st in states]
    faces.write_blush()
    return names


def cloth_key(char, index, skin=None):
    return f"cloth_{char.lower()}_{index}"


def write_cast():
    """Writes every outfit template and the outfit catalogues; returns the outfit-name texts."""
    texts = {}
    for s in range(len(DESTINY_SKINS)):
        cloths = []
        for i, o in enumerate(DESTINY_OUTFITS):
            name = f"destiny_s{s}_{i:02d}_{o.key}"
            rel = f"templates/outfits/destiny/{name}.json"
            write_json(rel, outfit_template(name, destiny_look(s), o))
            cloths.append({"PrefabCloth": rel, "Price": o.price, "Name": cloth_key("Destiny", i)})
            texts[cloth_key("Destiny", i)] = o.name
        write_json(f"catalogs/cloth_destiny_skin{s}.json", {"type": "ClothScriptable", "Cloths": cloths})
    for char, c in CAST.items():
        cloths = []
        for i, o in enumerate(c["outfits"]):
            name = f"{char.lower()}_{i:02d}_{o.key}"
            rel = f"templates/outfits/{char.lower()}/{name}.json"
            write_json(rel, outfit_template(name, member_look(char), o))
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


def head_stack(look, eyes="open", mouth="smile", brows="neutral", dx=0, dy=0, back=True):
    g, hair, hair_c, face = look["g"], look["hair"], look["hair_c"], look["face"]
    sh = []
    if back:
        sh += tinted_shapes(HAIR[hair]("back"), hair_c, dx, dy)
    sh += tinted_shapes(head_shapes(g, look["head"]), look["skin"], dx, dy)
    sh += tinted_shapes(faces.eyes_shapes(face, eyes) + faces.brows_shapes(face, brows) + faces.mouth_shapes(face, mouth),
                        None, dx, dy)
    if look["extra"] == "beard":
        sh += tinted_shapes(extra_shapes("beard"), hair_c, dx, dy)
    sh += tinted_shapes(HAIR[hair]("front"), hair_c, dx, dy)
    if look["extra"] == "glasses":
        sh += tinted_shapes(extra_shapes("glasses"), None, dx, dy)
    return sh


def figure_shapes(look, o, arms="down"):
    """The whole figure flattened into one picture's shapes, in an arm pose, composed from the
    same part shapes as the rig and in its drawing order."""
    g, skin = look["g"], look["skin"]
    pose = poses.arm_poses(g)[arms]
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
    sh += tinted_shapes(HAIR[look["hair"]]("back"), look["hair_c"], nx, ny)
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
    sh += head_stack(look, dx=nx, dy=ny, back=False)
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


def portrait(rel, look, top_c, bg):
    """A round chat picture, 160 x 160: head and shoulders on a coloured disc, every shape cut to
    the disc (the picture is round, so it fits a round frame)."""
    m = look["g"] == "m"
    f = 0.6 if m else 0.62
    skin = look["skin"]
    sh = [ell(0, 0, 80, 80, fill=Gradient("radial", [(0, bg), (1, shade(bg, 0.9))], cx=0.5, cy=0.35, r=0.7))]
    sh.append(blob([(-9, -16), (9, -16), (11, -44), (-11, -44)], fill=multiply("#E0E0E0", skin)))
    wide = 70 if m else 62
    sh.append(blob([(-wide, -110), (-wide + 4, -70), (-34, -48), (-12, -42), (0, -54), (12, -42), (34, -48),
                    (wide - 4, -70), (wide, -110)], fill=multiply("#F2F2F2", top_c), stroke=multiply(OL, top_c),
                   width=3))
    sh += [x.moved(3, -20) for x in scale(head_stack(look), f)]
    sh = clip_to_circle(sh, 0, 0, 77)
    sh.append(ell(0, 0, 77, 77, fill=None, stroke="#FFFFFF", width=5))
    write_svg(rel, sh, (-80, -80, 80, 80))


PREVIEW_BOX = (-160, -10, 160, 960)  # every figure with its hair fits
PORTRAIT_BG = ["#F6C1C9", "#BFE3D4", "#F3D9A4", "#F9D6E4", "#C9D8F2", "#D7E8B9", "#E0C9F0", "#F1D9BC", "#BCDDF0",
               "#D9D9E2"]


def write_portraits_and_previews():
    out = {}
    for s in range(len(DESTINY_SKINS)):
        rel = f"{IMG}/portraits/destiny_skin{s}.svg"
        o = DESTINY_OUTFITS[0]
        portrait(rel, destiny_look(s), o.top_c, PORTRAIT_BG[0])
        out[f"Destiny{s}"] = rel
        write_svg(f"{IMG}/previews/destiny_skin{s}.svg", figure_shapes(destiny_look(s), o), PREVIEW_BOX)
    for i, char in enumerate(CAST_ORDER[1:], start=1):
        c = CAST[char]
        rel = f"{IMG}/portraits/{char.lower()}.svg"
        portrait(rel, member_look(char), c["outfits"][0].top_c, PORTRAIT_BG[i])
        out[char] = rel
        write_svg(f"{IMG}/previews/{char.lower()}.svg", figure_shapes(member_look(char), c["outfits"][0]), PREVIEW_BOX)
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
    states = write_controllers()
    texts = write_cast()
    portraits = write_portraits_and_previews()
    write_skins()
    return dict(states=states, texts=texts, portraits=portraits)
