"""Girls, their cans, babies, plain-looking girls and old women.

Geometry shared with the room: a can picture is CAN_W x CAN_H units with its opening (the top
ellipse) RIM_ABOVE units above its centre. The room puts overlays (hand, baby) with their bottom
centre on the can's centre, and a girl's body with its bottom centre at (x - w/5, y + h/16) where
(x, y) is the can's centre, w the can's width and h the body's height. The opening is drawn at the
matching place in every overlay, so a girl or a baby seems to come out of her own can.
"""
import math

import icons
import kit
from kit import (Pic, C, INK, WHITE, light, dark, mix, alpha, star_pts, heart_pts, circle_pts,
                 blob_pts, bezier, rot_pts, save)

CAN_W, CAN_H = 54, 70
RIM_ABOVE = 21                    # the opening lies 21 units above the can's centre
RIM_RX, RIM_RY = 23, 6
BODY_W, BODY_H = 130, 180
CX = BODY_W / 2 + CAN_W / 5       # the girl stands over her can, which is w/5 right of the body's centre
RIM_Y = BODY_H - (RIM_ABOVE - BODY_H / 16)  # opening height inside the body picture (y down)
HEAD_Y, HEAD_RX, HEAD_RY = 70, 33, 31
EYE_DX, EYE_Y = 13.5, 75
MOUTH_Y = 90
OVER_W, OVER_H = CAN_W, 76        # hand and baby overlays
OVER_RIM_Y = OVER_H - RIM_ABOVE

SKIN = C("#ffe3d3")
SKIN_TAN = C("#e9b48c")
METAL = C("#e4e6ef")
INSIDE = C("#4a3a58")


class Girl:
    def __init__(self, hair, back, fringe, outfit, color, acc, eyes, motif, can, skin=SKIN,
                 color2="#ffffff", eye_style="round", blush=True, extra=None):
        self.hair = C(hair)
        self.back = back
        self.fringe = fringe
        self.outfit = outfit
        self.color = C(color)
        self.color2 = C(color2)
        self.acc = acc if isinstance(acc, (list, tuple)) else [acc]
        self.eyes = C(eyes)
        self.motif = motif
        self.can = C(can)
        self.skin = C(skin)
        self.eye_style = eye_style
        self.blush = blush
        self.extra = extra or {}


# The 29 girl types, in the order of the data table's rows.
TYPES = {
    1: Girl("#9b6b4e", "long", "zig", "cardigan", "#ffb6c8", ["hairpin_heart"], "#8a5a3c", "house", "#ff9fb8", eye_style="droopy"),
    2: Girl("#ff9a3c", "pony", "zig", "stripes", "#7fd49a", ["visor"], "#e07020", "basket", "#7fd49a"),
    3: Girl("#3b3050", "bob", "straight", "apron", "#a9c97a", ["glasses_round"], "#5a4a8a", "book", "#a9c97a", color2="#fffaf0"),
    4: Girl("#7a4a2c", "bun", "side", "apron", "#b98a66", ["beret"], "#7a4a2c", "cup", "#c99a72", color2="#fff3e0"),
    5: Girl("#ffd86a", "wavy", "side", "dress", "#8fd0ff", ["sunhat"], "#4aa0e0", "camera", "#8fd0ff"),
    6: Girl("#f4efdc", "long", "parted", "knit", "#cfe3ff", ["knit_hat"], "#6fb0e8", "snowflake", "#bcd8ff", eye_style="cool"),
    7: Girl("#e8b060", "side", "zig", "tank", "#5fd3c8", ["hibiscus"], "#3a8a8a", "shell", "#5fd3c8", skin=SKIN_TAN),
    8: Girl("#9a2d4a", "wavy", "side", "gown", "#c04a6a", ["feather"], "#a03060", "note", "#d07a96", eye_style="cool"),
    9: Girl("#2e2438", "updo", "parted", "kimono", "#a884c8", ["hairstick"], "#6a4a8a", "cocktail", "#b79ad8", color2="#ffe9a8", eye_style="droopy"),
    10: Girl("#7e5ab8", "long", "straight", "robe", "#6a6ad0", ["circlet_moon", "veil"], "#9a7ae8", "crystal", "#8a84e0", eye_style="cool"),
    11: Girl("#ffcc55", "drills", "zig", "dress", "#ffb0d0", ["crown_small", "bow_back"], "#e08a30", "crown", "#ffc4dc"),
    12: Girl("#4a3a3a", "bun", "side", "suit", "#5a6a9a", ["glasses_sharp"], "#4a4a6a", "briefcase", "#8a9ad0", eye_style="cool"),
    13: Girl("#c0703a", "braids", "zig", "overalls", "#7aa8d8", ["strawhat"], "#6a8a3a", "milk", "#ffe08a", color2="#ff7a6a"),
    14: Girl("#e0a868", "short", "zig", "chef", "#ffffff", ["chefhat"], "#a06a3a", "bread", "#f3c27a", color2="#ff6a6a"),
    15: Girl("#2a2030", "updo", "parted", "kimono", "#6ac8b8", ["kanzashi"], "#3a6a6a", "onsen", "#7fd8c8", color2="#ffb0c0", eye_style="droopy"),
    16: Girl("#ff9ab8", "bob", "zig", "nurse", "#ffffff", ["nursecap"], "#e0608a", "cross", "#ffd0de", color2="#ff8fb1"),
    17: Girl("#8acb6a", "side", "side", "apron", "#ffe08a", ["flowercrown"], "#5aa04a", "flower", "#b8e890", color2="#ffffff"),
    18: Girl("#e04a3a", "pony", "short", "sport", "#ff9a4a", ["headband"], "#c03a2a", "dumbbell", "#ffb070", eye_style="cat"),
    19: Girl("#3a5ac8", "short", "zig", "jersey", "#6aa0ff", ["sweatband"], "#3a5ac8", "ball", "#9ac0ff"),
    20: Girl("#ff6aa0", "short", "side", "tank", "#ff5a5a", ["bandage", "gloves"], "#d03060", "glove", "#ff8a8a", eye_style="cat"),
    21: Girl("#6a4a3a", "twin_low", "zig", "parka", "#ffc83a", ["beanie_pom"], "#5a7a4a", "mountain", "#ffd86a"),
    22: Girl("#5a3a2a", "pony", "zig", "firecoat", "#ff7a3a", ["firehelmet"], "#8a3a2a", "flame", "#ff9a5a"),
    23: Girl("#4ae0d8", "long", "straight", "jacket", "#4a4060", ["headphones"], "#40c0e0", "record", "#7a6aaa", color2="#ff6ad0", eye_style="cool"),
    24: Girl("#c89aff", "short", "side", "hoodie", "#b8f06a", ["cap_back"], "#8a5ad0", "bolt", "#c8f08a", eye_style="cat"),
    25: Girl("#d03a5a", "spiky", "zig", "leather", "#3f3850", ["star_earring"], "#d03a5a", "guitar", "#e07090", color2="#ff5a7a", eye_style="cat"),
    26: Girl("#ff5ad0", "long", "side", "sequin", "#b05ae0", ["sunglasses_head"], "#c050e0", "diamond", "#d08af0", eye_style="cool"),
    27: Girl("#ff8ac8", "twin", "zig", "idol", "#ff9ad0", ["star_clip"], "#ff5aa0", "mic", "#ffa8d8"),
    28: Girl("#c8a080", "bob", "side", "coat", "#e8a0a0", ["hoops", "pearl_clip"], "#a06a5a", "lipstick", "#f0b0a0", eye_style="cool"),
    29: Girl("#dcd8ff", "wavy", "straight", "goddess", "#f6f0ff", ["moon_tiara"], "#a898ff", "moon", "#c8c0ff", color2="#ffd86a", eye_style="droopy"),
}

# Plain-looking girls (a baby left alone too long grows up like this).
PLAIN = {
    34: Girl("#6a5a4a", "short", "messy", "tracksuit", "#a05a6a", ["freckles"], "#5a4a3a", "heart", "#cccccc", eye_style="dot", blush=False),
    35: Girl("#4a4040", "braid_one", "heavy", "cardigan_plain", "#8a9a7a", ["glasses_thick"], "#4a4040", "heart", "#cccccc", eye_style="dot", blush=False),
    36: Girl("#3a3030", "short", "bowl", "tee", "#c8a040", ["sleepy"], "#3a3030", "heart", "#cccccc", eye_style="sleepy", blush=False),
}

# Old women (a grown girl left alone too long): 41..43.
OLD = {
    41: Girl("#c8c8d2", "bun", "parted_old", "cardigan_old", "#a884c8", ["glasses_granny"], "#5a4a4a", "heart", "#cccccc", skin="#f6dccd"),
    42: Girl("#f2f0f4", "curls", "curls", "shawl", "#f0a8bc", ["pearls"], "#5a4a4a", "heart", "#cccccc", skin="#f6dccd"),
    43: Girl("#b8b4bc", "short", "kerchief", "apron_old", "#8ac0a0", ["kerchief"], "#5a4a4a", "heart", "#cccccc", skin="#f6dccd", color2="#ffe8a0"),
}


# ----------------------------------------------------------------------------------------------
# Small helpers

def part(base, fn, lw=1.1, clip=None, color=INK):
    L = base.layer()
    fn(L)
    if clip is not None:
        L.clip(clip)
    L.outline(color, lw)
    base.paste(L)
    return L


def rim_back(p, cx, cy):
    """The opened can's top seen from slightly above: metal lip and the dark inside."""
    p.ellipse(cx, cy, RIM_RX + 1.2, RIM_RY + 1.0, fill=INK)
    p.ellipse(cx, cy, RIM_RX, RIM_RY, fill=METAL)
    p.ellipse(cx, cy + 0.4, RIM_RX - 2.4, RIM_RY - 1.6, fill=INSIDE)
    p.ellipse(cx, cy + 1.6, RIM_RX - 5, RIM_RY - 3.2, fill=dark(INSIDE, 0.3))


def rim_front(p, cx, cy):
    """The front half of the can's lip, drawn over whatever comes out of the can."""
    pts = circle_pts(cx, cy, RIM_RX - 1.2, RIM_RY - 0.6, 24, 0, 180)
    p.line(pts, INK, 4.2)
    p.line(pts, METAL, 2.2)
    hl = circle_pts(cx, cy, RIM_RX - 1.2, RIM_RY - 0.6, 10, 110, 150)
    p.line(hl, WHITE, 0.9)


