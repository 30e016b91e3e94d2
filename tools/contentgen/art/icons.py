"""Small symbols ("motifs") that tell girl types, genes, towns and buttons apart."""
import math

from kit import (C, INK, WHITE, light, dark, star_pts, heart_pts, circle_pts, blob_pts, rot_pts,
                 bezier)


def _lw(s):
    return max(0.6, s * 0.07)


def heart(p, cx, cy, s, col):
    p.poly(heart_pts(cx, cy, s * 0.95), fill=col, line=INK, lw=_lw(s))
    p.ellipse(cx - s * 0.2, cy - s * 0.15, s * 0.09, s * 0.07, fill=light(col, 0.7))


def star(p, cx, cy, s, col):
    p.poly(star_pts(cx, cy, s * 0.52, 0.48), fill=col, line=INK, lw=_lw(s))
    p.ellipse(cx - s * 0.08, cy - s * 0.1, s * 0.07, s * 0.05, fill=light(col, 0.7))


def house(p, cx, cy, s, col):
    lw = _lw(s)
    p.rect(cx - s * 0.32, cy - s * 0.05, cx + s * 0.32, cy + s * 0.42, fill=light(col, 0.5), line=INK, lw=lw)
    p.poly([(cx - s * 0.48, cy), (cx, cy - s * 0.45), (cx + s * 0.48, cy)], fill=col, line=INK, lw=lw)
    p.rect(cx - s * 0.09, cy + s * 0.14, cx + s * 0.09, cy + s * 0.42, fill=dark(col, 0.2), line=INK, lw=lw * 0.7)
    p.poly(heart_pts(cx + s * 0.2, cy + s * 0.1, s * 0.16), fill="#ff7aa0")


def basket(p, cx, cy, s, col):
    lw = _lw(s)
    p.arc(cx, cy - s * 0.05, s * 0.28, s * 0.3, 180, 360, INK, lw * 1.6)
    p.arc(cx, cy - s * 0.05, s * 0.28, s * 0.3, 180, 360, col, lw * 0.8)
    p.poly([(cx - s * 0.46, cy - s * 0.05), (cx + s * 0.46, cy - s * 0.05), (cx + s * 0.34, cy + s * 0.42),
            (cx - s * 0.34, cy + s * 0.42)], fill=col, line=INK, lw=lw)
    for i in (-1, 0, 1):
        p.line([(cx + i * s * 0.15, cy + s * 0.02), (cx + i * s * 0.12, cy + s * 0.36)], dark(col, 0.3), lw * 0.6)


def book(p, cx, cy, s, col):
    lw = _lw(s)
    p.poly([(cx, cy - s * 0.3), (cx - s * 0.48, cy - s * 0.4), (cx - s * 0.48, cy + s * 0.3), (cx, cy + s * 0.4)],
           fill=light(col, 0.55), line=INK, lw=lw)
    p.poly([(cx, cy - s * 0.3), (cx + s * 0.48, cy - s * 0.4), (cx + s * 0.48, cy + s * 0.3), (cx, cy + s * 0.4)],
           fill=col, line=INK, lw=lw)
    for i in range(3):
        y = cy - s * 0.16 + i * s * 0.14
        p.line([(cx - s * 0.38, y - s * 0.04), (cx - s * 0.1, y + s * 0.0)], dark(col, 0.2), lw * 0.5)


def cup(p, cx, cy, s, col):
    lw = _lw(s)
    p.arc(cx + s * 0.3, cy + s * 0.05, s * 0.14, s * 0.14, -90, 90, INK, lw * 2.4)
    p.arc(cx + s * 0.3, cy + s * 0.05, s * 0.14, s * 0.14, -90, 90, col, lw)
    p.poly([(cx - s * 0.4, cy - s * 0.18), (cx + s * 0.3, cy - s * 0.18), (cx + s * 0.22, cy + s * 0.32),
            (cx - s * 0.32, cy + s * 0.32)], fill="#ffffff", line=INK, lw=lw)
    p.ellipse(cx - s * 0.05, cy - s * 0.18, s * 0.35, s * 0.08, fill=col, line=INK, lw=lw * 0.7)
    p.poly(heart_pts(cx - s * 0.05, cy + s * 0.08, s * 0.22), fill="#ff8fb1")
    for i in (-1, 1):
        p.line(bezier((cx + i * s * 0.12, cy - s * 0.3), (cx + i * s * 0.2, cy - s * 0.4),
                      (cx + i * s * 0.1, cy - s * 0.5)), light(col, 0.3), lw * 0.7)


