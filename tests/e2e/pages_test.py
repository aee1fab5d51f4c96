# SPDX-License-Identifier: GPL-3.0-or-later
"""The pages of an icon file through the real menus and keys: a five-size icon made by
another program, its 48 x 48 drawn after Ctrl+PgDown and saved with F2, the whole file saved
under a new name, and the Windows set made from a new drawing read by other decoders."""

import struct
import subprocess
import tempfile
import unittest
from pathlib import Path

from PIL import Image

import harness
from harness import BIG, LEFT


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


if __name__ == "__main__":
    unittest.main()
