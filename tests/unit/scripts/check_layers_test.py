#!/usr/bin/env python3
"""scripts/check-layers.py on a small tree: which includes it reports, and the stamp."""
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

SCRIPT = Path(__file__).resolve().parents[3] / "scripts" / "check-layers.py"
TABLE = ["engine=engine", "core=core", "ui=ui", "net=net", "app=app", "tests=tests"]

# file -> its lines; the comments say what the check must make of each include.
TREE = {
    "engine/E.h": [],
    "core/Base.h": [],
    "core/Uses.cpp": [
        '#include "core/Base.h"',  # own layer
        '#include "engine/E.h"',  # below
        '#include "app/Top.h"',  # above: reported
        "#include <vector>",
        '#include "lua.h"',  # no project file: not the project's header
    ],
    "core/Relative.cpp": [
        '#include "../app/Top.h"',  # next to the file, pointing up: reported
        '#include "Base.h"',  # next to the file, own layer
    ],
    "ui/Game/src/W.h": ['#include "net/N.h"'],  # a layer's subfolder: reported
    "net/N.h": ['#include "ui/Game/src/W.h"'],
    "app/Top.h": ['#include "core/Base.h"'],
    "app/UsesTests.cpp": ['#include "tests/Helper.h"'],  # the tests are above: reported
    "tests/Helper.h": ['#include "app/Top.h"'],
}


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


if __name__ == "__main__":
    unittest.main()
