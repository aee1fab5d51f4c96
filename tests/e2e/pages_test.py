# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages of an icon file through the real menus and keys: a five-size icon made by
another program, its 48 x 48 drawn after Ctrl+PgDown and saved with F2, the whole file saved
under a new name, the Windows set made from a new drawing read by other decoders, sizes made
from a picture after the unsaved-drawing question, and Ctrl with the wheel zooming around the
pointer within each page's limits while the wheel alone scrolls a large page."""

import struct
import subprocess
import tempfile
import unittest
from pathlib import Path

from PIL import Image

import harness
from harness import BIG, LEFT, PALETTE_RGB, WHITE, row

RED = PALETTE_RGB[5]
BLUE = PALETTE_RGB[13]
IMPORT_TITLE = "^Импорт рисунка$"
SIZES_TITLE = "^Создать размеры из рисунка$"
# The size dialog's boxes in order, 16 first.
OFFERED_SIZES = [16, 20, 24, 32, 40, 48, 64, 96, 128, 256]


def entries(path):
    """(width, image bytes) of each directory entry, in file order."""
    data = path.read_bytes()
    count = struct.unpack_from("<H", data, 4)[0]
    found = []
    for index in range(count):
        width, _, _, _, _, _, size, offset = struct.unpack_from("<BBBBHHII", data, 6 + 16 * index)
        found.append((width or 256, data[offset:offset + size]))
    return found


def five_sizes(path):
    """16, 24, 32 and 48 as bitmaps and 256 as PNG, made by icotool."""
    with tempfile.TemporaryDirectory() as folder:
        names = []
        for size in (16, 24, 32, 48, 256):
            name = Path(folder) / f"{size}.png"
            Image.new("RGBA", (size, size), (0, 96, 160, 255)).save(name)
            names.append(str(name))
        subprocess.run(["icotool", "-c", "-o", str(path), *names[:4], "-r", names[4]],
                       check=True)


class PagesTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.home = self.program.home

    def test_the_48_drawn_after_ctrl_page_down_is_the_only_entry_f2_changes(self):
        icon = self.home / "five.ico"
        five_sizes(icon)
        before = entries(icon)
        self.assertEqual([width for width, _ in before], [16, 24, 32, 48, 256])

        self.editor.key("F3")
        harness.answer_file_dialog(self.program, harness.OPEN_TITLE, icon)
        harness.wait_until(lambda: self.editor.title() == "Тессора - five.ico", 3.0)
        self.editor.key("ctrl+Next")
        self.editor.icon_size, self.editor.zoom = 48, 5
        self.editor.stroke(BIG, [(4, 4), (40, 4)], LEFT)
        self.editor.screenshot().save(harness.artifact_path("pages_48_drawn.png"))
        self.editor.key("F2")
        self.assertTrue(harness.wait_until(lambda: entries(icon)[3][1] != before[3][1], 5.0),
                        "F2 did not write the 48 x 48")
        after = entries(icon)
        for kept in (0, 1, 2, 4):
            self.assertEqual(after[kept][1], before[kept][1], f"entry {kept + 1} changed")
        with Image.open(icon) as read:
            drawn = read.ico.getimage((48, 48)).convert("RGBA")
        self.assertEqual(drawn.getpixel((20, 4)), (0, 0, 0, 255))
        self.assertEqual(drawn.getpixel((20, 20)), (0, 96, 160, 255))

        copy = self.home / "copy.ico"
        self.editor.menus.choose("keys", "Файл", "Сохранить как...")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, copy)
        self.assertTrue(harness.wait_until(lambda: copy.exists(), 5.0))
        self.assertEqual(entries(copy), entries(icon))

    def test_windows_set_of_a_new_drawing_reads_in_other_decoders(self):
        self.editor.stroke(BIG, [(2, 2), (29, 29)], LEFT)
        self.program.server.xdotool("key", "alt+Cyrillic_ze")
        harness.wait_until(lambda: self.program.popups(), 3.0)
        self.program.server.xdotool("key", "Cyrillic_en")
        harness.wait_until(lambda: not self.program.popups(), 3.0)
        icon = self.home / "app.ico"
        self.editor.menus.choose("keys", "Файл", "Сохранить как...")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, icon)
        self.assertTrue(harness.wait_until(lambda: icon.exists(), 5.0))
        sizes = [16, 24, 32, 48, 256]
        self.assertEqual([width for width, _ in entries(icon)], sizes)
        with Image.open(icon) as read:
            self.assertEqual(sorted(width for width, _ in read.ico.sizes()), sizes)
        magick = subprocess.run(["identify", "-format", "%w\n", str(icon)], capture_output=True,
                                text=True, check=True).stdout.split()
        self.assertEqual(sorted(map(int, magick)), sizes)
        listing = subprocess.run(["icotool", "-l", str(icon)], capture_output=True, text=True,
                                 check=True).stdout
        self.assertEqual(sorted(int(line.split("--width=")[1].split()[0])
                                for line in listing.splitlines()), sizes)

    def choose_sizes(self, sizes, already):
        """Answers the size dialog from the keyboard: its boxes in order, those of already
        checked at first, the focus on the first; Return is OK."""
        dialog = self.program.wait_window(SIZES_TITLE)
        dialog.settled_screenshot()
        keys = []
        for size in OFFERED_SIZES:
            if (size in sizes) != (size in already):
                keys.append("space")
            keys.append("Tab")
        dialog.key(*keys[:-1], "Return")
        self.program.wait_no_window(SIZES_TITLE)

    def sizes_from_picture(self, picture, sizes, already):
        self.editor.menus.choose("keys", "Размеры", "Создать размеры из рисунка...")
        harness.answer_file_dialog(self.program, IMPORT_TITLE, picture)
        self.choose_sizes(sizes, already)

    def test_sizes_from_a_picture_replace_those_pages_after_the_question(self):
        picture = self.home / "halves.png"
        halves = Image.new("RGB", (64, 64), BLUE)
        halves.paste(RED, (0, 0, 32, 64))
        halves.save(picture)
        self.editor.new_icon(32)
        self.editor.stroke(BIG, [(2, 2), (29, 2)], LEFT)
        drawn = harness.paint(harness.blank_picture(32), row(2, 29, 2), (0, 0, 0))
        self.editor.assert_views(self, drawn, "pages_drawn.png")

        # The 32 would be drawn over: asked first, and Отмена changes nothing.
        self.sizes_from_picture(picture, [16, 32, 48], [32])
        harness.answer_question(self.program, "Отмена")
        self.editor.assert_views(self, drawn, "pages_sizes_cancelled.png")

        self.sizes_from_picture(picture, [16, 32, 48], [32])
        harness.answer_question(self.program, "Нет")
        made = halves.resize((32, 32), Image.BOX)
        self.editor.assert_views(self, made, "pages_sizes_made.png")
        self.editor.screenshot().save(harness.artifact_path("pages_sizes_from_picture.png"))

        icon = self.home / "halves.ico"
        self.editor.menus.choose("keys", "Файл", "Сохранить как...")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, icon)
        self.assertTrue(harness.wait_until(lambda: icon.exists(), 5.0))
        self.assertEqual([width for width, _ in entries(icon)], [16, 32, 48])
        with Image.open(icon) as read:
            for size in (16, 32, 48):
                page = read.ico.getimage((size, size)).convert("RGB")
                self.assertEqual(page.getpixel((0, 0)), RED, size)
                self.assertEqual(page.getpixel((size - 1, size - 1)), BLUE, size)

        # One step: undone, the drawing comes back.
        self.editor.key("ctrl+z")
        self.editor.assert_views(self, drawn, "pages_sizes_undone.png")

    def wheel(self, view_x, view_y, button, key=None):
        """One notch of the wheel (4 up, 5 down) with key held (None: no key) at a point of
        the magnified view, in its own pixels. The move does not wait to be seen: the pointer
        may be there already."""
        left, top = harness.VIEW_ORIGINS[BIG]
        self.editor.window.focus()
        click = ["click", button]
        self.program.server.xdotool(
            "mousemove", *self.editor.window.to_screen(left + view_x, top + view_y),
            *(["keydown", key, *click, "keyup", key] if key else click))

    def shown_at(self, view_x, view_y):
        left, top = harness.VIEW_ORIGINS[BIG]
        shot = self.editor.screenshot()
        return shot.getpixel((left + view_x, self.editor.window.client_top + top + view_y))

    def test_ctrl_wheel_zooms_around_the_pointer_and_the_wheel_scrolls_a_large_page(self):
        # A 32 x 32 page keeps the documented 2 to 8.
        start = harness.start_picture()
        self.wheel(40, 40, 4, "ctrl")
        self.editor.assert_views(self, start, "pages_wheel_8.png")
        for _ in range(7):
            self.wheel(40, 40, 5, "ctrl")
        self.editor.zoom = 2
        self.editor.assert_views(self, start, "pages_wheel_2.png")
        self.assertEqual(self.editor.panel_outside_view(self.editor.screenshot()) & {WHITE}, set())

        # A 256 x 256 page whose every pixel tells where it is: the one under the pointer
        # stays there at 1, 2, 4 and 8, and 8 is the last step.
        icon = self.home / "places.ico"
        places = Image.new("RGB", (256, 256))
        places.putdata([(x, y, 128) for y in range(256) for x in range(256)])
        places.save(icon, sizes=[(256, 256)])
        self.editor.key("F3")
        harness.answer_file_dialog(self.program, harness.OPEN_TITLE, icon)
        harness.wait_until(lambda: self.editor.title() == "Тессора - places.ico", 3.0)
        under = (200, 60, 128)
        self.assertTrue(harness.wait_until(lambda: self.shown_at(200, 60) == under, 3.0))
        for zoom in (2, 4, 8, 8):
            self.wheel(200, 60, 4, "ctrl")
            # The pixel's block begins at the pointer and is zoom wide.
            shown = lambda: [self.shown_at(x, 60) for x in (200, 200 + zoom - 1, 200 + zoom)]
            expected = [under, under, (201, 60, 128)]
            self.assertTrue(harness.wait_until(lambda: shown() == expected, 3.0),
                            f"at {zoom} the view shows {shown()} from the pointer on")
        self.editor.screenshot().save(harness.artifact_path("pages_wheel_256_at_8.png"))
        # Without Ctrl the wheel scrolls 3 rows, with Shift 3 columns.
        for key, now in ((None, (200, 63, 128)), ("shift", (203, 63, 128))):
            self.wheel(200, 60, 5, key)
            self.assertTrue(harness.wait_until(lambda: self.shown_at(200, 60) == now, 3.0),
                            f"scrolled to {self.shown_at(200, 60)}, not {now}")
        for _ in range(3):
            self.wheel(200, 60, 5, "ctrl")
        self.assertTrue(harness.wait_until(lambda: self.shown_at(10, 10) == (10, 10, 128), 3.0),
                        "not back at 1 with all of the page shown")


if __name__ == "__main__":
    unittest.main()
