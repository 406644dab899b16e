#!/usr/bin/python3
"""Synthesised sound effects and the looping background tune, written as WAV and encoded to MP3 with lame."""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave

import kit

RATE = 44100
AUDIO = os.path.join(kit.ASSETS, "Audio")


def note(name):
    """'A4' -> Hz; sharps as 'C#5'."""
    names = {"C": -9, "C#": -8, "D": -7, "D#": -6, "E": -5, "F": -4, "F#": -3, "G": -2, "G#": -1, "A": 0, "A#": 1, "B": 2}
    letter, octave = name[:-1], int(name[-1])
    return 440.0 * 2 ** ((names[letter] + 12 * (octave - 4)) / 12.0)


class Track:
    def __init__(self, seconds, loop=False):
        self.n = int(seconds * RATE)
        self.buf = [0.0] * self.n
        self.loop = loop  # a looping track folds tails past its end back onto its start

    def add(self, start, samples):
        i0 = int(start * RATE)
        n = self.n
        for k, v in enumerate(samples):
            i = i0 + k
            if i >= n:
                if not self.loop:
                    break
                i %= n
            self.buf[i] += v

    def normalise(self, peak=0.85):
        m = max(1e-9, max(abs(v) for v in self.buf))
        self.buf = [v * peak / m for v in self.buf]

    def fade(self, fin=0.004, fout=0.02):
        a, b = int(fin * RATE), int(fout * RATE)
        for i in range(min(a, self.n)):
            self.buf[i] *= i / a
        for i in range(min(b, self.n)):
            self.buf[self.n - 1 - i] *= i / b


def envelope(k, n, attack, release_shape):
    t = k / RATE
    a = min(1.0, t / attack) if attack > 0 else 1.0
    return a * release_shape(k / max(1, n))


def tone(freq, dur, amp=0.5, attack=0.005, decay=6.0, harmonics=((1, 1.0),), glide=0.0, vibrato=0.0):
    """A decaying tone; glide bends the pitch by that many octaves over the note."""
    n = int(dur * RATE)
    out = [0.0] * n
    phase = [0.0] * len(harmonics)
    for k in range(n):
        t = k / RATE
        f = freq * 2 ** (glide * k / n) * (1 + vibrato * math.sin(2 * math.pi * 5.5 * t))
        env = min(1.0, t / attack) * math.exp(-decay * t) if attack > 0 else math.exp(-decay * t)
        # A short release at the very end avoids clicks.
        if k > n - 200:
            env *= (n - k) / 200
        v = 0.0
        for j, (h, w) in enumerate(harmonics):
            if f * h > 16000:
                continue  # partials above this would fold back as harsh aliases
            phase[j] += 2 * math.pi * f * h / RATE
            v += w * math.sin(phase[j])
        out[k] = amp * env * v
    return out


def noise(dur, amp, seed, lowpass=0.2, highpass=0.0, decay=8.0, attack=0.002, sweep=None):
    """Filtered noise; sweep=(from, to) moves the low-pass over the sound (a whoosh)."""
    r = random.Random(seed)
    n = int(dur * RATE)
    out = [0.0] * n
    lp = lp2 = hp = 0.0
    for k in range(n):
        t = k / RATE
        a = lowpass
        if sweep:
            a = sweep[0] + (sweep[1] - sweep[0]) * k / n
        x = r.uniform(-1, 1)
        # Two one-pole stages: a gentler, airier hiss than one stage gives.
        lp += a * (x - lp)
        lp2 += a * (lp - lp2)
        hp += highpass * (lp2 - hp)
        v = lp2 - hp if highpass > 0 else lp2
        env = min(1.0, t / attack) * math.exp(-decay * t)
        if k > n - 200:
            env *= (n - k) / 200
        out[k] = amp * env * v
    return out


def write(track, name, vbr="4", peak=0.85):
    track.normalise(peak)
    if not track.loop:
        track.fade()
    tmp = tempfile.mkdtemp(prefix="zintra-audio-")
    try:
        wav = os.path.join(tmp, name + ".wav")
        with wave.open(wav, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(RATE)
            w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, v)) * 32767)) for v in track.buf))
        os.makedirs(AUDIO, exist_ok=True)
        dest = os.path.join(AUDIO, name + ".mp3")
        subprocess.run(["lame", "--quiet", "--noreplaygain", "-m", "m", "-V", vbr, wav, dest], check=True)
        return dest
    finally:
        shutil.rmtree(tmp)


BELL = ((1, 1.0), (2.0, 0.35), (3.01, 0.18), (4.2, 0.08))
GLASS = ((1, 1.0), (2.76, 0.3), (5.4, 0.12))
SOFT = ((1, 1.0), (2, 0.15))


def chime_seq(names, step, dur=0.7, amp=0.5, harm=BELL, decay=5.0):
    t = Track(step * len(names) + dur)
    for i, nm in enumerate(names):
        t.add(i * step, tone(note(nm), dur, amp, decay=decay, harmonics=harm))
    return t


