# SPDX-License-Identifier: GPL-3.0-or-later
"""Cursors through the real menus: a cursor made by icotool, opened, given a new hot spot with
a click under Рисунок > Горячая точка and saved with Save As under a new name is a cursor whose
entry has that hot spot for icotool and the file's own header, and reads in Pillow; tried with
Рисунок > Проверить курсор, the X server's cursor over the magnified view (read through XFixes)
is the page with that hot spot, at a 2x display scale as well."""

import struct
import subprocess
import tempfile
import unittest
from pathlib import Path

from PIL import Image, ImageDraw

import harness
from harness import BIG, LEFT, MAIN_CLIENT_SIZE, MAIN_TITLE, VIEW_ORIGINS

# An arrow whose tip is at (2, 2), where icotool puts the hot spot of the file it makes.
ARROW = [(2, 2), (2, 24), (8, 18), (13, 28), (16, 27), (11, 17), (19, 17)]
MADE_SPOT = (2, 2)
# Outside the arrow, on a transparent pixel.
NEW_SPOT = (20, 5)


def make_cursor(path):
    picture = Image.new("RGBA", (32, 32), (0, 0, 0, 0))
    ImageDraw.Draw(picture).polygon(ARROW, fill=(255, 255, 255, 255), outline=(0, 0, 0, 255))
    png = path.with_suffix(".png")
    picture.save(png)
    subprocess.run(["icotool", "-c", "--cursor", f"--hotspot-x={MADE_SPOT[0]}",
                    f"--hotspot-y={MADE_SPOT[1]}", "-o", str(path), str(png)], check=True)
    return picture


def header(path):
    """The file's type and its first entry's hot spot, as its directory says."""
    data = path.read_bytes()
    kind = struct.unpack_from("<H", data, 2)[0]
    spot_x, spot_y = struct.unpack_from("<HH", data, 6 + 4)
    return kind, (spot_x, spot_y)


def xfixes_cursor(server):
    """The cursor the X server shows now: (width, height, hot spot, ARGB pixels)."""
    connection = server.connection
    connection.xfixes_query_version()
    image = connection.xfixes_get_cursor_image(connection.screen().root)
    return image.width, image.height, (image.xhot, image.yhot), list(image.cursor_image)


def alpha(argb):
    return (argb >> 24) & 0xFF


class CursorsTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.home = self.program.home

    def test_a_hot_spot_set_with_a_click_is_saved_and_tried_where_it_clicks(self):
        made = self.home / "made.cur"
        picture = make_cursor(made)
        original = made.read_bytes()
        self.assertEqual(header(made), (2, MADE_SPOT))

        self.editor.key("F3")
        harness.answer_file_dialog(self.program, harness.OPEN_TITLE, made)
        harness.wait_until(lambda: self.editor.title() == "Тессора - made.cur", 3.0)
        self.editor.menus.choose("keys", "Рисунок", "Горячая точка")
        self.editor.click_view(BIG, *NEW_SPOT)

        # The mark: a white line in a black outline across the middle of the spot's block,
        # over a pixel that shows white.
        middle = [VIEW_ORIGINS[BIG][axis] + NEW_SPOT[axis] * 8 + 4 for axis in (0, 1)]

        def marked():
            shot = self.editor.window.client_shot()
            return (shot.getpixel((middle[0] + 3, middle[1])) == harness.WHITE
                    and shot.getpixel((middle[0] + 3, middle[1] + 1)) == harness.BLACK
                    and shot.getpixel((middle[0] + 1, middle[1] + 3)) == harness.BLACK)

        self.assertTrue(harness.wait_until(marked, 3.0), "no mark over the hot spot")
        self.editor.screenshot().save(harness.artifact_path("cursors_hot_spot_marked.png"))

        moved = self.home / "moved.cur"
        self.editor.save_as(moved)
        self.assertEqual(header(moved), (2, NEW_SPOT))
        self.assertEqual(made.read_bytes(), original, "the opened file changed")
        listed = subprocess.run(["icotool", "-l", str(moved)], check=True, capture_output=True,
                                text=True).stdout
        self.assertIn("--cursor", listed)
        self.assertIn(f"--hotspot-x={NEW_SPOT[0]} --hotspot-y={NEW_SPOT[1]}", listed)
        with Image.open(moved) as read:
            self.assertEqual(read.format, "CUR")
            self.assertEqual(read.size, (32, 32))
            # Pillow's cursor reader leaves the mask out: only opaque pixels are compared.
            shown = read.convert("RGB")
            for pixel in [(x, y) for y in range(32) for x in range(32)
                          if picture.getpixel((x, y))[3]]:
                self.assertEqual(shown.getpixel(pixel), picture.getpixel(pixel)[:3], pixel)

        self.editor.menus.choose("keys", "Рисунок", "Проверить курсор")
        self.editor.move_to(BIG, 16, 16)

        def tried():
            width, height, spot, pixels = xfixes_cursor(self.program.server)
            return (width, height, spot, pixels) if spot == NEW_SPOT else None

        found = harness.wait_until(tried, 3.0)
        self.assertIsNotNone(found, f"the cursor over the view is {xfixes_cursor(self.program.server)[:3]}")
        width, height, _, pixels = found
        self.assertEqual((width, height), (32, 32))
        self.assertEqual(pixels[MADE_SPOT[1] * 32 + MADE_SPOT[0]], 0xFF000000, "the arrow's tip")
        self.assertEqual(alpha(pixels[NEW_SPOT[1] * 32 + NEW_SPOT[0]]), 0, "a transparent pixel")

        # Another tool ends the trial: its own cursor shows over the view again.
        self.editor.choose_tool("Line")
        self.editor.move_to(BIG, 16, 16)
        self.assertTrue(harness.wait_until(
            lambda: xfixes_cursor(self.program.server)[2] == (16, 16), 3.0),
            "the line's cursor did not come back")


class CursorsAtDoubleScaleTest(unittest.TestCase):
    """At a 2x display scale the tried cursor is twice as large as the page, and its hot spot
    lies on the device pixels of the spot's icon pixel."""

    SCALE = 2

    def test_the_tried_cursor_is_doubled_with_its_hot_spot_on_the_spot_pixel(self):
        home = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-e2e-")))
        made = home / "made.cur"
        make_cursor(made)
        with harness.running_program(arguments=[str(made)], home=home,
                                     environment={"QT_SCALE_FACTOR": str(self.SCALE)}) as program:
            window = program.wait_window(MAIN_TITLE)
            window.settled_screenshot()
            window.client_top = window.geometry().height - self.SCALE * MAIN_CLIENT_SIZE[1]
            window.key("alt+Cyrillic_er")
            harness.wait_until(program.popups, 3.0)
            program.server.xdotool("key", "Cyrillic_ka")
            left, top = VIEW_ORIGINS[BIG]
            program.server.xdotool("mousemove", "--sync", *window.to_screen(
                self.SCALE * (left + 100), self.SCALE * (top + 100)))

            def tried():
                found = xfixes_cursor(program.server)
                return found if found[0] == 32 * self.SCALE else None

            found = harness.wait_until(tried, 3.0)
            self.assertIsNotNone(found, f"the cursor over the view is {xfixes_cursor(program.server)[:3]}")
            width, height, spot, _ = found
            self.assertEqual(height, 32 * self.SCALE)
            self.assertEqual((spot[0] // self.SCALE, spot[1] // self.SCALE), MADE_SPOT,
                             f"hot spot {spot} lies on another icon pixel")


if __name__ == "__main__":
    unittest.main()
