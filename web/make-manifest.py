#!/usr/bin/env python3
"""Writes DIR/manifest.json: every file under DIR (but the manifest) with its size in bytes.

The page makes each file from it before the game starts, so a file's size and presence are
known at once while its bytes are fetched only when the game first opens it."""
import json
import os
import sys


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: make-manifest.py CONTENT_DIR")
    root = sys.argv[1]
    files = {}
    for dirpath, dirnames, filenames in os.walk(root):
        dirnames.sort()
        for name in sorted(filenames):
            full = os.path.join(dirpath, name)
            rel = os.path.relpath(full, root).replace(os.sep, "/")
            # The compressed copies are the server's business (web/precompress.py).
            if rel == "manifest.json" or name.endswith(".gz"):
                continue
            files[rel] = os.path.getsize(full)
    out = os.path.join(root, "manifest.json")
    tmp = out + ".tmp"
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump({"files": files}, f, ensure_ascii=False, sort_keys=True, separators=(",", ":"))
    os.replace(tmp, out)


if __name__ == "__main__":
    main()
