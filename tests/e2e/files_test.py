# SPDX-License-Identifier: GPL-3.0-or-later
"""Saving and opening through Qt's own file dialogs, with paths typed as a person types them:
the saved files read back by Pillow, icons made by Pillow and ImageMagick opened into the
views, and the files the program must refuse."""

import os
import subprocess
import tempfile
import time
import unittest
from pathlib import Path

import harness
from harness import BIG, BLACK, LEFT, PALETTE_RGB, RIGHT, SMALL, WHITE, column, row

RED = PALETTE_RGB[5]
BLUE = PALETTE_RGB[13]
CONVERT = "/usr/bin/convert"


def pixels_of(picture):
    return {(x, y): picture.getpixel((x, y)) for y in range(picture.height)
            for x in range(picture.width)}


def made_picture(size):
    """A picture for the other programs to save: a grey ground, a red row, a blue column."""
    picture = harness.blank_picture(size, (128, 128, 128))
    harness.paint(picture, row(1, size - 2, 2), (255, 0, 0))
    harness.paint(picture, column(size - 3, 4, size - 1), (0, 0, 255))
    harness.paint(picture, [(0, 0)], (1, 2, 3))
    return picture


class FilesTest(unittest.TestCase):
    def setUp(self):
        self.editor = harness.start_editor(self)
        self.program = self.editor.program
        self.home = self.program.home

    def draw_red_and_black(self):
        """Draws on a new 32 x 32 picture; returns what it must look like."""
        self.editor.new_icon(32)
        self.editor.click_palette(5, LEFT)
        self.editor.stroke(BIG, [(3, 1), (3, 6)])
        self.editor.click_palette(0, LEFT)
        self.editor.stroke(SMALL, [(2, 30), (9, 30)])
        picture = harness.paint(harness.blank_picture(), column(3, 1, 6), RED)
        harness.paint(picture, row(2, 9, 30), BLACK)
        self.editor.assert_views(self, picture, f"files_{self._testMethodName}_drawn.png")
        return picture

    def assert_saved(self, path, picture, transparent=WHITE):
        """The file at path holds picture, with the pixels of colour transparent saved
        transparent (as black with the mask set)."""
        size, icon = harness.saved_icon(path)
        self.assertEqual((size, icon.size), ({32: 3262, 16: 894}[picture.width], picture.size))
        expected = {pixel: (0, 0, 0, 0) if colour == transparent else colour + (255,)
                    for pixel, colour in pixels_of(picture).items()}
        shown = pixels_of(icon)
        wrong = [(pixel, shown[pixel], colour) for pixel, colour in expected.items()
                 if shown[pixel] != colour]
        self.assertEqual(wrong[:5], [], f"{path.name}: {len(wrong)} pixels differ "
                                        "(pixel, read, expected)")

    def assert_caption(self, title):
        harness.wait_until(lambda: self.editor.title() == title, 3.0)
        self.assertEqual(self.editor.title(), title)

    def open_file(self, path):
        self.editor.key("F3")
        harness.answer_file_dialog(self.program, harness.OPEN_TITLE, path)

    def test_save_after_new_offers_new_icon_then_saves_to_that_name_without_asking(self):
        picture = self.draw_red_and_black()
        self.editor.key("F2")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE)  # as offered
        saved = self.home / "NewIcon.ico"
        self.assert_saved(saved, picture)
        self.assert_caption("Тессора - NewIcon.ico")

        first = saved.read_bytes()
        self.editor.click_palette(13, LEFT)
        self.editor.click_view(SMALL, 31, 0)
        harness.paint(picture, [(31, 0)], BLUE)
        self.editor.assert_views(self, picture, "files_second_drawing.png")
        self.editor.key("F2")
        self.assertTrue(harness.wait_until(lambda: saved.read_bytes() != first, 5.0),
                        "F2 did not write the file again")
        self.assertEqual(self.program.windows(harness.SAVE_TITLE), [], "F2 asked for a name")
        self.assert_saved(saved, picture)

    def test_save_as_names_a_second_file_which_the_caption_and_the_next_save_follow(self):
        picture = self.draw_red_and_black()
        first = self.home / "first.ico"
        self.editor.menus.choose("keys", "Файл", "Сохранить как...")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, first)
        self.assert_caption("Тессора - first.ico")
        folder = self.home / "папка"
        folder.mkdir()
        second = folder / "вторая.ico"
        self.editor.menus.choose("mouse", "Файл", "Сохранить как...")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, second)
        self.assert_caption("Тессора - вторая.ico")
        for path in (first, second):
            self.assert_saved(path, picture)

        # A hole is what was painted in the right colour: taking another right colour
        # afterwards turns no pixel of it into a hole; painting in it does.
        self.editor.click_palette(5, RIGHT)
        self.editor.stroke(BIG, [(20, 10), (25, 10)], RIGHT)
        harness.paint(picture, row(20, 25, 10), RED)
        self.editor.key("F2")
        self.assertTrue(harness.wait_until(
            lambda: harness.saved_icon(second)[1].getpixel((20, 10))[3] == 0, 5.0))
        size, icon = harness.saved_icon(second)
        self.assertEqual(icon.getpixel((3, 1)), RED + (255,), "red painted before stays opaque")
        self.assertEqual(icon.getpixel((0, 0)), (0, 0, 0, 0), "white painted before stays a hole")
        self.assert_saved(first, harness.paint(picture.copy(), row(20, 25, 10), WHITE))

    def test_a_refused_save_as_leaves_f2_and_the_next_save_as_on_the_document_file(self):
        picture = self.draw_red_and_black()
        good = self.home / "good.ico"
        self.editor.key("F2")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, good)
        self.assert_saved(good, picture)
        missing = self.home / "missing"
        refused = missing / "x.ico"
        self.editor.menus.choose("keys", "Файл", "Сохранить как...")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, missing / "x")
        harness.dismiss_notice(self.program, self.editor.window)  # "Cannot create file!"
        self.assert_caption("Тессора - good.ico")

        # The folder is there now: F2 still writes the document's own file.
        missing.mkdir()
        for x in (31, 30):
            before = good.read_bytes()
            self.editor.click_palette(13, LEFT)
            self.editor.click_view(SMALL, x, 0)
            harness.paint(picture, [(x, 0)], BLUE)
            self.editor.assert_views(self, picture, f"files_refused_then_{x}.png")
            if x == 31:
                self.editor.key("F2")
                self.assertEqual(self.program.windows(harness.SAVE_TITLE), [],
                                 "F2 asked for a name")
            else:
                # Save As offers the document's name in its folder, not the refused one.
                self.editor.menus.choose("keys", "Файл", "Сохранить как...")
                harness.answer_file_dialog(self.program, harness.SAVE_TITLE, replace="Да")
            self.assertTrue(harness.wait_until(lambda: good.read_bytes() != before, 5.0),
                            f"{good.name} was not written")
            self.assert_saved(good, picture)
            self.assertFalse(refused.exists(), "the refused name was written")
            self.assert_caption("Тессора - good.ico")

    def test_a_16_pixel_icon_saves_only_its_square(self):
        self.editor.new_icon(16)
        self.editor.stroke(BIG, [(0, 15), (15, 15)])
        picture = harness.paint(harness.blank_picture(16), row(0, 15, 15), BLACK)
        self.editor.assert_views(self, picture, "files_16_drawn.png")
        path = self.home / "small.ico"
        self.editor.key("F2")
        harness.answer_file_dialog(self.program, harness.SAVE_TITLE, path)
        self.assert_saved(path, picture)

    def test_icons_made_by_pillow_and_imagemagick_open_into_the_views(self):
        pillow16 = self.home / "pillow16.ico"
        made_picture(16).save(pillow16, sizes=[(16, 16)])
        magick32 = self.home / "magick32.ico"
        source = self.home / "magick32.png"
        made_picture(32).save(source)
        subprocess.run([CONVERT, str(source), str(magick32)], check=True)
        # Transparent pixels open in the right colour.
        see_through = self.home / "see_through.ico"
        clear = made_picture(32).convert("RGBA")
        harness.paint(clear, row(0, 31, 20), (0, 0, 0, 0))
        clear.save(see_through, sizes=[(32, 32)])
        # Pillow's own bitmap entries: at 16 x 16 the mask rows are 2 bytes, not 4, and a
        # 32-bit entry has no mask at all.
        pillow_bmp24 = self.home / "pillow_bmp24.ico"
        made_picture(16).save(pillow_bmp24, sizes=[(16, 16)], bitmap_format="bmp")
        pillow_bmp32 = self.home / "pillow_bmp32.ico"
        made_picture(16).convert("RGBA").save(pillow_bmp32, sizes=[(16, 16)], bitmap_format="bmp")
        self.editor.click_palette(13, RIGHT)

        for path, size, expected in [
                (pillow16, 16, made_picture(16)), (magick32, 32, made_picture(32)),
                (pillow_bmp24, 16, made_picture(16)), (pillow_bmp32, 16, made_picture(16)),
                (see_through, 32, harness.paint(made_picture(32), row(0, 31, 20), BLUE))]:
            with self.subTest(path=path.name):
                self.open_file(path)
                self.editor.icon_size, self.editor.zoom = size, 256 // size
                self.editor.assert_views(self, expected, f"files_opened_{path.stem}.png")
                self.assert_caption(f"Тессора - {path.name}")

    def test_oblong_and_broken_files_are_refused_and_the_picture_stays(self):
        oblong = self.home / "oblong.ico"
        harness.blank_picture(48).resize((48, 32)).save(oblong, sizes=[(48, 32)])
        broken = self.home / "broken.ico"
        long_named = self.home / "a-broken-icon-with-a-name-long-enough-to-widen-the-message.ico"
        for path in (broken, long_named):
            path.write_bytes(b"\0\0\1\0\1\0 this is no icon")
        start = harness.start_picture()

        # Not square, so no page: the size message, then the open dialog again.
        self.open_file(oblong)
        harness.dismiss_notice(self.program, self.editor.window)
        harness.answer_file_dialog(self.program, harness.OPEN_TITLE, "")
        self.editor.assert_views(self, start, "files_after_oblong.png")

        # Broken or missing: the loader's message, and the command ends there.
        boxes = {}
        for path in (broken, long_named, self.home / "missing.ico"):
            with self.subTest(path=path.name):
                self.open_file(path)
                boxes[path] = harness.dismiss_notice(self.program, self.editor.window)
                time.sleep(0.3)
                self.assertEqual(self.program.windows(harness.OPEN_TITLE), [],
                                 "the open dialog came back after a file it could not read")
                self.editor.assert_views(self, start, f"files_after_{path.stem[:20]}.png")
        # Its text is out of reach here, but a message that names the file grows with it.
        area = {path: box.width * box.height for path, box in boxes.items()}
        self.assertGreater(area[long_named], area[broken], "the message does not name the file")
        self.assertEqual(self.editor.title(), "Тессора")

    def test_a_fifo_is_refused_at_once_and_the_editor_goes_on(self):
        fifo = self.home / "pipe.ico"
        os.mkfifo(fifo)
        self.open_file(fifo)
        harness.dismiss_notice(self.program, self.editor.window)
        self.editor.assert_views(self, harness.start_picture(), "files_after_fifo.png")
        self.editor.new_icon(16)
        self.editor.assert_views(self, harness.blank_picture(16), "files_new_after_fifo.png")


