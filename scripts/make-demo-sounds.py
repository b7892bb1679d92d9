#!/usr/bin/env python3
"""Generates the sample game's sounds under data/audio/: the button click (btn.mp3), the
piece's death (death.mp3), a window-open sound (openWindow.mp3) and a short looping
background tune (bgm.wav).

The names are the ones the toolkit and the game ask for; the contents are 16-bit mono PCM
WAV at 22050 Hz whatever the extension (plain Python has no MP3 encoder). The engine's
decoders tell formats apart by their first bytes, not by the name, so they play as they are."""
import math
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "demo")
RATE = 22050


def write_wav(relative, samples):
    path = os.path.join(ROOT, relative)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    data = b"".join(struct.pack("<h", max(-32767, min(32767, int(s * 32767)))) for s in samples)
    header = b"RIFF" + struct.pack("<I", 36 + len(data)) + b"WAVE"
    header += b"fmt " + struct.pack("<IHHIIHH", 16, 1, 1, RATE, RATE * 2, 2, 16)
    header += b"data" + struct.pack("<I", len(data))
    with open(path, "wb") as f:
        f.write(header + data)


def tone(freq, seconds, volume=0.4, decay=0.0, sweep=0.0):
    """A sine tone, optionally decaying (per second) and sweeping in frequency (Hz/s)."""
    out = []
    phase = 0.0
    for i in range(int(RATE * seconds)):
        t = i / RATE
        phase += 2 * math.pi * (freq + sweep * t) / RATE
        fade = min(1.0, i / 64.0, (RATE * seconds - i) / 64.0)  # no clicks at the ends
        out.append(volume * fade * math.exp(-decay * t) * math.sin(phase))
    return out


def tune():
    # Four bars of a pentatonic line over a soft drone, seamless when looped.
    notes = [392, 440, 523, 587, 523, 440, 392, 330]
    out = []
    for note in notes:
        lead = tone(note, 0.5, 0.18, decay=2.5)
        drone = tone(196, 0.5, 0.06)
        out.extend(a + b for a, b in zip(lead, drone))
    return out


def main():
    click = tone(1800, 0.05, 0.5, decay=60)
    write_wav("data/audio/btn.mp3", click)
    write_wav("data/audio/death.mp3", tone(440, 0.45, 0.5, decay=5, sweep=-600))
    open_window = tone(660, 0.12, 0.35, decay=20, sweep=2000)
    write_wav("data/audio/openWindow.mp3", open_window)
    # The navigation controller looks for its push sound among the shared sounds.
    write_wav("common/Audio/openWindow.mp3", open_window)
    write_wav("data/audio/bgm.wav", tune())


if __name__ == "__main__":
    main()
