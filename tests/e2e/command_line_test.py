# SPDX-License-Identifier: GPL-3.0-or-later
"""The command line: help, the version and wrong command lines are answered on the terminal
without a display; one icon named on it opens in the editor."""

import os
import subprocess
import tempfile
import unittest
from pathlib import Path

import harness

USAGE = "Использование: "

# Arguments, exit status, and what the answer must hold (on standard output for status 0, on
# standard error otherwise).
TERMINAL_CASES = [
    (["--help"], 0, [USAGE, "[файл]", "-h, --help", "-v, --version", "  convert", "  list",
                     "  extract", "F1", "man -L ru tessora"]),
    (["-h", "icon.ico"], 0, [USAGE]),
    (["--version"], 0, ["Тессора 0.01\n"]),
    (["-v"], 0, ["Тессора 0.01\n"]),
    # A wrong argument is named as it was typed.
    (["--frobnicate"], 2, ["«--frobnicate»", USAGE]),
    (["--foo=bar"], 2, ["«--foo=bar»", USAGE]),
    (["-x", "icon.ico"], 2, ["«-x»", USAGE]),
    (["--help=all"], 2, ["«--help=all»", USAGE]),
    (["first.ico", "second.ico"], 2, ["«second.ico»", USAGE]),
    # Qt's own options are not the program's.
    (["-style", "fusion"], 2, ["«-style»", USAGE]),
]


class TerminalTest(unittest.TestCase):
    def test_answers_without_a_display_and_without_a_window(self):
        with tempfile.TemporaryDirectory(prefix="tessora-cli-") as home:
            # No display: a program that tried to make a window would abort instead.
            environment = {name: value for name, value in
                           harness.program_environment(":0", home).items()
                           if name != "DISPLAY"}
            for arguments, status, expected in TERMINAL_CASES:
                with self.subTest(arguments=arguments):
                    result = subprocess.run([harness.program_path(), *arguments],
                                            env=environment, cwd=home, capture_output=True,
                                            timeout=30)
                    output = (result.stdout if status == 0 else result.stderr).decode()
                    silent = result.stderr if status == 0 else result.stdout
                    self.assertEqual(result.returncode, status, output)
                    self.assertEqual(silent, b"")
                    for text in expected:
                        self.assertIn(text, output)
                    if status == 0 and USAGE not in expected:
                        self.assertEqual(output, expected[0])
                    if status == 2:
                        self.assertIn(expected[0], output.splitlines()[0], "the reason first")


class OpenTest(unittest.TestCase):
    def test_the_icon_named_on_the_command_line_opens(self):
        home = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-e2e-")))
        # After "--" a name that starts with a dash is a file.
        path = home / "-dash.ico"
        picture = harness.paint(harness.blank_picture(16), harness.row(0, 15, 3), harness.BLACK)
        picture.save(path, sizes=[(16, 16)])
        editor = harness.start_editor(self, ["--", path.name], home=home)
        editor.icon_size, editor.zoom = 16, 16
        editor.assert_views(self, picture, "command_line_opened.png")
        self.assertEqual(editor.title(), f"Тессора - {path.name}")

    def test_a_picture_named_on_the_command_line_is_imported(self):
        home = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-e2e-")))
        picture = harness.paint(harness.blank_picture(16), harness.row(0, 15, 3), harness.BLACK)
        # A file named as a command opens after "./".
        picture.convert("RGB").save(home / "list", "PNG")
        editor = harness.start_editor(self, ["./list"], home=home)
        editor.icon_size, editor.zoom = 16, 16
        editor.assert_views(self, picture, "command_line_imported.png")
        self.assertEqual(editor.title(), "Тессора")


if __name__ == "__main__":
    unittest.main()
