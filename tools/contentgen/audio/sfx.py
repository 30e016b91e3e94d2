"""Sound effects and the girls' voice lines."""
import math

from instruments import DRUMS, INSTRUMENTS
from synth import (SR, echo, envelope, highpass, lowpass, midi, mix, noise, normalise, osc,
                   osc_contour, rng_for, samples, shaped)


def _buf(seconds):
    return [0.0] * samples(seconds)


def _at(t):
    return int(round(t * SR))


def _note(inst, note, dur, vel=1.0):
    return INSTRUMENTS[inst](midi(note), dur, vel)


# ------------------------------------------------------------------ interface sounds

def select():
    out = _buf(0.16)
    for t, f in ((0.0, 1175.0), (0.045, 1568.0)):
        n = samples(0.09)
        mix(out, _at(t), shaped(osc(f, n, "soft"), envelope(n, 0.002, 0.03, 0.015)))
    return normalise(out, 0.5)


def cancel():
    out = _buf(0.32)
    for t, f, ln in ((0.0, 392.0, 0.1), (0.11, 311.0, 0.2)):
        n = samples(ln)
        mix(out, _at(t), shaped(osc(f, n, "square", glide_to=f * 0.97),
                                envelope(n, 0.004, ln * 0.7, 0.03, floor=0.3)))
    return normalise(lowpass(out, 2500), 0.45)


def confirm():
    """The shop's trade button: a bright register chime."""
    rng = rng_for("confirm")
    out = _buf(0.7)
    n = samples(0.05)
    mix(out, 0, shaped(highpass(noise(n, rng), 3000), envelope(n, 0.001, 0.012, 0.01), 0.4))
    for t, f in ((0.02, 1319.0), (0.1, 1760.0)):
        mix(out, _at(t), INSTRUMENTS["bell"](f, 0.3, 0.8))
    return normalise(out, 0.5)


# ------------------------------------------------------------------ room and workshop

def growup():
    out = _buf(3.2)
    for i, nt in enumerate((72, 76, 79, 84, 88, 91, 96)):
        mix(out, _at(0.12 * i), _note("bell", nt, 0.4, 0.7))
    for nt in (60, 64, 67, 72):
        mix(out, 0, _note("pad", nt, 2.6, 0.5))
    n = samples(2.6)
    shimmer = osc(2093.0, n, "sine", vibrato=(0.02, 9.0))
    trem = [0.5 + 0.5 * math.sin(2 * math.pi * 11.0 * i / SR) for i in range(n)]
    env = envelope(n, 1.2, None, 1.0)
    mix(out, _at(0.4), shaped(shimmer, list(map(lambda a, b: a * b, trem, env)), 0.12))
    return normalise(echo(out, 0.18, 0.25), 0.55)


def level2():
    """The can opens: a pop and a little chime."""
    rng = rng_for("level2")
    out = _buf(1.0)
    n = samples(0.08)
    mix(out, 0, shaped(osc(700.0, n, "sine", glide_to=180.0), envelope(n, 0.001, 0.03, 0.01)))
    mix(out, 0, shaped(lowpass(noise(n, rng), 2500), envelope(n, 0.001, 0.015, 0.01), 0.5))
    mix(out, _at(0.12), _note("music_box", 88, 0.2, 0.8))
    mix(out, _at(0.24), _note("music_box", 93, 0.3, 0.8))
    return normalise(out, 0.5)


def level3():
    """A baby appears: a two-second lullaby figure that also loops while the video offer waits."""
    out = _buf(2.0)
    for i, nt in enumerate((84, 88, 91, 88, 86, 89, 93, 89)):
        mix(out, _at(0.25 * i), _note("music_box", nt, 0.25, 0.8 if i % 2 == 0 else 0.6), loop=True)
    return normalise(echo(out, 0.375, 0.2, loop=True), 0.45)


def level4():
    """The girl is complete: a short fanfare, played once as music."""
    rng = rng_for("level4")
    out = _buf(4.6)
    beat = 0.15
    for i, nt in enumerate((67, 67, 67)):
        mix(out, _at(i * beat), _note("reed", nt, beat * 0.8, 0.7))
    t = 3 * beat
    for nt in (60, 64, 67, 72):
        mix(out, _at(t), _note("reed", nt, 1.1, 0.55))
    t2 = t + 1.2
    for nt in (62, 65, 69, 74):
        mix(out, _at(t2), _note("reed", nt, 0.35, 0.5))
    t3 = t2 + 0.45
    for nt in (64, 67, 72, 76):
        mix(out, _at(t3), _note("reed", nt, 1.8, 0.6))
        mix(out, _at(t3), _note("pad", nt - 12, 2.2, 0.5))
    for i, nt in enumerate((84, 88, 91, 96)):
        mix(out, _at(t3 + 0.08 * i), _note("bell", nt, 0.5, 0.5))
    for i in range(12):
        mix(out, _at(t3 - 0.45 + i * 0.0375), DRUMS["snare"](0.2 + 0.03 * i, rng))
    mix(out, _at(t3), DRUMS["kick"](0.8, rng))
    return normalise(echo(out, 0.2, 0.2), 0.55)


