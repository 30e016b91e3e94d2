"""Background music: short loops composed from a chord progression, a generated melody, a bass
line, an arpeggio or chord comp and light drums. Every loop is mixed circularly (tails of the last
bar ring into the first), so it repeats without a seam."""
import math

from instruments import DRUMS, INSTRUMENTS
from synth import SR, echo, lowpass, midi, mix, rng_for, samples

SCALES = {
    "major": [0, 2, 4, 5, 7, 9, 11],
    "minor": [0, 2, 3, 5, 7, 8, 10],
    "dorian": [0, 2, 3, 5, 7, 9, 10],
}

RHYTHMS = {
    4: {
        "calm": [[2, 2], [1, 1, 2], [2, 1, 1], [1.5, 0.5, 2], [3, 1], [1, 1, 1, 1]],
        "mid": [[1, 1, 1, 1], [1, 0.5, 0.5, 1, 1], [1.5, 0.5, 1, 1], [0.5, 0.5, 1, 2],
                [1, 1, 2], [0.5, 0.5, 0.5, 0.5, 1, 1]],
        "busy": [[0.5] * 8, [0.5, 0.5, 1, 0.5, 0.5, 1], [1, 0.5, 0.5, 0.5, 0.5, 1],
                 [0.75, 0.75, 0.5, 1, 1], [0.5, 0.5, 0.5, 0.5, 1, 1]],
    },
    3: {
        "calm": [[2, 1], [3], [1, 2], [1, 1, 1]],
        "mid": [[1, 1, 1], [2, 1], [1, 0.5, 0.5, 1], [1.5, 0.5, 1]],
        "busy": [[0.5, 0.5, 1, 1], [1, 0.5, 0.5, 0.5, 0.5], [0.5] * 6],
    },
}


