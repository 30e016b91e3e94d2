#!/usr/bin/env python3
"""The page's figures in headless Chromium on this machine (the README's web measurements).

Usage: measure.py SITE_DIR [--busy-save DIR]

A cold profile each time, over loopback: the bytes fetched before the first drawn frame (as
transferred, compressed where the server has a copy, and as read), the wasm and script sizes
compressed, the time from
navigation to the first frame; with --busy-save (a save folder from scripts/busy-room-save.sh)
also the busy room's frame time and the page's memory with it shown."""
import argparse
import gzip
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import same_as_native  # noqa: E402
from importlib import import_module  # noqa: E402

browser_test = import_module("browser-test")


def gz(data):
    return len(gzip.compress(data, 9))


def cold_start(server):
    """Navigation to the first drawn frame in a cold profile, and what came over the wire before
    it: the requests, their bodies as sent (compressed where the server has a copy) and as read."""
    browser = cdp.Browser()
    try:
        page = browser.new_page()
        page.navigate(server.url)
        first = page.wait_for("window.jarbloomFirstFrame", 60, "the first frame")
        entries = page.evaluate(
            "performance.getEntriesByType('navigation').concat(performance.getEntriesByType('resource'))"
            ".filter(function(e){return e.startTime <= %f;})"
            ".map(function(e){return [e.name, e.transferSize || 0, e.encodedBodySize || 0, e.decodedBodySize || 0];})"
            % first)
        transferred = sum(e[1] for e in entries)
        sent = sum(e[2] for e in entries)
        read = sum(e[3] for e in entries)
        return first, len(entries), transferred, sent, read
    finally:
        browser.close()


FRAME_INTERVALS = ("new Promise(function (done) { var times = [];"
                   "function f(t) { times.push(t); if (times.length <= 240) requestAnimationFrame(f); else done(times); }"
                   "requestAnimationFrame(f); })")
# WebGL calls a frame, counted on the context's prototype while the room runs.
GL_CALLS = ("new Promise(function (done) {"
            "var names = ['drawArrays', 'drawElements', 'texImage2D', 'texSubImage2D', 'bufferData', 'bufferSubData',"
            "'clear', 'bindTexture', 'useProgram', 'readPixels', 'finish', 'flush'], counts = {}, saved = {};"
            "var protos = [WebGLRenderingContext.prototype].concat(window.WebGL2RenderingContext ?"
            "  [WebGL2RenderingContext.prototype] : []);"
            "names.forEach(function (n) { counts[n] = 0; saved[n] = protos.map(function (p) { return p[n]; });"
            "  protos.forEach(function (p, i) { var own = saved[n][i];"
            "    p[n] = function () { counts[n]++; return own.apply(this, arguments); }; }); });"
            "var f0 = Module._jb_web_frames();"
            "setTimeout(function () { names.forEach(function (n) {"
            "  protos.forEach(function (p, i) { p[n] = saved[n][i]; }); });"
            "  var frames = Math.max(1, Module._jb_web_frames() - f0), out = {};"
            "  names.forEach(function (n) { out[n] = counts[n] / frames; }); done(out); }, 2000); })")
TRACE_CATEGORIES = ["devtools.timeline", "disabled-by-default-devtools.timeline", "viz", "gpu", "cc", "blink", "toplevel"]


def summarise_trace(events, frames):
    """Milliseconds a frame of each thread's top-level work, by the events that take most."""
    names = {}
    for e in events:
        if e.get("ph") == "M" and e.get("name") == "thread_name":
            names[(e["pid"], e["tid"])] = e["args"]["name"]
    spent = {}
    for e in events:
        if e.get("ph") != "X" or "dur" not in e:
            continue
        thread = names.get((e["pid"], e["tid"]), str(e["tid"]))
        spent.setdefault(thread, {}).setdefault(e["name"], 0)
        spent[thread][e["name"]] += e["dur"] / 1000.0
    lines = []
    for thread in sorted(spent, key=lambda t: -max(spent[t].values())):
        top = sorted(spent[thread].items(), key=lambda kv: -kv[1])[:8]
        if top[0][1] / frames < 0.5:
            continue
        lines.append("  %-24s %s" % (thread, ", ".join("%s %.2f" % (n, ms / frames) for n, ms in top)))
    return lines


