"""The eight towns (backgrounds, titles, area pictures), the ten genes and the town's buttons."""
import math

from PIL import Image, ImageFilter

import icons
import ui
from kit import (Pic, C, INK, WHITE, light, dark, mix, alpha, star_pts, heart_pts, circle_pts,
                 bezier, rot_pts, pressed, desaturate, rng)

SW, SH = 320, 568
GROUND = 262          # y (down) where the street starts: walkers stay below it

TOWNS = {
    1: dict(name="青春街", sky=("#ffb3cf", "#ffe9cf"), ground="#d9cde6", accent="#ff6fa5", icon="heart"),
    2: dict(name="港湾观光区", sky=("#8fd3ff", "#e3f6ff"), ground="#f0d9b0", accent="#3aa0e8", icon="camera"),
    3: dict(name="香水小巷", sky=("#9a7ad8", "#f3c6e6"), ground="#d8c8e8", accent="#b05ae0", icon="flower"),
    4: dict(name="田园镇", sky=("#9ad8ff", "#eefbe6"), ground="#c9e79a", accent="#5ab85a", icon="leaf"),
    5: dict(name="运动公园", sky=("#7ad0ff", "#fff3c8"), ground="#9ad88a", accent="#ff8a3a", icon="bolt"),
    6: dict(name="不夜城", sky=("#1e1b4a", "#5a3a8a"), ground="#3a3458", accent="#ff4ad0", icon="note"),
    7: dict(name="偶像大道", sky=("#b8f0e0", "#ffe0f0"), ground="#ffd0e4", accent="#ff5aa0", icon="star"),
    8: dict(name="中央广场", sky=("#ffd88a", "#fff6d8"), ground="#e8dcc0", accent="#e8a020", icon="crown"),
}

GENES = {
    1: dict(name="笑容", col="#ffd84a", motif="smile"),
    2: dict(name="秀发", col="#c88a6a", motif="hairlock"),
    3: dict(name="美肌", col="#ffc0a0", motif="drop"),
    4: dict(name="金发", col="#ffc830", motif="star"),
    5: dict(name="魅惑", col="#e84a8a", motif="lips"),
    6: dict(name="温柔", col="#ff9ab8", motif="heart"),
    7: dict(name="活力", col="#ff8a3a", motif="bolt"),
    8: dict(name="节奏", col="#a87ae8", motif="note"),
    9: dict(name="可爱", col="#ffb0e0", motif="ribbon"),
    10: dict(name="神秘", col="#6a6ad8", motif="moon"),
}


# ----------------------------------------------------------------------------------------------
# Town backgrounds

def building(p, x, y_base, w, h, col, roof=None, windows=True, sign=None, sign_col=None, r=3, lit=False):
    top = y_base - h
    p.rect(x, top, x + w, y_base, fill=col, line=dark(col, 0.35), lw=1.0, r=r)
    if roof == "tri":
        p.poly([(x - 3, top + 1), (x + w / 2, top - w * 0.35), (x + w + 3, top + 1)], fill=dark(col, 0.2), line=dark(col, 0.45), lw=1.0)
    elif roof == "flat":
        p.rect(x - 2, top - 3, x + w + 2, top + 2, fill=dark(col, 0.15), line=dark(col, 0.4), lw=0.8, r=1)
    if windows:
        cols = max(1, int((w - 6) / 10))
        rows = max(1, int((h - 14) / 14))
        gap_x = (w - cols * 6) / (cols + 1)
        for iy in range(rows):
            for ix in range(cols):
                wx = x + gap_x + ix * (6 + gap_x)
                wy = top + 8 + iy * 14
                on = lit and ((ix * 7 + iy * 3) % 4 != 0)
                wcol = C("#fff3a0") if on else light(col, 0.55)
                p.rect(wx, wy, wx + 6, wy + 8, fill=wcol, line=dark(col, 0.3), lw=0.5, r=1)
    if sign:
        sc = C(sign_col or "#ff6fa5")
        sw = min(w - 6, 12 + len(sign) * 9)
        p.rect(x + (w - sw) / 2, top + 4, x + (w + sw) / 2, top + 16, fill=sc, line=dark(sc, 0.4), lw=0.8, r=3)
        p.text(x + w / 2, top + 10, sign, 8, fill="#ffffff")


