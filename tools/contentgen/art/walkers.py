"""Women who walk through the towns: d01_01 .. d16_03.

Frames 01 and 02 are the two steps of the walk, 03 is the surprised look when she is caught. The
pictures face left; the town mirrors them when they walk to the right.
"""
import math

import icons
from kit import Pic, C, INK, WHITE, light, dark, alpha, star_pts, circle_pts, bezier

W, H = 60, 110
SKIN = C("#ffe3d3")
TAN = C("#e2ac84")

KINDS = {
    1: dict(hair="#8a5a3a", style="bob", top="#ff9ac0", bottom="shorts", bcol="#6a8ad8", shoes="#ffffff", acc="cap", acc_col="#ff6a9a"),
    2: dict(hair="#d8a060", style="long", top="#ffffff", bottom="skirt", bcol="#3a3448", shoes="#ff6aa0", skin=TAN, acc="heart_bag", acc_col="#ff6aa0"),
    3: dict(hair="#ffe07a", style="pony", top="#ffe36a", bottom="shorts", bcol="#8ac8a8", shoes="#8a6a4a", acc="sunhat_camera", acc_col="#fff1c8"),
    4: dict(hair="#ffd86a", style="long", top="#8fd0ff", bottom="dress", bcol="#8fd0ff", shoes="#ffffff", acc="flower", acc_col="#ffffff"),
    5: dict(hair="#8a6ab8", style="updo", top="#c8b0f0", bottom="dress", bcol="#c8b0f0", shoes="#8a6ab8", acc="pearls", acc_col="#ffffff"),
    6: dict(hair="#2a2030", style="wavy", top="#e83a5a", bottom="dress", bcol="#e83a5a", shoes="#2a2030", acc="rose", acc_col="#ff3a5a"),
    7: dict(hair="#c0703a", style="braids", top="#ff8a7a", bottom="overalls", bcol="#7aa8d8", shoes="#8a5a3a", acc="bandana", acc_col="#ff5a5a"),
    8: dict(hair="#a07050", style="bun", top="#9ad88a", bottom="dress", bcol="#9ad88a", shoes="#8a5a3a", acc="basket", acc_col="#e8b870", wide=1.25),
    9: dict(hair="#ffd86a", style="pony", top="#ffa04a", bottom="leggings", bcol="#4a4060", shoes="#ffffff", acc="headband", acc_col="#ffffff"),
    10: dict(hair="#5a3a2a", style="short", top="#ff5a5a", bottom="shorts", bcol="#3a3a5a", shoes="#ffffff", skin=TAN, acc="towel", acc_col="#ffffff", strong=True),
    11: dict(hair="#ff6ad8", style="long", top="#a05ae0", bottom="dress", bcol="#a05ae0", shoes="#ffd86a", acc="sparkle", acc_col="#fff27a"),
    12: dict(hair="#4ae0d8", style="short", top="#3a3448", bottom="pants", bcol="#2a2438", shoes="#ff5ad0", acc="headphones", acc_col="#ff5ad0"),
    13: dict(hair="#ffb0d8", style="buns", top="#fff0fa", bottom="skirt", bcol="#ffa8d8", shoes="#ff8ac8", acc="star", acc_col="#fff27a"),
    14: dict(hair="#6a4a3a", style="twin", top="#ffffff", bottom="skirt", bcol="#ff8ab0", shoes="#5a3a3a", acc="sailor", acc_col="#ff6a8a"),
    15: dict(hair="#3a2a2a", style="bun", top="#8a8ea8", bottom="skirt", bcol="#6a6e88", shoes="#2a2438", acc="briefcase", acc_col="#8a5a3a"),
    16: dict(hair="#5a2a6a", style="long", top="#3a3050", bottom="coat", bcol="#3a3050", shoes="#2a2438", acc="bighat", acc_col="#2a2438"),
}


def _poly_part(p, fn, lw=0.9):
    L = p.layer()
    fn(L)
    L.outline(INK, lw)
    p.paste(L)


