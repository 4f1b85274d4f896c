#!/usr/bin/env python3
"""Makes the program's four sounds in data/: click, start, exit and comment.

16-bit PCM mono at 22050 Hz. Every run writes the same bytes.
Usage: tools/make_sounds.py [OUTPUT_FOLDER]  (default: data/ beside this folder)
"""

import math
import pathlib
import random
import struct
import sys
import wave

RATE = 22050


def bell(frequency, duration, decay, partials=((1.0, 1.0), (2.0, 0.35), (3.01, 0.15), (4.2, 0.06))):
    """A struck metal bar: a few partials dying away, the higher ones faster."""
    samples = []
    for n in range(int(duration * RATE)):
        t = n / RATE
        value = 0.0
        for ratio, level in partials:
            value += level * math.exp(-t * decay * ratio) * math.sin(2 * math.pi * frequency * ratio * t)
        attack = min(1.0, t / 0.004)  # a 4 ms attack keeps the start from clicking
        samples.append(value * attack)
    return samples


def tick(duration=0.06):
    """A soft knock on wood with a little brass in it."""
    noise = random.Random(7)
    samples = []
    smoothed = 0.0
    for n in range(int(duration * RATE)):
        t = n / RATE
        smoothed += 0.35 * (noise.uniform(-1.0, 1.0) - smoothed)  # low-passed noise: the wood
        knock = smoothed * math.exp(-t / 0.004)
        body = 0.8 * math.exp(-t / 0.012) * math.sin(2 * math.pi * 820 * t)
        ring = 0.25 * math.exp(-t / 0.009) * math.sin(2 * math.pi * 2450 * t)
        samples.append((knock + body + ring) * min(1.0, t / 0.0008))
    return samples


def sequence(notes, length):
    """Bell notes (start time, frequency, level) laid over one another."""
    total = [0.0] * int(length * RATE)
    for start, frequency, level in notes:
        offset = int(start * RATE)
        for i, value in enumerate(bell(frequency, length - start, decay=5.5)):
            if offset + i < len(total):
                total[offset + i] += level * value
    return total


def faded(samples, fade=0.05):
    """Fades the last part out so a sound never ends on a jump."""
    count = int(fade * RATE)
    end = len(samples)
    for i in range(max(0, end - count), end):
        samples[i] *= (end - i) / count
    return samples


def normalised(samples, peak):
    loudest = max(abs(s) for s in samples)
    return [s * peak / loudest for s in samples]


def write(path, samples):
    with wave.open(str(path), "wb") as out:
        out.setnchannels(1)
        out.setsampwidth(2)
        out.setframerate(RATE)
        out.writeframes(b"".join(struct.pack("<h", round(s * 32767)) for s in samples))


# Notes of D major, in Hz.
D5, FS5, A5, D6, E5 = 587.33, 739.99, 880.00, 1174.66, 659.26
A4 = 440.00

SOUNDS = {
    "click.wav": lambda: normalised(faded(tick(), 0.01), 0.5),
    # Rising: D, F sharp, A, then the high D.
    "start.wav": lambda: normalised(
        faded(sequence([(0.0, D5, 1.0), (0.12, FS5, 0.9), (0.24, A5, 0.9), (0.38, D6, 1.0)], 1.0), 0.25),
        0.6),
    # Falling: A, F sharp, D, and the low A.
    "exit.wav": lambda: normalised(
        faded(sequence([(0.0, A5, 1.0), (0.11, FS5, 0.9), (0.22, D5, 0.9), (0.34, A4, 1.0)], 0.8), 0.25),
        0.6),
    # Done: two notes a fourth apart, the second answering the first.
    "comment.wav": lambda: normalised(faded(sequence([(0.0, E5, 0.9), (0.14, A5, 1.0)], 0.6), 0.2), 0.55),
}


def main():
    folder = pathlib.Path(sys.argv[1]) if len(sys.argv) > 1 else pathlib.Path(__file__).resolve().parent.parent / "data"
    folder.mkdir(parents=True, exist_ok=True)
    for name, make in SOUNDS.items():
        write(folder / name, make())


if __name__ == "__main__":
    main()
