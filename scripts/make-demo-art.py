#!/usr/bin/env python3
"""Generates the sample game's pictures (examples/demo/img/). Plain Python, no imaging library."""
import math
import os
import struct
import zlib

OUT = os.path.join(os.path.dirname(__file__), "..", "examples", "demo", "img")


def write_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    with open(path, "wb") as f:
        f.write(png)


def logo(x, y, w=240, h=120, r=24):
    # A rounded plate with a vertical gradient and a red disc: the demo's emblem.
    dx = max(r - x, 0, x - (w - 1 - r))
    dy = max(r - y, 0, y - (h - 1 - r))
    if dx * dx + dy * dy > r * r:
        return (0, 0, 0, 0)
    t = y / (h - 1)
    base = (int(240 - 60 * t), int(210 - 50 * t), int(150 - 40 * t), 255)
    if math.hypot(x - w / 2, y - h / 2) < 36:
        return (200, 30, 30, 255)
    return base


def piece(x, y, size=44, colour=(200, 40, 40)):
    d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5)
    if d > size / 2:
        return (0, 0, 0, 0)
    if d > size / 2 - 4:
        return colour + (255,)
    return (245, 230, 200, 255)


os.makedirs(OUT, exist_ok=True)
write_png(os.path.join(OUT, "logo.png"), 240, 120, logo)
write_png(os.path.join(OUT, "piece_red.png"), 44, 44, lambda x, y: piece(x, y, colour=(200, 40, 40)))
write_png(os.path.join(OUT, "piece_blue.png"), 44, 44, lambda x, y: piece(x, y, colour=(40, 70, 200)))