def tree(p, x, y, s, col="#7fd47f"):
    p.rect(x - s * 0.12, y - s * 0.5, x + s * 0.12, y, fill=C("#b08860"), line=INK, lw=0.7, r=1)
    p.ellipse(x, y - s * 0.85, s * 0.48, s * 0.45, fill=C(col), line=INK, lw=0.9)
    p.ellipse(x - s * 0.15, y - s * 0.97, s * 0.15, s * 0.1, fill=light(C(col), 0.4))


def lamp(p, x, y, col="#fff3a0"):
    p.rect(x - 1.2, y - 44, x + 1.2, y, fill=C("#6a6a88"))
    p.ellipse(x, y - 46, 5, 5, fill=C(col), line=INK, lw=0.7)
    p.ellipse(x, y - 46, 10, 10, fill=alpha(C(col), 60))


def cloud(p, x, y, s, col=WHITE):
    for dx, dy, r in ((-0.5, 0, 0.35), (0, -0.2, 0.45), (0.5, 0, 0.35), (0, 0.1, 0.4)):
        p.ellipse(x + dx * s, y + dy * s, r * s, r * s * 0.8, fill=col)


def ground_pattern(p, t, d):
    g0 = GROUND
    gcol = C(d["ground"])
    p.rect(0, g0, SW, SH, fill=gcol)
    p.rect(0, g0, SW, g0 + 4, fill=dark(gcol, 0.15))
    if t == 1:
        for i in range(9):
            p.rect(8 + i * 36, 330, 30 + i * 36, 372, fill=alpha(WHITE, 200), r=2)
        for y in (300, 420, 460):
            p.line([(0, y), (SW, y)], alpha(dark(gcol, 0.1), 160), 1.2)
    elif t == 2:
        for i in range(0, 40):
            y = g0 + 8 + i * 8
            p.line([(0, y), (SW, y)], alpha(dark(gcol, 0.18), 200), 0.8)
        for i in range(40):
            x = (i * 37) % SW
            y = g0 + 8 + (i % 38) * 8
            p.line([(x, y), (x, y + 8)], alpha(dark(gcol, 0.18), 200), 0.8)
    elif t in (3, 8):
        r = rng("stones%d" % t)
        for iy in range(30):
            for ix in range(12):
                x = ix * 28 + (14 if iy % 2 else 0) + r.uniform(-2, 2)
                y = g0 + 10 + iy * 11
                p.ellipse(x, y, 12, 4.6, fill=light(gcol, 0.25 if (ix + iy) % 3 else 0.1), line=dark(gcol, 0.15), lw=0.5)
    elif t == 4:
        p.poly([(120, g0), (200, g0), (300, SH), (20, SH)], fill=C("#e8cf9a"))
        r = rng("grass")
        for i in range(70):
            x, y = r.uniform(0, SW), r.uniform(g0 + 6, SH)
            p.line([(x, y), (x - 1.5, y - 5)], dark(gcol, 0.2), 0.7)
            p.line([(x, y), (x + 1.5, y - 5)], dark(gcol, 0.2), 0.7)
    elif t == 5:
        for i, col in enumerate(("#ff9a6a", "#ffb08a", "#ff9a6a", "#ffb08a")):
            y = 300 + i * 26
            p.rect(0, y, SW, y + 24, fill=C(col))
            p.line([(0, y), (SW, y)], WHITE, 1.2)
        p.line([(0, 404), (SW, 404)], WHITE, 1.2)
    elif t == 6:
        for i in range(10):
            x = 16 + i * 33
            p.rect(x, g0 + 20, x + 4, SH, fill=alpha(C(["#ff4ad0", "#4ae0ff", "#fff27a"][i % 3]), 50))
        p.line([(0, 360), (SW, 360)], alpha(C("#ffe36a"), 150), 2)
    elif t == 7:
        for iy in range(22):
            for ix in range(11):
                if (ix + iy) % 2 == 0:
                    p.rect(ix * 30, g0 + 6 + iy * 14, ix * 30 + 30, g0 + 20 + iy * 14, fill=light(gcol, 0.35))
        p.rect(60, g0 + 30, 260, SH, fill=alpha(C("#ff8ac0"), 90))
    # a soft fade near the footer
    p.rect(0, 452, SW, SH, fill=alpha(dark(gcol, 0.1), 90))