def createcan():
    rng = rng_for("createcan")
    out = _buf(1.8)
    for nt in (67, 71, 74):
        mix(out, 0, _note("pluck", nt, 0.12, 0.7))
    for nt in (72, 76, 79, 84):
        mix(out, _at(0.16), _note("bell", nt, 0.8, 0.6))
    penta = [0, 2, 4, 7, 9]
    for i in range(8):
        nt = 96 + penta[rng.randrange(5)] + 12 * rng.randrange(0, 1)
        mix(out, _at(0.3 + 0.07 * i), _note("music_box", nt, 0.1, 0.35))
    return normalise(echo(out, 0.15, 0.2), 0.55)


def shake():
    """One shake of the can being stirred: a rattle and a clink."""
    rng = rng_for("shake")
    out = _buf(0.3)
    for t in (0.0, 0.05, 0.1, 0.16):
        n = samples(0.04)
        burst = lowpass(highpass(noise(n, rng), 1200), 5000)
        mix(out, _at(t), shaped(burst, envelope(n, 0.002, 0.012, 0.01), 0.8))
    for t, f in ((0.03, 2637.0), (0.13, 3136.0)):
        n = samples(0.1)
        mix(out, _at(t), shaped(osc(f, n, "sine"), envelope(n, 0.001, 0.025, 0.02), 0.3))
    return normalise(out, 0.45)


# ------------------------------------------------------------------ town

def himei():
    """A caught woman's startled little cry: a quick rise and a wavering fall."""
    rng = rng_for("himei")
    out = _buf(0.55)
    a, b = samples(0.1), samples(0.34)
    up = [820.0 * (1480.0 / 820.0) ** (i / a) for i in range(a)]
    down = [1480.0 * (980.0 / 1480.0) ** (i / b) * (1.0 + 0.025 * math.sin(2 * math.pi * 11.0 * i / SR))
            for i in range(b)]
    n = a + b
    # The fall's envelope starts where the rise's ends, at full level.
    env = [min(1.0, i / samples(0.01)) for i in range(a)] + envelope(b + 1, 1.0 / SR, 0.16, 0.08)[1:]
    mix(out, 0, shaped(osc_contour(up + down, "voice_i"), env))
    m = samples(0.05)
    mix(out, 0, shaped(highpass(noise(m, rng), 2500), envelope(m, 0.005, 0.02, 0.02), 0.15))
    return normalise(lowpass(out, 5500), 0.5)


def spray():
    rng = rng_for("spray")
    n = samples(0.38)
    hiss = highpass(noise(n, rng), 3500)
    return normalise(shaped(hiss, envelope(n, 0.02, 0.12, 0.06)), 0.35)


def apeargirl():
    """A woman called by the spray appears in a sparkle."""
    rng = rng_for("apeargirl")
    out = _buf(1.0)
    penta = [0, 2, 4, 7, 9]
    for i in range(7):
        nt = 84 + penta[rng.randrange(5)] + 12 * (i % 2)
        mix(out, _at(0.06 * i), _note("bell", nt, 0.12, 0.45))
    n = samples(0.5)
    mix(out, 0, shaped(osc(600.0, n, "sine", glide_to=1800.0), envelope(n, 0.05, 0.2, 0.1), 0.2))
    return normalise(echo(out, 0.12, 0.3), 0.5)


# ------------------------------------------------------------------ opening story

def coin_into_a_machine():
    rng = rng_for("coin")
    out = _buf(2.2)
    for t, f, v in ((0.0, 3520.0, 1.0), (0.12, 3950.0, 0.6), (0.2, 3300.0, 0.45), (0.26, 3700.0, 0.3)):
        n = samples(0.25)
        ring = list(map(lambda x, y: x + 0.6 * y, osc(f, n, "sine"), osc(f * 1.52, n, "sine")))
        mix(out, _at(t), shaped(ring, envelope(n, 0.0005, 0.05, 0.02), 0.35 * v))
    n = samples(0.12)
    mix(out, _at(0.7), shaped(lowpass(noise(n, rng), 900), envelope(n, 0.001, 0.03, 0.02), 0.9))
    mix(out, _at(0.7), DRUMS["kick"](0.6, rng))
    for i in range(6):
        n = samples(0.05)
        mix(out, _at(1.05 + 0.06 * i), shaped(lowpass(noise(n, rng), 1500),
                                              envelope(n, 0.002, 0.015, 0.01), 0.3))
    mix(out, _at(1.5), DRUMS["kick"](0.45, rng))
    n = samples(0.15)
    mix(out, _at(1.5), shaped(osc(520.0, n, "soft"), envelope(n, 0.001, 0.05, 0.03), 0.3))
    return normalise(out, 0.5)


