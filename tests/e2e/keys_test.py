# SPDX-License-Identifier: GPL-3.0-or-later
"""The keys beside the menus on the real window, in the Latin layout, the Russian one with a
Latin one behind it, and the Russian one alone: each tool's key is the same key in each, Ctrl+O
and the other Ctrl keys work in each, and a key typed into a dialog never reaches the tools. Keys are pressed by their X key codes, as a
keyboard presses them, so the layout decides what they mean."""

import subprocess
import time
import unittest

from Xlib import X
from Xlib.ext import xtest

import harness

# The X key codes (evdev's) of the keys each tool answers to: P, L, E, R, W, T, F, X, I, Z.
TOOL_KEYS = {"Pencil": 33, "Line": 46, "Ellipse": 26, "Rect": 27, "FillEllipse": 25,
             "FillRect": 28, "Flood": 41, "Erase": 53, "Point": 31, "Scale": 52}
CONTROL, SHIFT, KEY_O, KEY_G, ESCAPE = 37, 50, 32, 42, 9
KEY_Z, KEY_Y, KEY_Q = 52, 29, 24
# The active layout comes first: with a Latin one behind it, as most Russian users have it, and
# alone, where no key types a Latin letter.
LAYOUTS = ("us", "ru,us", "ru")


class KeysTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.server = self.program.server

    def set_layout(self, layout):
        subprocess.run(["setxkbmap", "-display", self.server.display, "-layout", layout],
                       check=True)

    def press(self, code, *held):
        """The key with that code, with the keys in held down around it."""
        self.editor.window.focus()
        connection = self.server.connection
        for key in (*held, code):
            xtest.fake_input(connection, X.KeyPress, key)
        for key in (code, *reversed(held)):
            xtest.fake_input(connection, X.KeyRelease, key)
        connection.sync()

    def up_looks(self):
        up = {tool: self.editor.tool_button(self.editor.screenshot(), tool)
              for tool in harness.TOOL_BUTTONS if tool != "Pencil"}
        self.editor.choose_tool("Line")
        up["Pencil"] = self.editor.tool_button(self.editor.window.settled_screenshot(), "Pencil")
        return up

    def buttons_down(self, up):
        shot = self.editor.screenshot()
        return {name for name, look in up.items()
                if self.editor.tool_button(shot, name).tobytes() != look.tobytes()}

    def wait_down(self, up, tool, step):
        harness.wait_until(lambda: self.buttons_down(up) == {tool}, 3.0)
        down = self.buttons_down(up)
        if down != {tool}:
            self.editor.screenshot().save(harness.artifact_path(f"keys_{step}.png"))
        self.assertEqual(down, {tool}, step)

    def test_tool_keys_choose_the_same_tool_in_both_layouts(self):
        up = self.up_looks()
        for layout in LAYOUTS:
            self.set_layout(layout)
            for tool, code in TOOL_KEYS.items():
                with self.subTest(layout=layout, tool=tool):
                    self.press(code)
                    self.wait_down(up, tool, f"{layout}_{tool}")

    def test_ctrl_o_in_both_layouts_and_no_key_from_the_dialog_reaches_the_tools(self):
        up = self.up_looks()
        for layout in LAYOUTS:
            with self.subTest(layout=layout):
                self.set_layout(layout)
                self.press(TOOL_KEYS["Line"])
                self.wait_down(up, "Line", f"{layout}_before_dialog")
                self.press(KEY_O, CONTROL)
                dialog = self.program.wait_window(harness.OPEN_TITLE)
                dialog.settled_screenshot()
                dialog.focus()
                for code in (TOOL_KEYS["Rect"], TOOL_KEYS["Flood"]):
                    xtest.fake_input(self.server.connection, X.KeyPress, code)
                    xtest.fake_input(self.server.connection, X.KeyRelease, code)
                self.server.connection.sync()
                # The first Escape may only close the name field's completer.
                time.sleep(0.2)
                for _ in range(3):
                    dialog.key("Escape")
                    if harness.wait_until(
                            lambda: not self.program.windows(harness.OPEN_TITLE), 1.0):
                        break
                self.program.wait_no_window(harness.OPEN_TITLE)
                self.editor.park_pointer()
                # Where the dialog was, the window is painted again first.
                harness.wait_until(lambda: self.buttons_down(up) == {"Line"}, 2.0)
                self.assertEqual(self.buttons_down(up), {"Line"},
                                 "a key typed into the dialog chose a tool")

    def test_ctrl_g_shows_the_grid_over_the_magnified_view_only(self):
        self.editor.clear()
        plain = harness.blank_picture()
        self.editor.assert_views(self, plain, "keys_grid_off.png")
        for layout in LAYOUTS:
            with self.subTest(layout=layout):
                self.set_layout(layout)
                self.press(KEY_G, CONTROL)

                def grid_shown():
                    big = self.editor.shown_views(self.editor.screenshot())[0]
                    # A line runs down the first column of the second block, dotted.
                    return [big.getpixel((8, y)) for y in (1, 2)] == [(0, 0, 0), (255, 255, 255)]

                harness.wait_until(grid_shown, 3.0)
                self.assertTrue(grid_shown(), "no grid after Ctrl+G")
                big, small = self.editor.shown_views(self.editor.screenshot())
                self.assertEqual(small.tobytes(), plain.tobytes(), "the grid reached the 1:1 view")
                self.press(KEY_G, CONTROL)
                self.editor.assert_views(self, plain, f"keys_grid_off_again_{layout}.png")

    def test_undo_redo_and_quit_by_their_keys_with_only_the_russian_layout(self):
        self.editor.clear()
        self.set_layout("ru")
        blank = harness.blank_picture()
        self.editor.assert_views(self, blank, "keys_ru_cleared.png")
        self.editor.click_view(harness.BIG, 3, 3)
        dot = harness.paint(harness.blank_picture(), [(3, 3)], harness.BLACK)
        self.editor.assert_views(self, dot, "keys_ru_drawn.png")
        for step, code, held, expected in [("Ctrl+Z", KEY_Z, (CONTROL,), blank),
                                           ("Ctrl+Y", KEY_Y, (CONTROL,), dot),
                                           ("Ctrl+Z again", KEY_Z, (CONTROL,), blank),
                                           ("Ctrl+Shift+Z", KEY_Z, (CONTROL, SHIFT), dot)]:
            with self.subTest(step=step):
                self.press(code, *held)
                self.editor.assert_views(self, expected, f"keys_ru_{step}.png")
        self.press(KEY_Q, CONTROL)
        harness.answer_question(self.program, "Нет")
        self.assertEqual(self.program.exit_code(), 0, "Ctrl+Q did not end the program")


if __name__ == "__main__":
    unittest.main()