def camera(p, cx, cy, s, col):
    lw = _lw(s)
    p.rect(cx - s * 0.48, cy - s * 0.25, cx + s * 0.48, cy + s * 0.35, fill=col, line=INK, lw=lw, r=s * 0.1)
    p.rect(cx - s * 0.18, cy - s * 0.38, cx + s * 0.14, cy - s * 0.22, fill=dark(col, 0.15), line=INK, lw=lw * 0.7, r=s * 0.04)
    p.ellipse(cx, cy + s * 0.05, s * 0.22, s * 0.22, fill="#ffffff", line=INK, lw=lw)
    p.ellipse(cx, cy + s * 0.05, s * 0.12, s * 0.12, fill="#6fb7e8")
    p.ellipse(cx - s * 0.04, cy + s * 0.01, s * 0.04, s * 0.04, fill="#ffffff")
    p.ellipse(cx + s * 0.34, cy - s * 0.13, s * 0.05, s * 0.05, fill="#fff3a0")


def snowflake(p, cx, cy, s, col):
    lw = _lw(s) * 1.3
    for i in range(3):
        a = math.radians(90 + i * 60)
        dx, dy = math.cos(a) * s * 0.46, math.sin(a) * s * 0.46
        p.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], INK, lw * 1.9)
    for i in range(6):
        a = math.radians(90 + i * 60)
        ex, ey = cx + math.cos(a) * s * 0.3, cy + math.sin(a) * s * 0.3
        for d in (-40, 40):
            b = a + math.radians(180 + d)
            p.line([(ex, ey), (ex + math.cos(b) * s * 0.14, ey + math.sin(b) * s * 0.14)], INK, lw * 1.6)
    for i in range(3):
        a = math.radians(90 + i * 60)
        dx, dy = math.cos(a) * s * 0.46, math.sin(a) * s * 0.46
        p.line([(cx - dx, cy - dy), (cx + dx, cy + dy)], col, lw)
    for i in range(6):
        a = math.radians(90 + i * 60)
        ex, ey = cx + math.cos(a) * s * 0.3, cy + math.sin(a) * s * 0.3
        for d in (-40, 40):
            b = a + math.radians(180 + d)
            p.line([(ex, ey), (ex + math.cos(b) * s * 0.14, ey + math.sin(b) * s * 0.14)], col, lw * 0.7)


def wave(p, cx, cy, s, col):
    lw = _lw(s)
    pts = bezier((cx - s * 0.5, cy + s * 0.3), (cx - s * 0.45, cy - s * 0.5), (cx + s * 0.4, cy - s * 0.55),
                 (cx + s * 0.35, cy - s * 0.05), 20)
    pts += bezier((cx + s * 0.35, cy - s * 0.05), (cx + s * 0.1, cy - s * 0.25), (cx - s * 0.05, cy), (cx + s * 0.1, cy + s * 0.05), 10)
    pts += [(cx + s * 0.5, cy + s * 0.1), (cx + s * 0.5, cy + s * 0.4), (cx - s * 0.5, cy + s * 0.4)]
    p.poly(pts, fill=col, line=INK, lw=lw)
    p.arc(cx - s * 0.05, cy - s * 0.02, s * 0.28, s * 0.3, 200, 300, "#ffffff", lw)


def note(p, cx, cy, s, col):
    lw = _lw(s)
    p.poly([(cx - s * 0.18, cy - s * 0.3), (cx + s * 0.38, cy - s * 0.45), (cx + s * 0.38, cy - s * 0.28),
            (cx - s * 0.18, cy - s * 0.13)], fill=col, line=INK, lw=lw)
    p.line([(cx - s * 0.15, cy - s * 0.25), (cx - s * 0.15, cy + s * 0.28)], INK, lw * 2.2)
    p.line([(cx + s * 0.35, cy - s * 0.38), (cx + s * 0.35, cy + s * 0.15)], INK, lw * 2.2)
    p.line([(cx - s * 0.15, cy - s * 0.25), (cx - s * 0.15, cy + s * 0.28)], col, lw)
    p.line([(cx + s * 0.35, cy - s * 0.38), (cx + s * 0.35, cy + s * 0.15)], col, lw)
    p.ellipse(cx - s * 0.27, cy + s * 0.3, s * 0.15, s * 0.11, fill=col, line=INK, lw=lw)
    p.ellipse(cx + s * 0.23, cy + s * 0.17, s * 0.15, s * 0.11, fill=col, line=INK, lw=lw)


