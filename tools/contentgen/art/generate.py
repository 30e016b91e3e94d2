#!/usr/bin/python3
"""Generates every picture the game shows and the room's scene file.

    /usr/bin/python3 tools/contentgen/art/generate.py --out OUTDIR --font FONT [--latin-font FONT]

Pictures are drawn procedurally (PIL) at the content scale factor 2: a picture of w x h design
units is 2w x 2h pixels. The work is split into jobs (one girl type, one town, ...) that run in a
process pool; every job seeds its randomness from its pictures' names, so every run writes the
same files. --list prints the picture names (the content manifest is kept equal to it), --only
runs a few jobs (for looking at some pictures while working on them).

A picture with Chinese words drawn into it also gets an English copy in OUTDIR/en/ (the same
picture, words.ENGLISH drawn in the Latin font in their place), which the English game takes in
its place. Pictures without words have none: the game then shows the shared one.
"""
import argparse
import os
import sys
import time
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import kit  # noqa: E402
import girls  # noqa: E402
import walkers  # noqa: E402
import town  # noqa: E402
import ui  # noqa: E402
import screens  # noqa: E402
import room  # noqa: E402
import settings  # noqa: E402

MODULES = (room, girls, town, walkers, ui, screens, settings)  # the slowest jobs first
ENGLISH_DIR = "en"


def all_jobs():
    """(job name, module name, function name, arguments) for every job, slowest kinds first."""
    out = []
    for m in MODULES:
        for name, fn, args in m.jobs():
            out.append((name, m.__name__, fn.__name__, args))
    return out


def all_names():
    names = []
    for m in MODULES:
        names += m.names()
    return names


def draw_job(job, english):
    name, mod, fn, args = job
    kit.set_english(english)
    try:
        return getattr(sys.modules[mod], fn)(*args)
    except Exception as e:
        raise RuntimeError("job %s failed%s: %s: %s" % (name, " in English" if english else "", type(e).__name__, e)) from e


def run_job(job, out_dir, font, latin_font):
    kit.set_font(font, latin_font)
    kit.drew_chinese = False
    pictures = draw_job(job, False)
    written = []
    for pic_name, img in pictures.items():
        kit.save(img, out_dir, pic_name)
        written.append(pic_name)
    english = []
    if latin_font and kit.drew_chinese:
        for pic_name, img in draw_job(job, True).items():
            zh = pictures[pic_name]
            if img.size != zh.size:
                raise RuntimeError("the English %s is %s, the Chinese one %s" % (pic_name, img.size, zh.size))
            if img.tobytes() != zh.tobytes():
                kit.save(img, os.path.join(out_dir, ENGLISH_DIR), pic_name)
                english.append(pic_name)
    return job[0], written, english


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", help="content folder to write the pictures into")
    ap.add_argument("--font", help="TrueType font (face 0) for the labels drawn into pictures")
    ap.add_argument("--latin-font", help="TrueType font of the English copies' words (none: no English copies)")
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    ap.add_argument("--list", action="store_true", help="print the picture names and stop")
    ap.add_argument("--only", action="append", help="run only these jobs (girl3, town1, ui_popups, ...)")
    args = ap.parse_args()

    names = all_names()
    dupes = sorted({n for n in names if names.count(n) > 1})
    if dupes:
        print("generate.py: pictures named twice: %s" % ", ".join(dupes), file=sys.stderr)
        return 1
    if args.list:
        for n in sorted(names):
            print(n)
        return 0
    if not args.out or not args.font:
        ap.error("--out and --font are required")
    for f in (args.font, args.latin_font):
        if f and not os.path.exists(f):
            print("generate.py: font %s not found" % f, file=sys.stderr)
            return 1

    jobs = all_jobs()
    os.makedirs(args.out, exist_ok=True)
    start = time.monotonic()
    written = set()
    english = set()
    todo = jobs
    if args.only:
        todo = [j for j in jobs if j[0] in args.only]
        if not todo:
            print("generate.py: no job named %s; jobs: %s" % (args.only, " ".join(j[0] for j in jobs)),
                  file=sys.stderr)
            return 1
    with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(run_job, j, args.out, args.font, args.latin_font) for j in todo]
        for f in futures:
            _, w, e = f.result()
            written.update(w)
            english.update(e)
    if not args.only:
        missing = sorted(set(names) - written)
        extra = sorted(written - set(names))
        if missing or extra:
            print("generate.py: names and drawings disagree: missing %s, unlisted %s" % (missing, extra),
                  file=sys.stderr)
            return 1
        # An English copy left from an earlier run would stand in for a picture that has no words now.
        en_dir = os.path.join(args.out, ENGLISH_DIR)
        if os.path.isdir(en_dir):
            for n in os.listdir(en_dir):
                if n.endswith(".png") and n not in english:
                    os.remove(os.path.join(en_dir, n))
    room.write_scene(args.out)
    print("art: %d pictures (%d with English copies) and the room scene in %.1f s"
          % (len(written), len(english), time.monotonic() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
