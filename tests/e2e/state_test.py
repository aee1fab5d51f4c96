# SPDX-License-Identifier: GPL-3.0-or-later
"""Nothing outlives a run: Qt's dialogs keep their history, folder, view and custom colours in
~/.config/QtProject.conf, which the program must neither leave behind nor read."""

import os
import tempfile
import unittest
from pathlib import Path

import harness
from harness import BIG, LEFT

# Where the colour dialog's "Добавить к пользовательским цветам" button is, in the dialog.
ADD_CUSTOM_COLOUR = (125, 347)
FIRST_CUSTOM_COLOUR = (25, 295)


def everything_in(home):
    """Every file and folder under home, as paths relative to it."""
    return sorted(str(path.relative_to(home)) for path in Path(home).rglob("*"))


class StateTest(unittest.TestCase):
    def setUp(self):
        self.home = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-e2e-")))

    def start(self):
        editor = harness.start_editor(self, home=self.home)
        # What the harness itself makes: the home's folders and the program's log.
        self.made_by_harness = everything_in(self.home)
        return editor

    def quit(self, editor):
        editor.menus.choose("keys", "Файл", "Выход")
        self.assertEqual(editor.program.exit_code(timeout=10), 0)

    def test_a_run_through_every_dialog_leaves_nothing_in_the_home(self):
        editor = self.start()
        program = editor.program
        editor.click_palette(6, LEFT, repeat=2)
        dialog = program.wait_window(harness.COLOUR_TITLE)
        dialog.settled_screenshot()
        dialog.click(*ADD_CUSTOM_COLOUR)
        harness.answer_colour_dialog(program, "#123456")
        editor.key("F1")
        program.wait_window(harness.HELP_TITLE).request_close()
        editor.stroke(BIG, [(3, 3), (9, 9)])
        editor.key("F2")
        harness.answer_file_dialog(program, harness.SAVE_TITLE, self.home / "saved.ico")
        harness.saved_icon(self.home / "saved.ico")
        editor.key("F3")
        harness.answer_file_dialog(program, harness.OPEN_TITLE, self.home / "saved.ico")
        self.quit(editor)
        self.assertEqual(everything_in(self.home),
                         sorted(self.made_by_harness + ["saved.ico"]))

    def test_settings_left_by_other_qt_programs_are_not_read(self):
        settings = self.home / ".config" / "QtProject.conf"
        settings.parent.mkdir()
        # A custom colour #123456, as the colour dialog stores it.
        settings.write_text(f"[Qt]\ncustomColors\\0={0xFF123456}\n")
        before = settings.read_bytes()
        editor = self.start()
        editor.click_palette(6, LEFT, repeat=2)
        dialog = editor.program.wait_window(harness.COLOUR_TITLE)
        slot = dialog.settled_screenshot().getpixel(FIRST_CUSTOM_COLOUR)
        harness.answer_colour_dialog(editor.program, None)
        self.assertEqual(slot, harness.WHITE, "the first custom colour came from the file")
        self.quit(editor)
        self.assertEqual(settings.read_bytes(), before)

if __name__ == "__main__":
    unittest.main()