def skyline(p, t, d):
    acc = C(d["accent"])
    g0 = GROUND
    if t == 1:
        for i, (x, w, h, col) in enumerate(((-5, 60, 170, "#ffd0e0"), (50, 50, 210, "#e8c8ff"), (96, 70, 150, "#ffe0c0"),
                                             (160, 56, 230, "#ffc0d8"), (212, 60, 180, "#d8d0ff"), (268, 60, 160, "#ffd8b0"))):
            building(p, x, g0, w, h, C(col), roof="flat", sign=["LOVE", "NEW", "SALE", "♡", "CAFE", "POP"][i], sign_col=acc)
        p.rect(120, 120, 200, 168, fill=C("#fff6fa"), line=INK, lw=1.2, r=5)
        icons.draw(p, "heart", 160, 144, 30, "#ff6fa5")
        for x in (30, 290):
            lamp(p, x, g0 + 2)
    elif t == 2:
        p.rect(0, g0 - 60, SW, g0, fill=C("#5ab8f0"))
        for i in range(12):
            p.arc(14 + i * 28, g0 - 40 + (i % 3) * 12, 8, 3, 200, 340, WHITE, 1.0)
        cxw, cyw, rw = 230, g0 - 110, 70
        p.ellipse(cxw, cyw, rw, rw, fill=None, line=C("#ff8ab0"), lw=3)
        for i in range(12):
            a = math.radians(i * 30)
            p.line([(cxw, cyw), (cxw + math.cos(a) * rw, cyw + math.sin(a) * rw)], C("#ffd0e0"), 1.2)
            p.ellipse(cxw + math.cos(a) * rw, cyw + math.sin(a) * rw, 6, 5, fill=C(["#ffd45a", "#8fd3ff", "#ff9ab8"][i % 3]), line=INK, lw=0.7)
        p.line([(cxw, cyw), (cxw - 30, g0 - 56)], C("#c0c0d0"), 3)
        p.line([(cxw, cyw), (cxw + 30, g0 - 56)], C("#c0c0d0"), 3)
        p.rect(50, g0 - 150, 72, g0 - 56, fill=WHITE, line=INK, lw=1.0)
        for i in range(4):
            p.rect(50, g0 - 140 + i * 22, 72, g0 - 130 + i * 22, fill=C("#ff6a6a"))
        p.poly([(46, g0 - 150), (61, g0 - 170), (76, g0 - 150)], fill=C("#ff6a6a"), line=INK, lw=1.0)
        p.ellipse(61, g0 - 156, 5, 5, fill=C("#fff3a0"))
        p.poly([(100, g0 - 50), (150, g0 - 50), (142, g0 - 36), (108, g0 - 36)], fill=WHITE, line=INK, lw=1.0)
        p.line([(125, g0 - 50), (125, g0 - 86)], INK, 1.2)
        p.poly([(126, g0 - 86), (150, g0 - 56), (126, g0 - 56)], fill=C("#fff6e0"), line=INK, lw=0.8)
        for x in (12, 300):
            tree(p, x, g0 + 4, 46, "#6ad48a")
    elif t == 3:
        cols = ("#e8c0f0", "#ffd0e8", "#d8c8ff", "#ffc8d8", "#e0d0f8")
        for i in range(5):
            x = -4 + i * 66
            building(p, x, g0, 64, 190 + (i % 2) * 30, C(cols[i]), roof="tri", windows=True)
            aw = C(["#b05ae0", "#ff6a9a", "#7a6ae0", "#ff8ab8", "#c05ad0"][i])
            for j in range(5):
                p.pie(x + 7 + j * 12.5, g0 - 52, 6.5, 6, 0, 180, fill=aw if j % 2 else WHITE)
            p.rect(x + 18, g0 - 46, x + 46, g0, fill=light(aw, 0.5), line=INK, lw=0.8, r=2)
            icons.draw(p, ["flower", "heart", "lips", "diamond", "flower"][i], x + 32, g0 - 70, 14, light(aw, 0.3))
        for i in range(6):
            x = 24 + i * 56
            p.line([(x - 28, 86), (x + 28, 86)], C("#8a6a9a"), 0.6)
            p.ellipse(x, 92, 5, 7, fill=C("#ffe68a"), line=INK, lw=0.6)
    elif t == 4:
        p.ellipse(60, g0 + 10, 140, 60, fill=C("#a8e08a"))
        p.ellipse(260, g0 + 16, 150, 70, fill=C("#8ed47a"))
        p.rect(200, g0 - 110, 250, g0 - 10, fill=C("#ff8a7a"), line=INK, lw=1.0)
        p.poly([(194, g0 - 110), (225, g0 - 138), (256, g0 - 110)], fill=C("#c05a5a"), line=INK, lw=1.0)
        p.rect(215, g0 - 50, 235, g0 - 10, fill=C("#fff6e0"), line=INK, lw=0.8)
        p.line([(215, g0 - 50), (235, g0 - 10)], C("#c05a5a"), 1.2)
        p.line([(235, g0 - 50), (215, g0 - 10)], C("#c05a5a"), 1.2)
        p.poly([(84, g0 - 20), (96, g0 - 130), (110, g0 - 20)], fill=C("#fff6e0"), line=INK, lw=1.0)
        for i in range(4):
            a = math.radians(i * 90 + 20)
            p.poly([(97, g0 - 122), (97 + math.cos(a) * 44, g0 - 122 + math.sin(a) * 44),
                    (97 + math.cos(a + 0.25) * 44, g0 - 122 + math.sin(a + 0.25) * 44)], fill=C("#ffd0e0"), line=INK, lw=0.8)
        p.ellipse(97, g0 - 122, 4, 4, fill=C("#ff8ab0"), line=INK, lw=0.6)
        for x in range(0, SW, 16):
            p.rect(x, g0 - 14, x + 3, g0 + 4, fill=WHITE, line=INK, lw=0.5)
        p.line([(0, g0 - 8), (SW, g0 - 8)], WHITE, 2)
        for (x, s) in ((30, 50), (150, 40), (290, 56)):
            tree(p, x, g0 - 4, s)
    elif t == 5:
        p.rect(0, g0 - 40, SW, g0, fill=C("#7ac87a"))
        for x in (40, 280):
            p.rect(x - 2, 90, x + 2, g0 - 20, fill=C("#8a8aa8"))
            p.rect(x - 16, 80, x + 16, 96, fill=C("#e8e8f0"), line=INK, lw=0.8, r=2)
            for i in range(4):
                p.ellipse(x - 11 + i * 7.4, 88, 2.6, 2.6, fill=C("#fff3a0"))
        p.rect(100, g0 - 130, 220, g0 - 40, fill=C("#fff6e8"), line=INK, lw=1.0, r=6)
        p.rect(100, g0 - 130, 220, g0 - 112, fill=C("#ff8a3a"), line=INK, lw=1.0, r=6)
        p.text(160, g0 - 121, "GYM", 11, fill="#ffffff")
        icons.draw(p, "dumbbell", 160, g0 - 80, 36, "#ff8a3a")
        for (x, s) in ((14, 52), (76, 40), (244, 44), (306, 56)):
            tree(p, x, g0 - 26, s, "#6ac86a")
        icons.draw(p, "sun", 270, 70, 40, "#ffd45a")
    elif t == 6:
        r = rng("stars6")
        for i in range(40):
            p.ellipse(r.uniform(0, SW), r.uniform(0, 170), 0.9, 0.9, fill=alpha(WHITE, 220))
        for i, (x, w, h) in enumerate(((-6, 64, 200), (54, 58, 240), (108, 72, 180), (176, 60, 250), (232, 94, 200))):
            building(p, x, g0, w, h, C("#3a3070"), roof="flat", lit=True)
        neon = [("DANCE", "#ff4ad0"), ("BAR", "#4ae0ff"), ("CLUB", "#fff27a")]
        for i, (s, col) in enumerate(neon):
            x = 40 + i * 100
            p.rect(x - 30, 150, x + 30, 174, fill=C("#201840"), line=C(col), lw=2.2, r=6)
            p.text(x, 162, s, 11, fill=C(col))
        p.ellipse(160, 92, 18, 18, fill=C("#d8d8f0"), line=INK, lw=1.0)
        for i in range(5):
            p.line([(144 + i * 8, 76), (144 + i * 8, 108)], C("#a8a8c8"), 0.6)
        p.line([(160, 56), (160, 74)], C("#a8a8c8"), 1.0)
        for a in range(0, 360, 40):
            aa = math.radians(a)
            p.line([(160 + math.cos(aa) * 22, 92 + math.sin(aa) * 22), (160 + math.cos(aa) * 40, 92 + math.sin(aa) * 40)],
                   alpha(C("#fff6a8"), 160), 1.4)
    elif t == 7:
        p.rect(70, 110, 250, g0 - 10, fill=C("#ffffff"), line=INK, lw=1.2, r=10)
        p.rect(80, 120, 240, g0 - 30, fill=C("#ffb0d8"), line=INK, lw=0.8, r=6)
        for i in range(7):
            p.pie(84 + i * 25, 120, 13, 10, 0, 180, fill=C("#ff5aa0") if i % 2 else C("#ffe0f0"))
        icons.draw(p, "star", 160, 170, 44, "#fff27a")
        p.text(160, 212, "IDOL", 12, fill="#ffffff", stroke="#ff5aa0", sw=1.6)
        for (x, y, col) in ((30, 90, "#ff8ab0"), (46, 70, "#8fd3ff"), (290, 96, "#fff27a"), (276, 72, "#b8f0a0")):
            p.line([(x, y + 14), (x + 2, y + 60)], C("#8a8aa8"), 0.6)
            p.ellipse(x, y, 10, 12, fill=C(col), line=INK, lw=0.8)
            p.ellipse(x - 3, y - 4, 2.5, 3, fill=alpha(WHITE, 200))
        p.rect(6, g0 - 70, 60, g0, fill=C("#fff0d0"), line=INK, lw=1.0, r=4)
        p.text(33, g0 - 58, "CREPE", 8, fill="#ff5aa0")
        icons.draw(p, "heart", 33, g0 - 32, 20, "#ff9ab8")
    elif t == 8:
        p.rect(136, 60, 184, g0 - 20, fill=C("#f4e4c0"), line=INK, lw=1.2)
        p.poly([(130, 62), (160, 24), (190, 62)], fill=C("#c87a5a"), line=INK, lw=1.2)
        p.ellipse(160, 92, 18, 18, fill=WHITE, line=INK, lw=1.2)
        p.line([(160, 92), (160, 80)], INK, 1.4)
        p.line([(160, 92), (169, 96)], INK, 1.4)
        for i in range(12):
            a = math.radians(i * 30)
            p.ellipse(160 + math.cos(a) * 14, 92 + math.sin(a) * 14, 0.8, 0.8, fill=INK)
        for (x, w, h, col) in ((-6, 70, 150, "#ffe0b0"), (60, 70, 120, "#ffd0c0"), (190, 66, 130, "#ffe8c0"), (252, 74, 160, "#fff0c8")):
            building(p, x, g0 - 20, w, h, C(col), roof="tri")
        p.ellipse(160, g0 + 40, 70, 18, fill=C("#cfe8ff"), line=INK, lw=1.0)
        p.ellipse(160, g0 + 36, 60, 12, fill=C("#8fd3ff"))
        p.rect(154, g0, 166, g0 + 36, fill=C("#f4e4c0"), line=INK, lw=0.8)
        for dx in (-8, 0, 8):
            p.line(bezier((160, g0), (160 + dx * 2, g0 - 16), (160 + dx * 4, g0 - 6), (160 + dx * 5, g0 + 20), 10), alpha(C("#8fd3ff"), 200), 1.4)
        for i, col in enumerate(("#ff6a6a", "#6ab8ff", "#ffd45a", "#8ad46a", "#ff9ab8", "#b79cf0")):
            x = 14 + i * 58
            p.line([(x, 110), (x + 58, 120)], C("#8a6a5a"), 0.6)
            p.poly([(x + 20, 114), (x + 34, 116), (x + 26, 130)], fill=C(col))


