#!/usr/bin/env python3
"""scripts/check-layers.py on a small tree: which includes it reports (of a layer not used,
a library header outside its folders), which used layers are never included, and the
stamp."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[3] / "scripts" / "check-layers.py"
# net and audio both stand on ui and know nothing of each other; ui uses core only.
TABLE = ["engine=engine", "core=core:engine", "ui=ui:core", "net=net:ui", "audio=audio:ui",
         "app=app:audio,net", "hosts=host:*", "tests=tests,tools:*"]

# file -> its lines; a line ending in REPORTED is an include the check must report.
REPORTED = "  // reported"
TREE = {
    "engine/E.h": [],
    "core/Base.h": ['#include "engine/E.h"'],
    "core/Uses.cpp": [
        '#include "core/Base.h"',  # own layer
        '#include "app/Top.h"' + REPORTED,  # a layer that uses it
        "#include <vector>",
        '#include "json/json.h"',  # no project file: not the project's header
    ],
    "core/Relative.cpp": [
        '#include "../app/Top.h"' + REPORTED,  # next to the file
        '#include "Base.h"',  # next to the file, own layer
    ],
    "ui/Game/src/W.h": ['#include "core/Base.h"', '#include "net/N.h"' + REPORTED],  # a subfolder
    "ui/Angled.cpp": ["#include <net/N.h>" + REPORTED],  # a project header in angle brackets
    "ui/Below.cpp": ['#include "engine/E.h"' + REPORTED],  # used by a used layer: not enough
    "net/N.h": ['#include "ui/Game/src/W.h"', '#include "audio/A.h"' + REPORTED],  # a sibling
    "audio/A.h": ['#include "ui/Game/src/W.h"'],
    "app/Top.h": ['#include "audio/A.h"', '#include "net/N.h"'],
    "app/UsesTests.cpp": ['#include "tests/Helper.h"' + REPORTED],  # the tests are above
    "host/Main.cpp": ['#include "app/Top.h"', '#include "engine/E.h"'],  # "*": any layer before it
    "tests/Helper.h": ['#include "host/Main.cpp"', '#include "core/Base.h"'],
}

# The library rules do not depend on the graph: every layer stands alone here.
LIBRARY_TABLE = ["engine=engine", "core=core", "ui=ui", "net=net", "audio=audio", "game=game",
                 "script=script", "app=app", "hosts=host:*", "tests=tests,tools:*"]

GL_FOLDERS = "engine/render/gles2, engine/window/egl, engine/window/sdl, engine/window/android"

# (folder of the including file, include, why it is reported or None where it is allowed)
LIBRARY_CASES = [
    ("engine/render/gles2", "<GLES2/gl2.h>", None),
    ("engine/window/egl", "<EGL/egl.h>", None),
    ("ui/Game/src", "<GLES2/gl2.h>", f"only {GL_FOLDERS} may use GL"),
    ("engine/render/null", "<GLES2/gl2.h>", f"only {GL_FOLDERS} may use GL"),  # beside a backend
    ("engine/window/sdl", "<SDL.h>", None),
    ("engine/audio/sdl", "<SDL_audio.h>", None),
    ("audio", "<SDL_audio.h>", "only engine/window/sdl, engine/audio/sdl may use SDL"),
    ("engine/audio/vorbis", "<vorbis/vorbisfile.h>", None),
    ("engine/audio", "<ogg/ogg.h>", "only engine/audio/vorbis may use Ogg Vorbis"),
    ("engine/audio/mpg123", "<mpg123.h>", None),
    ("engine/audio/vorbis", "<mpg123.h>", "only engine/audio/mpg123 may use mpg123"),
    ("engine/audio/android", "<SLES/OpenSLES.h>", None),
    ("engine/base/android", "<aaudio/AAudio.h>",
     "only engine/audio/android may use AAudio, OpenSL ES"),
    ("host/desktop", "<SDL2/SDL.h>", "only engine/window/sdl, engine/audio/sdl may use SDL"),
    ("engine/text/freetype", "<ft2build.h>", None),
    ("engine/text", "<ft2build.h>", "only engine/text/freetype may use FreeType"),
    ("engine/text/freetype", "<fontconfig/fontconfig.h>", "only engine/text/fontconfig may use fontconfig"),
    ("engine/lua", "<lauxlib.h>", None),
    ("script", "<tolua++.h>", None),
    ("game", '"lua.h"', "only engine/lua, script may use Lua"),  # quoted, not a project file
    ("app", "<lua5.1/lualib.h>", "only engine/lua, script may use Lua"),
    ("core", "<curl/curl.h>", None),
    ("core", "<asio.hpp>", None),
    ("net", "<curl/curl.h>", "only core may use curl"),
    ("net", "<asio/ip/tcp.hpp>", "only core may use Asio"),
    ("game", "<zip.h>", "only core may use libzip"),
    ("app", "<jni.h>", None),
    ("host/java/jni", "<jni.h>", None),
    ("ui", "<jni.h>", "only host/java, app may use JNI"),
    ("engine/base", '"TzButton.h"', "engine may not use Tz headers"),
    ("net", "<json/json.h>", None),  # no rule: any layer
    ("tests/unit", "<GLES2/gl2.h>", None),  # the top group may include anything
    ("tools/tzserver", "<asio.hpp>", None),
]


def write_tree(root, tree):
    for path, lines in tree.items():
        (root / path).parent.mkdir(parents=True, exist_ok=True)
        (root / path).write_text("".join(line + "\n" for line in lines))


def run_check(root, stamp, table=TABLE):
    return subprocess.run([sys.executable, str(SCRIPT), str(root), "--stamp", str(stamp)] + table,
                          capture_output=True, text=True)


def passing(tree):
    return {path: [line for line in lines if not line.endswith(REPORTED)] for path, lines in tree.items()}


class CheckLayersTest(unittest.TestCase):
    def test_reports_each_include_of_a_layer_not_used_and_leaves_the_stamp(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            write_tree(root, TREE)
            result = run_check(root, root / "stamp")
            self.assertEqual(result.returncode, 1)
            self.assertEqual(sorted(result.stdout.splitlines()), [
                "app/UsesTests.cpp:1: includes tests/Helper.h (layer app does not use layer tests)",
                "core/Relative.cpp:1: includes app/Top.h (layer core does not use layer app)",
                "core/Uses.cpp:2: includes app/Top.h (layer core does not use layer app)",
                "net/N.h:2: includes audio/A.h (layer net does not use layer audio)",
                "ui/Angled.cpp:1: includes net/N.h (layer ui does not use layer net)",
                "ui/Below.cpp:1: includes engine/E.h (layer ui does not use layer engine)",
                "ui/Game/src/W.h:2: includes net/N.h (layer ui does not use layer net)",
            ])
            self.assertFalse((root / "stamp").exists())

    def test_a_tree_following_the_graph_passes_and_touches_the_stamp(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            write_tree(root, passing(TREE))
            result = run_check(root, root / "out" / "stamp")
            self.assertEqual((result.returncode, result.stdout), (0, ""))
            self.assertTrue((root / "out" / "stamp").exists())

    def test_reports_a_used_layer_that_no_file_includes(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            tree = passing(TREE)
            tree["net/N.h"] = []
            write_tree(root, tree)
            result = run_check(root, root / "stamp")
            self.assertEqual((result.returncode, result.stdout.splitlines()),
                             (1, ["layer net uses layer ui, but none of its files includes it"]))

    def test_the_graph_drawn_in_a_document_must_be_the_declared_one(self):
        drawn = ["graph TD", "    core --> engine", "    ui --> core", "    net --> ui",
                 "    audio --> ui & net", "    app --> audio"]
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            write_tree(root, passing(TREE))
            doc = root / "graph.md"
            doc.write_text("Text.\n\n```mermaid\n" + "\n".join(drawn) + "\n```\n")
            result = subprocess.run([sys.executable, str(SCRIPT), str(root), "--graph-doc", str(doc)]
                                    + TABLE, capture_output=True, text=True)
            self.assertEqual((result.returncode, result.stdout.splitlines()), (1, [
                f"{doc}: the graph drawn differs from the layers' uses "
                "(app --> net not drawn; audio --> net drawn but not used)"]))

    def test_refuses_a_layer_used_before_it_is_declared(self):
        with tempfile.TemporaryDirectory() as folder:
            result = subprocess.run([sys.executable, str(SCRIPT), folder, "core=core:ui", "ui=ui:core"],
                                    capture_output=True, text=True)
            self.assertEqual(result.returncode, 1)
            self.assertIn("layer core uses ui, which is not declared before it", result.stderr)

    def test_reports_each_library_header_included_outside_its_folders(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            files = {f"{place}/Case{number}.cpp": (include, why)
                     for number, (place, include, why) in enumerate(LIBRARY_CASES)}
            write_tree(root, {path: [f"#include {include}"] for path, (include, _) in files.items()})
            result = run_check(root, root / "stamp", LIBRARY_TABLE)
            self.assertEqual(result.returncode, 1)
            self.assertEqual(sorted(result.stdout.splitlines()),
                             sorted(f"{path}:1: includes {include} ({why})"
                                    for path, (include, why) in files.items() if why))


if __name__ == "__main__":
    unittest.main()
