#!/usr/bin/env python3
"""Generates the sample game's art: its pictures (examples/demo/img/), the toolkit skins
(examples/demo/kernal/) and the frame animations the toolkit asks for
(examples/demo/data/ani/: the waiting spinner 9009/9009 and 9009/9010, the fight effect
9000/9000). Plain Python, no imaging library. Formats: docs/formats.md. Every picture is
drawn at 1x and at 2x beside it ("name@2x.png", sheets "name@2x.json"): the drawing
functions take 1x pixel coordinates, which a 2x picture samples at half-pixel steps.

    make-demo-art.py [DATA_FOLDER]   another data folder (examples/widgets) gets the same art"""
import math
import os
import struct
import sys
import zlib

from demoart import DENSITIES, ROOT, at_density, sheet_json, write_bytes, write_json
OUT = sys.argv[1] if len(sys.argv) > 1 else ROOT
KERNAL = os.path.join(OUT, "kernal")
IMG = os.path.join(OUT, "img")
ANI = os.path.join(OUT, "data", "ani")


def write_png(path, width, height, pixel):
    """Writes the width x height picture at every density; pixel(x, y) takes 1x pixels."""
    for density in DENSITIES:
        write_png_at(at_density(path, density), width, height, pixel, density)


def write_png_at(path, width, height, pixel, density):
    # Pixel centres of the denser picture in 1x coordinates: pixel() adds 0.5 itself.
    def at(v):
        return (v + 0.5) / density - 0.5 if density != 1 else v
    rows = bytearray()
    for y in range(height * density):
        rows.append(0)
        for x in range(width * density):
            rows.extend(int(round(c)) for c in pixel(at(x), at(y)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    size = struct.pack(">IIBBBBB", width * density, height * density, 8, 6, 0, 0, 0)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", size)
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
    write_bytes(path, png)


def write_text(path, text):
    write_bytes(path, text.encode())


def rounded_inside(x, y, w, h, r):
    dx = max(r - x - 0.5, 0, x + 0.5 - (w - r))
    dy = max(r - y - 0.5, 0, y + 0.5 - (h - r))
    return dx * dx + dy * dy <= r * r


def panel(w, h, r, border, top, bottom, edge):
    """A rounded plate with a vertical gradient and a border of `border` pixels."""
    def pixel(x, y):
        if not rounded_inside(x, y, w, h, r):
            return (0, 0, 0, 0)
        if not rounded_inside(x - border, y - border, w - 2 * border, h - 2 * border,
                              max(r - border, 0)) or x < border or y < border \
                or x >= w - border or y >= h - border:
            return edge + (255,)
        t = y / (h - 1)
        return tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,)
    return pixel


def nine_patch(name, w, h, r, border, insets, looks, center="stretch"):
    for file_name, (top, bottom, edge) in looks.items():
        write_png(os.path.join(KERNAL, file_name), w, h, panel(w, h, r, border, top, bottom, edge))
    write_text(os.path.join(KERNAL, name),
               "# nine-patch description (docs/formats.md)\n"
               "insets %d %d %d %d\ncenter %s\n" % (insets + (center,)))


def tab(w, h, r, border, top, bottom, edge):
    """A plate with rounded top corners, open at the bottom where it meets its page."""
    return panel(w, h + r, r, border, top, bottom, edge)


def dot(size, colour, ring=None):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        if d > size / 2:
            return (0, 0, 0, 0)
        if ring and d > size / 2 - 1.5:
            return ring + (255,)
        return colour + (255,)
    return pixel


def close_mark(size, plate):
    def pixel(x, y):
        d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
        if d > size / 2:
            return (0, 0, 0, 0)
        u, v = x + 0.5 - size / 2, y + 0.5 - size / 2
        if abs(abs(u) - abs(v)) < 1.6 and abs(u) < size / 4:
            return (255, 255, 255, 255)
        return plate + (255,)
    return pixel


def solid(colour):
    return lambda x, y: colour + (255,)


def make_kernal():
    os.makedirs(KERNAL, exist_ok=True)
    nine_patch("Button.txt", 48, 32, 8, 2, (10, 10, 10, 10), {
        "ButtonNormal.png": ((120, 170, 230), (40, 80, 160), (20, 40, 90)),
        "ButtonSelect.png": ((70, 110, 170), (20, 50, 110), (230, 200, 90)),
    })
    nine_patch("Form.txt", 64, 64, 12, 3, (16, 16, 16, 16), {
        "Form.png": ((90, 70, 50), (50, 36, 26), (200, 160, 90)),
        "FormSelect.png": ((120, 95, 65), (70, 50, 35), (250, 210, 120)),
    })
    nine_patch("Tip.txt", 40, 40, 10, 2, (12, 12, 12, 12), {
        "Tip.png": ((30, 30, 30), (10, 10, 10), (200, 200, 200)),
    })
    nine_patch("frame.txt", 32, 32, 6, 2, (8, 8, 8, 8), {
        "frame.png": ((60, 60, 70), (40, 40, 50), (160, 160, 180)),
    }, center="none")
    write_png(os.path.join(KERNAL, "close-normal.png"), 32, 32, close_mark(32, (180, 40, 40)))
    write_png(os.path.join(KERNAL, "close-selected.png"), 32, 32, close_mark(32, (110, 20, 20)))
    write_png(os.path.join(KERNAL, "page-current.png"), 12, 12, dot(12, (250, 250, 250)))
    write_png(os.path.join(KERNAL, "page-other.png"), 12, 12, dot(12, (110, 110, 110)))
    # Tabs: the container spaces them by the other tab's width, so they are title-sized.
    current_tab = ((150, 112, 60), (96, 68, 36), (250, 210, 120))
    other_tab = ((78, 72, 64), (48, 44, 40), (130, 120, 104))
    for look, (w, h) in (("large", (120, 30)), ("small", (64, 22))):
        for state, colours in (("current", current_tab), ("other", other_tab)):
            write_png(os.path.join(KERNAL, "multi-page-%s-%s.png" % (look, state)), w, h,
                      tab(w, h, 6, 2, *colours))
    # Scroll indicators: 10 pixels thick, 4-pixel caps, a short middle that is stretched.
    bar = (200, 200, 200)
    write_png(os.path.join(KERNAL, "v-slider-up.png"), 10, 4,
              lambda x, y: bar + (255,) if rounded_inside(x, y, 10, 8, 4) else (0, 0, 0, 0))
    write_png(os.path.join(KERNAL, "v-slider-mid.png"), 10, 2, solid(bar))
    write_png(os.path.join(KERNAL, "v-slider-down.png"), 10, 4,
              lambda x, y: bar + (255,) if rounded_inside(x, y + 4, 10, 8, 4) else (0, 0, 0, 0))
    write_png(os.path.join(KERNAL, "h-slider-up.png"), 4, 10,
              lambda x, y: bar + (255,) if rounded_inside(x, y, 8, 10, 4) else (0, 0, 0, 0))
    write_png(os.path.join(KERNAL, "h-slider-mid.png"), 2, 10, solid(bar))
    write_png(os.path.join(KERNAL, "h-slider-down.png"), 4, 10,
              lambda x, y: bar + (255,) if rounded_inside(x + 4, y, 8, 10, 4) else (0, 0, 0, 0))


def sheet(name, frame_size, count, draw):
    """One row of `count` frames of frame_size x frame_size as data/ani/<name>.png and its
    sheet <name>.json, at every density."""
    write_png(os.path.join(ANI, name + ".png"), frame_size * count, frame_size,
              lambda x, y: draw(int(x // frame_size), x % frame_size, y))
    for density in DENSITIES:
        size = frame_size * density
        write_json(os.path.join(ANI, at_density(name + ".json", density)),
                   sheet_json(at_density(name + ".png", density), size, size, count, prefix=name))


def spinner(frame, x, y, size=48, count=8):
    # Eight dots on a circle, the lit one moving round.
    c = size / 2
    for k in range(count):
        a = 2 * math.pi * k / count
        px, py = c + math.cos(a) * 16, c + math.sin(a) * 16
        if math.hypot(x + 0.5 - px, y + 0.5 - py) < 4:
            lit = (k - frame) % count
            v = 255 - lit * 25
            return (v, v, v, 255)
    return (0, 0, 0, 0)


def ring(frame, x, y, size=64):
    d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
    if 26 < d < 31:
        return (60, 120, 200, 120 + 40 * (frame % 2))
    return (0, 0, 0, 0)


def burst(frame, x, y, size=64):
    d = math.hypot(x + 0.5 - size / 2, y + 0.5 - size / 2)
    r = 6 + frame * 5
    if r - 4 < d < r:
        fade = max(255 - frame * 30, 60)
        return (255, 200 - frame * 20, 40, fade)
    return (0, 0, 0, 0)


def make_animations():
    os.makedirs(ANI, exist_ok=True)
    sheet("wait", 48, 8, spinner)
    sheet("waitring", 64, 2, ring)
    sheet("fight", 64, 8, burst)
    write_json(os.path.join(ANI, "9009.json"),
               {"sheet": "data/ani/wait.json", "speed": 12, "anchor": [24, 24],
                "animations": {
                    "9009": {"frames": ["wait_%02d.png" % i for i in range(8)]},
                    "9010": {"frames": ["waitring_00.png", "waitring_01.png"],
                             "sheet": "data/ani/waitring.json", "anchor": [32, 32],
                             "speed": 4}}})
    write_json(os.path.join(ANI, "9000.json"),
               {"sheet": "data/ani/fight.json", "speed": 20, "anchor": [32, 32],
                "altAnchor": [32, 64],
                "animations": {"9000": {"frames": ["fight_%02d.png" % i for i in range(8)]}}})


def logo(x, y, w=240, h=120, r=24):
    # A rounded plate with a vertical gradient and a red disc: the demo's emblem.
    if not rounded_inside(x, y, w, h, r):
        return (0, 0, 0, 0)
    if math.hypot(x - w / 2, y - h / 2) < 36:
        return (200, 30, 30, 255)
    t = y / (h - 1)
    return (int(240 - 60 * t), int(210 - 50 * t), int(150 - 40 * t), 255)


def piece(colour, x, y, size=44):
    d = math.hypot(x - size / 2 + 0.5, y - size / 2 + 0.5)
    if d > size / 2:
        return (0, 0, 0, 0)
    if d > size / 2 - 4:
        return colour + (255,)
    return (245, 230, 200, 255)


def make_pictures():
    os.makedirs(IMG, exist_ok=True)
    write_png(os.path.join(IMG, "logo.png"), 240, 120, logo)
    write_png(os.path.join(IMG, "piece_red.png"), 44, 44, lambda x, y: piece((200, 40, 40), x, y))
    write_png(os.path.join(IMG, "piece_blue.png"), 44, 44, lambda x, y: piece((40, 70, 200), x, y))


make_pictures()
make_kernal()
make_animations()
