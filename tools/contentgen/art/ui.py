"""Buttons, popups, headers, counters, badges and tutorial pieces."""
import math

from PIL import Image, ImageFilter, ImageChops

import kit
import icons
from kit import (Pic, blur, C, INK, WHITE, light, dark, mix, alpha, star_pts, heart_pts, circle_pts,
                 bezier, rot_pts, pressed, desaturate, outlined, CSF)

PINK = C("#ff8fb1")
YELLOW = C("#ffd45a")
MINT = C("#6fd6b4")
SKY = C("#7cc4ff")
LILAC = C("#b79cf0")
ORANGE = C("#ffa35a")
GREY = C("#b8b4c4")
BROWN = C("#6c4700")
RED = C("#ff6a7a")
GREEN = C("#8ad46a")


# ----------------------------------------------------------------------------------------------
# Building blocks

def panel(p, x0, y0, x1, y1, col, r=None, lw=1.4, gloss=True, depth=2.5):
    """A soft rounded slab: darker lip below, gradient face, glossy top."""
    r = (y1 - y0) / 2 if r is None else r
    edge = dark(col, 0.45)
    p.rect(x0, y0 + depth * 0.6, x1, y1, fill=dark(col, 0.25), line=edge, lw=lw, r=r)
    face = p.mask()
    face.rect(x0 + lw, y0 + lw, x1 - lw, y1 - depth, fill=255, r=max(0, r - lw))
    p.rect(x0, y0, x1, y1 - depth + lw, fill=None, line=edge, lw=lw, r=r)
    p.fill_mask(face, p.gradient(light(col, 0.45), col, y0, y1 - depth))
    if gloss:
        g = p.mask()
        g.rect(x0 + r * 0.5 + 2, y0 + lw + 1.2, x1 - r * 0.5 - 2, y0 + (y1 - y0) * 0.38, fill=150, r=(y1 - y0) * 0.2)
        p.fill_mask(g, (255, 255, 255, 255))


def label(p, x, y, s, size, col, fill="#ffffff", maxw=None, sw=None):
    sw = size * 0.16 if sw is None else sw
    kw = dict(fill=fill, stroke=dark(col, 0.5), sw=sw)
    if maxw:
        p.fit_text(x, y, s, size, maxw, **kw)
    else:
        p.text(x, y, s, size, **kw)


def button(w, h, text, col, icon=None, size=None, r=None, icon_col=None, text_dx=0):
    p = Pic(w, h, ss=3)
    panel(p, 1, 1, w - 1, h - 1, col, r=r)
    size = size or min(h * 0.42, 20)
    tx = w / 2 + text_dx
    if icon:
        isz = h * 0.55
        icons.draw(p, icon, 6 + isz / 2 + 2, h / 2 - 1, isz, icon_col or light(col, 0.6))
        tx = w / 2 + isz / 2 + text_dx
    if text:
        label(p, tx, h / 2 - 1.6, text, size, col, maxw=w - (h * 0.7 if icon else 0) - 12)
    return p.result()


def round_button(d, col, draw_fn, ring=True):
    p = Pic(d, d, ss=3)
    c = d / 2
    p.ellipse(c, c + 1.2, c - 1, c - 1.2, fill=dark(col, 0.45))
    p.ellipse(c, c, c - 1, c - 1.6, fill=dark(col, 0.45))
    m = p.mask()
    m.ellipse(c, c - 0.6, c - 2.4, c - 3.0, fill=255)
    p.fill_mask(m, p.gradient(light(col, 0.5), col, 2, d - 3))
    g = p.mask()
    g.ellipse(c, c * 0.62, c * 0.6, c * 0.3, fill=130)
    p.fill_mask(g, (255, 255, 255, 255))
    draw_fn(p, c)
    return p.result()


def variants(name, img, tap=None, disable=None):
    """name.png plus its pressed (and disabled) pictures under the given names."""
    out = {name: img}
    if tap:
        out[tap] = pressed(img)
    if disable:
        out[disable] = desaturate(img)
    return out


def popup_bg(w, h, col=PINK, tail=False):
    p = Pic(w, h, ss=2)
    th = 12 if tail else 0
    bh = h - th
    p.rect(2, 4, w - 2, bh - 1, fill=(90, 40, 70, 60), r=16)
    if tail:
        p.poly([(w / 2 - 14, bh - 8), (w / 2 + 14, bh - 8), (w / 2, h - 1)], fill=dark(col, 0.3))
    p.rect(1.5, 1.5, w - 1.5, bh - 4, fill=WHITE, line=dark(col, 0.3), lw=2.2, r=14)
    if tail:
        p.poly([(w / 2 - 11.5, bh - 6.5), (w / 2 + 11.5, bh - 6.5), (w / 2, h - 4.5)], fill=WHITE)
    p.rect(6, 6, w - 6, bh - 8.5, fill=None, line=light(col, 0.55), lw=1.2, r=10)
    # a faint polka-dot pattern
    m = p.mask()
    step = 14
    for iy in range(int(bh / step) + 1):
        for ix in range(int(w / step) + 1):
            x = 8 + ix * step + (step / 2 if iy % 2 else 0)
            y = 9 + iy * step
            if 10 < x < w - 10 and 10 < y < bh - 12:
                m.ellipse(x, y, 1.6, 1.6, fill=255)
    p.fill_mask(m, alpha(light(col, 0.65), 120))
    for (x, y) in ((14, 13), (w - 14, 13)):
        p.poly(star_pts(x, y, 4.5, 0.45), fill=light(YELLOW, 0.1), line=dark(YELLOW, 0.3), lw=0.7)
    return p.result()


