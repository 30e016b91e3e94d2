#!/usr/bin/python3
"""Generates the game's particle effects: property-list files in the common particle format
(Particle Designer keys) and the small textures they use.

    /usr/bin/python3 tools/contentgen/particles/generate.py --out OUTDIR [--font FONT]

Each effect names its texture file (written beside it) and also carries the same picture inline
(textureImageData: base64 of the gzip of the PNG), so a reader may use either. Sizes, speeds and
positions are in points of the 320 x 568 design screen; colours are 0..1; times are seconds.
"""
import argparse
import base64
import gzip
import math
import os
import plistlib
import struct
import sys
import zlib

GL_ONE = 1
GL_SRC_ALPHA = 770
GL_ONE_MINUS_SRC_ALPHA = 771


# ------------------------------------------------------------------ textures

def png(width, height, pixels):
    """RGBA PNG from a flat list of (r, g, b, a) tuples, 0..255."""
    raw = bytearray()
    for y in range(height):
        raw.append(0)
        for r, g, b, a in pixels[y * width:(y + 1) * width]:
            raw += bytes((r, g, b, a))

    def chunk(tag, data):
        return (struct.pack(">I", len(data)) + tag + data
                + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF))

    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


def render(size, shade, supersample=4):
    """Texture from shade(x, y) -> (r, g, b, a) in 0..1 over the square [-1, 1]^2 (y up),
    averaged over supersample^2 points per pixel for smooth edges."""
    pixels = []
    s = supersample
    for py in range(size):
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(s):
                for sx in range(s):
                    x = ((px + (sx + 0.5) / s) / size) * 2.0 - 1.0
                    y = 1.0 - ((py + (sy + 0.5) / s) / size) * 2.0
                    r, g, b, a = shade(x, y)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            a = acc[3] / (s * s)
            if a > 0:
                rgb = [c / acc[3] for c in acc[:3]]
            else:
                rgb = [1.0, 1.0, 1.0]
            pixels.append(tuple(int(round(255 * min(1.0, max(0.0, c)))) for c in rgb + [a]))
    return png(size, size, pixels)