class DocumentFolderTest(unittest.TestCase):
    """Save As opens in the folder of the document's file, also when the folder the dialogs were
    in last is another, and Enter there names the document's own file."""

    def test_a_relative_name_from_the_command_line(self):
        home = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-e2e-")))
        document = home / "sub" / "rel.ico"
        document.parent.mkdir()
        made_picture(32).save(document, sizes=[(32, 32)])
        before = document.read_bytes()
        editor = harness.start_editor(self, arguments=["sub/rel.ico"], home=home)
        editor.assert_views(self, made_picture(32), "files_relative_opened.png")
        editor.click_view(BIG, 4, 4)
        editor.menus.choose("keys", "Файл", "Сохранить как...")
        harness.answer_file_dialog(editor.program, harness.SAVE_TITLE, replace="Да")
        self.assertTrue(harness.wait_until(lambda: document.read_bytes() != before, 5.0),
                        f"{document} was not written")
        self.assertEqual(harness.saved_icon(document)[1].getpixel((4, 4)), BLACK + (255,))
        self.assertEqual(sorted(path.name for path in home.glob("*.ico")), [],
                         "Save As wrote beside the working folder")

    def test_after_f2_failed_for_a_folder_that_has_gone(self):
        editor = harness.start_editor(self)
        program = editor.program
        folder = program.home / "icons"
        folder.mkdir()
        document = folder / "doc.ico"
        made_picture(32).save(document, sizes=[(32, 32)])
        editor.key("F3")
        harness.answer_file_dialog(program, harness.OPEN_TITLE, document)
        editor.assert_views(self, made_picture(32), "files_gone_opened.png")
        editor.click_view(BIG, 4, 4)
        folder.rename(program.home / "moved")
        editor.key("F2")
        harness.dismiss_notice(program, editor.window)  # "Cannot create file!"
        # Enter on the offered name tries the document's folder again, and is refused again.
        editor.menus.choose("keys", "Файл", "Сохранить как...")
        harness.answer_file_dialog(program, harness.SAVE_TITLE)
        harness.dismiss_notice(program, editor.window)
        self.assertEqual(sorted(path.name for path in program.home.rglob("*.ico")),
                         ["doc.ico"], "Save As wrote a file outside the document's folder")
        self.assertEqual(editor.title(), "Тессора - doc.ico")


