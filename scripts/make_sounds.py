#!/usr/bin/env python3
"""Synthesises the game's sound effects and music loops into data/sounds/ and writes
data/sounds.json. Pure standard library (wave, math, random with a fixed seed), so the same
files come out on every machine; the generated files are committed, and the game never needs
this script to run.

    python3 scripts/make_sounds.py [DATA_DIR]
"""
import json
import math
import os
import random
import struct
import sys
import wave

FX_RATE = 22050
MUSIC_RATE = 11025
TAU = 2 * math.pi


def midi(n):
    return 440.0 * 2 ** ((n - 69) / 12.0)


class Buffer:
    def __init__(self, seconds, rate):
        self.rate = rate
        self.s = [0.0] * int(seconds * rate)

    def add(self, start, samples):
        i0 = int(start * self.rate)
        s = self.s
        for i, v in enumerate(samples):
            j = i0 + i
            if j >= len(s):
                break
            s[j] += v

    def write(self, path, peak=0.85):
        m = max(1e-9, max(abs(v) for v in self.s))
        k = peak / m if m > peak else 1.0
        frames = b"".join(struct.pack("<h", int(max(-1, min(1, v * k)) * 32767)) for v in self.s)
        with wave.open(path, "wb") as w:
            w.setnchannels(1)
            w.setsampwidth(2)
            w.setframerate(self.rate)
            w.writeframes(frames)


def envelope(i, n, attack, release):
    a = max(1, int(attack * n))
    r = max(1, int(release * n))
    if i < a:
        return i / a
    if i > n - r:
        return max(0.0, (n - i) / r)
    return 1.0


def tone(rate, seconds, f0, f1=None, wave_kind="sine", volume=0.5, attack=0.02, release=0.6,
         vibrato=0.0):
    """A note sliding from f0 to f1 (exponentially), with an envelope."""
    n = int(seconds * rate)
    f1 = f1 or f0
    phase = 0.0
    out = []
    for i in range(n):
        t = i / n
        f = f0 * (f1 / f0) ** t
        if vibrato:
            f *= 1 + vibrato * math.sin(TAU * 6 * i / rate)
        phase += f / rate
        p = phase % 1.0
        if wave_kind == "sine":
            v = math.sin(TAU * p)
        elif wave_kind == "square":
            v = 1.0 if p < 0.5 else -1.0
            v *= 0.5
        elif wave_kind == "triangle":
            v = 4 * abs(p - 0.5) - 1
        else:  # soft: sine with a little second harmonic
            v = math.sin(TAU * p) + 0.3 * math.sin(2 * TAU * p)
        out.append(v * volume * envelope(i, n, attack, release))
    return out


def noise(rate, seconds, volume=0.5, smooth=0.5, rng=None, release=0.9):
    """Filtered noise: `smooth` near 1 is dull, near 0 is hiss."""
    rng = rng or random.Random(1)
    n = int(seconds * rate)
    y = 0.0
    out = []
    for i in range(n):
        y = smooth * y + (1 - smooth) * (rng.random() * 2 - 1)
        out.append(y * volume * envelope(i, n, 0.01, release))
    return out


def mix(*parts):
    n = max(len(p) for p in parts)
    return [sum(p[i] for p in parts if i < len(p)) for i in range(n)]


def fx(path, seconds, parts):
    b = Buffer(seconds, FX_RATE)
    for start, samples in parts:
        b.add(start, samples)
    b.write(path)


R = FX_RATE


def arpeggio(notes, step, length, kind="triangle", volume=0.4):
    return [(i * step, tone(R, length, midi(n), wave_kind=kind, volume=volume)) for i, n in enumerate(notes)]