def town_background(t):
    d = TOWNS[t]
    p = Pic(SW, SH, ss=2)
    p.fill_mask(Image.new("L", p.img.size, 255), p.gradient(C(d["sky"][0]), C(d["sky"][1]), 0, GROUND))
    if t != 6:
        cloud(p, 60, 110, 40)
        cloud(p, 250, 150, 34)
    else:
        icons.draw(p, "moon", 270, 90, 40, "#fff6a8")
    skyline(p, t, d)
    ground_pattern(p, t, d)
    return p.result()


def town_title(t):
    d = TOWNS[t]
    col = C(d["accent"])
    w, h = 200, 40
    p = Pic(w, h, ss=3)
    p.poly([(2, 8), (14, 8), (14, 34), (2, 34), (8, 21)], fill=dark(col, 0.2), line=dark(col, 0.5), lw=1.0)
    p.rect(10, 4, w - 8, 32, fill=col, line=dark(col, 0.5), lw=1.4, r=8)
    p.rect(14, 7, w - 12, 14, fill=alpha(WHITE, 80), r=4)
    icons.draw(p, d["icon"], 26, 18, 16, light(col, 0.6))
    label_w = w - 52
    p.fit_text(30 + label_w / 2, 17.5, d["name"], 18, label_w, fill="#ffffff", stroke=dark(col, 0.5), sw=2.2)
    return p.result()