class CommandLineFileTest(unittest.TestCase):
    def test_a_fifo_named_on_the_command_line_is_refused_and_the_window_answers(self):
        folder = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-fifo-")))
        fifo = folder / "pipe.ico"
        os.mkfifo(fifo)
        program = self.enterContext(harness.running_program(arguments=[fifo]))
        # The refusal comes once the window is up; both are titled as the program.
        windows = harness.wait_until(lambda: len(program.windows(harness.MAIN_TITLE)) >= 2, 10)
        self.assertTrue(windows, f"no message beside the main window; log:\n{program.log()}")
        main = next(window for window in program.windows(harness.MAIN_TITLE)
                    if window.geometry().width == harness.MAIN_CLIENT_SIZE[0])
        harness.dismiss_notice(program, main)
        main.request_close()
        self.assertEqual(program.exit_code(timeout=5), 0, "the window did not answer")


class FileSizeLimitTest(unittest.TestCase):
    def test_a_save_past_the_file_size_limit_is_refused_and_the_old_file_stays(self):
        """The program starts with the default SIGXFSZ, which would end it at the first
        byte past the limit; it must ignore the signal itself and report the failed write."""
        home = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-fsize-")))
        icon = home / "old.ico"
        made_picture(32).save(icon, sizes=[(32, 32)], bitmap_format="bmp")
        before = icon.read_bytes()
        limit = 1000
        self.assertGreater(len(before), limit, "the old file is read, not written")
        program = self.enterContext(harness.running_program(
            path="/usr/bin/prlimit", arguments=[f"--fsize={limit}", harness.program_path(), icon],
            home=home))
        editor = harness.Editor(program)
        harness.wait_until(lambda: editor.title() == "Тессора - old.ico", 5.0)
        files = sorted(path.name for path in home.iterdir())
        editor.stroke(BIG, [(3, 1), (3, 6)])
        editor.key("F2")
        harness.dismiss_notice(program, editor.window)
        self.assertTrue(program.running(), f"the save ended the program; log:\n{program.log()}")
        self.assertEqual(icon.read_bytes(), before)
        self.assertEqual(sorted(path.name for path in home.iterdir()), files,
                         "a temporary file was left")
        self.assertEqual(editor.title(), "Тессора - old.ico")

if __name__ == "__main__":
    unittest.main()
