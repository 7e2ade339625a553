"""The music: the start screen's looping 8-bit piece (pulse lead, triangle bass
and noise drums, 32 bars long), the garden's own longer piece with a layer of
drums that the game fades in while plants warn, the end screen's sting and the
quiet dusk that follows it.

Notes that ring past the end are folded back onto the start, so the last
sample flows into the first and the loop has no seam.
"""
import os
import random

import numpy as np

from sounds import RATE, write_mp3

STEP = 5500                 # one sixteenth, a whole number of samples (about 120 bpm)
BARS = 32
LENGTH = BARS * 16 * STEP   # 63.9 s

NOTE = {'C': 0, 'D': 2, 'E': 4, 'F': 5, 'G': 7, 'A': 9, 'B': 11}
SCALE = [0, 2, 4, 5, 7, 9, 11]
CHORDS = {
    'C': [0, 4, 7], 'Am': [9, 12, 16], 'F': [5, 9, 12], 'G': [7, 11, 14], 'Em': [4, 7, 11],
    'Dm': [2, 5, 9], 'G7': [7, 11, 14, 17],
}
A = ['C', 'Am', 'F', 'G', 'C', 'Em', 'F', 'G']
A2 = ['C', 'Am', 'F', 'G', 'C', 'Em', 'Dm', 'G7']
B = ['F', 'G', 'Em', 'Am', 'Dm', 'G', 'C', 'G7']
FORM = A + A2 + B + A2


def freq(semis_from_c4):
    return 261.6256 * 2 ** (semis_from_c4 / 12)


def pulse(ph, duty):
    return np.where((ph % 1.0) < duty, 1.0, -1.0) + (2 * duty - 1)


def triangle(ph):
    # starts at a zero crossing, so an undamped onset does not jump
    return 4 * np.abs(((ph + 0.25) % 1.0) - 0.5) - 1


class Track:
    def __init__(self, length=LENGTH):
        self.length = length
        self.buf = np.zeros(length + 2 * RATE)

    def add(self, start, x):
        self.buf[start:start + len(x)] += x

    def folded(self):
        out = self.buf[:self.length].copy()
        tail = self.buf[self.length:]
        out[:len(tail)] += tail
        return out


def tone(kind, f, dur, vol, duty=0.25, vib=0.0, release=0.05, decay=0.0):
    n = int(dur + release * RATE)
    t = np.arange(n) / RATE
    fm = f * (1 + vib * np.sin(2 * np.pi * 5.5 * t) * np.clip((t - 0.12) / 0.1, 0, 1))
    ph = np.cumsum(fm) / RATE
    w = pulse(ph, duty) if kind == 'pulse' else triangle(ph)
    e = np.ones(n)
    a = int(0.004 * RATE)
    e[:a] = np.linspace(0, 1, a)
    if decay:
        e *= np.maximum(np.exp(-t / decay), 0.55)
    r = int(release * RATE)
    hold = n - r
    e[hold:] *= np.linspace(1, 0, r)
    return w * e * vol