def inside_mask(p, cx, cy):
    """Mask of what may show of something standing inside a can whose opening is at (cx, cy)."""
    m = p.mask()
    m.rect(-5, -5, p.w + 5, cy, fill=255)
    m.ellipse(cx, cy, RIM_RX - 1.5, RIM_RY - 0.8, fill=255)
    return m


# ----------------------------------------------------------------------------------------------
# Cans

def draw_can(g, opened, label_col=None, mark=None):
    p = Pic(CAN_W, CAN_H, ss=4)
    cx = CAN_W / 2
    top, bot = CAN_H / 2 - RIM_ABOVE, CAN_H - 6.5
    col = g.can if label_col is None else C(label_col)

    def body(L):
        if opened:
            # the peeled lid stands up at the back
            lid = rot_pts(circle_pts(cx + 6, top - 9, 16, 7.5, 30), cx + 6, top - 9, -18)
            L.poly(lid, fill=light(METAL, 0.2))
        L.ellipse(cx, bot, RIM_RX, 5.5, fill=METAL)
        L.rect(cx - RIM_RX, top, cx + RIM_RX, bot, fill=METAL)
        L.ellipse(cx, top, RIM_RX, RIM_RY, fill=METAL)
    L = p.layer()
    body(L)
    # metal shading across the body
    shade = p.gradient(light(METAL, 0.5), dark(METAL, 0.22), cx - RIM_RX, cx + RIM_RX, horizontal=True)
    m = L.mask()
    m.ellipse(cx, bot, RIM_RX, 5.5, fill=255)
    m.rect(cx - RIM_RX, top, cx + RIM_RX, bot, fill=255)
    L.fill_mask(m, shade)
    # label
    lab = p.mask()
    ly0, ly1 = top + 8, bot - 5
    lab.rect(cx - RIM_RX, ly0, cx + RIM_RX, ly1, fill=255)
    lab.ellipse(cx, ly1, RIM_RX, 4.5, fill=255)
    cut = p.mask()
    cut.ellipse(cx, ly0, RIM_RX, 4.5, fill=255)
    from PIL import ImageChops
    lab_img = ImageChops.subtract(lab.img, cut.img)
    L.fill_mask(lab_img, p.gradient(light(col, 0.25), dark(col, 0.12), cx - RIM_RX, cx + RIM_RX, horizontal=True))
    L.arc(cx, ly0, RIM_RX - 0.3, 4.5, 0, 180, light(col, 0.7), 1.2, caps=False)
    L.arc(cx, ly1, RIM_RX - 0.3, 4.5, 0, 180, dark(col, 0.2), 1.0, caps=False)
    # top
    if opened:
        L.ellipse(cx, top, RIM_RX, RIM_RY, fill=light(METAL, 0.3))
        L.ellipse(cx, top + 0.4, RIM_RX - 2.4, RIM_RY - 1.6, fill=INSIDE)
        L.ellipse(cx, top + 1.6, RIM_RX - 5, RIM_RY - 3.2, fill=dark(INSIDE, 0.3))
    else:
        L.ellipse(cx, top, RIM_RX, RIM_RY, fill=light(METAL, 0.3))
        L.ellipse(cx, top + 0.3, RIM_RX - 2.5, RIM_RY - 1.6, fill=METAL)
        L.arc(cx, top + 0.3, RIM_RX - 2.5, RIM_RY - 1.6, 200, 340, dark(METAL, 0.2), 0.6, caps=False)
        L.rect(cx - 3, top - 2.6, cx + 7, top + 1.8, fill=None, line=dark(METAL, 0.35), lw=1.0, r=2)
        L.ellipse(cx - 1, top - 0.4, 1.3, 1.0, fill=dark(METAL, 0.35))
    # highlight
    L.rect(cx - RIM_RX + 4, top + 4, cx - RIM_RX + 7.5, bot - 2, fill=(255, 255, 255, 110), r=1.7)
    L.outline(INK, 1.15)
    p.paste(L)
    if mark is None:
        icons.draw(p, g.motif, cx + 1, (ly0 + ly1) / 2 + 1.5, 21, light(col, 0.15) if g.motif != "cross" else "#ff7aa0")
        p.poly(star_pts(cx - 13, ly0 + 6.5, 3.2, 0.45), fill=(255, 255, 255, 220))
        p.poly(star_pts(cx + 14, ly1 - 3.5, 2.4, 0.45), fill=(255, 255, 255, 200))
    else:
        p.text(cx + 1, (ly0 + ly1) / 2 + 1, mark, 20, fill="#ffffff", stroke=dark(col, 0.45), sw=1.6)
    return p.result()


# ----------------------------------------------------------------------------------------------
# Hair

def hair_back(p, g, cx, hy):
    col = dark(g.hair, 0.1)
    b = g.back
    if b in ("long", "wavy", "spiky_long"):
        top = hy - 34
        pts = [(cx - 37, hy - 10)] + bezier((cx - 40, hy + 10), (cx - 44, hy + 60), (cx - 38, hy + 88), (cx - 20, hy + 92), 14)
        pts += bezier((cx - 20, hy + 92), (cx, hy + 96), (cx, hy + 96), (cx + 20, hy + 92), 6)
        pts += bezier((cx + 20, hy + 92), (cx + 38, hy + 88), (cx + 44, hy + 60), (cx + 40, hy + 10), 14)
        pts += [(cx + 37, hy - 10)]
        p.poly(pts, fill=col)
        p.ellipse(cx, hy - 4, 38, 34, fill=col)
        if b == "wavy":
            for i in range(6):
                y = hy + 10 + i * 14
                for s in (-1, 1):
                    p.ellipse(cx + s * (40 + (i % 2) * 3), y, 8, 9, fill=col)
            for i in range(5):
                p.ellipse(cx - 24 + i * 12, hy + 92, 8, 7, fill=col)
    elif b in ("bob",):
        p.ellipse(cx, hy - 2, 41, 37, fill=col)
        p.rect(cx - 41, hy - 2, cx + 41, hy + 30, fill=col, r=14)
    elif b in ("short", "spiky", "twin", "twin_low", "pony", "side", "bun", "buns", "braids", "braid_one", "updo"):
        p.ellipse(cx, hy - 3, 38, 35, fill=col)
        p.rect(cx - 37, hy - 3, cx + 37, hy + 18, fill=col, r=12)
    elif b == "curls":
        for a in range(0, 360, 30):
            r = math.radians(a)
            p.ellipse(cx + math.cos(r) * 34, hy - 6 + math.sin(r) * 30, 13, 13, fill=col)
        p.ellipse(cx, hy - 4, 38, 34, fill=col)
    elif b == "drills":
        p.ellipse(cx, hy - 3, 38, 35, fill=col)
        for s in (-1, 1):
            x = cx + s * 40
            for i in range(5):
                p.ellipse(x + s * (i % 2) * 2, hy + 4 + i * 13, 11 - i * 0.8, 9, fill=col)
    if b == "twin":
        for s in (-1, 1):
            k = 1.0 if s < 0 else 0.8
            pts = bezier((cx + s * 30, hy - 26), (cx + s * 66 * k, hy - 10), (cx + s * 62 * k, hy + 60), (cx + s * 46 * k, hy + 84), 16)
            pts += bezier((cx + s * 46 * k, hy + 84), (cx + s * 48 * k, hy + 50), (cx + s * 36, hy + 10), (cx + s * 28, hy - 12), 12)
            p.poly(pts, fill=col)
    if b == "twin_low":
        for s in (-1, 1):
            pts = bezier((cx + s * 30, hy + 8), (cx + s * 52, hy + 20), (cx + s * 50, hy + 62), (cx + s * 40, hy + 80), 14)
            pts += bezier((cx + s * 40, hy + 80), (cx + s * 38, hy + 50), (cx + s * 30, hy + 30), (cx + s * 24, hy + 16), 12)
            p.poly(pts, fill=col)
    if b == "pony":
        pts = bezier((cx + 20, hy - 34), (cx + 56, hy - 40), (cx + 52, hy + 40), (cx + 42, hy + 70), 16)
        pts += bezier((cx + 44, hy + 70), (cx + 48, hy + 30), (cx + 42, hy - 8), (cx + 24, hy - 20), 12)
        p.poly(pts, fill=col)
    if b == "side":
        pts = bezier((cx - 24, hy - 20), (cx - 70, hy - 10), (cx - 62, hy + 60), (cx - 44, hy + 82), 16)
        pts += bezier((cx - 44, hy + 82), (cx - 48, hy + 40), (cx - 40, hy + 10), (cx - 28, hy - 4), 12)
        p.poly(pts, fill=col)
    if b == "bun":
        p.ellipse(cx, hy - 42, 16, 14, fill=col)
    if b == "buns":
        for s in (-1, 1):
            p.ellipse(cx + s * 27, hy - 36, 13, 13, fill=col)
    if b == "updo":
        p.ellipse(cx, hy - 38, 34, 20, fill=col)
        p.ellipse(cx + 4, hy - 52, 18, 12, fill=col)
    if b == "spiky":
        for i in range(7):
            a = math.radians(200 + i * 23)
            x, y = cx + math.cos(a) * 36, hy - 6 + math.sin(a) * 34
            tip = (cx + math.cos(a) * 52, hy - 6 + math.sin(a) * 50)
            p.poly([(x - 9 * math.sin(a), y + 9 * math.cos(a)), tip, (x + 9 * math.sin(a), y - 9 * math.cos(a))], fill=col)


def hair_back_details(p, g, cx, hy):
    """Ties and bands that sit on the back hair."""
    b = g.back
    tie = g.color2 if g.outfit not in ("idol",) else C("#ffffff")
    if b == "twin":
        for s in (-1, 1):
            p.ellipse(cx + s * 34, hy - 22, 5.5, 5.5, fill=light(g.color, 0.1), line=INK, lw=0.9)
    if b == "twin_low":
        for s in (-1, 1):
            p.ellipse(cx + s * 30, hy + 12, 4.5, 4.5, fill=C("#ff6a6a"), line=INK, lw=0.9)
    if b == "pony":
        p.ellipse(cx + 30, hy - 30, 5, 5, fill=light(g.color, 0.1), line=INK, lw=0.9)
    if b == "side":
        p.ellipse(cx - 30, hy - 14, 5, 5, fill=light(g.color, 0.1), line=INK, lw=0.9)