def title_text(w, h, s, col, size=None):
    p = Pic(w, h, ss=3)
    size = size or h * 0.62
    tw, th = p.text_size(s, size)
    if tw > w - 12:
        size *= (w - 12) / tw
    p.text(w / 2 + 0.8, h / 2 + 1.2, s, size, fill=dark(col, 0.55), stroke=dark(col, 0.55), sw=size * 0.22, fitted=True)
    p.text(w / 2, h / 2, s, size, fill="#ffffff", stroke=dark(col, 0.2), sw=size * 0.16, fitted=True)
    p.poly(star_pts(6, h * 0.3, 4, 0.45), fill=YELLOW, line=dark(YELLOW, 0.4), lw=0.6)
    p.poly(star_pts(w - 6, h * 0.7, 3.2, 0.45), fill=YELLOW, line=dark(YELLOW, 0.4), lw=0.6)
    return p.result()


def header(w, h, col):
    p = Pic(w, h, ss=2)
    p.rect(0, 0, w, h - 5, fill=col)
    for i in range(int(w / 20) + 1):
        p.ellipse(i * 20 + 10, h - 5, 10, 5, fill=col)
    m = p.mask()
    for iy in range(3):
        for ix in range(int(w / 16) + 1):
            m.ellipse(ix * 16 + (8 if iy % 2 else 0), 8 + iy * 14, 2.0, 2.0, fill=255)
    p.fill_mask(m, alpha(light(col, 0.6), 150))
    p.rect(0, h - 11, w, h - 9.5, fill=alpha(light(col, 0.7), 200))
    p.shadow(0, 1.5, 1.5, (80, 50, 40, 70))
    return p.result()


# ----------------------------------------------------------------------------------------------
# Small icons for the header and counters

def coin(d, col=YELLOW, mark="円"):
    p = Pic(d, d, ss=4)
    c = d / 2
    p.ellipse(c, c + 0.7, c - 0.8, c - 1.2, fill=dark(col, 0.35), line=INK, lw=0.9)
    p.ellipse(c, c - 0.3, c - 1.0, c - 1.5, fill=light(col, 0.1), line=INK, lw=0.9)
    p.ellipse(c, c - 0.3, c - 3.4, c - 3.8, fill=None, line=dark(col, 0.2), lw=0.6)
    p.text(c, c - 0.6, mark, d * 0.45, fill=dark(col, 0.35))
    p.ellipse(c - c * 0.38, c - c * 0.45, d * 0.08, d * 0.05, fill=WHITE)
    return p.result()


def glyph(w, h, s, col, size=None):
    p = Pic(w, h, ss=4)
    size = size or h * 0.9
    p.text(w / 2, h / 2, s, size, fill=light(col, 0.15), stroke=dark(col, 0.5), sw=size * 0.14)
    return p.result()


def comma(col):
    p = Pic(10, 12, ss=4)
    p.ellipse(5, 5, 3.4, 3.4, fill=col, line=dark(col, 0.5), lw=0.9)
    p.poly([(6.8, 6), (8.2, 6.4), (5.2, 11.2), (3.8, 10.8)], fill=col, line=dark(col, 0.5), lw=0.9)
    return p.result()


def digit_map(col):
    """Character map of 12 cells of 68 x 92 pixels: ".", "/", "0".."9"."""
    cell_w, cell_h = 68 / CSF, 92 / CSF
    chars = "./0123456789"
    p = Pic(cell_w * len(chars), cell_h, ss=3)
    for i, ch in enumerate(chars):
        x = cell_w * i + cell_w / 2
        size = 40
        p.text(x + 0.8, cell_h / 2 + 1.4, ch, size, fill=dark(col, 0.55), stroke=dark(col, 0.55), sw=4.2)
        p.text(x, cell_h / 2, ch, size, fill=light(col, 0.2), stroke=dark(col, 0.45), sw=3.4)
        p.text(x, cell_h / 2, ch, size, fill=light(col, 0.2))
    img = p.result()
    assert img.size == (68 * len(chars), 92), img.size
    return img


def can_icon():
    p = Pic(18, 22, ss=4)
    p.ellipse(9, 18.5, 7, 2, fill=C("#d8dae4"))
    p.rect(2, 5, 16, 18.5, fill=C("#e4e6ef"))
    p.rect(2, 8, 16, 16, fill=PINK)
    p.ellipse(9, 5, 7, 2.2, fill=C("#f4f4fa"))
    p.poly(heart_pts(9, 12, 5.4), fill=WHITE)
    p.outline(INK, 0.9)
    return p.result()


# ----------------------------------------------------------------------------------------------
# Item pictures

def item_canopener(p, c):
    p.rect(c - 3, c - 2, c + 3, c + 16, fill=C("#ff8fb1"), line=INK, lw=1.1, r=2.5)
    p.poly([(c - 7, c - 3), (c + 7, c - 3), (c + 9, c - 12), (c + 2, c - 18), (c - 3, c - 10), (c - 8, c - 10)],
           fill=C("#dfe2ee"), line=INK, lw=1.1)
    p.ellipse(c + 3, c - 11, 2.4, 2.4, fill=C("#a8acc0"))
    p.poly(star_pts(c + 12, c - 16, 3.4, 0.4, 4), fill=WHITE)


