"""Sound effects, synthesised: noise, oscillators, filters and envelopes,
encoded to MP3 with lame."""
import math
import os
import subprocess
import tempfile
import wave

import numpy as np

RATE = 44100
PEAK = 0.72


def t_axis(seconds):
    return np.arange(int(seconds * RATE)) / RATE


def noise(n, seed):
    return np.random.default_rng(seed).uniform(-1.0, 1.0, n)


def svf(x, cutoff, q=0.7, mode='lp'):
    """State-variable filter; cutoff may be a number or an array per sample."""
    cut = np.broadcast_to(np.asarray(cutoff, dtype=float), x.shape)
    f = 2 * np.sin(np.pi * np.clip(cut, 10, RATE / 6) / RATE)
    damp = 1.0 / q
    low = band = 0.0
    out = np.empty_like(x)
    for i in range(len(x)):
        low += f[i] * band
        high = x[i] - low - damp * band
        band += f[i] * high
        out[i] = low if mode == 'lp' else (band if mode == 'bp' else high)
    return out


def env(n, attack, release, shape=1.0):
    e = np.ones(n)
    a = max(1, int(attack * RATE))
    r = max(1, int(release * RATE))
    e[:a] = np.linspace(0, 1, a)
    e[-r:] *= np.linspace(1, 0, r) ** shape
    return e


def exp_decay(t, tau):
    return np.exp(-t / tau)


def normalise(x, peak=PEAK):
    x = x - np.mean(x)
    m = np.max(np.abs(x))
    return x * (peak / m) if m > 0 else x


def fade_edges(x, ms=4):
    n = int(RATE * ms / 1000)
    x = x.copy()
    x[:n] *= np.linspace(0, 1, n)
    x[-n:] *= np.linspace(1, 0, n)
    return x


def write_mp3(x, path, bitrate=96):
    x = np.clip(x, -1, 1)
    pcm = (x * 32767).astype('<i2')
    with tempfile.TemporaryDirectory() as d:
        wav = os.path.join(d, 'in.wav')
        with wave.open(wav, 'wb') as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(pcm.tobytes())
        subprocess.run(['lame', '--quiet', '-m', 'm', '-b', str(bitrate), '--noreplaygain',
                        '-q', '2', wav, path], check=True)


def explosion():
    t = t_axis(1.6)
    n = len(t)
    boom_f = 70 * np.exp(-t / 0.35) + 32
    boom = np.sin(2 * np.pi * np.cumsum(boom_f) / RATE) * exp_decay(t, 0.45)
    roar = svf(noise(n, 1), 3500 * np.exp(-t / 0.25) + 180, 0.8) * exp_decay(t, 0.5)
    crack = svf(noise(n, 2), 6000, 0.6, 'hp') * exp_decay(t, 0.04)
    rng = np.random.default_rng(3)
    crackle = np.zeros(n)
    for _ in range(40):
        at = int(rng.uniform(0.05, 1.0) * RATE)
        ln = int(0.004 * RATE)
        crackle[at:at + ln] += rng.uniform(-1, 1, ln) * math.exp(-at / RATE / 0.4)
    x = 1.0 * boom + 0.9 * roar + 0.5 * crack + 0.35 * svf(crackle, 2500, 0.7)
    x *= env(n, 0.002, 0.5, 2.0)
    return fade_edges(normalise(np.tanh(x * 1.2), 0.55))


def axe():
    t = t_axis(0.55)
    n = len(t)
    sweep = 700 + 2600 * np.sin(np.clip(t / 0.22, 0, 1) * np.pi)
    whoosh = svf(noise(n, 4), sweep, 2.5, 'bp') * np.sin(np.clip(t / 0.24, 0, 1) * np.pi) ** 2
    hit_t = np.clip(t - 0.23, 0, None)
    on = (t >= 0.23).astype(float)
    thock = (np.sin(2 * np.pi * 190 * hit_t) * exp_decay(hit_t, 0.06) +
             0.6 * np.sin(2 * np.pi * 430 * hit_t) * exp_decay(hit_t, 0.035) +
             0.5 * svf(noise(n, 5), 2500, 1.0, 'bp') * exp_decay(hit_t, 0.012)) * on
    x = 0.8 * whoosh + 1.0 * thock
    return fade_edges(normalise(x))


