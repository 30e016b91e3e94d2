#!/usr/bin/env python3
"""The game in a phone-sized headless Chromium, played by touch through the DevTools protocol.

Usage: browser-test.py SITE_DIR [--shots DIR] [--native BUILD/desktop/jarbloom]

Starts the page's server and a fresh browser with a 360 x 640 portrait touch screen, then plays a
new player's first launch: the story skipped, the launch advert closed, the room with its
tutorial's welcome. It checks what the screen shows (the game tells where each picture is, as the
headless scripts' tap-picture uses it), what the save in the browser's storage holds, that the
sound waits for the first touch and follows the mute, and that the program came gzipped; reloads
the page and checks that the story is not shown again and the save is still there; opens a second
tab, which must be refused; kills the browser right after a commit, then checks the save in a new
browser on the same profile; plays where IndexedDB refuses to open, which must be said; with
--native, plays example scripts against the native run (the whole new player's game frame by
frame to the same save and pictures, a purchase and a can made with the browser killed after
their commits, a stirring killed half-way, the settings panel kept across a reload and a damaged
settings entry); plays a wide desktop page with the mouse, after a
refused ?clock; and starts again from the service worker's offline copy with
the server gone. Exit 0 when all holds, 1 with the reason otherwise, 77 when no
browser can be started here."""
import argparse
import base64
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
import same_as_native  # noqa: E402
import stepped_script  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
SERVE = os.path.join(HERE, "..", "..", "web", "serve.py")


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Server:
    def __init__(self, site):
        self.dir = tempfile.mkdtemp(prefix="jb-serve-")
        port_file = os.path.join(self.dir, "port")
        env = dict(os.environ, JB_SERVE_QUIET="1")
        self.process = subprocess.Popen([sys.executable, SERVE, site, "--host", "127.0.0.1", "--port", "0",
                                         "--port-file", port_file], env=env, stdout=subprocess.DEVNULL)
        deadline = time.time() + 20
        while not os.path.exists(port_file):
            check(self.process.poll() is None and time.time() < deadline, "the page's server did not start")
            time.sleep(0.05)
        with open(port_file) as f:
            self.url = "http://127.0.0.1:%d/index.html?no-offline" % int(f.read())

    def close(self):
        self.process.terminate()
        self.process.wait()
        shutil.rmtree(self.dir, ignore_errors=True)


class Game:
    """The page as a player sees it: where things are, touches on them, the save behind it."""

    def __init__(self, page):
        self.page = page

    def started(self, timeout=60):
        self.page.wait_for("window.jarbloomStarted && Module._jb_web_frames() > 2", timeout, "the game's first frames")

    def locate(self, what, by_text=False):
        js = ("(function(){var r = Module.ccall('jb_web_locate', 'string', ['string', 'number'], [%s, %d]);"
              "if (!r) return null; var c = document.getElementById('canvas').getBoundingClientRect();"
              "var xy = r.split(' ').map(Number); return [c.left + xy[0], c.top + xy[1]];})()"
              % (json.dumps(what), 1 if by_text else 0))
        return self.page.evaluate(js)

    def wait_shown(self, what, by_text=False, timeout=30):
        end = time.time() + timeout
        while time.time() < end:
            at = self.locate(what, by_text)
            if at:
                return at
            self.page.pump(0.1)
        raise Failure("%s %r never showed; console:\n  %s" % ("text" if by_text else "picture", what,
                                                            "\n  ".join(self.page.console[-20:])))

    def tap(self, what, by_text=False):
        x, y = self.wait_shown(what, by_text)
        self.page.tap(x, y)

    def frames(self):
        return self.page.evaluate("Module._jb_web_frames()")

    def run_frames(self, n, timeout=30):
        target = self.frames() + n
        self.page.wait_for("Module._jb_web_frames() >= %d" % target, timeout, "%d frames" % n)

    def stored(self, timeout=20):
        """Waits until every commit so far is in IndexedDB."""
        self.page.wait_for("!Module.jbSaving && (Module.jbSaveCount || 0) > 0", timeout, "the save to be stored")

    def save(self):
        files = self.page.evaluate("Module.jbSaveFiles()")
        check(files and "save.db" in files, "the page has no save.db in /save (files: %s)" % sorted(files or {}))
        return read_store(files)