def busy_room(server, save_dir, shot=None, scale=2, trace=False, software_compositing=False):
    browser = cdp.Browser(software_compositing=software_compositing)
    try:
        page = browser.new_page(scale=scale)
        same_as_native.put_save(page, server, save_dir)
        page.navigate(server.url)
        game = browser_test.Game(page)
        game.started()
        game.tap("关闭", by_text=True)
        game.wait_shown("room1.png")
        game.run_frames(240, timeout=120)
        work = page.evaluate("Module._jb_web_frame_ms()")
        times = page.evaluate(FRAME_INTERVALS)
        intervals = sorted(b - a for a, b in zip(times, times[1:]))
        result = {"work": work, "mean": (times[-1] - times[0]) / (len(times) - 1),
                  "median": intervals[len(intervals) // 2], "p90": intervals[int(len(intervals) * 0.9)],
                  "canvas": page.evaluate("(function(){var c = document.getElementById('canvas'); return [c.width, c.height];})()")}
        result["gl"] = page.evaluate(GL_CALLS)
        if trace:
            before = page.evaluate("Module._jb_web_frames()")
            events = page.trace(3, TRACE_CATEGORIES)
            result["trace"] = summarise_trace(events, max(1, page.evaluate("Module._jb_web_frames()") - before))
        if shot:
            page.screenshot(shot)
        result["heap"] = page.evaluate("Module._jb_web_heap_bytes()")
        result["js_heap"] = page.evaluate("performance.memory ? performance.memory.usedJSHeapSize : 0")
        return result
    finally:
        browser.close()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--busy-save")
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--shot", help="a picture of the busy room")
    parser.add_argument("--scale", type=float, default=2, help="the device pixel ratio of the busy room's page")
    parser.add_argument("--trace", action="store_true", help="where the busy room's frames go, by Chrome's tracing")
    parser.add_argument("--software-compositing", action="store_true",
                        help="the busy room in a browser that composites without WebGL (--disable-gpu)")
    args = parser.parse_args()
    server = browser_test.Server(args.site)
    try:
        for name in ("jarbloom.wasm", "jarbloom.js"):
            with open(os.path.join(args.site, name), "rb") as fh:
                data = fh.read()
            print("%-14s %9d bytes, gzip -9 %9d" % (name, len(data), gz(data)))
        starts = [cold_start(server) for _ in range(args.runs)]
        for first, count, transferred, sent, read in starts:
            print("first frame at %7.0f ms after navigation; %d requests before it, %d bytes transferred "
                  "(bodies %d as sent, %d as read)" % (first, count, transferred, sent, read))
        if args.busy_save:
            room = busy_room(server, args.busy_save, args.shot, args.scale, args.trace,
                             args.software_compositing)
            print("busy room (canvas %dx%d): %.2f ms of the page's work per frame; between animation frames "
                  "%.2f ms on average, median %.2f, 90th percentile %.2f"
                  % tuple(room["canvas"] + [room["work"], room["mean"], room["median"], room["p90"]]))
            print("busy room: wasm heap %.1f MiB, JS heap %.1f MiB" % (room["heap"] / 2**20, room["js_heap"] / 2**20))
            print("busy room: WebGL calls a frame: %s" % ", ".join("%s %.1f" % kv for kv in sorted(room["gl"].items())))
            if "trace" in room:
                print("busy room: ms a frame by thread (Chrome's trace):")
                print("\n".join(room["trace"]))
    finally:
        server.close()


if __name__ == "__main__":
    main()