def _smooth(edge0, edge1, v):
    t = min(1.0, max(0.0, (v - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


def dot(x, y):
    r = math.hypot(x, y)
    return (1, 1, 1, (1.0 - _smooth(0.0, 1.0, r)) ** 1.5)


def _inside_polygon(x, y, pts):
    inside = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > y) != (yj > y) and x < (xj - xi) * (y - yi) / (yj - yi) + xi:
            inside = not inside
        j = i
    return inside


STAR_POINTS = [((0.92 if i % 2 == 0 else 0.4) * math.sin(i * math.pi / 5),
                (0.92 if i % 2 == 0 else 0.4) * math.cos(i * math.pi / 5)) for i in range(10)]


def star(x, y):
    if _inside_polygon(x, y, STAR_POINTS):
        return (1, 1, 1, 1)
    glow = max(0.0, 1.0 - math.hypot(x, y)) ** 3 * 0.35
    return (1, 1, 1, glow)


def sparkle(x, y):
    """A four-pointed twinkle: two thin crossed rays and a bright core."""
    ax, ay = abs(x), abs(y)
    ray = max(max(0.0, 1.0 - ax / 0.12 - ay) * (1 - ay), max(0.0, 1.0 - ay / 0.12 - ax) * (1 - ax))
    core = max(0.0, 1.0 - math.hypot(x, y) / 0.35) ** 2
    return (1, 1, 1, min(1.0, ray * 1.4 + core))


def heart(x, y):
    # The classic implicit heart, scaled to fill the square.
    u, v = x * 1.25, y * 1.25 + 0.15
    f = (u * u + v * v - 1) ** 3 - u * u * v ** 3
    return (1, 1, 1, 1.0 if f <= 0 else 0.0)


def coin(x, y):
    r = math.hypot(x, y)
    if r > 0.94:
        return (1, 0.8, 0.2, 0.0)
    if r > 0.8:
        return (0.85, 0.55, 0.08, 1.0)
    shine = max(0.0, 1.0 - math.hypot(x + 0.3, y - 0.35) / 0.35)
    if 0.52 < r < 0.6:
        return (0.9, 0.62, 0.1, 1.0)
    return (min(1.0, 1.0 * 0.98 + shine * 0.1), min(1.0, 0.78 + shine * 0.2), 0.2 + shine * 0.6, 1.0)


def _value_noise(x, y):
    def h(i, j):
        n = (i * 374761393 + j * 668265263) & 0xFFFFFFFF
        n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
        return (n & 0xFFFF) / 65535.0

    i, j = math.floor(x), math.floor(y)
    fx, fy = x - i, y - j
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a = h(i, j) + (h(i + 1, j) - h(i, j)) * fx
    b = h(i, j + 1) + (h(i + 1, j + 1) - h(i, j + 1)) * fx
    return a + (b - a) * fy


def smoke(x, y):
    r = math.hypot(x, y)
    n = 0.6 * _value_noise(x * 3 + 7, y * 3 + 3) + 0.4 * _value_noise(x * 6 + 1, y * 6 + 9)
    a = (1.0 - _smooth(0.3, 1.0, r + (n - 0.5) * 0.5)) * (0.65 + 0.35 * n)
    return (1, 1, 1, max(0.0, a))


TEXTURES = {
    "particle_star.png": (32, star),
    "particle_sparkle.png": (32, sparkle),
    "particle_heart.png": (32, heart),
    "particle_coin.png": (32, coin),
    "particle_smoke.png": (64, smoke),
}


# ------------------------------------------------------------------ effects

def effect(texture, **kw):
    """An emitter description with every key of the format, defaults of a still, white,
    never-ending gravity emitter, overridden by kw."""
    d = {
        "configName": "", "maxParticles": 50, "duration": -1.0, "emitterType": 0,
        "particleLifespan": 1.0, "particleLifespanVariance": 0.0,
        "angle": 90.0, "angleVariance": 0.0, "speed": 0.0, "speedVariance": 0.0,
        "gravityx": 0.0, "gravityy": 0.0,
        "radialAcceleration": 0.0, "radialAccelVariance": 0.0,
        "tangentialAcceleration": 0.0, "tangentialAccelVariance": 0.0,
        "sourcePositionx": 0.0, "sourcePositiony": 0.0,
        "sourcePositionVariancex": 0.0, "sourcePositionVariancey": 0.0,
        "startParticleSize": 16.0, "startParticleSizeVariance": 0.0,
        "finishParticleSize": 16.0, "finishParticleSizeVariance": 0.0,
        "rotationStart": 0.0, "rotationStartVariance": 0.0,
        "rotationEnd": 0.0, "rotationEndVariance": 0.0,
        "maxRadius": 0.0, "maxRadiusVariance": 0.0, "minRadius": 0.0, "minRadiusVariance": 0.0,
        "rotatePerSecond": 0.0, "rotatePerSecondVariance": 0.0,
        "blendFuncSource": GL_SRC_ALPHA, "blendFuncDestination": GL_ONE_MINUS_SRC_ALPHA,
        "positionType": 0, "yCoordFlipped": 1,
        "textureFileName": texture,
    }
    for part in ("start", "finish"):
        for c in ("Red", "Green", "Blue", "Alpha"):
            d["%sColor%s" % (part, c)] = 1.0
            d["%sColorVariance%s" % (part, c)] = 0.0
    d["finishColorAlpha"] = 0.0
    colours = {"start": kw.pop("start", None), "finish": kw.pop("finish", None),
               "startVariance": kw.pop("start_var", None), "finishVariance": kw.pop("finish_var", None)}
    for key, rgba in colours.items():
        if rgba is None:
            continue
        part, var = (key[:-8], "Variance") if key.endswith("Variance") else (key, "")
        for c, v in zip(("Red", "Green", "Blue", "Alpha"), rgba):
            d["%sColor%s%s" % (part, var, c)] = float(v)
    for k, v in kw.items():
        if k not in d:
            raise KeyError("unknown particle key " + k)
        d[k] = v
    # Alternative spellings some readers use for the two acceleration variances, and the
    # emission rate that the format otherwise implies (particles / lifespan).
    d["radialAccelerationVariance"] = d["radialAccelVariance"]
    d["tangentialAccelerationVariance"] = d["tangentialAccelVariance"]
    d["emissionRate"] = d["maxParticles"] / max(0.01, d["particleLifespan"])
    return d


EFFECTS = {
    # A sold girl turns into coins that fly to the money counter.
    "Particle0.plist": effect(
        "particle_coin.png", maxParticles=40, duration=0.6, particleLifespan=0.5,
        particleLifespanVariance=0.15, angle=90.0, angleVariance=180.0, speed=70.0,
        speedVariance=30.0, gravityy=-120.0, sourcePositionVariancex=6.0,
        sourcePositionVariancey=6.0, startParticleSize=16.0, startParticleSizeVariance=4.0,
        finishParticleSize=10.0, finishParticleSizeVariance=2.0, rotationStartVariance=180.0,
        rotationEnd=360.0, rotationEndVariance=180.0, finish=(1, 1, 1, 0.2)),
    # A puff of smoke when a can opens or a baby appears.
    "smoke.plist": effect(
        "particle_smoke.png", maxParticles=120, duration=0.25, particleLifespan=0.9,
        particleLifespanVariance=0.3, angle=90.0, angleVariance=70.0, speed=45.0,
        speedVariance=20.0, gravityy=15.0, sourcePositionVariancex=18.0,
        sourcePositionVariancey=6.0, startParticleSize=34.0, startParticleSizeVariance=10.0,
        finishParticleSize=64.0, finishParticleSizeVariance=12.0, rotationStartVariance=180.0,
        rotationEndVariance=180.0, start=(0.95, 0.95, 0.97, 0.85),
        start_var=(0.05, 0.05, 0.03, 0.1), finish=(1, 1, 1, 0)),
    # Stars swirling out behind a newly made can or a revealed girl; runs until removed.
    "createcan.plist": effect(
        "particle_star.png", maxParticles=70, duration=-1.0, particleLifespan=1.8,
        particleLifespanVariance=0.6, angle=90.0, angleVariance=180.0, speed=80.0,
        speedVariance=30.0, gravityy=-25.0, radialAcceleration=-10.0,
        tangentialAcceleration=20.0, tangentialAccelVariance=10.0,
        sourcePositionVariancex=10.0, sourcePositionVariancey=10.0,
        startParticleSize=18.0, startParticleSizeVariance=6.0, finishParticleSize=6.0,
        finishParticleSizeVariance=3.0, rotationStartVariance=180.0, rotationEnd=360.0,
        rotationEndVariance=180.0, start=(1.0, 0.85, 0.45, 1.0), start_var=(0, 0.15, 0.55, 0),
        finish=(1.0, 0.6, 0.9, 0.0), finish_var=(0, 0.3, 0.1, 0),
        blendFuncDestination=GL_ONE),
    # Preservative: a cool sparkling mist settling over the girl's head.
    "bofuzai.plist": effect(
        "particle_sparkle.png", maxParticles=80, duration=0.8, particleLifespan=1.2,
        particleLifespanVariance=0.3, angle=270.0, angleVariance=50.0, speed=50.0,
        speedVariance=20.0, gravityy=-40.0, sourcePositionVariancex=30.0,
        sourcePositionVariancey=8.0, startParticleSize=36.0, startParticleSizeVariance=12.0,
        finishParticleSize=10.0, finishParticleSizeVariance=4.0, rotationStartVariance=90.0,
        rotationEndVariance=90.0, start=(0.55, 0.95, 1.0, 1.0), start_var=(0.2, 0.05, 0, 0),
        finish=(0.7, 1.0, 0.8, 0.0), blendFuncDestination=GL_ONE),
    # A woman called into the town appears in a burst of pink stars.
    "appeargirl.plist": effect(
        "particle_star.png", maxParticles=80, duration=0.4, particleLifespan=0.8,
        particleLifespanVariance=0.25, angle=90.0, angleVariance=180.0, speed=90.0,
        speedVariance=30.0, gravityy=20.0, radialAcceleration=-80.0,
        sourcePositionVariancex=8.0, sourcePositionVariancey=20.0, startParticleSize=22.0,
        startParticleSizeVariance=8.0, finishParticleSize=4.0, rotationStartVariance=180.0,
        rotationEnd=180.0, rotationEndVariance=180.0, start=(1.0, 0.7, 0.9, 1.0),
        start_var=(0, 0.3, 0.1, 0), finish=(1, 1, 1, 0), blendFuncDestination=GL_ONE),
    # The golden perfume's fever: hearts raining from above the top of the screen for 15 s.
    "feaver.plist": effect(
        "particle_heart.png", maxParticles=140, duration=15.0, particleLifespan=5.0,
        particleLifespanVariance=1.0, angle=270.0, angleVariance=12.0, speed=100.0,
        speedVariance=30.0, gravityy=-10.0, sourcePositionVariancex=220.0,
        sourcePositionVariancey=20.0, startParticleSize=22.0, startParticleSizeVariance=8.0,
        finishParticleSize=22.0, finishParticleSizeVariance=8.0, rotationStartVariance=30.0,
        rotationEndVariance=90.0, start=(1.0, 0.45, 0.7, 1.0), start_var=(0, 0.3, 0.3, 0),
        finish=(1.0, 0.6, 0.8, 0.3)),
}


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", help="content folder to write the effects into")
    ap.add_argument("--font", help="unused; accepted like the other generators")
    ap.add_argument("--list", action="store_true", help="print the file names and stop")
    args = ap.parse_args()
    if args.list:
        for name in sorted(list(EFFECTS) + list(TEXTURES)):
            print(name)
        return 0
    if not args.out:
        ap.error("--out is required")
    os.makedirs(args.out, exist_ok=True)
    pictures = {}
    for name, (size, shade) in TEXTURES.items():
        pictures[name] = render(size, shade)
        with open(os.path.join(args.out, name), "wb") as f:
            f.write(pictures[name])
    for name, desc in EFFECTS.items():
        desc = dict(desc, configName=name[:-len(".plist")])
        data = gzip.compress(pictures[desc["textureFileName"]], mtime=0)
        desc["textureImageData"] = base64.b64encode(data).decode("ascii")
        with open(os.path.join(args.out, name), "wb") as f:
            plistlib.dump(desc, f, fmt=plistlib.FMT_XML, sort_keys=True)
    print("particles: %d effects, %d textures" % (len(EFFECTS), len(TEXTURES)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