def read_store(files):
    """The store of the page's save files (base64 by name), key by key."""
    folder = tempfile.mkdtemp(prefix="jb-save-")
    try:
        for name, data in files.items():
            with open(os.path.join(folder, name), "wb") as f:
                f.write(base64.b64decode(data))
        return same_as_native.read_store(folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)


ROOM = ["bg_header_yellow.png", "homemenu0.png", "homemenu3.png", "room1.png"]
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
# The workshop example's prepared save: the tutorials done, the first run's money and genes.
MAKE_A_CAN_SAVE = ["endstory bool true", "tutorial2 bool true", "tutorial3 bool true", "tutorial4 bool true",
                   "tutorial5 bool true", "tutorial6 bool true"]
# The shop example's prepared save (tests/CMakeLists.txt prepares the same for the native run).
SHOP_SAVE = [
    "endstory bool true", "tutorial2 bool true", "tutorial3 bool true", "tutorial4 bool true",
    "tutorial5 bool true", "tutorial6 bool true", "stagelevel int 4", "emptyCan1 bool true",
    "putCanLevel1 int 4", "putcantype1 int 3", "canPositionX1 float 300", "canPositionY1 float 700",
    "myScale float 0.5", "myPositonX float 0", "myPositionY float -200", "appfirst bool false",
    "amountPutCan int 1", "putCanNow int 1", "AmountMoney int 1000", "amountItem1 int 3",
]


def play_script(game, path):
    """Plays a headless-runner script in the page by real touches: the same file the native
    tests play (waits in game time, taps at design points or on what shows a picture or text,
    and the expectations). What a page cannot do (move the wall clock) is refused."""
    def design_to_page(x, y):
        r = game.page.evaluate("(function(){var r = document.getElementById('canvas').getBoundingClientRect();"
                               "return [r.left, r.top, r.width, r.height];})()")
        return r[0] + x * r[2] / 320.0, r[1] + (568.0 - y) * r[3] / 568.0

    with open(path, encoding="utf-8") as f:
        lines = f.read().splitlines()
    for number, line in enumerate(lines, 1):
        words = line.split(None, 1)
        if not words or words[0].startswith("#"):
            continue
        command, rest = words[0], (words[1] if len(words) > 1 else "")
        where = "%s:%d" % (os.path.basename(path), number)
        if command == "wait":
            start = game.page.evaluate("Module._jb_web_game_seconds()")
            game.page.wait_for("Module._jb_web_game_seconds() >= %f" % (start + float(rest)), 60, where)
        elif command == "tap":
            x, y = (float(v) for v in rest.split())
            game.page.tap(*design_to_page(x, y))
        elif command in ("tap-picture", "tap-text"):
            game.tap(rest, by_text=command == "tap-text")
        elif command in ("expect-picture", "expect-text"):
            game.wait_shown(rest, by_text=command == "expect-text", timeout=10)
        elif command == "screenshot":
            pass  # the native run's pictures
        else:
            raise Failure("%s: %s cannot be played in the page" % (where, command))


def start_on(browser, server, tool, keys):
    """A page whose save is prepared with the save tool, as the native example tests prepare theirs."""
    folder = tempfile.mkdtemp(prefix="jb-prepared-")
    try:
        same_as_native.prepare(tool, folder, keys)
        page = browser.new_page()
        same_as_native.put_save(page, server, folder)
    finally:
        shutil.rmtree(folder, ignore_errors=True)
    page.navigate(server.url)
    game = Game(page)
    game.started()
    return game


