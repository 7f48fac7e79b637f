"""The cast: who they are on the page. Each member's skin, hair and extras, their outfits, and
the measures of their own face (faces.Face: eyes, brows, lips) and head (heads.Head: the face's
outline, nose and marks), so that everyone is recognisable at a glance: Destiny's warm almond
eyes, Sophia's freckles and round green eyes, Maria's winged cat eyes and angled brows,
Olivia's round face and rosy cheeks, Emma's gentle hooded eyes and straight brows, Dylan's
square jaw, Logan's long face and stubble, George's lined kind face, Jack's narrow face and
sleepy blue eyes, Richard's lean face, hooked nose and stern grey eyes. Men have no lashes and
no lipstick; George and Richard carry the lines of their age."""

from faces import Face
from heads import Head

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


# ---------------------------------------------------------------------------------------------
# The cast and their wardrobes.
DESTINY_SKINS = [
    dict(skin="#E8B48E", hair="long_wavy", hair_c="#6B3E26", swatch="#E8B48E"),
    dict(skin="#8C5A3C", hair="curly", hair_c="#4A3226", swatch="#8C5A3C"),
    dict(skin="#F7D5BC", hair="ponytail", hair_c="#E2BE6C", swatch="#F7D5BC"),
]

# Destiny's face and head, the same for every skin; the face's lines in a tone that suits them all.
DESTINY_FACE = Face("destiny", "#B07A5A", iris="brown", w=12.5, up=8.8, down=6.5, tilt=3, lash=2, lid=(2.2, 4.4),
                    brow_w=(5.2, 2.2), arch=3.8, brow_c="#4A3024", lip="#C25A6C", lower_lip=1.1)
