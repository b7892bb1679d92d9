#!/usr/bin/env python3
"""Fails on an include that points up the layer order.

    check-layers.py SOURCE_ROOT [--stamp FILE] LAYER=FOLDER[,FOLDER...]...

The LAYER=FOLDER arguments are the layer table, bottom to top; the build passes the
library's layers in the order the top-level CMakeLists.txt declares them, then the hosts
and the programs above them. A file may include the headers of its own layer and of the
layers below it, never those of a layer above. Every .h/.hpp/.c/.cc/.cpp file below the
folders is read; a quoted include names a project header by its path from the source
root (one relative to the including file is followed too), any other include is not a
project header and is left alone.

Each wrong-way include is printed as
    file:line: includes header (layer X may not include layer Y)
and the exit code is 1. On success the stamp file, if given, is touched.
"""
import argparse
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def parse_table(entries):
    """[(layer, rank, folder)] from LAYER=FOLDER[,FOLDER...] arguments, bottom to top."""
    table = []
    for rank, entry in enumerate(entries):
        name, sep, folders = entry.partition("=")
        if not sep or not name or not folders:
            sys.exit(f"check-layers: bad layer entry {entry!r} (want LAYER=FOLDER[,FOLDER...])")
        table += [(name, rank, folder.strip("/")) for folder in folders.split(",")]
    return table


def layer_of(path, table):
    """(layer, rank) of a path from the source root, or None outside every layer."""
    best = None
    for name, rank, folder in table:
        if path == folder or path.startswith(folder + "/"):
            if best is None or len(folder) > len(best[2]):
                best = (name, rank, folder)
    return best and best[:2]


def included_file(root, source, name):
    """The project file an include names: by its path from the root, else next to the
    including file; None for a header that is not the project's."""
    for candidate in (root / name, source.parent / name):
        if candidate.is_file():
            return candidate.resolve().relative_to(root).as_posix()
    return None


def check(root, table):
    """The wrong-way includes, one line each."""
    problems = []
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
                header = match and included_file(root, source, match.group(1))
                target = header and layer_of(header, table)
                if not target or target[1] <= own[1]:
                    continue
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
        print(f"check-layers: {len(problems)} include(s) against the layer order", file=sys.stderr)
        return 1
    if args.stamp:
        args.stamp.parent.mkdir(parents=True, exist_ok=True)
        args.stamp.touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
