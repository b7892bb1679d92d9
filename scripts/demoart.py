"""Helpers shared by the sample game's art generators: files written only when their bytes
change (so a rebuild leaves the tree and the timestamps alone) and the frame-animation lists
of docs/formats.md."""
import json
import os

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "examples", "demo")
# Every picture is written for 1x screens and, beside it, for 2x ones.
DENSITIES = (1, 2)


def at_density(path, density):
    """The file name of a picture's variant: "a/b.png" at 2 is "a/b@2x.png"."""
    if density == 1:
        return path
    stem, ext = os.path.splitext(path)
    return "%s@%dx%s" % (stem, density, ext)


def write_bytes(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    try:
        with open(path, "rb") as f:
            if f.read() == data:
                return
    except OSError:
        pass
    with open(path, "wb") as f:
        f.write(data)


def write_json(path, value):
    write_bytes(path, (json.dumps(value, indent=1) + "\n").encode())


def sheet_json(image_name, frame_w, frame_h, count, prefix=None):
    """The JSON (Hash) sprite sheet of one row of `count` frames, named prefix_NN.png."""
    prefix = prefix or image_name[:-4]
    frames = {}
    for i in range(count):
        frames["%s_%02d.png" % (prefix, i)] = {
            "frame": {"x": i * frame_w, "y": 0, "w": frame_w, "h": frame_h},
            "rotated": False, "trimmed": False,
            "spriteSourceSize": {"x": 0, "y": 0, "w": frame_w, "h": frame_h},
            "sourceSize": {"w": frame_w, "h": frame_h}}
    return {"frames": frames, "meta": {"image": image_name,
                                       "size": {"w": frame_w * count, "h": frame_h},
                                       "format": "RGBA8888", "scale": "1"}}