def area_picture(t):
    d = TOWNS[t]
    p = Pic(64, 64, ss=3)
    p.rect(1, 1, 63, 63, fill=C(d["sky"][1]), line=dark(C(d["accent"]), 0.3), lw=1.6, r=12)
    m = p.mask()
    m.rect(2.5, 2.5, 61.5, 61.5, fill=255, r=10.5)
    p.fill_mask(m, p.gradient(C(d["sky"][0]), C(d["sky"][1]), 0, 44))
    p.rect(2.5, 44, 61.5, 61.5, fill=C(d["ground"]), r=10)
    p.rect(2.5, 44, 61.5, 50, fill=C(d["ground"]))
    icons.draw(p, d["icon"], 32, 30, 30, d["accent"])
    p.poly(star_pts(52, 12, 4, 0.45), fill=WHITE)
    p.text(14, 54, str(t), 10, fill="#ffffff", stroke=dark(C(d["accent"]), 0.4), sw=1.4)
    return p.result()


def area_locked():
    p = Pic(64, 64, ss=3)
    p.rect(1, 1, 63, 63, fill=C("#d8d4e0"), line=C("#9a94aa"), lw=1.6, r=12)
    p.arc(32, 26, 9, 10, 180, 360, C("#8a849a"), 4)
    p.rect(20, 26, 44, 46, fill=C("#b8b2c8"), line=C("#7a7490"), lw=1.4, r=4)
    p.ellipse(32, 34, 3, 3, fill=C("#7a7490"))
    p.rect(31, 34, 33, 40, fill=C("#7a7490"))
    p.text(32, 55, "?", 10, fill="#ffffff", stroke=C("#8a849a"), sw=1.2)
    return p.result()