def drum(kind, seed):
    rng = np.random.default_rng(seed)
    if kind == 'kick':
        n = int(0.16 * RATE)
        t = np.arange(n) / RATE
        f = 120 * np.exp(-t / 0.03) + 45
        return triangle(np.cumsum(f) / RATE) * np.exp(-t / 0.07) * 0.9
    n = int((0.14 if kind == 'snare' else 0.035) * RATE)
    t = np.arange(n) / RATE
    # 8-bit style noise: held random values, brighter for the hat
    hold = 2 if kind == 'hat' else 6
    v = np.repeat(rng.uniform(-1, 1, n // hold + 1), hold)[:n]
    return v * np.exp(-t / (0.05 if kind == 'snare' else 0.012)) * (0.5 if kind == 'snare' else 0.22)


def melody_bar(rng, chord, prev, cadence=False, scale=SCALE, chords=CHORDS):
    """One bar of lead as (step, length, semitone) tuples."""
    rhythms = [
        [(0, 4), (4, 2), (6, 2), (8, 4), (12, 4)],
        [(0, 2), (2, 2), (4, 4), (8, 2), (10, 2), (12, 4)],
        [(0, 6), (6, 2), (8, 6), (14, 2)],
        [(0, 3), (3, 3), (6, 2), (8, 8)],
    ]
    rhythm = rng.choice(rhythms) if not cadence else [(0, 4), (4, 4), (8, 8)]
    tones = chords[chord]
    out = []
    cur = prev
    for i, (s, ln) in enumerate(rhythm):
        if s % 8 == 0 or cadence and i == len(rhythm) - 1:
            cands = [12 + tt + o for tt in tones for o in (-12, 0, 12) if 5 <= 12 + tt + o <= 26]
            cur = min(cands, key=lambda c: abs(c - cur) + rng.random() * 3)
        else:
            idx = min(range(len(scale)), key=lambda k: abs(scale[k] + 12 - cur % 12 - 12))
            step = rng.choice([-2, -1, -1, 1, 1, 2])
            cur = (cur // 12) * 12 + scale[(idx + step) % 7] + (12 if idx + step >= 7 else (-12 if idx + step < 0 else 0))
            cur = min(max(cur, 5), 26)
        out.append((s, ln, cur))
    return out


def compose():
    rng = random.Random(8)
    bars = []
    prev = 16
    themes = {}
    for i, chord in enumerate(FORM):
        section = i // 8
        pos = i % 8
        key = (0 if section in (0, 1, 3) else 2, pos)
        if key in themes and not (section == 1 and pos >= 6) and not (section == 3 and pos >= 6):
            bar = themes[key]
        else:
            bar = melody_bar(rng, chord, prev, cadence=(pos == 7))
            themes.setdefault(key, bar)
        bars.append(bar)
        prev = bar[-1][2]
    return bars


def render():
    lead, harm, bass, drums = Track(), Track(), Track(), Track()
    bars = compose()
    for b, chord in enumerate(FORM):
        base = b * 16 * STEP
        section = b // 8
        for s, ln, semi in bars[b]:
            lead.add(base + s * STEP, tone('pulse', freq(semi), ln * STEP - 300, 0.26, duty=0.25,
                                           vib=0.006 if ln >= 6 else 0.0, release=0.04, decay=0.35))
        root = CHORDS[chord][0] % 12
        pattern = [0, 0, 7, 0, 0, 12, 7, 0] if section != 2 else [0, 7, 12, 7, 0, 7, 12, 7]
        for k, off in enumerate(pattern):
            bass.add(base + k * 2 * STEP, tone('tri', freq(root - 24 + off), 2 * STEP - 400, 0.5, release=0.02))
        if section >= 1:
            tones = CHORDS[chord]
            for k in range(16):
                semi = 12 + tones[k % len(tones)] + (12 if section == 2 else 0)
                harm.add(base + k * STEP, tone('pulse', freq(semi), STEP - 600, 0.07, duty=0.125,
                                               release=0.01, decay=0.06))
        for k in range(16):
            at = base + k * STEP
            if k in (0, 8) or (section == 2 and k == 10):
                drums.add(at, drum('kick', b * 16 + k))
            if k in (4, 12):
                drums.add(at, drum('snare', b * 16 + k))
            if k % 2 == 1 or section == 2:
                drums.add(at, drum('hat', b * 16 + k))
    mix = lead.folded() + harm.folded() + 0.8 * bass.folded() + 0.7 * drums.folded()
    return smoothed_loop(mix, 0.82)


def smoothed_loop(mix, peak, k=0.55):
    # a gentle low-pass keeps the squares from grating
    # run over the loop twice so the filter enters the start in the state the
    # end leaves it in
    out = np.empty_like(mix)
    y = 0.0
    for _ in range(2):
        for i in range(len(mix)):
            y += k * (mix[i] - y)
            out[i] = y
    out -= out.mean()
    return out / np.max(np.abs(out)) * peak


def write_all(out):
    import garden  # it builds on the instruments above
    write_mp3(render(), os.path.join(out, '8-bit-dream-land-142093.mp3'), bitrate=96)
    calm, urgent = garden.render()
    write_mp3(calm, os.path.join(out, 'garden-tune.mp3'), bitrate=64)
    write_mp3(urgent, os.path.join(out, 'garden-urgent.mp3'), bitrate=48)
    write_mp3(garden.sting(), os.path.join(out, 'end-sting.mp3'), bitrate=64)
    write_mp3(garden.dusk(), os.path.join(out, 'dusk.mp3'), bitrate=48)