def cocktail(p, cx, cy, s, col):
    lw = _lw(s)
    p.poly([(cx - s * 0.45, cy - s * 0.35), (cx + s * 0.45, cy - s * 0.35), (cx, cy + s * 0.08)],
           fill=light(col, 0.2), line=INK, lw=lw)
    p.line([(cx, cy + s * 0.08), (cx, cy + s * 0.38)], INK, lw * 1.5)
    p.ellipse(cx, cy + s * 0.42, s * 0.22, s * 0.06, fill=light(col, 0.3), line=INK, lw=lw * 0.7)
    p.ellipse(cx + s * 0.22, cy - s * 0.4, s * 0.1, s * 0.1, fill="#ff6b8a", line=INK, lw=lw * 0.7)


def crystal(p, cx, cy, s, col):
    lw = _lw(s)
    p.poly([(cx - s * 0.32, cy + s * 0.46), (cx + s * 0.32, cy + s * 0.46), (cx + s * 0.2, cy + s * 0.28),
            (cx - s * 0.2, cy + s * 0.28)], fill="#b08860", line=INK, lw=lw)
    p.ellipse(cx, cy - s * 0.05, s * 0.38, s * 0.38, fill=light(col, 0.3), line=INK, lw=lw)
    p.ellipse(cx - s * 0.12, cy - s * 0.18, s * 0.12, s * 0.09, fill="#ffffff")
    p.poly(star_pts(cx + s * 0.1, cy + s * 0.05, s * 0.12, 0.45), fill="#fff6a8")


def crown(p, cx, cy, s, col):
    lw = _lw(s)
    pts = [(cx - s * 0.45, cy + s * 0.32), (cx - s * 0.48, cy - s * 0.25), (cx - s * 0.22, cy + s * 0.02),
           (cx, cy - s * 0.38), (cx + s * 0.22, cy + s * 0.02), (cx + s * 0.48, cy - s * 0.25),
           (cx + s * 0.45, cy + s * 0.32)]
    p.poly(pts, fill=col, line=INK, lw=lw)
    for x, y in ((cx - s * 0.48, cy - s * 0.28), (cx, cy - s * 0.41), (cx + s * 0.48, cy - s * 0.28)):
        p.ellipse(x, y, s * 0.07, s * 0.07, fill="#ffffff", line=INK, lw=lw * 0.6)
    p.ellipse(cx, cy + s * 0.14, s * 0.08, s * 0.08, fill="#ff6b9a")


def briefcase(p, cx, cy, s, col):
    lw = _lw(s)
    p.rect(cx - s * 0.14, cy - s * 0.38, cx + s * 0.14, cy - s * 0.15, fill=None, line=INK, lw=lw * 1.3, r=s * 0.05)
    p.rect(cx - s * 0.47, cy - s * 0.22, cx + s * 0.47, cy + s * 0.38, fill=col, line=INK, lw=lw, r=s * 0.08)
    p.line([(cx - s * 0.47, cy + s * 0.02), (cx + s * 0.47, cy + s * 0.02)], dark(col, 0.3), lw * 0.7)
    p.rect(cx - s * 0.07, cy - s * 0.03, cx + s * 0.07, cy + s * 0.08, fill="#ffd86b", line=INK, lw=lw * 0.5)


def milk(p, cx, cy, s, col):
    lw = _lw(s)
    p.poly([(cx - s * 0.22, cy - s * 0.2), (cx - s * 0.14, cy - s * 0.35), (cx + s * 0.14, cy - s * 0.35),
            (cx + s * 0.22, cy - s * 0.2), (cx + s * 0.25, cy + s * 0.45), (cx - s * 0.25, cy + s * 0.45)],
           fill="#ffffff", line=INK, lw=lw)
    p.rect(cx - s * 0.16, cy - s * 0.46, cx + s * 0.16, cy - s * 0.33, fill=col, line=INK, lw=lw * 0.7, r=s * 0.03)
    p.rect(cx - s * 0.24, cy + s * 0.02, cx + s * 0.24, cy + s * 0.25, fill=col)
    p.ellipse(cx, cy + s * 0.13, s * 0.07, s * 0.07, fill="#ffffff")


