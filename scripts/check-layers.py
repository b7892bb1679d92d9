#!/usr/bin/env python3
"""Fails on an include of a layer that the including layer does not use, on a used layer
that none of its files includes, or on a system library's header included outside the
folders that may use that library.

    check-layers.py SOURCE_ROOT [--stamp FILE] [--graph-doc FILE] LAYER=FOLDER[,FOLDER...][:USES]...

The arguments are the layer graph: each layer, its folders, and the layers it uses (USES,
comma-separated, each declared before it; "*" for every layer before it). The build passes
the library's layers as their tz_add_layer calls declare them, then the hosts and the
programs above them. A file may include the headers of its own layer and of the layers its
layer uses, no others. Every .h/.hpp/.c/.cc/.cpp file below the folders is read; an include
names a project header by its path from the source root (a quoted one relative to the
including file is followed too). Any other include is a system or library header:
LIBRARIES says which folders may include it.

Each problem is printed as
    file:line: includes header (layer X does not use layer Y)
    file:line: includes <header> (only FOLDER, ... may use LIBRARY)
    layer X uses layer Y, but none of its files includes it
    FILE: the graph drawn differs from the layers' uses (...)
and the exit code is 1. --graph-doc names a Markdown file whose first ```mermaid block
draws the library's layers as "a --> b & c" lines, one per layer that uses others; it
must draw exactly the uses of the layers that do not use "*". On success the stamp file, if given, is touched.
"""
import argparse
import re
import sys
from pathlib import Path

SOURCE_SUFFIXES = {".h", ".hpp", ".c", ".cc", ".cpp"}
INCLUDE = re.compile(r'^\s*#\s*include\s*(<([^>]+)>|"([^"]+)")')

# Where each library's headers may be included: the library, a regex on the included
# name, and the folders (from the source root, with their subfolders) that may include
# it; "not" before the folders turns the row round: only those may not. The last group of
# the layer graph (tests, bench, fuzz, tools) may include anything.
LIBRARIES = [
    ("GL", r"^(GL|GLES\d?|EGL|KHR)/",
     "engine/render/gles2 engine/window/egl engine/window/sdl engine/window/android"),
    ("SDL", r"^SDL2/|^SDL(_\w+)?\.h$", "engine/window/sdl engine/audio/sdl"),
    ("Ogg Vorbis", r"^(vorbis|ogg)/", "engine/audio/vorbis"),
    ("mpg123", r"^(mpg123|fmt123)\.h$", "engine/audio/mpg123"),
    ("AAudio, OpenSL ES", r"^aaudio/|^SLES/", "engine/audio/android"),
    # FT_FREETYPE_H and the other macro includes need ft2build.h first.
    ("FreeType", r"^ft2build\.h$|^freetype2?/", "engine/text/freetype"),
    ("fontconfig", r"^fontconfig/", "engine/text/fontconfig"),
    ("Lua", r"(^|/)(lua|lauxlib|lualib|luaconf)\.h(pp)?$|(^|/)tolua\+\+\.h$", "engine/lua script"),
    # The connection thread, the HTTP client and the zip reader are core's.
    ("Asio", r"(^|/)asio(\.hpp$|/)", "core"),
    ("curl", r"^curl/", "core"),
    ("OpenSSL", r"^openssl/", "core"),
    ("libzip", r"^zip(conf)?\.h$", "core"),
    ("JNI", r"^jni(_md)?\.h$", "host/java app"),
    # The engine knows nothing of Tz*, not even of a Tz header missing from the tree.
    ("Tz headers", r"(^|/)Tz\w*\.(h|hpp)$", "not engine"),
]


class Layer:
    def __init__(self, name, folders, uses, everything):
        self.name, self.folders, self.uses = name, folders, uses
        self.everything = everything  # "*": may use every layer before it, needs none