def effects(rng):
    """name -> list of clips, each (seconds, [(start, samples)])."""
    e = {}
    e["UIButton"] = [(0.08, [(0, tone(R, 0.07, 1200, 900, "sine", 0.5, 0.01, 0.7))])]
    e["Buy"] = [(0.45, arpeggio([76, 81, 88], 0.08, 0.25, "triangle"))]
    e["SwapSuccess"] = [(0.18, [(0, tone(R, 0.16, 500, 900, "sine", 0.45))]),
                        (0.18, [(0, tone(R, 0.16, 530, 960, "sine", 0.45))])]
    e["SwapFailed"] = [(0.3, [(0, tone(R, 0.12, 420, 360, "square", 0.3)),
                              (0.14, tone(R, 0.12, 360, 300, "square", 0.3))])]
    e["ChipHit"] = [(0.1, [(0, noise(R, 0.08, 0.5, 0.6, rng)), (0, tone(R, 0.08, 700, 500, "sine", 0.3))])]
    e["ChipCrush"] = [(0.22, [(0, tone(R, 0.2, f, f * 1.6, "sine", 0.4, 0.005, 0.8)),
                              (0, noise(R, 0.06, 0.25, 0.3, rng))]) for f in (660, 740, 830)]
    e["StoneCrush"] = [(0.35, [(0, noise(R, 0.33, 0.8, 0.85, rng)), (0, tone(R, 0.2, 120, 60, "sine", 0.5))])]
    e["SugarCreate"] = [(0.4, arpeggio([84, 88, 91, 96], 0.05, 0.2, "sine", 0.35))]
    e["SugarCrush"] = [(0.6, arpeggio([72, 79, 84, 91, 96], 0.07, 0.3, "triangle", 0.35))]
    e["CreateBomb"] = [(0.35, [(0, tone(R, 0.3, 300, 1200, "triangle", 0.45))])]
    e["BombCrush"] = [(0.6, [(0, noise(R, 0.55, 0.9, 0.9, rng)), (0, tone(R, 0.4, 140, 40, "sine", 0.7))])]
    e["CreateCrossBomb"] = [(0.4, [(0, tone(R, 0.35, 400, 1600, "square", 0.3)),
                                   (0.05, tone(R, 0.3, 600, 1800, "sine", 0.25))])]
    e["CrossBombCrush"] = [(0.55, [(0, tone(R, 0.5, 1800, 200, "square", 0.25)),
                                   (0, noise(R, 0.4, 0.5, 0.7, rng))])]
    e["CreateColorBomb"] = [(0.6, arpeggio([72, 76, 79, 84, 88], 0.06, 0.3, "sine", 0.4))]
    e["ColorBombCrush"] = [(0.9, [(0, tone(R, 0.8, 200, 2400, "triangle", 0.35, 0.01, 0.5, 0.02)),
                                  (0.2, noise(R, 0.6, 0.4, 0.5, rng))])]
    e["RainbowHeartCreate"] = [(0.7, arpeggio([79, 83, 86, 91, 95, 98], 0.06, 0.3, "sine", 0.35))]
    e["RainbowHeartCrush"] = [(1.0, [(0, tone(R, 0.9, 2400, 300, "sine", 0.4, 0.01, 0.5, 0.03)),
                                     (0, noise(R, 0.7, 0.4, 0.8, rng))])]
    e["LadybirdCreate"] = [(0.45, [(0, tone(R, 0.4, 900, 1100, "square", 0.2, 0.02, 0.4, 0.08))])]
    e["LadybirdCrush"] = [(0.4, [(0, tone(R, 0.35, 1100, 500, "triangle", 0.4)),
                                 (0.25, noise(R, 0.12, 0.4, 0.6, rng))])]
    e["BlockHit"] = [(0.15, [(0, noise(R, 0.12, 0.6, 0.8, rng)), (0, tone(R, 0.1, 260, 200, "square", 0.2))])]
    e["BlockCrush"] = [(0.4, [(0, noise(R, 0.38, 0.8, 0.75, rng)), (0, tone(R, 0.25, 220, 80, "triangle", 0.4))])]
    e["JellyrHit"] = [(0.25, [(0, tone(R, 0.22, 300, 450, "sine", 0.5, 0.02, 0.6, 0.06))])]
    e["JellyCrush"] = [(0.4, [(0, tone(R, 0.35, 250, 700, "sine", 0.5, 0.02, 0.6, 0.1))])]
    e["WeedCreate"] = [(0.35, [(0, noise(R, 0.3, 0.3, 0.2, rng, 0.5)), (0, tone(R, 0.3, 200, 320, "triangle", 0.3))])]
    e["WeedCrush"] = [(0.3, [(0, noise(R, 0.28, 0.6, 0.4, rng))])]
    e["MagicFinger"] = [(0.6, [(0, tone(R, 0.55, 1500, 3000, "sine", 0.3, 0.01, 0.5, 0.05)),
                               (0.1, tone(R, 0.4, 2000, 2600, "sine", 0.2))])]
    e["Shuffle"] = [(0.8, [(i * 0.08, noise(R, 0.07, 0.4, 0.3, rng)) for i in range(9)])]
    e["TargetIsReached"] = [(1.0, arpeggio([72, 76, 79, 84], 0.12, 0.5, "triangle", 0.4))]
    e["NoMoreMoves"] = [(0.9, arpeggio([67, 64, 60], 0.2, 0.45, "square", 0.25))]
    e["TimeWarrning"] = [(0.5, [(0, tone(R, 0.12, 1000, wave_kind="square", volume=0.25)),
                                (0.25, tone(R, 0.12, 1000, wave_kind="square", volume=0.25))])]
    e["YouWin"] = [(1.6, arpeggio([72, 76, 79, 84, 79, 84, 88], 0.13, 0.6, "triangle", 0.4))]
    e["YouLose"] = [(1.5, arpeggio([67, 66, 65, 64], 0.25, 0.7, "triangle", 0.35))]
    # A tap on a locked level on the map: the lock rattles twice, short and dull.
    e["LockedLevel"] = [(0.16, [(0, noise(R, 0.03, 0.45, 0.5, rng)),
                                (0, tone(R, 0.05, 340, 220, "square", 0.22, 0.005, 0.6)),
                                (0.07, noise(R, 0.025, 0.35, 0.5, rng)),
                                (0.07, tone(R, 0.05, 300, 190, "square", 0.18, 0.005, 0.6))])]
    # The win page's stars, one chime each, a step higher per star.
    for i, root in enumerate((79, 83, 86)):
        e["WinStar%d" % (i + 1)] = [(0.5, arpeggio([root, root + 5, root + 12], 0.05, 0.35, "sine", 0.3))]
    return e


