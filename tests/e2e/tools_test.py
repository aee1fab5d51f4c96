# SPDX-License-Identifier: GPL-3.0-or-later
"""The ten drawing tools used with the mouse on the real window: strokes on the magnified and on
the 1:1 view with either button, each checked on both views against the picture it must give."""

import unittest

import harness
from harness import BIG, BLACK, LEFT, PALETTE_RGB, RIGHT, SMALL, WHITE, block, column, frame, row

RED = PALETTE_RGB[5]
YELLOW = PALETTE_RGB[7]
GREEN = PALETTE_RGB[9]
BLUE = PALETTE_RGB[13]
RED_CELL, YELLOW_CELL, GREEN_CELL, BLUE_CELL = 5, 7, 9, 13


def diagonal(left, top, length):
    return [(left + step, top + step) for step in range(length)]


# Figures whose every pixel is certain, each in a part of the picture of its own: tool, view,
# button, the drag in icon pixels (one point is a click), the pixels it paints.
EXACT_STROKES = [
    ("Pencil", BIG, LEFT, [(2, 1), (9, 1)], row(2, 9, 1)),
    ("Pencil", SMALL, RIGHT, [(2, 3), (7, 8)], diagonal(2, 3, 6)),
    ("Pencil", BIG, RIGHT, [(12, 1), (12, 6)], column(12, 1, 6)),
    ("Pencil", SMALL, LEFT, [(14, 1), (14, 1)], [(14, 1)]),
    ("Line", BIG, LEFT, [(18, 1), (25, 1)], row(18, 25, 1)),
    ("Line", SMALL, RIGHT, [(28, 1), (28, 6)], column(28, 1, 6)),
    ("Line", BIG, RIGHT, [(22, 7), (18, 3)], diagonal(18, 3, 5)),
    ("Line", SMALL, LEFT, [(25, 4)], [(25, 4)]),
    # Dragged up and left, the anchor's own column and row stay outside the box.
    ("Rect", BIG, LEFT, [(16, 16), (11, 11)], frame(11, 11, 15, 15)),
    ("Rect", SMALL, RIGHT, [(2, 11), (7, 15)], frame(2, 11, 7, 15)),
    ("Rect", BIG, LEFT, [(24, 15)], [(24, 15)]),
    ("FillRect", SMALL, LEFT, [(18, 11), (21, 15)], block(18, 11, 21, 15)),
    ("FillRect", BIG, RIGHT, [(24, 12)], [(24, 12)]),
    ("FillRect", BIG, LEFT, [(30, 18), (27, 16)], block(27, 16, 29, 17)),
]

# Ellipses have no pixels fixed by hand: their box, their symmetry and their colours are.
# Tool, view, button, drag, box (left, top, right, bottom, inclusive).
ELLIPSES = [
    ("Ellipse", BIG, LEFT, [(2, 2), (12, 8)], (2, 2, 12, 8)),
    ("Ellipse", SMALL, RIGHT, [(2, 14), (10, 24)], (2, 14, 10, 24)),
    ("FillEllipse", SMALL, RIGHT, [(16, 2), (28, 10)], (16, 2, 28, 10)),
    ("FillEllipse", BIG, LEFT, [(26, 30), (16, 16)], (16, 16, 25, 29)),
]


class ToolsTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.editor.clear()
        self.picture = harness.blank_picture()
        self.expect("cleared")

    def expect(self, step, pixels=(), colour=BLACK):
        harness.paint(self.picture, pixels, colour)
        return self.editor.assert_views(self, self.picture, f"tools_{self._testMethodName}_"
                                                            f"{step}.png")

    def use_colours(self, fore_cell, back_cell):
        """Takes the left and the right colour from the palette cells."""
        self.editor.click_palette(fore_cell, LEFT)
        self.editor.click_palette(back_cell, RIGHT)
        wanted = (PALETTE_RGB[fore_cell], PALETTE_RGB[back_cell])
        self.assertEqual(self.editor.wait_for_colours(*wanted), wanted, "swatches")

    def shown_icon(self, ready):
        """The icon both views agree on once ready(icon) holds, or the last one seen."""
        seen = {}

        def agreed():
            seen["shot"] = self.editor.screenshot()
            seen["icon"] = self.editor.shown_icon(seen["shot"])
            return seen["icon"] is not None and ready(seen["icon"])

        if not harness.wait_until(agreed, 3.0):
            seen["shot"].save(harness.artifact_path(f"tools_{self._testMethodName}.png"))
        self.assertIsNotNone(seen["icon"], "the views do not agree")
        return seen["icon"]

    def test_exact_figures_with_both_buttons_on_both_views(self):
        self.use_colours(0, RED_CELL)
        for number, (tool, view, button, drag, pixels) in enumerate(EXACT_STROKES):
            self.editor.choose_tool(tool)
            self.editor.stroke(view, drag, button)
            self.expect(f"{number}_{tool}", pixels, BLACK if button == LEFT else RED)

    def test_ellipses_fill_their_box_symmetrically_in_the_button_colour(self):
        self.use_colours(0, RED_CELL)
        for tool, view, button, drag, box in ELLIPSES:
            with self.subTest(tool=tool, view=view, drag=drag):
                self.editor.choose_tool(tool)
                self.editor.stroke(view, drag, button)
                colour = BLACK if button == LEFT else RED
                left, top, right, bottom = box
                centre = ((left + right) // 2, (top + bottom) // 2)
                # Its leftmost column is painted once the figure is there.
                icon = self.shown_icon(lambda icon: icon.getpixel((left, centre[1])) == colour)
                painted = {(x, y) for y in range(32) for x in range(32)
                           if icon.getpixel((x, y)) == colour and
                           left - 1 <= x <= right + 1 and top - 1 <= y <= bottom + 1}
                others = {icon.getpixel((x, y)) for y in range(top - 1, bottom + 2)
                          for x in range(left - 1, right + 2)
                          if 0 <= x < 32 and 0 <= y < 32 and (x, y) not in painted}
                self.assertEqual(others, {WHITE}, "colours other than the button's and white")
                xs = {x for x, _ in painted}
                ys = {y for _, y in painted}
                self.assertEqual((min(xs), min(ys), max(xs), max(ys)), box, "bounding box")
                mirrored = {(left + right - x, top + bottom - y) for x, y in painted}
                self.assertEqual(painted, mirrored, "not symmetric about the box centre")
                across = {(left + right - x, y) for x, y in painted}
                self.assertEqual(painted, across, "left and right halves differ")
                self.assertNotIn((left, top), painted, "the box corner is painted")
                filled = tool == "FillEllipse"
                self.assertEqual(centre in painted, filled,
                                 "the centre is painted" if not filled else "the centre is empty")

    def test_other_button_during_a_figure_drag_cancels_it(self):
        self.use_colours(0, RED_CELL)
        self.editor.stroke(BIG, [(2, 3), (9, 3)])
        self.expect("line", row(2, 9, 3))
        before = self.picture.copy()
        for tool, button, other, end, preview in [
                ("Rect", LEFT, RIGHT, (12, 8), frame(4, 1, 12, 8)),
                ("Line", RIGHT, LEFT, (4, 20), column(4, 1, 20))]:
            with self.subTest(tool=tool, button=button):
                self.editor.choose_tool(tool)
                self.editor.hold(BIG, 4, 1, button)
                self.editor.move_to(BIG, *end)
                self.expect(f"{tool}_preview", preview, BLACK if button == LEFT else RED)
                self.editor.hold(BIG, *end, other)
                self.picture = before.copy()
                self.expect(f"{tool}_cancelled")
                # Neither release nor the moves between them draw any more.
                self.editor.move_to(BIG, 14, 12)
                self.editor.let_go(other)
                self.editor.let_go(button)
                self.editor.park_pointer()
                self.expect(f"{tool}_released")
        self.editor.choose_tool("Rect")
        self.editor.stroke(SMALL, [(20, 20), (22, 22)])
        self.expect("next_figure", frame(20, 20, 22, 22))

    def test_eraser_paints_the_right_colour_three_pixels_wide_whichever_button(self):
        self.editor.choose_tool("FillRect")
        self.editor.stroke(BIG, [(0, 0), (31, 15)])
        self.expect("black_half", block(0, 0, 31, 15))
        self.use_colours(0, YELLOW_CELL)
        self.editor.choose_tool("Erase")
        for button, view, drag, pixels in [
                (LEFT, BIG, [(5, 5)], block(4, 4, 6, 6)),
                (RIGHT, SMALL, [(0, 0)], block(0, 0, 1, 1)),  # clipped at the corner
                # A 3 x 3 square on every pixel of the line, its end pixel left out.
                (LEFT, BIG, [(10, 10), (20, 10)], block(9, 9, 20, 11)),
                (RIGHT, SMALL, [(25, 2), (25, 8)], block(24, 1, 26, 8)),
                (LEFT, SMALL, [(30, 14), (30, 20)], block(29, 13, 31, 20))]:
            with self.subTest(button=button, view=view, drag=drag):
                self.editor.stroke(view, drag, button)
                self.expect(f"{view}_{button}_{drag[0][0]}", pixels, YELLOW)

    def test_flood_fills_the_four_connected_area_in_the_button_colour(self):
        self.editor.choose_tool("Rect")
        self.editor.stroke(BIG, [(4, 4), (12, 12)])
        self.expect("frame", frame(4, 4, 12, 12))
        self.editor.choose_tool("Line")
        self.editor.stroke(SMALL, [(20, 0), (31, 11)])
        self.expect("diagonal", diagonal(20, 0, 12))
        self.use_colours(GREEN_CELL, RED_CELL)
        self.editor.choose_tool("Flood")

        self.editor.click_view(BIG, 8, 8, LEFT)
        self.expect("inside", block(5, 5, 11, 11), GREEN)
        # The diagonal has gaps only between corners: the fill stays on its side.
        self.editor.click_view(SMALL, 31, 0, RIGHT)
        self.expect("corner", [(x, y) for y in range(12) for x in range(y + 21, 32)], RED)
        self.use_colours(GREEN_CELL, YELLOW_CELL)
        self.editor.click_view(BIG, 0, 31, RIGHT)
        outside = [(x, y) for y in range(32) for x in range(32)
                   if self.picture.getpixel((x, y)) == WHITE]
        self.expect("outside", outside, YELLOW)
        self.editor.click_view(SMALL, 4, 4, LEFT)
        self.expect("frame_green", frame(4, 4, 12, 12), GREEN)
        # A fill in the colour the area already has changes nothing.
        self.editor.click_view(BIG, 8, 8, LEFT)
        self.expect("again")

    def test_pipette_takes_a_pixel_colour_into_the_left_or_right_colour(self):
        self.use_colours(GREEN_CELL, 1)
        self.editor.click_view(BIG, 3, 3)
        self.use_colours(BLUE_CELL, 1)
        self.editor.click_view(SMALL, 5, 3)
        self.use_colours(0, 1)
        harness.paint(self.picture, [(3, 3)], GREEN)
        self.expect("dots", [(5, 3)], BLUE)

        self.editor.choose_tool("Point")
        self.editor.click_view(BIG, 3, 3, LEFT)
        self.assertEqual(self.editor.wait_for_colours(GREEN, WHITE), (GREEN, WHITE))
        self.editor.click_view(SMALL, 5, 3, RIGHT)
        self.assertEqual(self.editor.wait_for_colours(GREEN, BLUE), (GREEN, BLUE))
        shot = self.expect("picked")  # the pipette draws nothing
        self.assertEqual(self.editor.cell_colours(shot), PALETTE_RGB, "the cells changed")

        self.editor.choose_tool("Pencil")
        self.editor.stroke(SMALL, [(10, 10), (15, 10)], LEFT)
        self.expect("left_stroke", row(10, 15, 10), GREEN)
        self.editor.stroke(BIG, [(10, 12), (15, 12)], RIGHT)
        self.expect("right_stroke", row(10, 15, 12), BLUE)

    def test_magnifier_steps_the_zoom_within_its_bounds_from_the_top_left_corner(self):
        ring = self.editor.panel_outside_view(self.editor.screenshot())
        self.assertEqual(len(ring), 1, "the panel around the full view is not one colour")
        self.editor.stroke(BIG, [(0, 0), (31, 31)])
        self.expect("diagonal", diagonal(0, 0, 32))
        self.editor.choose_tool("Scale")
        for button, zoom in [(LEFT, 8), (RIGHT, 7), (RIGHT, 6), (LEFT, 7)]:
            with self.subTest(button=button, zoom=zoom):
                self.editor.click_view(BIG, 0, 0, button)
                self.editor.zoom = zoom
                shot = self.expect(f"zoom_{zoom}")
                self.assertEqual(self.editor.panel_outside_view(shot), ring,
                                 "the workspace does not show around the view")
        self.editor.choose_tool("Pencil")
        self.editor.click_view(BIG, 20, 4)
        self.expect("drawn_at_zoom_7", [(20, 4)])

        self.editor.new_icon(16, answer="Нет")
        self.picture = harness.blank_picture(16)
        self.expect("new_16")
        self.editor.choose_tool("Scale")
        for button, zoom in [(LEFT, 16)] + [(RIGHT, zoom) for zoom in range(15, 1, -1)] + [
                (RIGHT, 2), (LEFT, 3)]:
            self.editor.click_view(BIG, 0, 0, button)
            self.editor.zoom = zoom
            shot = self.expect(f"16_zoom_{zoom}")
        self.assertEqual(self.editor.panel_outside_view(shot), ring)


if __name__ == "__main__":
    unittest.main()