def walker_picture(k, frame):
    d = KINDS[k]
    skin = C(d.get("skin", SKIN))
    hair, top, bcol, shoes = C(d["hair"]), C(d["top"]), C(d["bcol"]), C(d["shoes"])
    wide = d.get("wide", 1.0)
    strong = d.get("strong", False)
    p = Pic(W, H, ss=3)
    p.oy = 7  # room above the head for hats and buns
    cx = 31
    hip_y = 74
    foot_y = H - 16
    caught = frame == 3
    if caught:
        legs = [(-3, 0), (3, 0)]
        arms = [(-12, -26), (12, -26)]
    elif frame == 1:
        legs = [(-8, 0), (7, 0)]
        arms = [(8, 6), (-9, 6)]
    else:
        legs = [(7, 0), (-8, 0)]
        arms = [(-9, 6), (8, 6)]
    leg_col = bcol if d["bottom"] in ("pants", "leggings", "coat") else skin
    arm_w = 6.2 if strong else 4.6

    # the far arm and leg (behind the body)
    def far(L):
        fx, _ = legs[1]
        L.line([(cx + 3, hip_y), (cx + 3 + fx, foot_y)], leg_col, 6)
        L.ellipse(cx + 3 + fx - 1.5, foot_y + 2.5, 5, 3, fill=shoes)
        ax, ay = arms[1]
        L.line([(cx + 5, 44), (cx + 5 + ax * 0.6, 56 + ay * 0.6), (cx + 5 + ax, 66 + ay)], skin, arm_w)
    _poly_part(p, far)

    # back hair
    def hair_back(L):
        s = d["style"]
        L.ellipse(cx, 21, 15.5, 15, fill=dark(hair, 0.08))
        if s in ("long", "wavy"):
            L.rect(cx - 14, 18, cx + 15, 54, fill=dark(hair, 0.08), r=7)
            if s == "wavy":
                for i in range(4):
                    L.ellipse(cx + 14, 24 + i * 9, 4.5, 5, fill=dark(hair, 0.08))
                    L.ellipse(cx - 13, 24 + i * 9, 4.5, 5, fill=dark(hair, 0.08))
        if s == "pony":
            L.line([(cx + 12, 14), (cx + 20, 24), (cx + 19, 40)], dark(hair, 0.08), 7)
        if s == "twin":
            for sx in (-1, 1):
                L.line([(cx + sx * 13, 14), (cx + sx * 18, 28), (cx + sx * 15, 44)], dark(hair, 0.08), 6)
        if s == "bun":
            L.ellipse(cx + 8, 6, 7, 6, fill=dark(hair, 0.08))
        if s == "buns":
            L.ellipse(cx - 9, 6, 6, 6, fill=dark(hair, 0.08))
            L.ellipse(cx + 10, 6, 6, 6, fill=dark(hair, 0.08))
        if s == "updo":
            L.ellipse(cx + 5, 7, 12, 8, fill=dark(hair, 0.08))
        if s == "braids":
            for i in range(4):
                L.ellipse(cx + 12, 28 + i * 6, 3.4, 3.6, fill=dark(hair, 0.08))
    _poly_part(p, hair_back)

    # body
    def body(L):
        b = d["bottom"]
        sw = 10 * wide
        L.poly([(cx - sw + 1, 40), (cx - 4, 35), (cx + 5, 35), (cx + sw + 1, 40), (cx + sw - 1, hip_y - 4),
                (cx - sw + 2, hip_y - 4)], fill=top)
        if b == "skirt":
            L.poly([(cx - sw + 1, hip_y - 8), (cx + sw, hip_y - 8), (cx + sw + 5, hip_y + 8), (cx - sw - 4, hip_y + 8)], fill=bcol)
        elif b == "dress":
            L.poly([(cx - sw + 1, 52), (cx + sw, 52), (cx + sw + 7, hip_y + 14), (cx - sw - 6, hip_y + 14)], fill=bcol)
        elif b == "coat":
            L.poly([(cx - sw, 40), (cx + sw + 1, 40), (cx + sw + 4, hip_y + 16), (cx - sw - 3, hip_y + 16)], fill=bcol)
        elif b == "shorts":
            L.rect(cx - sw + 1, hip_y - 8, cx + sw, hip_y + 4, fill=bcol, r=2)
        elif b in ("pants", "leggings"):
            L.rect(cx - sw + 1, hip_y - 8, cx + sw, hip_y + 2, fill=bcol, r=2)
        elif b == "overalls":
            L.rect(cx - sw + 1, 48, cx + sw, hip_y + 4, fill=bcol, r=2)
    _poly_part(p, body)
    if d["bottom"] == "overalls":
        p.ellipse(cx - 5, 52, 1.3, 1.3, fill=C("#ffd86a"))
        p.ellipse(cx + 6, 52, 1.3, 1.3, fill=C("#ffd86a"))
    if d["acc"] == "sailor":
        p.poly([(cx - 9, 36), (cx + 10, 36), (cx + 1, 48)], fill=C("#5a78c8"), line=INK, lw=0.6)
        p.poly(star_pts(cx + 1, 45, 3.2, 0.5), fill=C(d["acc_col"]))
    if d["acc"] == "sparkle" or k == 11:
        for i in range(10):
            p.ellipse(cx - 8 + (i * 5.3) % 18, 44 + (i * 7.1) % 34, 0.7, 0.7, fill=WHITE)

    # the near leg and arm
    def near(L):
        fx, _ = legs[0]
        L.line([(cx - 3, hip_y), (cx - 3 + fx, foot_y)], leg_col, 6)
        L.ellipse(cx - 3 + fx - 1.5, foot_y + 2.5, 5, 3, fill=shoes)
    _poly_part(p, near)

    def near_arm(L):
        ax, ay = arms[0]
        L.line([(cx - 6, 44), (cx - 6 + ax * 0.6, 56 + ay * 0.6), (cx - 6 + ax, 66 + ay)], skin, arm_w)
        if d["bottom"] not in ("tank",):
            L.line([(cx - 6, 42), (cx - 6 + ax * 0.25, 48 + ay * 0.25)], top, arm_w + 1.6)
    _poly_part(p, near_arm)

    # head
    def head(L):
        L.rect(cx - 3, 30, cx + 3, 38, fill=skin)
        L.ellipse(cx - 1, 22, 13, 12.5, fill=skin)
    _poly_part(p, head, 1.0)
    # face (looking left)
    ey = 23
    for ex in (cx - 7, cx + 2):
        if caught:
            p.ellipse(ex, ey, 2.6, 3.0, fill=WHITE, line=INK, lw=0.8)
            p.ellipse(ex, ey, 1.1, 1.1, fill=INK)
        else:
            p.ellipse(ex, ey, 1.9, 2.5, fill=INK)
            p.ellipse(ex - 0.6, ey - 0.9, 0.7, 0.7, fill=WHITE)
            p.line([(ex - 2.4, ey - 2.4), (ex + 2.2, ey - 2.8)], INK, 0.7)
    p.ellipse(cx - 9, 28, 2.6, 1.4, fill=(255, 130, 150, 120))
    p.ellipse(cx + 4, 28, 2.6, 1.4, fill=(255, 130, 150, 120))
    if caught:
        p.ellipse(cx - 3, 30, 2.2, 2.6, fill=C("#c44a5c"), line=INK, lw=0.7)
    else:
        p.arc(cx - 3, 28.5, 2.4, 1.8, 20, 160, INK, 0.8)

    # front hair
    def hair_front(L):
        L.poly(circle_pts(cx - 1, 20, 14, 13.5, 20, 180, 360), fill=hair)
        L.poly([(cx - 15, 20), (cx - 14, 26), (cx - 10, 17), (cx - 5, 20), (cx, 15), (cx + 6, 19), (cx + 12, 15),
                (cx + 14, 28), (cx + 15, 18)], fill=hair)
    _poly_part(p, hair_front)
    p.arc(cx - 1, 17, 9, 7, 210, 320, alpha(light(hair, 0.45), 200), 1.2)
    _accessory(p, d, cx, k)
    if caught:
        p.text(cx - 20, 10, "!", 14, fill="#ff5a7a", stroke=WHITE, sw=1.6)
        p.ellipse(cx + 14, 14, 1.8, 2.6, fill=C("#9ad0ff"), line=INK, lw=0.5)
    return p.result()


