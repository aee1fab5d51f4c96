# SPDX-License-Identifier: GPL-3.0-or-later
"""No file dialog replaces a file on one Enter: Export after Import offers a name other than the
picture's, and Export and Save As ask «Заменить?» before a name that is taken, No by default;
F2 onto the document's own file asks nothing."""

import time
import unittest

from PIL import Image

import harness
from harness import BIG, QUESTION_TITLE, SAVE_TITLE

EXPORT_TITLE = "^Экспорт в PNG$"


class ReplaceTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.home = self.program.home

    def assert_no_question(self, what):
        time.sleep(0.3)  # time enough for a question that must not come
        self.assertEqual(self.program.windows(QUESTION_TITLE), [], what)

    def refuse_then_accept(self, title, path, open_dialog):
        """Opens the dialog twice on path, a name that is taken: the default answer keeps the
        dialog open and the file as it was, Да lets it go."""
        before = path.read_bytes()
        open_dialog()
        harness.answer_file_dialog(self.program, title, path.stem, replace="Return")
        self.assertTrue(self.program.windows(title), "the dialog closed after No")
        harness.answer_file_dialog(self.program, title, "")
        self.assertEqual(path.read_bytes(), before, f"{path.name} was replaced after No")
        open_dialog()
        harness.answer_file_dialog(self.program, title, path.stem, replace="Да")
        self.assertTrue(harness.wait_until(lambda: path.read_bytes() != before, 5.0),
                        f"{path.name} was not replaced after Да")

    def test_export_after_import_keeps_the_picture_and_asks_before_replacing_a_file(self):
        photo = self.home / "photo.png"
        Image.new("RGB", (640, 421), (40, 90, 200)).save(photo)
        original = photo.read_bytes()
        self.editor.menus.choose("keys", "Файл", "Импорт рисунка...")
        harness.answer_file_dialog(self.program, "^Импорт рисунка$", photo)

        def export():
            self.editor.menus.choose("keys", "Файл", "Экспорт в PNG...")

        # One Enter on what Export offers.
        export()
        harness.answer_file_dialog(self.program, EXPORT_TITLE)
        self.assertEqual(photo.read_bytes(), original, "Export replaced the imported picture")
        exported = harness.wait_until(
            lambda: [path for path in self.home.glob("*.png") if path != photo])
        self.assertTrue(exported, "nothing was exported")
        with Image.open(exported[0]) as png:
            self.assertEqual(png.size, (32, 32))

        self.refuse_then_accept(EXPORT_TITLE, photo, export)
        with Image.open(photo) as png:
            self.assertEqual(png.size, (32, 32))

    def test_save_as_asks_before_replacing_a_file_and_f2_onto_the_document_does_not(self):
        other = self.home / "other.ico"
        Image.new("RGBA", (16, 16), (200, 0, 0, 255)).save(other, sizes=[(16, 16)])
        self.editor.click_view(BIG, 4, 4)
        self.editor.menus.choose("keys", "Файл", "Сохранить как...")
        harness.answer_file_dialog(self.program, SAVE_TITLE, self.home / "first.ico")
        self.assert_no_question("a new file's name was questioned")
        harness.saved_icon(self.home / "first.ico")

        self.refuse_then_accept(
            SAVE_TITLE, other,
            lambda: self.editor.menus.choose("keys", "Файл", "Сохранить как..."))
        harness.wait_until(lambda: self.editor.title() == "Тессора - other.ico", 3.0)
        self.assertEqual(self.editor.title(), "Тессора - other.ico")

        before = other.read_bytes()
        self.editor.click_view(BIG, 5, 5)
        self.editor.key("F2")
        self.assertTrue(harness.wait_until(lambda: other.read_bytes() != before, 5.0),
                        "F2 did not write the document's file")
        self.assert_no_question("F2 onto the document's own file asked")
        self.assertEqual(self.program.windows(SAVE_TITLE), [], "F2 asked for a name")


if __name__ == "__main__":
    unittest.main()
