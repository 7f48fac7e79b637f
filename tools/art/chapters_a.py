"""Chapters 0 and 1 of "Blueprints of the Heart"."""

from storykit import say, think, narr

L, R, FL, FR, C = -1.5, 1.5, -2.2, 2.2, 0.0
BESIDE_BED = 0.6  # at midnight Destiny stands beside her bed (along the left wall), not in front of it
OFFL, OFFR = -6.5, 6.5
CAFE_L, CAFE_R = -1.7, 1.8  # wider in the café, where Dylan comes to stand between them
# Props (name, x, y, width, height on the canvas): the bouquet Dylan brings, laid on the rooftop's
# table between the two, where it stays for the rest of the evening.
LAID_ROSES = ("Roses", 10, -238, 200, 129)
HUG_AT = -0.3  # Destiny's place in the hug, as near Dylan (at R) as the kiss stands
# Dylan's camera bag, set down on the café floor at his feet after the bump, until he leaves
# with it; the parcel's sketchbook lying open on its paper on the living-room floor.
BAG = ("Bag", 12, -531, 150, 155)
SKETCHBOOK = ("Sketchbook", 0, -566, 260, 125)


def chapter0(ch):
    # ---- the café ----
    ch.bg("cofeeny")
    ch.node([narr("Monday, 8:02 a.m. A new city, a new job, and exactly one coffee between Destiny and panic.")])
    ch.node([say("Destiny", "Okay. Big day. Destiny Hart, architect, reporting for caffeine.", "HAPPYP1")],
            enter=[("Destiny", OFFL, CAFE_L)])
    ch.node([say("George", "Good morning! You look like someone who needs the house special.", "HAPPYP1",
                 extra=[("Destiny", "SMILE*", 0.6)])], enter=[("George", OFFR, CAFE_R)])
    ch.node([say("Destiny", "Is it strong?"), say("George", "Strong enough to hold up a skyscraper.", "NORMALP1",
                                                         extra=[("George", "WINK*", 0.9)])])
    ch.node([narr("The door bangs open. A tall stranger with a camera bag rushes in — straight into Destiny's elbow.")],
            enter=[("Dylan", OFFR, 0.0, False, 1)], anims=[("Destiny", "SUPRISED*", 2.2)])
    ch.node([say("Destiny", "Hey! My coffee! And my shirt!", "ANGRYP1")], obj=BAG)
    ch.node([say("Dylan", "Oh no. I'm so sorry! Let me pay for the shirt. And the coffee. And the emotional damage.",
                 "SADP1", extra=[("Dylan", "WORRIED*", 1.0)])], obj=BAG)
    ch.choose("How does Destiny answer?", "Destiny",
              [("It's fine, really.",), ("You owe me a coffee, stranger.",), ("Breakfast. You're buying.", 10)],
              [lambda c: c.node([say("Destiny", "It's fine. Coffee happens.", "HAPPYP1"),
                                 say("Dylan", "You're generous. That's rare in this city.", "HAPPYP1")], obj=BAG),
               lambda c: c.node([say("Destiny", "You owe me a coffee, stranger.", "NORMALP1", extra=[("Destiny", "WINK*", 0.8)]),
                                 say("Dylan", "Deal. I always pay my debts.", "HAPPYP1")], obj=BAG),
               lambda c: (c.node([say("Destiny", "Breakfast. Croissants. Now.", "HAPPYP1"),
                                  say("Dylan", "Yes, ma'am!", "HAPPYP1", extra=[("Dylan", "EXCITED*")])], obj=BAG),
                          c.node([say("George", "Two croissants, on the house. Love at first spill deserves it.", "HAPPYP1",
                                      extra=[("George", "SMILE*", 0.4), ("Destiny", "SMILE*", 0.5)])], obj=BAG))], obj=BAG)
    ch.node([say("Dylan", "I'm Dylan, by the way. I photograph buildings nobody looks at."),
             say("Destiny", "Destiny. I design buildings nobody has built yet.", "HAPPYP1")], obj=BAG)
    ch.node([think("Destiny", "Cute. Very cute. Focus, Destiny. FOCUS.", custom=(-60, "left", -140))], obj=BAG)
    ch.node([say("Dylan", "See you around, Destiny!", "HAPPYP1")], obj=BAG)
    ch.put_away()  # he takes his bag with him
    ch.node([narr("And just like that he is gone, leaving a business card on the counter.")], leave=[("Dylan", OFFR + 1)])
    ch.node([say("George", "That boy comes in every morning. Funny, he never ran before.", "NORMALP1",
                 extra=[("George", "THINKING1*", 0.8), ("Destiny", "CONFUSED*", 0.5)])])
    # The clock: the camera snaps to her face in the close phone framing, then eases back so
    # the thought has room below her chin.
    ch.node(cam=dict(Move=CAFE_L, zoomForPhoneCall=True, zoomPosition="up", SpeedMove=2, SpeedZoom=2))
    ch.node([think("Destiny", "8:25?! I'm going to be late on my very first day!")],
            cam=dict(Move=CAFE_L, MoveVertical=1.6, Zoom=3.2, SpeedMove=2, SpeedZoom=2),
            anims=[("Destiny", "SCARED*", 0.3)])
    ch.node([say("George", "Run, kiddo! Good luck!", "HAPPYP1", extra=[("George", "EXCITED*", 0.5)])], leave=[("Destiny", OFFL)],
            cam=dict(Move=0, MoveVertical=0, Zoom=5, SpeedMove=2, SpeedZoom=2))

    # ---- the office ----
    ch.bg("office")
    ch.node([narr("Harbor & Vale Architects. Forty floors up, glass on every side.", place="top")])
    ch.node([say("Sophia", "You must be the new one! I'm Sophia. I sit next to you and I know where the good snacks are.",
                 "HAPPYP1")], enter=[("Sophia", OFFR, R), ("Destiny", OFFL, L, True, 0, 0.5)])
    ch.node([say("Destiny", "Destiny. Thank you! I was afraid everyone here would be... serious.", "HAPPYP1")])
    ch.node([say("Maria", "Everyone here IS serious. Some of us just hide it better.", "NORMALP1",
                 extra=[("Sophia", "TWISTEYES*", 0.8)])],
            move=[("Sophia", 0.3, False)], enter=[("Maria", OFFR, FR + 0.3, False, 1)])
    ch.node([say("Maria", "Maria. Senior designer. You're sitting at my old desk.", "ANGRYP1",
                 extra=[("Destiny", "WORRIED*", 0.6)])])
    ch.node([say("Sophia", "Don't mind her. She bites, but only on weekdays.", "NORMALP1",
                 custom=(-40, "left", -120), rot=0.2)])
    ch.node([narr("Maria walks off without waiting for an answer.")], leave=[("Maria", OFFR)])
    ch.node([say("Richard", "Miss Hart. Welcome to Harbor & Vale. I hope you like deadlines.", "NORMALP1",
                 extra=[("Destiny", "SMILE*", 0.8)])], enter=[("Richard", OFFR, FR + 0.1, False, 1)])
    ch.node([say("Richard", "On Friday we pitch a new city library to the Logan Group. I want fresh eyes on it. Yours.")])
    ch.node([say("Destiny", "Me? In my first week?", "NORMALP1", extra=[("Destiny", "SUPRISED*", 0.4)])])
    ch.node([say("Richard", "Unless you would rather sort the archive.", "NORMALP1", extra=[("Sophia", "EXCITED*", 0.5)])])
    ch.choose("What does Destiny say?", "Destiny", [("I'll do it!",), ("Can Sophia help me?",)],
              [lambda c: c.node([say("Destiny", "I'd love to. I won't let you down.", "HAPPYP1"),
                                 say("Richard", "We shall see.", "NORMALP1", extra=[("Richard", "SMILE*", 0.5)])]),
               lambda c: c.node([say("Destiny", "Could Sophia work with me?"),
                                 say("Sophia", "Please, please, please!", "HAPPYP1", extra=[("Sophia", "DANCE*")]),
                                 say("Richard", "Two for the price of one. Fine.", "NORMALP1")])])
    ch.node([narr("Richard nods once and leaves. The office seems to breathe out.")], leave=[("Richard", OFFR)],
            move=[("Sophia", R, False)])  # the two of them spread out again
    ch.node([think("Destiny", "A library. My first real building... with my name on the drawings.")],
            cam=dict(Move=L, MoveVertical=2, Zoom=3))
    ch.node([say("Sophia", "Lunch? I'll tell you everything about everyone.", "HAPPYP1"),
             say("Destiny", "Deal!", "HAPPYP1")], cam=dict(Move=0, MoveVertical=0, Zoom=5))

    # ---- home, evening ----
    ch.bg("destiniroom")
    ch.node([narr("Evening. The flat Destiny shares with Olivia smells of fresh paint and popcorn.")])
    ch.node([think("Destiny", "My feet hate me. My heart, though... my heart is fine.", "IDDLEHAPPYP1")],
            enter=[("Destiny", OFFL, -0.2, True)])
    ch.node(call=dict(incoming=True, p1="Destiny", p2="Emma", bg1="destiniroom", bg2="kitchen", lines=[
        (False, "PHONECALLHAPPY", "So? Tell me everything! Is the city huge? Are people rude?", "PHONECALLIDDLEHAPPY", 0),
        (True, "PHONECALL", "Huge. Loud. Wonderful. A man spilled my coffee and my boss gave me a library.",
         "PHONECALLIDDLE", 0),
        (False, "PHONECALLHAPPY", "A man? Which man? Is he single? Mum will want a full report.", "PHONECALLIDDLEHAPPY", 0.5),
        (True, "PHONECALLHAPPY", "Goodnight, Emma!", "PHONECALLIDDLESAD", 0.3)]),
        only=["Destiny", "Emma"], cloth=dict(cloths=[("Emma", 0)]))
    ch.node([say("Olivia", "Roomie! Jack's band plays on the rooftop tonight. You're coming. No excuses.", "HAPPYP1")],
            enter=[("Olivia", OFFR, 1.7)])
    ch.node([say("Destiny", "I have a library to design...", "SADP1"),
             say("Olivia", "The library can wait two hours. Go and change into something that says 'new in town'!",
                 "HAPPYP1")])
    ch.node(cloth=dict(wardrobe=True, after=("Happy with this look?", "Let me try another one", "Perfect, let's go")))
    ch.node([say("Olivia", "Wow. The rooftop is not ready for you.", "HAPPYP1", extra=[("Olivia", "EXCITED*")])])

    # ---- the rooftop ----
    ch.bg("rooftop")
    ch.node([narr("The rooftop glows with paper lanterns. Somewhere, a guitar is being tuned, badly.")])
    ch.node([say("Jack", "Olivia! And you must be the famous roommate.", "HAPPYP1")],
            enter=[("Olivia", OFFL, -0.3, True, 1), ("Destiny", OFFL, FL, True, 0, 0.6), ("Jack", OFFR, 1.8)])
    ch.node([say("Destiny", "Famous? What did she tell you?", "NORMALP1", extra=[("Olivia", "WINK*", 0.5)])])
    ch.node([say("Jack", "Only the good parts. Gotta run, we're on in five!", "HAPPYP1")])
    ch.node([narr("Jack runs to the stage with Olivia right behind him, and Destiny is alone with the city lights.")],
            leave=[("Jack", OFFR), ("Olivia", OFFR + 1, 0.4)])
    ch.node([say("Dylan", "So the coffee victim has a social life.", "HAPPYP1", extra=[("Destiny", "SUPRISED*", 1.0)])],
            enter=[("Dylan", OFFR, R)])
    ch.node([say("Destiny", "Victim is the right word. You owe me a shirt.", "NORMALP1",
                 extra=[("Destiny", "TWISTEYES*", 0.8), ("Dylan", "SMILE*", 0.6)])],
            move=[("Destiny", L, True)])
    # Dylan has laid the bouquet on the table between them, clear of both of them and the bubbles.
    ch.node([say("Dylan", "I came to apologise properly. I even brought a peace offering.", "SADP1")], obj=LAID_ROSES)
    ch.node([think("Destiny", "Roses. He brought roses. To a rooftop. Who ARE you, Dylan?", custom=(-80, "left", -150))])

    def roses_yes(c):
        c.node([say("Destiny", "They're beautiful. Thank you.", "HAPPYP1"),
                say("Dylan", "Want to see the best view in the city?", "HAPPYP1")])
        c.node(choice=("Go with him?", "Destiny", [("Yes, show me",), ("Maybe next time",)]))
        return [lambda s: (s.node([narr("He leads her to the railing, where the whole city lies open like a blueprint.")],
                                  move=[("Dylan", 1.0, False)], cam=dict(Move=0.5, MoveVertical=1.3, Zoom=3.5)),
                           s.node([say("Destiny", "It's... perfect. Every light is a window someone built.", "HAPPYP1",
                                       extra=[("Destiny", "EXCITED*", 1.2)])], cam=dict(Move=0, MoveVertical=0, Zoom=5))),
                lambda s: s.node([say("Destiny", "Next time. I have a library to draw.", "NORMALP1"),
                                  say("Dylan", "Then I'll hold you to it.", "HAPPYP1", extra=[("Dylan", "SMILE*")])])]

    ch.choose("What does Destiny do?", "Destiny",
              [("Accept the roses", 0, True, 2), ("Tease him a little", 0, True, 0), ("Hug him", 15, True, 0)],
              [roses_yes,
               lambda c: c.node([say("Destiny", "Roses at a second meeting? Bold.", "NORMALP1",
                                     extra=[("Destiny", "TWISTEYES*", 0.3)]),
                                 say("Dylan", "The coffee counts as the first. I'm right on schedule.", "HAPPYP1")]),
               # The hug: she steps right up to him and leans in, eyes closed, her arm reaching round him.
               lambda c: (c.node([narr("Before she can think, Destiny throws her arms around him. He laughs, surprised.")],
                                 move=[("Destiny", HUG_AT, True)], anims=[("Destiny", "KISS1", 0.9), ("Dylan", "SMILE*", 1.1)]),
                          c.node([say("Dylan", "Okay. Best apology I ever made.", "HAPPYP1", extra=[("Dylan", "EXCITED*")])],
                                 move=[("Destiny", L, True)]))])
    ch.node([narr("Below them, Jack's band starts the first song. It is, somehow, about coffee.")])
    ch.node([say("Dylan", "I should find my friends before the encore. Goodnight, Destiny.", "HAPPYP1")])
    ch.node([think("Destiny", "Best. First. Day. Ever.", "DANCE1*")], leave=[("Dylan", OFFR)])

    # ---- bed ----
    ch.bg("BED")
    ch.node([narr("Midnight. The lanterns are out, the city hums, and Destiny cannot sleep.")])
    ch.node([think("Destiny", "A library, a rival, a boss who never smiles... and Dylan.", "IDDLEHAPPYP1")],
            enter=[("Destiny", BESIDE_BED, BESIDE_BED)])
    ch.node(sms=dict(incoming=True, name="Sophia", msgs=[
        ("Sophia", False, "Are you awake?? I can't stop thinking about the pitch"),
        ("Destiny", True, "Me neither. Also... I met someone."),
        ("Sophia", False, "WHAT. Details. Tomorrow. 8 a.m. Coffee."),
        ("Destiny", True, "George's place. Deal. Goodnight!")]))
    ch.node([narr("In her dream a library grows out of the harbour, all glass and light, and someone is taking its picture.",
                  place="middle")], blur=(720, 1280, 0, 0))
    ch.node([think("Destiny", "Tomorrow, I start building.", "SMILE*")])
    ch.node([narr("End of chapter one.")])


