#!/usr/bin/python3
"""Reads what the X server shows (an `xwd -root` dump) and tells which screen of the game is in
the window: the window's part is cut out, shrunk and compared with pictures the headless runner
took of each screen. Animations, the text's typing and the scaling of the window make the two
differ a little; another screen differs a lot.

  window_pixels.py crop DUMP X Y W H OUT.png          the window's pixels as a PNG
  window_pixels.py which DUMP X Y W H NAME=REF.png...  prints the nearest NAME and every distance
"""
import struct
import sys

from PIL import Image, ImageChops, ImageStat

SMALL = (40, 71)


def read_xwd(path):
    with open(path, "rb") as f:
        data = f.read()
    fields = struct.unpack(">25I", data[:100])
    header_size, version = fields[0], fields[1]
    if version != 7:
        raise SystemExit(f"{path}: not an X window dump of version 7 (got {version})")
    width, height = fields[4], fields[5]
    byte_order, bits_per_pixel, bytes_per_line = fields[7], fields[11], fields[12]
    red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
    ncolors = fields[19]
    if bits_per_pixel not in (24, 32) or (red_mask, green_mask, blue_mask) != (0xFF0000, 0xFF00, 0xFF):
        raise SystemExit(f"{path}: wants a 24-bit TrueColor screen in 32-bit pixels")
    start = header_size + ncolors * 12
    raw = data[start:start + bytes_per_line * height]
    # Each pixel is (0x00)RRGGBB in the dump's byte order, in three or four bytes; the lines keep
    # their own length (Xvfb pads a line of three-byte pixels to four bytes a pixel).
    if bits_per_pixel == 24:
        mode = "BGR" if byte_order == 0 else "RGB"
    else:
        mode = "BGRX" if byte_order == 0 else "XRGB"
    return Image.frombuffer("RGB", (width, height), raw, "raw", mode, bytes_per_line, 1)


def window_part(dump, x, y, w, h):
    return read_xwd(dump).crop((x, y, x + w, y + h))


def distance(a, b):
    a = a.convert("RGB").resize(SMALL, Image.BILINEAR)
    b = b.convert("RGB").resize(SMALL, Image.BILINEAR)
    return sum(ImageStat.Stat(ImageChops.difference(a, b)).mean) / 3


def main(argv):
    if len(argv) >= 7 and argv[1] == "crop":
        window_part(argv[2], *map(int, argv[3:7])).save(argv[7])
        return 0
    if len(argv) >= 8 and argv[1] == "which":
        shown = window_part(argv[2], *map(int, argv[3:7]))
        scores = []
        for pair in argv[7:]:
            name, ref = pair.split("=", 1)
            scores.append((distance(shown, Image.open(ref)), name))
        scores.sort()
        print(scores[0][1], " ".join(f"{n}:{d:.1f}" for d, n in scores))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
