"""Drawing toolkit for the generated pictures.

Every picture is drawn in design units with y pointing down (the picture's own top-left corner is
the origin). A picture of w x h design units is saved at CSF pixels per unit (the game runs with a
content scale factor of 2), and drawn supersampled so that curves come out smooth.
"""
import math
import os
import zlib
import random

from PIL import Image, ImageDraw, ImageFont, ImageFilter, ImageChops

CSF = 2  # pixels per design unit in the saved pictures

_font_path = None
_latin_path = None
_fonts = {}
_english = False
drew_chinese = False  # set when a picture drawn in Chinese had a Chinese word in it


def set_font(path, latin=None):
    global _font_path, _latin_path
    _font_path = path
    _latin_path = latin
    _fonts.clear()


def set_english(on):
    """English copies draw words.ENGLISH in place of Chinese words, in the Latin face."""
    global _english
    _english = on


def english():
    """True while the English copies are drawn."""
    return _english


def font(px, path=None):
    px = max(4, int(round(px)))
    path = path or _font_path
    f = _fonts.get((path, px))
    if f is None:
        f = ImageFont.truetype(path, px, index=0)
        _fonts[(path, px)] = f
    return f


def is_chinese(s):
    return any("\u3000" <= ch <= "\u9fff" or "\uff00" <= ch <= "\uffef" for ch in s)


def _covers(f, s):
    missing = bytes(f.getmask("\U0010FFFD"))
    return all(ch.isspace() or bytes(f.getmask(ch)) != missing for ch in s)


def words(s, px):
    """The text drawn for s and its font at px pixels: Chinese as it is, or its English."""
    global drew_chinese
    if not is_chinese(s):
        return s, font(px)
    if not _english:
        drew_chinese = True
        return s, font(px)
    import words as table
    if s not in table.ENGLISH:
        raise RuntimeError("no English for the picture text %r (tools/contentgen/art/words.py)" % s)
    en = table.ENGLISH[s]
    f = font(px, _latin_path)
    if not _covers(f, en):
        raise RuntimeError("the Latin font lacks a character of %r" % en)
    return en, f


def rng(name):
    """A random generator seeded from a picture name, so every run draws the same picture."""
    return random.Random(zlib.crc32(name.encode("utf-8")))


# ----------------------------------------------------------------------------------------------
# Colours

def C(c, a=255):
    if isinstance(c, str):
        c = c.lstrip("#")
        if len(c) == 3:
            c = "".join(ch * 2 for ch in c)
        return (int(c[0:2], 16), int(c[2:4], 16), int(c[4:6], 16), a)
    if len(c) == 3:
        return (c[0], c[1], c[2], a)
    return tuple(c)


def mix(c1, c2, t):
    c1, c2 = C(c1), C(c2)
    return tuple(int(round(c1[i] + (c2[i] - c1[i]) * t)) for i in range(4))


def light(c, t=0.35):
    return mix(c, "#ffffff", t)


def dark(c, t=0.35):
    c = C(c)
    return mix(c, (40, 20, 40, c[3]), t)


def alpha(c, a):
    c = C(c)
    return (c[0], c[1], c[2], a)


def grey(c):
    c = C(c)
    g = int(0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2])
    g = int(g * 0.55 + 200 * 0.45)
    return (g, g, g + 4 if g < 251 else g, c[3])


INK = C("#5b3b4f")        # the soft plum outline used on characters and objects
INK_SOFT = C("#7a5a6c")
WHITE = C("#ffffff")
SHADOW = C("#000000", 50)


# ----------------------------------------------------------------------------------------------
# Shapes as point lists (design units)

