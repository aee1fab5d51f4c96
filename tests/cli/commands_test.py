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
QT_ICO_PROBE = os.environ["TESSORA_QT_ICO_PROBE"]
RED, CLEAR_BLUE = (200, 40, 40, 255), (0, 0, 255, 0)


def environment():
    """No display of any kind: a command that tried to make a window would fail."""
    return {name: value for name, value in os.environ.items()
            if name not in ("DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM")}


def tessora(*arguments, cwd=None):
    return subprocess.run([PROGRAM, *arguments], env=environment(), cwd=cwd,
                          capture_output=True, timeout=60)


def image_at(path):
    """The picture in the file, read by Pillow without holding the file open."""
    return Image.open(io.BytesIO(Path(path).read_bytes()))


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


def entries(data):
    """Each entry as (width, height, bits, "png" or "bmp", the directory's last two 16-bit
    fields), read field by field: width, height and bits from the image's own header."""
    kind, count = struct.unpack_from("<HH", data, 2)
    found = []
    for index in range(count):
        first, second, size, offset = struct.unpack_from("<HHII", data, 6 + 16 * index + 4)
        image = data[offset:offset + size]
        if image.startswith(b"\x89PNG"):
            width, height, depth, colour = struct.unpack_from(">IIBB", image, 16)
            found.append((width, height, depth * {6: 4, 2: 3}[colour], "png", (first, second)))
        else:
            width, height, _, bits = struct.unpack_from("<iiHH", image, 4)
            found.append((width, height // 2, bits, "bmp", (first, second)))
    return kind, found


def decoded(decoder, path):
    """Every picture of an icon or cursor as the decoder gives it, smallest first, as text."""
    command = ([QT_ICO_PROBE, str(path)] if decoder == "qt" else
               [sys.executable, str(TOOLS / "multisize_decode.py"), decoder, str(path)])
    done = subprocess.run(command, capture_output=True, timeout=60)
    if done.returncode != 0:
        raise AssertionError(f"{decoder} cannot read {path}: {done.stderr.decode()}")
    return done.stdout.decode()


def alike(ours, qts):
    """Whether Qt's reading of a file matches another reader's: Qt keeps half transparent
    pixels premultiplied, so their colour comes back off by up to 255 / alpha."""
    if ours == qts:
        return True
    ours, qts = ours.split(), qts.split()
    if len(ours) != len(qts):
        return False
    for mine, theirs in zip(ours, qts):
        if mine == theirs:
            continue
        if "/" not in mine or mine[-3:] != theirs[-3:]:
            return False
        alpha = int(mine[-2:], 16)
        if any(abs(int(mine[i:i + 2], 16) - int(theirs[i:i + 2], 16)) > 255 // alpha
               for i in (0, 2, 4)):
            return False
    return True


def edge_picture(side=60, red=20):
    """Red, opaque columns on the left, then transparent pixels whose hidden colour is blue:
    reduced without premultiplied alpha, the red edge turns purple."""
    image = Image.new("RGBA", (side, side), CLEAR_BLUE)
    image.paste(RED, (0, 0, red, side))
    return image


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
            (["convert", "in.png"], 2, "-o ВЫХОД"),
            (["convert", "-o", "out.ico"], 2, "Не указан входной файл"),
            (["convert", "in.png", "-o", "out.gif"], 2, "«out.gif»"),
            (["convert", "in.png", "-o", "out.ico", "--sizes", "16,0"], 2, "«0»"),
            (["convert", "in.png", "-o", "out.ico", "--sizes", "16,257"], 2, "«257»"),
            (["convert", "in.png", "-o", "out.ico", "--sizes", "16,,32"], 2, "«»"),
            (["convert", "in.png", "-o", "out.ico", "--sizes", "32,32"], 2, "32 указан"),
            (["convert", "in.png", "-o", "out.ico", "--sizes", "apple"], 2, "«apple»"),
            (["convert", "in.png", "-o", "out.ico", "--format", "gif"], 2, "«gif»"),
            (["convert", "in.png", "-o", "out.cur"], 2, "--cursor X,Y"),
            (["convert", "in.png", "-o", "out.cur", "--cursor", "1"], 2, "«1»"),
            (["convert", "in.png", "-o", "out.cur", "--cursor", "1,-2"], 2, "«1,-2»"),
            (["convert", "in.png", "-o", "out.ico", "--cursor", "1,2"], 2, ".cur"),
            (["convert", "in.png", "-o", "out.png"], 2, "--sizes 48"),
            (["convert", "in.png", "-o", "out.png", "--sizes", "16,32"], 2, "--sizes 48"),
            (["convert", "in.png", "-o", "out.png", "--sizes", "16", "--format", "png"], 2,
             "--format"),
            (["convert", "--help"], 0, "Использование: tessora convert"),
            (["extract", "a.ico"], 2, "-o ПАПКА"),
            (["extract", "a.ico", "-o", "out", "--entry", "0"], 2, "«0»"),
            (["extract", "a.ico", "-o", "out", "--entry", "two"], 2, "«two»"),
            (["extract", "--help"], 0, "Использование: tessora extract"),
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
                self.assertEqual(list(self.folder.iterdir()), [])

    def test_help_that_cannot_be_written_is_a_failure(self):
        for arguments in (["--help"], ["--version"], ["list", "--help"], ["convert", "--help"],
                          ["extract", "--help"]):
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

    def test_entries_sharing_their_bytes_each_answer_as_the_first_with_them(self):
        png = png_bytes(Image.new("RGBA", (32, 32), (0, 0, 255, 255)))
        broken = png[:-5] + bytes([png[-5] ^ 0xFF]) + png[-4:]  # the IEND checksum
        at = 6 + 6 * 16
        good = at + len(broken)
        icon = self.write("shared.ico", icon_file(
            [(32, 32, broken, (1, 32), None), (32, 32, png, (1, 32), None)] +
            [(32, 32, broken, (1, 32), at), (32, 32, png, (1, 32), good)] * 2))
        done = tessora("list", "--json", str(icon))
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertEqual([(e["offset"], e["error"]) for e in json.loads(done.stdout)["entries"]],
                         [(at, "повреждённые данные PNG"), (good, None)] * 3)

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

    def test_list_and_extract(self):
        inputs = self.inputs()
        for command in (["list"], ["extract", "-o", "out"]):
            for path, reason in inputs:
                with self.subTest(command=command[0], path=path):
                    done = tessora(*command, path, cwd=self.folder)
                    self.assertEqual(done.returncode, 1)
                    self.assertEqual(done.stdout, b"")
                    message = done.stderr.decode()
                    self.assertIn(f"«{path}»", message)
                    self.assertIn(reason, message)
                    self.assertFalse((self.folder / "out").exists())

    def test_convert(self):
        png = png_bytes(Image.new("RGBA", (40, 40), RED))
        lost = icon_file([(16, 16, bitmap_entry(16, 16, RED), (1, 32), 100000)])
        cases = [(path, reason) for path, reason in self.inputs()
                 if not path.endswith(("empty.ico", "text.ico"))] + [
            (str(self.write("empty.png", b"")), "файл пуст"),
            (str(self.write("text.png", b"hello, world\n")), "это не рисунок"),
            (str(self.write("cut.png", png[:len(png) // 2])), "рисунок повреждён или обрезан"),
            (str(self.write("lost.ico", lost)), "изображение 1 выходит за конец файла"),
            # A header of 40 000 x 40 000, which Qt's reader takes for no BMP at all.
            (str(self.write("huge.bmp", b"BM" + struct.pack("<IHHI", 118, 0, 0, 54) +
                            struct.pack("<IiiHHIIiiII", 40, 40000, 40000, 1, 24, 0, 0, 0, 0,
                                        0, 0) + bytes(64))), "рисунок слишком большой"),
        ]
        old = self.write("out.ico", b"the bytes before")
        for path, reason in cases:
            with self.subTest(path=path):
                done = tessora("convert", "good.png", path, "-o", "out.ico", cwd=self.folder)
                self.assertEqual(done.returncode, 1)
                message = done.stderr.decode()
                self.assertEqual(message.count("\n"), 1, message)  # no English from a library
                self.assertIn(f"«{path}»", message)
                self.assertIn(reason, message)
                self.assertEqual(old.read_bytes(), b"the bytes before")

    def setUp(self):
        super().setUp()
        self.write("good.png", png_bytes(Image.new("RGBA", (16, 16), RED)))


class UnwritableOutputTest(ScratchTest):
    """Status 1, the output named with the reason, and nothing left behind."""

    def test_convert_and_extract(self):
        self.write("in.png", png_bytes(Image.new("RGBA", (16, 16), RED)))
        self.write("in.ico", icon_file([(16, 16, bitmap_entry(16, 16, RED), (1, 32), None)]))
        (self.folder / "folder.ico").mkdir()
        self.write("file", b"")
        cases = [
            (["convert", "in.png", "-o", "missing/out.ico"], "«missing/out.ico»: папка не существует"),
            (["convert", "in.png", "-o", "/proc/out.ico"], "в этой папке нельзя создавать файлы"),
            (["convert", "in.png", "-o", "folder.ico"], "«folder.ico»: это папка, а не файл"),
            (["extract", "in.ico", "-o", "file"], "«file»: это не папка"),
            (["extract", "in.ico", "-o", "missing/out"], "нет папки «missing/»"),
            (["extract", "in.ico", "-o", "/proc/out"], "в этой папке нельзя создавать файлы"),
        ]
        before = sorted(p.name for p in self.folder.iterdir())
        for arguments, reason in cases:
            with self.subTest(arguments=arguments):
                done = tessora(*arguments, cwd=self.folder)
                self.assertEqual(done.returncode, 1)
                self.assertIn(reason, done.stderr.decode())
                self.assertEqual(sorted(p.name for p in self.folder.iterdir()), before)
                self.assertEqual(list((self.folder / "folder.ico").iterdir()), [])


class ConvertTest(ScratchTest):
    def convert(self, *arguments):
        done = tessora("convert", *map(str, arguments), cwd=self.folder)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        self.assertEqual(done.stderr, b"")

    def test_an_application_icon_that_every_reader_reads_alike(self):
        self.write("logo.png", png_bytes(edge_picture()))
        for output, extra, kind, readers in [
            ("app.ico", [], 1, ["pillow", "imagemagick", "icotool", "qt"]),
            ("app.cur", ["--cursor", "30,59"], 2, ["icotool", "qt"]),
        ]:
            with self.subTest(output=output):
                self.convert("logo.png", "-o", output, *extra)
                data = (self.folder / output).read_bytes()
                type_, found = entries(data)
                self.assertEqual(type_, kind)
                self.assertEqual([(w, h) for w, h, *_ in found],
                                 [(16, 16), (24, 24), (32, 32), (48, 48), (256, 256)])
                if kind == 2:
                    self.assertEqual([spot for *_, spot in found],
                                     [(8, 15), (12, 23), (16, 31), (24, 47), (130, 253)])
                pictures = [decoded(reader, self.folder / output) for reader in readers]
                for reader, picture in zip(readers[:-1], pictures):
                    self.assertEqual(picture, pictures[0], reader)
                self.assertTrue(alike(pictures[0], pictures[-1]), "qt")
                self.convert("logo.png", "-o", "again" + output[-4:], *extra)
                self.assertEqual((self.folder / ("again" + output[-4:])).read_bytes(), data)

    def test_a_reduced_edge_keeps_its_colour(self):
        self.write("logo.png", png_bytes(edge_picture()))
        self.convert("logo.png", "-o", "app.ico", "--sizes", "16")
        page = image_at(self.folder / "app.ico").ico.getimage((16, 16)).convert("RGBA")
        # Pixel 5 covers source columns 18.75 to 22.5: a third of it red.
        self.assertEqual([page.getpixel((x, 8)) for x in (4, 5, 6)],
                         [RED, RED[:3] + (85,), (0, 0, 0, 0)])

    def test_storage_of_each_format(self):
        self.write("edge.png", png_bytes(edge_picture()))
        self.write("whole.png", png_bytes(edge_picture(64, 32)))  # no pixel half covered
        cases = [
            # input, --format, (bits, storage) of the 16 and the 256 entry
            ("edge.png", None, [(32, "bmp"), (32, "png")]),
            ("edge.png", "bmp", [(24, "bmp"), (24, "bmp")]),
            ("whole.png", "bmp32", [(32, "bmp"), (32, "bmp")]),
            ("whole.png", "png", [(32, "png"), (32, "png")]),
            ("edge.png", "auto", [(32, "bmp"), (32, "png")]),
        ]
        for source, format_, expected in cases:
            with self.subTest(source=source, format=format_):
                self.convert(source, "-o", "out.ico", "--sizes", "16,256",
                             *(["--format", format_] if format_ else []))
                _, found = entries((self.folder / "out.ico").read_bytes())
                self.assertEqual([(bits, storage) for _, _, bits, storage, _ in found], expected)

    def test_several_inputs_each_the_entry_of_its_size(self):
        colours = {16: (0, 128, 0, 255), 32: (10, 20, 30, 128), 48: (250, 250, 0, 255)}
        self.write("16.png", png_bytes(Image.new("RGBA", (16, 16), colours[16])))
        self.write("32.ico", icon_file([(32, 32, bitmap_entry(32, 32, colours[32]), (1, 32),
                                         None)]))
        self.write("48.png", png_bytes(Image.new("RGBA", (48, 48), colours[48])))
        self.convert("48.png", "16.png", "32.ico", "-o", "set.ico")
        icon = image_at(self.folder / "set.ico")
        self.assertEqual(sorted(icon.ico.sizes()), [(16, 16), (32, 32), (48, 48)])
        for size, colour in colours.items():
            page = icon.ico.getimage((size, size)).convert("RGBA")
            self.assertEqual(set(page.getdata()), {colour}, size)
        # With --sizes, a size no input has is made from the largest.
        self.convert("48.png", "16.png", "-o", "more.ico", "--sizes", "16,24")
        more = image_at(self.folder / "more.ico")
        self.assertEqual(set(more.ico.getimage((16, 16)).convert("RGBA").getdata()),
                         {colours[16]})
        self.assertEqual(set(more.ico.getimage((24, 24)).convert("RGBA").getdata()),
                         {colours[48]})

    def test_a_png_of_one_size_from_each_format(self):
        # PNG through the program's own reader; the others through Qt's, with no display and
        # no application object.
        photo = Image.new("RGB", (640, 421), (9, 99, 199))
        for name, format_ in [("photo.png", "PNG"), ("photo.bmp", "BMP"), ("photo.gif", "GIF"),
                              ("photo", "PNG")]:
            with self.subTest(input=name):
                out = io.BytesIO()
                photo.save(out, format_)
                self.write(name, out.getvalue())
                self.convert(name, "-o", "icon.png", "--sizes", "48")
                image = image_at(self.folder / "icon.png")
                self.assertEqual((image.format, image.mode, image.size),
                                 ("PNG", "RGBA", (48, 48)))
                # 421 / 640 of 48 rows is 32 rows, centred: 8 transparent above and below.
                column = [image.getpixel((24, y)) for y in range(48)]
                self.assertEqual(column, [(0, 0, 0, 0)] * 8 + [(9, 99, 199, 255)] * 32 +
                                 [(0, 0, 0, 0)] * 8)

    def test_inputs_it_cannot_use_as_given(self):
        self.write("16.png", png_bytes(Image.new("RGBA", (16, 16))))
        self.write("other16.png", png_bytes(Image.new("RGBA", (16, 16))))
        self.write("wide.png", png_bytes(Image.new("RGBA", (20, 16))))
        for inputs, extra, expected in [
            (["16.png", "other16.png"], [], "«16.png» и «other16.png»"),
            (["16.png", "wide.png"], [], "«wide.png» (20x16)"),
            (["16.png"], ["--cursor", "16,0"], "16,0 вне рисунка 16x16"),
        ]:
            with self.subTest(inputs=inputs):
                output = "out.cur" if extra else "out.ico"
                done = tessora("convert", *inputs, "-o", output, *extra, cwd=self.folder)
                self.assertEqual(done.returncode, 2)
                self.assertIn(expected, done.stderr.decode())
                self.assertFalse((self.folder / output).exists())


class ExtractTest(ScratchTest):
    def test_every_entry_as_a_png_with_its_alpha(self):
        half_red = (255, 0, 0, 77)
        png = png_bytes(Image.new("LA", (48, 48), (128, 200)))  # grey and alpha, kept as it is
        masked = struct.pack("<IiiHHIIiiII", 40, 16, 32, 1, 24, 0, 0, 0, 0, 0, 0)
        masked += bytes([9, 8, 7]) * 256 + (b"\xf0\x00\x00\x00" * 16)  # left 4 masked
        self.write("app.ico", icon_file([
            (32, 32, bitmap_entry(32, 32, half_red), (1, 32), None),
            (48, 48, png, (1, 32), None),
            (16, 16, masked, (1, 24), None),
        ]))
        done = tessora("extract", "app.ico", "-o", "out", cwd=self.folder)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        names = ["app-1-32x32.png", "app-2-48x48.png", "app-3-16x16.png"]
        self.assertEqual(done.stdout.decode().splitlines(), [f"out/{name}" for name in names])
        self.assertEqual(sorted(p.name for p in (self.folder / "out").iterdir()), sorted(names))
        first = image_at(self.folder / "out" / names[0])
        self.assertEqual((first.mode, set(first.getdata())), ("RGBA", {half_red}))
        self.assertEqual((self.folder / "out" / names[1]).read_bytes(), png)
        third = image_at(self.folder / "out" / names[2])
        self.assertEqual([third.getpixel((x, 0)) for x in (3, 4)],
                         [(0, 0, 0, 0), (7, 8, 9, 255)])

    def test_entries_sharing_their_bytes_each_get_their_file(self):
        bitmap = bitmap_entry(16, 16, (1, 2, 3, 255))
        png = png_bytes(Image.new("RGBA", (32, 32), (0, 0, 255, 128)))
        at = 6 + 5 * 16
        self.write("app.ico", icon_file([
            (16, 16, bitmap, (1, 32), None), (32, 32, png, (1, 32), None),
            (16, 16, bitmap, (1, 32), at), (32, 32, png, (1, 32), at + len(bitmap)),
            (16, 16, bitmap, (1, 32), at),
        ]))
        done = tessora("extract", "app.ico", "-o", "out", cwd=self.folder)
        self.assertEqual(done.returncode, 0, done.stderr.decode())
        names = ["app-1-16x16.png", "app-2-32x32.png", "app-3-16x16.png", "app-4-32x32.png",
                 "app-5-16x16.png"]
        self.assertEqual(done.stdout.decode().splitlines(), [f"out/{name}" for name in names])
        written = [(self.folder / "out" / name).read_bytes() for name in names]
        self.assertEqual(set(written[0::2]), {written[0]})
        self.assertEqual(set(written[1::2]), {png})
        self.assertEqual(set(image_at(self.folder / "out" / names[4]).getdata()),
                         {(1, 2, 3, 255)})

    def test_one_entry_and_the_entries_that_do_not_read(self):
        good = bitmap_entry(16, 16, (1, 2, 3, 255))
        self.write("app.ico", icon_file([(16, 16, good, (1, 32), None),
                                         (32, 32, good, (1, 32), 100000)]))
        cases = [
            # arguments, status, files written, what standard error holds
            (["--entry", "1"], 0, ["app-1-16x16.png"], None),
            (["--entry", "2"], 1, [], "изображение 2 из «app.ico»"),
            (["--entry", "3"], 2, [], "нет изображения 3"),
            ([], 1, ["app-1-16x16.png"], "Пропущено изображение 2"),
        ]
        for arguments, status, written, message in cases:
            with self.subTest(arguments=arguments):
                out = self.folder / ("out" + "".join(arguments))
                done = tessora("extract", "app.ico", "-o", out.name, *arguments,
                               cwd=self.folder)
                self.assertEqual(done.returncode, status, done.stderr.decode())
                self.assertEqual(sorted(p.name for p in out.iterdir()) if out.exists() else [],
                                 written)
                if message:
                    self.assertIn(message, done.stderr.decode())


if __name__ == "__main__":
    unittest.main()
