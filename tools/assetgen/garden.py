"""The garden's own music, in F at about 110 bpm: 64 bars (2 min 19 s) before it
comes round again, so a long game does not hear the same phrase every few
seconds. Its second layer, drums alone, is an eighth of its length and starts
with it, so the two stay in step however often they loop; drums fit every
chord, so the layer may come in anywhere. The end screen's sting falls away
in D minor, and the dusk after it is a slow pad with crickets.
"""
import random

import numpy as np

from music import Track, drum, freq, melody_bar, smoothed_loop, tone, triangle
from sounds import RATE, exp_decay, fade_edges, normalise, t_axis

STEP = 6000                     # one sixteenth
BAR = 16 * STEP
BARS = 64
LENGTH = BARS * BAR             # 139.3 s
URGENT_BARS = BARS // 8

SCALE = [0, 2, 4, 5, 7, 9, 10]  # F major, counted from C
CHORDS = {
    'F': [5, 9, 12], 'C': [0, 4, 7], 'Dm': [2, 5, 9], 'Bb': [10, 14, 17], 'Gm': [7, 10, 14],
    'Am': [9, 12, 16], 'C7': [0, 4, 7, 10], 'A': [9, 13, 16],
}
SECTIONS = {
    'A': ['F', 'C', 'Dm', 'Bb', 'F', 'C', 'Bb', 'C7'],
    'B': ['Dm', 'Bb', 'F', 'C', 'Dm', 'Bb', 'Gm', 'A'],
    'C': ['Bb', 'C', 'Am', 'Dm', 'Gm', 'C', 'F', 'F'],
    'D': ['Gm', 'Am', 'Bb', 'C', 'Gm', 'Am', 'Bb', 'C7'],
}
# Each letter's tune comes back varied, never note for note.
FORM = ['A', 'B', 'A', 'C', 'D', 'B', 'C', 'A']


def compose():
    rng = random.Random(36)
    bars = []
    prev = 17
    for section, letter in enumerate(FORM):
        for pos, chord in enumerate(SECTIONS[letter]):
            bar = melody_bar(rng, chord, prev, cadence=(pos == 7), scale=SCALE, chords=CHORDS)
            bars.append((section, letter, chord, bar))
            prev = bar[-1][2]
    return bars


def render():
    """The calm piece and its urgent layer, each a seamless loop."""
    lead, counter, bass, drums = Track(LENGTH), Track(LENGTH), Track(LENGTH), Track(LENGTH)
    for b, (section, letter, chord, notes) in enumerate(compose()):
        base = b * BAR
        # the lead is a soft triangle, an octave up in the livelier sections
        lift = 12 if letter in ('C', 'D') else 0
        for s, ln, semi in notes:
            lead.add(base + s * STEP, tone('tri', freq(semi + lift), ln * STEP - 300, 0.34,
                                           vib=0.008 if ln >= 6 else 0.0, release=0.06, decay=0.5))
        tones = CHORDS[chord]
        root = tones[0] % 12
        # a pulse answers on the off-beats, thinner the first time round
        if section > 0:
            for k in range(2, 16, 4):
                semi = 12 + tones[(k // 4) % len(tones)]
                counter.add(base + k * STEP, tone('pulse', freq(semi), 2 * STEP - 500, 0.08, duty=0.5,
                                                  release=0.02, decay=0.1))
        pattern = [0, 12, 7, 12] if letter != 'B' else [0, 7, 10, 7]
        for k, off in enumerate(pattern):
            bass.add(base + k * 4 * STEP, tone('tri', freq(root - 24 + off), 4 * STEP - 800, 0.45, release=0.03))
        for k in range(16):
            at = base + k * STEP
            if k in (0, 6, 10):
                drums.add(at, drum('kick', 7000 + b * 16 + k) * 0.8)
            if k in (4, 12) and section > 0:
                drums.add(at, drum('snare', 7000 + b * 16 + k) * 0.6)
            if k % 4 == 2:
                drums.add(at, drum('hat', 7000 + b * 16 + k))
    calm = lead.folded() + counter.folded() + 0.8 * bass.folded() + 0.6 * drums.folded()

    urgent = Track(URGENT_BARS * BAR)
    for b in range(URGENT_BARS):
        base = b * BAR
        for k in range(16):
            at = base + k * STEP
            # a quick heartbeat under busy hats, and a roll into every second bar
            if k in (0, 3, 8, 11):
                urgent.add(at, drum('kick', 9000 + b * 16 + k) * (1.0 if k in (0, 8) else 0.7))
            urgent.add(at, drum('hat', 9100 + b * 16 + k) * (1.4 if k % 2 else 0.8))
            if k in (4, 12) or (b % 2 == 1 and k >= 13):
                urgent.add(at, drum('snare', 9200 + b * 16 + k) * (0.8 if k in (4, 12) else 0.45))
    return smoothed_loop(calm, 0.82, 0.5), smoothed_loop(urgent.folded(), 0.7, 0.6)


def sting():
    """Three falling notes and a low chord that dies away: the garden is lost."""
    t = t_axis(3.2)
    x = np.zeros(len(t))
    for i, semi in enumerate([21, 17, 14]):
        at = int(i * 0.28 * RATE)
        note = tone('pulse', freq(semi), int(0.26 * RATE), 0.5, duty=0.25, release=0.05, decay=0.3)
        x[at:at + len(note)] += note[:len(x) - at]
    at = int(0.84 * RATE)
    for semi in (2 - 12, 2, 5, 9):
        note = tone('tri', freq(semi), int(1.6 * RATE), 0.35, release=0.7, decay=0.9)
        x[at:at + len(note)] += note[:len(x) - at]
    return fade_edges(normalise(x, 0.7), 30)


def dusk():
    """A quiet loop for the end screen: a slow pad under crickets."""
    seconds = 24.0
    n = int(seconds * RATE)
    t = np.arange(n) / RATE
    pad = np.zeros(n)
    chords = [[2, 9, 14], [-2, 5, 14], [5, 9, 12], [1, 9, 16]]
    span = n // len(chords)
    for c, tones in enumerate(chords):
        # each chord swells in and out over its span, the next overlapping it
        local = np.arange(2 * span) / (2 * span)
        shape = np.sin(np.pi * local) ** 2
        for semi in tones:
            ph = freq(semi - 12) * np.arange(2 * span) / RATE
            voice = triangle(ph) * shape * 0.25
            idx = (c * span + np.arange(2 * span) - span // 2) % n
            np.add.at(pad, idx, voice)
    rng = np.random.default_rng(41)
    crickets = np.zeros(n)
    for _ in range(60):
        at = rng.uniform(0, seconds)
        f = rng.uniform(4200, 4800)
        chirps = rng.integers(2, 5)
        for k in range(chirps):
            start = int((at + k * 0.06) * RATE) % n
            ln = int(0.03 * RATE)
            dt = np.arange(ln) / RATE
            chirp = np.sin(2 * np.pi * f * dt) * np.sin(np.pi * dt / dt[-1]) * rng.uniform(0.04, 0.09)
            crickets[(start + np.arange(ln)) % n] += chirp
    x = pad + crickets
    return normalise(x, 0.5)
