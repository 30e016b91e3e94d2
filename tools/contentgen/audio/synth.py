"""Small additive synthesiser for the game's sounds, in plain Python.

Everything works on lists of floats at one sample rate, mono. Oscillators read band-limited
wavetables (harmonics above the Nyquist frequency are left out per note, so high notes do not
alias), envelopes are built with C-level accumulate/map so a whole track renders in a fraction of
a second, and buffers can be mixed circularly so music loops without a seam.
"""
import math
import random
from array import array
from itertools import accumulate, repeat
from operator import add, mul

SR = 22050
TABLE_SIZE = 4096
MASK = TABLE_SIZE - 1

_tables = {}


def _table(harmonics):
    """Wavetable of one period from ((n, amplitude), ...), peak-normalised to 1."""
    table = _tables.get(harmonics)
    if table is None:
        table = [0.0] * TABLE_SIZE
        for n, a in harmonics:
            w = 2.0 * math.pi * n / TABLE_SIZE
            for i in range(TABLE_SIZE):
                table[i] += a * math.sin(w * i)
        peak = max(abs(v) for v in table) or 1.0
        table = [v / peak for v in table]
        _tables[harmonics] = table
    return table


SINE = _table(((1, 1.0),))

# Timbres as harmonic recipes.
TIMBRES = {
    "sine": ((1, 1.0),),
    "soft": ((1, 1.0), (2, 0.25), (3, 0.08)),
    "flute": ((1, 1.0), (2, 0.18), (3, 0.1), (4, 0.03)),
    "square": ((1, 1.0), (3, 0.33), (5, 0.2), (7, 0.14), (9, 0.11), (11, 0.09)),
    "saw": ((1, 1.0), (2, 0.5), (3, 0.33), (4, 0.25), (5, 0.2), (6, 0.17), (7, 0.14), (8, 0.12)),
    "tri": ((1, 1.0), (3, -0.111), (5, 0.04), (7, -0.02)),
    "organ": ((1, 1.0), (2, 0.6), (4, 0.3), (8, 0.12)),
    "reed": ((1, 0.7), (2, 1.0), (3, 0.6), (4, 0.3), (5, 0.15)),
    "voice_a": ((1, 1.0), (2, 0.55), (3, 0.35), (4, 0.12), (5, 0.06)),
    "voice_i": ((1, 1.0), (2, 0.2), (3, 0.05), (5, 0.12), (6, 0.1)),
    "voice_u": ((1, 1.0), (2, 0.3), (3, 0.04)),
    "voice_o": ((1, 1.0), (2, 0.7), (3, 0.2), (4, 0.05)),
}


def timbre_for(name, freq):
    """The named timbre with the harmonics that fit below the Nyquist frequency at freq."""
    limit = SR * 0.45
    harm = tuple((n, a) for n, a in TIMBRES[name] if n * max(freq, 1.0) < limit)
    return _table(harm or ((1, 1.0),))


def midi(note):
    return 440.0 * 2.0 ** ((note - 69) / 12.0)


def samples(seconds):
    return max(1, int(round(seconds * SR)))


_cycles = {}


def _cycle(table, timbre, freq):
    """A whole number of periods of a steady tone, about 2048 samples long, to be repeated.
    Rounding the buffer to whole samples moves the pitch by well under a cent."""
    key = (timbre, id(table), round(freq, 6))
    hit = _cycles.get(key)
    if hit is None:
        period = SR / freq
        periods = max(1, int(round(2048.0 / period)))
        length = max(1, int(round(periods * period)))
        step = periods * TABLE_SIZE / length
        hit = ([table[int(i * step) & MASK] for i in range(length)], periods)
        _cycles[key] = hit
    return hit


