"""A headless Chromium driven through the DevTools protocol: the browser test's player.

Starts Debian's chromium with a fresh profile, opens one page with a phone's portrait viewport and
touch, and offers what a player does: touches (Input.dispatchTouchEvent), reloads, closing the
tab, pictures of the screen, and reading the page's state (Runtime.evaluate)."""
import base64
import json
import os
import shutil
import subprocess
import tempfile
import time
import urllib.request

import websocket


class BrowserError(RuntimeError):
    pass


def chromium_flags(profile, software_compositing=False):
    # WebGL on SwiftShader, and the page composited with it as a phone's GPU composites: with
    # --disable-gpu the compositor is software and every frame of the game's canvas is read back
    # on the page's thread (about 14 ms a frame at 720 x 1278; measure.py --software-compositing).
    flags = [
        "--headless=new", "--disable-quic", "--no-first-run",
        "--disable-background-networking", "--disable-component-update", "--disable-sync",
        "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
        "--remote-debugging-port=0", "--user-data-dir=" + profile, "--window-size=360,640",
        # A hidden test browser must still run the page's frames and timers at full speed.
        "--disable-renderer-backgrounding", "--disable-background-timer-throttling",
        "--disable-backgrounding-occluded-windows",
        # As a phone's browser: no sound until the player first touches the page.
        "--autoplay-policy=document-user-activation-required",
    ]
    if software_compositing:
        flags.append("--disable-gpu")
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    return flags


