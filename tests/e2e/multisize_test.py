# SPDX-License-Identifier: GPL-3.0-or-later
"""Icons of several sizes from the real menus and dialogs: Save As over another icon replaces
it, and the 16 x 16 of a Windows icon redrawn through "Открыть изображение..." and F2 with its
other entries kept byte for byte."""

import struct
import unittest

from PIL import Image

import harness
from harness import BIG, LEFT, PALETTE_RGB, WHITE, column, row

RED = PALETTE_RGB[5]
BLUE = PALETTE_RGB[13]


def entries(path):
    """The directory's entries of an icon file: (width, height, image bytes), in file order."""
    data = path.read_bytes()
    count = struct.unpack_from("<H", data, 4)[0]
    found = []
    for index in range(count):
        width, height, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data,
                                                                     6 + 16 * index)
        found.append((width or 256, height or 256, data[offset:offset + size]))
    return found


def picture_of(path, size):
    """The size x size picture of the icon at path as Pillow reads it, in RGBA."""
    with Image.open(path) as icon:
        return icon.ico.getimage((size, size)).convert("RGBA")


def expected_pixels(picture):
    """picture with its white pixels transparent, as an icon with transparency shows it."""
    return [(0, 0, 0, 0) if colour == WHITE else colour + (255,) for colour in picture.getdata()]


class MultiSizeTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.home = self.program.home

    def test_save_as_over_another_icon_replaces_it(self):
        favicon = self.home / "fav.ico"
        self.editor.new_icon(16)
        self.editor.click_palette(5, LEFT)
        self.editor.stroke(BIG, [(2, 3), (12, 3)])
        small = harness.paint(harness.blank_picture(16), row(2, 12, 3), RED)
        self.editor.assert_views(self, small, "multisize_favicon_16.png")
        self.editor.save_as(favicon)
        harness.wait_until(lambda: favicon.exists() and favicon.stat().st_size == 894)

        self.editor.new_icon(32)
        self.editor.click_palette(13, LEFT)
        self.editor.stroke(BIG, [(20, 4), (20, 28)])
        large = harness.paint(harness.blank_picture(32), column(20, 4, 28), BLUE)
        self.editor.assert_views(self, large, "multisize_favicon_32.png")
        self.editor.save_as(favicon)
        harness.wait_until(lambda: favicon.stat().st_size == 3262)

        self.assertEqual([(w, h) for w, h, _ in entries(favicon)], [(32, 32)])
        self.assertEqual(list(picture_of(favicon, 32).getdata()), expected_pixels(large))
        harness.wait_until(lambda: self.editor.title() == "Тессора - fav.ico", 3.0)
        self.assertEqual(self.editor.title(), "Тессора - fav.ico")

    def test_sixteen_of_a_windows_icon_redrawn_in_place(self):
        icon = self.home / "app.ico"
        ground = Image.new("RGBA", (256, 256), (0, 128, 0, 255))
        ground.save(icon, sizes=[(16, 16), (32, 32), (48, 48), (256, 256)])
        before = entries(icon)

        self.editor.menus.choose("keys", "Файл", "Открыть изображение...")
        harness.answer_file_dialog(self.program, harness.OPEN_TITLE, icon)
        chooser = self.program.wait_window(harness.ENTRY_TITLE)
        shot = chooser.settled_screenshot()
        shot.save(harness.artifact_path("multisize_chooser.png"))
        main, listing = self.editor.window.geometry(), chooser.geometry()
        centre = (main.left + main.width // 2, main.top + main.height // 2)
        self.assertTrue(listing.left <= centre[0] < listing.left + listing.width and
                        listing.top <= centre[1] < listing.top + listing.height,
                        f"the list {listing} is not over the main window {main}")
        # The 32 x 32, Open's choice, is preselected; the 16 x 16 is the row above it.
        chooser.key("Up")
        chooser.settled_screenshot()
        chooser.key("Return")
        self.program.wait_no_window(harness.ENTRY_TITLE)
        self.editor.icon_size, self.editor.zoom = 16, 16
        self.editor.assert_views(self, harness.blank_picture(16, (0, 128, 0)),
                                 "multisize_opened_16.png")
        self.assertEqual(self.editor.title(), "Тессора - app.ico")

        self.editor.click_palette(5, LEFT)
        self.editor.stroke(BIG, [(1, 1), (14, 1)])
        drawn = harness.paint(harness.blank_picture(16, (0, 128, 0)), row(1, 14, 1), RED)
        self.editor.assert_views(self, drawn, "multisize_redrawn_16.png")
        self.editor.key("F2")
        harness.wait_until(lambda: entries(icon)[0][2] != before[0][2])

        after = entries(icon)
        self.assertEqual([(w, h) for w, h, _ in after], [(16, 16), (32, 32), (48, 48), (256, 256)])
        for kept in range(1, 4):
            self.assertEqual(after[kept][2], before[kept][2], f"entry {kept + 1} changed")
        self.assertEqual(list(picture_of(icon, 16).getdata()), expected_pixels(drawn))


if __name__ == "__main__":
    unittest.main()