# ----------------------------------------------------------------------------------------------
# Genes

def helix(p, cx, cy, h, col, lw=2.2):
    a = [(cx + math.sin(i / 10 * 2 * math.pi) * h * 0.24, cy - h / 2 + h * i / 20) for i in range(21)]
    b = [(cx - math.sin(i / 10 * 2 * math.pi) * h * 0.24, cy - h / 2 + h * i / 20) for i in range(21)]
    for i in range(1, 20, 2):
        p.line([a[i], b[i]], light(col, 0.55), lw * 0.6)
    p.line(a, INK, lw * 1.7)
    p.line(b, INK, lw * 1.7)
    p.line(a, col, lw)
    p.line(b, light(col, 0.35), lw)


def gene_picture(g, d=44):
    info = GENES[g]
    col = C(info["col"])
    p = Pic(d, d, ss=3)
    c = d / 2
    p.ellipse(c, c + 1, c - 1, c - 1.4, fill=dark(col, 0.4))
    p.ellipse(c, c, c - 1, c - 1.6, fill=WHITE, line=dark(col, 0.4), lw=1.3)
    p.ellipse(c, c, c - 4, c - 4.4, fill=light(col, 0.65))
    helix(p, c - 5, c, d * 0.56, col, lw=d * 0.045)
    icons.draw(p, info["motif"], c + 7, c + 2, d * 0.42, col)
    p.ellipse(c - 6, c - 12, 5, 2.4, fill=alpha(WHITE, 170))
    return p.result()


def gene_icon(g):
    info = GENES[g]
    col = C(info["col"])
    p = Pic(20, 20, ss=4)
    p.ellipse(10, 10, 9.3, 9.3, fill=light(col, 0.6), line=dark(col, 0.4), lw=1.0)
    icons.draw(p, info["motif"], 10, 10.3, 13, col)
    return p.result()


# ----------------------------------------------------------------------------------------------
# Town buttons

