#!/usr/bin/python3
"""Synthesise the game's short sound effects into assets/Sounds/.

Run from anywhere:  /usr/bin/python3 tools/make_sounds.py
Standard library only. 16-bit mono 44100 Hz WAV, every clip normalised to a
peak of -3 dBFS (the wrong answer's to -9 dBFS: a mistake is heard, not scolded),
faded in and out so nothing clicks at the edges. The noise
generator has a fixed seed: every run writes the same bytes.
"""

import math
import os
import random
import struct
import wave

RATE = 44100
PEAK_DBFS = -3.0
ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "assets", "Sounds")


def silence(seconds):
    return [0.0] * round(seconds * RATE)


def tone(freq, seconds, decay, attack=0.003, harmonics=((1, 1.0),), glide_to=None):
    """A decaying tone: sum of harmonics, optional pitch glide, exponential tail.

    The last 15 ms are faded too, so a tone cut short inside a clip does not click.
    """
    n = round(seconds * RATE)
    release = min(n, round(0.015 * RATE))
    out = []
    phase = 0.0
    for i in range(n):
        t = i / RATE
        f = freq if glide_to is None else freq + (glide_to - freq) * (1 - math.exp(-t / (seconds * 0.25)))
        phase += 2 * math.pi * f / RATE
        env = min(1.0, t / attack) * math.exp(-t / decay)
        if i >= n - release:
            env *= 0.5 - 0.5 * math.cos(math.pi * (n - 1 - i) / release)
        out.append(env * sum(a * math.sin(k * phase) for k, a in harmonics))
    return out


def lowpass(xs, cutoff):
    """One-pole low-pass; softens noise bursts into a dull thud."""
    a = 1 - math.exp(-2 * math.pi * cutoff / RATE)
    y, out = 0.0, []
    for x in xs:
        y += a * (x - y)
        out.append(y)
    return out


def noise_burst(rng, seconds, decay, cutoff):
    n = round(seconds * RATE)
    raw = [rng.uniform(-1, 1) * math.exp(-(i / RATE) / decay) for i in range(n)]
    return lowpass(lowpass(raw, cutoff), cutoff)


def mix_into(dst, src, at=0.0, gain=1.0):
    start = round(at * RATE)
    need = start + len(src)
    if need > len(dst):
        dst.extend([0.0] * (need - len(dst)))
    for i, v in enumerate(src):
        dst[start + i] += gain * v
    return dst


def edges(xs, fade_in=0.001, fade_out=0.006):
    """Short raised-cosine fades so the first and last samples are silent."""
    n = len(xs)
    fi, fo = max(1, round(fade_in * RATE)), max(1, round(fade_out * RATE))
    for i in range(min(fi, n)):
        xs[i] *= 0.5 - 0.5 * math.cos(math.pi * i / fi)
    for i in range(min(fo, n)):
        xs[n - 1 - i] *= 0.5 - 0.5 * math.cos(math.pi * i / fo)
    return xs


def write(name, xs, fade_out=0.006, peak_dbfs=PEAK_DBFS):
    xs = edges(xs, fade_out=fade_out)
    peak = max(abs(v) for v in xs) or 1.0
    gain = 10 ** (peak_dbfs / 20) / peak
    frames = b"".join(struct.pack("<h", round(max(-1.0, min(1.0, v * gain)) * 32767)) for v in xs)
    os.makedirs(OUT, exist_ok=True)
    with wave.open(os.path.join(OUT, name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(frames)
    print(f"{name}: {len(xs) / RATE * 1000:.0f} ms")


def click(rng):
    # A soft tick: a quick mid-high ping over a muffled breath of noise.
    xs = tone(1900, 0.04, 0.006, attack=0.0008, harmonics=((1, 1.0), (2, 0.15)))
    mix_into(xs, noise_burst(rng, 0.04, 0.004, 3500), gain=0.6)
    return xs


def correct(rng):
    # Two bright bell notes a fifth apart, the second one answering the first.
    bell = ((1, 1.0), (2, 0.32), (3, 0.1), (4.2, 0.05))
    xs = silence(0.35)
    mix_into(xs, tone(1046.5, 0.35, 0.11, harmonics=bell), 0.0, 0.8)
    mix_into(xs, tone(1568.0, 0.25, 0.09, harmonics=bell), 0.1, 1.0)
    return xs[: round(0.35 * RATE)]


def ball(rng):
    # A short wooden "tok": low pitch falling slightly, quickly damped, no
    # bright partials so it stays pleasant when heard many times in a row.
    xs = tone(620, 0.06, 0.012, attack=0.0015, harmonics=((1, 1.0), (2.01, 0.12)), glide_to=430)
    mix_into(xs, noise_burst(rng, 0.02, 0.003, 1200), gain=0.35)
    return xs[: round(0.06 * RATE)]


def win(rng):
    # Rising major arpeggio, then the top chord rings out.
    soft = ((1, 1.0), (2, 0.25), (3, 0.08))
    notes = [523.25, 659.25, 783.99, 1046.5, 1318.5]
    xs = silence(1.2)
    for i, f in enumerate(notes):
        at = i * 0.1
        length = 1.2 - at
        mix_into(xs, tone(f, length, 0.12 if i < 3 else 0.35, harmonics=soft), at, 0.7)
        # A slightly detuned twin gives a gentle shimmer.
        mix_into(xs, tone(f * 1.004, length, 0.12 if i < 3 else 0.35, harmonics=soft), at, 0.25)
    for f in (1046.5, 1318.5, 1567.98):
        mix_into(xs, tone(f, 0.7, 0.24, attack=0.01, harmonics=soft), 0.5, 0.45)
    return xs[: round(1.2 * RATE)]


def wrong(rng):
    # Two low, round notes stepping down a minor third, slow to start and quick to fade: a
    # gentle "uh-oh" well below the bright bells of a right answer.
    round_ = ((1, 1.0), (2, 0.18))
    xs = silence(0.34)
    mix_into(xs, tone(311.1, 0.16, 0.06, attack=0.012, harmonics=round_), 0.0, 0.9)
    mix_into(xs, tone(261.6, 0.22, 0.08, attack=0.012, harmonics=round_), 0.12, 1.0)
    return lowpass(xs[: round(0.34 * RATE)], 1800)


def main():
    rng = random.Random(50)
    write("click.wav", click(rng))
    write("correct.wav", correct(rng), fade_out=0.03)
    write("ball.wav", ball(rng))
    write("win.wav", win(rng), fade_out=0.08)
    write("wrong.wav", wrong(rng), fade_out=0.03, peak_dbfs=-9.0)


if __name__ == "__main__":
    main()