def music(path, bpm, sections, kind="triangle", bass_kind="sine", rng=None):
    """A loop of sections played in turn. Each section is (chords, melody, style): a bar per
    chord with the bass on each beat, an arpeggio of the chord and the melody (start and length
    in beats from the section's start). Styles vary the sections so the loop does not repeat
    itself for a minute or more: "up" and "down" arpeggios, "pad" held chords, "high" the melody
    an octave up, "drums" soft ticks on the off-beats, "quiet" no arpeggio."""
    rng = rng or random.Random(7)
    beat = 60.0 / bpm
    total_bars = sum(len(chords) for chords, _, _ in sections)
    b = Buffer(total_bars * 4 * beat, MUSIC_RATE)
    bar0 = 0
    for chords, melody, style in sections:
        s0 = bar0 * 4 * beat
        for bar, chord in enumerate(chords):
            t0 = s0 + bar * 4 * beat
            for q in range(4):
                b.add(t0 + q * beat, tone(MUSIC_RATE, beat * 0.9, midi(chord[0] - 12), wave_kind=bass_kind,
                                          volume=0.35 * (0.9 + 0.1 * rng.random()), attack=0.02, release=0.5))
            if "pad" in style:
                for note in chord:
                    b.add(t0, tone(MUSIC_RATE, beat * 3.9, midi(note), wave_kind="sine", volume=0.07,
                                   attack=0.2, release=0.4))
            elif "quiet" not in style:
                for k in range(8):
                    step = k if "down" not in style else 7 - k
                    note = chord[step % len(chord)] + (12 if step >= 4 else 0)
                    b.add(t0 + k * beat / 2, tone(MUSIC_RATE, beat * 0.45, midi(note), wave_kind=kind,
                                                  volume=0.12 * (0.85 + 0.15 * rng.random()),
                                                  attack=0.05, release=0.6))
            if "drums" in style:
                for q in range(4):
                    b.add(t0 + (q + 0.5) * beat, noise(MUSIC_RATE, 0.05, 0.12, 0.2, rng, 0.8))
        shift = 12 if "high" in style else 0
        for start, note, length in melody:
            b.add(s0 + start * beat, tone(MUSIC_RATE, length * beat, midi(note + shift), wave_kind="soft",
                                          volume=0.2 if not shift else 0.14, attack=0.08, release=0.4,
                                          vibrato=0.004))
        bar0 += len(chords)
    b.write(path, 0.7)


