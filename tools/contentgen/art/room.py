"""The room: its 16 tiles and placement tiles, the machine, the turtle, the robot cleaner and the
room's scene file with the put-down zones.

The room is one picture of 4 x 4 tiles of TILE_W x TILE_H units. The game lays tile 0 at the top
left, four to a row, and shows only the top-left part of the grid until the room is extended:

    level 1: x < 1394, y > 700      level 2: x < 1834, y > 450
    level 3: x < 2564, y > 450      level 4: the whole grid

(room coordinates: origin at the grid's bottom-left corner, y up). The tiles are 641 x 426 so that
the grid is 2564 x 1704 and the fixed places the game uses fall where they should: the bath's snap
point (90, 1100), the capsules' (267, 1550) and (300, 1550), the table with the tutorial marker
(980, 1040), the robot cleaner's lane (x 180..670, y 900..1000), the turtle's yard (x 1950..2150,
y 650..1100, reachable from level 3) and the machine (1050, 130, level 4).

Drawing code below works in picture coordinates of the whole grid (y down from the grid's top):
py = GRID_H - y. Every tile draws the whole room through a translated canvas a little larger than
the tile and keeps its own part, so shapes, outlines and shadows run across tile borders without
seams.
"""
import json
import math
import os

from PIL import Image, ImageChops, ImageFilter

import icons
from kit import (Pic, C, INK, WHITE, light, dark, mix, alpha, star_pts, heart_pts, circle_pts,
                 bezier, rot_pts, rng)

TILE_W, TILE_H = 641, 426
GRID_W, GRID_H = 4 * TILE_W, 4 * TILE_H
MARGIN = 24
WALL = 224             # the back wall is the top 224 units of the grid (y 1480..1704)
LEVEL_EDGES = {1: (1394, 1004), 2: (1834, 1254), 3: (GRID_W, 1254), 4: (GRID_W, GRID_H)}  # (x, py)

WOOD = C("#f0c89a")
WOOD_DARK = C("#ddb07e")
WALLPAPER = C("#ffe4ec")
WALL_STRIPE = C("#ffd6e2")
GRASS = C("#a8e08a")


def py(y):
    """Picture y of a room y."""
    return GRID_H - y


# ----------------------------------------------------------------------------------------------
# Zones (room coordinates): (index, centre x, centre y, width, height, what it is)

SPECIAL = {
    1: (480, 1514, 110, 100, "changing booth: she is inside"),
    2: (90, 1100, 150, 110, "bath"),
    64: (246, 1550, 48, 80, "capsule 1"),
    74: (320, 1550, 48, 80, "capsule 2"),
    65: (1068, 130, 420, 220, "machine"),
}

FLOOR_TOP = GRID_H - WALL      # room y of the wall's foot
FLOOR_COLS, FLOOR_ROWS = 12, 6


def _floor_cells():
    """The floor split into cells, each a zone; the cells under the machine are left to its zone."""
    cw = GRID_W / FLOOR_COLS
    ch = FLOOR_TOP / FLOOR_ROWS
    mx, my, mw, mh, _ = SPECIAL[65]
    cells = []
    # top rows first: the zones near the back wall come first, like a person reading the room
    for r in range(FLOOR_ROWS - 1, -1, -1):
        for c in range(FLOOR_COLS):
            x0, y0 = c * cw, r * ch
            if x0 < mx + mw / 2 and x0 + cw > mx - mw / 2 and y0 < my + mh / 2 and y0 + ch > my - mh / 2:
                continue
            # a little gap between cells shows the grid in the placement tiles; a can is far wider
            cells.append((x0 + cw / 2, y0 + ch / 2, cw - 8, ch - 8, "floor"))
    return cells


def zones():
    """{index: (x, y, w, h, what)} for every zone, indices 1..N without holes."""
    cells = _floor_cells()
    total = len(cells) + len(SPECIAL)
    out = {}
    it = iter(cells)
    for i in range(1, total + 1):
        out[i] = SPECIAL[i] if i in SPECIAL else next(it)
    assert max(out) >= 74 and all(i in out for i in (1, 2, 64, 65, 74))
    return out


def scene_document():
    """The room scene file: a root whose children Node_1..Node_N are the zones, then two nodes the
    game does not test as zones (it tests 1 .. child count - 2) marking the turtle's yard and the
    robot cleaner's lane."""
    z = zones()
    children = []
    for i in sorted(z):
        x, y, w, h, what = z[i]
        children.append({"name": "Node_%d" % i, "x": round(x, 2), "y": round(y, 2),
                         "scaleX": round(w / 50.0, 4), "scaleY": round(h / 50.0, 4), "note": what})
    n = len(z)
    children.append({"name": "Node_%d" % (n + 1), "x": 2050, "y": 875, "scaleX": 4, "scaleY": 9,
                     "note": "turtle's yard (not a zone)"})
    children.append({"name": "Node_%d" % (n + 2), "x": 425, "y": 950, "scaleX": 9.8, "scaleY": 2,
                     "note": "robot cleaner's lane (not a zone)"})
    return {"type": "jarbloom-scene", "version": 1,
            "root": {"name": "MainScene", "x": 0, "y": 0, "children": children}}


