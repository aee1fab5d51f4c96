# SPDX-License-Identifier: GPL-3.0-or-later
"""Flip and rotate from the real menu, Shift held for a straight line, Esc during a figure drag,
the preview window that follows a stroke and closes with Esc, and Ctrl+N, on the real window."""

import unittest

import harness
from harness import BIG, BLACK, WHITE, row

# The preview of a 32 x 32 icon: cells of 3 * 8 + 3 * 32 pixels side by side, the 1x icon at
# (8, 8 + 16) of each; the checkerboard cell is the fifth.
CELL, ONE_TO_ONE = 3 * 8 + 3 * 32, (8, 24)
CHECKER = ((255, 255, 255), (192, 192, 192))


class ComfortsTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.editor.clear()

    def test_flip_and_turn_from_the_menu(self):
        self.editor.stroke(BIG, [(0, 0), (9, 0)])
        picture = harness.paint(harness.blank_picture(), row(0, 9, 0), BLACK)
        self.editor.assert_views(self, picture, "comforts_drawn.png")
        steps = [("Отразить по горизонтали", row(22, 31, 0)),
                 ("Повернуть по часовой стрелке", [(31, y) for y in range(22, 32)]),
                 ("Отразить по вертикали", [(31, y) for y in range(0, 10)]),
                 ("Повернуть против часовой стрелки", row(0, 9, 0))]
        for route, (item, pixels) in zip(["keys", "mouse"] * 2, steps):
            with self.subTest(item=item, route=route):
                self.editor.menus.choose(route, "Рисунок", item)
                expected = harness.paint(harness.blank_picture(), pixels, BLACK)
                self.editor.assert_views(self, expected, f"comforts_{route}_{item}.png")

    def test_shift_keeps_a_line_level(self):
        self.editor.choose_tool("Line")
        self.program.server.xdotool("keydown", "shift")
        try:
            self.editor.stroke(BIG, [(2, 20), (12, 21), (20, 23)])
        finally:
            self.program.server.xdotool("keyup", "shift")
        expected = harness.paint(harness.blank_picture(), row(2, 20, 20), BLACK)
        self.editor.assert_views(self, expected, "comforts_shift_line.png")

    def test_preview_follows_a_stroke(self):
        self.editor.menus.choose("keys", "Рисунок", "Просмотр...")
        preview = self.program.wait_window("^Просмотр$", besides=[self.editor.window])
        self.editor.window.focus()
        self.editor.stroke(BIG, [(0, 3), (31, 3)])

        def shown(cell, x, y):
            shot = preview.screenshot()
            return shot.getpixel((cell * CELL + ONE_TO_ONE[0] + x, ONE_TO_ONE[1] + y))

        harness.wait_until(lambda: shown(0, 5, 3) == BLACK, 3.0)
        self.assertEqual(shown(0, 5, 3), BLACK, "the stroke over white")
        self.assertEqual(shown(3, 5, 3), BLACK, "the stroke over black")
        # White is the second colour: transparent, so the backgrounds show through.
        self.assertEqual(shown(0, 5, 4), WHITE)
        self.assertEqual(shown(3, 5, 4), BLACK)
        self.assertIn(shown(4, 5, 4), CHECKER)

    def test_esc_takes_back_a_figure_being_dragged(self):
        blank = harness.blank_picture()
        self.editor.choose_tool("Rect")
        self.editor.hold(BIG, 2, 2)
        try:
            self.editor.move_to(BIG, 12, 9)
            dragged = harness.paint(harness.blank_picture(),
                                    harness.frame(2, 2, 12, 9), BLACK)
            self.editor.assert_views(self, dragged, "comforts_esc_dragged.png")
            self.editor.key("Escape")
            self.editor.assert_views(self, blank, "comforts_esc_cancelled.png")
            self.editor.move_to(BIG, 14, 12)
        finally:
            self.editor.let_go()
        self.editor.park_pointer()
        self.editor.assert_views(self, blank, "comforts_esc_released.png")

    def test_esc_closes_the_preview(self):
        self.editor.menus.choose("keys", "Рисунок", "Просмотр...")
        preview = self.program.wait_window("^Просмотр$", besides=[self.editor.window])
        preview.settled_screenshot()
        preview.key("Escape")
        self.program.wait_no_window("^Просмотр$")
        self.assertTrue(self.program.running())
        self.assertTrue(self.program.windows(harness.MAIN_TITLE), "the editor went too")

    def test_ctrl_n_asks_then_makes_a_new_picture_of_the_size_being_drawn(self):
        self.editor.menus.choose("keys", "Рисунок", "Преобразовать к", "16x16 пикселей")
        self.editor.icon_size, self.editor.zoom = 16, 16
        self.editor.click_view(BIG, 3, 3)
        self.editor.assert_views(
            self, harness.paint(harness.blank_picture(16), [(3, 3)], BLACK), "comforts_new_16.png")
        self.editor.key("ctrl+n")
        harness.answer_question(self.program, "Нет")
        self.editor.assert_views(self, harness.blank_picture(16), "comforts_ctrl_n.png")


if __name__ == "__main__":
    unittest.main()