def parse_table(entries):
    """[Layer] from LAYER=FOLDER[,FOLDER...][:USES] arguments, in declaration order."""
    layers = []
    for entry in entries:
        name, sep, rest = entry.partition("=")
        folders, _, uses = rest.partition(":")
        if not sep or not name or not folders:
            sys.exit(f"check-layers: bad layer entry {entry!r} (want LAYER=FOLDER[,FOLDER...][:USES])")
        before = [layer.name for layer in layers]
        used = before if uses == "*" else [u for u in uses.split(",") if u]
        for u in used:
            if u not in before:
                sys.exit(f"check-layers: layer {name} uses {u}, which is not declared before it")
        layers.append(Layer(name, [f.strip("/") for f in folders.split(",")], set(used),
                            uses == "*"))
    return layers


def within(path, folder):
    return path == folder or path.startswith(folder + "/")


def layer_of(path, layers):
    """The Layer a path from the source root belongs to (its longest folder), or None."""
    best, best_folder = None, ""
    for layer in layers:
        for folder in layer.folders:
            if within(path, folder) and (best is None or len(folder) > len(best_folder)):
                best, best_folder = layer, folder
    return best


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


def check(root, layers):
    """The problems, one line each."""
    problems = []
    top = layers[-1]
    included = {layer.name: set() for layer in layers}
    folders = sorted({folder for layer in layers for folder in layer.folders})
    for folder in folders:
        for source in sorted((root / folder).rglob("*")):
            if source.suffix not in SOURCE_SUFFIXES or not source.is_file():
                continue
            path = source.relative_to(root).as_posix()
            own = layer_of(path, layers)
            lines = source.read_text(encoding="utf-8", errors="replace").splitlines()
            for number, line in enumerate(lines, 1):
                match = INCLUDE.match(line)
                if not match:
                    continue
                spelled, angled, quoted = match.groups()
                header = included_file(root, source, angled or quoted, quoted is not None)
                if header is None:
                    why = library_problem(path, angled or quoted, own is top)
                    if why:
                        problems.append(f"{path}:{number}: includes {spelled} ({why})")
                    continue
                target = layer_of(header, layers)
                if not target or target is own:
                    continue
                included[own.name].add(target.name)
                if target.name not in own.uses:
                    problems.append(f"{path}:{number}: includes {header} "
                                    f"(layer {own.name} does not use layer {target.name})")
    for layer in layers:
        if layer.everything:
            continue
        for unused in sorted(layer.uses - included[layer.name]):
            problems.append(f"layer {layer.name} uses layer {unused}, but none of its files includes it")
    return problems


def drawn_graph(doc):
    """{layer: set of used layers} from the first mermaid block of a Markdown file."""
    text = doc.read_text(encoding="utf-8")
    match = re.search(r"```mermaid\n(.*?)```", text, re.S)
    graph = {}
    for line in (match.group(1) if match else "").splitlines():
        name, arrow, used = line.partition("-->")
        if arrow:
            graph.setdefault(name.strip(), set()).update(u.strip() for u in used.split("&"))
    return graph


def graph_problem(doc, layers):
    declared = {layer.name: layer.uses for layer in layers if layer.uses and not layer.everything}
    drawn = drawn_graph(doc)
    if drawn == declared:
        return None
    differences = []
    for name in sorted(set(drawn) | set(declared)):
        missing = sorted(declared.get(name, set()) - drawn.get(name, set()))
        extra = sorted(drawn.get(name, set()) - declared.get(name, set()))
        differences += [f"{name} --> {u} not drawn" for u in missing]
        differences += [f"{name} --> {u} drawn but not used" for u in extra]
    return f"{doc}: the graph drawn differs from the layers' uses ({'; '.join(differences)})"


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n", 1)[0])
    parser.add_argument("root", type=Path)
    parser.add_argument("--stamp", type=Path)
    parser.add_argument("--graph-doc", type=Path)
    parser.add_argument("layers", nargs="+")
    args = parser.parse_args()
    root = args.root.resolve()
    layers = parse_table(args.layers)
    problems = check(root, layers)
    if args.graph_doc and (problem := graph_problem(args.graph_doc, layers)):
        problems.append(problem)
    for problem in problems:
        print(problem)
    if problems:
        print(f"check-layers: {len(problems)} problem(s) with the layer graph or the library rules",
              file=sys.stderr)
        return 1
    if args.stamp:
        args.stamp.parent.mkdir(parents=True, exist_ok=True)
        args.stamp.touch()
    return 0


if __name__ == "__main__":
    sys.exit(main())
