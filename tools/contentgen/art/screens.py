"""Pictures of the area select, the can workshop, the shop and the opening story."""
import math

from PIL import Image, ImageFilter

import kit
import icons
import ui
from kit import (Pic, blur, C, INK, WHITE, light, dark, mix, alpha, star_pts, heart_pts, circle_pts,
                 bezier, rot_pts, pressed, desaturate, rng, CSF)

SW, SH = 320, 568


def wallpaper():
    p = Pic(SW, SH, ss=1)
    p.rect(0, 0, SW, SH, fill=C("#fff8f0"))
    for i in range(0, SW, 20):
        p.rect(i, 0, i + 10, SH, fill=C("#fff0f0"))
    for iy in range(0, SH, 40):
        for ix in range(0, SW, 40):
            x = ix + (20 if (iy // 40) % 2 else 0) + 10
            icons.draw(p, "heart", x, iy + 20, 7, "#ffd8e4")
    return p.img


def list_cell():
    w, h = 304, 80
    p = Pic(w, h, ss=2)
    p.rect(1, 3, w - 1, h - 0.5, fill=(120, 70, 90, 50), r=12)
    p.rect(1, 1, w - 1, h - 3, fill=WHITE, line=C("#ffc2d6"), lw=1.6, r=12)
    p.rect(4, 4, 8, h - 6, fill=C("#ffe0ea"), r=2)
    return p.result()


def small_badge(w, h, text, col):
    p = Pic(w, h, ss=4)
    p.rect(0.6, 0.6, w - 0.6, h - 0.6, fill=col, line=dark(col, 0.4), lw=1.0, r=h / 2)
    p.rect(3, 1.8, w - 3, h * 0.42, fill=alpha(WHITE, 90), r=h / 4)
    p.fit_text(w / 2, h / 2 - 0.5, text, h * 0.62, w - 6, fill="#ffffff", stroke=dark(col, 0.45), sw=1.0)
    return p.result()


def go_buttons():
    go = ui.button(64, 44, "出发", ui.PINK, size=16)
    p = Pic(64, 44, ss=3)
    ui.panel(p, 1, 1, 63, 43, ui.MINT)
    ui.label(p, 32, 20.4, "在这里", 13, ui.MINT)
    here = pressed(p.result())
    q = Pic(64, 44, ss=3)
    ui.panel(q, 1, 1, 63, 43, ui.GREY)
    q.arc(20, 18, 5, 5.5, 180, 360, C("#8a849a"), 2.2)
    q.rect(13.5, 18, 26.5, 29, fill=C("#e8e4f0"), line=C("#7a7490"), lw=1.0, r=2)
    if kit.english():  # a longer word: kept clear of the padlock
        ui.label(q, 45.5, 20.4, "未开放", 11, ui.GREY, maxw=29)
    else:
        ui.label(q, 43, 20.4, "未开放", 11, ui.GREY)
    return go, here, q.result()


def tubo(frame):
    """The stirring jar: frames 0, 1, 2 turn the swirl inside."""
    w, h = 150, 170
    p = Pic(w, h, ss=2)
    cx = w / 2
    L = p.layer()
    L.ellipse(cx, 104, 62, 60, fill=alpha(C("#dff4ff"), 235))
    L.rect(cx - 34, 20, cx + 34, 56, fill=alpha(C("#dff4ff"), 235), r=8)
    L.rect(cx - 42, 10, cx + 42, 26, fill=C("#ff9ab8"), r=6)
    L.outline(INK, 1.6)
    p.paste(L)
    liquid = p.mask()
    liquid.ellipse(cx, 104, 56, 54, fill=255)
    liquid.rect(cx - 60, 40, cx + 60, 90, fill=0)
    liquid.ellipse(cx, 90, 56, 12, fill=255)
    cols = [C("#ffb0d0"), C("#c8a8ff"), C("#ffd8a0")]
    p.fill_mask(liquid, p.gradient(light(cols[frame], 0.3), cols[frame], 80, 160))
    p.ellipse(cx, 90, 54, 11, fill=alpha(light(cols[frame], 0.5), 230))
    rot = frame * 120
    for i in range(3):
        a0 = rot + i * 120
        pts = []
        for j in range(30):
            a = math.radians(a0 + j * 8)
            r = 8 + j * 1.5
            pts.append((cx + math.cos(a) * r, 112 + math.sin(a) * r * 0.55))
        p.line(pts, alpha(WHITE, 210), 2.4)
    rr = rng("tubo%d" % frame)
    for i in range(7):
        x, y = cx + rr.uniform(-40, 40), 96 + rr.uniform(0, 54)
        p.ellipse(x, y, rr.uniform(2, 4.5), rr.uniform(2, 4.5), fill=alpha(WHITE, 190))
    for i in range(3):
        a = math.radians(rot + i * 120)
        icons.draw(p, ["heart", "star", "ribbon"][i], cx + math.cos(a) * 30, 118 + math.sin(a) * 16, 14, ["#ff6a9a", "#fff27a", "#ffffff"][i])
    p.rect(cx - 48, 62, cx - 40, 140, fill=alpha(WHITE, 120), r=4)
    p.text(cx, 18, "星瓶", 11, fill="#ffffff", stroke=dark(C("#ff9ab8"), 0.4), sw=1.3)
    if frame:
        for (dx, dy) in ((-66, 40 + frame * 6), (62, 30 + frame * 10)):
            p.poly(star_pts(cx + dx, dy, 6, 0.4, 4), fill=C("#fff27a"), line=INK, lw=0.6)
    return p.result()


def tab(w, h, text, col, selected):
    p = Pic(w, h, ss=3)
    if selected:
        p.rect(1, 1, w - 1, h + 10, fill=col, line=dark(col, 0.45), lw=1.4, r=12)
        p.rect(6, 4, w - 6, h * 0.4, fill=alpha(WHITE, 90), r=6)
        ui.label(p, w / 2, h / 2 + 1, text, 17, col)
    else:
        g = mix(col, C("#ffffff"), 0.55)
        p.rect(3, 6, w - 3, h + 10, fill=g, line=dark(col, 0.25), lw=1.2, r=12)
        p.text(w / 2, h / 2 + 3, text, 15, fill=dark(col, 0.35))
    return p.result()


def half_round(text, col):
    # The quantity popup stands it with its right edge on the popup's: an empty band on the right
    # keeps it inside the popup's border.
    p = Pic(64, 48, ss=3)
    p.rect(1, 2, 55, 46, fill=dark(col, 0.4), r=18)
    p.rect(1, 1, 55, 44, fill=col, line=dark(col, 0.45), lw=1.4, r=18)
    p.rect(1, 1, 20, 44, fill=col)
    p.line([(1, 1.5), (1, 44)], dark(col, 0.45), 1.4)
    p.rect(6, 4, 50, 16, fill=alpha(WHITE, 100), r=6)
    ui.label(p, 29, 22, text, 16, col)
    return p.result()


def arrow(up, col):
    # Low enough that, at the quantity popup's places 24 above and below the number, the arrows
    # clear the number and the price.
    p = Pic(44, 22, ss=3)
    ui.panel(p, 1, 1, 43, 21, col, r=8)
    if up:
        p.poly([(22, 5), (30, 15), (14, 15)], fill=WHITE, line=dark(col, 0.45), lw=1.0)
    else:
        p.poly([(22, 17), (30, 7), (14, 7)], fill=WHITE, line=dark(col, 0.45), lw=1.0)
    return p.result()


def item_number_box():
    p = Pic(70, 32, ss=3)
    p.rect(1, 1, 69, 31, fill=WHITE, line=C("#c8a0b4"), lw=1.4, r=8)
    p.rect(4, 4, 66, 10, fill=C("#fff0f6"), r=4)
    return p.result()


# ----------------------------------------------------------------------------------------------
# Opening story

def man(p, x, y, s, col="#3a3458"):
    """The player seen from behind, walking home."""
    c = C(col)
    p.ellipse(x, y - s * 0.82, s * 0.11, s * 0.12, fill=c)
    p.poly([(x - s * 0.16, y - s * 0.68), (x + s * 0.16, y - s * 0.68), (x + s * 0.14, y - s * 0.3), (x - s * 0.14, y - s * 0.3)], fill=c)
    p.line([(x - s * 0.07, y - s * 0.32), (x - s * 0.1, y)], c, s * 0.09)
    p.line([(x + s * 0.07, y - s * 0.32), (x + s * 0.12, y - s * 0.02)], c, s * 0.09)
    p.rect(x + s * 0.15, y - s * 0.45, x + s * 0.3, y - s * 0.33, fill=dark(c, 0.2), r=s * 0.02)


def vending(p, x, y, w, h, glow=True):
    if glow:
        g = Pic(p.w, p.h, ss=1)
        g.ellipse(x + w / 2, y + h / 2, w * 1.1, h * 0.8, fill=(255, 240, 170, 140))
        gi = blur(g.img, 24)
        p.paste(gi.resize(p.img.size))
    p.rect(x, y, x + w, y + h, fill=C("#ff8ab8"), line=INK, lw=1.6, r=8)
    p.rect(x + 8, y + 8, x + w - 8, y + 34, fill=C("#fff6d0"), line=INK, lw=1.0, r=5)
    p.fit_text(x + w / 2, y + 21, "星瓶", 18, w - 24, fill="#ff5a95", stroke=WHITE, sw=1.4)
    p.rect(x + 8, y + 40, x + w - 8, y + h * 0.66, fill=C("#e8f6ff"), line=INK, lw=1.0, r=4)
    import girls
    rows, cols = 3, 4
    cw = (w - 24) / cols
    ch = (h * 0.66 - 48) / rows
    t = 1
    for r in range(rows):
        for c in range(cols):
            can = girls.draw_can(girls.TYPES[(t * 7) % 29 + 1], False)
            k = p.k / CSF * min(cw / girls.CAN_W, ch / girls.CAN_H) * 0.8
            can = can.resize((max(1, int(can.width * k)), max(1, int(can.height * k))), Image.LANCZOS)
            p.paste_img(can, x + 12 + cw * (c + 0.5), y + 44 + ch * (r + 0.5))
            t += 1
    p.rect(x + 12, y + h * 0.72, x + w * 0.55, y + h * 0.86, fill=C("#3a3048"), r=4)
    p.rect(x + w * 0.66, y + h * 0.72, x + w - 12, y + h * 0.8, fill=C("#d8d8e8"), line=INK, lw=0.8, r=3)
    p.rect(x + w * 0.78, y + h * 0.74, x + w * 0.8, y + h * 0.78, fill=INK)


def story_picture(n):
    p = Pic(SW, SH, ss=1)
    night = C("#2a2650"), C("#5a4a8a")
    if n in (1, 2, 8):
        p.fill_mask(Image.new("L", p.img.size, 255), p.gradient(night[0], night[1], 0, 380))
        r = rng("story%d" % n)
        for i in range(50):
            p.ellipse(r.uniform(0, SW), r.uniform(0, 200), 0.9, 0.9, fill=alpha(WHITE, 220))
        icons.draw(p, "moon", 260, 70, 44, "#fff6a8")
    else:
        p.fill_mask(Image.new("L", p.img.size, 255), p.gradient(C("#ffe6ee"), C("#fff6e8"), 0, 380))
    if n == 1:
        for (x, w, h) in ((-10, 80, 220), (66, 60, 260), (120, 70, 200), (230, 100, 240)):
            p.rect(x, 360 - h, x + w, 360, fill=C("#3a3470"), line=C("#1a1840"), lw=1.0)
            for iy in range(int(h / 22)):
                for ix in range(int(w / 16)):
                    if (ix + iy * 3) % 3:
                        p.rect(x + 6 + ix * 16, 370 - h + iy * 22, x + 12 + ix * 16, 380 - h + iy * 22, fill=C("#ffe68a"))
        p.rect(190, 200, 232, 360, fill=C("#141230"))
        g = Pic(SW, SH, ss=1)
        g.ellipse(211, 300, 46, 70, fill=(255, 240, 160, 200))
        p.paste(blur(g.img, 18))
        p.rect(0, 360, SW, SH, fill=C("#3a3458"))
        for (x, y) in ((40, 330), (100, 336), (160, 328)):
            icons.draw(p, "heart", x, y - 52, 12, "#ff8ab0")
            p.ellipse(x - 6, y - 36, 5, 5, fill=C("#5a4a8a"))
            p.ellipse(x + 6, y - 36, 5, 5, fill=C("#5a4a8a"))
            p.rect(x - 10, y - 30, x - 2, y, fill=C("#5a4a8a"), r=3)
            p.rect(x + 2, y - 30, x + 10, y, fill=C("#5a4a8a"), r=3)
        man(p, 270, 372, 90)
        for x in (20, 300):
            p.rect(x - 2, 250, x + 2, 360, fill=C("#6a6a8a"))
            p.ellipse(x, 246, 7, 7, fill=C("#fff3a0"))
    elif n == 2:
        p.rect(0, 330, SW, SH, fill=C("#3a3458"))
        vending(p, 80, 60, 160, 290)
        import girls
        can = girls.draw_can(girls.TYPES[1], False)
        can = can.rotate(-25, expand=True, resample=Image.BICUBIC)
        p.paste_img(can, 160, 316)
        p.text(236, 300, "哐当！", 20, fill="#fff27a", stroke="#ff5a95", sw=2.6)
    elif n == 3:
        p.rect(0, 250, SW, SH, fill=C("#f3d8b8"))
        p.rect(30, 40, 150, 150, fill=C("#2a2650"), line=INK, lw=2, r=6)
        icons.draw(p, "moon", 110, 80, 24, "#fff6a8")
        p.ellipse(160, 300, 120, 40, fill=C("#ffffff"), line=INK, lw=1.6)
        import girls
        can = girls.draw_can(girls.TYPES[1], False)
        can = can.resize((can.width * 2, can.height * 2), Image.LANCZOS)
        p.paste_img(can, 160, 236)
        p.rect(200, 280, 270, 320, fill=C("#fffdf0"), line=INK, lw=1.0, r=3)
        for i in range(4):
            p.line([(208, 290 + i * 8), (262, 290 + i * 8)], C("#c8b8a8"), 1.0)
        icons.draw(p, "heart", 100, 296, 14, "#ff8ab0")
    elif n == 4:
        p.rect(0, 250, SW, SH, fill=C("#f3d8b8"))
        ui_sh = ui._shine(300, C("#fff4a8"), 16)
        p.paste_img(ui_sh.resize((600, 600)), 160, 200)
        import girls
        can = girls.draw_can(girls.TYPES[1], True)
        can = can.resize((can.width * 2, can.height * 2), Image.LANCZOS)
        p.paste_img(can, 160, 250)
        op = ui.item_picture(ui.item_canopener, ui.PINK)
        p.paste_img(op.resize((op.width * 2, op.height * 2), Image.LANCZOS), 250, 150)
        p.text(160, 110, "咔！", 26, fill="#ffffff", stroke="#ff8ab0", sw=3)
    elif n in (5, 6):
        p.rect(0, 250, SW, SH, fill=C("#f3d8b8"))
        import girls
        sh = ui._shine(300, C("#fff4a8"), 16)
        p.paste_img(sh.resize((600, 600)), 160, 180)
        if n == 5:
            can = girls.draw_can(girls.TYPES[1], True)
            can = can.resize((can.width * 3, can.height * 3), Image.LANCZOS)
            p.paste_img(can, 160, 270)
            baby = girls.baby_picture(1)
            baby = baby.resize((baby.width * 3, baby.height * 3), Image.LANCZOS)
            p.paste_img(baby, 160, 270, anchor="mb")
        else:
            g = girls.TYPES[1]
            body = girls.draw_body(g)
            girls.draw_eyes(body, g, girls.CX, False)
            girls.draw_mouth(body, g, girls.CX, True)
            b = body.result()
            b = b.resize((int(b.width * 1.6), int(b.height * 1.6)), Image.LANCZOS)
            p.paste_img(b, 150, 330, anchor="mb")
            for (x, y) in ((60, 90), (260, 120), (80, 250), (250, 270)):
                p.poly(star_pts(x, y, 10, 0.4, 4), fill=C("#fff27a"), line=INK, lw=0.8)
    elif n == 7:
        p.rect(0, 230, SW, SH, fill=C("#f3d8b8"))
        import girls
        for i, t in enumerate((5, 16, 27, 11, 3)):
            g = girls.TYPES[t]
            can = girls.draw_can(g, True)
            body = girls.draw_body(g)
            girls.draw_eyes(body, g, girls.CX, False)
            girls.draw_mouth(body, g, girls.CX, i % 2 == 0)
            b = body.result()
            sc = 0.8
            x = 40 + i * 60
            y = 330 - (i % 2) * 40
            cimg = can.resize((int(can.width * sc), int(can.height * sc)), Image.LANCZOS)
            bimg = b.resize((int(b.width * sc), int(b.height * sc)), Image.LANCZOS)
            p.paste_img(cimg, x, y)
            p.paste_img(bimg, x - girls.CAN_W * sc / 5, y - girls.BODY_H * sc / 16, anchor="mb")
    elif n == 8:
        p.rect(0, 300, SW, SH, fill=C("#4a4470"))
        for (x, w, h) in ((-10, 90, 200), (80, 70, 240), (150, 80, 190), (230, 100, 230)):
            p.rect(x, 300 - h, x + w, 300, fill=C("#5a4a90"), line=C("#2a2450"), lw=1.0)
        import walkers
        for i, k in enumerate((1, 4, 6, 9, 12, 14)):
            im = walkers.walker_picture(k, 1 + i % 2)
            im = im.resize((int(im.width * 1.2), int(im.height * 1.2)), Image.LANCZOS)
            if i % 2:
                im = im.transpose(Image.FLIP_LEFT_RIGHT)
            p.paste_img(im, 30 + i * 52, 360 - (i % 3) * 16, anchor="mb")
        icons.draw(p, "hairlock", 270, 180, 30, "#c88a6a")
    # the lower part lies under the message box
    p.rect(0, 372, SW, SH, fill=alpha(C("#1a1630"), 120))
    return p.img


def message_box():
    w, h = 300, 150
    p = Pic(w, h, ss=2)
    p.rect(1, 2, w - 1, h - 1, fill=(20, 10, 30, 200), line=C("#ffb0d0"), lw=2.2, r=14)
    p.rect(6, 7, w - 6, h - 6, fill=None, line=alpha(C("#ffffff"), 90), lw=1.0, r=10)
    for (x, y) in ((14, 12), (w - 14, h - 12)):
        p.poly(star_pts(x, y, 4, 0.4), fill=C("#fff27a"))
    return p.result()


def sns_photo():
    p = Pic(320, 320, ss=1)
    import town
    bg = town.town_background(7).crop((0, 100 * CSF, 320 * CSF, 420 * CSF))
    p.img.alpha_composite(bg)
    import walkers
    for i, k in enumerate((13, 14, 1, 5, 11)):
        im = walkers.walker_picture(k, 1 + i % 2)
        im = im.resize((int(im.width * 1.3), int(im.height * 1.3)), Image.LANCZOS)
        if i % 2:
            im = im.transpose(Image.FLIP_LEFT_RIGHT)
        p.paste_img(im, 40 + i * 60, 300 - (i % 2) * 12, anchor="mb")
    p.rect(60, 16, 260, 70, fill=WHITE, line=C("#ff8fb1"), lw=3, r=20)
    p.text(160, 43, "星瓶", 30, fill="#ff5a95", stroke=WHITE, sw=2)
    p.text(160, 88, "街上满是美女！", 18, fill="#ffffff", stroke="#ff5a95", sw=3)
    return p.img


# ----------------------------------------------------------------------------------------------
# Jobs

def job_screens():
    out = {}
    out["bg_whitewall.png"] = wallpaper()
    out["bg_listcell.png"] = list_cell()
    out["text_areachange.png"] = ui.title_text(160, 36, "选择地区", ui.SKY)
    out["text_createcan.png"] = ui.title_text(160, 36, "制作罐头", ui.MINT)
    out["text_shop.png"] = ui.title_text(120, 36, "商店", ui.ORANGE)
    go, here, locked = go_buttons()
    out["go.png"], out["go_tap.png"], out["go_unlock.png"] = go, here, locked
    p = Pic(250, 36, ss=3)
    p.rect(1, 1, 249, 35, fill=alpha(C("#ff6a95"), 230), line=WHITE, lw=1.6, r=17)
    p.text(125, 17, "有可以制作的新罐头！▼", 14, fill="#ffffff")
    out["scroll_newcan.png"] = p.result()
    out.update(ui.variants("create.png", ui.button(64, 44, "制作", ui.PINK, size=16), "create_tap.png", "create_disable.png"))
    out["view_detail.png"] = small_badge(40, 18, "详情", ui.SKY)
    out["new.png"] = small_badge(36, 18, "NEW", C("#ff5a7a"))
    out.update(ui.variants("back.png", ui.button(120, 44, "返回", ui.GREY, size=17), "back_tap.png"))
    out.update(ui.variants("put.png", ui.button(200, 50, "放到房间里", ui.PINK, icon="house", size=18), "put_tap.png"))
    out.update(ui.variants("strage.png", ui.button(200, 50, "放进仓库", ui.SKY, icon="basket", size=18), "strage_tap.png"))
    for f in range(3):
        out["tubo%d.png" % f] = tubo(f)
    out["buy_item_selected.png"] = tab(160, 46, "购买道具", ui.ORANGE, True)
    out["buy_item_unselected.png"] = tab(160, 46, "购买道具", ui.ORANGE, False)
    out["sale_unopencan_selected.png"] = tab(160, 46, "卖出罐头", ui.PINK, True)
    out["sale_unopencan_unselected.png"] = tab(160, 46, "卖出罐头", ui.PINK, False)
    out.update(ui.variants("buy.png", ui.button(70, 44, "购买", ui.ORANGE, size=16), "buy_tap.png", "buy_disable.png"))
    out.update(ui.variants("sale.png", ui.button(70, 44, "卖出", ui.PINK, size=16), "sale_tap.png", "sale_disable.png"))
    out["bg_itemnumber.png"] = item_number_box()
    out.update(ui.variants("buy_halfround.png", half_round("购买", ui.ORANGE), "buy_halfround_tap.png"))
    out.update(ui.variants("sale_halfround.png", half_round("卖出", ui.PINK), "sale_halfround_tap.png"))
    out.update(ui.variants("up.png", arrow(True, ui.MINT), "up_tap.png"))
    out.update(ui.variants("down.png", arrow(False, ui.MINT), "down_tap.png"))
    out["messege_bg.png"] = message_box()
    out.update(ui.variants("next_messege.png", ui.button(60, 44, "▼", ui.PINK, size=18), "next_messege_tap.png"))
    out.update(ui.variants("skip.png", ui.button(80, 44, "跳过▶", ui.GREY, size=15), "skip_tap.png"))
    return out


STORY_PICTURES = 8


def job_story(n):
    return {"op_%02d.png" % n: story_picture(n)}


def job_snsphoto():
    return {"townsnsphoto.png": sns_photo()}


def jobs():
    js = [("screens", job_screens, ()), ("snsphoto", job_snsphoto, ())]
    js += [("story%d" % n, job_story, (n,)) for n in range(1, STORY_PICTURES + 1)]
    return js


def names():
    n = ["bg_whitewall.png", "bg_listcell.png", "text_areachange.png", "text_createcan.png", "text_shop.png",
         "go.png", "go_tap.png", "go_unlock.png", "scroll_newcan.png", "create.png", "create_tap.png",
         "create_disable.png", "view_detail.png", "new.png", "back.png", "back_tap.png", "put.png", "put_tap.png",
         "strage.png", "strage_tap.png", "tubo0.png", "tubo1.png", "tubo2.png", "buy_item_selected.png",
         "buy_item_unselected.png", "sale_unopencan_selected.png", "sale_unopencan_unselected.png", "buy.png",
         "buy_tap.png", "buy_disable.png", "sale.png", "sale_tap.png", "sale_disable.png", "bg_itemnumber.png",
         "buy_halfround.png", "buy_halfround_tap.png", "sale_halfround.png", "sale_halfround_tap.png", "up.png",
         "up_tap.png", "down.png", "down_tap.png", "messege_bg.png", "next_messege.png", "next_messege_tap.png",
         "skip.png", "skip_tap.png", "townsnsphoto.png"]
    n += ["op_%02d.png" % i for i in range(1, STORY_PICTURES + 1)]
    return n
