#!/usr/bin/env python3
"""Fails on an include that points up the layer order, or on a system library's header
included outside the folders that may use that library.

    check-layers.py SOURCE_ROOT [--stamp FILE] LAYER=FOLDER[,FOLDER...]...

The LAYER=FOLDER arguments are the layer table, bottom to top; the build passes the
library's layers in the order the top-level CMakeLists.txt declares them, then the hosts
and the programs above them. A file may include the headers of its own layer and of the
layers below it, never those of a layer above. Every .h/.hpp/.c/.cc/.cpp file below the
folders is read; an include names a project header by its path from the source root (a
quoted one relative to the including file is followed too). Any other include is a system
or library header: LIBRARIES says which folders may include it.

Each wrong include is printed as
    file:line: includes header (layer X may not include layer Y)
    file:line: includes <header> (only FOLDER, ... may use LIBRARY)
and the exit code is 1. On success the stamp file, if given, is touched.
"""
import argparse
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(<([^>]+)>|"([^"]+)")')

# Where each library's headers may be included: the library, a regex on the included
# name, and the folders (from the source root, with their subfolders) that may include
# it; "not" before the folders turns the row round: only those may not. The top group of
# the layer table (tests, bench, fuzz, tools) may include anything.
LIBRARIES = [
    ("GL", r"^(GL|GLES\d?|EGL|KHR)/",
     "engine/render/gles2 engine/window/egl engine/window/sdl engine/window/android"),
    ("SDL", r"^SDL2/|^SDL(_\w+)?\.h$", "engine/window/sdl engine/audio/sdl"),
    # FT_FREETYPE_H and the other macro includes need ft2build.h first.
    ("FreeType", r"^ft2build\.h$|^freetype2?/", "engine/text/freetype"),
    ("fontconfig", r"^fontconfig/", "engine/text/fontconfig"),
    ("Lua", r"(^|/)(lua|lauxlib|lualib|luaconf)\.h(pp)?$|(^|/)tolua\+\+\.h$", "engine/lua script"),
    # The connection thread, the HTTP client and the zip reader are core's.
    ("Asio", r"(^|/)asio(\.hpp$|/)", "core"),
    ("curl", r"^curl/", "core"),
    ("libzip", r"^zip(conf)?\.h$", "core"),
    ("JNI", r"^jni(_md)?\.h$", "host/java app"),
    # The engine knows nothing of Tz*, not even of a Tz header missing from the tree.
    ("Tz headers", r"(^|/)Tz\w*\.(h|hpp)$", "not engine"),
]


def parse_table(entries):
    """[(layer, rank, folder)] from LAYER=FOLDER[,FOLDER...] arguments, bottom to top."""
    table = []
    for rank, entry in enumerate(entries):
        name, sep, folders = entry.partition("=")
        if not sep or not name or not folders:
            sys.exit(f"check-layers: bad layer entry {entry!r} (want LAYER=FOLDER[,FOLDER...])")
        table += [(name, rank, folder.strip("/")) for folder in folders.split(",")]
    return table


def within(path, folder):
    return path == folder or path.startswith(folder + "/")


def layer_of(path, table):
    """(layer, rank) of a path from the source root, or None outside every layer."""
    best = None
    for name, rank, folder in table:
        if within(path, folder):
            if best is None or len(folder) > len(best[2]):
                best = (name, rank, folder)
    return best and best[:2]


def included_file(root, source, name, quoted):
    """The project file an include names: by its path from the root, else (quoted) next
    to the including file; None for a header that is not the project's."""
    for candidate in (root / name, source.parent / name)[:1 + quoted]:
        if candidate.is_file():
            return candidate.resolve().relative_to(root).as_posix()
    return None


def library_problem(path, name, top):
    """Why the file at path may not include the system header name, or None."""
    for library, pattern, folders in LIBRARIES:
        if not re.search(pattern, name):
            continue
        forbidden = folders.startswith("not ")
        folders = folders.removeprefix("not ").split()
        inside = any(within(path, folder) for folder in folders)
        if forbidden and inside:
            return f"{', '.join(folders)} may not use {library}"
        if not forbidden and not inside and not top:
            return f"only {', '.join(folders)} may use {library}"
    return None


def check(root, table):
    """The wrong includes, one line each."""
    problems = []
    top = max(rank for _, rank, _ in table)
    folders = sorted({folder for _, _, folder in table})
    for folder in folders:
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            path = source.relative_to(root).as_posix()
            own = layer_of(path, table)
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                spelled, angled, quoted = match.groups()
                header = included_file(root, source, angled or quoted, quoted is not None)
                if header is None:
                    why = library_problem(path, angled or quoted, own[1] == top)
                    if why:
                        problems.append(f"{path}:{number}: includes {spelled} ({why})")
                    continue
                target = layer_of(header, table)
                if target and target[1] > own[1]:
                    problems.append(f"{path}:{number}: includes {header} "
                                    f"(layer {own[0]} may not include layer {target[0]})")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("root", type=Path)
    parser.add_argument("--stamp", type=Path)
    parser.add_argument("layers", nargs="+")
    args = parser.parse_args()
    root = args.root.resolve()
    problems = check(root, parse_table(args.layers))
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} include(s) against the layer order or the library rules",
              file=sys.stderr)
        return 1
    if args.stamp:
        args.stamp.parent.mkdir(parents=True, exist_ok=True)
        args.stamp.touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