def footer_button(w, text, col, icon):
    p = Pic(w, 56, ss=3)
    ui.panel(p, 1.5, 2, w - 1.5, 54, col, r=14)
    if icon == "dna":
        helix(p, w / 2, 20, 24, dark(col, 0.05), lw=1.4)
    elif icon == "map":
        p.poly([(w / 2 - 14, 12), (w / 2 - 5, 9), (w / 2 + 5, 12), (w / 2 + 14, 9), (w / 2 + 14, 29), (w / 2 + 5, 32),
                (w / 2 - 5, 29), (w / 2 - 14, 32)], fill=C("#fff6e0"), line=INK, lw=1.0)
        p.line([(w / 2 - 5, 9), (w / 2 - 5, 29)], C("#e0c8a0"), 0.8)
        p.line([(w / 2 + 5, 12), (w / 2 + 5, 32)], C("#e0c8a0"), 0.8)
        icons.draw(p, "heart", w / 2 + 2, 19, 9, "#ff6a8a")
    else:
        icons.draw(p, icon, w / 2, 20, 24, light(col, 0.6))
    ui.label(p, w / 2, 41, text, 14, col)
    return p.result()


def spray_button():
    p = Pic(64, 64, ss=3)
    c = 32
    p.ellipse(c, c + 1.2, 30, 29.5, fill=dark(C("#ff9ab8"), 0.4))
    p.ellipse(c, c, 30, 29, fill=C("#ffe4ee"), line=dark(C("#ff9ab8"), 0.4), lw=1.4)
    L = p.layer()
    L.rect(c - 11, c - 6, c + 11, c + 20, fill=C("#ff9ab8"), r=6)
    L.rect(c - 5, c - 13, c + 5, c - 6, fill=C("#d8d8e8"), r=1.5)
    L.rect(c - 8, c - 20, c + 6, c - 13, fill=C("#ff6a95"), r=2)
    L.rect(c + 6, c - 18, c + 11, c - 16, fill=C("#d8d8e8"))
    L.outline(INK, 1.2)
    p.paste(L)
    p.rect(c - 8, c - 2, c - 4, c + 14, fill=alpha(WHITE, 140), r=2)
    icons.draw(p, "heart", c + 1, c + 8, 10, "#ffffff")
    for (dx, dy, r) in ((16, -20, 2.4), (21, -24, 1.8), (20, -15, 1.5), (25, -19, 1.2)):
        p.ellipse(c + dx, c + dy, r, r, fill=C("#ffd0e8"), line=INK, lw=0.4)
    return p.result()


def spray_gauge():
    from PIL import ImageChops
    p = Pic(64, 64, ss=3)
    m = p.mask()
    m.ellipse(32, 32, 31, 31, fill=255)
    inner = p.mask()
    inner.ellipse(32, 32, 26, 26, fill=255)
    ring = ImageChops.subtract(m.img, inner.img)
    p.fill_mask(ring, p.gradient(C("#fff27a"), C("#ffb030"), 0, 64))
    return p.result()


def perfume_button():
    p = Pic(70, 84, ss=3)
    c = 35
    p.ellipse(c, 44, 33, 36, fill=alpha(C("#fff4a8"), 160))
    L = p.layer()
    L.rect(c - 18, 32, c + 18, 74, fill=C("#ffd45a"), r=12)
    L.rect(c - 6, 20, c + 6, 32, fill=C("#ffe9a8"), r=2)
    L.ellipse(c, 14, 11, 9, fill=C("#ff8ab0"))
    L.outline(INK, 1.3)
    p.paste(L)
    p.rect(c - 13, 38, c - 8, 66, fill=alpha(WHITE, 150), r=2.5)
    p.rect(c - 12, 48, c + 12, 62, fill=WHITE, line=dark(C("#ffd45a"), 0.4), lw=0.8, r=3)
    p.text(c, 55, "香水", 9, fill="#e8a020")
    for (x, y, r) in ((10, 22, 5), (60, 30, 4), (58, 70, 3.2), (12, 66, 3.6)):
        p.poly(star_pts(x, y, r, 0.4, 4), fill=WHITE, line=C("#e8b020"), lw=0.5)
    return p.result()


def perfume_badge():
    p = Pic(28, 28, ss=4)
    p.ellipse(14, 14, 13, 13, fill=C("#ff4a6a"), line=WHITE, lw=2)
    p.ellipse(14, 14, 13.8, 13.8, fill=None, line=C("#c8304a"), lw=0.7)
    p.ellipse(10, 8.5, 4, 2.2, fill=alpha(WHITE, 120))
    return p.result()


def wide_pill(col, icon):
    p = Pic(240, 50, ss=2)
    ui.panel(p, 1, 1, 239, 49, col, r=18)
    p.ellipse(26, 23.5, 16, 16, fill=WHITE, line=dark(col, 0.4), lw=1.0)
    if icon == "play":
        p.poly([(21, 15), (34, 23.5), (21, 32)], fill=col, line=dark(col, 0.4), lw=0.8)
    else:
        icons.draw(p, icon, 26, 23.5, 20, col)
    return p.result()


