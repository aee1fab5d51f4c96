# SPDX-License-Identifier: GPL-3.0-or-later
"""Pixels keep their own transparency, through the real menus and dialogs: an icon whose
entries hold partial alpha and opaque pixels of the right-button colour, opened and saved
untouched, comes back pixel for pixel; a picked alpha of 100 painted elsewhere on its 32-bit
page, and a hole painted with the transparent swatch, are saved there and nothing else
changes; drawing with the two colours still writes the documented bytes, with the transparency
option on and off."""

import struct
import unittest

import harness
from harness import BIG, BLACK, LEFT, PALETTE_RGB, RIGHT, WHITE, column, row
from PIL import Image

RED = PALETTE_RGB[5]
SOFT = (10, 120, 230, 100)
SOFT_PIXEL = (20, 20)
# The transparent swatch beside the palette strip, in the window's client area.
TRANSPARENT_SWATCH = (2 + 16 + 16, 266 + 6 + 16)


def entry_picture(size):
    """Opaque white (the right button's colour at start) beside alphas from 0 to 248, some
    fully transparent pixels that keep a colour, and opaque black and red."""
    picture = Image.new("RGBA", (size, size), WHITE + (255,))
    for x in range(size):
        picture.putpixel((x, size // 2), (200, 40, 20, x * 256 // size))
        picture.putpixel((x, size - 1), (x, 2 * x, 3 * x, 0))
    harness.paint(picture, column(size - 3, 0, size // 2 - 1), BLACK + (255,))
    harness.paint(picture, row(0, size // 3, size // 2 + 2), RED + (255,))
    if size == 32:
        picture.putpixel(SOFT_PIXEL, SOFT)
    return picture


def entries_of(path):
    """Every entry of the icon at path as Pillow decodes it, by size."""
    with Image.open(path) as icon:
        return {size: icon.ico.getimage(size).convert("RGBA") for size in icon.ico.sizes()}


def differences(shown, expected):
    return [((x, y), shown.getpixel((x, y)), expected.getpixel((x, y)))
            for y in range(expected.height) for x in range(expected.width)
            if shown.getpixel((x, y)) != expected.getpixel((x, y))]


def documented_icon(picture, holes):
    """The single-image file the editor writes for picture (RGB), built from the file's own
    layout: a 24-bit colour plane with black under the holes and a 1-bit mask, both bottom
    row first, planes and bit count 0 in the directory."""
    size = picture.width
    colour = bytearray()
    mask = bytearray()
    for y in reversed(range(size)):
        bits = 0
        for x in range(size):
            red, green, blue = BLACK if (x, y) in holes else picture.getpixel((x, y))
            colour += bytes((blue, green, red))
            if (x, y) in holes:
                bits |= 1 << (31 - x)
        mask += bits.to_bytes(4, "big")
    image_bytes = 40 + len(colour) + len(mask)
    return (struct.pack("<HHH", 0, 1, 1) +
            struct.pack("<BBBBHHII", size, size, 0, 0, 0, 0, image_bytes, 22) +
            struct.pack("<IiiHHIIiiII", 40, size, 2 * size, 1, 24, 0, 0, 0, 0, 0, 0) +
            bytes(colour) + bytes(mask))


class AlphaTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.home = self.program.home

    def test_opened_and_saved_untouched_every_pixel_comes_back_and_a_picked_alpha_is_saved(self):
        source = self.home / "soft.ico"
        pictures = {(16, 16): entry_picture(16), (32, 32): entry_picture(32)}
        pictures[(32, 32)].save(source, format="ICO", sizes=list(pictures),
                                bitmap_format="bmp", append_images=[pictures[(16, 16)]])
        self.editor.key("F3")
        harness.answer_file_dialog(self.program, harness.OPEN_TITLE, source)
        harness.wait_until(lambda: self.editor.title() == "Тессора - soft.ico", 5.0)

        untouched = self.home / "untouched.ico"
        self.editor.save_as(untouched)
        saved = entries_of(untouched)
        self.assertEqual(set(saved), set(pictures))
        for size, picture in pictures.items():
            with self.subTest(size=size):
                self.assertEqual(differences(saved[size], picture)[:5], [])
        self.assertEqual(untouched.read_bytes(), source.read_bytes())

        # The 32 page is the one shown: pick the alpha of 100 and paint it on opaque white,
        # then a hole with the transparent swatch beside it.
        self.editor.choose_tool("Point")
        self.editor.click_view(BIG, *SOFT_PIXEL)
        self.editor.choose_tool("Pencil")
        self.editor.click_view(BIG, 3, 3)
        self.editor.window.click(*TRANSPARENT_SWATCH)
        self.editor.click_view(BIG, 4, 3)
        before = untouched.read_bytes()
        self.editor.key("F2")
        self.assertTrue(harness.wait_until(lambda: untouched.read_bytes() != before, 5.0),
                        "F2 did not write the file again")
        expected = pictures[(32, 32)].copy()
        expected.putpixel((3, 3), SOFT)
        expected.putpixel((4, 3), WHITE + (0,))
        saved = entries_of(untouched)
        self.assertEqual(differences(saved[(32, 32)], expected)[:5], [])
        self.assertEqual(differences(saved[(16, 16)], pictures[(16, 16)])[:5], [])

    def test_drawing_with_the_two_colours_writes_the_documented_bytes(self):
        self.editor.new_icon(32)
        self.editor.stroke(BIG, [(2, 5), (20, 5)])
        self.editor.click_palette(5, LEFT)
        self.editor.stroke(BIG, [(7, 1), (7, 12)])
        self.editor.stroke(BIG, [(10, 5), (12, 5)], RIGHT)
        picture = harness.paint(harness.blank_picture(), row(2, 20, 5), BLACK)
        harness.paint(picture, column(7, 1, 12), RED)
        harness.paint(picture, row(10, 12, 5), WHITE)
        self.editor.assert_views(self, picture, "alpha_documented_drawn.png")
        holes = {(x, y) for y in range(32) for x in range(32)
                 if picture.getpixel((x, y)) == WHITE}

        with_holes = self.home / "holes.ico"
        self.editor.save_as(with_holes)
        self.assertEqual(with_holes.read_bytes(), documented_icon(picture, holes))
        self.editor.menus.choose("mouse", "Рисунок", "Использовать прозрачность")
        opaque = self.home / "opaque.ico"
        self.editor.save_as(opaque)
        self.assertEqual(opaque.read_bytes(), documented_icon(picture, set()))


if __name__ == "__main__":
    unittest.main()
