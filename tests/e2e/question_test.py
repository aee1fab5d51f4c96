# SPDX-License-Identifier: GPL-3.0-or-later
"""The unsaved-drawing question before New, Open, Exit and closing the window, answered each way
in Qt's real message box."""

import time
import unittest

import harness
from harness import BIG, BLACK, OPEN_TITLE, QUESTION_TITLE, SAVE_TITLE

COMMANDS = ("New", "Open", "Exit", "Close")
ANSWERS = ("Да", "Нет", "Отмена")


class QuestionTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.drawn = harness.paint(harness.start_picture(), [(5, 5)], BLACK)

    def restart(self):
        """A fresh program on the same screen and home, for the next case."""
        self.program.stop()
        self.program = harness.Program(self.program.server, self.program.home)
        self.addCleanup(self.program.stop)
        self.editor = harness.Editor(self.program)

    def draw(self):
        self.editor.click_view(BIG, 5, 5)
        self.editor.assert_views(self, self.drawn, f"question_{self._testMethodName}_drawn.png")

    def start(self, command):
        if command == "New":
            self.editor.menus.choose("keys", "Файл", "Создать", "16x16 пикселей")
        elif command == "Open":
            self.editor.key("F3")
        elif command == "Exit":
            self.editor.menus.choose("keys", "Файл", "Выход")
        else:
            self.editor.window.request_close()
        self.program.wait_window(QUESTION_TITLE)

    def assert_went_on(self, command):
        if command == "New":
            self.editor.icon_size, self.editor.zoom = 16, 16
            self.editor.assert_views(self, harness.blank_picture(16), "question_new.png")
        elif command == "Open":
            harness.answer_file_dialog(self.program, OPEN_TITLE, "")
        else:
            self.assertEqual(self.program.exit_code(), 0, "the program did not end")

    def assert_stopped(self, command):
        time.sleep(0.3)  # time enough for what must not come
        self.assertTrue(self.program.running(), "the program ended")
        self.assertEqual(self.program.windows(OPEN_TITLE), [], "the open dialog came")
        self.editor.assert_views(self, self.drawn, f"question_stopped_{command}.png")

    def test_each_answer_for_each_command(self):
        for number, (command, answer) in enumerate(
                (command, answer) for command in COMMANDS for answer in ANSWERS):
            with self.subTest(command=command, answer=answer):
                if number > 0:
                    self.restart()
                self.draw()
                self.start(command)
                harness.answer_question(self.program, answer)
                if answer == "Да":
                    # No name yet: the save dialog asks for one first.
                    saved = self.program.home / f"{command}.ico"
                    harness.answer_file_dialog(self.program, SAVE_TITLE, saved)
                    self.assertEqual(harness.saved_icon(saved)[1].getpixel((5, 5)),
                                     (0, 0, 0, 255))
                else:
                    self.assertEqual(self.program.windows(SAVE_TITLE), [], "asked for a name")
                if answer == "Отмена":
                    self.assert_stopped(command)
                else:
                    self.assert_went_on(command)

    def test_yes_saves_to_the_file_name_without_a_dialog(self):
        saved = self.program.home / "named.ico"
        self.editor.key("F2")
        harness.answer_file_dialog(self.program, SAVE_TITLE, saved)
        self.assertTrue(harness.wait_until(saved.exists, 5.0))
        before = saved.read_bytes()
        self.draw()
        self.start("Close")
        harness.answer_question(self.program, "Да")
        self.assert_went_on("Close")
        self.assertNotEqual(saved.read_bytes(), before, "the drawing was not saved")
        self.assertEqual(harness.saved_icon(saved)[1].getpixel((5, 5)), (0, 0, 0, 255))

    def test_yes_then_cancel_in_the_save_dialog_asks_again(self):
        self.draw()
        self.start("New")
        harness.answer_question(self.program, "Да")
        harness.answer_file_dialog(self.program, SAVE_TITLE, "")
        harness.answer_question(self.program, "Отмена")
        self.assert_stopped("New")

    def test_no_leaves_the_drawing_unsaved_for_the_next_question(self):
        icon = self.program.home / "other.ico"
        harness.blank_picture().save(icon, sizes=[(32, 32)])
        self.draw()
        self.start("Open")
        harness.answer_question(self.program, "Нет")
        harness.answer_file_dialog(self.program, OPEN_TITLE, icon)
        self.editor.assert_views(self, harness.blank_picture(), "question_opened.png")
        # Nothing drawn on the opened picture, and still the question.
        self.start("Close")
        harness.answer_question(self.program, "Отмена")
        self.assertTrue(self.program.running())
        self.start("Exit")
        harness.answer_question(self.program, "Нет")
        self.assertEqual(self.program.exit_code(), 0)


if __name__ == "__main__":
    unittest.main()
