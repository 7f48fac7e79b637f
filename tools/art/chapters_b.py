"""Chapters 2 to 4 of "Blueprints of the Heart"."""

from storykit import say, think, narr

L, R, FL, FR, C = -1.5, 1.5, -2.2, 2.2, 0.0
BESIDE_BED = 0.6  # at midnight Destiny stands beside her bed (along the left wall), not in front of it
OFFL, OFFR = -6.5, 6.5
VASE = ("Vase", -5, -208, 125, 157)  # the roses in a jar on the rooftop's table


def chapter2(ch):
    ch.bg("office")
    # Destiny walks in under the narrator's line, so she stands beside Richard when he speaks.
    ch.node([narr("Friday. The pitch went well. Better than well: Logan himself clapped.", place="top")],
            enter=[("Richard", R, R), ("Destiny", OFFL, L, True)])
    ch.node([say("Richard", "Not bad, Miss Hart. Not bad at all.", "NORMALP1", extra=[("Richard", "SMILE*", 0.6)])])
    ch.node([say("Destiny", "Was that... a compliment?", "HAPPYP1", extra=[("Destiny", "EXCITED*", 0.8)])])
    ch.node([say("Richard", "Don't get used to it. Round two is in a month.", "NORMALP1")])
    ch.node([narr("Richard leaves. Destiny's phone buzzes on the desk.")], leave=[("Richard", OFFR)])
    ch.node(sms=dict(incoming=False, name="Dylan", msgs=[
        ("Dylan", False, "Sophia says you were amazing today."),
        ("Dylan", False, "Dinner tonight? To celebrate. And to pay my coffee debt."),
        ("Destiny", True, "Only if it's not a coffee shop."),
        ("Dylan", False, "The Lantern, eight o'clock. Wear something you like.")]))
    ch.node(cloth=dict(wardrobe=True, cloths=[("Destiny", 2), ("Destiny", 3), ("Destiny", 5), ("Destiny", 9)],
                       after=("Ready for the date?", "Not yet, one more try", "Ready!")))

    ch.bg("restaurant")
    ch.node([narr("The Lantern. Candles, soft music, and a table by the window.")])
    ch.node([say("Dylan", "You came. And you look... wow.", "HAPPYP1", extra=[("Destiny", "SMILE*", 1.2)])],
            enter=[("Dylan", OFFR, R, False, 0, 0.4), ("Destiny", OFFL, L, True)], cloth=dict(cloths=[("Dylan", 1)]))
    ch.node([say("Destiny", "You clean up nicely yourself, photographer.", "HAPPYP1")])
    ch.node([say("Dylan", "I took pictures of your library site today. Want to see?", "NORMALP1")])
    ch.node([think("Destiny", "He went there. For me. Careful, heart.", custom=(-80, "left", -130))],
            cam=dict(Move=L, MoveVertical=2, Zoom=3))
    ch.node([say("Maria", "Well, well. The new girl and the photographer.", "NORMALP1",
                 extra=[("Destiny", "SCARED*", 0.5), ("Dylan", "CONFUSED*", 0.9)])],
            enter=[("Maria", OFFR, FR + 0.1, False, 1)], move=[("Destiny", -0.55, True), ("Dylan", 0.8, False)],
            cloth=dict(cloths=[("Maria", 1)]),
            cam=dict(Move=0, MoveVertical=0, Zoom=5))
    ch.node([say("Logan", "Maria, leave them alone. Good evening, Destiny.", "NORMALP1", custom=(-100, "left", -200))],
            enter=[("Logan", OFFL, FL - 0.1, True, 1)])
    ch.choose("Logan and Maria at your table. What now?", "Destiny",
              [("Invite them to join",), ("Ask them to leave",), ("Order champagne for everyone", 25)],
              [lambda c: c.node([say("Destiny", "Join us! The more, the merrier.", "HAPPYP1"),
                                 say("Dylan", "The more, the... yes.", "SADP1", extra=[("Dylan", "TWISTEYES*", 0.4)])]),
               lambda c: c.node([say("Destiny", "We're on a date. Goodnight, both of you.", "ANGRYP1"),
                                 say("Logan", "Of course. My apologies.", "NORMALP1", extra=[("Maria", "ANGRYR*", 0.3)], custom=(-100, "left", -200))]),
               lambda c: c.node([say("Destiny", "Champagne for the table! We won a pitch today.", "HAPPYP1",
                                     extra=[("Destiny", "DANCE*", 0.6)]),
                                 say("Logan", "Now that is how you make friends in this city.", "HAPPYP1", custom=(-100, "left", -200))])])
    ch.node([narr("Logan takes Maria's arm and guides her away. The candle flickers back to calm.")],
            leave=[("Logan", OFFL), ("Maria", OFFR, 0.3)])
    ch.node([say("Dylan", "Walk with me? The harbour is beautiful at night.", "HAPPYP1")])

    ch.bg("nightstreet")
    ch.node([narr("The street is wet and shining. Somewhere a tram rings its bell.")])
    ch.node([say("Destiny", "I had a good time tonight. Even with the surprise guests.", "HAPPYP1")],
            enter=[("Destiny", OFFL, -0.9, True), ("Dylan", OFFL, 0.9, False, 0, 0.5)])
    ch.node([say("Dylan", "Destiny... can I kiss you?", "NORMALP1", extra=[("Destiny", "SUPRISED*", 0.6)])])
    ch.choose(None, "Destiny", [("Kiss him",), ("Not yet",)],
              [lambda c: (c.node([narr("She steps closer. The city goes quiet.")], move=[("Destiny", -0.45, True)],
                                 cam=dict(Move=0, MoveVertical=2, Zoom=3)),
                          c.node([narr("Their first kiss tastes a little of rain.", place="low")],
                                 anims=[("Destiny", "KISS1"), ("Dylan", "KISS1", 0.2)]),
                          c.node([say("Dylan", "Wow.", "HAPPYP1", extra=[("Destiny", "SMILE*", 0.4)])],
                                 move=[("Destiny", -0.9, True)], cam=dict(Move=0, MoveVertical=0, Zoom=5))),
               lambda c: c.node([say("Destiny", "Not yet. But ask me again soon.", "HAPPYP1", extra=[("Destiny", "WINK*", 0.8)]),
                                 say("Dylan", "I will. Every day, if I have to.", "HAPPYP1")])])

    ch.bg("BED")
    ch.node([narr("Home, at last. Destiny falls into bed with her shoes still on. Well, almost.")])
    ch.node([think("Destiny", "Dylan. Logan. Maria. A sketchbook. What a week.", "IDDLEHAPPYP1")],
            enter=[("Destiny", BESIDE_BED, BESIDE_BED)])
    ch.node(sms=dict(incoming=False, name="Olivia", msgs=[
        ("Olivia", False, "Jack's band has a gig at the lake this weekend. Cottage. Whole gang. You're in."),
        ("Destiny", True, "Is that a question?"),
        ("Olivia", False, "No."),
        ("Destiny", True, "Then I'm in.")]))
    ch.node([narr("End of chapter three.")])


