#!/usr/bin/env python3
"""Writes FILE.gz beside each file given (folders: every file under them) that gzip makes smaller,
so web/serve.py sends the compressed copy to a browser that accepts gzip without compressing at
each request.

Usage: precompress.py PATH...

Pictures and sounds are compressed already and are left alone, as is a file gzip saves little
of; a copy of the file as it is now is kept; a copy whose file it no longer pays for is removed."""
import gzip
import os
import sys

ALREADY_COMPRESSED = {".png", ".jpg", ".jpeg", ".mp3", ".ogg", ".webp", ".gz", ".br", ".zip"}
# Below a tenth saved the header work is not worth a second copy.
KEEP_RATIO = 0.9


def precompress(path):
    if os.path.splitext(path)[1].lower() in ALREADY_COMPRESSED:
        return
    target = path + ".gz"
    if os.path.exists(target) and os.path.getmtime(target) >= os.path.getmtime(path):
        return
    with open(path, "rb") as f:
        data = f.read()
    if os.path.exists(target):
        # The build copies the content pack again each time: a copy of the same bytes is kept
        # (reading it back costs far less than compressing again).
        try:
            with gzip.open(target, "rb") as f:
                same = f.read() == data
        except (OSError, EOFError):
            same = False
        if same:
            os.utime(target)
            return
    # mtime 0: the same bytes from the same file, build after build.
    packed = gzip.compress(data, 9, mtime=0)
    if len(packed) > len(data) * KEEP_RATIO:
        if os.path.exists(target):
            os.remove(target)
        return
    tmp = target + ".tmp"
    with open(tmp, "wb") as f:
        f.write(packed)
    os.replace(tmp, target)


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: precompress.py PATH...")
    for path in sys.argv[1:]:
        if os.path.isdir(path):
            for dirpath, _, filenames in os.walk(path):
                for name in filenames:
                    precompress(os.path.join(dirpath, name))
        elif os.path.isfile(path):
            precompress(path)
        else:
            sys.exit("precompress.py: %s is not there" % path)


if __name__ == "__main__":
    main()