class Browser:
    def __init__(self, executable="/usr/bin/chromium", profile=None, software_compositing=False):
        self.own_profile = profile is None
        self.profile = profile or tempfile.mkdtemp(prefix="jb-chromium-")
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        if os.path.exists(port_file):
            os.remove(port_file)  # a killed browser's, on a profile used again
        self.process = subprocess.Popen([executable] + chromium_flags(self.profile, software_compositing) + ["about:blank"],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.time() + 30
        while not os.path.exists(port_file) or os.path.getsize(port_file) == 0:
            if self.process.poll() is not None or time.time() > deadline:
                raise BrowserError("chromium did not start (exit %s)" % self.process.poll())
            time.sleep(0.1)
        with open(port_file) as f:
            self.port = int(f.readline().strip())
        self.pages = []

    def new_page(self, width=360, height=640, scale=2, touch=True):
        req = urllib.request.Request("http://127.0.0.1:%d/json/new?about:blank" % self.port, method="PUT")
        with urllib.request.urlopen(req, timeout=10) as r:
            target = json.load(r)
        page = Page(self, target, width, height, scale, touch)
        self.pages.append(page)
        return page

    def close(self):
        for page in self.pages:
            page.disconnect()
        if self.process.poll() is None:
            self.process.kill()
            self.process.wait()
        if self.own_profile:
            shutil.rmtree(self.profile, ignore_errors=True)

    def kill(self):
        """The browser dies at once (a phone killing it): nothing of the page gets to run."""
        self.process.kill()
        self.process.wait()


class Page:
    def __init__(self, browser, target, width, height, scale, touch=True):
        self.browser = browser
        self.target_id = target["id"]
        self.ws = websocket.create_connection(target["webSocketDebuggerUrl"], timeout=60,
                                              suppress_origin=True)
        self.next_id = 0
        self.console = []
        self.trace_events, self.trace_done = None, False
        self.width, self.height = width, height
        self.call("Runtime.enable")
        self.call("Page.enable")
        orientation = "portraitPrimary" if height >= width else "landscapePrimary"
        self.call("Emulation.setDeviceMetricsOverride",
                  width=width, height=height, deviceScaleFactor=scale, mobile=touch,
                  screenOrientation={"type": orientation, "angle": 0})
        self.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=5)
        # A Chinese phone: the game picks its texts from the browser's languages, and the scripts
        # played are the native tests', which read the Chinese ones.
        self.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "Object.defineProperty(navigator, 'languages', {get: function () { return ['zh-CN']; }});"
            "Object.defineProperty(navigator, 'language', {get: function () { return 'zh-CN'; }});"))

    def disconnect(self):
        try:
            self.ws.close()
        except Exception:
            pass

    def _event(self, message):
        method = message.get("method")
        params = message.get("params", {})
        if method == "Runtime.consoleAPICalled":
            text = " ".join(str(a.get("value", a.get("description", ""))) for a in params.get("args", []))
            self.console.append(text)
        elif method == "Tracing.dataCollected" and self.trace_events is not None:
            self.trace_events.extend(params.get("value", []))
        elif method == "Tracing.tracingComplete":
            self.trace_done = True
        elif method == "Runtime.exceptionThrown":
            details = params.get("exceptionDetails", {})
            self.console.append("exception: " + details.get("exception", {}).get("description", details.get("text", "")))

    def call(self, method, **params):
        self.next_id += 1
        mine = self.next_id
        self.ws.send(json.dumps({"id": mine, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == mine:
                if "error" in message:
                    raise BrowserError("%s: %s" % (method, message["error"]))
                return message.get("result", {})
            self._event(message)

    def pump(self, seconds):
        """Takes the page's events for a while (console lines)."""
        end = time.time() + seconds
        self.ws.settimeout(0.05)
        try:
            while time.time() < end:
                try:
                    self._event(json.loads(self.ws.recv()))
                except websocket.WebSocketTimeoutException:
                    pass
        finally:
            self.ws.settimeout(60)

    def trace(self, seconds, categories):
        """Chrome's trace of every process for `seconds` (the events as Tracing sends them)."""
        self.trace_events, self.trace_done = [], False
        self.call("Tracing.start", categories=",".join(categories), transferMode="ReportEvents")
        self.pump(seconds)
        self.call("Tracing.end")
        end = time.time() + 60
        while not self.trace_done and time.time() < end:
            self.pump(0.1)
        events, self.trace_events = self.trace_events, None
        return events

    def evaluate(self, expression):
        result = self.call("Runtime.evaluate", expression=expression, returnByValue=True, awaitPromise=True)
        if "exceptionDetails" in result:
            raise BrowserError("%s: %s" % (expression, result["exceptionDetails"].get("text")))
        return result["result"].get("value")

    def wait_for(self, expression, timeout=60, what=None):
        end = time.time() + timeout
        last_error = None
        while time.time() < end:
            try:
                value = self.evaluate(expression)
            except BrowserError as e:  # the document is still loading, say
                value, last_error = None, e
            if value:
                return value
            self.pump(0.1)
        raise BrowserError("timed out waiting for %s (last error: %s); console:\n  %s"
                           % (what or expression, last_error, "\n  ".join(self.console[-30:])))

    def _new_document(self, origin, timeout=30):
        """Waits until the page holds a document other than the one that began at `origin`."""
        end = time.time() + timeout
        while time.time() < end:
            try:
                if self.evaluate("performance.timeOrigin") != origin:
                    return
            except BrowserError:
                pass  # between two documents
            self.pump(0.05)
        raise BrowserError("the page did not load again")

    def navigate(self, url):
        origin = self.evaluate("performance.timeOrigin")
        self.call("Page.navigate", url=url)
        self._new_document(origin)

    def reload(self):
        origin = self.evaluate("performance.timeOrigin")
        self.call("Page.reload", ignoreCache=False)
        self._new_document(origin)

    def touch(self, kind, x, y):
        self.call("Input.dispatchTouchEvent", type=kind,
                  touchPoints=[] if kind == "touchEnd" else [{"x": x, "y": y, "id": 1}])

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.pump(0.08)
        self.touch("touchEnd", x, y)
        self.pump(0.08)

    def drag(self, x0, y0, x1, y1, steps=12):
        self.touch("touchStart", x0, y0)
        for i in range(1, steps + 1):
            self.pump(0.03)
            t = i / steps
            self.touch("touchMove", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
        self.touch("touchEnd", x1, y1)

    def click(self, x, y):
        """The left mouse button pressed and released at (x, y), as on a desktop browser."""
        self.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
        self.call("Input.dispatchMouseEvent", type="mousePressed", x=x, y=y, button="left", clickCount=1)
        self.pump(0.08)
        self.call("Input.dispatchMouseEvent", type="mouseReleased", x=x, y=y, button="left", clickCount=1)
        self.pump(0.08)

    def key(self, key, code, key_code):
        """A key pressed and released (a desktop browser's keyboard)."""
        for kind in ("keyDown", "keyUp"):
            self.call("Input.dispatchKeyEvent", type=kind, key=key, code=code, windowsVirtualKeyCode=key_code,
                      nativeVirtualKeyCode=key_code, text=key if kind == "keyDown" else "")
        self.pump(0.1)

    def screenshot(self, path, clip=None):
        params = {"format": "png"}
        if clip:
            params["clip"] = dict(clip, scale=1)
        data = self.call("Page.captureScreenshot", **params)["data"]
        with open(path, "wb") as f:
            f.write(base64.b64decode(data))

    def close_tab(self):
        req = urllib.request.Request("http://127.0.0.1:%d/json/close/%s" % (self.browser.port, self.target_id))
        urllib.request.urlopen(req, timeout=10).read()
        self.disconnect()
        self.browser.pages.remove(self)
