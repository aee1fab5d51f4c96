#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the images the import tests read, into FOLDER.

usage: exchange_make_images.py FOLDER

Most are made by Pillow. Pillow writes neither 16-bit RGBA nor interlaced PNG,
so those two come from the small writer below, and Pillow reads them back to
check that they hold the intended pixels.
"""

import os
import struct
import sys
import zlib

from PIL import Image

import hostile_make_files


def rgba16(x, y):
    return (x * 16, y * 16, 0x80, 0 if (x + y) % 4 == 0 else 255)


def rgba32(x, y):
    return (x * 8, y * 8, 0x80, 0 if (x * y) % 5 == 0 else 255)


def rgb32(x, y):
    return (x * 8, 255 - y * 8, 0x20)


def bit16(x, y):
    return (x * 16, 255 - y * 16, 0x40, 0 if x == y else 255)


def quadrants48(x, y):
    if y < 24:
        return (255, 0, 0, 255) if x < 24 else (0, 0, 255, 255)
    return (0, 255, 0, 255) if x < 24 else (0, 0, 0, 0)


def art8(x, y):
    if (x, y) == (7, 0):
        return (0, 0, 0, 0)
    return (0, 0, 0, 255) if (x + y) % 2 else (255, 255, 0, 255)


# Red, each column an alpha of its own, over the tests' blue back colour.
SEMI_ALPHAS = [0, 1, 64, 126, 127, 128, 129, 150, 200, 254, 255, 255, 255, 255, 255, 255]


def semi(x, y):
    return (255, 0, 0, SEMI_ALPHAS[x])


def picture(mode, width, height, colour_at):
    image = Image.new(mode, (width, height))
    image.putdata([colour_at(x, y) for y in range(height) for x in range(width)])
    return image


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
         (0, 1, 1, 2)]


def png_rgba(width, height, colour_at, depth=8, interlaced=False):
    """An RGBA PNG, every row with filter 0; 16-bit channels are v * 257."""
    def row_bytes(xs, y):
        out = bytearray([0])
        for x in xs:
            for v in colour_at(x, y):
                out += struct.pack(">H", v * 257) if depth == 16 else bytes([v])
        return out

    raw = bytearray()
    passes = ADAM7 if interlaced else [(0, 0, 1, 1)]
    for left, top, dx, dy in passes:
        xs = list(range(left, width, dx))
        if not xs:
            continue
        for y in range(top, height, dy):
            raw += row_bytes(xs, y)
    header = struct.pack(">IIBBBBB", width, height, depth, 6, 0, 0, 1 if interlaced else 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw))) + chunk(b"IEND", b""))


def write_checked(path, data, width, height, colour_at):
    with open(path, "wb") as f:
        f.write(data)
    got = list(Image.open(path).convert("RGBA").getdata())
    want = [colour_at(x, y) for y in range(height) for x in range(width)]
    if got != want:
        sys.exit(f"exchange_make_images.py: Pillow reads {path} otherwise than written")


def main():
    folder = sys.argv[1]
    picture("RGBA", 16, 16, rgba16).save(f"{folder}/rgba16.png")
    picture("RGBA", 32, 32, rgba32).save(f"{folder}/rgba32.png")
    picture("RGB", 32, 32, rgb32).save(f"{folder}/rgb.png")

    palette = Image.new("P", (16, 16))
    palette.putpalette([0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255])
    palette.putdata([(x // 4 + y // 4) % 4 for y in range(16) for x in range(16)])
    palette.save(f"{folder}/palette_trns.png", transparency=0)

    picture("LA", 16, 16, lambda x, y: (x * 16, 255 if y < 8 else 0)).save(
        f"{folder}/grey_alpha.png")
    write_checked(f"{folder}/rgba16bit.png", png_rgba(16, 16, bit16, depth=16), 16, 16, bit16)
    write_checked(f"{folder}/interlaced.png", png_rgba(32, 32, rgba32, interlaced=True), 32, 32,
                  rgba32)
    picture("RGBA", 48, 48, quadrants48).save(f"{folder}/big48.png")
    picture("RGBA", 8, 8, art8).save(f"{folder}/art8.png")
    picture("RGB", 1, 1, lambda x, y: (10, 20, 30)).save(f"{folder}/one.png")
    picture("RGB", 1000, 10, lambda x, y: (255, 0, 0) if x < 500 else (0, 0, 255)).save(
        f"{folder}/wide.png")
    picture("RGBA", 16, 16, semi).save(f"{folder}/semi.png")
    picture("RGB", 20, 12, lambda x, y: (0, 128, 0)).save(f"{folder}/green.bmp")

    with open(f"{folder}/rgba32.png", "rb") as f:
        good = f.read()
    with open(f"{folder}/truncated.png", "wb") as f:
        f.write(good[: len(good) // 2])
    with open(f"{folder}/broken.png", "wb") as f:
        f.write(good[:16] + b"\xff" * 64)
    open(f"{folder}/empty.png", "wb").close()
    # Cut short: Qt's readers give the rest blank, saying so only for the JPEG.
    noise = picture("RGB", 64, 64, lambda x, y: ((x * 37) % 256, (y * 91) % 256, (x * y) % 256))
    for name, format, options in (("truncated.bmp", "BMP", {}),
                                  ("truncated.jpg", "JPEG", {"progressive": True})):
        with open(f"{folder}/{name}", "wb") as f:
            noise.save(f, format, **options)
        with open(f"{folder}/{name}", "rb") as f:
            whole = f.read()
        with open(f"{folder}/{name}", "wb") as f:
            f.write(whole[: len(whole) * 7 // 10])
    # A format Qt reads but that is not taken in from other programs.
    picture("RGB", 16, 16, rgb32).save(f"{folder}/icon.ico", sizes=[(16, 16)])
    with open(f"{folder}/notimage.png", "w") as f:
        f.write("Это не рисунок.\n")
    # Headers of pictures far past what is taken in, over a few bytes of data.
    with open(f"{folder}/huge.png", "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" +
                chunk(b"IHDR", struct.pack(">IIBBBBB", 40000, 40000, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(bytes(64))) + chunk(b"IEND", b""))
    with open(f"{folder}/huge.bmp", "wb") as f:
        f.write(b"BM" + struct.pack("<IHHI", 14 + 40 + 64, 0, 0, 14 + 40) +
                struct.pack("<IiiHHIIiiII", 40, 40000, 40000, 1, 24, 0, 0, 0, 0, 0, 0) +
                bytes(64))
    # An SVG naming a FIFO beside it, which a reader of the picture would wait on for ever.
    os.mkfifo(f"{folder}/pipe")
    with open(f"{folder}/fifo.svg", "w") as f:
        f.write('<svg xmlns="http://www.w3.org/2000/svg" '
                'xmlns:xlink="http://www.w3.org/1999/xlink" width="16" height="16">'
                '<image xlink:href="pipe" width="16" height="16"/></svg>\n')
    # 2 GiB of compressed zeros after the last row of a 32 x 32 picture.
    hostile_make_files.write_trailing_png(f"{folder}/trailing.png")


if __name__ == "__main__":
    main()