def sparkles(track, start, length, count, seed, base=2000, amp=0.12):
    r = random.Random(seed)
    for _ in range(count):
        f = base * 2 ** r.uniform(0, 1.5)
        track.add(start + r.uniform(0, length), tone(f, 0.15, amp, decay=25, harmonics=GLASS))


def effects():
    fx = {}
    t = Track(0.14)
    t.add(0, tone(520, 0.12, 0.6, attack=0.002, decay=30, harmonics=SOFT, glide=0.9))
    t.add(0, noise(0.03, 0.25, "pop", lowpass=0.5, decay=120))
    fx["pop_star"] = t
    t = Track(0.1)
    t.add(0, tone(880, 0.08, 0.5, decay=40, harmonics=SOFT, glide=0.25))
    fx["PopSelect"] = t
    t = Track(0.16)
    t.add(0, tone(660, 0.06, 0.45, decay=35, harmonics=SOFT))
    t.add(0.05, tone(990, 0.1, 0.45, decay=30, harmonics=SOFT))
    fx["select"] = t
    t = Track(0.25)
    t.add(0, tone(180, 0.2, 0.7, attack=0.002, decay=18, harmonics=SOFT, glide=-0.6))
    t.add(0, noise(0.06, 0.3, "land", lowpass=0.08, decay=60))
    fx["landing"] = t
    t = Track(0.5)
    t.add(0, tone(140, 0.35, 0.8, attack=0.001, decay=14, harmonics=((1, 1), (2.3, 0.3)), glide=-0.8))
    t.add(0, noise(0.12, 0.5, "hammer", lowpass=0.15, decay=35))
    t.add(0.005, tone(1200, 0.08, 0.2, decay=50, harmonics=GLASS))
    fx["hammer"] = t
    t = Track(0.35)
    t.add(0, noise(0.33, 0.7, "in", sweep=(0.03, 0.22), decay=2.0, attack=0.15))
    fx["swipeIn"] = t
    t = Track(0.35)
    t.add(0, noise(0.33, 0.7, "out", sweep=(0.22, 0.03), decay=6.0, attack=0.01))
    fx["swipeOut"] = t
    t = Track(0.55)
    t.add(0, tone(note("E6"), 0.5, 0.5, decay=7, harmonics=BELL))
    t.add(0.06, tone(note("B6"), 0.45, 0.4, decay=8, harmonics=BELL))
    fx["getDiamond"] = t
    t = Track(1.0)
    for i in range(10):
        t.add(i * 0.06, tone(note("C5") * 2 ** (i / 6.0), 0.3, 0.25, decay=10, harmonics=GLASS))
    sparkles(t, 0.2, 0.6, 14, "magic")
    fx["magic"] = t
    t = Track(0.75)
    r = random.Random("shuffle")
    for i in range(9):
        t.add(i * 0.055, tone(note(r.choice(["C5", "E5", "G5", "A5", "D6"])), 0.18, 0.3, decay=18, harmonics=SOFT))
    t.add(0, noise(0.6, 0.25, "shuf", sweep=(0.05, 0.25), decay=3, attack=0.1))
    fx["shuffle"] = t
    t = Track(1.4)
    t.add(0, noise(0.5, 0.35, "logo", sweep=(0.02, 0.3), decay=3, attack=0.2))
    for i, nm in enumerate(["G4", "C5", "E5", "G5"]):
        t.add(0.35 + i * 0.08, tone(note(nm), 0.9, 0.35, decay=4, harmonics=BELL))
    fx["logo"] = t
    t = chime_seq(["C5", "E5", "G5", "C6", "E6"], 0.09, dur=1.0, amp=0.45)
    t2 = Track(1.8)
    t2.add(0, t.buf)
    for nm in ["C5", "E5", "G5", "C6"]:
        t2.add(0.5, tone(note(nm), 1.2, 0.22, attack=0.02, decay=2.5, harmonics=SOFT))
    sparkles(t2, 0.4, 1.0, 16, "completion")
    fx["completion"] = t2
    t = Track(1.6)
    for nm, at in (("G4", 0.0), ("C5", 0.15), ("E5", 0.3), ("G5", 0.45)):
        t.add(at, tone(note(nm), 0.6, 0.45, decay=5, harmonics=BELL))
    for nm in ("C5", "E5", "G5"):
        t.add(0.6, tone(note(nm), 0.9, 0.25, attack=0.01, decay=3, harmonics=SOFT))
    sparkles(t, 0.6, 0.7, 10, "reward")
    fx["reward"] = t
    t = Track(1.5)
    t.add(0, tone(note("G4"), 0.45, 0.45, attack=0.02, decay=3, harmonics=SOFT, vibrato=0.01))
    t.add(0.4, tone(note("E4"), 0.45, 0.45, attack=0.02, decay=3, harmonics=SOFT, vibrato=0.01))
    t.add(0.8, tone(note("C4"), 0.7, 0.45, attack=0.02, decay=2.5, harmonics=SOFT, vibrato=0.02, glide=-0.08))
    fx["fail"] = t
    t = Track(1.6)
    t.add(0, noise(0.25, 0.4, "launch", sweep=(0.01, 0.12), decay=2, attack=0.15))
    t.add(0.28, noise(0.35, 0.9, "bang", lowpass=0.2, decay=12))
    r = random.Random("crackle")
    for _ in range(40):
        t.add(0.35 + r.uniform(0, 1.0), noise(0.02, r.uniform(0.1, 0.3), r.random(), lowpass=0.6, decay=200))
    fx["fireWork"] = t
    t = Track(1.0)
    t.add(0, noise(0.05, 0.3, "unlock", lowpass=0.6, decay=90))
    t.add(0.04, tone(1500, 0.05, 0.3, decay=60, harmonics=GLASS))
    for i, nm in enumerate(["E5", "G#5", "B5", "E6"]):
        t.add(0.15 + i * 0.07, tone(note(nm), 0.6, 0.35, decay=6, harmonics=BELL))
    fx["unlock"] = t
    # Praise chimes grow with the size of the group.
    praise = {
        "good": ["C5", "G5"],
        "great": ["C5", "E5", "G5"],
        "excellent": ["C5", "E5", "G5", "C6"],
        "perfect": ["C5", "E5", "G5", "C6", "E6"],
    }
    for key, notes in praise.items():
        t = Track(0.1 * len(notes) + 0.9)
        for i, nm in enumerate(notes):
            t.add(i * 0.08, tone(note(nm), 0.8, 0.4, decay=5, harmonics=BELL))
        fx[key] = t
        e = Track(0.9)
        e.add(0, noise(0.4, 0.3, key + "fx", sweep=(0.03, 0.3), decay=4, attack=0.08))
        sparkles(e, 0.1, 0.6, 6 + 3 * len(notes), key + "sp", base=1800)
        fx[key.capitalize() + "Effect"] = e
    return fx


