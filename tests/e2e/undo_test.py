# SPDX-License-Identifier: GPL-3.0-or-later
"""Undo and redo with the real keys and the Edit menu, each step checked on both views."""

import unittest

import harness
from harness import BIG, BLACK, row


class UndoTest(unittest.TestCase):
    def test_keys_undo_and_redo_a_stroke_and_a_clear(self):
        editor = harness.start_editor(self)
        start = harness.start_picture()
        editor.assert_views(self, start, "undo_start.png")
        editor.stroke(BIG, [(2, 20), (29, 20)])
        stroked = harness.paint(start.copy(), row(2, 29, 20), BLACK)
        cleared = harness.blank_picture()
        editor.assert_views(self, stroked, "undo_stroked.png")
        editor.clear()
        editor.assert_views(self, cleared, "undo_cleared.png")
        for step, keys, picture in [("clear_undone", "ctrl+z", stroked),
                                    ("stroke_undone", "ctrl+z", start),
                                    ("stroke_redone", "ctrl+y", stroked),
                                    ("clear_redone", "ctrl+shift+z", cleared)]:
            with self.subTest(step=step):
                editor.key(keys)
                editor.assert_views(self, picture, f"undo_{step}.png")
        editor.menus.choose("keys", "Правка", "Отменить")
        editor.assert_views(self, stroked, "undo_menu_undo.png")
        editor.menus.choose("keys", "Правка", "Повторить")
        editor.assert_views(self, cleared, "undo_menu_redo.png")


if __name__ == "__main__":
    unittest.main()