def room_photo(browser, server, tool):
    game = start_on(browser, server, tool, SHOP_SAVE)
    play_script(game, os.path.join(EXAMPLES, "room-photo.script"))
    posts = game.page.wait_for("Module.jbPosts.length && Module.jbPosts", 20, "the post to be offered")
    check(len(posts) == 1 and posts[0]["bytes"] > 1000 and posts[0]["head"] == [0xFF, 0xD8, 0xFF]
          and posts[0]["text"] and posts[0]["via"] in ("share", "download"),
          "the room photo was not offered as a JPEG with its text: %r" % posts)
    game.page.wait_for("Module.jbSaveCount > 0 && !Module.jbSaving", 20, "the reward to be stored")
    money = game.save().get("AmountMoney")
    check(money == 1200, "the photo's reward is not in the save: AmountMoney %r, not 1200" % money)
    return posts[0]["via"]


def page_settings(page):
    """The settings as the page's storage holds them (desktop.json beside the save), or None."""
    text = page.evaluate("(function(){try {return FS.readFile('/save/desktop.json', {encoding: 'utf8'});}"
                         " catch (e) {return null;}})()")
    return json.loads(text) if text is not None else None


# What a trip to the background stores: the room's clocks and its view. The language switch
# rebuilds the showing screen by that same trip, so these may move; nothing else may.
CLOCK_KEYS = re.compile(r"^(busutimer|babatimer|saveTime)\d+$|^(gametimer|myScale|myPositonX|myPositionY)$")


def progress_changed(before, after):
    return [k for k in same_as_native.differing_keys(before, after) if not CLOCK_KEYS.match(k)]


def settings_panel(browser, server, tool):
    """The settings panel by touch in the room: the music's slider dragged down and the language
    switched to English, which must not touch the save; after a reload the page is in English with
    the music as it was left. Then a damaged settings entry planted in the page's storage: the
    defaults, and one warning that names it."""
    game = start_on(browser, server, tool, SHOP_SAVE)
    page = game.page
    game.tap("关闭", by_text=True)
    game.wait_shown("bg_header_yellow.png")
    game.tap("settings.png")
    # Two knobs: the music's lies a row above the sound's, the one found by its picture.
    sound_x, sound_y = game.wait_shown("slider_knob.png")
    scale = page.evaluate("document.getElementById('canvas').getBoundingClientRect().height") / 568.0
    music_y = sound_y - 50 * scale
    loud = audio(game)["music"]
    page.drag(sound_x, music_y, sound_x - 60 * scale, music_y)
    page.wait_for("!Module.jbSaving", 20, "the settings to be stored")
    page.pump(0.3)
    chosen = page_settings(page)
    check(chosen and 0.05 < chosen.get("musicVolume", 1) < 0.9,
          "the music's slider dragged left left the stored settings at %r" % chosen)
    quiet = audio(game)["music"]
    check(0 < quiet < loud, "the dragged slider did not reach the mixer: music at %d, %d before" % (quiet, loud))
    game.stored()
    before = game.save()
    game.tap("English", by_text=True)
    game.wait_shown("Settings", by_text=True)
    page.wait_for("!Module.jbSaving", 20, "the settings to be stored")
    page.pump(0.3)
    check(page_settings(page).get("language") == "en", "the language chosen is not stored: %r" % page_settings(page))
    changed = progress_changed(before, game.save())
    check(not changed, "switching the language changed the save in: %s" % changed[:10])

    page.reload()
    game.started()
    game.tap("Close", by_text=True)
    game.wait_shown("bg_header_yellow.png")
    game.tap("settings.png")
    # A Chinese game finds none of these: a script's English text is looked for as it is.
    for label in ("Settings", "Music", "Sound", "Language"):
        game.wait_shown(label, by_text=True)
    kept = page_settings(page)
    check(kept.get("language") == "en" and kept.get("musicVolume") == chosen["musicVolume"],
          "after the reload the settings are %r, not English with the music at %r" % (kept, chosen["musicVolume"]))
    check(audio(game)["music"] == quiet, "the reloaded page's mixer plays the music at %d, not %d" % (audio(game)["music"], quiet))
    check(not progress_changed(before, game.save()), "the reload changed the save")

    # A damaged entry where desktop.json is kept: the rest of the save as it was.
    files = dict(page.evaluate("Module.jbSaveFiles()"))
    files["desktop.json"] = base64.b64encode(b'{"language": "en", "musicVol').decode()
    page.navigate(server.url + "&inspect")
    page.wait_for("window.jarbloomInspect", 60, "the save to load")
    page.evaluate("Module.jbPutSaveFiles(%s)" % json.dumps(files))
    page.console.clear()
    page.navigate(server.url)
    game.started()
    game.wait_shown("关闭", by_text=True)
    check(game.locate("Close", by_text=True) is None, "a damaged settings entry kept the page in English")
    game.tap("关闭", by_text=True)
    game.wait_shown("bg_header_yellow.png")
    page.pump(0.3)
    warnings = [line for line in page.console if "desktop.json" in line]
    check(len(warnings) == 1 and "default" in warnings[0],
          "a damaged settings entry did not give one warning naming it: %r" % warnings)
    print("browser-test: the damaged settings entry: %s" % warnings[0])
    sound = audio(game)
    check(sound["music"] == loud and not sound["muted"],
          "a damaged settings entry did not give the default volume: %r" % sound)
    check(not progress_changed(before, game.save()), "a damaged settings entry changed the save")