def hm():
    """A content, closed-mouth 'hm': a breath, then a hum that rises and settles."""
    t = t_axis(0.75)
    n = len(t)
    breath = svf(noise(n, 6), 1800, 1.2, 'bp') * env(n, 0.02, 0.05) * (t < 0.12)
    f0 = 135 + 32 * np.sin(np.clip((t - 0.08) / 0.55, 0, 1) * np.pi * 0.8) - 18 * np.clip((t - 0.45) / 0.3, 0, 1)
    f0 = f0 * (1 + 0.006 * np.sin(2 * np.pi * 5.5 * t))
    ph = np.cumsum(f0) / RATE
    glottal = sum(np.sin(2 * np.pi * k * ph) / k ** 1.4 for k in range(1, 18))
    voice = svf(glottal, 260, 4.0, 'bp') * 1.0 + svf(glottal, 2300, 6.0, 'bp') * 0.12 + svf(glottal, 500, 0.7) * 0.5
    venv = np.clip((t - 0.07) / 0.06, 0, 1) * np.clip((0.75 - t) / 0.22, 0, 1) ** 1.5
    x = 0.35 * breath + voice * venv
    return fade_edges(normalise(x))


def splash():
    t = t_axis(0.9)
    n = len(t)
    body = svf(noise(n, 7), 1800 + 2500 * exp_decay(t, 0.08), 0.9, 'bp') * exp_decay(t, 0.18)
    hiss = svf(noise(n, 8), 5000, 0.7, 'hp') * exp_decay(t, 0.25) * 0.4
    rng = np.random.default_rng(9)
    drops = np.zeros(n)
    for _ in range(9):
        at = rng.uniform(0.05, 0.6)
        f = rng.uniform(900, 2400)
        dt = np.clip(t - at, 0, None)
        on = (t >= at).astype(float)
        drops += np.sin(2 * np.pi * (f * dt + 2200 * dt * dt)) * exp_decay(dt, 0.025) * on * rng.uniform(0.3, 0.8)
    x = body + hiss + 0.5 * drops
    x *= env(n, 0.004, 0.3, 2.0)
    return fade_edges(normalise(x))


def moo():
    t = t_axis(1.45)
    n = len(t)
    f0 = 105 + 22 * np.sin(np.clip(t / 1.0, 0, 1) * np.pi * 0.9) - 20 * np.clip((t - 0.9) / 0.5, 0, 1)
    f0 = f0 * (1 + 0.012 * np.sin(2 * np.pi * 6 * t))
    ph = np.cumsum(f0) / RATE
    saw = sum(np.sin(2 * np.pi * k * ph) / k for k in range(1, 30))
    opening = np.clip((t - 0.12) / 0.35, 0, 1)
    f1 = 280 + 420 * opening - 180 * np.clip((t - 1.0) / 0.4, 0, 1)
    f2 = 700 + 500 * opening
    x = svf(saw, f1, 5.0, 'bp') + 0.5 * svf(saw, f2, 6.0, 'bp') + 0.35 * svf(saw, 220, 0.8)
    x += 0.06 * svf(noise(n, 10), 1200, 1.0, 'bp')
    venv = np.clip(t / 0.12, 0, 1) * np.clip((1.45 - t) / 0.35, 0, 1) ** 1.3
    return fade_edges(normalise(np.tanh(x * venv * 1.5)))


SOUNDS = {
    'hq-explosion-6288.mp3': explosion,
    'axe-slash-1-106748.mp3': axe,
    'seHm.mp3': hm,
    'splash-6213.mp3': splash,
    'animalhowling-107316.mp3': moo,
}


def write_all(out):
    for name, make in SOUNDS.items():
        write_mp3(make(), os.path.join(out, name))
