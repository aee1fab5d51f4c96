# SPDX-License-Identifier: GPL-3.0-or-later
"""The real program started on its own X server: the main window, the start picture, closing."""

import unittest

import harness

# The panel and, inside it, the magnified view at its start size, as left, top, right, bottom.
PANEL = (harness.PANEL.left, harness.PANEL.top, harness.PANEL.left + harness.PANEL.width,
         harness.PANEL.top + harness.PANEL.height)
VIEW = harness.VIEW_ORIGINS[harness.BIG] + tuple(c + 256 for c in harness.VIEW_ORIGINS[harness.BIG])
START_ZOOM = 8


class StartTest(unittest.TestCase):
    def setUp(self):
        self.program = self.enterContext(harness.running_program())
        self.window = self.program.main_window()

    def test_window_has_its_fixed_client_area_under_a_menu_bar_at_its_place(self):
        frame = self.window.geometry()
        self.assertEqual((frame.left, frame.top), (210, 116))
        self.assertEqual(frame.width, harness.MAIN_CLIENT_SIZE[0])
        menu_bar = self.window.client_top
        self.assertTrue(10 <= menu_bar <= 40, f"menu bar {menu_bar} px high")

        shot = self.window.settled_screenshot()
        shot.save(harness.artifact_path("start_window.png"))
        titles = shot.crop((0, 0, frame.width, menu_bar)).convert("L")
        dark = sum(count for count, level in titles.getcolors() if level < 100)
        self.assertGreater(dark, 50, "no menu titles above the client area")

        # The panel's ring around the view is one colour and the view's edges are not all of
        # it, so the ring is uniform only if the client area starts exactly where assumed.
        client = self.window.client_shot()
        ring = [client.getpixel((x, y)) for x in range(PANEL[0], PANEL[2])
                for y in range(PANEL[1], PANEL[3])
                if not (VIEW[0] <= x < VIEW[2] and VIEW[1] <= y < VIEW[3])]
        self.assertEqual(len(set(ring)), 1, "the ring around the magnified view is not uniform")
        bare_client = client.getpixel((PANEL[2] + 1, 150))
        self.assertNotEqual(ring[0], bare_client, "the panel shows the window's face colour")
        view = client.crop(VIEW)
        last = view.width - 1
        for name, edge in [("top", (0, 0, last + 1, 1)), ("bottom", (0, last, last + 1, last + 1)),
                           ("left", (0, 0, 1, last + 1)), ("right", (last, 0, last + 1, last + 1))]:
            colours = {colour for _, colour in view.crop(edge).getcolors()}
            self.assertNotEqual(colours, {ring[0]}, f"the view's {name} edge is the ring colour")

    def test_magnified_view_shows_the_program_icon_eight_times_enlarged(self):
        view = self.window.client_shot(*VIEW)
        view.save(harness.artifact_path("start_view.png"))
        self.assertEqual(view.size, (256, 256))
        shown = {}
        for y in range(0, 256, START_ZOOM):
            for x in range(0, 256, START_ZOOM):
                colours = view.crop((x, y, x + START_ZOOM, y + START_ZOOM)).getcolors()
                self.assertEqual(len(colours), 1, f"the block at ({x}, {y}) is not one colour")
                shown[x // START_ZOOM, y // START_ZOOM] = colours[0][1]
        self.assertNotEqual(set(shown.values()), {(255, 255, 255)}, "the view is all white")

        expected = harness.start_picture()
        wrong = [(pixel, colour, expected.getpixel(pixel)) for pixel, colour in shown.items()
                 if colour != expected.getpixel(pixel)]
        self.assertEqual(len(wrong), 0, f"{len(wrong)} of 1024 icon pixels differ; "
                                        f"(pixel, shown, expected): {wrong[:8]}")

    def test_close_request_ends_the_untouched_program_without_a_question(self):
        self.window.request_close()
        code = self.program.exit_code(timeout=5)
        if code is None:
            asked = [window.title() for window in self.program.windows(".*")]
            self.fail(f"still running after the close request; windows: {asked}")
        self.assertEqual(code, 0)


if __name__ == "__main__":
    unittest.main()
