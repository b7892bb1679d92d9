#!/usr/bin/python3
"""Generates the board game's pictures and animations for the sample (examples/demo), with
Pillow and the Debian fonts (DejaVu, WenQuanYi Zen Hei). What the game classes load, and the
pictures the sample's screens use, are listed in docs/demo-art.md; the formats are
docs/formats.md. Everything is drawn at four times its size and scaled down, so edges are
smooth, and written twice: at 1x and, for dense screens, at 2x beside it ("name@2x.png",
sheets "name@2x.json"; docs/data-folder.md). Files are rewritten only when their bytes
change."""
import io
import math
import os
import subprocess

from PIL import Image, ImageDraw, ImageFont

from demoart import DENSITIES, ROOT, at_density, sheet_json, write_bytes, write_json

IMG = os.path.join(ROOT, "img")
ANI = os.path.join(ROOT, "data", "ani")
SS = 4  # supersampling factor

# Seat colours of the board piece's colour numbers 1 to 4: (strong, light).
COLOURS = {1: ((196, 44, 36), (250, 222, 214)), 2: ((34, 84, 196), (216, 228, 250)),
           3: ((28, 138, 64), (214, 240, 220)), 4: ((206, 146, 18), (252, 238, 200))}
SUITS = (1, 2)
KINDS = range(1, 8)
ARTILLERY = 2
LEVELS = (1, 2, 3)
# Kind -> (Latin code of suit 1, character of suit 2, rank pips).
KIND_MARKS = {1: ("Cm", "司", 5), 2: ("", "", 0), 3: ("Gn", "军", 4), 4: ("Cl", "师", 3),
              5: ("Mj", "旅", 2), 6: ("Cp", "团", 1), 7: ("En", "兵", 0)}
IVORY = (246, 238, 214)
INK = (40, 30, 24)


def font_file(pattern, fallback):
    try:
        found = subprocess.run(["fc-match", "-f", "%{file}", pattern], capture_output=True,
                               text=True, check=False).stdout.strip()
        if found and os.path.exists(found):
            return found
    except OSError:
        pass
    return fallback