def bread(p, cx, cy, s, col):
    lw = _lw(s)
    p.rect(cx - s * 0.46, cy - s * 0.25, cx + s * 0.46, cy + s * 0.35, fill=col, line=INK, lw=lw, r=s * 0.25)
    for i in (-1, 0, 1):
        p.line([(cx + i * s * 0.22 - s * 0.07, cy - s * 0.1), (cx + i * s * 0.22 + s * 0.07, cy + s * 0.12)],
               light(col, 0.5), lw * 1.2)


def onsen(p, cx, cy, s, col):
    lw = _lw(s)
    p.ellipse(cx, cy + s * 0.25, s * 0.45, s * 0.18, fill=col, line=INK, lw=lw)
    for i in (-1, 0, 1):
        x = cx + i * s * 0.22
        p.line(bezier((x, cy + s * 0.1), (x - s * 0.15, cy - s * 0.05), (x + s * 0.15, cy - s * 0.2), (x, cy - s * 0.45), 14),
               INK, lw * 2.0)
        p.line(bezier((x, cy + s * 0.1), (x - s * 0.15, cy - s * 0.05), (x + s * 0.15, cy - s * 0.2), (x, cy - s * 0.45), 14),
               light(col, 0.3), lw * 0.9)


def cross(p, cx, cy, s, col):
    lw = _lw(s)
    a = s * 0.16
    b = s * 0.44
    pts = [(cx - a, cy - b), (cx + a, cy - b), (cx + a, cy - a), (cx + b, cy - a), (cx + b, cy + a), (cx + a, cy + a),
           (cx + a, cy + b), (cx - a, cy + b), (cx - a, cy + a), (cx - b, cy + a), (cx - b, cy - a), (cx - a, cy - a)]
    p.poly(pts, fill=col, line=INK, lw=lw)


def flower(p, cx, cy, s, col):
    lw = _lw(s)
    for i in range(5):
        a = math.radians(-90 + i * 72)
        p.ellipse(cx + math.cos(a) * s * 0.25, cy + math.sin(a) * s * 0.25, s * 0.2, s * 0.2, fill=col, line=INK, lw=lw)
    for i in range(5):
        a = math.radians(-90 + i * 72)
        p.ellipse(cx + math.cos(a) * s * 0.25, cy + math.sin(a) * s * 0.25, s * 0.2 - lw, s * 0.2 - lw, fill=col)
    p.ellipse(cx, cy, s * 0.14, s * 0.14, fill="#ffd94a", line=INK, lw=lw * 0.8)


def dumbbell(p, cx, cy, s, col):
    lw = _lw(s)
    p.rect(cx - s * 0.3, cy - s * 0.06, cx + s * 0.3, cy + s * 0.06, fill="#c9c9d6", line=INK, lw=lw * 0.8)
    for sx in (-1, 1):
        p.rect(cx + sx * s * 0.3 - s * 0.1, cy - s * 0.3, cx + sx * s * 0.3 + s * 0.1, cy + s * 0.3, fill=col, line=INK, lw=lw, r=s * 0.05)
        p.rect(cx + sx * s * 0.46 - s * 0.06, cy - s * 0.2, cx + sx * s * 0.46 + s * 0.06, cy + s * 0.2, fill=dark(col, 0.15), line=INK, lw=lw, r=s * 0.04)


def ball(p, cx, cy, s, col):
    lw = _lw(s)
    p.ellipse(cx, cy, s * 0.44, s * 0.44, fill="#ffffff", line=INK, lw=lw)
    for ang in (90, 210, 330):
        a = math.radians(ang)
        end = (cx + math.cos(a) * s * 0.4, cy + math.sin(a) * s * 0.4)
        mid = (cx + math.cos(a + 0.5) * s * 0.22, cy + math.sin(a + 0.5) * s * 0.22)
        p.line(bezier((cx, cy), mid, end), col, lw * 1.6)
    p.ellipse(cx, cy, s * 0.06, s * 0.06, fill=col)