def osc(freq, n, timbre="sine", vibrato=None, glide_to=None, phase=0.0):
    """n samples of a tone. vibrato = (depth as a frequency ratio, rate in Hz);
    glide_to = the frequency reached at the end (exponential sweep)."""
    table = timbre_for(timbre, max(freq, glide_to or freq))
    step = freq * TABLE_SIZE / SR
    p0 = phase * TABLE_SIZE
    if vibrato is None and glide_to is None:
        cycle, periods = _cycle(table, timbre, freq)
        start = int(phase * len(cycle) / periods) % len(cycle)
        reps = n // len(cycle) + 2
        return (cycle[start:] + cycle * reps)[:n]
    if glide_to is not None:
        ratio = (glide_to / freq) ** (1.0 / max(1, n - 1))
        steps = list(accumulate(repeat(ratio, n - 1), mul, initial=step))
    else:
        steps = [step] * n
    if vibrato is not None:
        depth, rate = vibrato
        lfo = rate * TABLE_SIZE / SR
        steps = [s * (1.0 + depth * SINE[int(i * lfo) & MASK]) for i, s in enumerate(steps)]
    return [table[int(p) & MASK] for p in accumulate(steps, initial=p0)][:n]


def osc_contour(freqs, timbre="sine"):
    """One sample per entry of freqs (Hz), with the phase carried through, so a tone can rise and
    fall without a click."""
    table = timbre_for(timbre, max(freqs))
    k = TABLE_SIZE / SR
    return [table[int(p) & MASK] for p in accumulate(f * k for f in freqs)]


def noise(n, rng):
    r = rng.random
    return [2.0 * r() - 1.0 for _ in range(n)]


def envelope(n, attack=0.005, decay=None, release=0.02, sustain=1.0, floor=0.0):
    """Linear attack, then exponential decay with time constant `decay` seconds towards `floor`
    (None: hold at `sustain`), and a linear release over the last `release` seconds so nothing
    clicks."""
    a = min(n, samples(attack))
    rest = n - a
    env = [i / a for i in range(a)]
    if decay is None:
        env.extend(repeat(sustain, rest))
    else:
        k = math.exp(-1.0 / (decay * SR))
        tail = list(accumulate(repeat(k, rest - 1), mul, initial=1.0)) if rest else []
        if floor:
            tail = [floor + (1.0 - floor) * e for e in tail]
        env.extend(tail)
    r = min(len(env), samples(release))
    for i in range(r):
        env[n - 1 - i] *= i / r
    return env


def shaped(wave, env, amp=1.0):
    if amp != 1.0:
        return list(map(mul, map(mul, wave, env), repeat(amp)))
    return list(map(mul, wave, env))


def mix(bus, start, sig, loop=False):
    """Adds sig into bus at start; with loop, what runs past the end wraps to the beginning."""
    n = len(bus)
    start = int(start)
    if loop:
        start %= n
        while sig:
            take = min(len(sig), n - start)
            bus[start:start + take] = map(add, bus[start:start + take], sig[:take])
            sig = sig[take:]
            start = 0
        return
    if start >= n:
        return
    end = min(n, start + len(sig))
    bus[start:end] = map(add, bus[start:end], sig[:end - start])


def echo(buf, delay, feedback, loop=False):
    """Feedback delay. With loop the delay line wraps around, so a loop's tail feeds its head."""
    d = samples(delay)
    n = len(buf)
    if d >= n:
        return buf
    out = list(buf)
    if loop:
        for _ in range(2):
            for i in range(n):
                out[i] = buf[i] + feedback * out[i - d]
    else:
        for i in range(d, n):
            out[i] += feedback * out[i - d]
    return out


def lowpass(buf, cutoff, loop=False):
    """One-pole low-pass filter."""
    a = 1.0 - math.exp(-2.0 * math.pi * cutoff / SR)
    out = [0.0] * len(buf)
    y = buf[-1] if loop else 0.0
    for _ in range(2 if loop else 1):
        for i, x in enumerate(buf):
            y += a * (x - y)
            out[i] = y
    return out


def highpass(buf, cutoff):
    lp = lowpass(buf, cutoff)
    return list(map(lambda x, l: x - l, buf, lp))


def normalise(buf, peak):
    m = max((abs(v) for v in buf), default=0.0)
    if m <= 0.0:
        return buf
    g = peak / m
    return [v * g for v in buf]


def to_pcm16(buf):
    return array("h", [int(32767.0 * (1.0 if v > 1.0 else -1.0 if v < -1.0 else v)) for v in buf]).tobytes()


def rng_for(name):
    """A generator seeded from a name, the same on every run and every machine."""
    h = 2166136261
    for b in name.encode("utf-8"):
        h = ((h ^ b) * 16777619) & 0xFFFFFFFF
    return random.Random(h)
