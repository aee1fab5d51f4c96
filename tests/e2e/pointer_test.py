# SPDX-License-Identifier: GPL-3.0-or-later
"""The pointer on the real window: after a jump in one motion from a tool button onto either
view, the position label names the pixel under the pointer at once, and a press paints it. The
label is read against what it shows for the same pixel when the pointer came there from inside
the view."""

import unittest

import harness
from harness import (BIG, BLACK, MAIN_CLIENT_SIZE, MAIN_TITLE, SMALL, TOOL_BUTTON_SIZE,
                     TOOL_BUTTONS, TOOLS_ORIGIN, VIEW_ORIGINS)

# Label2 in the client area: GroupBox2 at (2, 152), the label at (5, 64) inside it.
POSITION_LABEL = (7, 216, 57, 17)


def settled_look(look, unlike=None):
    """What look() returns once two looks agree (and it no longer returns unlike)."""
    looks = [look()]

    def settled():
        looks.append(look())
        return looks[-1] == looks[-2] and looks[-1] != unlike

    harness.wait_until(settled, 3.0)
    return looks[-1]


class PointerJumpTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.server = self.editor.program.server
        self.editor.clear()
        self.picture = harness.blank_picture()

    def label(self):
        return self.editor.client_crop(self.editor.screenshot(), *POSITION_LABEL).tobytes()

    def settled_label(self, unlike=None):
        return settled_look(self.label, unlike)

    def move(self, x, y):
        self.server.xdotool("mousemove", "--sync", *self.editor.window.to_screen(x, y))

    def label_after_moving_inside(self, view, pixel):
        """The label for pixel, with the pointer come from the pixel beside it in the view."""
        x, y = pixel
        # The pointer comes from elsewhere, so each look waits for the label to change: a look
        # taken before the program has seen the move would be the last one's.
        earlier = self.settled_label()
        self.move(*self.editor.view_point(view, x + 1, y))
        before = self.settled_label(unlike=earlier)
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


# At 1.5 the rounded position puts these device columns (client area) on the next icon pixel: the
# right half device pixel of pixel 2k of the 1:1 view at 43 + 3k, and of pixel p of the magnified
# one at 121 + 12p. The rows are the middle of the pixel.
FRACTIONAL_SCALE = 1.5
EDGE_COLUMNS = [(SMALL, (4, 6), 43 + 3 * 2), (BIG, (3, 5), 121 + 12 * 3)]


def device_centre(view, pixel):
    """The device pixel under the middle of an icon pixel at the fractional scale."""
    size = 1 if view == SMALL else 8
    return tuple(int(FRACTIONAL_SCALE * (origin + (number + 0.5) * size))
                 for origin, number in zip(VIEW_ORIGINS[view], pixel))


class FractionalScaleJumpTest(unittest.TestCase):
    """At 1.5 the jump must still name and paint the pixel the screen shows at the device pixel
    under the pointer, not the next one that the rounded position falls on."""

    def setUp(self):
        self.program = self.enterContext(
            harness.running_program(environment={"QT_SCALE_FACTOR": str(FRACTIONAL_SCALE)}))
        self.window = self.program.wait_window(MAIN_TITLE)
        self.window.settled_screenshot()
        frame = self.window.geometry()
        self.window.client_top = frame.height - round(FRACTIONAL_SCALE * MAIN_CLIENT_SIZE[1])
        self.server = self.program.server

    def label(self):
        left, top, width, height = (round(FRACTIONAL_SCALE * n) for n in POSITION_LABEL)
        return self.window.client_shot(left, top, left + width, top + height).tobytes()

    def settled_label(self, unlike=None):
        return settled_look(self.label, unlike)

    def move(self, x, y):
        self.server.xdotool("mousemove", "--sync", *self.window.to_screen(x, y))

    def colour(self, point):
        return self.window.client_shot(*point, point[0] + 1, point[1] + 1).getpixel((0, 0))[:3]

    def test_a_jump_onto_the_edge_device_pixel_names_and_paints_its_pixel(self):
        button = TOOL_BUTTONS["Pencil"]
        centre = TOOL_BUTTON_SIZE // 2
        start = harness.start_picture()
        jump_from = tuple(round(FRACTIONAL_SCALE * (TOOLS_ORIGIN[i] + button[i] + centre))
                          for i in (0, 1))
        for view, pixel, column in EDGE_COLUMNS:
            device = (column, device_centre(view, pixel)[1])
            with self.subTest(view=view):
                earlier = self.settled_label()
                self.move(device[0] - 1, device[1])
                before = self.settled_label(unlike=earlier)
                self.move(*device)
                expected = self.settled_label(unlike=before)
                self.move(device[0], device[1] + 30)
                elsewhere = self.settled_label(unlike=expected)
                self.move(*jump_from)
                self.move(*device)
                shown = self.settled_label(unlike=elsewhere)
                self.assertTrue(shown == expected, f"the label does not name {pixel} on {view}")
                self.server.xdotool("click", 1)
                beside = (pixel[0] + 1, pixel[1])
                if not harness.wait_until(
                        lambda: self.colour(device_centre(view, pixel)) == BLACK, 3.0):
                    self.window.client_shot().save(
                        harness.artifact_path(f"pointer_fractional_{view}.png"))
                    self.fail(f"{pixel} is not painted on {view}")
                self.assertEqual(self.colour(device_centre(view, beside)), start.getpixel(beside))
        self.server.xdotool("mousemove", *harness.POINTER_PARK)


if __name__ == "__main__":
    unittest.main()