def fringe_mask(p, g, cx, hy):
    m = p.mask()
    f = g.fringe
    top = hy - 70
    if f in ("zig", "short", "messy"):
        base_y = hy - 14 if f == "zig" else hy - 20
        n = 6
        pts = [(cx - 50, top), (cx - 50, hy + 30), (cx - 34, hy + 30), (cx - 34, base_y + 4)]
        for i in range(n + 1):
            x = cx - 30 + 60 * i / n
            yy = base_y + (8 if i % 2 == 0 else -2) + (3 if f == "messy" and i % 3 == 1 else 0)
            pts.append((x, yy))
        pts += [(cx + 34, base_y + 4), (cx + 34, hy + 30), (cx + 50, hy + 30), (cx + 50, top)]
        m.poly(pts, fill=255)
    elif f in ("straight", "heavy", "bowl"):
        y = hy - 12 if f == "straight" else (hy - 8 if f == "heavy" else hy - 10)
        pts = [(cx - 50, top), (cx - 50, hy + 34), (cx - 33, hy + 34), (cx - 33, y), (cx + 33, y), (cx + 33, hy + 34),
               (cx + 50, hy + 34), (cx + 50, top)]
        if f == "bowl":
            pts = [(cx - 50, top), (cx - 50, hy - 3), (cx + 50, hy - 3), (cx + 50, top)]
        m.poly(pts, fill=255)
    elif f == "side":
        pts = [(cx - 50, top), (cx - 50, hy + 30), (cx - 34, hy + 30), (cx - 32, hy - 6)]
        pts += bezier((cx - 32, hy - 6), (cx - 10, hy - 10), (cx + 14, hy - 22), (cx + 32, hy - 30), 12)
        pts += [(cx + 34, hy - 6), (cx + 36, hy + 24), (cx + 50, hy + 24), (cx + 50, top)]
        m.poly(pts, fill=255)
    elif f in ("parted", "parted_old"):
        pts = [(cx - 50, top), (cx - 50, hy + 28), (cx - 33, hy + 28), (cx - 33, hy - 2)]
        pts += bezier((cx - 33, hy - 2), (cx - 24, hy - 26), (cx - 8, hy - 30), (cx, hy - 33), 10)
        pts += bezier((cx, hy - 33), (cx + 8, hy - 30), (cx + 24, hy - 26), (cx + 33, hy - 2), 10)
        pts += [(cx + 33, hy + 28), (cx + 50, hy + 28), (cx + 50, top)]
        m.poly(pts, fill=255)
    elif f == "curls":
        pts = [(cx - 50, top), (cx - 50, hy - 4)]
        for i in range(7):
            x = cx - 34 + 68 * i / 6
            pts.append((x, hy - 16 + (6 if i % 2 else 0)))
        pts += [(cx + 50, hy - 4), (cx + 50, top)]
        m.poly(pts, fill=255)
    elif f == "kerchief":
        m.rect(cx - 50, top, cx + 50, hy - 16, fill=255)
    return m


def hair_front(p, g, cx, hy):
    col = g.hair
    L = p.layer()
    L.ellipse(cx, hy - 6, 37, 35, fill=col)
    # side locks
    if g.fringe not in ("bowl", "curls", "kerchief"):
        for s in (-1, 1):
            pts = [(cx + s * 36, hy - 14), (cx + s * 37, hy + 14), (cx + s * 33, hy + 30), (cx + s * 27, hy + 24),
                   (cx + s * 27, hy - 6)]
            L.poly(pts, fill=col)
    if g.fringe == "curls":
        for i in range(9):
            a = math.radians(190 + i * 20)
            L.ellipse(cx + math.cos(a) * 34, hy - 6 + math.sin(a) * 30, 10, 10, fill=col)
    m = fringe_mask(p, g, cx, hy)
    L.clip(m)
    # the shiny band
    band = p.layer()
    band.arc(cx, hy - 8, 27, 22, 210, 330, alpha(light(col, 0.4), 170), 2.6)
    band.clip(m)
    hm = p.mask()
    hm.ellipse(cx, hy - 6, 37, 35, fill=255)
    band.clip(hm)
    L.paste(band)
    L.outline(INK, 1.1)
    p.paste(L)


def braids_front(p, g, cx, hy):
    if g.back == "braids":
        sides = (-1, 1)
    elif g.back == "braid_one":
        sides = (1,)
    else:
        return
    def fn(L):
        for s in sides:
            for i in range(6):
                L.ellipse(cx + s * (28 + i * 0.6), hy + 22 + i * 10, 6.2 - i * 0.25, 6.5, fill=g.hair)
    part(p, fn, 1.0)
    for s in sides:
        for i in range(6):
            p.arc(cx + s * (28 + i * 0.6), hy + 22 + i * 10, 4, 4, 200, 300, light(g.hair, 0.35), 0.9)
        p.ellipse(cx + s * 31.5, hy + 82, 4, 3.2, fill=C("#ff7a8a"), line=INK, lw=0.8)


# ----------------------------------------------------------------------------------------------
# Body

def torso_pts(cx, top=104, waist=RIM_Y + 8, sh=25):
    pts = bezier((cx - 8, top), (cx - 14, top + 2), (cx - sh, top + 4), (cx - sh - 2, top + 16), 8)
    pts += bezier((cx - sh - 2, top + 16), (cx - sh, top + 36), (cx - 19, waist - 20), (cx - 18, waist), 8)
    pts += [(cx + 18, waist)]
    pts += bezier((cx + 18, waist), (cx + 19, waist - 20), (cx + sh, top + 36), (cx + sh + 2, top + 16), 8)
    pts += bezier((cx + sh + 2, top + 16), (cx + sh, top + 4), (cx + 14, top + 2), (cx + 8, top), 8)
    return pts