def item_handcream(p, c):
    pts = [(c - 9, c + 15), (c + 9, c + 15), (c + 7, c - 9), (c - 7, c - 9)]
    p.poly(pts, fill=C("#fff6fa"), line=INK, lw=1.1)
    p.rect(c - 5, c - 16, c + 5, c - 9, fill=C("#ff8fb1"), line=INK, lw=1.1, r=1.5)
    p.rect(c - 7, c + 1, c + 7, c + 8, fill=C("#ffd0de"))
    p.poly(heart_pts(c, c - 2, 7), fill=C("#ff8fb1"))
    p.ellipse(c + 11, c - 10, 2.5, 2.5, fill=WHITE, line=INK, lw=0.6)
    p.ellipse(c + 14, c - 15, 1.6, 1.6, fill=WHITE, line=INK, lw=0.5)


def item_pancake(p, c):
    p.ellipse(c, c + 5, 15, 8, fill=C("#ffb8c8"), line=INK, lw=1.1)
    p.ellipse(c, c + 2, 15, 8, fill=C("#ffd2dc"), line=INK, lw=1.1)
    p.ellipse(c, c + 2, 11, 5.5, fill=C("#ffe8d6"), line=INK, lw=0.8)
    p.poly(rot_pts(circle_pts(c + 2, c - 9, 14, 6, 20, 180, 360), c + 2, c - 9, -20), fill=C("#ffd2dc"), line=INK, lw=1.1)
    p.ellipse(c - 5, c + 1, 4, 2, fill=C("#ffffff"))
    p.poly(star_pts(c + 12, c - 12, 3.6, 0.4, 4), fill=C("#fff27a"))


def item_preservative(p, c):
    p.rect(c - 9, c - 8, c + 9, c + 16, fill=C("#a8e8ff"), line=INK, lw=1.1, r=4)
    p.rect(c - 5, c - 15, c + 5, c - 8, fill=C("#7a8ad8"), line=INK, lw=1.1, r=1.5)
    p.rect(c - 9, c, c + 9, c + 9, fill=WHITE)
    p.line([(c - 9, c), (c + 9, c)], INK, 0.6)
    p.line([(c - 9, c + 9), (c + 9, c + 9)], INK, 0.6)
    p.poly(heart_pts(c, c + 4.5, 6), fill=C("#ff8fb1"))
    p.ellipse(c - 5, c - 4, 1.6, 3, fill=WHITE)
    p.poly(star_pts(c + 12, c - 12, 3.4, 0.4, 4), fill=C("#fff27a"))


def item_sale(p, c):
    p.ellipse(c, c + 2, 14, 14, fill=dark(YELLOW, 0.3), line=INK, lw=1.1)
    p.ellipse(c, c, 14, 14, fill=YELLOW, line=INK, lw=1.1)
    p.ellipse(c, c, 10.5, 10.5, fill=None, line=dark(YELLOW, 0.25), lw=0.8)
    p.text(c, c - 0.5, "卖", 13, fill="#ffffff", stroke=dark(YELLOW, 0.5), sw=1.5)


def item_movie(p, c):
    p.rect(c - 14, c - 10, c + 14, c + 10, fill=C("#ffffff"), line=INK, lw=1.1, r=3)
    p.poly([(c - 4, c - 6), (c + 7, c), (c - 4, c + 6)], fill=C("#ff6a8a"), line=INK, lw=0.8)
    for i in range(4):
        p.rect(c - 12 + i * 7, c - 14, c - 8 + i * 7, c - 11, fill=INK, r=0.8)


def item_picture(fn, col):
    p = Pic(48, 48, ss=3)
    p.ellipse(24, 25.5, 22, 21, fill=dark(col, 0.35))
    p.ellipse(24, 24, 22, 21, fill=light(col, 0.55), line=dark(col, 0.35), lw=1.3)
    p.ellipse(24, 17, 14, 7, fill=(255, 255, 255, 110))
    fn(p, 24)
    return p.result()


# ----------------------------------------------------------------------------------------------
# The tutorial

def finger_picture():
    """A hand pointing up: its fingertip is at the top centre."""
    p = Pic(56, 80, ss=3)
    sk = C("#ffe3d3")
    L = p.layer()
    L.rect(22, 6, 34, 44, fill=sk, r=6)
    L.rect(13, 34, 47, 66, fill=sk, r=12)
    for i, x in enumerate((34, 41)):
        L.rect(x - 1, 36 + i * 2, x + 8, 50, fill=sk, r=4.5)
    L.rect(4, 40, 18, 54, fill=sk, r=6)
    L.rect(14, 62, 46, 78, fill=C("#8fd0ff"), r=4)
    L.outline(INK, 1.5)
    p.paste(L)
    p.line([(34, 44), (34, 52)], dark(sk, 0.25), 0.8)
    p.line([(41, 46), (41, 52)], dark(sk, 0.25), 0.8)
    p.rect(24.5, 8, 31.5, 14, fill=C("#ffd0dc"), r=3)
    p.line([(14, 66), (46, 66)], WHITE, 1.2)
    p.outline(WHITE, 1.6)
    return p.result()


def spotlight(holes):
    """Full-screen dim with see-through holes (the game draws it at opacity 120)."""
    w, h = 320, 568
    p = Pic(w, h, ss=1)
    p.rect(0, 0, w, h, fill=(20, 10, 30, 255))
    m = p.mask()
    for (x, y, rx, ry) in holes:
        m.ellipse(x, y, rx, ry, fill=255)
    soft = m.img.filter(ImageFilter.GaussianBlur(6))
    a = ImageChops.subtract(p.img.getchannel("A"), soft)
    p.img.putalpha(a)
    for (x, y, rx, ry) in holes:
        for i in range(24):
            if i % 2 == 0:
                a0 = i * 15
                p.arc(x, y, rx + 2, ry + 2, a0, a0 + 9, (255, 255, 255, 255), 1.6)
    return p.img