def killed(browser, profile, server):
    """Kills the browser at once, then opens the profile's save in a new one (?inspect: the game
    not started); returns the new browser and the save as the killed one left it."""
    browser.kill()
    browser = cdp.Browser(profile=profile)
    page = browser.new_page()
    page.navigate(server.url + "&inspect")
    page.wait_for("window.jarbloomInspect", 60, "the save to load")
    return browser, Game(page).save()


def shop_purchase(server, tool, profile):
    """The shop's example script by touch on its prepared save: the purchase is stored at its
    commit, so it is there when the browser is killed right after, and after a reload."""
    browser = cdp.Browser(profile=profile)
    try:
        game = start_on(browser, server, tool, SHOP_SAVE)
        play_script(game, os.path.join(EXAMPLES, "shop-purchase.script"))
        game.stored()
        for moment in ("after the purchase", "after the browser was killed", "after a reload"):
            save = game.save()
            check((save.get("AmountMoney"), save.get("amountItem1")) == (800, 5),
                  "%s the save holds money %r and can openers %r, not 800 and 5"
                  % (moment, save.get("AmountMoney"), save.get("amountItem1")))
            if moment == "after the purchase":
                browser.kill()
                browser = cdp.Browser(profile=profile)
                game = Game(browser.new_page())
                game.page.navigate(server.url)
            else:
                game.page.reload()
            game.started()
    finally:
        browser.close()


def new_player(browser, server, native, folder):
    """The whole new-player script against the native run: the save, and the pictures of the town,
    the room and the workshop at the same moments."""
    script = os.path.join(EXAMPLES, "new-player.script")
    line = same_as_native.line_of
    welcome = line(script, "expect-picture img_welcome.png")
    moments = {
        welcome: "room-welcome",
        line(script, "expect-text 点击街上走着的女性，获得美丽女性的基因吧。"): "town-tutorial",
        line(script, "expect-picture tubo0.png"): "workshop-stirring",
        line(script, "expect-picture homemenu0.png", after=welcome): "room-end",
    }
    try:
        return same_as_native.new_player(browser, server, native, read_store, folder, moments)
    except (same_as_native.Mismatch, stepped_script.ScriptError) as e:
        raise Failure(str(e))


