"""The page against the native headless runner: the same script, clock and seed in both builds.

A script is played by touch in a ?stepped page (stepped_script.py) and by the native runner from
the same save; the two saves must then agree key by key, and the page's pictures of chosen
moments must match the runner's pictures of the very same moments (a script cut at that line, with
a screenshot in its place)."""
import base64
import json
import os
import shutil
import sqlite3
import subprocess

import stepped_script

CLOCK, SEED = 1768467600, 1
HERE = os.path.dirname(os.path.abspath(__file__))
EXAMPLES = os.path.join(HERE, "..", "..", "examples")
# Scaling and the two renderers' filtering differ by a few levels a channel on average; a missing
# or misplaced picture, a dialog in another state or swapped colours, by tens.
PICTURE_TOLERANCE = 8


class Mismatch(Exception):
    pass


def read_store(folder):
    db = sqlite3.connect(os.path.join(folder, "save.db"))
    try:
        return {key: value for key, value in db.execute("SELECT key, value FROM kv")}
    finally:
        db.close()


def save_files(folder):
    """The save folder's store as the page takes it (base64 by name)."""
    files = {}
    for name in os.listdir(folder):
        if name.startswith("save.db") and os.path.isfile(os.path.join(folder, name)):
            with open(os.path.join(folder, name), "rb") as f:
                files[name] = base64.b64encode(f.read()).decode()
    return files


def prepare(tool, folder, keys):
    os.makedirs(folder, exist_ok=True)
    for kv in keys:
        subprocess.run([tool, "save", "set", folder] + kv.split(), check=True, stdout=subprocess.DEVNULL)


def native_run(native, save, script, screenshot=None):
    """The runner plays `script` on the save folder `save` (made empty when missing)."""
    os.makedirs(save, exist_ok=True)
    command = [native, "--headless", "--save-dir", save, "--clock", str(CLOCK), "--seed", str(SEED), "--script", script]
    result = subprocess.run(command, env=dict(os.environ, SDL_AUDIODRIVER="dummy"), stdout=subprocess.DEVNULL,
                            stderr=subprocess.PIPE, text=True)
    if result.returncode != 0:
        raise Mismatch("the native run of %s failed (%d): %s" % (os.path.basename(script), result.returncode,
                                                                result.stderr.strip()[-400:]))


def cut_script(script, line, picture, folder):
    """The script's lines before `line`, then a screenshot: the native picture of that moment."""
    with open(script, encoding="utf-8") as f:
        lines = f.read().splitlines()[:line - 1]
    path = os.path.join(folder, "cut-%d.script" % line)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines + ["screenshot " + picture]) + "\n")
    return path


def picture_difference(web_path, native_path):
    """Mean difference a channel (0..255) of two pictures, the native one scaled to the page's."""
    from PIL import Image, ImageChops, ImageStat
    web = Image.open(web_path).convert("RGB")
    native = Image.open(native_path).convert("RGB")
    if native.size != web.size:
        native = native.resize(web.size, Image.BILINEAR)
    return ImageStat.Stat(ImageChops.difference(web, native)).mean


def check_picture(web_path, native_path, what):
    difference = picture_difference(web_path, native_path)
    if max(difference) >= PICTURE_TOLERANCE:
        raise Mismatch("the page's %s differs from the native runner's: mean difference %s a channel (%s, %s)"
                       % (what, " ".join("%.1f" % d for d in difference), web_path, native_path))
    return difference


def differing_keys(page_save, native_save):
    return sorted(k for k in set(page_save) | set(native_save) if page_save.get(k) != native_save.get(k))


def put_save(page, server, folder):
    """The page's save replaced by the save folder's store (the page left on ?inspect)."""
    page.navigate(server.url + "&inspect")
    page.wait_for("window.jarbloomInspect", 60, "the save to load")
    page.evaluate("Module.jbPutSaveFiles(%s)" % json.dumps(save_files(folder)))


def stepped_url(server):
    return server.url + "&clock=%d&seed=%d&stepped" % (CLOCK, SEED)


def open_stepped(browser, server, save_folder=None):
    """A phone-sized ?stepped page (320 x 568 at twice the pixels: the runner's 640 x 1136 frame,
    one CSS pixel a design unit, so a touch lands on the very point the script names), on the
    save in `save_folder` when given, else on whatever save the profile holds."""
    page = browser.new_page(width=320, height=568, scale=2)
    if save_folder:
        put_save(page, server, save_folder)
    page.navigate(stepped_url(server))
    page.wait_for("window.jarbloomStarted", 60, "the game to start")
    return page


def page_save(page, read_files):
    page.wait_for("!Module.jbSaving", 30, "the save to be stored")
    return read_files(page.evaluate("Module.jbSaveFiles()"))


def new_player(browser, server, native, read_files, folder, moments):
    """The whole new-player script, by touch in the page and natively, from an empty save: the
    saves agree key by key, and the page's pictures at the lines of `moments` ({line: name}) match
    the runner's. Returns (keys compared, {name: difference})."""
    script = os.path.join(EXAMPLES, "new-player.script")
    page = open_stepped(browser, server)
    shots = {}

    def on_line(number, command):
        if number in moments:
            path = os.path.join(folder, "%s-web.png" % moments[number])
            page.evaluate("Module._jb_web_draw_complete()")
            page.screenshot(path, clip={"x": 0, "y": 0, "width": 320, "height": 568})
            shots[number] = path

    player = stepped_script.SteppedPage(page, on_line)
    player.play(script)
    # The native run ends with the background steps, as the window closing; the tab closing is
    # the page's going to the background.
    page.wait_for("!Module.jbSaving", 30, "the save to be stored")
    player.visibility(True)
    web = page_save(page, read_files)

    native_save = os.path.join(folder, "native-new-player")
    shutil.rmtree(native_save, ignore_errors=True)
    native_run(native, native_save, script)
    theirs = read_store(native_save)
    changed = differing_keys(web, theirs)
    if changed:
        raise Mismatch("the new player's save in the page differs from the native run's in %d of %d keys: %s"
                       % (len(changed), len(theirs), "; ".join("%s page %r native %r" % (k, web.get(k), theirs.get(k))
                                                              for k in changed[:12])))
    differences = {}
    for number, name in sorted(moments.items()):
        if number not in shots:
            raise Mismatch("the page's script never reached line %d (%s)" % (number, name))
        save = os.path.join(folder, "native-%s" % name)
        shutil.rmtree(save, ignore_errors=True)
        picture = os.path.join(folder, "%s-native.png" % name)
        native_run(native, save, cut_script(script, number + 1, picture, folder))
        differences[name] = check_picture(shots[number], picture, name)
    return len(theirs), differences


def line_of(script, text, after=0):
    """The number of the first line past `after` that reads `text`."""
    with open(script, encoding="utf-8") as f:
        for number, line in enumerate(f.read().splitlines(), 1):
            if number > after and line.strip() == text:
                return number
    raise Mismatch("%s has no line %r" % (os.path.basename(script), text))
