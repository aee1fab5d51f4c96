# SPDX-License-Identifier: GPL-3.0-or-later
"""The preview window of a 256 x 256 page on a 1024 x 768 screen: wholly on it, the page shown
once over each background, following a stroke, and grown and shrunk with the current page."""

import tempfile
import unittest
from pathlib import Path

from PIL import Image

import harness
from harness import BIG, BLACK, WHITE

SCREEN = (1024, 768)
SIDE = 256
BLUE = (0, 96, 160)
# A blue square inside a transparent border this wide.
BORDER = 32
# The preview of a 256 page: three cells of 16 + 256 pixels in the first row, the other two
# sharing its width below, the page centred in each, 8 pixels from the cell's top.
PREVIEW_SIZE = (3 * 272, 2 * 272)
CELLS = [(0, 0, 272), (272, 0, 272), (544, 0, 272), (0, 272, 408), (408, 272, 408)]
GROUNDS = [WHITE, (212, 212, 212), (64, 64, 64), BLACK, None]  # None: the checkerboard
CHECKER = ((255, 255, 255), (192, 192, 192))
# The 32 x 32 page's preview, as it always was.
SMALL_PREVIEW_SIZE = (600, 80)


def page_picture():
    picture = Image.new("RGBA", (SIDE, SIDE), (0, 0, 0, 0))
    picture.paste(BLUE + (255,), (BORDER, BORDER, SIDE - BORDER, SIDE - BORDER))
    return picture


def page_origin(cell):
    left, top, width = CELLS[cell]
    return left + (width - SIDE) // 2, top + 8


class PreviewOfALargePageTest(unittest.TestCase):
    def start(self, sizes):
        icon = self.home / "large.ico"
        page_picture().save(icon, sizes=[(size, size) for size in sizes])
        self.editor = harness.start_editor(self, arguments=[str(icon)], home=self.home,
                                           screen=SCREEN)
        self.program = self.editor.program

    def setUp(self):
        self.home = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-e2e-")))

    def open_preview(self):
        self.editor.menus.choose("keys", "Рисунок", "Просмотр...")
        return self.program.wait_window("^Просмотр$", besides=[self.editor.window])

    def assert_on_screen(self, preview, size):
        harness.wait_until(lambda: (preview.geometry().width, preview.geometry().height) == size)
        frame = preview.geometry()
        self.assertEqual((frame.width, frame.height), size)
        self.assertGreaterEqual(frame.left, 0, frame)
        self.assertGreaterEqual(frame.top, 0, frame)
        self.assertLessEqual(frame.left + frame.width, SCREEN[0], frame)
        self.assertLessEqual(frame.top + frame.height, SCREEN[1], frame)

    def assert_shows_the_page(self, shot):
        for cell, ground in enumerate(GROUNDS):
            with self.subTest(cell=cell):
                left, top = page_origin(cell)
                self.assertEqual(shot.getpixel((left + SIDE // 2, top + SIDE // 2)), BLUE)
                self.assertEqual(shot.getpixel((left + SIDE - 1 - BORDER, top + BORDER)), BLUE)
                # The border and the cell's margin show the background.
                for x, y in [(left + BORDER // 2, top + SIDE // 2),
                             (CELLS[cell][0] + 2, CELLS[cell][1] + 2)]:
                    shown = shot.getpixel((x, y))
                    if ground is None:
                        self.assertIn(shown, CHECKER, (x, y))
                    else:
                        self.assertEqual(shown, ground, (x, y))

    def test_a_256_page_shows_once_over_each_background_on_a_small_screen(self):
        self.start([SIDE])
        self.editor.icon_size, self.editor.zoom = SIDE, 1
        preview = self.open_preview()
        self.assert_on_screen(preview, PREVIEW_SIZE)
        shot = preview.settled_screenshot()
        shot.save(harness.artifact_path("preview_256.png"))
        self.assert_shows_the_page(shot)

        # Row 12 of the page, in its border, where the preview leaves the view uncovered.
        stroke_y = self.editor.window.to_screen(*self.editor.view_point(BIG, 0, 12))[1]
        self.assertLess(stroke_y, preview.geometry().top, "the preview hides the view's top")
        self.editor.window.focus()
        self.editor.stroke(BIG, [(40, 12), (200, 12)])

        def stroke_shown():
            shot = preview.screenshot()
            return all(shot.getpixel((page_origin(cell)[0] + x, page_origin(cell)[1] + 12))
                       == BLACK for cell in (0, 4) for x in (40, 120, 200))

        self.assertTrue(harness.wait_until(stroke_shown, 3.0), "the stroke is not in the preview")
        drawn = preview.screenshot()
        drawn.save(harness.artifact_path("preview_256_drawn.png"))
        self.assert_shows_the_page(drawn)
        for cell in (1, 3):
            left, top = page_origin(cell)
            self.assertEqual(drawn.getpixel((left + 39, top + 12)), GROUNDS[cell])

    def test_the_preview_grows_on_screen_and_shrinks_with_the_current_page(self):
        self.start([32, SIDE])
        preview = self.open_preview()
        self.assert_on_screen(preview, SMALL_PREVIEW_SIZE)
        self.editor.key("ctrl+Next")
        self.assert_on_screen(preview, PREVIEW_SIZE)
        harness.wait_until(lambda: preview.screenshot().getpixel(
            tuple(p + SIDE // 2 for p in page_origin(4))) == BLUE, 3.0)
        self.assert_shows_the_page(preview.settled_screenshot())
        self.editor.key("ctrl+Prior")
        self.assert_on_screen(preview, SMALL_PREVIEW_SIZE)
        small = preview.settled_screenshot()
        # The 32 page's 1x picture in the white cell, at (8, 24): its border transparent.
        self.assertEqual(small.getpixel((8 + 16, 24 + 16)), BLUE)
        self.assertEqual(small.getpixel((8 + 1, 24 + 1)), WHITE)


if __name__ == "__main__":
    unittest.main()