def star_pts(cx, cy, r, inner=0.45, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180.0 / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def heart_pts(cx, cy, s, steps=48):
    pts = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        pts.append((cx + x * s / 34.0, cy - y * s / 34.0 - s * 0.05))
    return pts


def circle_pts(cx, cy, rx, ry=None, steps=40, a0=0, a1=360):
    ry = rx if ry is None else ry
    pts = []
    for i in range(steps + 1):
        a = math.radians(a0 + (a1 - a0) * i / steps)
        pts.append((cx + rx * math.cos(a), cy + ry * math.sin(a)))
    return pts


def blob_pts(cx, cy, r, bumps, depth, steps=90, phase=0.0):
    pts = []
    for i in range(steps):
        a = 2 * math.pi * i / steps
        rr = r * (1 + depth * math.cos(bumps * a + phase))
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def rot_pts(pts, cx, cy, deg):
    a = math.radians(deg)
    ca, sa = math.cos(a), math.sin(a)
    return [(cx + (x - cx) * ca - (y - cy) * sa, cy + (x - cx) * sa + (y - cy) * ca) for x, y in pts]


def bezier(p0, p1, p2, p3=None, steps=16):
    pts = []
    for i in range(steps + 1):
        t = i / steps
        if p3 is None:
            x = (1 - t) ** 2 * p0[0] + 2 * (1 - t) * t * p1[0] + t * t * p2[0]
            y = (1 - t) ** 2 * p0[1] + 2 * (1 - t) * t * p1[1] + t * t * p2[1]
        else:
            x = ((1 - t) ** 3 * p0[0] + 3 * (1 - t) ** 2 * t * p1[0] + 3 * (1 - t) * t * t * p2[0]
                 + t ** 3 * p3[0])
            y = ((1 - t) ** 3 * p0[1] + 3 * (1 - t) ** 2 * t * p1[1] + 3 * (1 - t) * t * t * p2[1]
                 + t ** 3 * p3[1])
        pts.append((x, y))
    return pts


class _BlendingDraw:
    """ImageDraw whose see-through colours blend into the picture instead of replacing its pixels.

    PIL's drawing writes RGBA values as they are, so a shadow of alpha 50 drawn over a floor would
    punch a half-transparent hole into it. Shapes in a colour with alpha below 255 are drawn on a
    small patch around their bounding box and composited instead."""

    def __init__(self, img):
        self.img = img
        self.d = ImageDraw.Draw(img)

    def __getattr__(self, name):
        fn = getattr(self.d, name)
        if self.img.mode != "RGBA" or name not in _SHAPES:
            return fn

        def call(xy, *args, **kw):
            colours = [kw.get("fill"), kw.get("outline")]
            if not any(isinstance(c, tuple) and len(c) == 4 and c[3] < 255 for c in colours):
                return fn(xy, *args, **kw)
            pts = _flat_points(xy)
            pad = kw.get("width", 1) + 2
            x0 = int(math.floor(min(p[0] for p in pts))) - pad
            y0 = int(math.floor(min(p[1] for p in pts))) - pad
            x1 = int(math.ceil(max(p[0] for p in pts))) + pad
            y1 = int(math.ceil(max(p[1] for p in pts))) + pad
            W, H = self.img.size
            cx0, cy0, cx1, cy1 = max(0, x0), max(0, y0), min(W, x1), min(H, y1)
            if cx1 <= cx0 or cy1 <= cy0:
                return None
            patch = Image.new("RGBA", (cx1 - cx0, cy1 - cy0), (0, 0, 0, 0))
            moved = _move_points(xy, -cx0, -cy0)
            getattr(ImageDraw.Draw(patch), name)(moved, *args, **kw)
            self.img.alpha_composite(patch, (cx0, cy0))
            return None
        return call


_SHAPES = {"ellipse", "rectangle", "rounded_rectangle", "polygon", "line", "pieslice", "chord", "arc"}


def _flat_points(xy):
    xy = list(xy)
    if xy and isinstance(xy[0], (int, float)):
        return [(xy[i], xy[i + 1]) for i in range(0, len(xy) - 1, 2)]
    return [tuple(p) for p in xy]


def _move_points(xy, dx, dy):
    xy = list(xy)
    if xy and isinstance(xy[0], (int, float)):
        return [v + (dx if i % 2 == 0 else dy) for i, v in enumerate(xy)]
    return [(p[0] + dx, p[1] + dy) for p in xy]


def drawer(img):
    return _BlendingDraw(img)



# ----------------------------------------------------------------------------------------------
# Pictures

class Pic:
    """An RGBA (or L mask) canvas addressed in design units."""

    def __init__(self, w, h, ss=3, mode="RGBA", bg=None):
        self.w, self.h, self.ss, self.mode = w, h, ss, mode
        self.k = CSF * ss
        self.W = int(round(w * CSF))
        self.H = int(round(h * CSF))
        if bg is None:
            bg = (0, 0, 0, 0) if mode == "RGBA" else 0
        self.img = Image.new(mode, (self.W * ss, self.H * ss), bg)
        self.d = drawer(self.img)
        self.ox, self.oy = 0.0, 0.0  # translation applied to every coordinate

    # -- helpers
    def layer(self, mode="RGBA"):
        p = Pic(self.w, self.h, self.ss, mode)
        p.ox, p.oy = self.ox, self.oy
        return p

    def mask(self):
        return self.layer("L")

    def _pts(self, pts):
        k, ox, oy = self.k, self.ox, self.oy
        return [((x + ox) * k, (y + oy) * k) for x, y in pts]

    def _w(self, lw):
        return max(1, int(round(lw * self.k)))

    def _fill(self, c):
        if self.mode == "L":
            return c if isinstance(c, int) else 255
        return None if c is None else C(c)

    # -- primitives
    def ellipse(self, cx, cy, rx, ry=None, fill=None, line=None, lw=0):
        ry = rx if ry is None else ry
        k = self.k
        cx, cy = cx + self.ox, cy + self.oy
        box = [(cx - rx) * k, (cy - ry) * k, (cx + rx) * k, (cy + ry) * k]
        if line is not None and lw > 0 and fill is None:
            self.d.ellipse(box, outline=self._fill(line), width=self._w(lw))
        elif line is not None and lw > 0:
            self.d.ellipse(box, fill=self._fill(line))
            i = lw * k
            box2 = [box[0] + i, box[1] + i, box[2] - i, box[3] - i]
            if fill is not None and box2[2] > box2[0] and box2[3] > box2[1]:
                self.d.ellipse(box2, fill=self._fill(fill))
        elif fill is not None:
            self.d.ellipse(box, fill=self._fill(fill))

    def rect(self, x0, y0, x1, y1, fill=None, line=None, lw=0, r=0):
        k = self.k
        x0, x1, y0, y1 = x0 + self.ox, x1 + self.ox, y0 + self.oy, y1 + self.oy
        box = [x0 * k, y0 * k, x1 * k, y1 * k]
        if line is not None and lw > 0 and fill is None:
            self.d.rounded_rectangle(box, radius=r * k, outline=self._fill(line), width=self._w(lw))
        elif line is not None and lw > 0:
            self.d.rounded_rectangle(box, radius=r * k, fill=self._fill(line))
            i = lw * k
            box2 = [box[0] + i, box[1] + i, box[2] - i, box[3] - i]
            if fill is not None and box2[2] > box2[0] and box2[3] > box2[1]:
                self.d.rounded_rectangle(box2, radius=max(0, (r - lw) * k), fill=self._fill(fill))
        elif fill is not None:
            if r > 0:
                self.d.rounded_rectangle(box, radius=r * k, fill=self._fill(fill))
            else:
                self.d.rectangle(box, fill=self._fill(fill))

    def poly(self, pts, fill=None, line=None, lw=0):
        p = self._pts(pts)
        if fill is not None:
            self.d.polygon(p, fill=self._fill(fill))
        if line is not None and lw > 0:
            self.line(list(pts) + [pts[0]], line, lw)

    def line(self, pts, color, lw, caps=True):
        p = self._pts(pts)
        w = self._w(lw)
        self.d.line(p, fill=self._fill(color), width=w, joint="curve")
        if caps and len(p) > 1:
            r = w / 2.0
            for (x, y) in (p[0], p[-1]):
                self.d.ellipse([x - r, y - r, x + r, y + r], fill=self._fill(color))

    def arc(self, cx, cy, rx, ry, a0, a1, color, lw, caps=True):
        """Arc from angle a0 to a1 in degrees (0 = right, clockwise, y down)."""
        steps = max(6, int(abs(a1 - a0) / 6))
        self.line(circle_pts(cx, cy, rx, ry, steps, a0, a1), color, lw, caps)

    def pie(self, cx, cy, rx, ry, a0, a1, fill):
        k = self.k
        cx, cy = cx + self.ox, cy + self.oy
        self.d.pieslice([(cx - rx) * k, (cy - ry) * k, (cx + rx) * k, (cy + ry) * k], a0, a1,
                        fill=self._fill(fill))

    def text(self, x, y, s, size, fill="#ffffff", stroke=None, sw=0, anchor="mm", spacing=0.15,
             align="center", fitted=False):
        """Text centred (by default) on (x, y); size and stroke width in design units. An English
        word takes no more room than a third more than the Chinese one it stands for (unless the
        caller fitted it to a width of its own)."""
        k = self.k
        drawn, f = words(s, size * k)
        if drawn != s and not fitted:
            zh = self.d.multiline_textbbox((0, 0), s, font=font(size * k))
            en = self.d.multiline_textbbox((0, 0), drawn, font=f)
            room = (zh[2] - zh[0]) * 1.34
            if en[2] - en[0] > room:
                size *= max(0.5, room / (en[2] - en[0]))
                drawn, f = words(s, size * k)
        s = drawn
        kw = {}
        if stroke is not None and sw > 0:
            kw = dict(stroke_width=max(1, int(round(sw * k))), stroke_fill=self._fill(stroke))
        self.d.multiline_text(((x + self.ox) * k, (y + self.oy) * k), s, font=f, fill=self._fill(fill), anchor=anchor,
                              spacing=int(size * k * spacing), align=align, **kw)

    def text_size(self, s, size, sw=0):
        s, f = words(s, size * self.k)
        b = self.d.multiline_textbbox((0, 0), s, font=f, stroke_width=int(round(sw * self.k)))
        return ((b[2] - b[0]) / self.k, (b[3] - b[1]) / self.k)

    def fit_text(self, x, y, s, size, maxw, **kw):
        """Text shrunk so that it fits maxw design units."""
        sw = kw.get("sw", 0)
        tw, _ = self.text_size(s, size, sw)
        if tw > maxw:
            size = size * maxw / tw
        self.text(x, y, s, size, fitted=True, **kw)

    # -- compositing
    def paste(self, other, mask=None, opacity=1.0):
        src = other.img if isinstance(other, Pic) else other
        if src.mode != "RGBA":
            src = src.convert("RGBA")
        if mask is not None or opacity < 1.0:
            a = src.getchannel("A")
            if mask is not None:
                m = mask.img if isinstance(mask, Pic) else mask
                a = ImageChops.multiply(a, m)
            if opacity < 1.0:
                a = a.point(lambda v: int(v * opacity))
            src = src.copy()
            src.putalpha(a)
        self.img.alpha_composite(src)

    def paste_img(self, im, x, y, anchor="mm"):
        """Paste an image (already at this picture's pixel scale) with its anchor at (x, y) units."""
        w, h = im.size
        px, py = (x + self.ox) * self.k, (y + self.oy) * self.k
        if anchor[0] == "m":
            px -= w / 2
        elif anchor[0] == "r":
            px -= w
        if anchor[1] == "m":
            py -= h / 2
        elif anchor[1] == "b":
            py -= h
        self.img.alpha_composite(im if im.mode == "RGBA" else im.convert("RGBA"),
                                 (int(round(px)), int(round(py))))

    def fill_mask(self, mask, fill):
        """Paint a colour or a full-size RGBA image through an L mask (a Pic or an Image)."""
        m = mask.img if isinstance(mask, Pic) else mask
        if isinstance(fill, Image.Image):
            src = fill.copy()
        else:
            src = Image.new("RGBA", self.img.size, C(fill))
        a = ImageChops.multiply(src.getchannel("A"), m)
        src.putalpha(a)
        self.img.alpha_composite(src)

    def gradient(self, c0, c1, y0=0.0, y1=None, horizontal=False):
        """A full-size RGBA image going from c0 to c1 between y0 and y1 (units)."""
        y1 = (self.w if horizontal else self.h) if y1 is None else y1
        W, H = self.img.size
        n = W if horizontal else H
        off = self.ox if horizontal else self.oy
        a0, a1 = (y0 + off) * self.k, (y1 + off) * self.k
        c0, c1 = C(c0), C(c1)
        row = []
        for i in range(n):
            t = 0.0 if a1 == a0 else min(1.0, max(0.0, (i - a0) / (a1 - a0)))
            row.append(tuple(int(c0[j] + (c1[j] - c0[j]) * t) for j in range(4)))
        if horizontal:
            strip = Image.new("RGBA", (n, 1))
            strip.putdata(row)
            return strip.resize((W, H), Image.NEAREST)
        strip = Image.new("RGBA", (1, n))
        strip.putdata(row)
        return strip.resize((W, H), Image.NEAREST)

    def outline(self, color=INK, lw=1.2, soft=True):
        """Draw an outline around everything drawn so far (behind it)."""
        self.img = outlined(self.img, color, lw * self.k)
        self.d = drawer(self.img)

    def shadow(self, dx=0, dy=1.5, blur=1.5, color=(60, 30, 60, 70)):
        a = self.img.getchannel("A").filter(ImageFilter.GaussianBlur(blur * self.k))
        sh = Image.new("RGBA", self.img.size, C(color)[:3] + (0,))
        sh.putalpha(a.point(lambda v: int(v * C(color)[3] / 255)))
        out = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
        out.alpha_composite(sh, (int(dx * self.k), int(dy * self.k)))
        out.alpha_composite(self.img)
        self.img = out
        self.d = drawer(self.img)

    def clip(self, mask):
        m = mask.img if isinstance(mask, Pic) else mask
        a = ImageChops.multiply(self.img.getchannel("A"), m)
        self.img.putalpha(a)

    def result(self):
        if self.ss == 1:
            return self.img
        return self.img.resize((self.W, self.H), Image.LANCZOS)


def outlined(img, color, lw_px):
    """img with an outline of about lw_px pixels added around its opaque parts."""
    if lw_px <= 0:
        return img
    a = img.getchannel("A")
    b = a.filter(ImageFilter.GaussianBlur(lw_px / 2.0))
    m = b.point(lambda v: 0 if v < 2 else (255 if v > 9 else int((v - 2) * 255 / 7)))
    m = ImageChops.lighter(m, a)
    col = C(color)
    out = Image.new("RGBA", img.size, col[:3] + (0,))
    if col[3] < 255:
        m = m.point(lambda v: int(v * col[3] / 255))
    out.putalpha(m)
    out.alpha_composite(img)
    return out



def blur(img, radius):
    """Gaussian blur of an RGBA picture on premultiplied colour, so that the see-through black
    around a shape does not darken its soft edge (a glow stays a glow, not a grey smudge)."""
    import numpy as np
    a = np.asarray(img.getchannel("A"), dtype=np.float32) / 255.0
    rgb = np.asarray(img.convert("RGB"), dtype=np.float32)
    pre = Image.merge("RGB", [Image.fromarray(np.uint8(np.clip(rgb[..., i] * a + 0.5, 0, 255))) for i in range(3)])
    pre = np.asarray(pre.filter(ImageFilter.GaussianBlur(radius)), dtype=np.float32)
    ab = np.asarray(img.getchannel("A").filter(ImageFilter.GaussianBlur(radius)), dtype=np.float32)
    safe = np.maximum(ab, 1.0) / 255.0
    out = np.clip(pre / safe[..., None] + 0.5, 0, 255).astype(np.uint8)
    res = Image.fromarray(out, "RGB").convert("RGBA")
    res.putalpha(Image.fromarray(ab.astype(np.uint8)))
    return res

def sticker(img, color=(255, 255, 255, 255), lw_px=4):
    return outlined(img, color, lw_px)


def desaturate(img, amount=1.0, lift=0.25):
    """Greyed-out copy of an RGBA image (for disabled buttons)."""
    a = img.getchannel("A")
    g = img.convert("L").point(lambda v: int(v * (1 - lift) + 255 * lift))
    grey_img = Image.merge("RGBA", (g, g, g, a))
    if amount >= 1.0:
        return grey_img
    return Image.blend(img, grey_img, amount)


def pressed(img, darken=0.82, shift_px=2):
    """The held-down look of a button: a little darker and pushed down."""
    r, g, b, a = img.split()
    f = lambda v: int(v * darken)
    out_rgb = Image.merge("RGBA", (r.point(f), g.point(f), b.point(f), a))
    out = Image.new("RGBA", img.size, (0, 0, 0, 0))
    w, h = img.size
    small = out_rgb.resize((int(w * 0.96), int(h * 0.96)), Image.LANCZOS)
    out.alpha_composite(small, ((w - small.size[0]) // 2, (h - small.size[1]) // 2 + shift_px))
    return out


def tint(img, color, amount):
    col = Image.new("RGBA", img.size, C(color))
    mixed = Image.blend(img, col, amount)
    mixed.putalpha(img.getchannel("A"))
    return mixed


def save(img, outdir, name):
    path = os.path.join(outdir, name)
    d = os.path.dirname(path)
    if d:
        os.makedirs(d, exist_ok=True)
    # written aside and moved into place, so an interrupted run never leaves half a picture
    tmp = path + ".part"
    if name.lower().endswith(".jpg"):
        img.convert("RGB").save(tmp, "JPEG", quality=90)
    else:
        img.save(tmp, "PNG", compress_level=6)
    os.replace(tmp, path)
    return name
