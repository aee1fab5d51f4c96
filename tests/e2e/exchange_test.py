# SPDX-License-Identifier: GPL-3.0-or-later
"""The clipboard with another X client: Ctrl+C read by xclip, an image served by xclip pasted
with Ctrl+V on both views, Ctrl+Z giving the picture back, and an owner that never answers."""

import io
import os
import subprocess
import tempfile
import time
import unittest

from PIL import Image
from Xlib import X, display as xdisplay

import harness
from harness import WHITE

XCLIP = "/usr/bin/xclip"


def xclip_environment(editor):
    return {**os.environ, "DISPLAY": editor.program.server.display}


class ClipboardTest(unittest.TestCase):
    def setUp(self):
        if not os.access(XCLIP, os.X_OK):
            self.fail(f"{XCLIP} is missing (Debian package xclip; scripts/setup.sh installs it)")

    def serve(self, editor, png_path):
        """xclip owning the clipboard with png_path as image/png, stopped after the test. With
        -quiet it serves in the foreground, so its own process id is the one to stop."""
        server = subprocess.Popen(
            [XCLIP, "-quiet", "-selection", "clipboard", "-t", "image/png", "-i", png_path],
            env=xclip_environment(editor), stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)

        def stop():
            server.terminate()
            server.wait(5)
        self.addCleanup(stop)

    def clipboard_png(self, editor):
        def offered():
            done = subprocess.run(
                [XCLIP, "-selection", "clipboard", "-o", "-t", "TARGETS"],
                env=xclip_environment(editor), capture_output=True, timeout=5)
            return b"image/png" in done.stdout
        self.assertTrue(harness.wait_until(offered), "the clipboard offers no image/png")
        done = subprocess.run([XCLIP, "-selection", "clipboard", "-o", "-t", "image/png"],
                              env=xclip_environment(editor), capture_output=True, timeout=5)
        self.assertEqual(done.returncode, 0, done.stderr)
        return Image.open(io.BytesIO(done.stdout))

    def test_copy_gives_other_programs_the_icon_with_the_transparency_rule(self):
        editor = harness.start_editor(self)
        start = harness.start_picture()
        editor.key("ctrl+c")
        copied = self.clipboard_png(editor)
        self.assertEqual((copied.format, copied.mode, copied.size), ("PNG", "RGBA", (32, 32)))
        for y in range(32):
            for x in range(32):
                colour = start.getpixel((x, y))
                red, green, blue, alpha = copied.getpixel((x, y))
                if colour == WHITE:
                    self.assertEqual(alpha, 0, (x, y))
                else:
                    self.assertEqual((red, green, blue, alpha), (*colour, 255), (x, y))

    def test_paste_of_another_programs_png_then_undo(self):
        editor = harness.start_editor(self)
        start = harness.start_picture()
        editor.assert_views(self, start, "exchange_start.png")
        # 16 x 16 pixel art, one pixel transparent: twice as large on the 32 x 32 picture.
        art = Image.new("RGBA", (16, 16))
        art.putdata([(0, 0, 0, 0) if (x, y) == (3, 3) else
                     (255, 0, 0, 255) if (x + y) % 2 else (0, 0, 255, 255)
                     for y in range(16) for x in range(16)])
        folder = self.enterContext(tempfile.TemporaryDirectory())
        path = os.path.join(folder, "art.png")
        art.save(path)
        self.serve(editor, path)
        self.clipboard_png(editor)

        editor.key("ctrl+v")
        expected = art.resize((32, 32), Image.NEAREST)
        shown = Image.new("RGB", (32, 32), WHITE)
        shown.paste(expected, (0, 0), expected)
        editor.assert_views(self, shown, "exchange_pasted.png")

        editor.key("ctrl+z")
        editor.assert_views(self, start, "exchange_undone.png")


class SilentOwnerTest(unittest.TestCase):
    # Qt waits 5 s for each answer it does not get; the program asks such an owner briefly.
    LONGEST = 3.0

    def test_an_owner_that_never_answers_costs_one_short_wait_and_is_named(self):
        editor = harness.start_editor(self)
        owner = xdisplay.Display(editor.program.server.display)
        self.addCleanup(owner.close)
        window = owner.screen().root.create_window(0, 0, 1, 1, 0, X.CopyFromParent)
        window.set_selection_owner(owner.intern_atom("CLIPBOARD"), X.CurrentTime)
        owner.sync()
        for opening in range(3):
            started = time.monotonic()
            editor.menus.open("keys", "Правка")
            self.assertLess(time.monotonic() - started, self.LONGEST, f"opening {opening + 1}")
            editor.menus.close_all()
        started = time.monotonic()
        editor.key("ctrl+v")
        editor.program.wait_window(harness.NOTICE_TITLE, besides=[editor.window])
        self.assertLess(time.monotonic() - started, self.LONGEST, "Ctrl+V")
        harness.dismiss_notice(editor.program, editor.window)
        editor.assert_views(self, harness.start_picture(), "exchange_after_silent_owner.png")

class FileExchangeTest(unittest.TestCase):
    def test_export_then_import_through_the_real_menus_and_dialogs(self):
        editor = harness.start_editor(self)
        start = harness.start_picture()
        folder = self.enterContext(tempfile.TemporaryDirectory())
        exported = os.path.join(folder, "exported.png")
        editor.menus.choose("keys", "Файл", "Экспорт в PNG...")
        harness.answer_file_dialog(editor.program, "^Экспорт в PNG$", exported)
        self.assertTrue(harness.wait_until(lambda: os.path.exists(exported)))
        with Image.open(exported) as png:
            self.assertEqual((png.mode, png.size), ("RGBA", (32, 32)))
            for y in range(32):
                for x in range(32):
                    colour = start.getpixel((x, y))
                    want = (0,) if colour == WHITE else (*colour, 255)
                    got = png.getpixel((x, y))
                    self.assertEqual(got[3:] if colour == WHITE else got, want, (x, y))
        self.assertEqual(editor.title(), "Тессора")

        # 8 x 8 pixel art comes in twice as large, as a 16 x 16 picture.
        art = Image.new("RGBA", (8, 8))
        art.putdata([(0, 0, 0, 0) if (x, y) == (0, 0) else
                     (0, 128, 0, 255) if (x + y) % 2 else (255, 255, 0, 255)
                     for y in range(8) for x in range(8)])
        imported = os.path.join(folder, "art.png")
        art.save(imported)
        editor.menus.choose("mouse", "Файл", "Импорт рисунка...")
        harness.answer_file_dialog(editor.program, "^Импорт рисунка$", imported)
        editor.icon_size, editor.zoom = 16, 16
        shown = Image.new("RGB", (16, 16), WHITE)
        enlarged = art.resize((16, 16), Image.NEAREST)
        shown.paste(enlarged, (0, 0), enlarged)
        editor.assert_views(self, shown, "exchange_imported.png")
        self.assertEqual(editor.title(), "Тессора")


if __name__ == "__main__":
    unittest.main()