def write_scene(out_dir):
    path = os.path.join(out_dir, "roomproject", "res", "MainScene.csb")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    text = json.dumps(scene_document(), ensure_ascii=False, indent=1) + "\n"
    tmp = path + ".part"
    with open(tmp, "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(tmp, path)
    return path


# ----------------------------------------------------------------------------------------------
# The room's floor and walls

def draw_floor(p):
    # wooden planks, staggered
    ph = 34
    p.rect(0, WALL, GRID_W, GRID_H, fill=WOOD)
    r = rng("planks")
    for i in range(int((GRID_H - WALL) / ph) + 1):
        y0 = WALL + i * ph
        off = (i * 137) % 260
        x = -off
        while x < GRID_W:
            w = 220 + r.randint(0, 120)
            tone = mix(WOOD, WOOD_DARK, r.uniform(0.0, 0.45))
            p.rect(x + 1.5, y0 + 1.5, x + w - 1.5, y0 + ph - 1.5, fill=tone, r=3)
            p.rect(x + 8, y0 + 5, x + w * 0.5, y0 + 8, fill=alpha(light(tone, 0.35), 160), r=1.5)
            x += w
        p.rect(0, y0 - 0.8, GRID_W, y0 + 0.8, fill=alpha(dark(WOOD, 0.3), 140))
    # the back wall's shadow on the floor
    m = p.mask()
    m.rect(0, WALL, GRID_W, WALL + 26, fill=255)
    p.fill_mask(m, p.gradient((120, 70, 60, 70), (120, 70, 60, 0), WALL, WALL + 26))


def draw_wall(p):
    p.rect(0, 0, GRID_W, WALL, fill=WALLPAPER)
    for x in range(0, GRID_W, 36):
        p.rect(x, 0, x + 14, WALL, fill=WALL_STRIPE)
    for iy in range(3):
        for ix in range(int(GRID_W / 72) + 1):
            x = ix * 72 + (36 if iy % 2 else 0) + 25
            icons.draw(p, "heart", x, 30 + iy * 52, 10, "#ffc0d2")
    # wainscot and skirting
    p.rect(0, WALL - 46, GRID_W, WALL, fill=C("#fff8f2"))
    for x in range(10, GRID_W, 60):
        p.rect(x, WALL - 40, x + 48, WALL - 10, fill=None, line=C("#f0d8d0"), lw=1.4, r=4)
    p.rect(0, WALL - 49, GRID_W, WALL - 45, fill=C("#e8c0c8"))
    p.rect(0, WALL - 8, GRID_W, WALL, fill=C("#d89aa8"))
    p.rect(0, 0, GRID_W, 8, fill=C("#f4b8c8"))


def window(p, x0, y0, x1, y1, curtains=True, night=False):
    sky0, sky1 = (C("#8fd0ff"), C("#dff4ff")) if not night else (C("#2a2650"), C("#5a4a8a"))
    p.rect(x0 - 6, y0 - 6, x1 + 6, y1 + 8, fill=C("#ffffff"), line=INK, lw=1.6, r=6)
    m = p.mask()
    m.rect(x0, y0, x1, y1, fill=255, r=3)
    p.fill_mask(m, p.gradient(sky0, sky1, y0, y1))
    for (cx, cy, s) in ((x0 + (x1 - x0) * 0.3, y0 + 30, 30), (x0 + (x1 - x0) * 0.75, y0 + 55, 22)):
        for dx, dy, rr in ((-0.5, 0, 0.35), (0, -0.2, 0.45), (0.5, 0, 0.35)):
            if x0 + 4 < cx + dx * s - rr * s and cx + dx * s + rr * s < x1 - 4:
                p.ellipse(cx + dx * s, cy + dy * s, rr * s, rr * s * 0.8, fill=alpha(WHITE, 230))
    p.rect((x0 + x1) / 2 - 2.5, y0, (x0 + x1) / 2 + 2.5, y1, fill=C("#ffffff"))
    p.rect(x0, (y0 + y1) / 2 - 2.5, x1, (y0 + y1) / 2 + 2.5, fill=C("#ffffff"))
    p.rect(x0 - 10, y1 + 4, x1 + 10, y1 + 14, fill=C("#f4e4d8"), line=INK, lw=1.2, r=3)
    if curtains:
        for s in (-1, 1):
            cx = x0 - 4 if s < 0 else x1 + 4
            pts = [(cx, y0 - 12), (cx - s * 34, y0 - 12)] + bezier((cx - s * 34, y0 - 12), (cx - s * 10, y0 + 40),
                                                                 (cx - s * 30, y1 - 20), (cx - s * 4, y1 + 6), 14)
            pts += [(cx + s * 14, y1 + 6)]
            L = p.layer()
            L.poly(pts, fill=C("#ff9ab8"))
            L.outline(INK, 1.3)
            p.paste(L)
            p.ellipse(cx - s * 6, y0 + (y1 - y0) * 0.55, 7, 4, fill=C("#ffd45a"), line=INK, lw=0.8)
        p.rect(x0 - 44, y0 - 18, x1 + 44, y0 - 10, fill=C("#c89a7a"), line=INK, lw=1.0, r=4)


def shelf(p, x0, x1, y, items):
    p.rect(x0, y, x1, y + 9, fill=C("#e0b088"), line=INK, lw=1.3, r=2)
    for (kx, kind, col) in items:
        x = x0 + kx
        if kind == "plant":
            p.rect(x - 10, y - 18, x + 10, y, fill=C("#ff9a7a"), line=INK, lw=1.0, r=3)
            for a in (-50, -20, 10, 40):
                q = rot_pts(circle_pts(x, y - 30, 6, 13, 12), x, y - 20, a)
                p.poly(q, fill=C("#7fd47f"), line=INK, lw=0.8)
        elif kind == "books":
            for i, c in enumerate(("#8ac8ff", "#ffb0c8", "#ffe07a", "#b79cf0")):
                h = 30 + (i % 2) * 6
                p.rect(x + i * 11, y - h, x + i * 11 + 10, y, fill=C(c), line=INK, lw=0.9, r=1.5)
        elif kind == "can":
            p.rect(x - 9, y - 24, x + 9, y, fill=C(col), line=INK, lw=1.0, r=3)
            p.ellipse(x, y - 24, 9, 3, fill=C("#e4e6ef"), line=INK, lw=0.8)
            icons.draw(p, "heart", x, y - 11, 9, "#ffffff")
        elif kind == "bear":
            p.ellipse(x, y - 12, 12, 12, fill=C(col), line=INK, lw=1.0)
            p.ellipse(x, y - 30, 10, 9, fill=C(col), line=INK, lw=1.0)
            for s in (-1, 1):
                p.ellipse(x + s * 8, y - 38, 4, 4, fill=C(col), line=INK, lw=0.9)
            p.ellipse(x - 3.5, y - 31, 1.3, 1.3, fill=INK)
            p.ellipse(x + 3.5, y - 31, 1.3, 1.3, fill=INK)
            p.ellipse(x, y - 27, 3, 2.2, fill=light(C(col), 0.5))


def wall_clock(p, x, y):
    p.ellipse(x, y, 26, 26, fill=C("#ffffff"), line=INK, lw=2)
    p.ellipse(x, y, 21, 21, fill=None, line=C("#ffb0c8"), lw=2)
    for i in range(12):
        a = math.radians(i * 30)
        p.ellipse(x + math.cos(a) * 16, y + math.sin(a) * 16, 1.4, 1.4, fill=INK)
    p.line([(x, y), (x + 9, y - 5)], INK, 2)
    p.line([(x, y), (x - 2, y - 14)], INK, 1.6)
    p.ellipse(x, y, 2.4, 2.4, fill=C("#ff6a95"))


def poster(p, x, y, w, h, col, text, motif):
    p.rect(x, y, x + w, y + h, fill=C("#ffffff"), line=INK, lw=1.4, r=3)
    p.rect(x + 5, y + 5, x + w - 5, y + h - 20, fill=light(C(col), 0.35))
    icons.draw(p, motif, x + w / 2, y + (h - 20) / 2 + 3, min(w, h) * 0.45, col)
    p.fit_text(x + w / 2, y + h - 11, text, 11, w - 10, fill=dark(C(col), 0.4))
    p.ellipse(x + w / 2, y + 1, 3, 3, fill=C("#ff6a95"), line=INK, lw=0.7)


# ----------------------------------------------------------------------------------------------
# Furniture (picture coordinates)

def shadow_ellipse(p, x, y, rx, ry, a=45):
    p.ellipse(x, y, rx, ry, fill=(120, 70, 60, a))


def rug(p, x, y, rx, ry, col, col2, kind="oval"):
    shadow_ellipse(p, x, y + 4, rx, ry, 30)
    if kind == "oval":
        p.ellipse(x, y, rx, ry, fill=col2, line=dark(col2, 0.3), lw=1.5)
        p.ellipse(x, y, rx - 12, ry - 10, fill=col)
        p.ellipse(x, y, rx - 26, ry - 22, fill=None, line=alpha(WHITE, 200), lw=2.5)
        for i in range(18):
            a = math.radians(i * 20)
            icons.draw(p, "heart", x + math.cos(a) * (rx - 6), y + math.sin(a) * (ry - 5), 8, "#ffffff")
    else:
        p.rect(x - rx, y - ry, x + rx, y + ry, fill=col2, line=dark(col2, 0.3), lw=1.5, r=14)
        p.rect(x - rx + 10, y - ry + 10, x + rx - 10, y + ry - 10, fill=col, r=8)
        n = int(rx * 2 / 40)
        for i in range(n):
            xx = x - rx + 20 + i * 40
            p.rect(xx - 8, y - ry + 10, xx + 8, y + ry - 10, fill=alpha(WHITE, 60))
        for s in (-1, 1):
            for i in range(int(ry * 2 / 10)):
                yy = y - ry + 5 + i * 10
                p.line([(x + s * rx, yy), (x + s * (rx + 7), yy)], dark(col2, 0.2), 1.4)


def bath(p, x, y):
    """Clawfoot tub full of bubbles; (x, y) is where the girl goes in."""
    # a tiled corner under the tub
    p.rect(x - 88, y - 112, x + 98, y + 78, fill=C("#dff3ff"), line=C("#a8d4f0"), lw=1.5, r=8)
    for i in range(1, 8):
        p.line([(x - 88 + i * 23.25, y - 112), (x - 88 + i * 23.25, y + 78)], C("#c2e4f8"), 1.0)
    for i in range(1, 8):
        p.line([(x - 88, y - 112 + i * 23.75), (x + 98, y - 112 + i * 23.75)], C("#c2e4f8"), 1.0)
    shadow_ellipse(p, x + 4, y + 52, 80, 12)
    L = p.layer()
    for s in (-1, 1):
        L.rect(x + s * 56 - 6, y + 30, x + s * 56 + 6, y + 52, fill=C("#ffd45a"), r=4)
    L.poly([(x - 82, y - 16)] + bezier((x - 82, y - 16), (x - 78, y + 40), (x + 78, y + 40), (x + 82, y - 16), 20),
           fill=C("#ffffff"))
    L.ellipse(x, y - 16, 84, 20, fill=C("#ffffff"))
    L.outline(INK, 1.6)
    p.paste(L)
    p.ellipse(x, y - 16, 76, 15, fill=C("#9ad8ff"))
    p.arc(x, y + 2, 70, 20, 20, 160, C("#ffb0c8"), 4)
    # bubbles
    r = rng("bath bubbles")
    B = p.layer()
    for i in range(26):
        bx = x + r.uniform(-72, 72)
        by = y - 20 + r.uniform(-18, 6)
        rr = r.uniform(9, 16)
        B.ellipse(bx, by, rr, rr * 0.85, fill=C("#ffffff"))
    B.outline(C("#9ac8e8"), 1.0)
    p.paste(B)
    for i in range(8):
        bx = x + r.uniform(-70, 70)
        by = y - 44 + r.uniform(-20, 10)
        p.ellipse(bx, by, 4, 4, fill=alpha(WHITE, 200), line=C("#9ac8e8"), lw=0.8)
    # tap and a duck
    p.rect(x + 70, y - 52, x + 78, y - 20, fill=C("#d8dce8"), line=INK, lw=1.0, r=2)
    p.rect(x + 58, y - 56, x + 78, y - 48, fill=C("#d8dce8"), line=INK, lw=1.0, r=2)
    duck(p, x - 52, y - 38)


def duck(p, x, y):
    L = p.layer()
    L.ellipse(x, y, 12, 8, fill=C("#ffe04a"))
    L.ellipse(x + 7, y - 9, 7, 6.5, fill=C("#ffe04a"))
    L.outline(INK, 1.0)
    p.paste(L)
    p.poly([(x + 13, y - 9), (x + 20, y - 7), (x + 13, y - 5)], fill=C("#ff9a3a"), line=INK, lw=0.7)
    p.ellipse(x + 8, y - 11, 1.3, 1.3, fill=INK)


def capsules(p):
    """Two sleeping capsules side by side; hatches where the capsules' snap points are."""
    x0, x1, top, base = 212, 356, 58, WALL + 6
    shadow_ellipse(p, (x0 + x1) / 2, base + 2, 80, 10)
    L = p.layer()
    L.rect(x0, top, x1, base, fill=C("#f4f6fb"), r=30)
    L.outline(INK, 1.8)
    p.paste(L)
    p.rect(x0 + 6, top + 6, x1 - 6, top + 40, fill=C("#c8b8ff"), r=24)
    p.text((x0 + x1) / 2, top + 22, "睡眠舱", 15, fill="#ffffff", stroke="#8a74d8", sw=1.8)
    for i, (cx, col) in enumerate(((267, "#ff9ab8"), (300, "#8fd0ff"))):
        cy = py(1550)
        p.ellipse(cx, cy, 15.5, 22, fill=dark(C(col), 0.2), line=INK, lw=1.4)
        p.ellipse(cx, cy, 12, 18, fill=C("#3a3458"))
        p.ellipse(cx - 4, cy - 7, 3.5, 6, fill=alpha(WHITE, 160))
        p.text(cx, cy + 30, str(i + 1), 12, fill=C(col), stroke=INK, sw=1.2)
    for x in (x0 + 10, x1 - 10):
        p.ellipse(x, base - 14, 4, 4, fill=C("#7fe0a0"), line=INK, lw=0.8)
    p.rect(x0 + 10, base - 6, x1 - 10, base, fill=C("#d8d4e8"), r=2)


def booth(p, x, y_base):
    """A changing booth with a curtain (zone 1: she is inside)."""
    x0, x1, top = x - 62, x + 62, 34
    shadow_ellipse(p, x, y_base + 4, 68, 10)
    p.rect(x0, top, x1, top + 16, fill=C("#ffb0c8"), line=INK, lw=1.5, r=6)
    p.text(x, top + 8, "更衣室", 11, fill="#ffffff", stroke="#d8608a", sw=1.3)
    for s in (-1, 1):
        p.rect(x + s * 58 - 4, top + 14, x + s * 58 + 4, y_base, fill=C("#e0b088"), line=INK, lw=1.2, r=2)
    L = p.layer()
    pts = [(x0 + 6, top + 18), (x1 - 6, top + 18)]
    for i in range(9):
        t = i / 8
        pts.append((x1 - 6 - t * (x1 - x0 - 12), y_base - 8 + (4 if i % 2 else 0)))
    L.poly(pts, fill=C("#b79cf0"))
    L.outline(INK, 1.2)
    p.paste(L)
    for i in range(1, 8):
        xx = x0 + 6 + i * (x1 - x0 - 12) / 8
        p.line([(xx, top + 20), (xx, y_base - 10)], dark(C("#b79cf0"), 0.2), 1.2)
    for i in range(6):
        p.ellipse(x0 + 14 + i * 19, top + 18, 3, 3, fill=C("#ffd45a"), line=INK, lw=0.6)
    p.poly(star_pts(x, top + 70, 10, 0.45), fill=C("#fff27a"), line=INK, lw=0.8)


def vanity(p, x, y_base):
    shadow_ellipse(p, x, y_base + 4, 74, 10)
    p.ellipse(x, y_base - 118, 38, 46, fill=C("#ffe4a8"), line=INK, lw=1.6)
    p.ellipse(x, y_base - 118, 31, 39, fill=C("#e8f6ff"))
    p.line([(x - 14, y_base - 140), (x + 6, y_base - 150)], WHITE, 3)
    L = p.layer()
    L.rect(x - 70, y_base - 72, x + 70, y_base - 56, fill=C("#ffffff"), r=4)
    L.rect(x - 64, y_base - 58, x + 64, y_base - 10, fill=C("#fff2f6"), r=4)
    for s in (-1, 1):
        L.rect(x + s * 58 - 5, y_base - 12, x + s * 58 + 5, y_base, fill=C("#fff2f6"), r=2)
    L.outline(INK, 1.5)
    p.paste(L)
    for s in (-1, 1):
        p.rect(x + s * 32 - 26, y_base - 50, x + s * 32 + 26, y_base - 20, fill=None, line=C("#ffb0c8"), lw=1.4, r=3)
        p.ellipse(x + s * 32, y_base - 35, 3, 3, fill=C("#ffd45a"), line=INK, lw=0.7)
    # bottles on top
    for i, (dx, c) in enumerate(((-48, "#ff8fb1"), (-30, "#b79cf0"), (40, "#8fd0ff"), (54, "#ffd45a"))):
        h = 18 + (i % 2) * 6
        p.rect(x + dx - 5, y_base - 72 - h, x + dx + 5, y_base - 72, fill=C(c), line=INK, lw=0.9, r=2)


def sofa(p, x, y_base, col="#ff9ab8"):
    c = C(col)
    shadow_ellipse(p, x, y_base + 6, 124, 14)
    L = p.layer()
    L.rect(x - 112, y_base - 110, x + 112, y_base - 40, fill=c, r=26)
    for s in (-1, 1):
        L.rect(x + s * 108 - 22, y_base - 78, x + s * 108 + 22, y_base - 8, fill=dark(c, 0.08), r=18)
    L.rect(x - 96, y_base - 56, x + 96, y_base - 10, fill=light(c, 0.15), r=14)
    L.outline(INK, 1.7)
    p.paste(L)
    p.line([(x, y_base - 54), (x, y_base - 14)], dark(c, 0.25), 1.4)
    for dx, cc in ((-58, "#ffe07a"), (56, "#8fd0ff")):
        q = p.layer()
        q.rect(x + dx - 24, y_base - 96, x + dx + 24, y_base - 54, fill=C(cc), r=12)
        q.outline(INK, 1.2)
        p.paste(q)
        icons.draw(p, "heart" if dx < 0 else "star", x + dx, y_base - 75, 16, "#ffffff")
    for s in (-1, 1):
        p.rect(x + s * 96 - 4, y_base - 8, x + s * 96 + 4, y_base + 2, fill=C("#a0785a"), r=2)


def round_table(p, x, y):
    """The round table in the middle of the first room; (x, y) is where the tutorial's can goes."""
    shadow_ellipse(p, x + 6, y + 58, 112, 22, 55)
    L = p.layer()
    L.rect(x - 10, y + 10, x + 10, y + 58, fill=C("#d8a070"), r=4)
    L.ellipse(x, y + 58, 40, 10, fill=C("#d8a070"))
    L.ellipse(x, y + 8, 118, 44, fill=C("#c88a5a"))
    L.ellipse(x, y, 118, 44, fill=C("#f2c48e"))
    L.outline(INK, 1.8)
    p.paste(L)
    p.ellipse(x, y, 104, 36, fill=C("#fff6ee"))
    for i in range(24):
        a = math.radians(i * 15)
        p.ellipse(x + math.cos(a) * 98, y + math.sin(a) * 32, 4, 3, fill=C("#ffb0c8"))
    p.ellipse(x, y, 86, 27, fill=None, line=C("#ffd0dc"), lw=2)
    # a little vase at the table's far edge
    p.rect(x + 60, y - 32, x + 76, y - 12, fill=C("#8fd0ff"), line=INK, lw=1.0, r=5)
    for i, c in enumerate(("#ff6a95", "#ffd45a", "#ffffff")):
        fx, fy = x + 62 + i * 6, y - 44 + (i % 2) * 5
        p.line([(x + 68, y - 30), (fx, fy)], C("#5aa04a"), 1.2)
        p.ellipse(fx, fy, 4.5, 4.5, fill=C(c), line=INK, lw=0.7)


def floor_lamp(p, x, y_base):
    shadow_ellipse(p, x, y_base + 2, 22, 6)
    # blur a mask, not the colour: blurring RGBA drags the see-through black around into the glow
    g = p.mask()
    g.ellipse(x, y_base - 140, 70, 60, fill=120)
    p.fill_mask(g.img.filter(ImageFilter.GaussianBlur(18 * p.k)), (255, 250, 215, 255))
    p.rect(x - 2.5, y_base - 130, x + 2.5, y_base, fill=C("#8a7a9a"))
    p.ellipse(x, y_base, 18, 5, fill=C("#8a7a9a"), line=INK, lw=1.0)
    p.poly([(x - 30, y_base - 118), (x + 30, y_base - 118), (x + 20, y_base - 160), (x - 20, y_base - 160)],
           fill=C("#fff2b0"), line=INK, lw=1.4)
    p.line([(x - 26, y_base - 126), (x + 26, y_base - 126)], C("#ffb0c8"), 2)


def plant(p, x, y_base, s=1.0, col="#7fd47f"):
    shadow_ellipse(p, x, y_base + 2, 26 * s, 7 * s)
    L = p.layer()
    for a in (-70, -40, -12, 16, 44, 72):
        q = rot_pts(circle_pts(x, y_base - 62 * s, 10 * s, 30 * s, 16), x, y_base - 36 * s, a)
        L.poly(q, fill=C(col))
    L.outline(INK, 1.0)
    p.paste(L)
    for a in (-40, 16, 72):
        q = rot_pts([(x, y_base - 40 * s), (x, y_base - 84 * s)], x, y_base - 36 * s, a)
        p.line(q, dark(C(col), 0.2), 1.0)
    p.poly([(x - 22 * s, y_base - 38 * s), (x + 22 * s, y_base - 38 * s), (x + 16 * s, y_base), (x - 16 * s, y_base)],
           fill=C("#ff9a7a"), line=INK, lw=1.3)
    p.rect(x - 24 * s, y_base - 42 * s, x + 24 * s, y_base - 34 * s, fill=C("#ffb89a"), line=INK, lw=1.2, r=2)


def robot_dock(p, x, y):
    p.rect(x - 40, y - 16, x + 40, y + 16, fill=C("#e8e4f4"), line=INK, lw=1.3, r=8)
    p.rect(x - 30, y - 6, x + 30, y + 6, fill=C("#c8c0e0"), r=4)
    p.ellipse(x + 24, y - 10, 3, 3, fill=C("#7fe0a0"))
    p.text(x - 8, y, "充电", 9, fill="#8a84a8")


def fridge_and_kitchen(p, x0):
    base = WALL + 4
    # upper cabinets
    p.rect(x0 + 104, 24, x0 + 412, 84, fill=C("#fff8f2"), line=INK, lw=1.4, r=5)
    for i in range(4):
        xx = x0 + 104 + i * 77
        p.rect(xx + 5, 30, xx + 72, 78, fill=None, line=C("#f0c8d0"), lw=1.4, r=4)
        p.ellipse(xx + 38.5, 72, 2.5, 2.5, fill=C("#ffb0c8"))
    # fridge
    shadow_ellipse(p, x0 + 50, base + 4, 50, 8)
    L = p.layer()
    L.rect(x0 + 6, 36, x0 + 94, base, fill=C("#c8ecff"), r=12)
    L.outline(INK, 1.6)
    p.paste(L)
    p.line([(x0 + 6, 96), (x0 + 94, 96)], INK, 1.3)
    p.rect(x0 + 80, 56, x0 + 86, 86, fill=C("#ffffff"), line=INK, lw=0.8, r=2)
    p.rect(x0 + 80, 110, x0 + 86, 150, fill=C("#ffffff"), line=INK, lw=0.8, r=2)
    icons.draw(p, "heart", x0 + 30, 66, 14, "#ff8fb1")
    icons.draw(p, "star", x0 + 50, 130, 14, "#ffd45a")
    icons.draw(p, "flower", x0 + 30, 160, 14, "#b79cf0")
    # counter with sink and hob
    L = p.layer()
    L.rect(x0 + 100, 132, x0 + 420, base, fill=C("#fff2f6"))
    L.rect(x0 + 96, 124, x0 + 424, 138, fill=C("#ffffff"), r=3)
    L.outline(INK, 1.5)
    p.paste(L)
    for i in range(4):
        xx = x0 + 104 + i * 79
        p.rect(xx + 4, 146, xx + 74, base - 10, fill=None, line=C("#f0c8d0"), lw=1.4, r=4)
        p.rect(xx + 30, 152, xx + 48, 156, fill=C("#ffb0c8"), r=2)
    p.rect(x0 + 130, 126, x0 + 200, 134, fill=C("#a8d8f0"), r=3)
    p.rect(x0 + 160, 100, x0 + 166, 126, fill=C("#d8dce8"), line=INK, lw=0.9, r=2)
    p.rect(x0 + 160, 100, x0 + 184, 106, fill=C("#d8dce8"), line=INK, lw=0.9, r=2)
    for dx in (290, 350):
        p.ellipse(x0 + dx, 130, 22, 5, fill=C("#5a5470"))
    # kettle and a pot
    p.ellipse(x0 + 290, 112, 18, 16, fill=C("#ff9ab8"), line=INK, lw=1.2)
    p.rect(x0 + 284, 92, x0 + 296, 98, fill=C("#ff9ab8"), line=INK, lw=1.0, r=2)
    p.line([(x0 + 306, 110), (x0 + 318, 100)], INK, 3)
    p.rect(x0 + 330, 104, x0 + 370, 126, fill=C("#ffd45a"), line=INK, lw=1.2, r=4)
    p.rect(x0 + 326, 100, x0 + 374, 106, fill=C("#ffe9a8"), line=INK, lw=1.0, r=2)


def beanbag(p, x, y, col):
    c = C(col)
    shadow_ellipse(p, x + 3, y + 30, 58, 14)
    L = p.layer()
    L.poly(circle_pts(x, y, 56, 38, 40), fill=c)
    L.ellipse(x - 4, y - 22, 40, 20, fill=light(c, 0.2))
    L.outline(INK, 1.6)
    p.paste(L)
    p.arc(x - 6, y - 4, 30, 14, 200, 320, light(c, 0.45), 2.5)
    icons.draw(p, "heart", x + 28, y + 10, 14, light(c, 0.6))


def low_table(p, x, y):
    shadow_ellipse(p, x + 4, y + 26, 70, 12)
    L = p.layer()
    L.rect(x - 70, y - 28, x + 70, y + 10, fill=C("#f2c48e"), r=10)
    L.rect(x - 70, y + 2, x + 70, y + 18, fill=C("#c88a5a"), r=6)
    L.outline(INK, 1.5)
    p.paste(L)
    p.ellipse(x - 30, y - 12, 14, 6, fill=C("#ffffff"), line=INK, lw=0.9)
    p.ellipse(x - 30, y - 13, 8, 3, fill=C("#c8906a"))
    p.rect(x + 16, y - 26, x + 48, y - 4, fill=C("#ffb0c8"), line=INK, lw=1.0, r=3)
    icons.draw(p, "heart", x + 32, y - 15, 10, "#ffffff")


def tv(p, x, y_base):
    shadow_ellipse(p, x, y_base + 4, 90, 10)
    L = p.layer()
    L.rect(x - 90, y_base - 38, x + 90, y_base, fill=C("#fff2f6"), r=6)
    L.rect(x - 74, y_base - 128, x + 74, y_base - 42, fill=C("#3a3458"), r=8)
    L.outline(INK, 1.6)
    p.paste(L)
    m = p.mask()
    m.rect(x - 66, y_base - 120, x + 66, y_base - 50, fill=255, r=4)
    p.fill_mask(m, p.gradient(C("#8fd0ff"), C("#ffd0e4"), y_base - 120, y_base - 50))
    icons.draw(p, "heart", x - 20, y_base - 86, 24, "#ff6a95")
    icons.draw(p, "star", x + 24, y_base - 80, 20, "#ffd45a")
    for s in (-1, 1):
        p.rect(x + s * 44 - 30, y_base - 32, x + s * 44 + 30, y_base - 6, fill=None, line=C("#f0c8d0"), lw=1.2, r=3)


def pond(p, x0, y0, x1, y1):
    """The turtle's indoor garden: a lawn with a pond, stones and flowers."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    L = p.layer()
    L.rect(x0, y0, x1, y1, fill=GRASS, r=60)
    L.outline(C("#7ab060"), 3)
    p.paste(L)
    p.rect(x0 - 8, y0 - 8, x1 + 8, y1 + 8, fill=None, line=C("#c8a070"), lw=7, r=66)
    r = rng("lawn")
    for i in range(160):
        gx, gy = r.uniform(x0 + 20, x1 - 20), r.uniform(y0 + 20, y1 - 20)
        p.line([(gx, gy), (gx - 2, gy - 7)], C("#88c870"), 1.3)
        p.line([(gx + 3, gy), (gx + 4, gy - 6)], C("#88c870"), 1.3)
    # the pond in the lawn's lower part
    px, pyy = cx + 40, y1 - 120
    p.poly(circle_pts(px, pyy, 120, 62, 48), fill=C("#7ac8f0"), line=C("#5aa0d0"), lw=3)
    p.ellipse(px - 30, pyy - 16, 60, 20, fill=alpha(WHITE, 70))
    for (lx, ly) in ((px - 60, pyy + 10), (px + 50, pyy - 20), (px + 10, pyy + 30)):
        p.pie(lx, ly, 18, 11, 30, 330, fill=C("#6ac86a"))
        p.ellipse(lx + 4, ly - 2, 4, 3, fill=C("#ffb0c8"))
    for (sx, sy, sr) in ((px - 126, pyy - 10, 16), (px + 118, pyy + 18, 14), (px - 96, pyy + 44, 12),
                         (px + 90, pyy - 52, 12)):
        p.ellipse(sx, sy, sr, sr * 0.7, fill=C("#c8c4d0"), line=INK, lw=1.1)
    for i in range(18):
        fx, fy = r.uniform(x0 + 30, x1 - 30), r.uniform(y0 + 30, y1 - 260)
        col = ("#ff9ab8", "#ffe07a", "#ffffff", "#b79cf0")[i % 4]
        for k in range(5):
            a = math.radians(k * 72)
            p.ellipse(fx + math.cos(a) * 5, fy + math.sin(a) * 5, 4, 4, fill=C(col))
        p.ellipse(fx, fy, 3, 3, fill=C("#ffb030"))
    p.rect(x0 + 30, y0 + 24, x0 + 150, y0 + 56, fill=C("#fff6e0"), line=INK, lw=1.2, r=6)
    p.text(x0 + 90, y0 + 40, "乌龟的家", 14, fill="#5aa04a")


def sunroom_wall(p, x0, x1):
    """The far room's glass wall: three big windows onto the sky."""
    n = 3
    w = (x1 - x0 - 80) / n
    for i in range(n):
        wx0 = x0 + 40 + i * w + 12
        window(p, wx0, 28, wx0 + w - 24, WALL - 58, curtains=False)
    for i in range(n + 1):
        hx = x0 + 40 + i * w
        p.line([(hx, 20), (hx, WALL - 50)], C("#7fd47f"), 3)
        for k in range(6):
            p.ellipse(hx + (4 if k % 2 else -4), 30 + k * 22, 7, 5, fill=C("#7fd47f"), line=INK, lw=0.7)


def bench(p, x, y):
    shadow_ellipse(p, x, y + 30, 90, 10)
    L = p.layer()
    L.rect(x - 86, y - 40, x + 86, y - 10, fill=C("#ffffff"), r=6)
    L.rect(x - 90, y - 6, x + 90, y + 8, fill=C("#ffffff"), r=4)
    for s in (-1, 1):
        L.rect(x + s * 76 - 5, y + 6, x + s * 76 + 5, y + 30, fill=C("#ffffff"), r=2)
    L.outline(INK, 1.5)
    p.paste(L)
    for i in range(4):
        p.line([(x - 80, y - 34 + i * 7), (x + 80, y - 34 + i * 7)], C("#f0d8e0"), 1.2)


def parasol_table(p, x, y):
    shadow_ellipse(p, x + 10, y + 44, 100, 22, 40)
    p.rect(x - 3, y - 120, x + 3, y + 30, fill=C("#e8e4f4"), line=INK, lw=0.9)
    p.ellipse(x, y + 30, 50, 16, fill=C("#ffffff"), line=INK, lw=1.4)
    for s in (-1, 1):
        p.rect(x + s * 40 - 3, y + 34, x + s * 40 + 3, y + 58, fill=C("#ffffff"), line=INK, lw=0.9)
    pts = [(x - 110, y - 96)] + bezier((x - 110, y - 96), (x - 60, y - 170), (x + 60, y - 170), (x + 110, y - 96), 20)
    L = p.layer()
    L.poly(pts, fill=C("#ff9ab8"))
    L.outline(INK, 1.6)
    p.paste(L)
    for i in range(1, 5):
        t = i / 5
        bx = x - 110 + 220 * t
        p.line([(x, y - 150), (bx, y - 96)], C("#ffffff"), 2.5)
    for i in range(6):
        bx = x - 110 + 220 * (i + 0.5) / 6
        p.pie(bx, y - 96, 18.3, 9, 0, 180, fill=C("#ffffff") if i % 2 else C("#ffd0e0"))


def piano(p, x, y):
    shadow_ellipse(p, x, y + 80, 110, 16)
    L = p.layer()
    L.rect(x - 110, y - 90, x + 110, y + 30, fill=C("#3a3458"), r=10)
    L.rect(x - 104, y + 24, x + 104, y + 46, fill=C("#ffffff"))
    for s in (-1, 1):
        L.rect(x + s * 96 - 6, y + 40, x + s * 96 + 6, y + 80, fill=C("#3a3458"), r=2)
    L.outline(INK, 1.7)
    p.paste(L)
    for i in range(1, 20):
        xx = x - 104 + i * 10.4
        p.line([(xx, y + 24), (xx, y + 46)], C("#c8c4d0"), 1)
        if i % 7 not in (0, 3):
            p.rect(xx - 3, y + 24, xx + 3, y + 36, fill=C("#3a3458"))
    p.rect(x - 40, y - 70, x + 40, y - 30, fill=C("#fff6e0"), line=INK, lw=1.0, r=3)
    for i in range(3):
        p.line([(x - 32, y - 60 + i * 10), (x + 32, y - 60 + i * 10)], C("#c8b8a8"), 1)
    p.text(x + 60, y - 110, "♪", 26, fill="#ff6a95", stroke="#ffffff", sw=2)
    p.text(x - 70, y - 120, "♫", 22, fill="#8fa0ff", stroke="#ffffff", sw=2)


def stage(p, x0, y0, x1, y1):
    L = p.layer()
    L.rect(x0, y0, x1, y1, fill=C("#ffd0e4"), r=20)
    L.rect(x0, y1 - 26, x1, y1, fill=C("#ff9ab8"), r=14)
    L.outline(INK, 1.8)
    p.paste(L)
    for i in range(int((x1 - x0) / 60)):
        xx = x0 + 30 + i * 60
        p.poly(star_pts(xx, y1 - 13, 8, 0.45), fill=C("#fff27a"), line=INK, lw=0.7)
    cx = (x0 + x1) / 2
    for k, (dx, col) in enumerate(((-180, "#fff4a8"), (0, "#ffd0f0"), (180, "#c8f0ff"))):
        m = p.layer()
        m.poly([(cx + dx - 20, y0 - 40), (cx + dx + 20, y0 - 40), (cx + dx + 80, y1 - 40), (cx + dx - 80, y1 - 40)],
               fill=alpha(C(col), 110))
        p.paste(m)
    # microphone stand
    p.line([(cx, y0 + 110), (cx, y0 + 40)], C("#5a5470"), 3)
    p.ellipse(cx, y0 + 36, 7, 9, fill=C("#d8dce8"), line=INK, lw=1.0)
    p.ellipse(cx, y0 + 112, 18, 5, fill=C("#5a5470"))
    p.text(cx, y0 + 26 - 10, "舞台", 18, fill="#ffffff", stroke="#ff6a95", sw=2.2)


def machine_platform(p, x, y):
    shadow_ellipse(p, x, y + 40, 170, 40, 40)
    p.ellipse(x, y + 30, 170, 50, fill=C("#c8b8ff"), line=INK, lw=1.8)
    p.ellipse(x, y + 22, 156, 42, fill=C("#e4dcff"))
    for i in range(16):
        a = math.radians(i * 22.5)
        p.ellipse(x + math.cos(a) * 140, y + 22 + math.sin(a) * 34, 5, 5, fill=C("#fff27a") if i % 2 else C("#ffffff"),
                  line=INK, lw=0.6)


def seen(p, x0, y0, x1, y1):
    """Whether a box (picture coordinates) shows on this canvas: furniture elsewhere is skipped,
    which keeps drawing one tile cheap."""
    return x1 > -p.ox and x0 < -p.ox + p.w and y1 > -p.oy and y0 < -p.oy + p.h


# (function, arguments, box it may draw into)
FURNITURE = [
    # the first room (level 1)
    (window, (620, 34, 800, 150), (570, 10, 850, 170)),
    (wall_clock, (880, 76), (850, 46, 910, 106)),
    (shelf, (940, 1120, 110, [(18, "plant", None), (62, "books", None), (136, "bear", "#ffc8a0")]), (930, 60, 1130, 125)),
    (poster, (1140, 40, 70, 90, "#ff8fb1", "星瓶", "heart"), (1135, 35, 1215, 135)),
    (rug, (980, py(1040) + 10, 210, 120, C("#ffe4ee"), C("#ffb0c8")), (760, 550, 1200, 810)),
    (rug, (425, py(950), 270, 80, C("#e6f4ff"), C("#a8d4f0"), "rect"), (145, 660, 710, 850)),
    (capsules, (), (200, 50, 370, 240)),
    (booth, (480, WALL + 6), (410, 30, 550, 250)),
    (vanity, (710, WALL + 8), (630, 60, 790, 245)),
    (sofa, (1270, WALL + 120), (1130, 220, 1410, 360)),
    (floor_lamp, (1140, WALL + 110), (1060, 120, 1220, 350)),
    (bath, (90, py(1100)), (0, 480, 200, 690)),
    (round_table, (980, py(1040)), (850, 600, 1110, 760)),
    (robot_dock, (140, py(950)), (95, 730, 185, 775)),
    (plant, (1360, py(800), 1.1), (1320, 790, 1400, 910)),
    (plant, (40, py(1290), 0.9, "#8ad46a"), (5, 330, 75, 420)),
    # the room grows to the right and downwards (level 2)
    (fridge_and_kitchen, (1400,), (1395, 20, 1830, 240)),
    (beanbag, (1530, 980, "#ffd45a"), (1465, 930, 1595, 1030)),
    (beanbag, (1720, 990, "#8fd0ff"), (1655, 940, 1785, 1040)),
    (low_table, (1620, py(1180)), (1545, 490, 1695, 560)),
    (tv, (1620, 850), (1520, 710, 1720, 870)),
    (rug, (700, py(560), 300, 70, C("#fff4cc"), C("#ffd45a"), "rect"), (390, 1060, 1010, 1220)),
    (plant, (1790, WALL + 60, 1.2, "#6ac86a"), (1750, 170, 1830, 300)),
    # the sunroom on the right (level 3)
    (pond, (1880, py(1160), 2240, py(590)), (1860, 530, 2260, 1130)),
    (bench, (2400, WALL + 90), (2300, 260, 2500, 350)),
    (parasol_table, (2420, py(880)), (2300, 640, 2540, 900)),
    (plant, (2520, py(620), 1.3), (2480, 980, 2560, 1100)),
    (plant, (2300, py(560), 1.0, "#8ad46a"), (2260, 1060, 2340, 1150)),
    # the play corner at the bottom (level 4)
    (rug, (1050, py(180), 330, 150, C("#f0e6ff"), C("#c8b8ff"), "rect"), (710, 1365, 1390, 1680)),
    (machine_platform, (1050, py(130) + 40), (870, 1560, 1230, 1700)),
    (piano, (260, py(300)), (140, 1260, 380, 1500)),
    (stage, (1720, py(420), 2440, py(90)), (1700, 1230, 2460, 1630)),
    (beanbag, (620, py(260), "#ff9ab8"), (555, 1400, 685, 1500)),
    (plant, (60, py(60), 1.2), (20, 1540, 100, 1660)),
    (plant, (2520, py(60), 1.2, "#8ad46a"), (2480, 1540, 2560, 1660)),
]


def draw_room(p):
    draw_wall(p)
    draw_floor(p)
    if seen(p, 1830, 0, GRID_W, WALL):
        p.rect(1834, 0, 1840, WALL, fill=C("#e8c0c8"))
        sunroom_wall(p, 1840, GRID_W)
    for fn, args, box in FURNITURE:
        x0, y0, x1, y1 = box
        if seen(p, x0 - 40, y0 - 40, x1 + 40, y1 + 40):
            fn(p, *args)


def draw_places(p):
    """What the placement tiles show: every zone as a soft bright patch with a dashed rim."""
    z = zones()
    m = p.mask()
    for i, (x, y, w, h, what) in z.items():
        m.rect(x - w / 2, py(y) - h / 2, x + w / 2, py(y) + h / 2, fill=255, r=min(w, h) * 0.2)
    p.fill_mask(m, (255, 250, 200, 190))
    for i, (x, y, w, h, what) in z.items():
        x0, y0, x1, y1 = x - w / 2, py(y) - h / 2, x + w / 2, py(y) + h / 2
        col = C("#ff6a95") if i in SPECIAL else C("#ffb030")
        per = 2 * (w + h)
        n = max(4, int(per / 22))
        pts = []
        for k in range(n * 4):
            t = k / (n * 4) * per
            if t < w:
                pts.append((x0 + t, y0))
            elif t < w + h:
                pts.append((x1, y0 + t - w))
            elif t < 2 * w + h:
                pts.append((x1 - (t - w - h), y1))
            else:
                pts.append((x0, y1 - (t - 2 * w - h)))
        for k in range(0, len(pts) - 2, 4):
            p.line([pts[k], pts[k + 1], pts[k + 2]], col, 3)
        if i in SPECIAL:
            icons.draw(p, "star", x, py(y), min(w, h) * 0.45, "#fff27a")


# ----------------------------------------------------------------------------------------------
# Tiles

def tile(i, places=False):
    col, row = i % 4, i // 4
    p = Pic(TILE_W + 2 * MARGIN, TILE_H + 2 * MARGIN, ss=1 if places else 2)
    p.ox = MARGIN - col * TILE_W
    p.oy = MARGIN - row * TILE_H
    if places:
        draw_places(p)
    else:
        draw_room(p)
    img = p.result()
    m = MARGIN * 2
    return img.crop((m, m, m + TILE_W * 2, m + TILE_H * 2))


# ----------------------------------------------------------------------------------------------
# The machine, the turtle and the robot cleaner

def machine(frame):
    """The sparkle machine: frames 1 and 2 swap its lights and turn the stars in its dome."""
    w, h = 120, 120
    p = Pic(w, h, ss=3)
    cx = w / 2
    L = p.layer()
    L.rect(cx - 40, 56, cx + 40, 112, fill=C("#ff9ab8"), r=12)
    L.ellipse(cx, 50, 38, 36, fill=C("#e8f6ff"))
    L.rect(cx - 44, 50, cx + 44, 62, fill=C("#ffd45a"), r=5)
    L.outline(INK, 1.6)
    p.paste(L)
    p.ellipse(cx - 12, 34, 10, 14, fill=alpha(WHITE, 150))
    rot = 0 if frame == 1 else 36
    for k in range(5):
        a = math.radians(rot + k * 72)
        x, y = cx + math.cos(a) * 20, 48 + math.sin(a) * 16
        col = ("#ff6a95", "#ffd45a", "#8fd0ff", "#b79cf0", "#7fe0a0")[k]
        if k % 2:
            p.poly(star_pts(x, y, 7, 0.45), fill=C(col), line=INK, lw=0.6)
        else:
            p.poly(heart_pts(x, y, 11), fill=C(col), line=INK, lw=0.6)
    for i in range(7):
        on = (i + frame) % 2 == 0
        p.ellipse(cx - 36 + i * 12, 56, 3.4, 3.4, fill=C("#fff6a0") if on else C("#c8a040"), line=INK, lw=0.5)
    p.rect(cx - 28, 70, cx + 28, 88, fill=C("#fff6fa"), line=INK, lw=1.0, r=4)
    p.fit_text(cx, 79, "变美机", 11, 50, fill="#ff5a8a")
    p.ellipse(cx - 18, 100, 6, 6, fill=C("#8fd0ff"), line=INK, lw=0.9)
    p.line([(cx - 18, 100), (cx - 18 + (4 if frame == 1 else -4), 96)], INK, 1.2)
    p.rect(cx + 2, 95, cx + 30, 105, fill=C("#3a3458"), r=3)
    if frame == 2:
        for (x, y, r) in ((12, 20, 6), (108, 28, 5), (104, 90, 4), (14, 84, 4)):
            p.poly(star_pts(x, y, r, 0.4, 4), fill=C("#fff27a"), line=INK, lw=0.5)
    return p.result()


TURTLE_W, TURTLE_H = 90, 60


def _turtle_shape(p, frame, fill=True):
    """The turtle facing left; frames 1..4 are the phases of its walk."""
    cx, cy = TURTLE_W / 2 + 4, 34
    phase = (frame - 1) / 4 * 2 * math.pi
    skin = C("#9ad88a")
    L = p.layer()
    for k, (lx, front) in enumerate(((-24, True), (-10, False), (12, True), (26, False))):
        sw = math.sin(phase + (0 if front else math.pi) + k * 0.3) * 5
        L.ellipse(cx + lx + sw, cy + 17, 7, 6, fill=skin)
    L.ellipse(cx + 34, cy + 6, 8, 4, fill=skin)                      # tail
    bob = math.sin(phase * 2) * 1.2
    L.ellipse(cx - 38, cy - 4 + bob, 13, 11, fill=skin)              # head
    L.ellipse(cx, cy + 4, 34, 18, fill=C("#7ab860"))
    L.ellipse(cx, cy - 2, 32, 20, fill=C("#8ac870"))
    L.outline(INK, 1.3)
    p.paste(L)
    # shell pattern
    p.poly([(cx - 9, cy - 12), (cx + 9, cy - 12), (cx + 14, cy - 1), (cx + 9, cy + 9), (cx - 9, cy + 9), (cx - 14, cy - 1)],
           fill=C("#b8e890"), line=dark(C("#8ac870"), 0.3), lw=1.0)
    for s in (-1, 1):
        p.line([(cx + s * 14, cy - 1), (cx + s * 28, cy - 4)], dark(C("#8ac870"), 0.3), 1.0)
        p.line([(cx + s * 9, cy - 12), (cx + s * 16, cy - 19)], dark(C("#8ac870"), 0.3), 1.0)
    p.ellipse(cx - 10, cy - 14, 6, 3, fill=alpha(WHITE, 140))
    p.ellipse(cx + 14, cy + 4, 3, 2, fill=C("#ffb0c8"))
    # face
    hx, hy = cx - 38, cy - 4 + bob
    p.ellipse(hx - 4, hy - 2, 2.6, 3.0, fill=INK)
    p.ellipse(hx - 4.8, hy - 3, 0.9, 0.9, fill=WHITE)
    p.arc(hx - 6, hy + 3, 3.5, 2.4, 20, 160, INK, 1.0)
    p.ellipse(hx + 1, hy + 3, 3, 1.8, fill=(255, 140, 160, 140))
    # a little ribbon on the shell
    icons.draw(p, "ribbon", cx + 2, cy - 20, 14, "#ff6a95")


def turtle(frame):
    p = Pic(TURTLE_W, TURTLE_H, ss=3)
    _turtle_shape(p, frame)
    return p.result()


def glow_of(img, col="#fff27a"):
    """A soft glowing shape of a picture: shown blinking where something can be put on it."""
    a = img.getchannel("A")
    big = a.filter(ImageFilter.MaxFilter(9)).filter(ImageFilter.GaussianBlur(3))
    out = Image.new("RGBA", img.size, C(col)[:3] + (0,))
    out.putalpha(big.point(lambda v: int(v * 0.85)))
    core = Image.new("RGBA", img.size, (255, 255, 255, 0))
    core.putalpha(a.filter(ImageFilter.GaussianBlur(2)).point(lambda v: int(v * 0.55)))
    out.alpha_composite(core)
    return out


ROBOT_W, ROBOT_H = 80, 48


def irobot(frame):
    p = Pic(ROBOT_W, ROBOT_H, ss=3)
    cx, cy = ROBOT_W / 2, 26
    p.ellipse(cx, cy + 10, 36, 10, fill=(90, 60, 80, 60))
    L = p.layer()
    L.ellipse(cx, cy + 4, 36, 15, fill=C("#c8c4d8"))
    L.ellipse(cx, cy, 36, 15, fill=C("#f4f2fb"))
    L.outline(INK, 1.3)
    p.paste(L)
    p.ellipse(cx, cy - 1, 26, 10, fill=C("#e4e0f2"))
    p.ellipse(cx, cy - 2, 14, 5.5, fill=C("#ff9ab8"), line=INK, lw=0.8)
    # its face on the bumper
    for s in (-1, 1):
        p.ellipse(cx + s * 8, cy + 8, 2.2, 2.0 if frame == 1 else 0.8, fill=INK)
    p.arc(cx, cy + 10, 3, 2, 20, 160, INK, 0.9)
    on = C("#7fe0a0") if frame == 1 else C("#ffd45a")
    p.ellipse(cx + 22, cy - 3, 2.4, 2.4, fill=on, line=INK, lw=0.5)
    # side brushes turning
    rot = 0 if frame == 1 else 45
    for (bx, by) in ((cx - 30, cy + 12), (cx + 30, cy + 12)):
        for k in range(3):
            a = math.radians(rot + k * 120)
            p.line([(bx, by), (bx + math.cos(a) * 7, by + math.sin(a) * 3.5)], C("#8a84a8"), 1.0)
    if frame == 2:
        for (x, y) in ((8, 10), (72, 8)):
            p.poly(star_pts(x, y, 3.5, 0.4, 4), fill=C("#fff27a"), line=INK, lw=0.4)
    return p.result()


# ----------------------------------------------------------------------------------------------
# Jobs

def job_tile(i):
    return {"room%d.png" % i: tile(i)}


def job_places():
    return {"room_place%d.png" % i: tile(i, places=True) for i in range(16)}


def job_things():
    out = {"machine1.png": machine(1), "machine2.png": machine(2)}
    for f in range(1, 5):
        out["turtle%d.png" % f] = turtle(f)
    out["turtleshadow.png"] = glow_of(out["turtle1.png"])
    out["irobot1.png"] = irobot(1)
    out["irobot2.png"] = irobot(2)
    out["irobotshadow.png"] = glow_of(out["irobot1.png"])
    return out


def jobs():
    js = [("room%d" % i, job_tile, (i,)) for i in range(16)]
    js += [("room_places", job_places, ()), ("room_things", job_things, ())]
    return js


def names():
    n = ["room%d.png" % i for i in range(16)] + ["room_place%d.png" % i for i in range(16)]
    n += ["machine1.png", "machine2.png"] + ["turtle%d.png" % f for f in range(1, 5)]
    n += ["turtleshadow.png", "irobot1.png", "irobot2.png", "irobotshadow.png"]
    return n