def chapter3(ch):
    ch.bg("beachlake")
    ch.node([narr("Saturday at the lake. It was supposed to be sunny. It is very much not.")])
    ch.node([say("Emma", "Surprise! Olivia invited me. Big sisters need supervision.", "HAPPYP1",
                 extra=[("Destiny", "EXCITED*", 0.8)])],
            enter=[("Emma", OFFR, R), ("Destiny", OFFL, L, True, 0, 0.2)], cloth=dict(cloths=[("Destiny", 4)]))
    ch.node([say("Destiny", "Emma! I missed you so much!", "HAPPYP1")], move=[("Destiny", -0.6, True)])
    ch.node([narr("A wet, cheerful dog bounds out of the reeds and shakes himself all over them.", place="middle")],
            obj=("Dog", 40, -461, 440, 344), anims=[("Emma", "SCARED*"), ("Destiny", "SUPRISED*", 0.3)])
    ch.node([say("Dylan", "Biscuit! Sit! Sorry, he thinks rain is a party.", "HAPPYP1")],
            enter=[("Dylan", OFFR, FR + 0.1, False, 1)],
            move=[("Destiny", L, True), ("Emma", 0.3, False)])
    ch.node([say("Emma", "So THIS is the coffee man.", "NORMALP1", extra=[("Emma", "WINK*", 0.5)])])
    ch.node([say("Dylan", "Coffee man, dog owner, excellent cook. Come on, the cottage has a fire.", "HAPPYP1")])

    ch.bg("cottage")
    ch.node([narr("The cottage is warm and small and full of friends. Outside, the snow-white mist rolls in.")])
    ch.node([say("Jack", "To the lake, the rain, and the worst weekend weather in history!", "HAPPYP1",
                 extra=[("Olivia", "DANCE1*", 0.4)])],
            enter=[("Olivia", -0.3, -0.3, True, 1), ("Jack", 1.4, 1.4, False, 0), ("Destiny", OFFL, -2.0, True, 0, 0.4)])
    ch.node([say("Olivia", "Destiny, tell them about the mystery sketchbook!", "HAPPYP1")])
    ch.node([say("Destiny", "There's a drawing of a glass pavilion on page 31. And someone texted me about it.", "NORMALP1",
                 extra=[("Jack", "CONFUSED*", 0.5)])])
    ch.node([narr("A shape moves past the window: a man in a long coat, watching. Then he is gone.", place="low")],
            obj=("Man", 317, 205, 151, 425), anims=[("Olivia", "SCARED*"), ("Destiny", "SCARED*", 0.3)])
    ch.node([say("Jack", "Did you see that? There was someone out there!", "ANGRYP1")])
    ch.put_away()  # the man at the window is gone before anyone goes to look
    def run_outside(c):
        c.node([narr("Destiny grabs a torch and runs out into the rain.")], leave=[("Destiny", OFFR)])
        c.node(choice=("Which way?", "Destiny", [("Towards the lake",), ("Towards the road", 12)]))

        def lake(s):
            s.node([narr("At the jetty she finds only footprints, and a folded note: 'Not yet.'")], blur=(720, 1280, 0, 0))
            s.node([narr("Shivering, she walks back to the light of the cottage.")])

        def road(s):
            s.node([narr("On the road a car pulls away. She catches the number plate: HV-1.")])
            s.node([narr("HV. Harbor & Vale. The studio's own car.", place="middle")], blur=(720, 1280, 0, 0))
        return [lake, road]

    ch.choose("What does Destiny do?", "Destiny",
              [("Run outside after him", 0, True, 2), ("Stay inside and lock the door", 0, True, 0)],
              [run_outside,
               lambda c: c.node([say("Olivia", "Lock it. Lock everything. I've seen this film.", "SADP1",
                                     extra=[("Olivia", "WORRIED*", 0.3)]),
                                 say("Jack", "Nobody is going anywhere tonight.", "NORMALP1")])])
    ch.node([narr("Later, the fire crackles. The rain stops. The figure does not come back.")])

    ch.bg("club")
    ch.node([narr("Sunday night, back in the city. Jack's band plays the Violet Room.")])
    ch.node([say("Jack", "This one is for the girl who makes buildings and chases shadows!", "HAPPYP1")],
            enter=[("Jack", FR, FR), ("Destiny", OFFL, -1.7, True), ("Emma", OFFL, 0.2, True, 1, 0.6)],
            cloth=dict(cloths=[("Destiny", 9)]))
    ch.node([narr("The music starts. Nobody can stand still.")],
            anims=[("Destiny", "DANCE*"), ("Emma", "DANCE1*", 0.4), ("Jack", "EXCITED*", 0.8)])
    ch.node([say("Emma", "Destiny. The man at the cottage. You think it's someone from your studio?", "NORMALP1")])
    ch.node([think("Destiny", "HV-1. Harbor and Vale. But who? And why the drawings?", "THINKING1*")])

    ch.bg("kitchen")
    ch.node([narr("Monday morning. Emma makes pancakes while Destiny stares at page 31.")])
    ch.node([say("Emma", "Mum had a book like that. Grandma's drawings. She gave it away years ago.", "NORMALP1")],
            enter=[("Emma", R, R), ("Destiny", L, L, True)], cloth=dict(cloths=[("Emma", 2), ("Destiny", 0)]))
    ch.node([say("Destiny", "Grandma Margaret? She was an architect?", "NORMALP1", extra=[("Destiny", "SUPRISED*", 0.3)])])
    ch.node([say("Emma", "The best, Mum says. She taught at the university. One of her students became famous.",
                 "HAPPYP1")])
    ch.node([think("Destiny", "M. The sketchbook is signed M.", "TWISTEYES*")])
    ch.node([narr("End of chapter four.")])