def _accessory(p, d, cx, k):
    a, col = d["acc"], C(d["acc_col"])
    if a == "cap":
        p.poly(circle_pts(cx - 1, 13, 13.5, 8, 16, 180, 360), fill=col, line=INK, lw=0.8)
        p.poly([(cx - 13, 13), (cx - 22, 15), (cx - 13, 16)], fill=dark(col, 0.15), line=INK, lw=0.8)
    elif a == "heart_bag":
        p.line([(cx - 4, 38), (cx + 8, 60)], dark(col, 0.3), 0.8)
        icons.draw(p, "heart", cx + 10, 63, 9, col)
    elif a == "sunhat_camera":
        p.ellipse(cx - 1, 12, 19, 4.5, fill=col, line=INK, lw=0.8)
        p.poly(circle_pts(cx - 1, 12, 10, 7, 14, 180, 360), fill=col, line=INK, lw=0.8)
        p.rect(cx - 11, 9, cx + 9, 11.5, fill=C("#ff8a6a"))
        icons.draw(p, "camera", cx - 4, 50, 11, "#ff9ab0")
    elif a == "flower":
        icons.draw(p, "flower", cx + 9, 12, 8, col)
    elif a == "pearls":
        for i in range(6):
            p.ellipse(cx - 5 + i * 2.2, 38 + abs(2.5 - i) * -0.6 + 1.5, 0.9, 0.9, fill=WHITE, line=INK, lw=0.3)
    elif a == "rose":
        icons.draw(p, "flower", cx + 9, 11, 8, col)
        icons.draw(p, "heart", cx - 2, 46, 6, "#ffb0c0")
    elif a == "bandana":
        p.poly(circle_pts(cx - 1, 17, 14.5, 11, 14, 180, 360), fill=col, line=INK, lw=0.8)
        for (x, y) in ((cx - 6, 11), (cx + 3, 10), (cx + 8, 14)):
            p.ellipse(x, y, 1, 1, fill=WHITE)
    elif a == "basket":
        icons.draw(p, "basket", cx - 12, 66, 13, col)
    elif a == "headband":
        p.arc(cx - 1, 20, 13.5, 12, 200, 340, INK, 3.2)
        p.arc(cx - 1, 20, 13.5, 12, 200, 340, col, 2.0)
    elif a == "towel":
        p.line([(cx - 8, 37), (cx - 5, 46)], INK, 3.6)
        p.line([(cx - 8, 37), (cx - 5, 46)], col, 2.4)
        p.line([(cx + 8, 37), (cx + 6, 46)], INK, 3.6)
        p.line([(cx + 8, 37), (cx + 6, 46)], col, 2.4)
    elif a == "sparkle":
        p.poly(star_pts(cx + 10, 11, 4, 0.45), fill=col, line=INK, lw=0.6)
    elif a == "headphones":
        p.arc(cx, 36, 9, 5, 0, 180, INK, 2.6)
        p.arc(cx, 36, 9, 5, 0, 180, col, 1.4)
        p.ellipse(cx - 9, 37, 2.6, 3.2, fill=col, line=INK, lw=0.6)
        p.ellipse(cx + 9, 37, 2.6, 3.2, fill=col, line=INK, lw=0.6)
    elif a == "star":
        icons.draw(p, "star", cx + 10, 6, 8, col)
    elif a == "sailor":
        icons.draw(p, "ribbon", cx + 13, 12, 7, col)
    elif a == "briefcase":
        icons.draw(p, "briefcase", cx + 10, 68, 12, col)
    elif a == "bighat":
        p.ellipse(cx - 1, 11, 22, 5, fill=col, line=INK, lw=0.8)
        p.poly(circle_pts(cx - 1, 11, 11, 9, 14, 180, 360), fill=col, line=INK, lw=0.8)
        p.rect(cx - 12, 7, cx + 10, 10, fill=C("#b05ae0"))
        p.rect(cx - 11, 20, cx + 6, 25, fill=C("#2a2030"), r=2)
        p.line([(cx - 3, 22), (cx - 1, 22)], C("#2a2030"), 1)


def job_walker(k):
    return {"d%02d_%02d.png" % (k, f): walker_picture(k, f) for f in (1, 2, 3)}


def jobs():
    return [("walker%d" % k, job_walker, (k,)) for k in KINDS]


def names():
    return ["d%02d_%02d.png" % (k, f) for k in KINDS for f in (1, 2, 3)]