def glove(p, cx, cy, s, col):
    lw = _lw(s)
    p.rect(cx - s * 0.24, cy + s * 0.2, cx + s * 0.2, cy + s * 0.46, fill="#ffffff", line=INK, lw=lw, r=s * 0.06)
    p.ellipse(cx + s * 0.02, cy - s * 0.05, s * 0.36, s * 0.32, fill=col, line=INK, lw=lw)
    p.ellipse(cx - s * 0.3, cy + s * 0.05, s * 0.13, s * 0.17, fill=col, line=INK, lw=lw)
    p.ellipse(cx - s * 0.05, cy - s * 0.18, s * 0.1, s * 0.07, fill=light(col, 0.6))


def mountain(p, cx, cy, s, col):
    lw = _lw(s)
    p.poly([(cx - s * 0.5, cy + s * 0.38), (cx - s * 0.1, cy - s * 0.38), (cx + s * 0.12, cy),
            (cx + s * 0.25, cy - s * 0.18), (cx + s * 0.5, cy + s * 0.38)], fill=col, line=INK, lw=lw)
    p.poly([(cx - s * 0.1, cy - s * 0.38), (cx - s * 0.24, cy - s * 0.12), (cx - s * 0.14, cy - s * 0.16),
            (cx - s * 0.06, cy - s * 0.08), (cx + s * 0.04, cy - s * 0.18)], fill="#ffffff")
    p.line([(cx - s * 0.1, cy - s * 0.38), (cx - s * 0.1, cy - s * 0.58)], INK, lw)
    p.poly([(cx - s * 0.1, cy - s * 0.58), (cx + s * 0.1, cy - s * 0.52), (cx - s * 0.1, cy - s * 0.46)], fill="#ff6060")


def flame(p, cx, cy, s, col):
    lw = _lw(s)
    outer = bezier((cx, cy + s * 0.46), (cx - s * 0.5, cy + s * 0.4), (cx - s * 0.3, cy - s * 0.1), (cx - s * 0.05, cy - s * 0.5), 14)
    outer += bezier((cx - s * 0.05, cy - s * 0.5), (cx + s * 0.05, cy - s * 0.2), (cx + s * 0.3, cy - s * 0.3), (cx + s * 0.25, cy - s * 0.05), 8)
    outer += bezier((cx + s * 0.25, cy - s * 0.05), (cx + s * 0.5, cy + s * 0.2), (cx + s * 0.35, cy + s * 0.46), (cx, cy + s * 0.46), 10)
    p.poly(outer, fill=col, line=INK, lw=lw)
    p.poly(heart_pts(cx, cy + s * 0.2, s * 0.42), fill="#ffd64a")


def record(p, cx, cy, s, col):
    lw = _lw(s)
    p.ellipse(cx, cy, s * 0.46, s * 0.46, fill="#3a3450", line=INK, lw=lw)
    p.arc(cx, cy, s * 0.34, s * 0.34, 200, 260, "#8c86a8", lw * 0.7)
    p.arc(cx, cy, s * 0.26, s * 0.26, 20, 80, "#8c86a8", lw * 0.7)
    p.ellipse(cx, cy, s * 0.16, s * 0.16, fill=col)
    p.ellipse(cx, cy, s * 0.04, s * 0.04, fill="#ffffff")


def bolt(p, cx, cy, s, col):
    lw = _lw(s)
    pts = [(cx + s * 0.08, cy - s * 0.5), (cx - s * 0.34, cy + s * 0.06), (cx - s * 0.02, cy + s * 0.06),
           (cx - s * 0.12, cy + s * 0.5), (cx + s * 0.34, cy - s * 0.1), (cx + s * 0.03, cy - s * 0.1)]
    p.poly(pts, fill=col, line=INK, lw=lw)


def guitar(p, cx, cy, s, col):
    lw = _lw(s)
    p.line([(cx + s * 0.05, cy - s * 0.05), (cx + s * 0.38, cy - s * 0.45)], INK, lw * 2.6)
    p.line([(cx + s * 0.05, cy - s * 0.05), (cx + s * 0.38, cy - s * 0.45)], "#c08850", lw * 1.2)
    p.ellipse(cx - s * 0.12, cy + s * 0.22, s * 0.26, s * 0.23, fill=col, line=INK, lw=lw)
    p.ellipse(cx + s * 0.05, cy + s * 0.02, s * 0.18, s * 0.16, fill=col, line=INK, lw=lw)
    p.ellipse(cx - s * 0.12, cy + s * 0.22, s * 0.24, s * 0.21, fill=col)
    p.ellipse(cx - s * 0.08, cy + s * 0.16, s * 0.07, s * 0.07, fill="#3a2a3a")


