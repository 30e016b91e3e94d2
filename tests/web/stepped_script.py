"""A headless-runner script played by touch in a page opened with ?stepped (and ?clock, ?seed).

The page runs no frame but those asked for here, each of the runner's fixed length, and every
input reaches it as a real touch (Input.dispatchTouchEvent) between two frames, exactly where
Runner::runScript puts its own: a tap is down, one frame, up, one frame; a drag moves once a frame.
So the script's path through the page meets the game at the same frames as the native run, and
the two saves can be compared key by key."""
import json
import os

DESIGN_W, DESIGN_H = 320.0, 568.0
# Lines that only wait or steer the game; any other line first lets the first scene enter (its
# first frame), as the runner does.
WAITS_OR_STEERS = ("wait", "advance-clock", "quit", "background", "foreground")


class ScriptError(Exception):
    pass


class SteppedPage:
    """The frames and touches of a ?stepped page."""

    def __init__(self, page, on_line=None):
        self.page = page
        self.rect = None
        self.on_line = on_line  # called as on_line(number, command) after each line has run

    def canvas(self):
        if self.rect is None:
            self.rect = self.page.evaluate(
                "(function(){var r = document.getElementById('canvas').getBoundingClientRect();"
                "return [r.left, r.top, r.width, r.height];})()")
        return self.rect

    def to_page(self, x, y):
        left, top, width, height = self.canvas()
        return left + x * width / DESIGN_W, top + (DESIGN_H - y) * height / DESIGN_H

    def frames(self):
        return self.page.evaluate("Module._jb_web_frames()")

    def step(self, frames):
        """Steps `frames` frames; a commit stored meanwhile holds the rest until it is stored, as
        the page holds a player's next input."""
        left = frames
        while left > 0:
            stepped = self.page.evaluate("Module._jb_web_step(%d)" % left)
            if stepped < 0:
                raise ScriptError("the page steps no frames (hidden, ended, or not ?stepped)")
            left -= stepped
            if left > 0:
                self.page.wait_for("!Module.jbSaving", 30, "the save to be stored")

    def seconds(self, seconds):
        self.step(self.page.evaluate("Module._jb_web_frames_for(%r)" % float(seconds)))

    def touch(self, kind, x, y):
        px, py = self.to_page(x, y)
        self.page.touch(kind, px, py)

    def located(self, what, by_text):
        at = self.page.evaluate("Module.ccall('jb_web_locate', 'string', ['string', 'number'], [%s, %d])"
                                % (json.dumps(what), 1 if by_text else 0))
        if not at:
            return None
        # CSS pixels from the canvas's top left, back to design units.
        left, top, width, height = self.canvas()
        x, y = (float(v) for v in at.split())
        return x * DESIGN_W / width, DESIGN_H - y * DESIGN_H / height

    def tap(self, x, y):
        self.touch("touchStart", x, y)
        self.step(1)
        self.touch("touchEnd", x, y)
        self.step(1)

    def drag(self, x0, y0, x1, y1, seconds):
        self.touch("touchStart", x0, y0)
        frames = max(1, self.page.evaluate("Module._jb_web_frames_for(%r)" % float(seconds)))
        for i in range(1, frames + 1):
            self.step(1)
            t = i / frames
            self.touch("touchMove", x0 + (x1 - x0) * t, y0 + (y1 - y0) * t)
        self.touch("touchEnd", x1, y1)
        self.step(1)

    def visibility(self, hidden):
        """The page hidden (the phone's home screen) or shown again, as the browser tells it."""
        self.page.evaluate(
            "Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return %s; }});"
            "document.dispatchEvent(new Event('visibilitychange'))" % ("true" if hidden else "false"))
        self.page.wait_for("!Module.jbSaving", 30, "the save to be stored")

    def play(self, path, stop_before=None, start_at=1):
        """Plays the script at `path` from line `start_at` up to, not including, `stop_before`."""
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines()
        for number, line in enumerate(lines, 1):
            if stop_before is not None and number >= stop_before:
                return
            if number < start_at:
                continue
            words = line.split(None, 1)
            if not words or words[0].startswith("#"):
                continue
            command, rest = words[0], (words[1].strip() if len(words) > 1 else "")
            where = "%s:%d" % (os.path.basename(path), number)
            try:
                self.run_line(command, rest, where)
            except ScriptError as e:
                raise ScriptError("%s: %s" % (where, e))
            if self.on_line:
                self.on_line(number, command)

    def run_line(self, command, rest, where):
        args = rest.split()
        if command not in WAITS_OR_STEERS and self.frames() == 0:
            self.step(1)
        if command == "wait":
            self.seconds(float(args[0]))
        elif command == "tap":
            self.tap(float(args[0]), float(args[1]))
        elif command in ("down", "move", "up"):
            self.touch({"down": "touchStart", "move": "touchMove", "up": "touchEnd"}[command],
                       float(args[0]), float(args[1]))
        elif command == "drag":
            self.drag(*(float(a) for a in args))
        elif command == "background":
            self.visibility(True)
        elif command == "foreground":
            self.visibility(False)
        elif command == "advance-clock":
            refused = self.page.evaluate("Module.ccall('jb_web_advance_clock', 'string', ['number'], [%s])" % args[0])
            if refused:
                raise ScriptError("advance-clock %s" % refused)
        elif command in ("tap-picture", "expect-picture", "tap-text", "expect-text", "drag-picture"):
            by_text = command.endswith("-text")
            what = args[0] if command == "drag-picture" else rest
            at = self.located(what, by_text)
            if at is None:
                raise ScriptError("expectation failed: %r is not on screen" % what)
            if command.startswith("tap-"):
                self.tap(*at)
            elif command == "drag-picture":
                self.drag(at[0], at[1], float(args[1]), float(args[2]), float(args[3]))
        elif command in ("screenshot", "quit"):
            pass  # the native run's pictures; the end of the lines given
        else:
            raise ScriptError("%s cannot be played in the page" % command)
