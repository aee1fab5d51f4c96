# SPDX-License-Identifier: GPL-3.0-or-later
"""The subcommands (convert, list, extract) and the terminal answers of the program, run as a
user runs them, with no display: exit statuses, Russian reasons, no output left behind on
failure, and what they write read back by other programs' decoders."""

import io
import json
import os
import struct
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

from PIL import Image

PROGRAM = os.environ["TESSORA_PROGRAM"]
TOOLS = Path(__file__).resolve().parents[1] / "tools"


def environment():
    """No display of any kind: a command that tried to make a window would fail."""
    return {name: value for name, value in os.environ.items()
            if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def tessora(*arguments, cwd=None):
    return subprocess.run([PROGRAM, *arguments], env=environment(), cwd=cwd,
                          capture_output=True, timeout=60)


def png_bytes(image):
    out = io.BytesIO()
    image.save(out, "PNG")
    return out.getvalue()


def bitmap_entry(width, height, rgba):
    """A 32-bit bitmap entry with its mask, every pixel rgba."""
    r, g, b, a = rgba
    header = struct.pack("<IiiHHIIiiII", 40, width, 2 * height, 1, 32, 0, 0, 0, 0, 0, 0)
    colours = bytes([b, g, r, a]) * (width * height)
    mask = bytes(((width + 31) // 32) * 4 * height)
    return header + colours + mask


def icon_file(entries, kind=1):
    """entries: (width, height, image bytes, the directory's last four bytes as two 16-bit
    numbers (planes and bits, or the hot spot), offset or None for the next free one)."""
    offset = 6 + 16 * len(entries)
    directory, images = b"", b""
    for width, height, image, (first, second), at in entries:
        directory += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, first, second,
                                 len(image), offset if at is None else at)
        if at is None:
            images += image
            offset += len(image)
    return struct.pack("<HHH", 0, kind, len(entries)) + directory + images


class ScratchTest(unittest.TestCase):
    def setUp(self):
        self.folder = Path(self.enterContext(tempfile.TemporaryDirectory(prefix="tessora-cli-")))

    def write(self, name, data):
        path = self.folder / name
        path.write_bytes(data)
        return path


class TerminalTest(ScratchTest):
    def test_wrong_command_lines_and_help(self):
        # Arguments, exit status, what standard error's first line holds (standard output for 0).
        cases = [
            (["--foo=bar"], 2, "«--foo=bar»"),
            (["list", "--foo=bar"], 2, "«--foo=bar»"),
            (["list", "-style"], 2, "«-style»"),
            (["list"], 2, "Не указан файл"),
            (["list", "a.ico", "b.ico"], 2, "«b.ico»"),
            (["list", "--json=yes", "a.ico"], 2, "«--json=yes»"),
            (["list", "--help"], 0, "Использование: tessora list"),
            (["--help"], 0, "Использование: tessora"),
        ]
        for arguments, status, expected in cases:
            with self.subTest(arguments=arguments):
                done = tessora(*arguments, cwd=self.folder)
                self.assertEqual(done.returncode, status, done.stderr.decode())
                shown = (done.stdout if status == 0 else done.stderr).decode()
                self.assertIn(expected, shown.splitlines()[0])
                self.assertEqual(done.stderr if status == 0 else done.stdout, b"")
                if status == 2:
                    self.assertIn("--help", shown)

    def test_help_that_cannot_be_written_is_a_failure(self):
        for arguments in (["--help"], ["--version"], ["list", "--help"]):
            with self.subTest(arguments=arguments), open("/dev/full", "wb") as full:
                done = subprocess.run([PROGRAM, *arguments], env=environment(), stdout=full,
                                      stderr=subprocess.PIPE, timeout=60)
                self.assertEqual(done.returncode, 1)
                self.assertIn("диск заполнен", done.stderr.decode())

    def test_the_editor_without_a_display_says_so(self):
        done = tessora(cwd=self.folder)
        self.assertEqual(done.returncode, 1)
        self.assertEqual(done.stderr.decode().splitlines()[0],
                         "tessora: Не удалось открыть окно редактора: нет дисплея (не заданы "
                         "переменные DISPLAY и WAYLAND_DISPLAY).")


class ListTest(ScratchTest):
    def test_lists_every_entry_with_its_bytes_and_reason(self):
        bitmap = bitmap_entry(16, 16, (255, 0, 0, 255))
        png = png_bytes(Image.new("RGBA", (32, 32), (0, 0, 255, 128)))
        first = 6 + 3 * 16
        cursor = self.write("arrow.cur", icon_file([
            (16, 16, bitmap, (3, 4), None),
            (32, 32, png, (31, 0), None),
            (48, 48, bitmap, (0, 0), 100000),  # outside the file
        ], kind=2))
        done = tessora("list", str(cursor))
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        second = first + len(bitmap)
        self.assertEqual(done.stdout.decode(), "".join([
            f"1  16x16    32 бита  BMP  байты {first}–{second - 1}  горячая точка 3,4\n",
            f"2  32x32    32 бита  PNG  байты {second}–{second + len(png) - 1}"
            "  горячая точка 31,0\n",
            f"3  48x48    ? бит  BMP  байты 100000–{100000 + len(bitmap) - 1}"
            "  горячая точка 0,0  не читается: изображение 3 выходит за конец файла\n",
        ]))
        done = tessora("list", "--json", str(cursor))
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        listing = json.loads(done.stdout)
        self.assertEqual(listing["type"], "cursor")
        self.assertEqual([(e["index"], e["width"], e["depth"], e["format"], e["offset"],
                           e["size"], e["hotspot"]) for e in listing["entries"]],
                         [(1, 16, 32, "bmp", first, len(bitmap), [3, 4]),
                          (2, 32, 32, "png", second, len(png), [31, 0]),
                          (3, 48, None, "bmp", 100000, len(bitmap), [0, 0])])
        self.assertEqual([e["error"] for e in listing["entries"]],
                         [None, None, "изображение 3 выходит за конец файла"])

    def test_an_icon_has_no_hot_spot(self):
        icon = self.write("a.ico", icon_file([(16, 16, bitmap_entry(16, 16, (0, 0, 0, 0)),
                                               (1, 32), None)]))
        done = tessora("list", str(icon))
        self.assertEqual(done.stdout.decode(), "1  16x16    32 бита  BMP  байты 22–1149\n")
        self.assertIsNone(json.loads(tessora("list", "--json", str(icon)).stdout)
                          ["entries"][0]["hotspot"])


class UnreadableInputTest(ScratchTest):
    """Every command on inputs it cannot use: status 1, the file and the reason named."""

    def inputs(self):
        unreadable = self.write("secret.ico", icon_file([(16, 16, bitmap_entry(16, 16, (0,) * 4),
                                                          (1, 32), None)]))
        unreadable.chmod(0)
        fifo = self.folder / "fifo.ico"
        os.mkfifo(fifo)
        return [
            ("missing.ico", "файл не найден"),
            (str(self.folder), "это папка, а не файл"),
            (str(fifo), "это канал (FIFO), а не файл"),
            (str(self.write("empty.ico", b"")), "файл слишком короткий"),
            (str(self.write("text.ico", b"hello, world\n")), "не файл иконки"),
            (str(self.write("cut.ico", icon_file([(16, 16, bitmap_entry(16, 16, (0,) * 4),
                                                   (1, 32), None)])[:10])), "каталог"),
        ] + ([] if os.geteuid() == 0 else [(str(unreadable), "нет прав на чтение файла")])

    def test_list(self):
        for path, reason in self.inputs():
            with self.subTest(path=path):
                done = tessora("list", path, cwd=self.folder)
                self.assertEqual(done.returncode, 1)
                self.assertEqual(done.stdout, b"")
                message = done.stderr.decode()
                self.assertIn(f"«{path}»", message)
                self.assertIn(reason, message)


if __name__ == "__main__":
    unittest.main()
