# SPDX-License-Identifier: GPL-3.0-or-later
"""Help and the About box on the real screen: F1 with and without an open menu, the About box
beside a main window that stays usable, and the program ending with either still open."""

import time
import unittest

import harness
from harness import ABOUT_TITLE, BIG, BLACK, HELP_TITLE, SCREEN_SIZE, row

ABOUT_SIZE = (281, 175)
ABOUT_OK = (103 + 75 // 2, 149 + 25 // 2)


# Выход, the last item of the File menu, counted from Создать.
EXIT_ITEM = [caption for caption, _ in harness.MENU_ITEMS["Файл"]].index("Выход")


class HelpTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program

    def help_text(self, previous=None):
        """The help window's page, without its frame and scroll bar, once it has settled
        (and, given previous, once it differs from that)."""
        viewer = self.program.wait_window(HELP_TITLE)

        def page():
            frame = viewer.geometry()
            return viewer.settled_screenshot().crop((4, 4, frame.width - 24, frame.height - 4))

        if previous is not None:
            harness.wait_until(lambda: page().tobytes() != previous.tobytes(), 3.0)
        return page()

    def help_over_file_item(self, downs):
        """F1 with the File menu open and its item below the first highlighted."""
        self.editor.menus.open("keys", "Файл")
        if downs:
            self.program.server.xdotool("key", *["Down"] * downs)
        self.program.server.xdotool("key", "F1")
        harness.wait_until(lambda: not self.program.popups(), 3.0)

    def test_f1_shows_the_contents_and_over_an_open_menu_the_topic_of_its_item(self):
        self.editor.key("F1")
        contents = self.help_text()
        contents.save(harness.artifact_path("help_contents.png"))
        self.help_over_file_item(1)  # Открыть, topic 4
        opening = self.help_text(contents)
        opening.save(harness.artifact_path("help_topic_4.png"))
        self.assertNotEqual(opening.tobytes(), contents.tobytes(), "still the contents")

        self.editor.menus.choose("keys", "Помощь", "Справка")
        self.assertEqual(self.help_text(opening).tobytes(), contents.tobytes(),
                         "Справка does not show the contents")
        self.help_over_file_item(3)  # Сохранить, topic 9 (after Открыть изображение...)
        saving = self.help_text(contents)
        self.assertNotEqual(saving.tobytes(), opening.tobytes(), "topic 9 shows as topic 4")
        self.help_over_file_item(0)  # Создать, topic 3
        creating = self.help_text(saving)
        self.assertNotEqual(creating.tobytes(), opening.tobytes(), "topic 3 shows as topic 4")
        self.help_over_file_item(1)
        self.assertEqual(self.help_text(creating).tobytes(), opening.tobytes(),
                         "Открыть shows another page the second time")

    def help_over_open_menu(self, title):
        """F1 with the menu open from the keyboard, its first item highlighted."""
        self.editor.menus.open("keys", title)
        self.program.server.xdotool("key", "F1")
        harness.wait_until(lambda: not self.program.popups(), 3.0)

    def help_over_highlighted_title(self, title):
        """F1 with the title highlighted from the keyboard, Alt and then the arrows, and no
        menu open."""
        self.editor.window.focus()
        rights = harness.MENU_TITLES.index(title)
        self.program.server.xdotool("key", "alt", *["Right"] * rights)
        time.sleep(0.2)
        self.assertEqual(self.program.popups(), [], "a menu opened")
        self.program.server.xdotool("key", "F1")

    def test_f1_over_a_highlighted_menu_title_shows_that_menus_topic(self):
        # The same topics from the items that carry them: Выход 8, Карандаш 7, Справка 1.
        self.editor.key("F1")
        contents = self.help_text()
        self.help_over_file_item(EXIT_ITEM)
        file_topic = self.help_text(contents)
        self.help_over_open_menu("Инструменты")
        tools_topic = self.help_text(file_topic)
        self.help_over_open_menu("Помощь")
        help_topic = self.help_text(tools_topic)
        self.assertEqual(len({contents.tobytes(), file_topic.tobytes(), tools_topic.tobytes()}), 3)

        for title, topic, previous in [("Файл", file_topic, help_topic),
                                       ("Инструменты", tools_topic, file_topic),
                                       ("Правка", file_topic, tools_topic),
                                       ("Помощь", help_topic, file_topic),
                                       ("Рисунок", file_topic, help_topic)]:
            with self.subTest(title=title):
                self.help_over_highlighted_title(title)
                shown = self.help_text(previous)
                # A loaded machine can show the page before its layout has settled.
                if shown.tobytes() != topic.tobytes():
                    harness.wait_until(lambda: self.help_text().tobytes() == topic.tobytes(), 3.0)
                    shown = self.help_text()
                if shown.tobytes() != topic.tobytes():
                    shown.save(harness.artifact_path(f"help_title_{title}.png"))
                    self.fail(f"F1 over the highlighted title {title} shows another page")
        self.assertEqual(self.program.popups(), [])

    def test_about_box_is_centred_leaves_the_editor_usable_and_ok_hides_it(self):
        self.editor.menus.choose("mouse", "Помощь", "О программе")
        about = self.program.wait_window(ABOUT_TITLE)
        about.settled_screenshot()
        frame = about.geometry()
        self.assertEqual((frame.width, frame.height), ABOUT_SIZE)
        for start, size, screen in [(frame.left, frame.width, SCREEN_SIZE[0]),
                                    (frame.top, frame.height, SCREEN_SIZE[1])]:
            self.assertLessEqual(abs(2 * start + size - screen), 1, f"not centred: {frame}")

        self.editor.stroke(BIG, [(2, 2), (12, 2)])
        drawn = harness.paint(harness.start_picture(), row(2, 12, 2), BLACK)
        self.editor.assert_views(self, drawn, "help_drawn_beside_the_about_box.png")
        self.program.server.screenshot(0, 0, *SCREEN_SIZE).save(
            harness.artifact_path("help_about_box.png"))

        about.click(*ABOUT_OK)
        self.program.wait_no_window(ABOUT_TITLE)
        self.editor.menus.choose("keys", "Помощь", "О программе")
        about = self.program.wait_window(ABOUT_TITLE)
        about.settled_screenshot()
        about.key("Return")  # its default button
        self.program.wait_no_window(ABOUT_TITLE)

    def test_the_program_ends_with_the_main_window_though_others_are_open(self):
        for opened, ending in [("about", "close"), ("help", "close"), ("help", "Выход"),
                               ("about", "Выход")]:
            with self.subTest(opened=opened, ending=ending):
                if self.program.exit_code(0) is not None:
                    self.program = harness.Program(self.program.server, self.program.home)
                    self.addCleanup(self.program.stop)
                    self.editor = harness.Editor(self.program)
                if opened == "about":
                    self.editor.menus.choose("keys", "Помощь", "О программе")
                    self.program.wait_window(ABOUT_TITLE)
                else:
                    self.editor.key("F1")
                    self.program.wait_window(HELP_TITLE)
                if ending == "close":
                    self.editor.window.request_close()
                else:
                    self.editor.menus.choose("keys", "Файл", ending)
                self.assertEqual(self.program.exit_code(), 0, f"still running with {opened}")


if __name__ == "__main__":
    unittest.main()