def main():
    data = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "data")
    folder = os.path.join(data, "sounds")
    os.makedirs(folder, exist_ok=True)
    rng = random.Random(20240601)
    sounds = []
    for name, clips in effects(rng).items():
        files = []
        for i, (seconds, parts) in enumerate(clips):
            stem = "".join("_" + c.lower() if c.isupper() else c for c in name).lstrip("_")
            fname = "%s_%d.wav" % (stem, i + 1) if len(clips) > 1 else "%s.wav" % stem
            fx(os.path.join(folder, fname), seconds, parts)
            files.append(fname)
        sounds.append({"name": name, "clips": files})

    C, Am, F, G, Dm, Em = [60, 64, 67], [57, 60, 64], [53, 57, 60], [55, 59, 62], [50, 53, 57], [52, 55, 59]
    tracks = []
    # The map: bright and easy, seven sections of four bars (about 67 s) before it comes round.
    a = [(0, 72, 1.5), (2, 76, 1), (3, 74, 1), (4, 72, 2), (6, 69, 2), (8, 69, 1.5), (10, 72, 1),
         (11, 74, 1), (12, 71, 3)]
    a2 = [(0, 72, 1.5), (2, 76, 1), (3, 79, 1), (4, 77, 2), (6, 76, 2), (8, 74, 1.5), (10, 72, 1),
          (11, 71, 1), (12, 72, 3)]
    b_ = [(0, 69, 2), (2, 71, 2), (4, 72, 1), (5, 71, 1), (6, 67, 2), (8, 64, 2), (10, 67, 2),
          (12, 69, 4)]
    b2 = [(0, 65, 2), (2, 67, 1), (3, 69, 1), (4, 71, 3), (8, 72, 2), (10, 76, 2), (12, 72, 4)]
    music(os.path.join(folder, "music_map.wav"), 100,
          [([C, Am, F, G], a, "up"), ([C, Am, F, G], a2, "down high"), ([F, G, Em, Am], b_, "pad"),
           ([Dm, G, C, Am], b2, "up drums"), ([C, Am, F, G], a, "down drums"),
           ([Am, F, C, G], b_, "quiet high"), ([C, Am, F, G], a2, "up")], rng=random.Random(11))
    tracks.append({"name": "Map", "file": "music_map.wav"})
    # A level: a little busier, a steady pulse; four sections of eight bars (about 66 s).
    fa = [(0, 76, 1), (1, 77, 1), (2, 76, 2), (4, 72, 2), (6, 74, 2), (8, 72, 1), (9, 71, 1),
          (10, 67, 2), (12, 71, 2), (14, 72, 2), (16, 76, 1), (17, 77, 1), (18, 79, 2),
          (20, 77, 2), (22, 76, 2), (24, 74, 2), (26, 71, 2), (28, 69, 4)]
    fb = [(0, 69, 2), (2, 72, 2), (4, 74, 1), (5, 72, 1), (6, 71, 2), (8, 72, 3), (12, 67, 2),
          (14, 69, 2), (16, 74, 2), (18, 72, 2), (20, 71, 2), (22, 67, 2), (24, 69, 3), (28, 64, 4)]
    music(os.path.join(folder, "music_field.wav"), 116,
          [([Am, F, C, G, Am, Dm, Em, Am], fa, "up"), ([F, G, Am, Em, Dm, G, C, C], fb, "down drums"),
           ([Am, F, C, G, Am, Dm, Em, Am], fa, "up drums high"), ([F, G, Am, Em, Dm, G, Em, Am], fb, "pad")],
          "square", rng=random.Random(12))
    tracks.append({"name": "Field", "file": "music_field.wav"})
    music(os.path.join(folder, "music_win.wav"), 120,
          [([C, F, G, C], [(0, 79, 1), (1, 84, 1), (2, 88, 2), (4, 86, 1), (5, 84, 1), (6, 81, 2),
                           (8, 83, 2), (10, 86, 2), (12, 84, 4)], "up")])
    tracks.append({"name": "Win", "file": "music_win.wav"})
    music(os.path.join(folder, "music_lose.wav"), 80,
          [([Am, Dm, Em, Am], [(0, 69, 2), (2, 67, 2), (4, 65, 3), (8, 64, 2), (10, 62, 2), (12, 64, 4)],
            "up")], "sine")
    tracks.append({"name": "Lose", "file": "music_lose.wav"})

    with open(os.path.join(data, "sounds.json"), "w") as f:
        json.dump({"comment": "Made by scripts/make_sounds.py; run it again after changing it.",
                   "musicVolume": 0.7, "tracks": tracks, "sounds": sounds}, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