def chord_notes(scale, root, degree, seventh=False):
    """Scale-note numbers (semitones above root) of the triad (or seventh chord) on degree."""
    out = []
    for step in (0, 2, 4, 6) if seventh else (0, 2, 4):
        d = degree + step
        out.append(root + scale[d % 7] + 12 * (d // 7))
    return out


def scale_note(scale, root, index):
    return root + scale[index % 7] + 12 * (index // 7)


def compose(track):
    """Renders the loop described by track (a dict) and returns its samples."""
    rng = rng_for(track["name"])
    scale = SCALES[track["mode"]]
    root = track["root"]
    bpm = track["bpm"]
    bpb = track.get("beats", 4)
    prog = track["progression"]
    bars = len(prog)
    beat = 60.0 / bpm
    total = samples(bars * bpb * beat)
    loop = track.get("loop", True)
    seventh = track.get("sevenths", False)
    bus = [0.0] * total

    def at(bar, b):
        return int(round((bar * bpb + b) * beat * SR))

    rendered = {}

    def play(inst, note, bar, b, length, vel):
        # Loops repeat the same few notes over and over: render each distinct one once.
        key = (inst, note, round(length * beat, 4), round(vel, 4))
        sig = rendered.get(key)
        if sig is None:
            sig = rendered[key] = INSTRUMENTS[inst](midi(note), length * beat, vel)
        mix(bus, at(bar, b), sig, loop)

    def hit(kind, bar, b, vel):
        mix(bus, at(bar, b), DRUMS[kind](vel, rng), loop)

    # Chords: a pad or a comp on the chord tones, one octave below the melody.
    comp = track.get("comp", ("pad", 0.5))
    for bar, degree in enumerate(prog):
        notes = chord_notes(scale, root - 12, degree, seventh)
        inst, vel = comp
        if inst == "pad":
            for nt in notes:
                play("pad", nt, bar, 0, bpb, vel)
        elif inst == "waltz":
            for b in (1, 2):
                for nt in notes:
                    play("pluck", nt, bar, b, 0.8, vel)
        else:
            pattern = track.get("comp_beats", [0, 1.5, 2.5] if bpb == 4 else [1, 2])
            for b in pattern:
                for nt in notes:
                    play(inst, nt, bar, b, 0.9, vel)

    # Arpeggio over the chord tones.
    arp = track.get("arp")
    if arp:
        inst, vel, step, order = arp
        for bar, degree in enumerate(prog):
            notes = chord_notes(scale, root, degree, seventh)
            notes = notes + [notes[0] + 12]
            t, i = 0.0, 0
            while t < bpb - 1e-6:
                nt = notes[order[i % len(order)] % len(notes)]
                play(inst, nt, bar, t, step, vel * (1.0 if i % 2 == 0 else 0.75))
                t += step
                i += 1

    # Bass.
    style, bvel = track.get("bass", ("root_fifth", 0.8))
    for bar, degree in enumerate(prog):
        r = scale_note(scale, root - 24, degree)
        fifth = scale_note(scale, root - 24, degree + 4)
        if style == "root_fifth":
            beats = [(0, r, 1.8), (2, fifth, 1.8)] if bpb == 4 else [(0, r, 2.8)]
        elif style == "eighths":
            beats = [(i * 0.5, r if i % 4 != 3 else fifth, 0.45) for i in range(bpb * 2)]
        elif style == "walking":
            nxt = scale_note(scale, root - 24, prog[(bar + 1) % bars])
            third = scale_note(scale, root - 24, degree + 2)
            beats = [(0, r, 0.9), (1, third, 0.9), (2, fifth, 0.9), (3, nxt + (1 if nxt < r else -1), 0.9)]
        elif style == "bossa":
            beats = [(0, r, 1.4), (1.5, fifth, 0.4), (2, fifth, 1.4), (3.5, r, 0.4)]
        elif style == "pump":
            beats = [(i + 0.5, r, 0.4) for i in range(bpb)] + [(0, r - 12, 0.4)]
        else:
            beats = [(0, r, bpb - 0.2)]
        for b, nt, ln in beats:
            play("bass", nt, bar, b, ln, bvel)

    # Drums: a pattern of (beat, kind, velocity) repeated every bar.
    for bar in range(bars):
        for b, kind, vel in track.get("drums", []):
            if bar == bars - 1 and track.get("fill") and b >= bpb - 1:
                continue
            hit(kind, bar, b, vel)
        if track.get("fill"):
            for b, kind, vel in track["fill"]:
                if bar == bars - 1:
                    hit(kind, bar, b, vel)

    # Melody: phrase A over the first half, A' (same start, new ending) over the second half.
    lead, lvel = track["lead"]
    density = track.get("density", "mid")
    center = track.get("lead_center", 7)  # scale index of the melody's home, an octave above root
    low, high = center - 4, center + 6
    idx = center
    phrase = []
    half = bars // 2
    for bar in range(bars):
        degree = prog[bar]
        tones = [degree + s for s in (0, 2, 4)]
        repeat_bar = half <= bar < half + max(1, half // 2) and prog[bar] == prog[bar - half]
        if repeat_bar:
            notes = [(b, ln, i, rest) for (bb, b, ln, i, rest) in phrase if bb == bar - half]
            idx = notes[-1][2] if notes else idx
        else:
            rhythm = rng.choice(RHYTHMS[bpb][density])
            if bar == bars - 1 or bar == half - 1:
                rhythm = rng.choice([r for r in RHYTHMS[bpb]["calm"]])
            notes, b = [], 0.0
            for k, ln in enumerate(rhythm):
                strong = abs(b - round(b)) < 1e-6 and int(round(b)) % 2 == 0
                if strong:
                    cands = [t + 7 * o for t in tones for o in (-1, 0, 1, 2) if low <= t + 7 * o <= high]
                    idx = min(cands, key=lambda c: (abs(c - idx) + rng.random() * 1.5))
                else:
                    move = rng.choice([-2, -1, -1, 1, 1, 2])
                    if idx + move < low or idx + move > high:
                        move = -move
                    idx += move
                rest = (not strong) and rng.random() < 0.12
                notes.append((b, ln, idx, rest))
                b += ln
        for b, ln, i, rest in notes:
            phrase.append((bar, b, ln, i, rest))
            if not rest:
                play(lead, scale_note(scale, root, i), bar, b, ln * 0.92, lvel)

    out = bus
    if track.get("echo"):
        d, fb = track["echo"]
        out = echo(out, d * beat, fb, loop)
    if track.get("warm"):
        out = lowpass(out, track["warm"], loop)
    if not loop:
        fade = samples(0.6)
        for i in range(fade):
            out[-1 - i] *= i / fade
    return level(out, track.get("peak", 0.5))


def level(buf, peak, rms=0.085):
    """Evens out the loudness of the loops: scaled to a common RMS, but never above `peak`."""
    m = max(abs(v) for v in buf)
    r = math.sqrt(sum(v * v for v in buf) / len(buf))
    g = min(rms / r, peak / m) if r > 0 else 1.0
    return [v * g for v in buf]


# The game's background music. Each loop is 8..20 s long.
TRACKS = [
    dict(name="room", mode="major", root=65, bpm=100, progression=[0, 5, 3, 4, 0, 5, 1, 4],
         lead=("music_box", 0.9), comp=("pad", 0.45), arp=("pluck", 0.28, 0.5, [0, 1, 2, 1]),
         bass=("root_fifth", 0.6), drums=[(0, "kick", 0.35), (2, "kick", 0.25)]
         + [(b * 0.5, "shaker", 0.5) for b in range(8)], density="mid", echo=(0.75, 0.22),
         peak=0.42),
    dict(name="small_town_streets", mode="major", root=62, bpm=96, sevenths=True,
         progression=[1, 4, 0, 5, 1, 4, 0, 0], lead=("epiano", 0.85), comp=("epiano", 0.22),
         comp_beats=[0, 2.5], bass=("walking", 0.6),
         drums=[(0, "hat", 0.5), (0.66, "hat", 0.3), (1, "hat", 0.5), (1.66, "hat", 0.3),
                (2, "hat", 0.5), (2.66, "hat", 0.3), (3, "hat", 0.5), (3.66, "hat", 0.3),
                (1, "rim", 0.4), (3, "rim", 0.4)], density="calm", echo=(0.5, 0.2), warm=4200,
         peak=0.4),
    dict(name="stage1", mode="major", root=60, bpm=120, progression=[0, 4, 5, 3, 0, 4, 5, 3],
         lead=("square", 0.8), comp=("pad", 0.35), arp=("pluck", 0.3, 0.5, [0, 2, 1, 2]),
         bass=("eighths", 0.55), drums=[(0, "kick", 0.5), (2, "kick", 0.45), (1, "snare", 0.4),
                                        (3, "snare", 0.4)] + [(b * 0.5, "hat", 0.6) for b in range(8)],
         fill=[(3, "snare", 0.35), (3.5, "snare", 0.45)], density="mid", echo=(0.75, 0.18),
         peak=0.45),
    dict(name="stage2", mode="major", root=55 + 12, bpm=112, progression=[0, 1, 4, 0, 3, 1, 4, 4],
         lead=("flute", 0.8), comp=("pluck", 0.25), comp_beats=[0, 1.5, 3], bass=("bossa", 0.6),
         drums=[(b * 0.5, "shaker", 0.55) for b in range(8)] + [(0, "rim", 0.35), (1.5, "rim", 0.35),
                                                                 (3, "rim", 0.35), (0, "kick", 0.3),
                                                                 (2, "kick", 0.25)],
         density="mid", echo=(0.5, 0.2), peak=0.42, lead_center=3),
    dict(name="stage3", mode="minor", root=57, bpm=104, progression=[0, 5, 2, 6, 0, 5, 3, 4],
         lead=("smooth", 0.8), comp=("pad", 0.45), bass=("root_fifth", 0.65),
         drums=[(0, "kick", 0.4), (2.5, "kick", 0.3), (1, "clap", 0.3), (3, "clap", 0.3)]
         + [(b * 0.5 + 0.5, "hat", 0.35) for b in range(0, 8, 2)], density="calm",
         echo=(0.75, 0.28), warm=3800, peak=0.42, lead_center=7),
    dict(name="stage4", mode="major", root=58, bpm=126, beats=3,
         progression=[0, 3, 0, 4, 0, 3, 4, 0, 3, 4, 1, 4], lead=("flute", 0.8),
         comp=("waltz", 0.28), bass=("root_fifth", 0.6), drums=[(0, "shaker", 0.3)],
         density="mid", echo=(0.5, 0.16), peak=0.42, lead_center=7),
    dict(name="stage5", mode="major", root=64, bpm=132, progression=[0, 3, 4, 4, 0, 3, 5, 4],
         lead=("square", 0.85), comp=("pluck", 0.25), comp_beats=[0.5, 1.5, 2.5, 3.5],
         bass=("eighths", 0.6), drums=[(0, "kick", 0.5), (1, "kick", 0.5), (2, "kick", 0.5),
                                       (3, "kick", 0.5), (1, "clap", 0.4), (3, "clap", 0.4)]
         + [(b * 0.5 + 0.5, "hat", 0.5) for b in range(0, 8, 2)],
         fill=[(3, "snare", 0.4), (3.25, "snare", 0.4), (3.5, "snare", 0.5), (3.75, "snare", 0.6)],
         density="busy", echo=(0.5, 0.15), peak=0.45, lead_center=5),
    dict(name="stage6", mode="minor", root=62, bpm=124, progression=[0, 0, 5, 6, 0, 0, 3, 4],
         lead=("reed", 0.6), comp=("pad", 0.35), arp=("pluck", 0.26, 0.25, [0, 1, 2, 3, 2, 1]),
         bass=("pump", 0.6), drums=[(0, "kick", 0.55), (1, "kick", 0.55), (2, "kick", 0.55),
                                    (3, "kick", 0.55), (1, "clap", 0.35), (3, "clap", 0.35)]
         + [(b + 0.5, "hat", 0.6) for b in range(4)], density="calm", echo=(0.75, 0.25),
         peak=0.45, lead_center=5),
    dict(name="stage7", mode="major", root=57 + 12, bpm=128, progression=[3, 4, 2, 5, 3, 4, 0, 0],
         lead=("bell", 0.75), comp=("pad", 0.35), arp=("music_box", 0.3, 0.5, [0, 1, 2, 3]),
         bass=("eighths", 0.5), drums=[(0, "kick", 0.45), (2, "kick", 0.4), (1, "snare", 0.35),
                                       (3, "snare", 0.35)] + [(b * 0.5, "hat", 0.45) for b in range(8)],
         density="mid", echo=(0.75, 0.2), peak=0.43, lead_center=0),
    dict(name="stage8", mode="major", root=63, bpm=116, progression=[0, 3, 4, 0, 5, 3, 1, 4],
         lead=("reed", 0.7), comp=("organ", 0.18), comp_beats=[0, 1, 2, 3], bass=("root_fifth", 0.65),
         drums=[(0, "kick", 0.45), (2, "kick", 0.4), (1, "snare", 0.3), (3, "snare", 0.3),
                (3.5, "snare", 0.2)], density="mid", echo=(0.5, 0.15), peak=0.43),
    dict(name="feaver", mode="major", root=60, bpm=128, progression=[0, 5, 3, 4, 0, 5, 3, 4],
         loop=False, lead=("square", 0.8), comp=("pad", 0.3), arp=("bell", 0.3, 0.25, [0, 1, 2, 3, 2, 1]),
         bass=("pump", 0.6), drums=[(0, "kick", 0.5), (1, "kick", 0.5), (2, "kick", 0.5),
                                    (3, "kick", 0.5), (1, "clap", 0.4), (3, "clap", 0.4)]
         + [(b * 0.5, "hat", 0.45) for b in range(8)], density="busy", echo=(0.5, 0.15),
         peak=0.47, lead_center=7),
]
