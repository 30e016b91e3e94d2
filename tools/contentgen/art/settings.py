"""The settings panel: the gear that opens it, its frame, its sliders and its blank choice buttons
(their words are labels drawn by the game, in the player's language)."""
import math

from kit import Pic, C, WHITE, light, dark, circle_pts
from ui import LILAC, PINK, GREY, YELLOW, panel, round_button, popup_bg, variants


def _gear(p, c, col):
    """A cog: teeth around a ring, a hole in the middle."""
    teeth = 8
    outer, inner, hole = c * 0.62, c * 0.46, c * 0.2
    pts = []
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4) - 90 + 360 / (teeth * 8))
        r = outer if (i % 4) in (1, 2) else inner
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    p.poly(pts, fill=WHITE, line=dark(col, 0.45), lw=1.1)
    p.ellipse(c, c, hole, hole, fill=light(col, 0.2), line=dark(col, 0.45), lw=1.0)


def gear_button():
    return round_button(34, LILAC, lambda p, c: _gear(p, c, LILAC))


def slider_bar(w, h, col, filled):
    p = Pic(w, h, ss=3)
    r = h / 2
    if filled:
        p.rect(0.5, 0.5, w - 0.5, h - 0.5, fill=col, line=dark(col, 0.35), lw=1.0, r=r)
        g = p.mask()
        g.rect(r, 1.5, w - r, h * 0.45, fill=140, r=h * 0.2)
        p.fill_mask(g, (255, 255, 255, 255))
    else:
        p.rect(0.5, 0.5, w - 0.5, h - 0.5, fill=light(GREY, 0.55), line=dark(GREY, 0.3), lw=1.0, r=r)
    return p.result()


def slider_knob(d):
    p = Pic(d, d, ss=3)
    c = d / 2
    p.ellipse(c, c + 1, c - 1, c - 1.5, fill=dark(PINK, 0.45))
    p.ellipse(c, c, c - 1.2, c - 1.8, fill=WHITE, line=dark(PINK, 0.35), lw=1.4)
    p.ellipse(c, c, c * 0.35, c * 0.35, fill=PINK)
    return p.result()


def choice(w, h, col):
    p = Pic(w, h, ss=3)
    panel(p, 1, 1, w - 1, h - 1, col, r=h * 0.4)
    return p.result()


def job_settings():
    out = {}
    out.update(variants("settings.png", gear_button(), "settings_tap.png"))
    out["popupbg_settings.png"] = popup_bg(280, 400, LILAC)
    out["slider_bar.png"] = slider_bar(132, 10, PINK, False)
    out["slider_fill.png"] = slider_bar(132, 10, PINK, True)
    out["slider_knob.png"] = slider_knob(24)
    out.update(variants("choice_on.png", choice(64, 32, PINK), "choice_on_tap.png"))
    out.update(variants("choice_off.png", choice(64, 32, C("#d8d4e0")), "choice_off_tap.png"))
    out.update(variants("button_wide.png", choice(150, 36, YELLOW), "button_wide_tap.png"))
    return out


def jobs():
    return [("settings", job_settings, ())]


def names():
    return ["settings.png", "settings_tap.png", "popupbg_settings.png", "slider_bar.png", "slider_fill.png",
            "slider_knob.png", "choice_on.png", "choice_on_tap.png", "choice_off.png", "choice_off_tap.png",
            "button_wide.png", "button_wide_tap.png"]