def place_marker():
    p = Pic(110, 64, ss=3)
    p.ellipse(55, 34, 52, 27, fill=(255, 240, 140, 150))
    for i in range(30):
        if i % 2 == 0:
            p.arc(55, 34, 51, 26, i * 12, i * 12 + 8, C("#ff8fb1"), 2.2)
    p.text(55, 34, "放这里", 15, fill="#ffffff", stroke=C("#ff6a95"), sw=2.2)
    for (x, y) in ((14, 12), (96, 14), (100, 54)):
        p.poly(star_pts(x, y, 5, 0.42), fill=YELLOW, line=dark(YELLOW, 0.4), lw=0.6)
    return p.result()


# ----------------------------------------------------------------------------------------------
# Larger illustrations for the popups (made from the game's own girls and cans)

def illustration(kind):
    import girls
    w, h = 200, 120
    p = Pic(w, h, ss=2)
    bgcol = {"welcome": "#ffe4ee", "keep": "#e6f4ff", "money": "#fff4cc", "more": "#f0e6ff",
             "photo": "#e4fff4", "sellcan": "#fff0e0", "manygirls": "#ffe8f4"}[kind]
    p.rect(1, 1, w - 1, h - 1, fill=C(bgcol), line=dark(C(bgcol), 0.3), lw=1.5, r=12)
    for i in range(9):
        p.poly(star_pts(12 + (i * 47) % 180, 12 + (i * 29) % 96, 2.6, 0.42), fill=alpha(WHITE, 220))

    def girl(t, x, y, scale, closed=False):
        g = girls.TYPES[t]
        can = girls.draw_can(g, True)
        body = girls.draw_body(g)
        girls.draw_eyes(body, g, girls.CX, closed)
        girls.draw_mouth(body, g, girls.CX, True)
        bimg = body.result()
        k = scale * p.k / CSF
        can_s = can.resize((int(can.width * k), int(can.height * k)), Image.LANCZOS)
        body_s = bimg.resize((int(bimg.width * k), int(bimg.height * k)), Image.LANCZOS)
        # (x, y): the can's centre, in this picture's units (y down)
        p.paste_img(can_s, x, y)
        bx = x - girls.CAN_W * scale / 5
        by = y - girls.BODY_H * scale / 16
        p.paste_img(body_s, bx, by, anchor="mb")

    def can(t, x, y, scale, rot=0):
        c = girls.draw_can(girls.TYPES[t], False)
        k = scale * p.k / CSF
        c = c.resize((int(c.width * k), int(c.height * k)), Image.LANCZOS)
        if rot:
            c = c.rotate(rot, expand=True, resample=Image.BICUBIC)
        p.paste_img(c, x, y)

    def coins(x, y, n):
        for i in range(n):
            cimg = coin(20)
            k = p.k / CSF
            cimg = cimg.resize((int(cimg.width * k), int(cimg.height * k)), Image.LANCZOS)
            p.paste_img(cimg, x + (i % 3) * 12 - 12, y - (i // 3) * 7)

    if kind == "welcome":
        girl(1, 62, 98, 0.42)
        girl(27, 138, 98, 0.42)
        can(5, 100, 100, 0.55)
        p.text(100, 16, "星瓶", 17, fill="#ffffff", stroke="#ff6a95", sw=2.4)
    elif kind == "keep":
        girl(16, 60, 100, 0.45)
        p.paste_img(_scaled(item_picture(item_preservative, SKY), p), 140, 56)
        p.text(140, 96, "防腐剂", 12, fill="#ffffff", stroke="#4a8ad8", sw=1.8)
        for (x, y) in ((108, 30), (118, 70), (170, 24)):
            p.poly(star_pts(x, y, 5, 0.4, 4), fill=C("#fff27a"), line=dark(YELLOW, 0.3), lw=0.5)
    elif kind == "money":
        girl(11, 64, 100, 0.45)
        coins(140, 88, 9)
        p.text(140, 28, "卖掉赚钱！", 13, fill="#ffffff", stroke="#d89a20", sw=2)
    elif kind == "more":
        girl(3, 44, 100, 0.36)
        girl(18, 100, 100, 0.36)
        girl(29, 156, 100, 0.36)
    elif kind == "photo":
        girl(8, 64, 100, 0.45)
        cam = round_button(48, C("#8ad4ff"), lambda q, c: icons.draw(q, "camera", c, c, 26, "#ffb0c8"))
        p.paste_img(_scaled(cam, p), 146, 52)
        p.text(146, 96, "咔嚓！", 13, fill="#ffffff", stroke="#3a9ad8", sw=2)
    elif kind == "sellcan":
        can(2, 56, 62, 1.1, rot=12)
        can(13, 86, 70, 0.9, rot=-8)
        coins(150, 84, 6)
        p.text(150, 30, "罐头→钱", 13, fill="#ffffff", stroke="#d89a20", sw=2)
    elif kind == "manygirls":
        import walkers
        for i, k in enumerate((1, 5, 9, 13, 3, 11, 14)):
            im = walkers.walker_picture(k, 1 + (i % 2))
            sc = 0.62
            kk = sc * p.k / CSF
            im = im.resize((int(im.width * kk), int(im.height * kk)), Image.LANCZOS)
            if i % 2:
                im = im.transpose(Image.FLIP_LEFT_RIGHT)
            p.paste_img(im, 22 + i * 26, 112 - (i % 3) * 4, anchor="mb")
        icons.draw(p, "sun", 178, 22, 22, "#ffd45a")
    return p.result()


def _scaled(img, p):
    k = p.k / CSF
    return img.resize((int(img.width * k), int(img.height * k)), Image.LANCZOS)


# ----------------------------------------------------------------------------------------------
# Jobs

def job_common():
    out = {}
    out["bg_header_yellow.png"] = header(320, 55, C("#ffe08a"))
    out["bg_header_bluegray.png"] = header(320, 55, C("#a9bdd2"))
    out["money.png"] = coin(20)
    out["yen_yellow.png"] = glyph(18, 22, "円", YELLOW, 19)
    out["can_pink.png"] = glyph(18, 22, "个", PINK, 19)
    out["comma_yellow.png"] = comma(YELLOW)
    out["comma_pink.png"] = comma(PINK)
    out["can.png"] = can_icon()
    out["yellownumber.png"] = digit_map(YELLOW)
    out["pinknumber.png"] = digit_map(PINK)
    out["tag_number3.png"] = _tag()
    out["kirakira.png"] = _sparkle()
    out["open.png"] = _open_bubble()
    out["scrollbar_vertical.png"] = _bar(6, 40)
    out["scrollbar_horizontal.png"] = _bar(40, 6)
    out["levelup.png"], out["levelup_value.png"] = _growth_bar()
    out["bbalimit_bg.png"], out["bbalimit_fill.png"] = _beauty_gauge()
    out["text_bba.png"] = title_text(70, 18, "美貌期限", PINK, 13)
    return out


def _tag():
    p = Pic(26, 20, ss=4)
    p.rect(1, 1, 25, 19, fill=WHITE, line=C("#ff6a95"), lw=1.6, r=9)
    p.rect(3.5, 3.5, 22.5, 9, fill=(255, 230, 238, 255), r=4)
    return p.result()


def _sparkle():
    p = Pic(20, 20, ss=4)
    p.poly(star_pts(10, 10, 9.5, 0.28, 4), fill=C("#fff8c0"), line=C("#ffd45a"), lw=0.7)
    p.ellipse(10, 10, 2.4, 2.4, fill=WHITE)
    return p.result()


def _open_bubble():
    p = Pic(44, 32, ss=4)
    p.poly([(18, 22), (26, 22), (22, 31)], fill=C("#ff6a95"))
    p.rect(1, 1, 43, 24, fill=C("#ff8fb1"), line=C("#d84a7a"), lw=1.4, r=11)
    p.rect(4, 3, 40, 10, fill=(255, 255, 255, 90), r=5)
    p.poly([(19.5, 21), (24.5, 21), (22, 27.5)], fill=C("#ff8fb1"))
    p.text(22, 12.5, "打开", 12.5, fill="#ffffff", stroke=C("#c83a6a"), sw=1.6)
    return p.result()


def _bar(w, h):
    p = Pic(w, h, ss=4)
    r = min(w, h) / 2
    p.rect(0.3, 0.3, w - 0.3, h - 0.3, fill=C("#9a8ab0"), line=C("#ffffff"), lw=0.6, r=r)
    return p.result()


def _growth_bar():
    f = Pic(80, 14, ss=4)
    f.rect(0.5, 0.5, 79.5, 13.5, fill=C("#fff6fa"), line=C("#c84a7a"), lw=1.4, r=7)
    f.rect(3, 3, 77, 11, fill=C("#f0e0e8"), r=4)
    for i in range(1, 4):
        f.line([(3 + i * 18.5, 3.5), (3 + i * 18.5, 10.5)], (255, 255, 255, 200), 0.7)
    v = Pic(80, 14, ss=4)
    m = v.mask()
    m.rect(3, 3, 77, 11, fill=255, r=4)
    v.fill_mask(m, v.gradient(C("#ff9ac0"), C("#ff5a94"), 0, 80, horizontal=True))
    v.rect(5, 4, 75, 6.5, fill=(255, 255, 255, 120), r=2)
    return f.result(), v.result()


def _beauty_gauge():
    b = Pic(50, 50, ss=4)
    b.ellipse(25, 25, 24, 24, fill=C("#ffffff"), line=C("#c84a7a"), lw=1.6)
    b.ellipse(25, 25, 19, 19, fill=C("#f2e4ea"))
    b.ellipse(25, 25, 12, 12, fill=WHITE, line=C("#e0b0c4"), lw=0.8)
    icons.draw(b, "heart", 25, 25.5, 14, "#ffb0c8")
    f = Pic(50, 50, ss=4)
    m = f.mask()
    m.ellipse(25, 25, 19.5, 19.5, fill=255)
    inner = f.mask()
    inner.ellipse(25, 25, 12.5, 12.5, fill=255)
    ring = ImageChops.subtract(m.img, inner.img)
    f.fill_mask(ring, f.gradient(C("#ffb0d0"), C("#ff5a94"), 5, 45))
    icons.draw(f, "heart", 25, 25.5, 14, "#ff6a9a")
    return b.result(), f.result()


def job_room_ui():
    out = {}
    labels = [("罐头", PINK, "heart"), ("制作", MINT, "star"), ("商店", YELLOW, "basket"), ("出门", SKY, "house")]
    for i, (t, col, ic) in enumerate(labels):
        p = Pic(80, 56, ss=3)
        panel(p, 1.5, 2, 78.5, 54, col, r=14)
        if i == 0:
            import girls
            c = girls.draw_can(girls.TYPES[1], False)
            c = c.resize((int(c.width * 0.42 * 3), int(c.height * 0.42 * 3)), Image.LANCZOS)
            p.paste_img(c, 40, 20)
        elif i == 1:
            _pot(p, 40, 21, 0.16)
        else:
            icons.draw(p, ic, 40, 20, 24, light(col, 0.6))
        label(p, 40, 41, t, 14, col)
        img = p.result()
        out["homemenu%d.png" % i] = img
        out["homemenu_tap%d.png" % i] = pressed(img)
    cam = round_button(48, C("#8ad4ff"), lambda q, c: icons.draw(q, "camera", c, c + 0.5, 27, "#ffb0c8"))
    out.update(variants("capture_screen.png", cam, "capture_screen_tap.png"))
    # extension buttons
    p = Pic(56, 120, ss=3)
    panel(p, 2, 2, 54, 118, ORANGE, r=16)
    p.poly([(16, 22), (40, 34), (16, 46)], fill=WHITE, line=dark(ORANGE, 0.45), lw=1.3)
    if kit.english():
        label(p, 28, 77, "扩建", 18, ORANGE, maxw=48)  # one line across: a Latin word does not stack
    else:
        for i, ch in enumerate("扩建"):
            label(p, 28, 66 + i * 22, ch, 18, ORANGE)
    out.update(variants("expand_room_wide.png", p.result(), "expand_room_wide_tap.png"))
    p = Pic(150, 52, ss=3)
    panel(p, 2, 2, 148, 50, ORANGE, r=16)
    p.poly([(18, 16), (38, 16), (28, 34)], fill=WHITE, line=dark(ORANGE, 0.45), lw=1.3)
    if kit.english():  # a longer word: kept clear of the arrow
        label(p, 92, 24, "扩建房间", 18, ORANGE, maxw=100)
    else:
        label(p, 88, 24, "扩建房间", 18, ORANGE)
    out.update(variants("expand_room_vertical.png", p.result(), "expand_room_vertical_tap.png"))
    # can list panel
    out["popoverbg_canlist.png"] = _list_panel(320, 60, C("#ffe6ef"), PINK)
    out["footer_selectdna_bg.png"] = _list_panel(320, 60, C("#e8f6ff"), SKY)
    p = Pic(64, 44, ss=3)
    p.rect(2, 6, 62, 44, fill=dark(PINK, 0.45), r=12)
    p.rect(3.5, 7.5, 60.5, 44, fill=PINK, r=11)
    p.rect(6, 9, 58, 18, fill=(255, 255, 255, 100), r=5)
    if kit.english():  # a longer word: kept clear of the arrow
        label(p, 24, 25, "关闭", 13, PINK, maxw=33)
    else:
        label(p, 26, 25, "关闭", 13, PINK)
    p.poly([(44, 21), (54, 21), (49, 29)], fill=WHITE, line=dark(PINK, 0.45), lw=1.0)
    out.update(variants("close_canlist.png", p.result(), "close_canlist_tap.png"))
    p = Pic(110, 36, ss=3)
    p.poly([(50, 28), (60, 28), (55, 35)], fill=C("#ff6a95"))
    p.rect(1, 1, 109, 30, fill=WHITE, line=C("#ff6a95"), lw=1.8, r=14)
    p.text(55, 15, "点击罐头！", 14, fill="#ff5a8a")
    out["tap.png"] = p.result()
    out["flame_ad.png"] = _ad_frame()
    return out


def _list_panel(w, h, col, edge):
    p = Pic(w, h, ss=2)
    p.rect(0, 3, w, h, fill=col)
    p.rect(0, 0, w, 4, fill=dark(edge, 0.1))
    p.rect(0, 4, w, 6, fill=light(edge, 0.5))
    m = p.mask()
    for ix in range(int(w / 18) + 1):
        m.ellipse(ix * 18 + 9, h - 6, 2, 2, fill=255)
    p.fill_mask(m, alpha(light(edge, 0.4), 160))
    return p.result()


def _ad_frame():
    p = Pic(320, 54, ss=2)
    p.rect(3, 3, 317, 51, fill=None, line=C("#ffffff"), lw=3.2, r=8)
    p.rect(3, 3, 317, 51, fill=None, line=C("#ffb0c8"), lw=1.2, r=8)
    p.rect(6, 0, 34, 12, fill=C("#ffb0c8"), r=4)
    p.text(20, 6, "广告", 8, fill="#ffffff")
    return p.result()


def _pot(p, x, y, s):
    """A small stirring jar for menu buttons (s: scale of the big jar)."""
    L = p.layer()
    L.ellipse(x, y + 3, 13, 11, fill=C("#c8ecff"))
    L.rect(x - 8, y - 12, x + 8, y - 4, fill=C("#c8ecff"), r=3)
    L.rect(x - 10, y - 15, x + 10, y - 11, fill=C("#ff9ab8"), r=2)
    L.outline(INK, 1.0)
    p.paste(L)
    p.arc(x, y + 4, 8, 6, 180, 450, C("#ff8fb1"), 1.6)
    p.poly(star_pts(x + 2, y + 4, 3.4, 0.45), fill=C("#fff27a"))


def job_popups():
    out = {}
    out["popupbg_227-127.png"] = popup_bg(227, 127, PINK)
    out["popupbg_300-127.png"] = popup_bg(300, 127, PINK)
    out["popupbg_300-328.png"] = popup_bg(300, 328, PINK)
    out["popupbg_option.png"] = popup_bg(220, 100, LILAC, tail=True)
    out["popupbg_option_1block.png"] = popup_bg(120, 100, LILAC, tail=True)
    out["tutorialpopup.png"] = popup_bg(280, 320, C("#ffb45a"))
    out["yes.png"] = button(100, 44, "是", MINT, size=19)
    out["no.png"] = button(100, 44, "否", GREY, size=19)
    out.update(variants("ok.png", button(100, 44, "确定", PINK, size=18), "ok_tap.png"))
    out.update(variants("next.png", button(100, 44, "下一步", ORANGE, size=17), "next_tap.png"))
    out["canopener.png"] = item_picture(item_canopener, PINK)
    out["handcream.png"] = item_picture(item_handcream, C("#ffb0c8"))
    out["pancake.png"] = item_picture(item_pancake, C("#ffc890"))
    out["preservative.png"] = item_picture(item_preservative, SKY)
    out["sale_can.png"] = item_picture(item_sale, YELLOW)
    out.update(variants("movie2_normal.png", item_picture(item_movie, RED), "movie2_tap.png"))

    def x_mark(q, c, col):
        for (a, b) in (((c - 7, c - 7), (c + 7, c + 7)), ((c - 7, c + 7), (c + 7, c - 7))):
            q.line([a, b], dark(col, 0.5), 5.2)
            q.line([a, b], WHITE, 3.0)
    # 40 across: the workshop's type card sets it on its right edge, 10 from the screen's.
    close_y = round_button(40, YELLOW, lambda q, c: x_mark(q, c, YELLOW))
    out.update(variants("close_yellow.png", close_y, "close_yellow_tap.png"))
    out["close_gray.png"] = round_button(44, GREY, lambda q, c: x_mark(q, c, GREY))
    out["shine.png"] = _shine(300, C("#fff4a8"), 16)
    out["shine_mini.png"] = _shine(160, C("#fff4a8"), 12)
    out["fever_shine.png"] = _shine(300, C("#ffd45a"), 20, strong=True)
    # Set by its height under the new girl's middle: an empty band on top brings the words down
    # from her face to her chest.
    out["text_levelup.png"] = padded(title_text(240, 56, "美女诞生！", PINK, 32), 20, 0)
    out.update(variants("share2.png", button(200, 48, "分享给朋友", SKY, icon="heart", size=17), "share_tap2.png"))
    out.update(variants("back_264_normal.png", button(264, 48, "返回房间", PINK, size=18), "back_264_tap.png"))
    out.update(variants("movielevelup_normal.png", button(220, 26, "看动画立刻升级", RED, icon="star", size=14), "movielevelup_tap.png"))
    out.update(variants("continue_grow_normal.png", button(220, 26, "继续培育", MINT, icon="heart", size=14), "continue_grow_tap.png"))
    for name, col, glyph_ in (("twitter", C("#5ab8f0"), "T"), ("facebook", C("#5a78c8"), "f"), ("line", C("#4ac86a"), "L")):
        def draw_sns(q, c, col=col, g=glyph_, name=name):
            q.text(c, c - 4, g, 24, fill="#ffffff", stroke=dark(col, 0.4), sw=1.6)
            q.text(c, c + 14, {"twitter": "Twitter", "facebook": "Facebook", "line": "LINE"}[name], 8,
                   fill="#ffffff", stroke=dark(col, 0.5), sw=1.0)
        out.update(variants(name + ".png", round_button(60, col, draw_sns), name + "_tap.png"))
    return out


def _shine(d, col, rays, strong=False):
    p = Pic(d, d, ss=1)
    c = d / 2
    for i in range(rays):
        a0 = 360.0 * i / rays
        pts = [(c, c)] + circle_pts(c, c, c, c, 4, a0, a0 + 360.0 / rays / 2)
        p.poly(pts, fill=alpha(col, 150 if strong else 110))
    img = blur(p.img, 2)
    m = Image.radial_gradient("L").resize(img.size)
    fade = m.point(lambda v: max(0, 255 - v))
    img.putalpha(ImageChops.multiply(img.getchannel("A"), fade))
    glow = Pic(d, d, ss=1)
    glow.ellipse(c, c, c * 0.35, c * 0.35, fill=alpha(WHITE, 200))
    g = blur(glow.img, d * 0.12)
    img.alpha_composite(g)
    return img


def job_tutorial():
    out = {}
    out["tutorialfinger.png"] = finger_picture()
    out["tutorialplace.png"] = place_marker()
    out["tutorialback.png"] = spotlight([(280, 490, 50, 38)])
    out["tutorialback2.png"] = spotlight([(267, 490, 62, 38)])
    out["tutorialback3.png"] = spotlight([(120, 490, 50, 38)])
    out["tutorialback4.png"] = spotlight([(256, 110, 46, 34)])
    out["tutorialback5.png"] = spotlight([(130, 282, 82, 76)])
    out["tutorialback6.png"] = spotlight([(130, 252, 88, 100)])
    return out


def job_illustrations():
    return {
        "img_welcome.png": illustration("welcome"),
        "img_keep_beauty.png": illustration("keep"),
        "img_stock_money.png": illustration("money"),
        "img_continue_makelady.png": illustration("more"),
        "img_takephoto.png": illustration("photo"),
        "img_sellcan.png": illustration("sellcan"),
        # The perfume popup hangs its video button half this picture's height under its middle:
        # empty bands above and below bring the button down clear of the popup's headlines.
        "img_manygirls.png": padded(illustration("manygirls"), 50, 56),
    }


def padded(img, top, bottom):
    """The picture with empty bands `top` and `bottom` design units high above and below it."""
    out = Image.new("RGBA", (img.width, img.height + (top + bottom) * CSF), (0, 0, 0, 0))
    out.paste(img, (0, top * CSF))
    return out


def job_frames():
    out = {}
    # over every screen: softly rounded corners only
    p = Pic(320, 568, ss=2)
    p.rect(0, 0, 320, 568, fill=C("#3a2a3a"))
    m = p.mask()
    m.rect(0, 0, 320, 568, fill=255, r=12)
    p.img.putalpha(ImageChops.subtract(p.img.getchannel("A"), m.img))
    out["photoframe2.png"] = p.result()
    # the frame put around a room photo while it is taken
    p = Pic(320, 568, ss=2)
    p.rect(0, 0, 320, 568, fill=C("#ffc2d6"))
    m = p.mask()
    m.rect(9, 9, 311, 559, fill=255, r=14)
    p.img.putalpha(ImageChops.subtract(p.img.getchannel("A"), m.img))
    p.rect(9, 9, 311, 559, fill=None, line=WHITE, lw=1.6, r=14)
    for i in range(14):
        x = 20 + i * 21
        p.poly(star_pts(x, 4.5, 3.0, 0.45), fill=WHITE)
        p.poly(star_pts(x + 10, 563.5, 3.0, 0.45), fill=WHITE)
    for i in range(26):
        y = 20 + i * 21
        icons.draw(p, "heart", 4.5, y, 6, "#ffffff")
        icons.draw(p, "heart", 315.5, y + 10, 6, "#ffffff")
    p.rect(206, 522, 306, 552, fill=WHITE, line=C("#ff8fb1"), lw=1.6, r=14)
    p.text(256, 536, "星瓶", 17, fill="#ff6a95", stroke=WHITE, sw=1.2)
    out["photoframe1.png"] = p.result()
    # the polaroid around the photo in the share popup (rotated by the game)
    w, h = 166, 276
    p = Pic(w, h, ss=2)
    p.rect(2, 3, w - 1, h - 1, fill=(60, 30, 50, 60), r=4)
    p.rect(1, 1, w - 2, h - 3, fill=WHITE, line=C("#e8d8e0"), lw=1.0, r=4)
    m = p.mask()
    m.rect(8, 8, w - 8, h - 26, fill=255)
    p.img.putalpha(ImageChops.subtract(p.img.getchannel("A"), m.img))
    p.rect(8, 8, w - 8, h - 26, fill=None, line=C("#e8d8e0"), lw=0.8)
    p.rect(w / 2 - 24, -2 + 2, w / 2 + 24, 12, fill=(255, 230, 150, 200), r=2)
    p.text(w / 2, h - 13, "♡ 星瓶 ♡", 11, fill="#ff8fb1")
    out["photoframe.png"] = p.result()
    return out


def jobs():
    return [("ui_common", job_common, ()), ("ui_room", job_room_ui, ()), ("ui_popups", job_popups, ()),
            ("ui_tutorial", job_tutorial, ()), ("ui_illust", job_illustrations, ()), ("ui_frames", job_frames, ())]


def names():
    n = ["bg_header_yellow.png", "bg_header_bluegray.png", "money.png", "yen_yellow.png", "can_pink.png",
         "comma_yellow.png", "comma_pink.png", "can.png", "yellownumber.png", "pinknumber.png", "tag_number3.png",
         "kirakira.png", "open.png", "scrollbar_vertical.png", "scrollbar_horizontal.png", "levelup.png",
         "levelup_value.png", "bbalimit_bg.png", "bbalimit_fill.png", "text_bba.png"]
    n += ["homemenu%d.png" % i for i in range(4)] + ["homemenu_tap%d.png" % i for i in range(4)]
    n += ["capture_screen.png", "capture_screen_tap.png", "expand_room_wide.png", "expand_room_wide_tap.png",
          "expand_room_vertical.png", "expand_room_vertical_tap.png", "popoverbg_canlist.png",
          "footer_selectdna_bg.png", "close_canlist.png", "close_canlist_tap.png", "tap.png", "flame_ad.png"]
    n += ["popupbg_227-127.png", "popupbg_300-127.png", "popupbg_300-328.png", "popupbg_option.png",
          "popupbg_option_1block.png", "tutorialpopup.png", "yes.png", "no.png", "ok.png", "ok_tap.png", "next.png",
          "next_tap.png", "canopener.png", "handcream.png", "pancake.png", "preservative.png", "sale_can.png",
          "movie2_normal.png", "movie2_tap.png", "close_yellow.png", "close_yellow_tap.png", "close_gray.png",
          "shine.png", "shine_mini.png", "fever_shine.png", "text_levelup.png", "share2.png", "share_tap2.png",
          "back_264_normal.png", "back_264_tap.png", "movielevelup_normal.png", "movielevelup_tap.png",
          "continue_grow_normal.png", "continue_grow_tap.png", "twitter.png", "twitter_tap.png", "facebook.png",
          "facebook_tap.png", "line.png", "line_tap.png"]
    n += ["tutorialfinger.png", "tutorialplace.png", "tutorialback.png"] + ["tutorialback%d.png" % i for i in range(2, 7)]
    n += ["img_welcome.png", "img_keep_beauty.png", "img_stock_money.png", "img_continue_makelady.png",
          "img_takephoto.png", "img_sellcan.png", "img_manygirls.png"]
    n += ["photoframe2.png", "photoframe1.png", "photoframe.png"]
    return n