def diamond(p, cx, cy, s, col):
    lw = _lw(s)
    pts = [(cx - s * 0.46, cy - s * 0.12), (cx - s * 0.24, cy - s * 0.38), (cx + s * 0.24, cy - s * 0.38),
           (cx + s * 0.46, cy - s * 0.12), (cx, cy + s * 0.45)]
    p.poly(pts, fill=col, line=INK, lw=lw)
    p.poly([(cx - s * 0.46, cy - s * 0.12), (cx + s * 0.46, cy - s * 0.12), (cx, cy + s * 0.45)], fill=light(col, 0.3))
    p.line([(cx - s * 0.46, cy - s * 0.12), (cx + s * 0.46, cy - s * 0.12)], INK, lw * 0.6)
    p.poly([(cx - s * 0.12, cy - s * 0.32), (cx - s * 0.02, cy - s * 0.32), (cx - s * 0.16, cy - s * 0.16)], fill="#ffffff")


def mic(p, cx, cy, s, col):
    lw = _lw(s)
    p.line([(cx, cy + s * 0.05), (cx, cy + s * 0.46)], INK, lw * 2.6)
    p.line([(cx, cy + s * 0.05), (cx, cy + s * 0.46)], "#d8d8e8", lw * 1.3)
    p.ellipse(cx, cy - s * 0.18, s * 0.26, s * 0.26, fill=col, line=INK, lw=lw)
    p.poly(star_pts(cx, cy - s * 0.18, s * 0.13, 0.45), fill="#fff6a8")


def lipstick(p, cx, cy, s, col):
    lw = _lw(s)
    p.rect(cx - s * 0.2, cy + s * 0.0, cx + s * 0.2, cy + s * 0.46, fill="#ffd86b", line=INK, lw=lw, r=s * 0.04)
    p.poly([(cx - s * 0.14, cy), (cx - s * 0.14, cy - s * 0.3), (cx + s * 0.14, cy - s * 0.46), (cx + s * 0.14, cy)],
           fill=col, line=INK, lw=lw)


def moon(p, cx, cy, s, col):
    lw = _lw(s)
    outer = circle_pts(cx, cy, s * 0.45, s * 0.45, 30, 60, 300)
    inner = circle_pts(cx + s * 0.2, cy - s * 0.05, s * 0.34, s * 0.36, 30, 290, 70)
    p.poly(outer + inner, fill=col, line=INK, lw=lw)
    p.poly(star_pts(cx + s * 0.32, cy - s * 0.32, s * 0.12, 0.45), fill="#fff6a8")


def smile(p, cx, cy, s, col):
    lw = _lw(s)
    p.ellipse(cx, cy, s * 0.45, s * 0.45, fill=col, line=INK, lw=lw)
    p.arc(cx - s * 0.16, cy - s * 0.06, s * 0.09, s * 0.08, 200, 340, INK, lw * 1.1)
    p.arc(cx + s * 0.16, cy - s * 0.06, s * 0.09, s * 0.08, 200, 340, INK, lw * 1.1)
    p.pie(cx, cy + s * 0.06, s * 0.22, s * 0.2, 0, 180, "#d24a5e")
    p.ellipse(cx - s * 0.3, cy + s * 0.1, s * 0.08, s * 0.05, fill="#ff9fb0")
    p.ellipse(cx + s * 0.3, cy + s * 0.1, s * 0.08, s * 0.05, fill="#ff9fb0")