def chapter1(ch):
    ch.bg("livingroom")
    ch.node([narr("Tuesday. Three days until the pitch, and the doorbell rings at seven sharp.")])
    ch.node([say("Olivia", "Package for you! No stamp, no sender. Just your name in very fancy ink.", "NORMALP1")],
            enter=[("Olivia", OFFR, R), ("Destiny", OFFL, L, True, 0, 0.3)], cloth=dict(cloths=[("Destiny", 1)]))
    ch.node([say("Destiny", "For me? Nobody even knows I live here.", "NORMALP1", extra=[("Destiny", "CONFUSED*", 0.4)])],
            obj=("Cocain", 0, -545, 176, 127))  # the parcel set down on the floor between them
    ch.node([say("Olivia", "Ooh. A secret admirer. Open it, open it!", "HAPPYP1", extra=[("Olivia", "EXCITED*", 0.2)])])
    ch.node([narr("Inside: an old sketchbook. Pencil drawings of this city, fifty years younger, signed only with an 'M'.")],
            obj=SKETCHBOOK)
    ch.node([think("Destiny", "These lines... someone drew this city like they were in love with it.", "THINKING1*")],
            obj=SKETCHBOOK)
    ch.node([say("Olivia", "Creepy or romantic? I can't decide.", "NORMALP1", extra=[("Destiny", "SMILE*", 0.5)])],
            obj=SKETCHBOOK)

    ch.bg("office")
    ch.node([narr("At the studio, the library is still a blank sheet of paper.", place="top")])
    ch.node([say("Sophia", "Coffee, snacks, sharpened pencils. Let's build a library!", "HAPPYP1")],
            enter=[("Destiny", L, L, True), ("Sophia", R, R)])
    ch.node([say("Maria", "Oh, didn't anyone tell you? Richard moved the pitch to tomorrow morning.", "NORMALP1",
                 extra=[("Destiny", "SCARED*", 0.8), ("Sophia", "ANGRYR*", 1.2)])],
            move=[("Sophia", 0.3, False)], enter=[("Maria", OFFR, FR + 0.1, False, 1)])
    ch.choose("Tomorrow?! What now?", "Destiny",
              [("Thank Maria politely",), ("Ask Richard yourself",), ("Show them the old sketchbook", 20)],
              [lambda c: c.node([say("Destiny", "Thanks for the warning, Maria. We'll be ready.", "NORMALP1"),
                                 say("Maria", "How... nice of you.", "NORMALP1", extra=[("Maria", "TWISTEYES*")])]),
               lambda c: c.node([say("Destiny", "I'll check with Richard, just to be sure.", "NORMALP1"),
                                 say("Maria", "Suit yourself.", "ANGRYP1", extra=[("Maria", "ANGRYR*", 0.3)])]),
               lambda c: (c.node([narr("Destiny opens the sketchbook on the desk. Even Maria leans in.")]),
                          c.node([say("Maria", "That's... the old harbour pavilion. It burned down before we were born.",
                                      "NORMALP1", extra=[("Maria", "SUPRISED*")])]))])
    ch.node([narr("Maria leaves with a smile that isn't one.")], leave=[("Maria", OFFR)], move=[("Sophia", R, False)])
    ch.node([say("Sophia", "She's lying. Probably. Let's work all night anyway.", "NORMALP1")])

    ch.bg("elevator")
    ch.node([narr("Nine p.m. The elevator hums. Destiny holds her drawings like a shield.")])
    ch.node([think("Destiny", "Please don't stop. Please don't stop.", "WORRIED*")], enter=[("Destiny", L, L, True)])
    ch.node([say("Logan", "Going down? Me too. It's the only direction this elevator knows.", "HAPPYP1")],
            enter=[("Logan", OFFR, R)])
    ch.node([say("Logan", "Logan. My family's group is paying for that library of yours.", "NORMALP1",
                 extra=[("Destiny", "SUPRISED*", 0.5)])], cam=dict(Move=1, MoveVertical=1.5, Zoom=3.2, SpeedMove=1.5))
    ch.node([say("Destiny", "Then you'll see it first. Tomorrow, apparently.", "NORMALP1")],
            cam=dict(Move=-1, MoveVertical=1.5, Zoom=3.2, SpeedMove=1.5))
    ch.node([say("Logan", "Tomorrow? The pitch is on Friday. Who told you tomorrow?", "NORMALP1",
                 extra=[("Destiny", "ANGRYR*", 1.0)])], cam=dict(Move=0, MoveVertical=0, Zoom=5))
    ch.node(call=dict(incoming=True, p1="Richard", p2="Destiny", bg1="hoffice", bg2="elevator", lines=[
        (True, "PHONECALL", "Miss Hart. The pitch is on Friday, as it always was. Go home and sleep.", "PHONECALLIDDLEHAPPY", 0),
        (False, "PHONECALLHAPPY", "Friday. Yes. Thank you, Mr Vale!", "PHONECALLIDDLE", 0.4),
        (True, "PHONECALL", "And wear something sharp. The Logan Group notices details.", "PHONECALLIDDLE", 0)]),
        only=["Destiny", "Richard"], cloth=dict(cloths=[("Richard", 0)]))
    ch.node([say("Logan", "Sharp, he said. I know a boutique. Purely professional advice, of course.", "HAPPYP1",
                 extra=[("Logan", "WINK*", 0.6)])])

    ch.bg("boutique")
    ch.node([narr("Thursday evening. Sophia insisted on coming. Logan's boutique was, annoyingly, excellent.")])
    ch.node([say("Sophia", "Three outfits. One pitch. Choose wisely, architect.", "HAPPYP1")],
            enter=[("Sophia", OFFR, R), ("Destiny", OFFL, L, True)])
    ch.node(cloth=dict(wardrobe=True, cloths=[("Destiny", 1), ("Destiny", 8), ("Destiny", 10)]))
    ch.node([say("Sophia", "Yes. Yes! You look like you own the building.", "HAPPYP1", extra=[("Sophia", "DANCE1*")])])

    ch.bg("INCAR")
    ch.node([narr("Sophia drives her home through the lit-up city, singing along to the radio.")])
    ch.node([think("Destiny", "Maria lied to me. Logan told me the truth. And somebody sent me a sketchbook.",
                   "IDDLENORMAL")], enter=[("Destiny", C, C)])
    ch.node(sms=dict(incoming=True, name_key=("c1_unknown_number", "Unknown number"), msgs=[
        ("NONE", False, "Did you like the drawings? Page 31 is the one that matters."),
        ("Destiny", True, "Who is this?"),
        ("NONE", False, "Someone who believes in you. Good luck on Friday.")]))
    ch.node(cam=dict(Move=C, zoomForPhoneCall=True, zoomPosition="up", SpeedMove=1.5, SpeedZoom=1.5))
    ch.node([think("Destiny", "Page 31... a pavilion made of glass.", "THINKING1*")],
            cam=dict(Move=C, MoveVertical=1.6, Zoom=3.2, SpeedMove=1.5, SpeedZoom=1.5))
    ch.node([narr("End of chapter two.")], cam=dict(Move=0, MoveVertical=0, Zoom=5, SpeedMove=2, SpeedZoom=2))