def big_finger():
    """The hand that plucks a walker's hair (shown at 0.15 scale: drawn bold)."""
    p = Pic(160, 160, ss=2)
    sk = C("#ffe3d3")
    L = p.layer()
    L.rect(58, 60, 112, 150, fill=sk, r=24)
    L.rect(70, 14, 92, 80, fill=sk, r=11)
    L.rect(94, 34, 120, 84, fill=sk, r=12)
    L.poly([(58, 96), (30, 70), (40, 56), (70, 84)], fill=sk)
    L.ellipse(34, 62, 12, 12, fill=sk)
    L.outline(INK, 5)
    p.paste(L)
    p.rect(74, 18, 88, 32, fill=C("#ffd0dc"), r=6)
    for (x, y) in ((22, 30), (130, 22), (140, 60)):
        p.poly(star_pts(x, y, 12, 0.4, 4), fill=C("#fff27a"), line=INK, lw=2.5)
    return p.result()


def big_hair():
    p = Pic(160, 160, ss=2)
    icons.draw(p, "hairlock", 80, 84, 132, "#c88a6a")
    for (x, y) in ((26, 30), (136, 40), (130, 130)):
        p.poly(star_pts(x, y, 13, 0.4, 4), fill=C("#fff27a"), line=INK, lw=2.5)
    return p.result()


# ----------------------------------------------------------------------------------------------
# Jobs

def job_town(t):
    return {"back-%d.png" % t: town_background(t), "text_back%d.png" % t: town_title(t),
            "area%d.png" % t: area_picture(t)}


def job_genes():
    out = {}
    for g in GENES:
        img = gene_picture(g)
        out["gene%d.png" % g] = img
        out["gene_tap%d.png" % g] = pressed(img)
        out["geneicon%d.png" % g] = gene_icon(g)
    out["area_unlock.png"] = area_locked()
    return out


def job_town_ui():
    out = {}
    out.update(ui.variants("areachange.png", footer_button(106, "地区", ui.SKY, "map"), "areachange_tap.png"))
    out.update(ui.variants("townfooter0.png", footer_button(108, "基因", ui.LILAC, "dna"), "townfooter_tap0.png"))
    out.update(ui.variants("townfooter2.png", footer_button(106, "回房间", ui.PINK, "house"), "townfooter_tap2.png"))
    spray = spray_button()
    out["magicsplay.png"] = spray
    out["magicsplay_tap.png"] = pressed(spray)
    out["magicsplayshadow.png"] = desaturate(spray)
    out["magicsplay_value.png"] = spray_gauge()
    perf = perfume_button()
    out["goldenperfume_normal.png"] = perf
    out["goldenperfume_tap.png"] = pressed(desaturate(perf, 0.5))
    out["goldenperfume_badge.png"] = perfume_badge()
    out.update(ui.variants("movie_normal.png", wide_pill(C("#ff9a4a"), "play"), "movie_tap.png", "movie_disable.png"))
    out.update(ui.variants("share_normal.png", wide_pill(C("#5ac88a"), "heart"), "share_tap.png", "share_disable.png"))
    out["finger.png"] = big_finger()
    out["hair.png"] = big_hair()
    return out


def jobs():
    js = [("town%d" % t, job_town, (t,)) for t in TOWNS]
    js += [("genes", job_genes, ()), ("town_ui", job_town_ui, ())]
    return js


def names():
    n = []
    for t in TOWNS:
        n += ["back-%d.png" % t, "text_back%d.png" % t, "area%d.png" % t]
    for g in GENES:
        n += ["gene%d.png" % g, "gene_tap%d.png" % g, "geneicon%d.png" % g]
    n += ["area_unlock.png", "areachange.png", "areachange_tap.png", "townfooter0.png", "townfooter_tap0.png",
          "townfooter2.png", "townfooter_tap2.png", "magicsplay.png", "magicsplay_tap.png", "magicsplayshadow.png",
          "magicsplay_value.png", "goldenperfume_normal.png", "goldenperfume_tap.png", "goldenperfume_badge.png",
          "movie_normal.png", "movie_tap.png", "movie_disable.png", "share_normal.png", "share_tap.png",
          "share_disable.png", "finger.png", "hair.png"]
    return n