def hairlock(p, cx, cy, s, col):
    lw = _lw(s)
    pts = bezier((cx - s * 0.2, cy - s * 0.48), (cx - s * 0.55, cy - s * 0.1), (cx + s * 0.1, cy + s * 0.1), (cx - s * 0.2, cy + s * 0.5), 16)
    pts += bezier((cx - s * 0.2, cy + s * 0.5), (cx + s * 0.45, cy + s * 0.2), (cx - s * 0.1, cy - s * 0.1), (cx + s * 0.25, cy - s * 0.48), 16)
    p.poly(pts, fill=col, line=INK, lw=lw)
    p.line(bezier((cx - s * 0.1, cy - s * 0.35), (cx - s * 0.25, cy - s * 0.1), (cx + s * 0.05, cy + s * 0.05), (cx - s * 0.05, cy + s * 0.3), 12),
           light(col, 0.45), lw * 0.9)
    p.rect(cx - s * 0.22, cy - s * 0.56, cx + s * 0.3, cy - s * 0.42, fill="#ff7aa8", line=INK, lw=lw * 0.6, r=s * 0.05)


def drop(p, cx, cy, s, col):
    lw = _lw(s)
    pts = bezier((cx, cy - s * 0.5), (cx + s * 0.1, cy - s * 0.2), (cx + s * 0.42, cy), (cx + s * 0.38, cy + s * 0.2), 12)
    pts += circle_pts(cx, cy + s * 0.17, s * 0.38, s * 0.3, 20, 0, 180)[1:]
    pts += bezier((cx - s * 0.38, cy + s * 0.2), (cx - s * 0.42, cy), (cx - s * 0.1, cy - s * 0.2), (cx, cy - s * 0.5), 12)
    p.poly(pts, fill=col, line=INK, lw=lw)
    p.ellipse(cx - s * 0.14, cy + s * 0.1, s * 0.07, s * 0.12, fill="#ffffff")
    p.poly(star_pts(cx + s * 0.3, cy - s * 0.3, s * 0.13, 0.4, 4), fill="#ffffff")


def lips(p, cx, cy, s, col):
    lw = _lw(s)
    up = bezier((cx - s * 0.48, cy), (cx - s * 0.3, cy - s * 0.32), (cx - s * 0.12, cy - s * 0.3), (cx, cy - s * 0.16), 12)
    up += bezier((cx, cy - s * 0.16), (cx + s * 0.12, cy - s * 0.3), (cx + s * 0.3, cy - s * 0.32), (cx + s * 0.48, cy), 12)
    lo = bezier((cx + s * 0.48, cy), (cx + s * 0.3, cy + s * 0.36), (cx - s * 0.3, cy + s * 0.36), (cx - s * 0.48, cy), 16)
    p.poly(up + lo, fill=col, line=INK, lw=lw)
    p.line([(cx - s * 0.42, cy), (cx + s * 0.42, cy)], dark(col, 0.35), lw * 0.8)
    p.ellipse(cx - s * 0.14, cy + s * 0.14, s * 0.1, s * 0.05, fill=light(col, 0.6))


def ribbon(p, cx, cy, s, col):
    lw = _lw(s)
    p.poly([(cx, cy), (cx - s * 0.48, cy - s * 0.3), (cx - s * 0.44, cy + s * 0.28)], fill=col, line=INK, lw=lw)
    p.poly([(cx, cy), (cx + s * 0.48, cy - s * 0.3), (cx + s * 0.44, cy + s * 0.28)], fill=col, line=INK, lw=lw)
    p.poly([(cx - s * 0.06, cy + s * 0.05), (cx - s * 0.22, cy + s * 0.46), (cx - s * 0.05, cy + s * 0.38)], fill=dark(col, 0.1), line=INK, lw=lw * 0.7)
    p.poly([(cx + s * 0.06, cy + s * 0.05), (cx + s * 0.22, cy + s * 0.46), (cx + s * 0.05, cy + s * 0.38)], fill=dark(col, 0.1), line=INK, lw=lw * 0.7)
    p.ellipse(cx, cy, s * 0.12, s * 0.11, fill=light(col, 0.2), line=INK, lw=lw)


def eye(p, cx, cy, s, col):
    lw = _lw(s)
    pts = bezier((cx - s * 0.5, cy), (cx - s * 0.2, cy - s * 0.42), (cx + s * 0.2, cy - s * 0.42), (cx + s * 0.5, cy), 14)
    pts += bezier((cx + s * 0.5, cy), (cx + s * 0.2, cy + s * 0.38), (cx - s * 0.2, cy + s * 0.38), (cx - s * 0.5, cy), 14)
    p.poly(pts, fill="#ffffff", line=INK, lw=lw)
    p.ellipse(cx, cy, s * 0.2, s * 0.2, fill=col)
    p.ellipse(cx, cy, s * 0.09, s * 0.09, fill="#2a1f3a")
    p.ellipse(cx - s * 0.07, cy - s * 0.07, s * 0.05, s * 0.05, fill="#ffffff")
    p.poly(star_pts(cx + s * 0.32, cy - s * 0.4, s * 0.12, 0.4, 4), fill="#fff6a8")


