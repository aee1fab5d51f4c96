# SPDX-License-Identifier: GPL-3.0-or-later
"""Message boxes and dialogs on the real screen: each belongs to the main window and opens over
it, also right after a file dialog or another question, and every window of the program carries
the program icon."""

import unittest

from PIL import Image

import harness
from harness import (ABOUT_TITLE, HELP_TITLE, NOTICE_TITLE, OPEN_TITLE, QUESTION_TITLE,
                     SAVE_TITLE, SOURCE_DIR, BIG)


def program_icon():
    return Image.open(SOURCE_DIR / "resources/icons/mainicon.xpm").convert("RGBA")


class WindowsTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.main = self.editor.window

    def assert_carries_the_icon(self, window, name):
        wanted = program_icon()
        shown = [icon for icon in window.icons() if icon.size == wanted.size]
        self.assertTrue(shown and shown[0].tobytes() == wanted.tobytes(),
                        f"{name} does not carry the program icon")

    def assert_owned_and_over(self, title, name):
        """The window titled title, once up, belongs to the main window, lies over its middle
        and carries the program icon."""
        window = self.program.wait_window(title, besides=[self.main])
        window.settled_screenshot()
        frame, main = window.geometry(), self.main.geometry()
        centre = (main.left + main.width // 2, main.top + main.height // 2)
        self.assertEqual(window.owner_id(), self.main.id, f"{name} is not the main window's")
        self.assertTrue(frame.left <= centre[0] < frame.left + frame.width and
                        frame.top <= centre[1] < frame.top + frame.height,
                        f"{name} at {frame} is not over the main window at {main}")
        self.assert_carries_the_icon(window, name)
        return window

    def test_a_refused_open_shows_its_message_and_the_dialog_again_over_the_main_window(self):
        oblong = self.program.home / "oblong.ico"
        harness.blank_picture(48).resize((48, 32)).save(oblong, sizes=[(48, 32)])
        self.editor.key("F3")
        self.assert_owned_and_over(OPEN_TITLE, "the open dialog")
        harness.answer_file_dialog(self.program, OPEN_TITLE, oblong)
        self.assert_owned_and_over(NOTICE_TITLE, "the size message")
        harness.dismiss_notice(self.program, self.main)
        self.assert_owned_and_over(OPEN_TITLE, "the open dialog shown again")
        harness.answer_file_dialog(self.program, OPEN_TITLE, "")

    def test_the_question_asked_again_after_a_cancelled_save_opens_over_the_main_window(self):
        self.editor.click_view(BIG, 5, 5)
        self.main.request_close()
        self.assert_owned_and_over(QUESTION_TITLE, "the question")
        harness.answer_question(self.program, "Да")
        self.assert_owned_and_over(SAVE_TITLE, "the save dialog")
        harness.answer_file_dialog(self.program, SAVE_TITLE, "")
        self.assert_owned_and_over(QUESTION_TITLE, "the question asked again")
        harness.answer_question(self.program, "Отмена")

    def test_the_main_window_help_and_about_box_carry_the_program_icon(self):
        self.assert_carries_the_icon(self.main, "the main window")
        self.editor.key("F1")
        self.assert_carries_the_icon(self.program.wait_window(HELP_TITLE), "the help window")
        self.editor.menus.choose("keys", "Помощь", "О программе")
        self.assert_carries_the_icon(self.program.wait_window(ABOUT_TITLE), "the About box")


if __name__ == "__main__":
    unittest.main()