DESTINY_HEAD = Head()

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
    "Sophia": dict(g="f", skin="#F1C6A4", hair="bob", hair_c="#B5452B", extra=None, 
        face=Face("sophia", "#F1C6A4", iris="green", w=13, up=9.8, down=7.2, tilt=-1, lash=1, lid=(2.0, 3.8), crease=14.5, brow_w=(3.6, 1.6), arch=5.5, brow_y=21, brow_c="#9A3A22", mouth_w=1.12, lip="#E0706A", upper=0.9, dimples=True),
        head=Head(far=(-52, 84, -48, 52), jaw=(-34, 22), chin=(-11, 1), chin_r=(10, 7), jaw_r=(32, 30), cheek_r=(47, 62), nose="upturned", marks=("freckles",)),
        outfits=[
        Outfit("office", "Green blouse", 0, "blouse", "#3E8E6E", "short", "skirt", "#2F3A5C", shoes="flat",
               shoes_c="#2F3A5C"),
        Outfit("party", "Violet dress", 0, "dresstop", "#7A4FB0", None, "flare", "#7A4FB0", shoes="heel",
               shoes_c="#3A2A50"),
        Outfit("casual", "Yellow sweater", 0, "sweater", "#E8C547", "long", "hips", "#4A6FA5", legs="jeans",
               legs_c="#4A6FA5", shoes="sneaker", shoes_c="#FFFFFF")]),
    "Maria": dict(g="f", skin="#D9A074", hair="sleek", hair_c="#1E1616", extra=None, 
        face=Face("maria", "#D9A074", iris="dark", w=13, up=7.2, down=5.2, tilt=8, lash=2, liner=True, lid=(2.6, 5.0), crease=12, brow_w=(5.8, 2.6), arch=4.5, brow_peak=3, brow_angle=2, brow_c="#1E1616", lip="#9E2A44", upper=1.15, lower_lip=1.3, lip_op=0.62),
        head=Head(far=(-51, 80, -47, 48), jaw=(-36, 18), chin=(-13, -3), chin_r=(12, 3), jaw_r=(34, 26), cheek_r=(47, 62), nose="straight", marks=("cheekbones", "mole")),
        outfits=[
        Outfit("office", "Black blazer", 0, "blouse", "#FFFFFF", "long", "pencil", "#55555E", over="blazer",
               over_c="#1E1E24", over_sleeve=True, shoes="heel", shoes_c="#1E1E24"),
        Outfit("party", "Red dress", 0, "dresstop", "#A8172C", None, "pencil", "#A8172C", shoes="heel",
               shoes_c="#1E1E24"),
        Outfit("casual", "White tank", 0, "tank", "#F4F4F4", None, "hips", "#2A2A30", legs="pants",
               legs_c="#2A2A30", shoes="flat", shoes_c="#C9A36B")]),
    "Olivia": dict(g="f", skin="#FBDCC8", hair="bun", hair_c="#D9B56A", extra=None, 
        face=Face("olivia", "#FBDCC8", iris="blue", w=11.5, up=8.6, down=7.0, tilt=-2, r=6.3, lash=1, lid=(2.0, 3.6), brow_w=(4.2, 2.0), arch=2.8, brow_y=18, brow_c="#B08A4A", mouth_w=0.85, lip="#E07A90", lower_lip=1.15, cheeks="#FF8FA0"),
        head=Head(far=(-52, 80, -51, 46), jaw=(-44, 24), chin=(-11, 1), chin_r=(18, 6), jaw_r=(40, 30), cheek_r=(47, 62), nose="button"),
        outfits=[
        Outfit("home", "Pink hoodie", 0, "hoodie", "#F29BB6", "long", "hips", "#4A4A55", legs="leggings",
               legs_c="#4A4A55", shoes="sneaker", shoes_c="#FFFFFF"),
        Outfit("party", "Blue dress", 0, "dresstop", "#3A7BD5", None, "skirt", "#3A7BD5", shoes="heel",
               shoes_c="#F4F4F4"),
        Outfit("night", "Night shirt", 0, "pyjama", "#F7D6E0", "short", "hips", "#F7D6E0", legs="pyjama",
               legs_c="#F7D6E0", shoes="slipper", shoes_c="#FFFFFF")]),
    "Emma": dict(g="f", skin="#C98E63", hair="shoulder", hair_c="#4A2C1C", extra=None, 
        face=Face("emma", "#C98E63", iris="hazel", w=12.5, up=7.8, down=6.4, tilt=-5, lash=1, lid=(2.4, 3.8), crease=11.5, lower=0.55, brow_w=(6.2, 3.2), arch=1.2, brow_y=18, brow_c="#3A2418", mouth_w=1.08, lip="#A8605A", upper=1.05, lower_lip=1.05, earring="#E8C45A"),
        head=Head(far=(-52, 82, -50, 46), jaw=(-42, 18), chin=(-12, 0), chin_r=(18, 4), jaw_r=(40, 24), cheek_r=(47, 62), nose="wide"),
        outfits=[
        Outfit("denim", "Denim and skirt", 0, "tee", "#F6E7A8", "long", "skirt", "#5A3A6E", over="denim",
               over_c="#5C7FB8", over_sleeve=True, shoes="boot", shoes_c="#3A2A22"),
        Outfit("dress", "Teal dress", 0, "dresstop", "#2A9D8F", None, "flare", "#2A9D8F", shoes="flat",
               shoes_c="#F4F4F4"),
        Outfit("knit", "Grey knit", 0, "knit", "#9A9AA6", "long", "hips", "#2E3A4C", legs="jeans",
               legs_c="#2E3A4C", shoes="boot", shoes_c="#5A3A22")]),
    "Dylan": dict(g="m", skin="#E0AC84", hair="messy", hair_c="#5A3A22", extra=None, 
        face=Face("dylan", "#E0AC84", iris="brown", w=12, up=7.0, down=5.8, tilt=1, lash=0, lid=(2.6, 3.4), crease=11, brow_w=(6.4, 4.2), arch=1.5, brow_angle=1, brow_y=17, brow_c="#4A2E1C", mouth_w=1.05),
        head=Head(far=(-53, 80, -52, 46), jaw=(-44, 12), chin=(-14, -5), chin_r=(20, 1), jaw_r=(42, 22), cheek_r=(49, 62), nose="broad", marks=("cleft",)),
        outfits=[
        Outfit("street", "Brown leather", 0, "tee", "#F0EDE6", "long", "hips", "#3F5F8F", over="leather",
               over_c="#7A4A2E", over_sleeve=True, legs="jeans", legs_c="#3F5F8F", shoes="sneaker",
               shoes_c="#FFFFFF"),
        Outfit("evening", "Evening blazer", 0, "shirt", "#FFFFFF", "long", "hips", "#2C3347", over="suit",
               over_c="#2C3347", over_sleeve=True, legs="pants", legs_c="#2C3347", shoes="oxford",
               shoes_c="#3A2A22"),
        Outfit("hoodie", "Green hoodie", 0, "hoodie", "#5E8C61", "long", "hips", "#3A3A40", legs="joggers",
               legs_c="#3A3A40", shoes="sneaker", shoes_c="#F4F4F4")]),
    "Logan": dict(g="m", skin="#B97A52", hair="slick", hair_c="#181212", extra=None, 
        face=Face("logan", "#B97A52", iris="dark", w=12.5, up=6.0, down=5.0, tilt=4, lash=0, lid=(2.8, 3.8), crease=9.5, lower=0.35, brow_w=(6.0, 3.4), arch=3.0, brow_peak=2, brow_angle=1.5, brow_y=16.5, brow_c="#120C0C", lower_lip=1.3),
        head=Head(far=(-51, 80, -49, 46), jaw=(-39, 12), chin=(-12, -6), chin_r=(16, 1), jaw_r=(38, 22), cheek_r=(49, 62), nose="straight", marks=("stubble",)),
        outfits=[
        Outfit("suit", "Navy suit", 0, "shirt", "#F4F6FA", "long", "hips", "#1F2E4F", over="suit",
               over_c="#1F2E4F", over_sleeve=True, legs="pants", legs_c="#1F2E4F", shoes="oxford",
               shoes_c="#1A1A1E", extra_over="tie", extra_over_c="#8E2B3A"),
        Outfit("casual", "Blue shirt", 0, "shirt", "#7FA8D8", "short", "hips", "#C8B89A", legs="pants",
               legs_c="#C8B89A", shoes="oxford", shoes_c="#6A4A2E"),
        Outfit("knit", "Black sweater", 0, "sweater", "#2A2A30", "long", "hips", "#5A5A62", legs="pants",
               legs_c="#5A5A62", shoes="oxford", shoes_c="#1A1A1E")]),
    "George": dict(g="m", skin="#EDC09E", hair="short", hair_c="#A8A8A8", extra="beard", 
        face=Face("george", "#EDC09E", iris="blue", w=11, up=7.0, down=5.5, tilt=-3, r=6.0, lash=0, lid=(2.4, 3.2), crease=10, lower=0.7, brow_w=(7.0, 5.0), arch=3.5, brow_len=1.1, brow_y=19, brow_c="#9A9A9E"),
        head=Head(far=(-55, 80, -54, 44), jaw=(-48, 18), chin=(-10, -5), chin_r=(22, 0), jaw_r=(46, 22), cheek_r=(51, 62), nose="bulb", marks=("age",)),
        outfits=[
        Outfit("cafe", "Cafe apron", 0, "shirt", "#E8E0D0", "short", "hips", "#4E4238", extra_over="apron",
               extra_over_c="#3E6B5A", legs="pants", legs_c="#4E4238", shoes="oxford", shoes_c="#3A2A22"),
        Outfit("knit", "Brown cardigan", 0, "shirt", "#F0E6D8", "long", "hips", "#4E4238", over="cardigan",
               over_c="#8A5A3A", over_sleeve=True, legs="pants", legs_c="#4E4238", shoes="oxford",
               shoes_c="#3A2A22"),
        Outfit("coat", "Winter coat", 0, "sweater", "#7A2E2E", "long", "coat", "#3A4A5A", over="coattop",
               over_c="#3A4A5A", over_sleeve=True, legs="pants", legs_c="#2E2E34", shoes="boot",
               shoes_c="#2A2A2E")]),
    "Jack": dict(g="m", skin="#F3CFB3", hair="long_m", hair_c="#C8A050", extra=None, 
        face=Face("jack", "#F3CFB3", iris="blue", w=12, up=6.6, down=5.8, tilt=-2, lash=0, lid=(2.4, 3.4), crease=10, brow_w=(5.4, 3.4), arch=2.5, brow_y=19, brow_c="#8A6430", mouth_w=0.95, upper=0.8, lower_lip=0.9),
        head=Head(far=(-50, 82, -47, 46), jaw=(-35, 10), chin=(-11, -6), chin_r=(12, -1), jaw_r=(34, 20), cheek_r=(47, 62), nose="long", marks=("stubble", "chin_patch")),
        outfits=[
        Outfit("band", "Band jacket", 0, "tee", "#3A3A44", "long", "hips", "#2A3550", over="leather",
               over_c="#1C1C22", over_sleeve=True, legs="jeans", legs_c="#2A3550", shoes="boot",
               shoes_c="#1C1C22"),
        Outfit("hoodie", "Red hoodie", 0, "hoodie", "#B8433A", "long", "hips", "#3A3A40", legs="jeans",
               legs_c="#3A4A6A", shoes="sneaker", shoes_c="#FFFFFF"),
        Outfit("shirt", "Checked shirt", 0, "shirt", "#5A7A4A", "short", "hips", "#3A4A6A", legs="jeans",
               legs_c="#3A4A6A", shoes="sneaker", shoes_c="#F4F4F4")]),
    "Richard": dict(g="m", skin="#E6B896", hair="sidepart", hair_c="#6E6E72", extra="glasses", 
        face=Face("richard", "#E6B896", iris="grey", w=11.2, up=6.4, down=5.2, tilt=-1, r=5.8, lash=0, lid=(2.6, 3.4), crease=10, lower=0.7, brow_w=(5.0, 3.0), arch=0.8, brow_y=16, brow_angle=-1, brow_c="#6E6E72", mouth_w=0.92, upper=0.7, lower_lip=0.7),
        head=Head(far=(-50, 80, -46, 44), jaw=(-36, 12), chin=(-12, -6), chin_r=(14, 0), jaw_r=(35, 22), cheek_r=(47, 62), nose="aquiline", marks=("age", "hollow")),
        outfits=[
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