def leaf(p, cx, cy, s, col):
    lw = _lw(s)
    pts = bezier((cx - s * 0.4, cy + s * 0.4), (cx - s * 0.5, cy - s * 0.3), (cx + s * 0.1, cy - s * 0.5), (cx + s * 0.45, cy - s * 0.45), 14)
    pts += bezier((cx + s * 0.45, cy - s * 0.45), (cx + s * 0.4, cy + s * 0.1), (cx, cy + s * 0.5), (cx - s * 0.4, cy + s * 0.4), 14)
    p.poly(pts, fill=col, line=INK, lw=lw)
    p.line([(cx - s * 0.4, cy + s * 0.4), (cx + s * 0.3, cy - s * 0.32)], dark(col, 0.3), lw * 0.8)


def sun(p, cx, cy, s, col):
    lw = _lw(s)
    for i in range(8):
        a = math.radians(i * 45)
        p.poly([(cx + math.cos(a - 0.25) * s * 0.3, cy + math.sin(a - 0.25) * s * 0.3),
                (cx + math.cos(a) * s * 0.5, cy + math.sin(a) * s * 0.5),
                (cx + math.cos(a + 0.25) * s * 0.3, cy + math.sin(a + 0.25) * s * 0.3)], fill=col, line=INK, lw=lw * 0.8)
    p.ellipse(cx, cy, s * 0.3, s * 0.3, fill=col, line=INK, lw=lw)
    p.ellipse(cx - s * 0.1, cy - s * 0.1, s * 0.07, s * 0.06, fill=light(col, 0.7))


def shell(p, cx, cy, s, col):
    lw = _lw(s)
    pts = [(cx, cy + s * 0.42)] + circle_pts(cx, cy + s * 0.05, s * 0.46, s * 0.42, 24, 200, 340)
    p.poly(pts, fill=col, line=INK, lw=lw)
    for a in (-50, -25, 0, 25, 50):
        r = math.radians(a - 90)
        p.line([(cx, cy + s * 0.38), (cx + math.cos(r) * s * 0.38, cy + s * 0.05 + math.sin(r) * s * 0.34)], dark(col, 0.25), lw * 0.7)


def bell(p, cx, cy, s, col):
    lw = _lw(s)
    pts = bezier((cx - s * 0.42, cy + s * 0.3), (cx - s * 0.3, cy + s * 0.2), (cx - s * 0.38, cy - s * 0.42), (cx, cy - s * 0.42), 12)
    pts += bezier((cx, cy - s * 0.42), (cx + s * 0.38, cy - s * 0.42), (cx + s * 0.3, cy + s * 0.2), (cx + s * 0.42, cy + s * 0.3), 12)
    p.poly(pts, fill=col, line=INK, lw=lw)
    p.ellipse(cx, cy + s * 0.38, s * 0.1, s * 0.08, fill=dark(col, 0.2), line=INK, lw=lw * 0.7)


SYMBOLS = {
    "heart": heart, "star": star, "house": house, "basket": basket, "book": book, "cup": cup,
    "camera": camera, "snowflake": snowflake, "wave": wave, "note": note, "cocktail": cocktail,
    "crystal": crystal, "crown": crown, "briefcase": briefcase, "milk": milk, "bread": bread,
    "onsen": onsen, "cross": cross, "flower": flower, "dumbbell": dumbbell, "ball": ball,
    "glove": glove, "mountain": mountain, "flame": flame, "record": record, "bolt": bolt,
    "guitar": guitar, "diamond": diamond, "mic": mic, "lipstick": lipstick, "moon": moon,
    "smile": smile, "hairlock": hairlock, "drop": drop, "lips": lips, "ribbon": ribbon, "eye": eye,
    "leaf": leaf, "sun": sun, "shell": shell, "bell": bell,
}


def draw(p, name, cx, cy, s, col):
    SYMBOLS[name](p, cx, cy, s, C(col))
