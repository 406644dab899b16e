#!/usr/bin/python3
"""The module order check on small trees: each fault it must find, found and named, and a clean
tree passed."""
import os
import subprocess
import sys
import tempfile
import unittest

CHECKER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "check_layers.py")


def run(files, links=None):
    """Runs the checker on a tree of {path under src/: text}; returns (exit code, output)."""
    with tempfile.TemporaryDirectory() as root:
        src = os.path.join(root, "src")
        for path, text in files.items():
            full = os.path.join(src, path)
            os.makedirs(os.path.dirname(full), exist_ok=True)
            with open(full, "w") as f:
                f.write(text)
        args = [sys.executable, CHECKER, "--src", src]
        if links is not None:
            links_file = os.path.join(root, "module_links.txt")
            with open(links_file, "w") as f:
                f.write("".join("\t".join(row) + "\n" for row in links))
            args += ["--links", links_file]
        done = subprocess.run(args, capture_output=True, text=True)
        return done.returncode, done.stdout


CLEAN = {
    "home/MainScene.cpp": '#include "home/MainScene.h"\n#include "play/FightLayer.h"\n',
    "home/MainScene.h": "#pragma once\n",
    "play/FightLayer.cpp": '#include "rewards/ChestView.h"\n#include "engine/core/Node.h"\n',
    "rewards/ChestView.h": '#include "dialogs/TipsView.h"\n#include <vector>\n',
    "dialogs/TipsView.h": '#include "ui/BaseView.h"\n',
    "ui/BaseView.h": '#include "data/Economy.h"\n',
    "data/Economy.cpp": '#include "board/GameEngine.h"\n#include "nlohmann/json.hpp"\n',
    "board/GameEngine.h": "#pragma once\n",
    "engine/core/Node.h": "#pragma once\n",
    "engine/sdl/DesktopApp.h": '#include "engine/core/Node.h"\n',
    "game/ZintraApp.h": '#include "engine/sdl/AppDelegate.h"\n#include "home/MainScene.h"\n',
    "app/main.cpp": '#include "game/ZintraApp.h"\n#include "platform/desktop/DesktopHost.h"\n',
    "platform/desktop/DesktopHost.h": '#include "platform/HostBridge.h"\n',
    "platform/HostBridge.h": '#include "data/Economy.h"\n',
}


class IncludeOrderTest(unittest.TestCase):
    def test_a_tree_that_keeps_the_order_passes(self):
        self.assertEqual(run(CLEAN), (0, ""))

    def test_each_include_against_the_order_is_named_with_its_file_and_line(self):
        cases = [
            ("play/Bad.cpp", '#include "home/MainScene.h"', "play may not depend on home"),
            ("data/Bad.cpp", '#include "platform/HostBridge.h"', "data may not depend on platform"),
            ("board/Bad.h", '#include "engine/core/Node.h"', "board may not depend on engine"),
            ("dialogs/Bad.h", '#include "rewards/ChestView.h"', "which stands beside it"),
            ("game/Bad.cpp", '#include "platform/desktop/DesktopHost.h"', "which only app may"),
            ("home/Bad.cpp", '#include "engine/sdl/DesktopApp.h"', "which only app, game, native"),
            ("engine/core/Bad.h", '#include "engine/sdl/DesktopApp.h"', "engine may not reach"),
        ]
        for path, include, reason in cases:
            with self.subTest(path=path, include=include):
                code, out = run(dict(CLEAN, **{path: "// x\n" + include + "\n"}))
                self.assertEqual(code, 1)
                self.assertIn("src/%s:2: %s: " % (path, include), out)
                self.assertIn(reason, out)

    def test_a_cycle_between_modules_is_named_with_the_includes_that_close_it(self):
        tree = dict(CLEAN, **{"dialogs/TipsView.h": '#include "rewards/ChestView.h"\n'})
        code, out = run(tree)
        self.assertEqual(code, 1)
        self.assertIn("modules in a cycle: dialogs, rewards", out)
        self.assertIn('src/rewards/ChestView.h:1: #include "dialogs/TipsView.h" (rewards -> dialogs)', out)

    def test_a_folder_outside_the_order_is_named(self):
        code, out = run(dict(CLEAN, **{"extras/Thing.cpp": "int x;\n"}))
        self.assertEqual(code, 1)
        self.assertIn("src/extras/Thing.cpp: the folder extras stands in no row", out)


class LinkOrderTest(unittest.TestCase):
    GOOD = [
        ("zintra_board", "board", ""),
        ("zintra_data", "data", "zintra_board"),
        ("zintra_play", "play", "zintra_data"),
        ("zintra_home", "home", "zintra_play,zintra_data"),
    ]

    def test_libraries_linked_down_the_order_pass(self):
        self.assertEqual(run(CLEAN, self.GOOD), (0, ""))

    def test_a_link_cycle_and_a_link_up_the_order_are_named(self):
        links = [row if row[0] != "zintra_play" else ("zintra_play", "play", "zintra_data,zintra_home")
                 for row in self.GOOD]
        code, out = run(CLEAN, links)
        self.assertEqual(code, 1)
        self.assertIn("zintra_play links zintra_home: play may not depend on home", out)
        self.assertIn("libraries that link each other round a cycle: zintra_home, zintra_play", out)


if __name__ == "__main__":
    unittest.main()
