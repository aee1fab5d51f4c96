# SPDX-License-Identifier: GPL-3.0-or-later
"""The palette strip on the real window: clicks take cells into the two drawing colours, a double
click changes a cell through Qt's colour dialog, and nothing of that outlives the program."""

import unittest

import harness
from harness import BIG, BLACK, LEFT, MIDDLE, PALETTE_RGB, RIGHT, WHITE

CHOSEN = (0x12, 0x34, 0x56)
ANOTHER = (0x65, 0x43, 0x21)


def html(colour):
    return "#{:02x}{:02x}{:02x}".format(*colour)


# Clicks in the strip's own pixels, one after the other, and the two colours after each. Two
# clicks in a row land apart, or they would make a double click.
CLICKS = [
    ((40, 20), LEFT, PALETTE_RGB[1], WHITE),
    ((250, 5), RIGHT, PALETTE_RGB[1], PALETTE_RGB[26]),
    ((40, 14), LEFT, BLACK, PALETTE_RGB[26]),  # the last row of the top cell
    ((100, 25), RIGHT, BLACK, PALETTE_RGB[9]),
    ((40, 15), LEFT, PALETTE_RGB[1], PALETTE_RGB[9]),  # a press counts as the bottom cell
    ((31, 0), LEFT, BLACK, PALETTE_RGB[9]),
    ((30, 10), LEFT, BLACK, PALETTE_RGB[9]),  # the swatches, not a cell
    ((200, 5), MIDDLE, BLACK, PALETTE_RGB[9]),  # selects cell 20 but takes no colour
]


class PaletteTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program

    def assert_strip(self, fore, back, cells, step):
        shown = self.editor.wait_for_colours(fore, back)
        shot = self.editor.screenshot()
        if shown != (fore, back) or self.editor.cell_colours(shot) != cells:
            shot.save(harness.artifact_path(f"palette_{self._testMethodName}_{step}.png"))
        self.assertEqual(shown, (fore, back), f"swatches after {step}")
        self.assertEqual(self.editor.cell_colours(shot), cells, f"cells after {step}")

    def test_clicks_take_the_cell_under_the_pointer_into_the_left_or_right_colour(self):
        self.assert_strip(BLACK, WHITE, PALETTE_RGB, "start")
        for point, button, fore, back in CLICKS:
            with self.subTest(point=point, button=button):
                self.editor.click_strip(*point, button)
                self.assert_strip(fore, back, PALETTE_RGB, f"click at {point}")
        # The middle click's cell is the one a double click on the swatches edits.
        self.editor.click_strip(10, 10, LEFT, repeat=2)
        harness.answer_colour_dialog(self.program, html(CHOSEN))
        changed = PALETTE_RGB[:20] + [CHOSEN] + PALETTE_RGB[21:]
        self.assert_strip(CHOSEN, PALETTE_RGB[9], changed, "the double click")

    def test_double_click_replaces_the_cell_and_the_left_colour_through_the_dialog(self):
        self.editor.click_palette(6, LEFT, repeat=2)
        harness.answer_colour_dialog(self.program, html(CHOSEN))
        cells = PALETTE_RGB[:6] + [CHOSEN] + PALETTE_RGB[7:]
        self.assert_strip(CHOSEN, WHITE, cells, "confirming")
        self.editor.click_view(BIG, 2, 2)
        picture = harness.paint(harness.start_picture(), [(2, 2)], CHOSEN)
        self.editor.assert_views(self, picture, "palette_drawn_in_the_chosen_colour.png")

        # Cancelled, the dialog changes nothing; the first click has taken the cell already.
        self.editor.click_palette(11, LEFT, repeat=2)
        harness.answer_colour_dialog(self.program, None)
        self.assert_strip(PALETTE_RGB[11], WHITE, cells, "cancelling")
        # A double click on the swatches edits the cell clicked last.
        self.editor.click_strip(25, 25, LEFT, repeat=2)
        harness.answer_colour_dialog(self.program, html(ANOTHER))
        cells[11] = ANOTHER
        self.assert_strip(ANOTHER, WHITE, cells, "the swatches' double click")

    def test_a_changed_palette_is_forgotten_when_the_program_ends(self):
        self.editor.click_palette(3, LEFT, repeat=2)
        harness.answer_colour_dialog(self.program, html(CHOSEN))
        cells = PALETTE_RGB[:3] + [CHOSEN] + PALETTE_RGB[4:]
        self.assert_strip(CHOSEN, WHITE, cells, "the change")
        self.editor.window.request_close()
        self.assertEqual(self.program.exit_code(), 0, "a palette change is no drawing")

        # Again in the same home, where Qt's dialogs keep what they keep.
        again = harness.Program(self.program.server, self.program.home)
        try:
            self.editor = harness.Editor(again)
            self.assert_strip(BLACK, WHITE, PALETTE_RGB, "the next start")
        finally:
            again.stop()


if __name__ == "__main__":
    unittest.main()
