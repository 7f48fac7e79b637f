"""A small authoring kit for chapter files: a chapter is written as a sequence of beats in
Python; the kit keeps track of who stands where on the stage (every node lists the characters
that stay, as the stage hides everyone a node does not name), numbers the text keys, lays out
choice branches as the runner expects them, and writes the chapter JSON and its English texts.

Facing: at x scale 1 the cast faces left; Flip true turns a character to face right. A
character standing left of centre is therefore given Flip true so that she faces the middle.
"""

import json

CAST = ["Destiny", "Sophia", "Maria", "Olivia", "Emma", "Dylan", "Logan", "George", "Jack", "Richard"]

# An entering object's box (EnteringObjectWidth / Height) is this many times the size its picture
# shows at: the authoring range wants boxes of 500 to 2000 canvas units, and the object templates
# draw their picture in the box's centre share of 1 / OBJECT_BOX_SCALE (scenery.py).
OBJECT_BOX_SCALE = 4


class Line:
    def __init__(self, who, text, anim=None, think=False, extra=(), custom=None, vpos=None, rot=None):
        self.who, self.text, self.anim, self.think = who, text, anim, think
        self.extra, self.custom, self.vpos, self.rot = list(extra), custom, vpos, rot


def say(who, text, anim="NORMALP1", **kw):
    return Line(who, text, anim, **kw)


def think(who, text, anim=None, **kw):
    return Line(who, text, anim, think=True, **kw)


def narr(text, vpos=None):
    return Line(None, text, vpos=vpos)


# Where a character may stand: the view shows x from -2.8 to 2.8, and a figure (hair, arms and
# the hand-on-hip elbow) reaches about a unit to either side of its x.
STAND_EDGE = 1.8


def stand(x):
    """A standing place kept far enough in that the whole figure stays on screen."""
    return round(max(-STAND_EDGE, min(STAND_EDGE, x)), 3)


