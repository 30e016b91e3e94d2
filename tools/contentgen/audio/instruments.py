"""Instrument voices built from the synthesiser: each returns the samples of one note."""
from operator import add

from synth import SR, envelope, mix, noise, osc, samples, shaped


def _sum(*parts):
    parts = sorted(parts, key=len, reverse=True)
    out = parts[0]
    for p in parts[1:]:
        mix(out, 0, p)
    return out


def _short(n, decay):
    """Length that a partial decaying with time constant `decay` needs before it is inaudible."""
    return min(n, samples(decay * 6.0))


def music_box(freq, dur, vel=1.0):
    n = samples(min(dur + 0.6, 1.6))
    body = shaped(osc(freq, n, "sine"), envelope(n, 0.002, 0.45, 0.05), 0.8 * vel)
    m = _short(n, 0.06)
    tine = shaped(osc(freq * 4.0, m, "sine"), envelope(m, 0.001, 0.06, 0.02), 0.25 * vel)
    return _sum(body, tine)


def bell(freq, dur, vel=1.0):
    n = samples(min(dur + 0.9, 2.0))
    a = shaped(osc(freq, n, "sine"), envelope(n, 0.002, 0.7, 0.05), 0.7 * vel)
    m = _short(n, 0.18)
    b = shaped(osc(freq * 2.756, m, "sine"), envelope(m, 0.001, 0.18, 0.03), 0.22 * vel)
    m = _short(n, 0.35)
    c = shaped(osc(freq * 2.0, m, "sine"), envelope(m, 0.001, 0.35, 0.03), 0.2 * vel)
    return _sum(a, b, c)


def epiano(freq, dur, vel=1.0):
    n = samples(min(dur + 0.4, 2.0))
    a = shaped(osc(freq, n, "soft"), envelope(n, 0.003, 0.9, 0.08), 0.75 * vel)
    m = _short(n, 0.12)
    b = shaped(osc(freq * 2.0, m, "sine"), envelope(m, 0.001, 0.12, 0.03), 0.3 * vel)
    return _sum(a, b)


def pluck(freq, dur, vel=1.0):
    n = samples(min(dur + 0.15, 1.0))
    m = _short(n, 0.09)
    a = shaped(osc(freq, m, "saw"), envelope(m, 0.002, 0.09, 0.04), 0.35 * vel)
    b = shaped(osc(freq, n, "soft"), envelope(n, 0.002, 0.3, 0.05), 0.6 * vel)
    return _sum(a, b)


def flute(freq, dur, vel=1.0):
    n = samples(dur + 0.05)
    return shaped(osc(freq, n, "flute", vibrato=(0.006, 5.2)),
                  envelope(n, 0.04, 1.2, 0.08, floor=0.55), 0.8 * vel)


def smooth(freq, dur, vel=1.0):
    n = samples(dur + 0.1)
    return shaped(osc(freq, n, "soft", vibrato=(0.008, 4.5)),
                  envelope(n, 0.03, 0.8, 0.12, floor=0.5), 0.8 * vel)


def square(freq, dur, vel=1.0):
    n = samples(dur + 0.03)
    return shaped(osc(freq, n, "square", vibrato=(0.004, 5.5)),
                  envelope(n, 0.004, 0.35, 0.04, floor=0.45), 0.42 * vel)


def reed(freq, dur, vel=1.0):
    n = samples(dur + 0.05)
    return shaped(osc(freq, n, "reed", vibrato=(0.005, 5.0)),
                  envelope(n, 0.02, 0.6, 0.06, floor=0.6), 0.5 * vel)


def organ(freq, dur, vel=1.0):
    n = samples(dur + 0.05)
    return shaped(osc(freq, n, "organ"), envelope(n, 0.01, None, 0.06), 0.45 * vel)


def pad(freq, dur, vel=1.0):
    n = samples(dur + 0.3)
    a = osc(freq, n, "soft")
    b = osc(freq * 1.004, n, "tri", phase=0.3)
    env = envelope(n, min(0.35, dur * 0.4), None, 0.3)
    return shaped(list(map(add, a, b)), env, 0.35 * vel)


def bass(freq, dur, vel=1.0):
    n = samples(dur + 0.02)
    a = shaped(osc(freq, n, "tri"), envelope(n, 0.004, 0.5, 0.04, floor=0.35), 0.9 * vel)
    m = _short(n, 0.08)
    b = shaped(osc(freq * 2.0, m, "sine"), envelope(m, 0.002, 0.08, 0.02), 0.2 * vel)
    return _sum(a, b)


def kick(vel, rng):
    n = samples(0.22)
    return shaped(osc(130.0, n, "sine", glide_to=42.0), envelope(n, 0.001, 0.09, 0.03), vel)


def snare(vel, rng):
    n = samples(0.18)
    hiss = _diff(noise(n, rng))
    tone = osc(190.0, n, "sine", glide_to=150.0)
    return _sum(shaped(hiss, envelope(n, 0.001, 0.05, 0.03), 0.45 * vel),
                shaped(tone, envelope(n, 0.001, 0.04, 0.02), 0.4 * vel))


def clap(vel, rng):
    n = samples(0.16)
    hiss = _diff(noise(n, rng))
    env = [0.0] * n
    for burst, amp, tail in ((0.0, 0.6, 0.012), (0.012, 0.7, 0.012), (0.024, 1.0, 0.05)):
        b = samples(burst) if burst else 0
        mix(env, b, [v * amp for v in envelope(n - b, 0.001, tail, 0.02)])
    return shaped(hiss, env, 0.4 * vel)


def hat(vel, rng):
    n = samples(0.06)
    return shaped(_diff(_diff(noise(n, rng))), envelope(n, 0.001, 0.014, 0.01), 0.18 * vel)


def shaker(vel, rng):
    n = samples(0.09)
    return shaped(_diff(noise(n, rng)), envelope(n, 0.02, 0.03, 0.02), 0.16 * vel)


def rim(vel, rng):
    n = samples(0.05)
    return shaped(osc(1700.0, n, "sine"), envelope(n, 0.0005, 0.01, 0.01), 0.25 * vel)


def _diff(x):
    """First difference: a cheap high-pass that makes noise brighter."""
    return [0.5 * (b - a) for a, b in zip([0.0] + x[:-1], x)]


INSTRUMENTS = {
    "music_box": music_box, "bell": bell, "epiano": epiano, "pluck": pluck, "flute": flute,
    "smooth": smooth, "square": square, "reed": reed, "organ": organ, "pad": pad, "bass": bass,
}
DRUMS = {"kick": kick, "snare": snare, "clap": clap, "hat": hat, "shaker": shaker, "rim": rim}

__all__ = ["INSTRUMENTS", "DRUMS", "SR"]
