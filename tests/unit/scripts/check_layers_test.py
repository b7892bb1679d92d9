#!/usr/bin/env python3
"""scripts/check-layers.py on a small tree: which includes it reports (up the layer order,
a library header outside its folders), and the stamp."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[3] / "scripts" / "check-layers.py"
TABLE = ["engine=engine", "core=core", "ui=ui", "net=net", "audio=audio", "game=game", "script=script",
         "app=app", "hosts=host", "tests=tests,tools"]

# file -> its lines; the comments say what the check must make of each include.
TREE = {
    "engine/E.h": [],
    "core/Base.h": [],
    "core/Uses.cpp": [
        '#include "core/Base.h"',  # own layer
        '#include "engine/E.h"',  # below
        '#include "app/Top.h"',  # above: reported
        "#include <vector>",
        '#include "json/json.h"',  # no project file: not the project's header
    ],
    "core/Relative.cpp": [
        '#include "../app/Top.h"',  # next to the file, pointing up: reported
        '#include "Base.h"',  # next to the file, own layer
    ],
    "ui/Game/src/W.h": ['#include "net/N.h"'],  # a layer's subfolder: reported
    "ui/Angled.cpp": ["#include <net/N.h>"],  # a project header in angle brackets: reported
    "net/N.h": ['#include "ui/Game/src/W.h"'],
    "app/Top.h": ['#include "core/Base.h"'],
    "app/UsesTests.cpp": ['#include "tests/Helper.h"'],  # the tests are above: reported
    "tests/Helper.h": ['#include "app/Top.h"'],
}

GL_FOLDERS = "engine/render/gles2, engine/window/egl, engine/window/sdl, engine/window/android"

# (folder of the including file, include, why it is reported or None where it is allowed)
LIBRARY_CASES = [
    ("engine/render/gles2", "<GLES2/gl2.h>", None),
    ("engine/window/egl", "<EGL/egl.h>", None),
    ("ui/Game/src", "<GLES2/gl2.h>", f"only {GL_FOLDERS} may use GL"),
    ("engine/render/null", "<GLES2/gl2.h>", f"only {GL_FOLDERS} may use GL"),  # beside a backend
    ("engine/window/sdl", "<SDL.h>", None),
    ("engine/audio/sdl", "<SDL_mixer.h>", None),
    ("audio", "<SDL_mixer.h>", "only engine/window/sdl, engine/audio/sdl may use SDL"),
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


def run_check(root, stamp):
    return subprocess.run([sys.executable, str(SCRIPT), str(root), "--stamp", str(stamp)] + TABLE,
                          capture_output=True, text=True)


class CheckLayersTest(unittest.TestCase):
    def test_reports_each_include_pointing_up_and_leaves_the_stamp(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            write_tree(root, TREE)
            result = run_check(root, root / "stamp")
            self.assertEqual(result.returncode, 1)
            self.assertEqual(sorted(result.stdout.splitlines()), [
                "app/UsesTests.cpp:1: includes tests/Helper.h (layer app may not include layer tests)",
                "core/Relative.cpp:1: includes app/Top.h (layer core may not include layer app)",
                "core/Uses.cpp:3: includes app/Top.h (layer core may not include layer app)",
                "ui/Angled.cpp:1: includes net/N.h (layer ui may not include layer net)",
                "ui/Game/src/W.h:1: includes net/N.h (layer ui may not include layer net)",
            ])
            self.assertFalse((root / "stamp").exists())

    def test_a_tree_following_the_order_passes_and_touches_the_stamp(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            pointing_up = ("app/", "net/", "tests/")
            write_tree(root, {path: [line for line in lines if not any(up in line for up in pointing_up)]
                              for path, lines in TREE.items()})
            result = run_check(root, root / "out" / "stamp")
            self.assertEqual((result.returncode, result.stdout), (0, ""))
            self.assertTrue((root / "out" / "stamp").exists())

    def test_reports_each_library_header_included_outside_its_folders(self):
        with tempfile.TemporaryDirectory() as folder:
            root = Path(folder)
            files = {f"{place}/Case{number}.cpp": (include, why)
                     for number, (place, include, why) in enumerate(LIBRARY_CASES)}
            write_tree(root, {path: [f"#include {include}"] for path, (include, _) in files.items()})
            result = run_check(root, root / "stamp")
            self.assertEqual(result.returncode, 1)
            self.assertEqual(sorted(result.stdout.splitlines()),
                             sorted(f"{path}:1: includes {include} ({why})"
                                    for path, (include, why) in files.items() if why))


if __name__ == "__main__":
    unittest.main()