def background_tune():
    """A gentle music-box loop: pad, bass and melody, eight bars at 96 beats a minute."""
    bpm = 96
    beat = 60.0 / bpm
    bars = 8
    t = Track(bars * 4 * beat, loop=True)
    chords = [["C4", "E4", "G4"], ["A3", "C4", "E4"], ["F3", "A3", "C4"], ["G3", "B3", "D4"]] * 2
    bass = ["C3", "A2", "F2", "G2"] * 2
    melody = [
        ("E5", 0, 1), ("G5", 1, 1), ("C6", 2, 1.5), ("B5", 3.5, 0.5),
        ("A5", 4, 1), ("G5", 5, 1), ("E5", 6, 2),
        ("F5", 8, 1), ("A5", 9, 1), ("C6", 10, 1), ("A5", 11, 1),
        ("G5", 12, 1.5), ("F5", 13.5, 0.5), ("D5", 14, 2),
        ("E5", 16, 1), ("G5", 17, 1), ("C6", 18, 1), ("D6", 19, 1),
        ("E6", 20, 1.5), ("D6", 21.5, 0.5), ("C6", 22, 2),
        ("A5", 24, 1), ("C6", 25, 1), ("B5", 26, 1), ("G5", 27, 1),
        ("D5", 28, 1), ("F5", 29, 1), ("G5", 30, 2),
    ]
    for bar, chord in enumerate(chords):
        for nm in chord:
            t.add(bar * 4 * beat, tone(note(nm), 4 * beat + 0.6, 0.07, attack=0.5, decay=0.5, harmonics=SOFT))
        for k in (0, 2):
            t.add((bar * 4 + k) * beat, tone(note(bass[bar]), 1.6 * beat, 0.22, attack=0.01, decay=2.2, harmonics=((1, 1), (2, 0.25))))
        # Soft broken-chord ticks on the off-beats keep it moving.
        for k, nm in enumerate(chord * 2):
            if k % 2 == 1:
                t.add((bar * 4 + k * 0.5 + 0.5) * beat, tone(note(nm) * 2, 0.5, 0.05, decay=8, harmonics=GLASS))
    for nm, at, length in melody:
        t.add(at * beat, tone(note(nm), length * beat + 0.8, 0.16, attack=0.004, decay=2.2, harmonics=BELL))
    return t


def main():
    if not shutil.which("lame"):
        sys.exit("lame is needed to encode the sounds (Debian package 'lame')")
    out = []
    for name, track in effects().items():
        out.append(write(track, name))
    # The music sits under the effects, so it is mastered quieter.
    out.append(write(background_tune(), "Brixel2BGM", vbr="5", peak=0.55))
    return out


if __name__ == "__main__":
    for p in main():
        print(p)