class Chapter:
    def __init__(self, number):
        self.n = number
        self.prefix = f"c{number}_"
        self.parts = [[]]
        self.texts = {}
        self.count = 0
        self.stage = {}  # name -> dict(pos, flip, layer)
        self.backgrounds = set()
        self.beats = {}
        self.pending_branches = []
        # The prop a node has placed stays in the following nodes of its scene (their lines and
        # choices) until a node takes it away (obj=False) or the background changes.
        self.prop = None

    # ---- texts --------------------------------------------------------------------------------
    def key(self, text, tag=""):
        self.count += 1
        k = f"{self.prefix}{self.count:03d}{('_' + tag) if tag else ''}"
        assert "\n" not in text
        self.texts[k] = text
        return k

    def note(self, beat):
        self.beats[beat] = self.beats.get(beat, 0) + 1

    # ---- parts ---------------------------------------------------------------------------------
    def new_part(self):
        if self.parts[-1]:
            self.parts.append([])

    def add(self, node):
        self.parts[-1].append(node)

    def nodes(self):
        return sum(len(p) for p in self.parts)

    # ---- beats ---------------------------------------------------------------------------------
    def bg(self, name):
        self.add({"ChangeBg": True, "BgName": name})
        self.backgrounds.add(name)
        self.stage = {}
        self.prop = None
        self.note("background")
        if name == "BED":
            self.note("BED")

    def put_away(self):
        """The prop on stage is gone from the next node on."""
        self.prop = None

    def node(self, lines=(), enter=(), leave=(), move=(), cam=None, anims=(), obj=None, blur=None, sms=None,
             call=None, choice=None, cloth=None, only=None):
        """enter: (name, from, to[, flip[, layer[, delay]]]); leave: (name, to[, delay]);
        move: (name, to[, flip[, layer]]) — a walk across the stage; only: names listed without
        the rest of the stage (for calls with someone who is not on stage)."""
        n = {}
        moves = []
        named = set()
        for e in enter:
            name, a, b = e[0], stand(e[1]) if abs(e[1]) < 3 else round(e[1], 3), stand(e[2])
            flip = e[3] if len(e) > 3 else (b < 0)
            layer = e[4] if len(e) > 4 else 0
            delay = e[5] if len(e) > 5 else 0
            m = {"Name": name, "IsOn": True, "PosStart": a, "PosEnd": b}
            if flip:
                m["Flip"] = True
            if layer:
                m["Layer"] = layer
            if delay:
                m["Delay"] = delay
            moves.append(m)
            self.stage[name] = dict(pos=b, flip=flip, layer=layer)
            named.add(name)
            self.note("walk from the left" if a < b else ("walk from the right" if a > b else "appear in place"))
            if flip:
                self.note("flip")
            if layer:
                self.note("layer")
            if delay:
                self.note("move delay")
        for mv in move:
            name, b = mv[0], stand(mv[1])
            st = self.stage[name]
            flip = mv[2] if len(mv) > 2 else (b < 0)
            layer = mv[3] if len(mv) > 3 else st["layer"]
            m = {"Name": name, "IsOn": True, "PosStart": st["pos"], "PosEnd": b}
            if flip:
                m["Flip"] = True
            if layer:
                m["Layer"] = layer
            moves.append(m)
            self.stage[name] = dict(pos=b, flip=flip, layer=layer)
            named.add(name)
            self.note("walk across")
        for lv in leave:
            name, b = lv[0], lv[1]
            st = self.stage.pop(name)
            m = {"Name": name, "IsOn": False, "PosStart": st["pos"], "PosEnd": b}
            if st["layer"]:  # a leaver keeps the layer she stood on, so she passes the others as she came
                m["Layer"] = st["layer"]
            if len(lv) > 2:
                m["Delay"] = lv[2]
            moves.append(m)
            named.add(name)
            self.note("leave")
        staying = []
        for name, st in self.stage.items():
            if name in named or (only is not None and name not in only):
                continue
            m = {"Name": name, "IsOn": True, "PosStart": st["pos"], "PosEnd": st["pos"]}
            if st["flip"]:
                m["Flip"] = True
            if st["layer"]:
                m["Layer"] = st["layer"]
            staying.append(m)
        extra_names = [x for x in (only or []) if x not in self.stage and x not in named]
        for name in extra_names:
            staying.append({"Name": name, "IsOn": True, "PosStart": -50, "PosEnd": -50})
        allm = staying + moves
        if allm:
            n["Characterrs"] = allm
        if cam:
            n["MoveCamera"] = True
            c = dict(SpeedMove=1, SpeedZoom=1)
            c.update(cam)
            n.update(c)
            self.note("phone framing" if cam.get("zoomForPhoneCall") else "camera move")
        if lines:
            n["EnableText"] = True
            n["Texts"] = [self.line(l) for l in lines]
        if sms:
            n["EnableSms"] = True
            if sms.get("incoming"):
                n["IncomingSms"] = True
                self.note("incoming chat")
            else:
                self.note("direct chat")
            if "custom" in sms:
                n["SmsCustomName"] = sms["custom"]
            elif "name_key" in sms:
                # A partner outside the cast: a name key of its own, so every language names it.
                key, text = sms["name_key"]
                n["CharName"] = key
                self.texts[key] = text
            else:
                n["CharName"] = sms["name"]
            n["SMS"] = []
            for who, mine, text in sms["msgs"]:
                m = {"Character": who, "SmsText": self.key(text, "sms")}
                if mine:
                    m["MyPhone"] = True
                n["SMS"].append(m)
        if call:
            n["EnablePhone"] = True
            if call.get("incoming"):
                n["IncommingPhone"] = True
                self.note("incoming call")
            else:
                self.note("direct call")
            n["CharPhone1"], n["CharPhone2"] = call["p1"], call["p2"]
            n["BgPhone1"], n["BgPhone2"] = call["bg1"], call["bg2"]
            self.backgrounds.update([call["bg1"], call["bg2"]])
            n["Phone"] = []
            for first, anim, text, reaction, delay in call["lines"]:
                p = {"Animation": anim, "PhoneText": self.key(text, "call")}
                if first:
                    p["IsFirst"] = True
                if reaction:
                    p["ReactionOfOther"] = reaction
                if delay:
                    p["DelayForOther"] = delay
                n["Phone"].append(p)
        if anims:
            n["EnableAnimations"] = True
            n["AnimationList"] = []
            for a in anims:
                cue = {"Character": a[0], "Animation": a[1]}
                if len(a) > 2 and a[2]:
                    cue["Delay"] = a[2]
                    self.note("animation delay")
                n["AnimationList"].append(cue)
                self.note_anim(a[1])
        if obj is False:
            self.prop = None
        elif obj:
            self.prop = obj
        # The screens that cover the stage (a call, a chat, the dress room, the dream's blur) show
        # no prop; it is back in the next node of the scene.
        covered = call or sms or blur or (cloth and cloth.get("wardrobe"))
        obj = None if covered else self.prop
        if obj:
            name, x, y, w, h = obj  # w, h: the size the picture shows at
            n.update({"IsEnteringObject": True, "EnteringObject": name, "EnteringObjectX": x, "EnteringObjectY": y,
                      "EnteringObjectWidth": w * OBJECT_BOX_SCALE, "EnteringObjectHeight": h * OBJECT_BOX_SCALE})
            self.note("entering object " + name)
        if blur:
            w, h, x, y = blur
            n.update({"IsBlur": True, "BlurWidht": w, "BlurHeight": h, "BlurX": x, "BlurY": y})
            self.note("blur")
        if cloth:
            n["IsCloth"] = True
            if cloth.get("wardrobe"):
                n["GoToWardrobe"] = True
                self.note("dress room restricted" if cloth.get("cloths") else "dress room")
            else:
                self.note("direct outfit change")
            if cloth.get("cloths"):
                n["Cloths"] = [{"NameOfChar": w, "WhatOutfit": o} for w, o in cloth["cloths"]]
            if cloth.get("after"):
                q, a1, a2 = cloth["after"]
                n["AfterClothQuest"] = True
                n["AfterClothQuestion"] = self.key(q, "q")
                n["AfterClothAnswer1"] = self.key(a1, "a")
                n["AfterClothAnswer2"] = self.key(a2, "a")
                self.note("dress room with follow-up question")
        if choice:
            n["IsChoice"] = True
            q, name, answers = choice
            if q:
                n["QuestionChoice"] = self.key(q, "q")
            if name:
                n["CharNameChoice"] = name
            n["Choices"] = []
            for a in answers:
                text, price = a[0], a[1] if len(a) > 1 else 0
                c = {"TextToSet": self.key(text, "a")}
                if price:
                    c["Price"] = price
                    self.note("priced answer")
                else:
                    self.note("free answer")
                if len(a) > 2 and a[2]:
                    c["HaveSubChoice"] = True
                    c["count"] = a[3]
                    self.note("sub-choice answer")
                n["Choices"].append(c)
        self.add(n)
        return n

    def note_anim(self, a):
        if a.endswith("*"):
            self.note("reaction")
        if a == "KISS1":
            self.note("KISS1")

    def line(self, l):
        t = {"TextToSet": self.key(l.text, "think" if l.think else ("narr" if l.who is None else l.who.lower()))}
        if l.who is None:
            if l.vpos:
                t["naratorVerticalPosition"] = l.vpos
            self.note("narrator")
            return t
        assert l.who in self.stage, f"{l.who} speaks but is not on stage ({l.text})"
        cues = [{"Character": l.who, "Animation": l.anim or "IDDLENORMAL"}]
        self.note_anim(l.anim or "")
        for e in l.extra:
            cue = {"Character": e[0], "Animation": e[1]}
            if len(e) > 2:
                cue["Delay"] = e[2]
                self.note("animation delay")
            cues.append(cue)
            self.note_anim(e[1])
        t["AnimList"] = cues
        if l.think:
            t["IsThinking"] = True
            self.note("thought")
        else:
            self.note("speech")
        if l.custom:
            pos, side, ppos = l.custom
            t.update({"customPositions": True, "textDialogPosition": pos, "pointerSide": side, "pointerPosition": ppos})
            self.note("custom placement")
        else:
            self.note("automatic placement")
        if l.rot is not None:
            t["pointerRotation"] = l.rot
        return t

    # ---- choices ----------------------------------------------------------------------------
    def choose(self, question, name, answers, branches, obj=None):
        """answers: (text, price[, sub, count]); branches: one function per answer (a sub-choice
        answer's function returns the list of its sub-branch functions after writing part B and
        its closing choice); obj: an entering object that stays shown while the choice is open."""
        self.node(choice=(question, name, answers), obj=obj)
        saved = {k: dict(v) for k, v in self.stage.items()}
        saved_prop = self.prop
        for a, fn in zip(answers, branches):
            self.new_part()
            self.stage = {k: dict(v) for k, v in saved.items()}
            self.prop = saved_prop
            subs = fn(self)
            if len(a) > 2 and a[2] and a[3]:
                assert len(subs) == a[3]
                inner_saved = {k: dict(v) for k, v in self.stage.items()}
                inner_prop = self.prop
                for sub in subs or []:
                    self.new_part()
                    self.stage = {k: dict(v) for k, v in inner_saved.items()}
                    self.prop = inner_prop
                    sub(self)
        self.new_part()
        self.stage = saved
        self.prop = saved_prop

    def write(self, json_path, texts_path, extra_texts):
        data = {"parts": [{"nodes": p} for p in self.parts if p]}
        with open(json_path, "w", encoding="utf-8") as f:
            json.dump(data, f, indent=1, ensure_ascii=False)
            f.write("\n")
        entries = dict(self.texts)
        entries.update(extra_texts)
        with open(texts_path, "w", encoding="utf-8") as f:
            for k, v in entries.items():
                f.write(f'msgid "{k}"\nmsgstr "{v}"\n\n')
