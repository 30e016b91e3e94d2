#!/usr/bin/env python3
"""The page's figures in headless Chromium on this machine (the README's web measurements).

Usage: measure.py SITE_DIR [--busy-save DIR]

A cold profile each time, over loopback: the bytes fetched before the first drawn frame (as
served, and as gzip -9 would send them), the wasm and script sizes compressed, the time from
navigation to the first frame; with --busy-save (a save folder from scripts/busy-room-save.sh)
also the busy room's frame time and the page's memory with it shown."""
import argparse
import base64
import gzip
import os
import sys
import time
import urllib.parse

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from importlib import import_module  # noqa: E402

browser_test = import_module("browser-test")


def gz(data):
    return len(gzip.compress(data, 9))


def local_file(site, url):
    path = urllib.parse.unquote(urllib.parse.urlparse(url).path).lstrip("/") or "index.html"
    full = os.path.join(site, path)
    return full if os.path.isfile(full) else None


def cold_start(site, server):
    browser = cdp.Browser()
    try:
        page = browser.new_page()
        page.navigate(server.url)
        first = page.wait_for("window.jarbloomFirstFrame", 60, "the first frame")
        entries = page.evaluate(
            "performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
            ".filter(function(e){return e.startTime <= %f;}).map(function(e){return [e.name, e.transferSize || 0];})"
            % first)
        served = compressed = 0
        for url, _ in entries:
            f = local_file(site, url)
            if not f:
                continue
            with open(f, "rb") as fh:
                data = fh.read()
            served += len(data)
            compressed += gz(data)
        return first, len(entries), served, compressed
    finally:
        browser.close()


def busy_room(site, server, save_dir, shot=None):
    files = {}
    for name in os.listdir(save_dir):
        full = os.path.join(save_dir, name)
        if os.path.isfile(full) and name.startswith("save.db"):
            with open(full, "rb") as fh:
                files[name] = base64.b64encode(fh.read()).decode()
    browser = cdp.Browser()
    try:
        page = browser.new_page()
        page.navigate(server.url + "&inspect")
        page.wait_for("window.jarbloomInspect", 60, "the save to load")
        page.evaluate("Module.jbPutSaveFiles(%s)" % __import__("json").dumps(files))
        page.navigate(server.url)
        game = browser_test.Game(page)
        game.started()
        game.tap("关闭", by_text=True)
        game.wait_shown("room1.png")
        game.run_frames(240, timeout=120)
        work = page.evaluate("Module._jb_web_frame_ms()")
        interval = page.evaluate(
            "new Promise(function(done){var n=0,t0=performance.now();function f(){if(++n<120)requestAnimationFrame(f);"
            "else done((performance.now()-t0)/n);}requestAnimationFrame(f);})")
        if shot:
            page.screenshot(shot)
        heap = page.evaluate("Module._jb_web_heap_bytes()")
        js_heap = page.evaluate("performance.memory ? performance.memory.usedJSHeapSize : 0")
        metrics = {m["name"]: m["value"] for m in page.call("Performance.getMetrics").get("metrics", [])} \
            if page.call("Performance.enable") is not None else {}
        return work, interval, heap, js_heap, metrics
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--busy-save")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--shot", help="a picture of the busy room")
    args = parser.parse_args()
    server = browser_test.Server(args.site)
    try:
        for name in ("jarbloom.wasm", "jarbloom.js"):
            with open(os.path.join(args.site, name), "rb") as fh:
                data = fh.read()
            print("%-14s %9d bytes, gzip -9 %9d" % (name, len(data), gz(data)))
        starts = [cold_start(args.site, server) for _ in range(args.runs)]
        for first, count, served, compressed in starts:
            print("first frame at %7.0f ms after navigation; %d requests before it, %d bytes served "
                  "(%d gzip -9)" % (first, count, served, compressed))
        if args.busy_save:
            work, interval, heap, js_heap, metrics = busy_room(args.site, server, args.busy_save, args.shot)
            print("busy room: %.2f ms of the page's work per frame, %.2f ms between animation frames" % (work, interval))
            print("busy room: wasm heap %.1f MiB, JS heap %.1f MiB" % (heap / 2**20, js_heap / 2**20))
            for key in ("JSHeapUsedSize", "JSHeapTotalSize", "Nodes"):
                if key in metrics:
                    print("  %s %s" % (key, metrics[key]))
    finally:
        server.close()


if __name__ == "__main__":
    main()