def mid_stirring_kill(server, tool, profile, folder):
    """The workshop's can half stirred when the browser is killed: nothing is made and nothing
    paid, the save is as it was when the stirring began; the whole stirring, killed right after
    the can is made, leaves the can and its price paid, all of it."""
    script = os.path.join(EXAMPLES, "make-a-can.script")
    prepared = os.path.join(folder, "make-a-can-save")
    same_as_native.prepare(tool, prepared, MAKE_A_CAN_SAVE)
    stir = same_as_native.line_of(script, "down 160 344")
    browser = cdp.Browser(profile=profile)
    try:
        page = same_as_native.open_stepped(browser, server, prepared)
        player = stepped_script.SteppedPage(page)
        player.play(script, stop_before=stir)
        before = same_as_native.page_save(page, read_store)
        check(not before.get("amountCan1"), "a can is stored before the stirring: %r" % before.get("amountCan1"))
        # Half the rubbing, 60 of the 126 moves: the can has turned ten times (tubo1 again) but is
        # not made.
        with open(script, encoding="utf-8") as f:
            moves = [n for n, text in enumerate(f.read().splitlines(), 1) if text.startswith("move ")]
        player.play(script, start_at=stir, stop_before=moves[60])
        check(player.located("tubo1.png", False) and player.located("做好了！", True) is None,
              "60 moves of the stirring did not leave a turned, unmade can")
        browser, after = killed(browser, profile, server)
        changed = same_as_native.differing_keys(before, after)
        check(not changed, "killed in the middle of the stirring, the save differs from the one before it in: %s"
              % "; ".join("%s %r then %r" % (k, before.get(k), after.get(k)) for k in changed[:10]))
        # Again, to the can made: killed right after its commit, the can and its price are there.
        browser.close()
        browser = cdp.Browser(profile=profile)
        page = same_as_native.open_stepped(browser, server)
        player = stepped_script.SteppedPage(page)
        player.play(script, stop_before=same_as_native.line_of(script, "expect-text 罐头可以卖掉！"))
        made = same_as_native.page_save(page, read_store)
        browser, after = killed(browser, profile, server)
        for save, moment in ((made, "when the can was made"), (after, "after the kill")):
            got = tuple(save.get(k) for k in ("amountCan1", "AmountMoney", "amountGene1"))
            check(got == (1, 700, 0), "%s the save holds cans, money and genes %r, not (1, 700, 0)" % (moment, got))
    finally:
        browser.close()