def chapter4(ch):
    ch.bg("hoffice")
    ch.node([narr("Richard's office at the top of the tower. Destiny knocks once and walks in.")])
    ch.node([say("Destiny", "The sketchbook. The car at the lake. It was you.", "ANGRYP1")],
            enter=[("Richard", R, R), ("Destiny", OFFL, L, True)], cloth=dict(cloths=[("Destiny", 8)]))
    ch.node([say("Richard", "Yes. Margaret Hart was my teacher. Those drawings are hers.", "SADP1",
                 extra=[("Destiny", "SUPRISED*", 0.6)])])
    ch.node([say("Richard", "Her pavilion burned before it was finished. I wanted you to finish it, not me.", "SADP1")],
            cam=dict(Move=R, MoveVertical=2, Zoom=3.2))
    ch.node([say("Destiny", "You could have just told me!", "ANGRYP1")], cam=dict(Move=L, MoveVertical=2, Zoom=3.2))
    ch.node([say("Richard", "Would you have believed a man who never smiles?", "NORMALP1",
                 extra=[("Richard", "SMILE*", 0.8)])], cam=dict(Move=0, MoveVertical=0, Zoom=5))
    ch.node(call=dict(incoming=False, p1="Destiny", p2="Logan", bg1="hoffice", bg2="sity", lines=[
        (True, "PHONECALL", "Logan? Put the glass pavilion into the library. Page 31. I'll send it now.",
         "PHONECALLIDDLEHAPPY", 0),
        (False, "PHONECALLHAPPY", "A pavilion on the harbour... The board will love it. So do I.", "PHONECALLIDDLEHAPPY", 0.5),
        (False, "PHONECALL", "Dinner to celebrate? Just us this time.", "PHONECALLIDDLESAD", 0),
        (True, "PHONECALLSAD", "Logan... let me think about it.", "PHONECALLIDDLESAD", 0)]),
        only=["Destiny", "Logan"], cloth=dict(cloths=[("Logan", 0)]))

    ch.bg("sity")
    ch.node([narr("One month later. The harbour site. A crowd, a ribbon, and a model of the new library.")])
    ch.node([say("Sophia", "Look at it! Your library, your pavilion, your name!", "HAPPYP1", extra=[("Sophia", "DANCE*", 0.5)])],
            enter=[("Sophia", OFFR, FR, False, 0), ("Destiny", OFFL, L, True, 1)], cloth=dict(cloths=[("Sophia", 1)]))
    ch.node([say("Maria", "Fine. It's good. Don't make me say it twice.", "NORMALP1", extra=[("Maria", "TWISTEYES*", 0.5)])],
            enter=[("Maria", OFFR, 0.4, False, 1)])
    ch.node([say("Destiny", "Thank you, Maria. That means a lot.", "HAPPYP1", extra=[("Maria", "SMILE*", 0.6)])])
    ch.node([narr("Two men walk towards her from opposite ends of the square.")], leave=[("Maria", OFFR), ("Sophia", OFFR, 0.5)])
    ch.node([say("Logan", "Destiny. My offer stands. Dinner, and a partnership in everything we build next.", "NORMALP1")],
            enter=[("Logan", OFFR, FR, False, 0)])
    ch.node([say("Dylan", "I took a picture of the model for you. I thought you'd want the first one.", "HAPPYP1")],
            enter=[("Dylan", OFFL, -0.2, False, 0, 0.3)], move=[("Destiny", FL, True)])
    ch.node([think("Destiny", "Two good men. One heart. Choose, architect.", "THINKING1*")])
    ch.choose("Who does Destiny choose?", "Destiny",
              [("Dylan, the photographer",), ("Logan, the builder", 30), ("Herself, for now",)],
              [lambda c: (c.node([say("Destiny", "Logan, thank you. But my heart took a picture first.", "NORMALP1"),
                                  say("Logan", "Lucky man. The partnership offer stands anyway.", "SADP1")]),
                          c.node([narr("Logan smiles, a little sadly, and walks back into the crowd.")],
                                 leave=[("Logan", OFFR)])),
               lambda c: (c.node([say("Destiny", "Dylan... I'm sorry. Logan and I want to build the same things.", "SADP1"),
                                  say("Dylan", "Then build something beautiful. I'll photograph it.", "SADP1",
                                      extra=[("Dylan", "WORRIED*", 0.4)])]),
                          c.node([narr("Dylan lowers his camera and walks away slowly.")], leave=[("Dylan", OFFL)]),
                          c.node([narr("Logan offers his arm. Destiny takes it.")], move=[("Logan", 0.4, False)])),
               lambda c: (c.node([say("Destiny", "I just built my first building. I think I want to enjoy that on my own for a while.",
                                      "HAPPYP1"),
                                  say("Dylan", "Fair. Coffee tomorrow, as friends?", "HAPPYP1"),
                                  say("Logan", "And lunch on Friday, as partners.", "HAPPYP1")]),
                          c.node([narr("The two men look at each other and, for once, both laugh.")],
                                 anims=[("Dylan", "SMILE*"), ("Logan", "SMILE*", 0.4)]))])
    ch.node([narr("The ribbon is cut. The crowd cheers. Somewhere, Richard almost smiles.")])

    ch.bg("park")
    ch.node([narr("That evening, the park by the harbour. The first leaves are falling.")])
    ch.node([say("George", "I closed the café early. Doesn't happen often. Congratulations, kiddo.", "HAPPYP1",
                 extra=[("George", "SMILE*", 0.8)])],
            enter=[("George", R, R), ("Destiny", OFFL, L, True)])
    ch.node([say("Destiny", "George, you were the first person who believed in me here. Coffee counts.", "HAPPYP1",
                 extra=[("George", "EXCITED*", 0.6)])])
    ch.node(call=dict(incoming=False, p1="Emma", p2="Destiny", bg1="kitchen", bg2="park", lines=[
        (True, "PHONECALLHAPPY", "Mum cried when she saw the pavilion. Grandma's pavilion. You did it.", "PHONECALLIDDLEHAPPY", 0),
        (False, "PHONECALLSAD", "We did it. Her and me. I wish she could see it.", "PHONECALLIDDLESAD", 0.3),
        (True, "PHONECALL", "She can. Now go and enjoy your night!", "PHONECALLIDDLEHAPPY", 0)]),
        only=["Destiny", "George", "Emma"])
    ch.node([say("George", "Go on, get changed. The rooftop is waiting for its architect.", "HAPPYP1",
                 extra=[("George", "WINK*", 0.8)],
                 custom=(40, "right", 130), rot=-0.15)])
    ch.node(cloth=dict(wardrobe=True))

    ch.bg("rooftop")
    # The roses of their first evening stand in a jar on the table.
    ch.node([narr("The rooftop again. The same lanterns. A different Destiny.")], obj=VASE)
    ch.node([think("Destiny", "One month ago I was late, lost and covered in coffee. Now look.", "IDDLEHAPPYP1")],
            enter=[("Destiny", OFFL, -0.8, True)])
    ch.node([say("Dylan", "I hoped I'd find you here.", "HAPPYP1", extra=[("Destiny", "SMILE*", 0.8)])],
            enter=[("Dylan", OFFR, 0.8, False)])
    ch.node([narr("Whatever she chose, tonight is for friends, lights, and one more kiss under the lanterns.", place="low")],
            move=[("Destiny", -0.4, True)], anims=[("Destiny", "KISS1", 0.3), ("Dylan", "KISS1", 0.5)])
    ch.node([narr("But in her bag, the sketchbook has one more page: a tower by the sea, and a single word. 'Next.'")])
    ch.node([narr("Coming soon: chapter six.")])