LATIN = font_file("DejaVu Sans:bold", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")
CJK = font_file("WenQuanYi Zen Hei", "/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc")


def font(size, cjk=False):
    return ImageFont.truetype(CJK if cjk else LATIN, size * SS)


def canvas(w, h):
    image = Image.new("RGBA", (w * SS, h * SS), (0, 0, 0, 0))
    return image, ImageDraw.Draw(image)


def shrink(image, density=1):
    w, h = image.size
    return image.resize((w * density // SS, h * density // SS), Image.LANCZOS)


def write_png(path, image):
    out = io.BytesIO()
    image.save(out, "PNG", optimize=True)
    write_bytes(path, out.getvalue())


def save(image, relative, mirror=False):
    for density in DENSITIES:
        small = shrink(image, density)
        if mirror:
            small = small.transpose(Image.FLIP_LEFT_RIGHT)
        write_png(os.path.join(ROOT, at_density(relative, density)), small)


def box(x0, y0, x1, y1):
    return [x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1]


def text_at(draw, cx, cy, text, size, fill, cjk=False, stroke=0, stroke_fill=None):
    draw.text((cx * SS, cy * SS), text, font=font(size, cjk), fill=fill, anchor="mm",
              stroke_width=int(stroke * SS), stroke_fill=stroke_fill)


def star(draw, cx, cy, r, fill):
    points = []
    for i in range(10):
        a = -math.pi / 2 + i * math.pi / 5
        rr = r if i % 2 == 0 else r * 0.45
        points.append(((cx + math.cos(a) * rr) * SS, (cy + math.sin(a) * rr) * SS))
    draw.polygon(points, fill=fill)


def cannon(draw, cx, cy, scale, fill):
    """A cannon on two wheels, its barrel pointing right."""
    s = scale
    draw.rounded_rectangle(box(cx - 16 * s, cy - 8 * s, cx + 20 * s, cy + 1 * s), radius=4 * s * SS,
                           fill=fill)
    draw.rectangle(box(cx + 16 * s, cy - 10 * s, cx + 22 * s, cy + 3 * s), fill=fill)
    for wx in (-9, 5):
        draw.ellipse(box(cx + (wx - 6) * s, cy, cx + (wx + 6) * s, cy + 12 * s), fill=fill)
        draw.ellipse(box(cx + (wx - 2) * s, cy + 4 * s, cx + (wx + 2) * s, cy + 8 * s),
                     fill=IVORY)


def level_pips(draw, cx, y, level, fill):
    for i in range(level):
        x = cx + (i - (level - 1) / 2) * 10
        draw.ellipse(box(x - 3.5, y - 3.5, x + 3.5, y + 3.5), fill=fill)


def rank_stars(draw, cx, y, count, fill):
    for i in range(count):
        star(draw, cx + (i - (count - 1) / 2) * 9, y, 4.6, fill)


# ---- pieces ---------------------------------------------------------------------------

FACE = 70  # face and back pictures; the piece node is 74 x 74


def face(suit, colour, kind, level):
    strong, light = COLOURS[colour]
    image, draw = canvas(FACE, FACE)
    code, character, pips = KIND_MARKS[kind]
    if suit == 1:
        draw.ellipse(box(2, 2, 68, 68), fill=(0, 0, 0, 70))
        draw.ellipse(box(1, 0, 67, 66), fill=strong)
        draw.ellipse(box(6, 5, 62, 61), fill=IVORY)
        if kind == ARTILLERY:
            cannon(draw, 34, 30, 1.0, strong)
            level_pips(draw, 34, 52, level, strong)
        else:
            text_at(draw, 32, 30, code, 24, strong)
            rank_stars(draw, 34, 49, pips, strong)
            if kind == 7:  # the Engineer's spade
                draw.polygon([(30 * SS, 45 * SS), (38 * SS, 45 * SS), (34 * SS, 54 * SS)], fill=strong)
    else:
        draw.rounded_rectangle(box(3, 3, 69, 69), radius=12 * SS, fill=(0, 0, 0, 70))
        draw.rounded_rectangle(box(1, 1, 67, 67), radius=12 * SS, fill=strong)
        draw.rounded_rectangle(box(6, 6, 62, 62), radius=8 * SS, fill=light)
        # The Artillery mirrors when it fires to the other side: a cannon, not a letter.
        if kind == ARTILLERY:
            cannon(draw, 34, 30, 1.0, strong)
            level_pips(draw, 34, 52, level, strong)
        else:
            text_at(draw, 34, 31, character, 36, strong, cjk=True)
            rank_stars(draw, 34, 55, pips, strong)
    return image


def make_pieces():
    for suit in SUITS:
        for colour in COLOURS:
            for kind in KINDS:
                for level in (LEVELS if kind == ARTILLERY else (1,)):
                    name = "img/chess/%d/%d%d1%d%d.png" % (suit, suit, colour, kind, level)
                    # The piece mirrors every face but the Artillery's by default, so those
                    # are stored mirrored to read right on the board.
                    save(face(suit, colour, kind, level), name, mirror=kind != ARTILLERY)
    image, draw = canvas(FACE, FACE)
    draw.rounded_rectangle(box(3, 3, 69, 69), radius=12 * SS, fill=(0, 0, 0, 80))
    draw.rounded_rectangle(box(1, 1, 67, 67), radius=12 * SS, fill=(92, 64, 40))
    draw.rounded_rectangle(box(6, 6, 62, 62), radius=8 * SS, fill=(120, 86, 54))
    weave = Image.new("RGBA", image.size, (0, 0, 0, 0))
    for i in range(-4, 5):  # a diagonal weave, kept inside the inner plate
        o = i * 12
        ImageDraw.Draw(weave).line([((6 + o) * SS, 6 * SS), ((62 + o) * SS, 62 * SS)],
                                   fill=(136, 100, 64), width=3 * SS)
    inside = Image.new("L", image.size, 0)
    ImageDraw.Draw(inside).rounded_rectangle(box(6, 6, 62, 62), radius=8 * SS, fill=255)
    image.paste(weave, (0, 0), Image.composite(weave, Image.new("RGBA", image.size), inside))
    draw.rounded_rectangle(box(6, 6, 62, 62), radius=8 * SS, outline=(214, 176, 110), width=2 * SS)
    text_at(draw, 34, 34, "?", 30, (236, 204, 140), stroke=1, stroke_fill=(70, 48, 28))
    save(image, "img/img000900.png")
    # Name plate: the piece puts it at (50, 50), its label centred on it; 24 wide, so it
    # stays inside the 74-point cell.
    image, draw = canvas(24, 16)
    draw.rounded_rectangle(box(0, 0, 24, 16), radius=5 * SS, fill=(24, 20, 16, 200),
                           outline=(236, 204, 140), width=SS)
    save(image, "img/img00220.png")
    # Steps badges: the Artillery's shots left, 0 to 12.
    for n in range(13):
        image, draw = canvas(20, 20)
        draw.ellipse(box(0, 0, 20, 20), fill=(250, 250, 250), outline=(60, 60, 60), width=SS)
        text_at(draw, 10, 10.5, str(n), 12 if n < 10 else 10, (20, 20, 20))
        save(image, "img/num/numSP0%d.png" % n)


# ---- digit and timer strips -----------------------------------------------------------

NUMBER_CHARS = "1234567890,/"
TIMER_CHARS = "1234567890:/"
# Strip type -> (glyph width, height, fill, outline): img/num/num0<type>.png
NUMBER_STYLES = {0: (14, 22, (255, 255, 255), (40, 40, 40)),
                 1: (18, 28, (255, 214, 70), (110, 60, 0)),
                 2: (14, 22, (255, 96, 80), (80, 10, 10)),
                 3: (14, 22, (120, 230, 120), (10, 70, 20)),
                 4: (10, 16, (255, 255, 255), (40, 40, 40)),
                 5: (10, 16, (255, 214, 70), (110, 60, 0)),
                 6: (22, 34, (255, 255, 255), (20, 20, 60)),
                 7: (22, 34, (255, 214, 70), (110, 60, 0)),
                 8: (14, 22, (150, 200, 255), (10, 40, 90))}


def strip(chars, w, h, fill, outline):
    image, draw = canvas(w * len(chars), h)
    for i, c in enumerate(chars):
        text_at(draw, i * w + w / 2, h / 2, c, int(h * 0.8), fill, stroke=1.5, stroke_fill=outline)
    return image


def make_strips():
    for kind, (w, h, fill, outline) in NUMBER_STYLES.items():
        save(strip(NUMBER_CHARS, w, h, fill, outline), "img/num/num0%d.png" % kind)
    save(strip(TIMER_CHARS, 16, 24, (255, 255, 255), (30, 30, 30)), "img/num/time00.png")
    save(strip(TIMER_CHARS, 16, 24, (255, 110, 90), (70, 10, 10)), "img/num/time01.png")


# ---- windows, buttons and the start show ----------------------------------------------

def plate(w, h, top, bottom, edge, radius=10, border=3):
    image, draw = canvas(w, h)
    draw.rounded_rectangle(box(0, 0, w, h), radius=radius * SS, fill=edge)
    inner = Image.new("RGBA", image.size, (0, 0, 0, 0))
    gradient = ImageDraw.Draw(inner)
    for y in range(border * SS, (h - border) * SS):
        t = y / (h * SS)
        gradient.line([(0, y), (w * SS, y)],
                      fill=tuple(int(a + (b - a) * t) for a, b in zip(top, bottom)) + (255,))
    mask = Image.new("L", image.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle(box(border, border, w - border, h - border),
                                           radius=max(radius - border, 1) * SS, fill=255)
    image.paste(inner, (0, 0), mask)
    return image, draw


def check_mark(draw, cx, cy, s, fill):
    draw.line([((cx - 9 * s) * SS, cy * SS), ((cx - 3 * s) * SS, (cy + 7 * s) * SS),
               ((cx + 10 * s) * SS, (cy - 8 * s) * SS)], fill=fill, width=int(4 * s * SS),
              joint="curve")


def cross_mark(draw, cx, cy, s, fill):
    for dx in (-1, 1):
        draw.line([((cx - 8 * s * dx) * SS, (cy - 8 * s) * SS),
                   ((cx + 8 * s * dx) * SS, (cy + 8 * s) * SS)], fill=fill, width=int(4 * s * SS))


def make_windows():
    image, _ = plate(340, 170, (70, 54, 38), (40, 30, 22), (214, 176, 110), radius=14)
    save(image, "img/img00500.png")  # the confirmation window's background
    image, draw = plate(96, 40, (110, 200, 110), (30, 120, 50), (20, 60, 20))
    check_mark(draw, 48, 20, 1.1, (255, 255, 255))
    save(image, "img/img00501.png")  # yes
    image, draw = plate(96, 40, (230, 110, 100), (160, 40, 30), (80, 20, 10))
    cross_mark(draw, 48, 20, 1.0, (255, 255, 255))
    save(image, "img/img00502.png")  # no
    image, draw = plate(96, 40, (120, 170, 240), (40, 80, 170), (20, 40, 90))
    check_mark(draw, 48, 20, 1.1, (255, 255, 255))
    save(image, "img/img00333.png")  # the one-button notice's OK
    image, _ = plate(120, 36, (150, 100, 50), (90, 56, 24), (253, 230, 171))
    save(image, "img/img00601.png")  # tip window button
    image, _ = plate(120, 36, (120, 120, 120), (80, 80, 80), (160, 160, 160))
    save(image, "img/img00602.png")  # tip window button, disabled

    # The start show: name plates, the emblem between them, the roulette's indicator.
    image, _ = plate(300, 52, (120, 90, 50), (70, 50, 28), (253, 230, 171), radius=16)
    save(image, "img/img00214.png")
    image, draw = canvas(130, 130)
    draw.ellipse(box(2, 2, 128, 128), fill=(110, 20, 20), outline=(253, 230, 171), width=4 * SS)
    for dx in (-1, 1):  # crossed swords
        draw.line([((65 - 40 * dx) * SS, 25 * SS), ((65 + 34 * dx) * SS, 99 * SS)],
                  fill=(230, 230, 240), width=7 * SS)
        draw.line([((65 + 22 * dx) * SS, 75 * SS), ((65 + 44 * dx) * SS, 97 * SS)],
                  fill=(253, 200, 80), width=9 * SS)
    text_at(draw, 65, 66, "VS", 34, (253, 230, 171), stroke=2, stroke_fill=(60, 10, 10))
    save(image, "img/img00202.png")
    image, draw = canvas(120, 40)
    draw.polygon([(0, 0), (120 * SS, 0), (60 * SS, 40 * SS)], fill=(253, 210, 80),
                 outline=(120, 70, 0))
    draw.polygon([(16 * SS, 4 * SS), (104 * SS, 4 * SS), (60 * SS, 33 * SS)], fill=(255, 236, 150))
    save(image, "img/img00211.png")


# ---- the board, bonus boxes, results and icons for the screens --------------------------

def make_board():
    for name, fill in (("cell0", (214, 186, 132)), ("cell1", (196, 164, 108))):
        image, draw = canvas(74, 74)
        draw.rectangle(box(0, 0, 74, 74), fill=fill)
        draw.rectangle(box(0, 0, 74, 74), outline=(150, 116, 70), width=SS)
        save(image, "img/board/%s.png" % name)
    image, draw = canvas(74, 74)
    draw.rounded_rectangle(box(1, 1, 73, 73), radius=8 * SS, outline=(255, 240, 120),
                           width=4 * SS)
    save(image, "img/board/select.png")
    image, draw = canvas(74, 74)
    draw.ellipse(box(27, 27, 47, 47), fill=(255, 255, 255, 150))
    save(image, "img/board/target.png")
    for level in LEVELS:
        ribbon = {1: (60, 160, 230), 2: (200, 70, 200), 3: (240, 60, 40)}[level]
        image, draw = canvas(52, 52)
        draw.rounded_rectangle(box(4, 14, 48, 48), radius=5 * SS, fill=(214, 150, 40),
                               outline=(110, 60, 10), width=2 * SS)
        draw.rounded_rectangle(box(2, 8, 50, 20), radius=4 * SS, fill=(240, 180, 60),
                               outline=(110, 60, 10), width=2 * SS)
        draw.rectangle(box(22, 8, 30, 48), fill=ribbon)
        level_pips(draw, 26, 36, level, (255, 255, 255))
        save(image, "img/box/box%d.png" % level)
    for name, colour, mark in (("win", (230, 180, 40), "star"), ("lose", (110, 110, 130), "cross"),
                               ("draw", (90, 150, 210), "equal")):
        image, draw = canvas(120, 120)
        draw.ellipse(box(4, 4, 116, 116), fill=colour, outline=(255, 255, 255), width=4 * SS)
        if mark == "star":
            star(draw, 60, 62, 38, (255, 250, 220))
        elif mark == "cross":
            cross_mark(draw, 60, 60, 3.0, (240, 240, 240))
        else:
            for y in (48, 72):
                draw.rounded_rectangle(box(30, y - 6, 90, y + 6), radius=4 * SS, fill=(255, 255, 255))
        save(image, "img/result/%s.png" % name)
    # Icons of the lobby and the board's top bar.
    image, draw = canvas(32, 32)
    draw.ellipse(box(1, 1, 31, 31), fill=(250, 200, 40), outline=(150, 100, 0), width=2 * SS)
    text_at(draw, 16, 16.5, "G", 16, (150, 100, 0))
    save(image, "img/icon/gold.png")
    image, draw = canvas(32, 32)
    star(draw, 16, 17, 15, (120, 200, 255))
    save(image, "img/icon/exp.png")
    for name, on in (("music-on", True), ("music-off", False)):
        image, draw = canvas(32, 32)
        draw.ellipse(box(5, 20, 15, 29), fill=(240, 240, 240))
        draw.ellipse(box(19, 17, 29, 26), fill=(240, 240, 240))
        draw.polygon([(12 * SS, 6 * SS), (28 * SS, 2 * SS), (28 * SS, 21 * SS), (26 * SS, 21 * SS),
                      (26 * SS, 7 * SS), (14 * SS, 10 * SS), (14 * SS, 24 * SS), (12 * SS, 24 * SS)],
                     fill=(240, 240, 240))
        if not on:
            draw.line([(3 * SS, 3 * SS), (29 * SS, 29 * SS)], fill=(230, 60, 50), width=3 * SS)
        save(image, "img/icon/%s.png" % name)
    image, draw = canvas(32, 32)
    draw.rounded_rectangle(box(6, 8, 26, 26), radius=5 * SS, fill=(200, 200, 210))
    draw.ellipse(box(10, 13, 15, 18), fill=(40, 40, 60))
    draw.ellipse(box(17, 13, 22, 18), fill=(40, 40, 60))
    draw.line([(16 * SS, 8 * SS), (16 * SS, 3 * SS)], fill=(200, 200, 210), width=2 * SS)
    save(image, "img/icon/bot.png")
    image, draw = canvas(32, 32)
    draw.ellipse(box(10, 3, 22, 15), fill=(230, 230, 230))
    draw.pieslice(box(4, 16, 28, 40), 180, 360, fill=(230, 230, 230))
    save(image, "img/icon/user.png")


# ---- animations: fire, hit, death -------------------------------------------------------

def frames_sheet(name, frames):
    """Writes the frames (drawn at SS times their size) side by side as data/ani/<name>.png
    with its sheet JSON, at each density."""
    for density in DENSITIES:
        small = [shrink(frame, density) for frame in frames]
        w, h = small[0].size
        row = Image.new("RGBA", (w * len(small), h), (0, 0, 0, 0))
        for i, frame in enumerate(small):
            row.paste(frame, (i * w, 0))
        image = at_density(name + ".png", density)
        write_png(os.path.join(ANI, image), row)
        write_json(os.path.join(ANI, at_density(name + ".json", density)),
                   sheet_json(image, w, h, len(small), prefix=name))
    return ["%s_%02d.png" % (name, i) for i in range(len(frames))]


FIRE_SIZE = 110  # the Artillery recoils and its muzzle flashes to the right


def fire_frames(suit, colour, level):
    body = face(suit, colour, ARTILLERY, level)
    frames = []
    for i in range(8):
        image, draw = canvas(FIRE_SIZE, FIRE_SIZE)
        recoil = [0, -3, -6, -5, -3, -2, -1, 0][i]
        image.alpha_composite(body, ((20 + recoil) * SS, 20 * SS))
        if 1 <= i <= 5:
            r = [0, 10, 16, 20, 14, 8][i] + 3 * level
            cx, cy = 92, 50
            draw.ellipse(box(cx - r, cy - r * 0.7, cx + r, cy + r * 0.7), fill=(255, 160, 40, 220))
            draw.ellipse(box(cx - r * 0.55, cy - r * 0.4, cx + r * 0.55, cy + r * 0.4),
                         fill=(255, 250, 200, 255))
        frames.append(image)
    return frames


def burst_frames(size, count, level, colour, smoke=False):
    frames = []
    for i in range(count):
        image, draw = canvas(size, size)
        c = size / 2
        t = (i + 1) / count
        r = (size / 2 - 4) * (0.3 + 0.7 * t)
        fade = int(255 * (1 - t * 0.8))
        if smoke:
            for k in range(7):
                a = k * 2 * math.pi / 7 + t
                px, py = c + math.cos(a) * r * 0.5, c + math.sin(a) * r * 0.5 - t * 8
                rr = r * 0.45
                g = 90 + k * 8
                draw.ellipse(box(px - rr, py - rr, px + rr, py + rr), fill=(g, g, g, fade))
        else:
            for k in range(8 + 4 * level):  # rays
                a = k * 2 * math.pi / (8 + 4 * level)
                draw.line([((c + math.cos(a) * r * 0.3) * SS, (c + math.sin(a) * r * 0.3) * SS),
                           ((c + math.cos(a) * r) * SS, (c + math.sin(a) * r) * SS)],
                          fill=colour + (fade,), width=3 * SS)
            inner = r * (0.6 - 0.4 * t)
            draw.ellipse(box(c - inner, c - inner, c + inner, c + inner), fill=(255, 240, 180, fade))
        frames.append(image)
    return frames


def make_animations():
    for suit in SUITS:
        for colour in COLOURS:
            for level in LEVELS:
                group = 1000 + 100 * suit + 10 * colour + level
                names = frames_sheet("fire%d" % group, fire_frames(suit, colour, level))
                half = FIRE_SIZE // 2
                write_json(os.path.join(ANI, "%d.json" % group),
                           {"sheet": "data/ani/fire%d.json" % group, "speed": 12,
                            "anchor": [half, half], "repeat": 1,
                            "animations": {str(group): {"frames": names}}})
    # Hit effects by the Artillery's level (showEffect(level, 1, 0) -> 2L01) and the smoke
    # of a piece that dies (showEffect(1, 4, 0) -> 2104).
    for level in LEVELS:
        group = 2000 + 100 * level + 1
        names = frames_sheet("hit%d" % level, burst_frames(80 + 10 * level, 8, level, (255, 150, 40)))
        write_json(os.path.join(ANI, "%d.json" % group),
                   {"sheet": "data/ani/hit%d.json" % level, "speed": 12, "repeat": 1,
                    "animations": {str(group): {"frames": names}}})
    names = frames_sheet("death", burst_frames(80, 8, 1, (120, 120, 120), smoke=True))
    write_json(os.path.join(ANI, "2104.json"),
               {"sheet": "data/ani/death.json", "speed": 12, "repeat": 1,
                "animations": {"2104": {"frames": names}}})


make_pieces()
make_strips()
make_windows()
make_board()
make_animations()
