# SPDX-License-Identifier: GPL-3.0-or-later
"""The editor at a 2x display scale on the real screen: a click on any device pixel of an icon
pixel draws that pixel, on both views, and the tool glyphs are their pixels doubled, unblurred.
Positions here are in device pixels of the main window's client area."""

import unittest

from PIL import Image

import harness
from harness import BLACK, MAIN_CLIENT_SIZE, MAIN_TITLE, SOURCE_DIR, TOOL_BUTTONS, TOOLS_ORIGIN

SCALE = 2
ZOOM = 8
# The views' origins in logical pixels of the client area.
BIG_ORIGIN = (73, 4)
SMALL_ORIGIN = (28, 164)


def last_device_pixel(origin, pixel, size):
    """The bottom-right device pixel of an icon pixel shown size logical pixels wide."""
    return tuple(SCALE * (start + (number + 1) * size) - 1 for start, number in zip(origin, pixel))


def first_device_pixel(origin, pixel, size):
    return tuple(SCALE * (start + number * size) for start, number in zip(origin, pixel))


def find_glyph(shot, glyph):
    """Where shot shows glyph (RGBA) with every pixel doubled, its transparent pixels left out;
    None if nowhere."""
    opaque = [(x, y, glyph.getpixel((x, y))[:3]) for y in range(glyph.height)
              for x in range(glyph.width) if glyph.getpixel((x, y))[3]]
    for top in range(shot.height - SCALE * glyph.height + 1):
        for left in range(shot.width - SCALE * glyph.width + 1):
            if all(shot.getpixel((left + SCALE * x + dx, top + SCALE * y + dy)) == colour
                   for x, y, colour in opaque for dy in range(SCALE) for dx in range(SCALE)):
                return left, top
    return None


class DisplayScaleTest(unittest.TestCase):
    def setUp(self):
        self.program = self.enterContext(
            harness.running_program(environment={"QT_SCALE_FACTOR": str(SCALE)}))
        self.window = self.program.wait_window(MAIN_TITLE)
        self.window.settled_screenshot()
        frame = self.window.geometry()
        self.assertEqual(frame.width, SCALE * MAIN_CLIENT_SIZE[0], "not shown at 2x")
        self.window.client_top = frame.height - SCALE * MAIN_CLIENT_SIZE[1]

    def views(self):
        shot = self.window.client_shot()
        size = 32 * SCALE
        small = shot.crop((SCALE * SMALL_ORIGIN[0], SCALE * SMALL_ORIGIN[1],
                           SCALE * SMALL_ORIGIN[0] + size, SCALE * SMALL_ORIGIN[1] + size))
        big = shot.crop((SCALE * BIG_ORIGIN[0], SCALE * BIG_ORIGIN[1],
                         SCALE * BIG_ORIGIN[0] + ZOOM * size, SCALE * BIG_ORIGIN[1] + ZOOM * size))
        return big, small

    def test_clicks_on_the_edge_device_pixels_of_an_icon_pixel_draw_that_pixel(self):
        clicks = [  # view origin, logical size of an icon pixel, the icon pixel, which corner
            (SMALL_ORIGIN, 1, (5, 5), last_device_pixel),
            (BIG_ORIGIN, ZOOM, (9, 3), last_device_pixel),
            (BIG_ORIGIN, ZOOM, (20, 7), first_device_pixel),
            (SMALL_ORIGIN, 1, (14, 2), first_device_pixel),
        ]
        expected = harness.start_picture()
        for origin, size, pixel, corner in clicks:
            self.window.click(*corner(origin, pixel, size))
            self.program.server.xdotool("mousemove", *harness.POINTER_PARK)
            expected.putpixel(pixel, BLACK)
        enlarged = [expected.resize((32 * SCALE * factor,) * 2, Image.NEAREST)
                    for factor in (ZOOM, 1)]

        def shown_right():
            return all(view.tobytes() == wanted.tobytes()
                       for view, wanted in zip(self.views(), enlarged))

        if not harness.wait_until(shown_right, 3.0):
            big, small = self.views()
            shrunk = small.resize((32, 32), Image.NEAREST)
            wrong = [(x, y) for y in range(32) for x in range(32)
                     if shrunk.getpixel((x, y)) != expected.getpixel((x, y))]
            small.save(harness.artifact_path("scale_small_view.png"))
            self.fail(f"icon pixels that differ on the 1:1 view: {wrong}")

    def test_tool_glyphs_are_their_pixels_doubled(self):
        shot = self.window.client_shot()
        for tool, glyph_name in [("Pencil", "pencil"), ("Erase", "erase"), ("Ellipse", "ellipse")]:
            with self.subTest(tool=tool):
                left, top = (SCALE * (TOOLS_ORIGIN[i] + TOOL_BUTTONS[tool][i]) for i in (0, 1))
                size = SCALE * harness.TOOL_BUTTON_SIZE
                button = shot.crop((left, top, left + size, top + size))
                glyph = Image.open(SOURCE_DIR / f"resources/glyphs/{glyph_name}.xpm")
                if find_glyph(button, glyph.convert("RGBA")) is None:
                    button.save(harness.artifact_path(f"scale_glyph_{glyph_name}.png"))
                    self.fail(f"the {tool} button does not show its glyph doubled")


if __name__ == "__main__":
    unittest.main()