def draw_torso(p, g, cx):
    o, col, c2 = g.outfit, g.color, g.color2
    ty = 106
    if o in ("gown", "tank", "goddess"):
        # bare shoulders: skin torso first
        def skin_fn(L):
            L.poly(torso_pts(cx, ty), fill=g.skin)
        part(p, skin_fn, 1.1)

    def fn(L):
        if o == "gown":
            pts = [(cx - 24, ty + 22)] + bezier((cx - 24, ty + 22), (cx - 12, ty + 14), (cx - 4, ty + 24), (cx, ty + 22), 6)
            pts += bezier((cx, ty + 22), (cx + 4, ty + 24), (cx + 12, ty + 14), (cx + 24, ty + 22), 6)
            pts += [(cx + 20, RIM_Y + 8), (cx - 20, RIM_Y + 8)]
            L.poly(pts, fill=col)
        elif o == "tank":
            L.poly([(cx - 20, ty + 12), (cx - 10, ty + 18), (cx, ty + 20), (cx + 10, ty + 18), (cx + 20, ty + 12),
                    (cx + 22, RIM_Y + 8), (cx - 22, RIM_Y + 8)], fill=col)
            for s in (-1, 1):
                L.line([(cx + s * 17, ty + 14), (cx + s * 15, ty + 3)], col, 3)
        elif o == "goddess":
            L.poly([(cx - 22, ty + 14), (cx, ty + 24), (cx + 22, ty + 14), (cx + 22, RIM_Y + 8), (cx - 22, RIM_Y + 8)], fill=col)
            L.poly([(cx + 8, ty - 1), (cx + 27, ty + 12), (cx + 22, ty + 26), (cx + 4, ty + 22)], fill=col)
        else:
            L.poly(torso_pts(cx, ty), fill=col)
    part(p, fn, 1.1)
    # details
    if o == "cardigan":
        p.poly([(cx - 10, ty + 1), (cx + 10, ty + 1), (cx + 3, ty + 50), (cx - 3, ty + 50)], fill=C("#ffffff"), line=INK, lw=0.8)
        for i in range(3):
            p.ellipse(cx + 7, ty + 28 + i * 12, 1.8, 1.8, fill=light(col, 0.7), line=INK, lw=0.6)
        p.line([(cx - 5, ty + 12), (cx - 5, ty + 40)], dark(col, 0.1), 0.6)
    elif o == "stripes":
        for i in range(-3, 4):
            p.line([(cx + i * 7, ty + 4), (cx + i * 6.6, RIM_Y + 6)], (255, 255, 255, 200), 2.6, caps=False)
        p.rect(cx + 6, ty + 20, cx + 18, ty + 27, fill=C("#ffffff"), line=INK, lw=0.6, r=1)
        p.line([(cx + 8, ty + 23.5), (cx + 16, ty + 23.5)], C("#ff8a3a"), 0.9)
        p.poly([(cx - 7, ty), (cx, ty + 10), (cx + 7, ty)], fill=C("#ffffff"), line=INK, lw=0.7)
    elif o == "apron":
        p.poly([(cx - 8, ty), (cx, ty + 12), (cx + 8, ty)], fill=c2, line=INK, lw=0.7)
        p.rect(cx - 15, ty + 20, cx + 15, RIM_Y + 8, fill=light(col, 0.05), line=INK, lw=0.9, r=4)
        for s in (-1, 1):
            p.line([(cx + s * 13, ty + 21), (cx + s * 20, ty + 4)], col, 3.2)
            p.line([(cx + s * 13, ty + 21), (cx + s * 20, ty + 4)], INK, 0.6)
        p.rect(cx - 7, ty + 34, cx + 7, ty + 44, fill=light(col, 0.25), line=INK, lw=0.7, r=2)
        icons.draw(p, g.motif, cx, ty + 27, 9, light(col, 0.45))
    elif o == "dress":
        p.poly([(cx - 12, ty + 2)] + bezier((cx - 12, ty + 2), (cx - 6, ty + 14), (cx + 6, ty + 14), (cx + 12, ty + 2), 8),
               fill=C("#ffffff"), line=INK, lw=0.8)
        for i in range(7):
            p.ellipse(cx - 12 + i * 4, ty + 8 + abs(3 - i) * -1.0 + 3, 2.4, 2.4, fill=C("#ffffff"), line=INK, lw=0.5)
        for (dx, dy) in ((-12, 30), (8, 40), (-4, 52), (14, 24), (-16, 50)):
            icons.draw(p, "flower" if g.motif != "crown" else "heart", cx + dx, ty + dy, 6, light(col, 0.55))
    elif o == "knit":
        for y in (ty + 24, ty + 30):
            pts = [(cx - 24 + i * 4, y + (2 if i % 2 else -2)) for i in range(13)]
            p.line(pts, C("#6f9fe0"), 1.3)
        for i in range(5):
            icons.draw(p, "snowflake", cx - 16 + i * 8, ty + 40, 5, C("#8fb8f0"))
        p.rect(cx - 10, ty - 1, cx + 10, ty + 6, fill=light(col, 0.3), line=INK, lw=0.8, r=3)
    elif o == "tank":
        icons.draw(p, g.motif, cx, ty + 38, 12, light(col, 0.5))
        p.line([(cx - 4, ty + 19), (cx + 4, ty + 19)], dark(g.skin, 0.1), 0.5)
    elif o == "gown":
        for i in range(10):
            p.ellipse(cx - 14 + (i * 7) % 30, ty + 34 + (i * 11) % 30, 1.0, 1.0, fill=(255, 255, 255, 200))
        p.ellipse(cx, ty + 24, 2.2, 2.2, fill=C("#fff2a8"), line=INK, lw=0.5)
    elif o == "kimono":
        p.poly([(cx - 9, ty), (cx + 4, ty + 30), (cx + 12, ty + 30), (cx - 1, ty)], fill=C("#ffffff"))
        p.poly([(cx + 9, ty), (cx - 4, ty + 30), (cx + 4, ty + 30), (cx + 14, ty + 4)], fill=light(col, 0.2))
        p.line([(cx + 9, ty), (cx - 4, ty + 30)], INK, 0.8)
        p.rect(cx - 22, ty + 34, cx + 22, ty + 48, fill=c2, line=INK, lw=0.9)
        p.line([(cx - 22, ty + 41), (cx + 22, ty + 41)], dark(c2, 0.2), 0.8, caps=False)
        icons.draw(p, "flower", cx - 10, ty + 58, 8, light(col, 0.5))
        icons.draw(p, "flower", cx + 12, ty + 60, 6, light(col, 0.55))
    elif o == "robe":
        p.poly([(cx - 12, ty), (cx, ty + 16), (cx + 12, ty)], fill=C("#ffe9a8"), line=INK, lw=0.7)
        for (dx, dy) in ((-14, 26), (10, 34), (-6, 46), (16, 52), (-18, 56)):
            p.poly(star_pts(cx + dx, ty + dy, 2.8, 0.45), fill=C("#fff2a8"))
        p.ellipse(cx, ty + 18, 2.8, 2.8, fill=C("#c8b8ff"), line=INK, lw=0.6)
    elif o == "suit":
        p.poly([(cx - 9, ty), (cx + 9, ty), (cx + 4, ty + 38), (cx - 4, ty + 38)], fill=C("#ffffff"), line=INK, lw=0.7)
        p.poly([(cx - 2.5, ty + 6), (cx + 2.5, ty + 6), (cx + 3.5, ty + 28), (cx, ty + 32), (cx - 3.5, ty + 28)], fill=C("#d04a6a"), line=INK, lw=0.6)
        for s in (-1, 1):
            p.poly([(cx + s * 9, ty), (cx + s * 15, ty + 16), (cx + s * 9, ty + 20), (cx + s * 4, ty + 38)], fill=dark(col, 0.12), line=INK, lw=0.7)
        p.ellipse(cx + 10, ty + 44, 1.6, 1.6, fill=C("#ffd86a"))
    elif o == "overalls":
        p.poly(torso_pts(cx, ty), fill=None)
        # checked shirt visible at the top
        for i in range(-3, 4):
            p.line([(cx + i * 6, ty + 2), (cx + i * 6, ty + 22)], (255, 255, 255, 120), 1.4, caps=False)
        p.line([(cx - 22, ty + 12), (cx + 22, ty + 12)], (255, 255, 255, 120), 1.4, caps=False)
        p.rect(cx - 14, ty + 22, cx + 14, RIM_Y + 8, fill=C("#7aa8d8"), line=INK, lw=0.9, r=3)
        for s in (-1, 1):
            p.line([(cx + s * 12, ty + 24), (cx + s * 18, ty + 4)], C("#7aa8d8"), 3.2)
            p.line([(cx + s * 12, ty + 24), (cx + s * 18, ty + 4)], INK, 0.6)
            p.ellipse(cx + s * 11, ty + 26, 2, 2, fill=C("#ffd86a"), line=INK, lw=0.5)
        p.rect(cx - 6, ty + 32, cx + 6, ty + 40, fill=light(C("#7aa8d8"), 0.25), line=INK, lw=0.6, r=1.5)
    elif o == "chef":
        for s in (-1, 1):
            for i in range(3):
                p.ellipse(cx + s * 7, ty + 24 + i * 11, 1.8, 1.8, fill=C("#d8d8e0"), line=INK, lw=0.5)
        p.poly([(cx - 12, ty + 1), (cx + 12, ty + 1), (cx, ty + 14)], fill=c2, line=INK, lw=0.8)
        p.line([(cx - 1, ty + 22), (cx - 1, RIM_Y + 6)], C("#e0e0ea"), 0.7)
    elif o == "nurse":
        for s in (-1, 1):
            p.poly([(cx, ty + 2), (cx + s * 14, ty + 1), (cx + s * 11, ty + 12)], fill=c2, line=INK, lw=0.7)
        p.line([(cx, ty + 4), (cx, RIM_Y + 6)], C("#e8e8f0"), 0.8)
        p.rect(cx + 6, ty + 28, cx + 17, ty + 38, fill=C("#ffffff"), line=INK, lw=0.6, r=1.5)
        icons.draw(p, "cross", cx + 11.5, ty + 33, 6, c2)
    elif o == "sport":
        p.line([(cx, ty + 4), (cx, RIM_Y + 6)], INK, 0.8)
        for s in (-1, 1):
            p.line([(cx + s * 23, ty + 16), (cx + s * 19, RIM_Y + 4)], C("#ffffff"), 2.2, caps=False)
        p.rect(cx - 9, ty - 1, cx + 9, ty + 8, fill=C("#ffffff"), line=INK, lw=0.8, r=2)
        p.ellipse(cx, ty + 16, 1.8, 2.4, fill=C("#d8d8e0"), line=INK, lw=0.5)
    elif o == "jersey":
        p.poly([(cx - 8, ty), (cx, ty + 9), (cx + 8, ty)], fill=C("#ffffff"), line=INK, lw=0.7)
        p.text(cx, ty + 32, "1", 20, fill="#ffffff", stroke=INK, sw=0.8)
        for s in (-1, 1):
            p.line([(cx + s * 24, ty + 14), (cx + s * 26, ty + 22)], C("#ffffff"), 2, caps=False)
    elif o == "parka":
        p.line([(cx, ty + 4), (cx, RIM_Y + 6)], INK, 0.8)
        p.rect(cx - 16, ty - 4, cx + 16, ty + 8, fill=C("#fff6e8"), line=INK, lw=0.8, r=6)
        for s in (-1, 1):
            p.rect(cx + s * 11 - 5, ty + 34, cx + s * 11 + 5, ty + 44, fill=dark(col, 0.08), line=INK, lw=0.6, r=1.5)
    elif o == "firecoat":
        for y in (ty + 30, ty + 46):
            p.rect(cx - 24, y, cx + 24, y + 4, fill=C("#fff36a"))
            p.rect(cx - 24, y + 1.3, cx + 24, y + 2.7, fill=C("#e8e8e8"))
        p.line([(cx, ty + 2), (cx, RIM_Y + 6)], INK, 0.8)
        p.rect(cx - 10, ty - 2, cx + 10, ty + 6, fill=dark(col, 0.15), line=INK, lw=0.8, r=2)
    elif o == "jacket":
        p.poly([(cx - 11, ty), (cx + 11, ty), (cx + 9, RIM_Y + 8), (cx - 9, RIM_Y + 8)], fill=C("#ffffff"), line=INK, lw=0.7)
        icons.draw(p, "note", cx, ty + 30, 10, c2)
        for s in (-1, 1):
            p.line([(cx + s * 11, ty), (cx + s * 9, RIM_Y + 6)], c2, 1.6)
    elif o == "hoodie":
        p.ellipse(cx, ty + 2, 20, 8, fill=dark(col, 0.1), line=INK, lw=0.8)
        for s in (-1, 1):
            p.line([(cx + s * 5, ty + 6), (cx + s * 6, ty + 24)], C("#ffffff"), 1.2)
            p.ellipse(cx + s * 6, ty + 25, 1.3, 1.3, fill=C("#ffffff"))
        p.rect(cx - 13, ty + 38, cx + 13, ty + 50, fill=dark(col, 0.08), line=INK, lw=0.7, r=4)
        icons.draw(p, "bolt", cx, ty + 31, 9, C("#c89aff"))
    elif o == "leather":
        p.poly([(cx - 10, ty), (cx + 10, ty), (cx + 8, RIM_Y + 8), (cx - 8, RIM_Y + 8)], fill=c2, line=INK, lw=0.7)
        p.poly(star_pts(cx, ty + 28, 6, 0.45), fill=C("#ffe36a"), line=INK, lw=0.6)
        for s in (-1, 1):
            p.poly([(cx + s * 10, ty), (cx + s * 16, ty + 18), (cx + s * 9, ty + 22)], fill=light(col, 0.15), line=INK, lw=0.7)
            for i in range(3):
                p.ellipse(cx + s * 18, ty + 28 + i * 8, 1.3, 1.3, fill=C("#e8e8f0"))
    elif o == "sequin":
        for i in range(26):
            x = cx - 20 + (i * 7.3) % 40
            y = ty + 10 + (i * 5.1) % 50
            p.ellipse(x, y, 1.1, 1.1, fill=(255, 255, 255, 210))
        p.poly([(cx - 10, ty), (cx, ty + 16), (cx + 10, ty)], fill=g.skin, line=INK, lw=0.7)
        p.poly(star_pts(cx, ty + 20, 4, 0.45), fill=C("#fff2a8"), line=INK, lw=0.5)
    elif o == "idol":
        for i in range(9):
            p.ellipse(cx - 20 + i * 5, RIM_Y - 4, 3.2, 3.2, fill=C("#ffffff"), line=INK, lw=0.5)
        icons.draw(p, "ribbon", cx, ty + 16, 18, C("#ff5aa0"))
        for (dx, dy) in ((-14, 36), (14, 40), (0, 48)):
            icons.draw(p, "star", cx + dx, ty + dy, 6, C("#fff2a8"))
    elif o == "coat":
        for s in (-1, 1):
            p.poly([(cx + s * 2, ty + 2), (cx + s * 20, ty + 2), (cx + s * 14, ty + 22)], fill=light(col, 0.2), line=INK, lw=0.7)
        p.rect(cx - 23, ty + 36, cx + 23, ty + 42, fill=dark(col, 0.2))
        p.rect(cx - 3, ty + 35, cx + 3, ty + 43, fill=C("#ffd86a"), line=INK, lw=0.5)
        for i in range(2):
            p.ellipse(cx + 8, ty + 26 + i * 22, 1.6, 1.6, fill=dark(col, 0.35))
    elif o == "goddess":
        p.line([(cx - 22, ty + 14), (cx, ty + 24), (cx + 22, ty + 14)], c2, 1.8)
        p.ellipse(cx, ty + 26, 3.2, 3.2, fill=C("#b8a8ff"), line=INK, lw=0.6)
        for i in range(6):
            p.line([(cx - 15 + i * 6, ty + 34), (cx - 16 + i * 6.3, RIM_Y + 6)], dark(col, 0.06), 0.7)
    elif o == "tracksuit":
        p.line([(cx, ty + 2), (cx, RIM_Y + 6)], INK, 0.8)
        for s in (-1, 1):
            p.line([(cx + s * 23, ty + 14), (cx + s * 19, RIM_Y + 4)], C("#ffffff"), 1.8, caps=False)
        p.rect(cx - 8, ty - 1, cx + 8, ty + 6, fill=dark(col, 0.1), line=INK, lw=0.7, r=2)
    elif o == "cardigan_plain":
        p.poly([(cx - 9, ty + 1), (cx + 9, ty + 1), (cx + 3, ty + 50), (cx - 3, ty + 50)], fill=C("#f0ece0"), line=INK, lw=0.8)
        for i in range(3):
            p.ellipse(cx + 7, ty + 28 + i * 12, 1.8, 1.8, fill=dark(col, 0.3))
    elif o == "tee":
        p.ellipse(cx, ty + 1, 9, 4, fill=g.skin, line=INK, lw=0.7)
        p.text(cx, ty + 34, "?", 16, fill=light(col, 0.6), stroke=dark(col, 0.3), sw=0.6)
    elif o == "cardigan_old":
        p.poly([(cx - 10, ty + 1), (cx + 10, ty + 1), (cx + 3, ty + 50), (cx - 3, ty + 50)], fill=C("#fff6ea"), line=INK, lw=0.8)
        p.ellipse(cx - 10, ty + 20, 3.2, 3.2, fill=C("#ffd86a"), line=INK, lw=0.6)
        for i in range(3):
            p.ellipse(cx + 7, ty + 28 + i * 12, 1.8, 1.8, fill=light(col, 0.6), line=INK, lw=0.6)
    elif o == "shawl":
        p.poly([(cx - 26, ty + 10), (cx + 26, ty + 10), (cx, ty + 46)], fill=light(col, 0.15), line=INK, lw=0.9)
        for i in range(7):
            p.line([(cx - 18 + i * 6, ty + 14), (cx - 18 + i * 6 + (3 if i < 3 else -3), ty + 24)], dark(col, 0.1), 0.6)
    elif o == "apron_old":
        p.rect(cx - 15, ty + 18, cx + 15, RIM_Y + 8, fill=c2, line=INK, lw=0.9, r=4)
        for i in range(4):
            icons.draw(p, "flower", cx - 9 + (i % 2) * 16, ty + 28 + (i // 2) * 14, 6, light(C("#ff9ab0"), 0.2))


def draw_arms(p, g, cx):
    o = g.outfit
    long_sleeve = o in ("cardigan", "knit", "robe", "suit", "chef", "sport", "parka", "firecoat", "jacket", "hoodie",
                        "leather", "coat", "tracksuit", "cardigan_plain", "cardigan_old", "shawl", "kimono")
    bare = o in ("tank", "gown", "goddess")
    sleeve = g.color if not (o == "overalls") else C("#ff8a7a")
    if o in ("shawl",):
        sleeve = C("#d8c8e0")
    if o == "apron" or o == "apron_old":
        sleeve = g.color2 if o == "apron" else C("#a8b8c8")
    hand_y = RIM_Y + 1.8

    def fn(L):
        for s in (-1, 1):
            sh = (cx + s * 24, 116)
            el = (cx + s * 30, 143)
            hd = (cx + s * 20, hand_y - 3)
            if bare:
                L.line([sh, el, hd], g.skin, 9.5)
            else:
                L.line([sh, el], sleeve, 12)
                L.line([el, hd], sleeve if long_sleeve else g.skin, 10 if long_sleeve else 9)
    part(p, fn, 1.05)
    if o in ("kimono",):
        for s in (-1, 1):
            p.poly([(cx + s * 24, 120), (cx + s * 36, 138), (cx + s * 34, 156), (cx + s * 26, 150)], fill=g.color, line=INK, lw=0.9)
    if g.outfit == "goddess":
        for s in (-1, 1):
            p.ellipse(cx + s * 27.5, 138, 4.2, 2.2, fill=C("#ffd86a"), line=INK, lw=0.6)


def draw_hands(p, g, cx):
    hand_y = RIM_Y + 1.8
    if "gloves" in g.acc:
        def fn(L):
            for s in (-1, 1):
                L.ellipse(cx + s * 20, hand_y - 2, 8.5, 7.5, fill=C("#ff4a5a"))
                L.rect(cx + s * 20 - 6, hand_y - 12, cx + s * 20 + 6, hand_y - 6, fill=C("#ffffff"))
        part(p, fn, 1.0)
        for s in (-1, 1):
            p.ellipse(cx + s * 20 - 2, hand_y - 4.5, 3, 2, fill=(255, 255, 255, 160))
        return

    def fn(L):
        for s in (-1, 1):
            L.ellipse(cx + s * 20, hand_y, 5.6, 4.6, fill=g.skin)
    part(p, fn, 1.0)
    for s in (-1, 1):
        for i in range(3):
            p.line([(cx + s * 20 - 2.5 + i * 2.5, hand_y + 1.5), (cx + s * 20 - 2.5 + i * 2.5, hand_y + 3.6)], dark(g.skin, 0.25), 0.5)


def draw_head(p, g, cx, hy):
    def neck(L):
        L.rect(cx - 7, hy + 20, cx + 7, 110, fill=g.skin, r=3)
    part(p, neck, 1.0)
    p.ellipse(cx, hy + 30, 7, 3, fill=dark(g.skin, 0.1))

    def head(L):
        for s in (-1, 1):
            L.ellipse(cx + s * 32, hy + 6, 5, 7, fill=g.skin)
        L.ellipse(cx, hy + 1, HEAD_RX, HEAD_RY, fill=g.skin)
        L.ellipse(cx, hy + 10, HEAD_RX - 3, HEAD_RY - 6, fill=g.skin)
    part(p, head, 1.15)
    if g.blush:
        for s in (-1, 1):
            p.ellipse(cx + s * 21, hy + 15, 6.5, 3.6, fill=(255, 140, 160, 110))
            for i in range(3):
                p.line([(cx + s * 21 - 3 + i * 2.4, hy + 13.5), (cx + s * 21 - 4 + i * 2.4, hy + 16.5)], (255, 110, 140, 150), 0.5)
    p.ellipse(cx, hy + 14, 1.0, 0.8, fill=dark(g.skin, 0.22))


# ----------------------------------------------------------------------------------------------
# Accessories

def accessories(p, g, cx, hy):
    for a in g.acc:
        fn = ACCS.get(a)
        if fn:
            fn(p, g, cx, hy)


def acc_hairpin_heart(p, g, cx, hy):
    icons.draw(p, "heart", cx + 24, hy - 22, 11, "#ff7aa0")


def acc_visor(p, g, cx, hy):
    def fn(L):
        L.poly(circle_pts(cx, hy - 18, 36, 22, 24, 180, 360), fill=g.color)
        L.ellipse(cx, hy - 16, 40, 6, fill=dark(g.color, 0.1))
    part(p, fn, 1.0)
    p.rect(cx - 8, hy - 34, cx + 8, hy - 24, fill=C("#ffffff"), line=INK, lw=0.6, r=2)
    icons.draw(p, "star", cx, hy - 29, 7, "#ff9a3c")


def acc_glasses_round(p, g, cx, hy):
    for s in (-1, 1):
        p.ellipse(cx + s * EYE_DX, EYE_Y + 1, 10, 10, fill=None, line=C("#8a5a3a"), lw=1.4)
        p.ellipse(cx + s * EYE_DX, EYE_Y + 1, 8.6, 8.6, fill=(200, 230, 255, 40))
    p.arc(cx, EYE_Y - 1, 4, 3, 200, 340, C("#8a5a3a"), 1.2)


def acc_glasses_sharp(p, g, cx, hy):
    for s in (-1, 1):
        x = cx + s * EYE_DX
        p.rect(x - 10, EYE_Y - 6, x + 10, EYE_Y + 8, fill=(200, 230, 255, 40), line=None)
        p.line([(x - 10, EYE_Y - 6), (x + 10, EYE_Y - 6)], C("#3a3a5a"), 1.6)
        p.line([(x - 10, EYE_Y - 6), (x - 9, EYE_Y + 6), (x + 9, EYE_Y + 6), (x + 10, EYE_Y - 6)], C("#3a3a5a"), 0.7)
    p.line([(cx - 3.5, EYE_Y - 5), (cx + 3.5, EYE_Y - 5)], C("#3a3a5a"), 1.2)


def acc_glasses_thick(p, g, cx, hy):
    for s in (-1, 1):
        p.ellipse(cx + s * EYE_DX, EYE_Y + 1, 10.5, 10, fill=(230, 240, 255, 120), line=C("#3a3040"), lw=2.4)
        p.arc(cx + s * EYE_DX - 3, EYE_Y - 2, 5, 4, 200, 260, (255, 255, 255, 220), 1.3)
    p.line([(cx - 3.5, EYE_Y), (cx + 3.5, EYE_Y)], C("#3a3040"), 2)


def acc_glasses_granny(p, g, cx, hy):
    for s in (-1, 1):
        p.ellipse(cx + s * EYE_DX, EYE_Y + 2, 9, 7.5, fill=(230, 240, 255, 70), line=C("#c8a050"), lw=1.2)
    p.arc(cx, EYE_Y, 4, 3, 200, 340, C("#c8a050"), 1.1)
    p.line([(cx - 22, EYE_Y + 3), (cx - 30, EYE_Y + 20)], C("#c8a050"), 0.6)


def acc_beret(p, g, cx, hy):
    def fn(L):
        L.poly(rot_pts(circle_pts(cx - 6, hy - 30, 32, 12, 30), cx - 6, hy - 30, -12), fill=dark(g.color, 0.15))
        L.ellipse(cx + 4, hy - 44, 3, 3, fill=dark(g.color, 0.15))
    part(p, fn, 1.0)
    icons.draw(p, "heart", cx - 20, hy - 30, 7, "#ff9ab0")


def acc_sunhat(p, g, cx, hy):
    def fn(L):
        L.ellipse(cx, hy - 28, 50, 12, fill=C("#fff1c8"))
        L.poly(circle_pts(cx, hy - 30, 30, 22, 24, 180, 360), fill=C("#fff1c8"))
    part(p, fn, 1.1)
    p.rect(cx - 29, hy - 36, cx + 29, hy - 30, fill=C("#6ab8f0"))
    icons.draw(p, "flower", cx + 22, hy - 36, 11, "#ff9ab0")
    p.arc(cx, hy - 28, 44, 8, 20, 160, C("#f0dca0"), 0.8)


def acc_knit_hat(p, g, cx, hy):
    def fn(L):
        L.poly(circle_pts(cx, hy - 22, 38, 30, 24, 180, 360), fill=C("#ffffff"))
        L.rect(cx - 39, hy - 26, cx + 39, hy - 14, fill=C("#8fb8f0"), r=5)
        L.ellipse(cx, hy - 54, 8, 8, fill=C("#ffffff"))
    part(p, fn, 1.0)
    for i in range(7):
        p.line([(cx - 30 + i * 10, hy - 24), (cx - 30 + i * 10, hy - 16)], C("#ffffff"), 1.2)
    icons.draw(p, "snowflake", cx, hy - 38, 10, "#8fb8f0")


def acc_hibiscus(p, g, cx, hy):
    icons.draw(p, "flower", cx - 28, hy - 18, 20, "#ff6a8a")


def acc_feather(p, g, cx, hy):
    def fn(L):
        pts = bezier((cx - 30, hy - 26), (cx - 44, hy - 56), (cx - 30, hy - 70), (cx - 22, hy - 64), 12)
        pts += bezier((cx - 22, hy - 64), (cx - 22, hy - 46), (cx - 24, hy - 36), (cx - 26, hy - 26), 8)
        L.poly(pts, fill=C("#fff0f6"))
    part(p, fn, 1.0)
    p.line(bezier((cx - 28, hy - 26), (cx - 32, hy - 46), (cx - 28, hy - 58), (cx - 24, hy - 62), 10), C("#e0a0c0"), 0.7)
    p.ellipse(cx - 27, hy - 24, 4, 4, fill=C("#ffd86a"), line=INK, lw=0.7)
    for i in range(4):
        p.ellipse(cx - 22 + i * 7, hy - 30 - i * 1.5, 1.8, 1.8, fill=C("#ffffff"), line=INK, lw=0.4)


def acc_hairstick(p, g, cx, hy):
    p.line([(cx - 20, hy - 30), (cx + 26, hy - 54)], INK, 3.0)
    p.line([(cx - 20, hy - 30), (cx + 26, hy - 54)], C("#ffd86a"), 1.6)
    p.ellipse(cx + 27, hy - 55, 3.4, 3.4, fill=C("#ff6a8a"), line=INK, lw=0.7)
    for i in range(3):
        p.ellipse(cx + 28, hy - 46 + i * 4, 1.4, 1.4, fill=C("#ffffff"), line=INK, lw=0.4)


def acc_circlet_moon(p, g, cx, hy):
    p.arc(cx, hy - 4, 33, 20, 200, 340, INK, 2.8)
    p.arc(cx, hy - 4, 33, 20, 200, 340, C("#ffd86a"), 1.5)
    icons.draw(p, "moon", cx, hy - 26, 9, "#fff2a8")


def acc_veil(p, g, cx, hy):
    pass  # drawn with the back hair


def acc_crown_small(p, g, cx, hy):
    icons.draw(p, "crown", cx + 4, hy - 42, 20, "#ffd86a")


def acc_bow_back(p, g, cx, hy):
    icons.draw(p, "ribbon", cx - 28, hy - 28, 20, "#ff6a9a")


def acc_strawhat(p, g, cx, hy):
    def fn(L):
        L.ellipse(cx, hy - 28, 48, 11, fill=C("#f8d878"))
        L.poly(circle_pts(cx, hy - 30, 28, 22, 24, 180, 360), fill=C("#f8d878"))
    part(p, fn, 1.1)
    p.rect(cx - 27, hy - 37, cx + 27, hy - 31, fill=C("#ff6a6a"))
    for i in range(5):
        p.arc(cx, hy - 28, 42 - i * 2, 7.5 - i * 0.4, 20, 160, C("#e8b850"), 0.6)


def acc_chefhat(p, g, cx, hy):
    def fn(L):
        L.rect(cx - 26, hy - 40, cx + 26, hy - 26, fill=C("#ffffff"), r=3)
        for dx, dy, r in ((-15, -48, 12.5), (0, -53, 14), (15, -48, 12.5)):
            L.ellipse(cx + dx, hy + dy, r, r * 0.9, fill=C("#ffffff"))
    part(p, fn, 1.0)
    p.line([(cx - 22, hy - 38), (cx + 22, hy - 38)], C("#e0e0ea"), 0.7)


def acc_kanzashi(p, g, cx, hy):
    icons.draw(p, "flower", cx + 26, hy - 38, 16, "#ff9ab8")
    for i in range(3):
        p.line([(cx + 30 + i * 3, hy - 32), (cx + 31 + i * 3, hy - 20 + i * 2)], C("#ffd86a"), 0.8)
        p.ellipse(cx + 31 + i * 3, hy - 19 + i * 2, 1.6, 1.6, fill=C("#ff6a8a"), line=INK, lw=0.4)


def acc_flowercrown(p, g, cx, hy):
    cols = ["#ff9ab8", "#fff07a", "#ffffff", "#c8a8ff", "#ff9ab8", "#fff07a", "#ffffff"]
    for i in range(7):
        a = math.radians(200 + i * 23.3)
        icons.draw(p, "flower", cx + math.cos(a) * 33, hy - 8 + math.sin(a) * 26, 10, cols[i])
    for i in range(6):
        a = math.radians(211 + i * 23.3)
        icons.draw(p, "leaf", cx + math.cos(a) * 33, hy - 8 + math.sin(a) * 26, 6, "#7fd47f")


def acc_headband(p, g, cx, hy):
    p.arc(cx, hy - 8, 36, 26, 190, 350, INK, 6)
    p.arc(cx, hy - 8, 36, 26, 190, 350, C("#ffffff"), 4.2)
    p.arc(cx, hy - 8, 36, 26, 190, 350, C("#ff6a4a"), 1.0)


def acc_sweatband(p, g, cx, hy):
    p.arc(cx, hy + 2, 34, 26, 200, 340, INK, 6.5)
    p.arc(cx, hy + 2, 34, 26, 200, 340, C("#ffe36a"), 4.6)
    p.text(cx, hy - 24, "★", 6, fill="#ff8a3a")


def acc_bandage(p, g, cx, hy):
    p.rect(cx + 15, hy + 10, cx + 27, hy + 15, fill=C("#ffe8c8"), line=INK, lw=0.6, r=2)
    p.line([(cx + 20, hy + 10.5), (cx + 20, hy + 14.5)], C("#e0c0a0"), 0.5)
    p.line([(cx + 22, hy + 10.5), (cx + 22, hy + 14.5)], C("#e0c0a0"), 0.5)


def acc_gloves(p, g, cx, hy):
    pass  # the hands are the gloves


def acc_beanie_pom(p, g, cx, hy):
    def fn(L):
        L.poly(circle_pts(cx, hy - 20, 38, 32, 24, 180, 360), fill=C("#ff5a5a"))
        L.rect(cx - 39, hy - 24, cx + 39, hy - 12, fill=C("#ffffff"), r=5)
        L.ellipse(cx, hy - 54, 9, 9, fill=C("#ffffff"))
    part(p, fn, 1.0)
    for i in range(4):
        p.line([(cx - 30 + i * 20, hy - 44), (cx - 20 + i * 20, hy - 30)], C("#ff8a8a"), 1.1)
    # goggles on the hat
    p.rect(cx - 24, hy - 40, cx + 24, hy - 30, fill=C("#3a3a4a"), r=4)
    for s in (-1, 1):
        p.ellipse(cx + s * 11, hy - 35, 9, 5.5, fill=C("#8fd8ff"), line=INK, lw=0.8)
        p.ellipse(cx + s * 11 - 3, hy - 37, 2.5, 1.3, fill=(255, 255, 255, 220))


def acc_firehelmet(p, g, cx, hy):
    def fn(L):
        L.ellipse(cx, hy - 22, 48, 10, fill=C("#e83a3a"))
        L.poly(circle_pts(cx, hy - 24, 34, 30, 24, 180, 360), fill=C("#ff4a4a"))
    part(p, fn, 1.1)
    p.line([(cx, hy - 52), (cx, hy - 26)], C("#ff8a8a"), 3)
    p.poly(star_pts(cx, hy - 36, 7, 0.5), fill=C("#ffd86a"), line=INK, lw=0.6)


def acc_headphones(p, g, cx, hy):
    p.arc(cx, hy - 4, 40, 36, 180, 360, INK, 6)
    p.arc(cx, hy - 4, 40, 36, 180, 360, g.color2, 4)
    def fn(L):
        for s in (-1, 1):
            L.rect(cx + s * 38 - 7, hy - 4, cx + s * 38 + 7, hy + 18, fill=g.color2, r=6)
    part(p, fn, 1.0)
    for s in (-1, 1):
        p.ellipse(cx + s * 38, hy + 7, 3.5, 6, fill=light(g.color2, 0.5))


def acc_cap_back(p, g, cx, hy):
    def fn(L):
        L.poly(circle_pts(cx, hy - 18, 37, 24, 24, 180, 360), fill=C("#8a5ad0"))
        L.poly([(cx + 24, hy - 30), (cx + 52, hy - 26), (cx + 50, hy - 18), (cx + 30, hy - 18)], fill=dark(C("#8a5ad0"), 0.15))
    part(p, fn, 1.0)
    p.ellipse(cx - 8, hy - 38, 2.5, 2.5, fill=C("#ffffff"))
    icons.draw(p, "bolt", cx - 12, hy - 28, 9, "#ffe36a")


def acc_choker(p, g, cx, hy):
    p.rect(cx - 8, hy + 27, cx + 8, hy + 31, fill=C("#2a2430"))
    p.poly(star_pts(cx, hy + 33, 2.6, 0.45), fill=C("#ffe36a"))


def acc_star_earring(p, g, cx, hy):
    for s in (-1, 1):
        p.poly(star_pts(cx + s * 33, hy + 16, 3.2, 0.45), fill=C("#ffe36a"), line=INK, lw=0.5)


def acc_sunglasses_head(p, g, cx, hy):
    def fn(L):
        for s in (-1, 1):
            L.ellipse(cx + s * 13, hy - 30, 11, 7, fill=C("#3a2a4a"))
        L.rect(cx - 4, hy - 32, cx + 4, hy - 29, fill=C("#3a2a4a"))
    part(p, fn, 1.0)
    for s in (-1, 1):
        p.arc(cx + s * 13 - 3, hy - 32, 5, 3, 200, 280, (255, 160, 240, 220), 1.3)


def acc_star_clip(p, g, cx, hy):
    for s in (-1, 1):
        icons.draw(p, "star", cx + s * 34, hy - 26, 12, "#fff07a")
    icons.draw(p, "heart", cx - 18, hy - 28, 8, "#ff5aa0")


def acc_hoops(p, g, cx, hy):
    for s in (-1, 1):
        p.ellipse(cx + s * 33, hy + 20, 4, 5, fill=None, line=C("#e8b840"), lw=1.2)


def acc_pearl_clip(p, g, cx, hy):
    for i in range(3):
        p.ellipse(cx + 18 + i * 5, hy - 26 + i * 2, 2.6, 2.6, fill=C("#ffffff"), line=INK, lw=0.5)


def acc_moon_tiara(p, g, cx, hy):
    p.arc(cx, hy - 6, 34, 24, 200, 340, INK, 3.2)
    p.arc(cx, hy - 6, 34, 24, 200, 340, C("#ffd86a"), 1.8)
    icons.draw(p, "moon", cx, hy - 36, 16, "#ffe680")
    for (dx, dy) in ((-22, -28), (22, -28)):
        p.poly(star_pts(cx + dx, hy + dy, 3, 0.4, 4), fill=C("#fff6c0"))


def acc_freckles(p, g, cx, hy):
    for s in (-1, 1):
        for (dx, dy) in ((0, 0), (4, 1.5), (2, 4), (-3, 2)):
            p.ellipse(cx + s * (19 + dx), hy + 12 + dy, 0.9, 0.9, fill=C("#c08a6a"))


def acc_sleepy(p, g, cx, hy):
    p.text(cx + 30, hy - 30, "z", 9, fill="#8a8aaa")


def acc_pearls(p, g, cx, hy):
    for i in range(9):
        a = math.radians(20 + i * 17.5)
        p.ellipse(cx + math.cos(a) * 13, hy + 26 + math.sin(a) * 7, 1.9, 1.9, fill=C("#ffffff"), line=INK, lw=0.4)


def acc_kerchief(p, g, cx, hy):
    def fn(L):
        L.poly(circle_pts(cx, hy - 8, 39, 36, 24, 180, 360), fill=g.color)
        L.poly([(cx - 39, hy - 8), (cx - 34, hy + 6), (cx - 22, hy - 10)], fill=g.color)
        L.poly([(cx + 39, hy - 8), (cx + 34, hy + 6), (cx + 22, hy - 10)], fill=g.color)
        L.poly([(cx + 30, hy + 2), (cx + 46, hy + 16), (cx + 36, hy + 20)], fill=g.color)
    part(p, fn, 1.1)
    for (dx, dy) in ((-18, -26), (6, -34), (20, -20), (-4, -18), (-26, -12)):
        p.ellipse(cx + dx, hy + dy, 2.6, 2.6, fill=C("#ffffff"))


ACCS = {name[4:]: fn for name, fn in globals().items() if name.startswith("acc_")}


def veil_back(p, g, cx, hy):
    if "veil" in g.acc:
        pts = [(cx - 40, hy - 20), (cx - 50, hy + 90), (cx + 50, hy + 90), (cx + 40, hy - 20)]
        p.poly(pts, fill=(180, 150, 240, 150))
        p.ellipse(cx, hy - 14, 42, 38, fill=(180, 150, 240, 150))


# ----------------------------------------------------------------------------------------------
# Face overlays

def draw_eyes(p, g, cx, closed):
    ey = EYE_Y
    if g.eye_style == "dot":
        for s in (-1, 1):
            x = cx + s * EYE_DX
            if closed:
                p.line([(x - 4, ey + 2), (x + 4, ey + 2)], INK, 1.4)
            else:
                p.ellipse(x, ey + 2, 2.6, 3.0, fill=INK)
                p.ellipse(x - 0.8, ey + 1.0, 0.8, 0.8, fill=WHITE)
        return
    if g.eye_style == "sleepy":
        for s in (-1, 1):
            x = cx + s * EYE_DX
            if closed:
                p.line([(x - 5, ey + 3), (x + 5, ey + 3)], INK, 1.4)
            else:
                p.pie(x, ey + 2, 5, 4, 0, 180, fill=INK)
                p.line([(x - 6, ey + 2), (x + 6, ey + 2)], INK, 1.5)
        return
    for s in (-1, 1):
        x = cx + s * EYE_DX
        if closed:
            if g.eye_style == "cool":
                p.arc(x, ey + 1, 7, 3.5, 10, 170, INK, 1.7)
            else:
                p.arc(x, ey, 7, 5.5, 15, 165, INK, 1.9)
            # lashes
            p.line([(x + s * 6.8, ey + 1.6), (x + s * 9.0, ey + 0.2)], INK, 1.1)
            continue
        ry = 8.2 if g.eye_style != "cool" else 7.0
        rx = 6.8
        tilt = {"cat": -s * 1.2, "droopy": s * 1.0}.get(g.eye_style, 0)
        L = p.layer()
        L.ellipse(x, ey + 1, rx, ry, fill=WHITE)
        L.ellipse(x, ey + 1.6, rx - 1.2, ry - 0.6, fill=dark(g.eyes, 0.45))
        L.ellipse(x, ey + 3.0, rx - 2.0, ry - 2.8, fill=g.eyes)
        L.ellipse(x, ey + 5.0, rx - 3.2, ry - 5.0, fill=light(g.eyes, 0.45))
        L.ellipse(x, ey + 1.8, 2.5, 3.3, fill=dark(g.eyes, 0.7))
        m = p.mask()
        m.ellipse(x, ey + 1, rx, ry, fill=255)
        L.clip(m)
        p.paste(L)
        p.ellipse(x - s * 1.6 - 0.6, ey - 2.2, 2.3, 2.7, fill=WHITE)
        p.ellipse(x + s * 2.2, ey + 4.2, 1.1, 1.1, fill=WHITE)
        # upper lash, thick, with a flick at the outer corner
        pts = circle_pts(x, ey + 1.5, rx + 0.8, ry + 0.6, 16, 195, 345)
        pts = [(px, py + (tilt * (px - x) / rx)) for px, py in pts]
        p.line(pts, INK, 2.2)
        p.line([(x + s * (rx + 0.2), ey - 1.0 + tilt), (x + s * (rx + 3.0), ey - 3.0 + tilt)], INK, 1.3)
        p.arc(x, ey + 1.5, rx - 1.5, ry, 60, 120, INK_SOFT, 0.7)


INK_SOFT = C("#8a6a7a")


def draw_mouth(p, g, cx, open_):
    my = MOUTH_Y
    if g.eye_style in ("dot", "sleepy"):
        if open_:
            p.ellipse(cx, my + 1, 2.6, 2.6, fill=C("#b84a5a"), line=INK, lw=0.9)
        else:
            pts = [(cx - 4, my), (cx - 1.5, my + 1.2), (cx + 1.5, my - 0.6), (cx + 4, my + 0.6)]
            p.line(pts, INK, 1.1)
        return
    if open_:
        pts = [(cx - 5.2, my - 1)] + bezier((cx - 5.2, my - 1), (cx - 4, my + 8), (cx + 4, my + 8), (cx + 5.2, my - 1), 12)
        p.poly(pts, fill=C("#c44a5c"), line=INK, lw=1.0)
        p.ellipse(cx, my + 4.2, 3, 1.8, fill=C("#ff8a9a"))
        p.line([(cx - 4.5, my - 0.8), (cx + 4.5, my - 0.8)], WHITE, 0.8)
    else:
        p.arc(cx, my - 2.5, 5, 4, 30, 150, INK, 1.3)


# ----------------------------------------------------------------------------------------------
# Whole pictures

def draw_body(g, old=False):
    p = Pic(BODY_W, BODY_H, ss=2)
    cx, hy = CX, HEAD_Y
    rim_back(p, cx, RIM_Y)
    hb = p.layer()
    veil_back(hb, g, cx, hy)
    hair_back(hb, g, cx, hy)
    hb.outline(INK, 1.1)
    p.paste(hb)
    hair_back_details(p, g, cx, hy)
    draw_torso(p, g, cx)
    draw_arms(p, g, cx)
    draw_head(p, g, cx, hy)
    if old:
        # a few soft wrinkles
        for s in (-1, 1):
            p.arc(cx + s * 15, hy + 22, 4, 3, 40 if s < 0 else 100, 80 if s < 0 else 140, dark(g.skin, 0.2), 0.7)
        p.arc(cx, hy - 14, 8, 3, 200, 340, dark(g.skin, 0.15), 0.6)
    if "kerchief" not in g.acc:
        hair_front(p, g, cx, hy)
    braids_front(p, g, cx, hy)
    accessories(p, g, cx, hy)
    p.clip(inside_mask(p, cx, RIM_Y))
    rim_front(p, cx, RIM_Y)
    draw_hands(p, g, cx)
    return p


def body_picture(g):
    return draw_body(g).result()


def eyes_picture(g, closed):
    p = Pic(BODY_W, BODY_H, ss=3)
    draw_eyes(p, g, CX, closed)
    return p.result()


def mouth_picture(g, open_):
    p = Pic(BODY_W, BODY_H, ss=3)
    draw_mouth(p, g, CX, open_)
    return p.result()


def silhouette(body_img):
    """The locked look of a girl type: her shape in a soft lilac with a question mark."""
    from PIL import Image
    a = body_img.getchannel("A")
    sil = Image.new("RGBA", body_img.size, C("#9a8cbc"))
    sil.putalpha(a)
    p = Pic(BODY_W, BODY_H, ss=1)
    p.img = sil
    from PIL import ImageDraw
    p.d = kit.drawer(p.img)
    inner = Image.new("RGBA", body_img.size, C("#b6aad6"))
    from PIL import ImageFilter, ImageChops
    ia = a.filter(ImageFilter.GaussianBlur(6)).point(lambda v: 255 if v > 240 else 0)
    inner.putalpha(ImageChops.multiply(ia, a))
    p.img.alpha_composite(inner)
    p.d = kit.drawer(p.img)
    p.text(CX, HEAD_Y + 4, "?", 40, fill="#ffffff", stroke="#7a6a9c", sw=2.2)
    return p.img


# -- old women ---------------------------------------------------------------------------------

def bba_face(p, g, cx, frame):
    """Face frames of an old woman: 1 smiling, 2 chatting, 3 drowsy, 4 laughing; 0 dozing."""
    ey, my = EYE_Y + 2, MOUTH_Y
    for s in (-1, 1):
        x = cx + s * EYE_DX
        if frame == 1:
            p.arc(x, ey + 2, 5, 4, 200, 340, INK, 1.6)
        elif frame == 2:
            p.ellipse(x, ey, 2.3, 2.6, fill=INK)
            p.ellipse(x - 0.7, ey - 0.9, 0.7, 0.7, fill=WHITE)
        elif frame == 3:
            p.line([(x - 4.5, ey + 1), (x + 4.5, ey + 1)], INK, 1.5)
            p.arc(x, ey + 1, 4.5, 2.5, 0, 180, INK, 0.8)
        elif frame == 4:
            p.ellipse(x, ey, 3.0, 3.3, fill=INK)
            p.ellipse(x - 1, ey - 1.1, 1.0, 1.0, fill=WHITE)
        else:
            p.arc(x, ey, 5, 3.5, 20, 160, INK, 1.5)
        p.arc(x + s * 6, ey + 4, 2.5, 2.5, 60 if s > 0 else 30, 150 if s > 0 else 120, dark(g.skin, 0.25), 0.6)
    if frame == 1:
        p.arc(cx, my - 3, 5, 3.5, 30, 150, INK, 1.3)
    elif frame == 2:
        p.ellipse(cx, my, 2.6, 2.2, fill=C("#b84a5a"), line=INK, lw=0.9)
    elif frame == 3:
        p.line([(cx - 3.5, my), (cx + 3.5, my)], INK, 1.2)
    elif frame == 4:
        pts = [(cx - 5, my - 1.5)] + bezier((cx - 5, my - 1.5), (cx - 4, my + 6), (cx + 4, my + 6), (cx + 5, my - 1.5), 10)
        p.poly(pts, fill=C("#c44a5c"), line=INK, lw=1.0)
        p.text(cx + 30, HEAD_Y - 26, "♪", 10, fill="#ff7aa0", stroke="#ffffff", sw=0.8)
    else:
        p.ellipse(cx, my, 1.8, 1.5, fill=C("#b84a5a"))
        p.text(cx + 32, HEAD_Y - 30, "z z", 9, fill="#8a8ab8", stroke="#ffffff", sw=0.8)
    if frame == 3:
        p.ellipse(cx + 30, HEAD_Y - 10, 2.0, 3.0, fill=C("#9ad0ff"), line=INK, lw=0.5)
    if "glasses_granny" in g.acc:
        acc_glasses_granny(p, g, cx, HEAD_Y)


def bba_pictures(t):
    g = OLD[t]
    g2 = Girl(g.hair, g.back, g.fringe, g.outfit, g.color, [a for a in g.acc if a != "glasses_granny"],
              g.eyes, g.motif, g.can, skin=g.skin, color2=g.color2, blush=True)
    body2 = draw_body(g2, old=True)
    base2 = body2.result()
    # the full picture: the same body with the dozing face drawn in
    full = draw_body(g2, old=True)
    bba_face(full, g, CX, 0)
    out = {"bba%d_base2.png" % t: base2, "bba%d_base.png" % t: full.result()}
    for f in range(1, 5):
        p = Pic(BODY_W, BODY_H, ss=3)
        bba_face(p, g, CX, f)
        out["bba%d_parts%02d.png" % (t, f)] = p.result()
    return out


# -- babies and the hand -----------------------------------------------------------------------

BABIES = {
    1: dict(hat="bonnet", col="#ffb0c8", hair="#c08a6a"),
    2: dict(hat="cap", col="#8fc8ff", hair="#6a4a3a"),
    3: dict(hat="tuft", col="#ffe07a", hair="#f0c060"),
}


def baby_picture(b):
    d = BABIES[b]
    p = Pic(OVER_W, OVER_H, ss=4)
    cx, ry = OVER_W / 2, OVER_RIM_Y
    rim_back(p, cx, ry)
    hx, hy = cx, ry - 22
    col = C(d["col"])

    def body(L):
        L.ellipse(cx, ry + 2, 15, 12, fill=col)
    part(p, body, 1.0)

    def head(L):
        for s in (-1, 1):
            L.ellipse(hx + s * 18, hy + 2, 4, 5, fill=SKIN)
        L.ellipse(hx, hy, 19, 18, fill=SKIN)
    part(p, head, 1.1)
    if d["hat"] == "bonnet":
        def fn(L):
            L.poly(circle_pts(hx, hy - 1, 21, 19, 24, 170, 370), fill=col)
        part(p, fn, 1.0)
        p.arc(hx, hy - 1, 17, 15, 195, 345, light(col, 0.5), 1.6)
        icons.draw(p, "ribbon", hx + 17, hy + 8, 9, "#ff7aa0")
    elif d["hat"] == "cap":
        def fn(L):
            L.poly(circle_pts(hx, hy - 4, 19, 16, 24, 180, 360), fill=col)
            L.ellipse(hx, hy - 20, 4, 4, fill=C("#ffffff"))
        part(p, fn, 1.0)
        p.line([(hx - 18, hy - 5), (hx + 18, hy - 5)], light(col, 0.5), 1.4)
    else:
        p.line(bezier((hx - 2, hy - 17), (hx - 6, hy - 28), (hx + 6, hy - 30), (hx + 4, hy - 22), 10), INK, 2.6)
        p.line(bezier((hx - 2, hy - 17), (hx - 6, hy - 28), (hx + 6, hy - 30), (hx + 4, hy - 22), 10), C(d["hair"]), 1.4)
    for s in (-1, 1):
        x = hx + s * 7.5
        p.ellipse(x, hy + 2, 2.8, 3.3, fill=INK)
        p.ellipse(x - 0.9, hy + 0.8, 1.0, 1.0, fill=WHITE)
        p.ellipse(hx + s * 12, hy + 8, 3.5, 2.0, fill=(255, 140, 160, 120))
    if b == 2:
        p.ellipse(hx, hy + 10, 4, 3, fill=C("#8fd8ff"), line=INK, lw=0.8)
        p.ellipse(hx, hy + 10, 1.5, 1.5, fill=C("#ffffff"))
    else:
        p.arc(hx, hy + 7.5, 3, 2.5, 30, 150, INK, 1.0)
    p.clip(inside_mask(p, cx, ry))
    rim_front(p, cx, ry)

    def hands(L):
        for s in (-1, 1):
            L.ellipse(cx + s * 13, ry + 1.8, 4.2, 3.6, fill=SKIN)
    part(p, hands, 0.9)
    return p.result()


def hand_picture():
    p = Pic(OVER_W, OVER_H, ss=4)
    cx, ry = OVER_W / 2, OVER_RIM_Y
    rim_back(p, cx, ry)

    def arm(L):
        L.line([(cx - 2, ry + 4), (cx + 1, ry - 22)], C("#ffffff"), 11)
        L.line([(cx + 1, ry - 22), (cx + 4, ry - 34)], SKIN, 9)
        L.ellipse(cx + 5, ry - 40, 9, 8.5, fill=SKIN)
        for ang in (-150, -120, -95, -70):
            a = math.radians(ang)
            L.line([(cx + 5 + math.cos(a) * 5, ry - 40 + math.sin(a) * 5),
                    (cx + 5 + math.cos(a) * 14, ry - 40 + math.sin(a) * 14)], SKIN, 4.2)
        L.line([(cx - 1, ry - 36), (cx - 9, ry - 33)], SKIN, 4.2)
    part(p, arm, 1.0)
    p.rect(cx - 5.8, ry - 22, cx + 6.8, ry - 18, fill=C("#ff9ab8"), line=INK, lw=0.6, r=1.5)
    for (dx, dy) in ((-13, -50), (16, -52), (20, -30)):
        p.poly(star_pts(cx + dx, ry + dy, 3.2, 0.4, 4), fill=C("#ffe36a"), line=INK, lw=0.4)
    p.clip(inside_mask(p, cx, ry))
    rim_front(p, cx, ry)
    return p.result()


# ----------------------------------------------------------------------------------------------
# Jobs

def job_girl(t):
    g = TYPES[t]
    pre = "bijo%02d" % t
    out = {}
    out["bijo%02d.png" % t] = draw_can(g, False)
    out["bijo_open%02d.png" % t] = draw_can(g, True)
    body = body_picture(g)
    out[pre + "_base.png"] = body
    out[pre + "_eye_01.png"] = eyes_picture(g, False)
    out[pre + "_eye_02.png"] = eyes_picture(g, True)
    out[pre + "_mouth_01.png"] = mouth_picture(g, False)
    out[pre + "_mouth_02.png"] = mouth_picture(g, True)
    out["bijo%d_sil.png" % t] = silhouette(body)
    return out


def job_plain(t):
    g = PLAIN[t]
    pre = "bijo%d" % t
    return {
        pre + "_base.png": body_picture(g),
        pre + "_eye_01.png": eyes_picture(g, False),
        pre + "_eye_02.png": eyes_picture(g, True),
        pre + "_mouth_01.png": mouth_picture(g, False),
        pre + "_mouth_02.png": mouth_picture(g, True),
    }


def job_small():
    out = {"hand.png": hand_picture()}
    for b in BABIES:
        out["z_%02d.png" % b] = baby_picture(b)
    unknown = Girl("#000", "short", "zig", "tee", "#b8b0d0", [], "#000", "heart", "#b8b0d0")
    out["tablecan.png"] = draw_can(unknown, False, label_col="#b8b0d0", mark="?")
    return out


def jobs():
    js = [("girl%d" % t, job_girl, (t,)) for t in TYPES]
    js += [("plain%d" % t, job_plain, (t,)) for t in PLAIN]
    js += [("old%d" % t, bba_pictures, (t,)) for t in OLD]
    js += [("babies", job_small, ())]
    return js


def names():
    n = []
    for t in TYPES:
        n += ["bijo%02d.png" % t, "bijo_open%02d.png" % t]
        n += ["bijo%02d%s" % (t, s) for s in ("_base.png", "_eye_01.png", "_eye_02.png", "_mouth_01.png", "_mouth_02.png")]
        n += ["bijo%d_sil.png" % t]
    for t in PLAIN:
        n += ["bijo%d%s" % (t, s) for s in ("_base.png", "_eye_01.png", "_eye_02.png", "_mouth_01.png", "_mouth_02.png")]
    for t in OLD:
        n += ["bba%d_base.png" % t, "bba%d_base2.png" % t] + ["bba%d_parts%02d.png" % (t, f) for f in range(1, 5)]
    n += ["hand.png", "z_01.png", "z_02.png", "z_03.png", "tablecan.png"]
    return n