def walk_leather_shoes():
    """Footsteps on pavement: four steps in a two-second loop."""
    rng = rng_for("steps")
    out = _buf(2.0)
    for i in range(4):
        t = 0.5 * i + (0.02 if i % 2 else 0.0)
        v = 1.0 if i % 2 == 0 else 0.85
        n = samples(0.06)
        click = lowpass(highpass(noise(n, rng), 600), 3000)
        mix(out, _at(t), shaped(click, envelope(n, 0.001, 0.012, 0.01), 0.7 * v), loop=True)
        n2 = samples(0.08)
        mix(out, _at(t + 0.004), shaped(osc(95.0, n2, "sine", glide_to=70.0),
                                        envelope(n2, 0.002, 0.025, 0.02), 0.5 * v), loop=True)
        n3 = samples(0.05)
        mix(out, _at(t + 0.11), shaped(lowpass(noise(n3, rng), 2500),
                                       envelope(n3, 0.002, 0.01, 0.01), 0.25 * v), loop=True)
    return normalise(out, 0.4)


EFFECTS = {
    "select.mp3": select,
    "cancel.mp3": cancel,
    "se_maoudamashii_system46.mp3": confirm,
    "growup.mp3": growup,
    "level2.mp3": level2,
    "level3.mp3": level3,
    "level4.mp3": level4,
    "createcan.mp3": createcan,
    "shake.mp3": shake,
    "himei0.mp3": himei,
    "spray.mp3": spray,
    "apeargirl.mp3": apeargirl,
    "coin_into_a_machine.mp3": coin_into_a_machine,
    "walk-leather-shoes1.mp3": walk_leather_shoes,
}


# ------------------------------------------------------------------ voices

PENTA = [0, 2, 4, 7, 9]
VOWELS = ["voice_a", "voice_i", "voice_u", "voice_o"]


def voice(girl_type, line, seconds):
    """A little sung chirp for one voice line of a girl type, `seconds` long. Each type has her
    own pitch, vowel colour, vibrato, pace and melodic habit, so the 29 voices are told apart."""
    prof = rng_for("girl%d" % girl_type)
    base = 67 + (girl_type * 7) % 16
    vowel = VOWELS[girl_type % 4]
    vib = (0.01 + 0.004 * (girl_type % 4), 5.0 + 0.5 * (girl_type % 5))
    syl = 0.09 + 0.03 * (girl_type % 4)
    style = girl_type % 3
    offsets = [prof.choice([-1, 0, 1, 2]) for _ in range(4)]

    rng = rng_for("bijo%d_%d" % (girl_type, line))
    out = [0.0] * samples(seconds)
    t = 0.02
    idx = 2 + offsets[line]
    end = seconds - 0.08
    k = 0
    while t < end - 0.1:
        last = t + syl * 1.7 + 0.3 > end
        ln = (end - t) if last else syl * rng.uniform(0.7, 1.6)
        if last:
            ln = min(ln, 0.45)
        if style == 0:
            idx += rng.choice([2, 3]) if k % 2 == 0 else -rng.choice([1, 2])
        elif style == 1:
            idx += rng.choice([0, 1, 1, 2]) if k < 4 else rng.choice([-1, 1])
        else:
            idx += rng.choice([1, 2]) if t < seconds / 2 else -rng.choice([1, 2])
        idx = max(0, min(8, idx))
        note = base + PENTA[idx % 5] + 12 * (idx // 5) - 5
        f = midi(note)
        if last:
            glide = f * (2.0 ** ((4 if style == 1 else -3) / 12.0))
        else:
            glide = f * (2.0 ** (rng.choice([-2, -1, 1, 2, 3]) / 12.0))
        n = samples(ln)
        tone = osc(f, n, vowel, vibrato=vib if ln > 0.15 else (vib[0] * 0.5, vib[1]), glide_to=glide)
        mix(out, _at(t), shaped(tone, envelope(n, 0.012, ln * 1.5, min(0.05, ln / 3), floor=0.4), 0.8))
        b = samples(0.012)
        mix(out, _at(t), shaped(highpass(noise(b, rng), 3000), envelope(b, 0.002, 0.004, 0.004), 0.08))
        t += ln + (0.0 if last else rng.uniform(0.02, 0.06))
        k += 1
        if last:
            break
    out = lowpass(echo(out, 0.09, 0.18), 6000)
    return normalise(out, 0.5)
