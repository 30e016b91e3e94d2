#!/usr/bin/python3
"""Generates every sound the game plays: effects, the girls' voice lines and the music loops.

    /usr/bin/python3 tools/contentgen/audio/generate.py --out OUTDIR [--font FONT]

Sounds are synthesised in Python and encoded to MP3 by the `lame` command, several files at once.
The voice lines are as long as the lengths in content/CSV/soundsystem.csv say (tenths of a
second), so a girl's mouth moves for as long as she speaks. Output is the same on every run.
"""
import argparse
import os
import shutil
import subprocess
import sys
import time
from concurrent.futures import ProcessPoolExecutor
from pathlib import Path

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))

import music  # noqa: E402
import sfx  # noqa: E402
from synth import SR, to_pcm16  # noqa: E402

REPO = HERE.parents[2]
DEFAULT_TABLES = REPO / "content" / "CSV"
GIRL_TYPES = range(1, 30)
VOICE_LINES = range(3)


def voice_lengths(tables_dir):
    """soundsystem.csv: rows 1..3 are the voice lines, columns GIRL1..GIRL29 their lengths."""
    path = Path(tables_dir) / "soundsystem.csv"
    lines = path.read_text(encoding="utf-8").split("\n")
    header = lines[0].split(",")
    lengths = {}
    for line in VOICE_LINES:
        row = lines[line + 1].split(",")
        for t in GIRL_TYPES:
            col = "GIRL%d" % t
            if col not in header:
                raise SystemExit("%s: column %s missing" % (path, col))
            c = header.index(col)
            try:
                value = int(row[c])
            except (IndexError, ValueError):
                raise SystemExit("%s: row %d, column %s: not a whole number" % (path, line + 1, col))
            lengths[(t, line)] = value
    return lengths


def jobs(tables_dir):
    """(file name, kind, renderer arguments), the slowest first so the pool stays busy."""
    out = [("%s.mp3" % track["name"], "music", track["name"]) for track in music.TRACKS]
    lengths = voice_lengths(tables_dir)
    for t in GIRL_TYPES:
        for k in VOICE_LINES:
            out.append(("bijo%d_%d.mp3" % (t, k), "voice", (t, k, lengths[(t, k)] / 10.0)))
    out.extend((name, "effect", name) for name in sfx.EFFECTS)
    return out


def render(kind, arg):
    if kind == "music":
        return music.compose(next(s for s in music.TRACKS if s["name"] == arg))
    if kind == "voice":
        return sfx.voice(*arg)
    return sfx.EFFECTS[arg]()


def build(job, out_dir, lame):
    name, kind, arg = job
    pcm = to_pcm16(render(kind, arg))
    target = Path(out_dir) / name
    tmp = target.with_name(target.name + ".part")
    bitrate = "64" if kind == "music" else "48"
    cmd = [lame, "--quiet", "-r", "-s", str(SR / 1000.0), "--bitwidth", "16", "--signed",
           "--little-endian", "-m", "m", "--resample", str(SR / 1000.0), "-b", bitrate,
           "--noreplaygain", "-", str(tmp)]
    proc = subprocess.run(cmd, input=pcm, capture_output=True)
    if proc.returncode != 0:
        raise RuntimeError("lame failed for %s: %s" % (name, proc.stderr.decode(errors="replace")))
    os.replace(tmp, target)
    return name, len(pcm) // 2 / SR


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--out", help="content folder to write the sounds into")
    ap.add_argument("--font", help="unused; accepted like the other generators")
    ap.add_argument("--tables", default=str(DEFAULT_TABLES), help="folder of the data tables")
    ap.add_argument("--jobs", type=int, default=min(6, os.cpu_count() or 1))
    ap.add_argument("--list", action="store_true", help="print the file names and stop")
    ap.add_argument("--only", action="append", help="generate only these file names")
    args = ap.parse_args()

    all_jobs = jobs(args.tables)
    if args.list:
        for name in sorted(j[0] for j in all_jobs):
            print(name)
        return 0
    if not args.out:
        ap.error("--out is required")
    lame = shutil.which("lame")
    if not lame:
        print("generate.py: the 'lame' MP3 encoder is not installed (Debian package lame)",
              file=sys.stderr)
        return 1
    todo = [j for j in all_jobs if not args.only or j[0] in args.only]
    os.makedirs(args.out, exist_ok=True)
    start = time.monotonic()
    total = 0.0
    with ProcessPoolExecutor(max_workers=max(1, args.jobs)) as pool:
        futures = [pool.submit(build, j, args.out, lame) for j in todo]
        for f in futures:
            _, seconds = f.result()
            total += seconds
    print("audio: %d sounds, %.0f s of audio, in %.1f s" % (len(todo), total, time.monotonic() - start))
    return 0


if __name__ == "__main__":
    sys.exit(main())
