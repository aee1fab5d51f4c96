# SPDX-License-Identifier: GPL-3.0-or-later
"""The pointer on the real window: after a jump in one motion from a tool button onto either
view, the position label names the pixel under the pointer at once, and a press paints it. The
label is read against what it shows for the same pixel when the pointer came there from inside
the view."""

import unittest

import harness
from harness import BIG, BLACK, SMALL, TOOL_BUTTON_SIZE, TOOL_BUTTONS, TOOLS_ORIGIN

# Label2 in the client area: GroupBox2 at (2, 152), the label at (5, 64) inside it.
POSITION_LABEL = (7, 216, 57, 17)


class PointerJumpTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.server = self.editor.program.server
        self.editor.clear()
        self.picture = harness.blank_picture()

    def label(self):
        return self.editor.client_crop(self.editor.screenshot(), *POSITION_LABEL).tobytes()

    def settled_label(self, unlike=None):
        """What the label shows once two looks agree (and it no longer shows unlike)."""
        looks = [self.label()]

        def settled():
            looks.append(self.label())
            return looks[-1] == looks[-2] and looks[-1] != unlike

        harness.wait_until(settled, 3.0)
        return looks[-1]

    def move(self, x, y):
        self.server.xdotool("mousemove", "--sync", *self.editor.window.to_screen(x, y))

    def label_after_moving_inside(self, view, pixel):
        """The label for pixel, with the pointer come from the pixel beside it in the view."""
        x, y = pixel
        self.move(*self.editor.view_point(view, x + 1, y))
        before = self.settled_label()
        self.move(*self.editor.view_point(view, x, y))
        return self.settled_label(unlike=before)

    def test_a_jump_from_each_tool_button_onto_each_view_names_and_paints_the_pixel(self):
        for row, view in enumerate((BIG, SMALL)):
            for number, (tool, (left, top)) in enumerate(TOOL_BUTTONS.items()):
                pixel = (2 + 3 * number, 4 + 12 * row)
                with self.subTest(tool=tool, view=view):
                    expected = self.label_after_moving_inside(view, pixel)
                    # Somewhere else on the view first, so that the label must change.
                    elsewhere = self.label_after_moving_inside(view, (pixel[0], pixel[1] + 4))
                    centre = TOOL_BUTTON_SIZE // 2
                    self.move(TOOLS_ORIGIN[0] + left + centre, TOOLS_ORIGIN[1] + top + centre)
                    self.move(*self.editor.view_point(view, *pixel))
                    shown = self.settled_label(unlike=elsewhere)
                    if shown != expected:
                        self.editor.screenshot().save(
                            harness.artifact_path(f"pointer_jump_{tool}_{view}.png"))
                    self.assertTrue(shown == expected, f"the label does not name {pixel}")
                    self.server.xdotool("click", 1)
                    harness.paint(self.picture, [pixel], BLACK)
                    self.editor.assert_views(self, self.picture, f"pointer_press_{tool}_{view}.png")
        self.editor.park_pointer()


if __name__ == "__main__":
    unittest.main()