def compare_with_native(game, native, folder):
    """The story's first moment in the page against the native headless runner's picture of it."""
    from PIL import Image
    game.page.evaluate("Module._jb_web_hold(1)")
    game.page.pump(0.3)  # the last frame presented
    seconds = game.page.evaluate("Module._jb_web_game_seconds()")
    rect = game.page.evaluate("(function(){var r = document.getElementById('canvas').getBoundingClientRect();"
                              "return {x: r.left, y: r.top, width: r.width, height: r.height};})()")
    web_shot = os.path.join(folder, "story-web.png")
    game.page.screenshot(web_shot, clip=rect)
    web = Image.open(web_shot).convert("RGB")
    native_shot = os.path.join(folder, "story-native.png")
    save = os.path.join(folder, "native-save")
    subprocess.run([native, "--headless", "--size", "%dx%d" % web.size, "--save-dir", save,
                    "--seconds", "%.4f" % seconds, "--screenshot", native_shot], check=True,
                   env=dict(os.environ, SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL)
    game.page.evaluate("Module._jb_web_hold(0)")
    try:
        return same_as_native.check_picture(web_shot, native_shot, "story")
    except same_as_native.Mismatch as e:
        raise Failure(str(e))


def audio(game):
    """The page's sound: its AudioContext's state and the mixer's (Module._jb_web_audio)."""
    context, mixer = game.page.evaluate(
        "(function(){var c = Module.SDL2 && Module.SDL2.audioContext;"
        "return [c ? c.state : 'none', Module.ccall('jb_web_audio', 'string', [], [])];})()")
    device, playing, music, effects, muted, played = (int(v) for v in mixer.split())
    return {"context": context, "device": device, "playing": playing, "music": music, "effects": effects,
            "muted": muted, "played": played}


def check_audio_waits_for_a_touch(game):
    sound = audio(game)
    check(sound["device"] and sound["context"] == "suspended",
          "before any touch the page's sound is not a device waiting for the player: %r" % sound)


def check_audio_follows_mute(game):
    """After the first touch the sound runs, with music; the mute key silences music and effects
    in the mixer, and a second press brings back the volumes they had."""
    game.page.wait_for("Module.SDL2.audioContext.state === 'running'", 10, "the sound to start with the first touch")
    sound = audio(game)
    check(sound["playing"] and sound["music"] > 0 and sound["effects"] > 0 and not sound["muted"],
          "after the first touch no music plays, or plays silent: %r" % sound)
    def pressed_mute(muting):
        game.page.key("m", "KeyM", 77)
        # The key waits in the queue while a commit is being stored.
        end = time.time() + 10
        while audio(game)["muted"] != muting and time.time() < end:
            game.page.pump(0.05)
        return audio(game)

    muted = pressed_mute(True)
    check(muted["muted"] and muted["music"] == 0 and muted["effects"] == 0 and muted["playing"],
          "the mute key did not silence the mixer (the music going on): %r" % muted)
    back = pressed_mute(False)
    check(not back["muted"] and (back["music"], back["effects"]) == (sound["music"], sound["effects"]),
          "the second press did not bring the sound back as it was: %r, before the mute %r" % (back, sound))


def first_launch(game, native=None, folder=None):
    game.started()
    for picture in ("op_01.png", "messege_bg.png", "skip.png"):
        game.wait_shown(picture)
    if native:
        # The story's picture stands alone for its first two seconds: the same in both builds.
        game.run_frames(30)
        difference = compare_with_native(game, native, folder)
        print("browser-test: the story matches the native runner's (mean difference %s)"
              % " ".join("%.1f" % d for d in difference))
    check_audio_waits_for_a_touch(game)
    game.tap("skip.png")
    check_audio_follows_mute(game)
    # The launch advert's stand-in covers the room until it is closed.
    game.tap("关闭", by_text=True)
    for picture in ROOM + ["img_welcome.png"]:
        game.wait_shown(picture)
    check(game.locate("op_01.png") is None, "the story still shows in the room")
    game.stored()
    save = game.save()
    check(save.get("endstory") == 1, "the save does not hold the story as seen: endstory=%r" % save.get("endstory"))
    check(save.get("appfirst") == 0, "the first run's seeding is not in the save: appfirst=%r" % save.get("appfirst"))
    return save


def check_compressed(page):
    """The game's program and its fonts came gzipped (the server's copies made at build time)."""
    sizes = page.evaluate("performance.getEntriesByType('resource').filter(function (e) {"
                          "return /jarbloom\\.(wasm|js)$|\\.ttf$/.test(e.name); }).map(function (e) {"
                          "return [e.name.split('/').pop(), e.encodedBodySize, e.decodedBodySize]; })")
    names = sorted(name for name, _, _ in sizes)
    check(names.count("jarbloom.js") == 1 and names.count("jarbloom.wasm") == 1 and len(set(names)) == len(names)
          and any(name.endswith(".ttf") for name in names),
          "the page did not fetch its program and a font, each once: %r" % names)
    for name, sent, read in sizes:
        check(0 < sent < read * 0.9, "%s came uncompressed: %d bytes sent for %d" % (name, sent, read))


def later_launch(game, before):
    game.started()
    # The story is not shown again: the room comes (behind the launch advert).
    game.tap("关闭", by_text=True)
    for picture in ROOM:
        game.wait_shown(picture)
    check(game.locate("op_01.png") is None and game.locate("skip.png") is None, "the story showed again after a reload")
    after = game.save()
    for key in ("endstory", "appfirst", "girlsname1", "needmoney1"):
        check(after.get(key) == before.get(key), "%s was %r before the reload, %r after" % (key, before.get(key), after.get(key)))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("site")
    parser.add_argument("--shots", help="folder for the screenshots")
    parser.add_argument("--native", help="the native jarbloom: the story is compared with its picture")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.site, "jarbloom.wasm")):
        print("browser-test: %s has no jarbloom.wasm (build with scripts/web.sh --build-only)" % args.site)
        return 1
    if not os.path.exists("/usr/bin/chromium"):
        print("browser-test: skipped, no /usr/bin/chromium (scripts/web-packages.txt)")
        return 77
    server = Server(args.site)
    profile = tempfile.mkdtemp(prefix="jb-profile-")
    work = tempfile.mkdtemp(prefix="jb-browser-test-")
    browser = None
    try:
        try:
            browser = cdp.Browser(profile=profile)
        except cdp.BrowserError as e:
            print("browser-test: skipped, %s" % e)
            return 77
        page = browser.new_page()
        page.navigate(server.url)
        game = Game(page)
        save = first_launch(game, args.native, args.shots or work)
        check_compressed(page)
        print("browser-test: the sound waited for the first touch and followed the mute; "
              "the program and its fonts came gzipped")
        if args.shots:
            os.makedirs(args.shots, exist_ok=True)
            page.screenshot(os.path.join(args.shots, "room.png"))
        print("browser-test: first launch played, the save holds %d keys" % len(save))

        page.reload()
        later_launch(game, save)
        print("browser-test: the reload kept the save and went to the room")

        # A second tab on the same save is refused, and says so.
        second = browser.new_page()
        second.navigate(server.url)
        second.wait_for("!document.getElementById('jarbloom-message').hidden && "
                        "document.getElementById('jarbloom-message').textContent.indexOf('另一个标签页') >= 0",
                        30, "the second tab's refusal")
        second.pump(1)
        check(not second.evaluate("!!window.jarbloomStarted"), "a second tab started the game on the same save")
        second.close_tab()
        print("browser-test: a second tab was refused")

        # Killed right after a commit: the next browser finds the save as the commit left it.
        game.run_frames(10)
        # The page hidden (the phone's home screen): the background steps commit the clocks.
        game.stored()
        commits = page.evaluate("Module.jbSaveCount")
        page.evaluate("Object.defineProperty(document, 'hidden', {configurable: true, get: function () { return true; }});"
                      "document.dispatchEvent(new Event('visibilitychange'))")
        page.wait_for("Module.jbSaveCount > %d && !Module.jbSaving" % commits, 20, "the background steps' commit")
        before = game.save()
        check(before.get("gametimer") is not None, "going to the background stored no gametimer")
        browser, after = killed(browser, profile, server)
        changed = sorted(k for k in set(before) | set(after) if before.get(k) != after.get(k))
        check(not changed, "the save after the kill differs from the last commit in %d keys: %s"
              % (len(changed), changed[:10]))
        print("browser-test: the save survived the browser being killed")

        # No storage (a private window that refuses IndexedDB): the game plays and says that
        # progress will not be kept.
        browser.close()
        browser = cdp.Browser()
        page = browser.new_page()
        page.call("Page.addScriptToEvaluateOnNewDocument", source=(
            "IDBFactory.prototype.open = function () { throw new DOMException('refused', 'SecurityError'); };"))
        page.navigate(server.url)
        game = Game(page)
        game.started()
        notice = page.evaluate("(function(){var n = document.getElementById('jarbloom-notice');"
                               "return n.hidden ? '' : n.textContent;})()")
        check(notice and "不会被保存" in notice, "without storage the page says nothing: %r" % notice)
        if args.shots:
            page.screenshot(os.path.join(args.shots, "no-storage.png"))
        game.tap("skip.png")
        game.tap("关闭", by_text=True)
        game.wait_shown("room1.png")
        check(game.save().get("endstory") == 1, "without storage the game does not keep its save in memory")
        print("browser-test: without storage the game plays and says progress will not be kept")

        if args.native:
            tool = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(args.native))), "tools", "jarbloom-tool")
            browser.close()
            browser = cdp.Browser()
            keys, differences = new_player(browser, server, args.native, args.shots or work)
            print("browser-test: the whole new-player script played by touch left the native run's save (%d keys); "
                  "its pictures match the native runner's (mean difference %s)"
                  % (keys, ", ".join("%s %.1f" % (name, max(d)) for name, d in sorted(differences.items()))))
            browser.close()
            shop_purchase(server, tool, tempfile.mkdtemp(prefix="jb-profile-", dir=work))
            print("browser-test: the shop's example script bought two can openers, kept after a kill and a reload")
            mid_stirring_kill(server, tool, tempfile.mkdtemp(prefix="jb-profile-", dir=work), work)
            print("browser-test: killed in the middle of a stirring nothing was made; right after the making, "
                  "all of it was kept")
            browser = cdp.Browser()
            settings_panel(browser, server, tool)
            print("browser-test: the settings panel by touch: English and the music's volume kept after a reload, "
                  "the save untouched; a damaged settings entry gave the defaults with one warning")
            browser.close()
            browser = cdp.Browser()
            browser = cdp.Browser()
            via = room_photo(browser, server, tool)
            print("browser-test: the room photo's post was offered (%s) and paid its reward" % via)

        # A desktop browser: a landscape window, the mouse as the finger.
        browser.close()
        browser = cdp.Browser()
        page = browser.new_page(width=1280, height=800, scale=1, touch=False)
        # A test's clock that cannot be read stops the game before it starts, and says so.
        page.navigate(server.url + "&clock=soon")
        page.wait_for("document.getElementById('jarbloom-message').textContent.indexOf('游戏无法启动 (2)') >= 0",
                      30, "the refusal of ?clock=soon")
        check(any("--clock" in line for line in page.console), "the refused ?clock is not named: %s" % page.console[-5:])
        print("browser-test: a ?clock that cannot be read stopped the game and said so")
        page.navigate(server.url)
        game = Game(page)
        game.started()
        left, width = page.evaluate("(function(){var r = document.getElementById('canvas').getBoundingClientRect();"
                                    "return [r.left, r.width];})()")
        check(abs(width / 800 - 320 / 568) < 0.01 and abs(left - (1280 - width) / 2) < 1,
              "the canvas does not keep the game's shape in the middle of a wide page: %.0f wide at %.0f" % (width, left))
        page.click(*game.wait_shown("skip.png"))
        game.wait_shown("关闭", by_text=True)
        print("browser-test: on a desktop page the mouse plays")

        # Installed for offline play: after a first visit the page starts with its server gone.
        browser.close()
        browser = cdp.Browser()
        offline_server = Server(args.site)
        try:
            page = browser.new_page()
            page.navigate(offline_server.url.replace("?no-offline", ""))
            game = Game(page)
            game.started()
            files = page.evaluate("fetch('content/manifest.json').then(function (r) { return r.json(); })"
                                  ".then(function (m) { return Object.keys(m.files).length; })")
            page.wait_for("caches.open('jarbloom-v1').then(function (c) { return c.keys(); })"
                          ".then(function (k) { return k.length > %d; })" % files, 120, "the offline copy")
        finally:
            offline_server.close()
        page.reload()
        game.started()
        game.tap("skip.png")
        game.tap("关闭", by_text=True)
        game.wait_shown("room1.png")
        print("browser-test: without its server the page started from its offline copy")
        return 0
    except (Failure, cdp.BrowserError, same_as_native.Mismatch, stepped_script.ScriptError) as e:
        print("browser-test: FAILED: %s" % e)
        return 1
    finally:
        if browser:
            browser.close()
        server.close()
        shutil.rmtree(profile, ignore_errors=True)
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
