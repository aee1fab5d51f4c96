# SPDX-License-Identifier: GPL-3.0-or-later
"""A file whose name is not UTF-8 (any bytes are a Linux name) opens from the command line and
from the open dialog, saves back to itself, and the caption shows it."""

import os
import tempfile
import unittest
from pathlib import Path

import harness
from harness import BIG, BLACK, PALETTE_RGB, row

# "café-" in Latin-1, a stray continuation byte, a cut three-byte sequence.
NAME = b"caf\xe9-\x80-\xe2\x82.ico"
# How the caption shows it: each byte that is no UTF-8 as a replacement character.
SHOWN = "Тессора - caf\ufffd-\ufffd-\ufffd\ufffd.ico"
RED = PALETTE_RGB[5]


class FileNamesTest(unittest.TestCase):
    def setUp(self):
        self.home = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-e2e-")))
        self.path = os.path.join(os.fsencode(self.home), NAME)
        self.picture = harness.paint(harness.blank_picture(16), row(0, 15, 3), BLACK)
        with open(self.path, "wb") as file:
            self.picture.save(file, format="ICO", sizes=[(16, 16)])
        self.editor = harness.start_editor(self, [self.path], home=self.home)
        self.program = self.editor.program
        self.editor.icon_size, self.editor.zoom = 16, 16

    def assert_caption(self):
        harness.wait_until(lambda: self.editor.title() == SHOWN, 3.0)
        self.assertEqual(self.editor.title(), SHOWN)

    def saved(self, before):
        """The picture in the file once it is no longer the bytes before."""
        harness.wait_until(lambda: Path(os.fsdecode(self.path)).read_bytes() != before, 5.0)
        return harness.saved_icon(os.fsdecode(self.path))[1].convert("RGB")

    def test_opens_from_the_command_line_and_saves_back_to_the_same_bytes(self):
        self.editor.assert_views(self, self.picture, "file_names_opened.png")
        self.assert_caption()

        self.editor.click_palette(5)
        self.editor.click_view(BIG, 2, 8)
        harness.paint(self.picture, [(2, 8)], RED)
        before = Path(os.fsdecode(self.path)).read_bytes()
        self.editor.key("F2")
        self.assertEqual(self.saved(before).getpixel((2, 8)), RED)

        # Save As offers the document's name; taking it writes the same file again.
        self.editor.click_view(BIG, 9, 9)
        harness.paint(self.picture, [(9, 9)], RED)
        before = Path(os.fsdecode(self.path)).read_bytes()
        self.editor.menus.choose("keys", "Файл", "Сохранить как...")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, replace="Да")
        self.assertEqual(self.saved(before).getpixel((9, 9)), RED)
        self.assertEqual(os.listdir(os.fsencode(self.home)).count(NAME), 1)
        self.assertEqual([name for name in os.listdir(os.fsencode(self.home))
                          if name.endswith(b".ico")], [NAME], "a second file was written")
        self.assert_caption()

    def test_the_open_dialog_opens_it_again_under_its_own_name(self):
        self.editor.assert_views(self, self.picture, "file_names_first.png")
        changed = harness.paint(harness.blank_picture(16), row(2, 12, 7), RED)
        with open(self.path, "wb") as file:
            changed.save(file, format="ICO", sizes=[(16, 16)])
        # The open dialog offers the name last opened.
        self.editor.key("F3")
        harness.answer_file_dialog(self.program, harness.OPEN_TITLE)
        self.editor.assert_views(self, changed, "file_names_reopened.png")
        self.assert_caption()


if __name__ == "__main__":
    unittest.main()
