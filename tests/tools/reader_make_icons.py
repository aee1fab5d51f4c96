#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Makes icon files with other programs' encoders for the reader's tests.

Usage: reader_make_icons.py OUTDIR

Draws the source PNGs with Pillow, then writes icons from them with icotool,
ImageMagick and Pillow. The tests know the pictures by heart:
  quadrants: top-left red, top-right green, bottom-left blue, bottom-right white;
  blackwhite: top-left black, top-right white, bottom-left white, bottom-right black;
both with a fully transparent square of side/8 in the bottom-right corner;
  soft: opaque white and black quarters, a red quarter whose alpha falls from 255
  to 0 along the rows, and a blue quarter whose alpha rises along the columns.
Exits non-zero with a message naming what is missing or what failed.
"""

import os
import shutil
import subprocess
import sys

CONVERT = "/usr/bin/convert"
ICOTOOL = "/usr/bin/icotool"


def fail(message):
    sys.stderr.write("reader_make_icons: " + message + "\n")
    sys.exit(2)


try:
    from PIL import Image
except ImportError:
    fail("Pillow is missing for /usr/bin/python3 (scripts/setup.sh installs python3-pil)")

for tool, package in ((CONVERT, "imagemagick"), (ICOTOOL, "icoutils")):
    if not os.access(tool, os.X_OK):
        fail(tool + " is missing (scripts/setup.sh installs " + package + ")")

QUADRANTS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255)]
BLACKWHITE = [(0, 0, 0), (255, 255, 255), (255, 255, 255), (0, 0, 0)]


def picture(side, colours):
    image = Image.new("RGBA", (side, side))
    half = side // 2
    hole = side - side // 8
    for y in range(side):
        for x in range(side):
            if x >= hole and y >= hole:
                image.putpixel((x, y), (0, 0, 0, 0))
            else:
                image.putpixel((x, y), colours[(x >= half) + 2 * (y >= half)] + (255,))
    return image


def soft(side):
    image = Image.new("RGBA", (side, side))
    half = side // 2
    for y in range(side):
        for x in range(side):
            if x < half and y < half:
                colour = (255, 255, 255, 255)
            elif y < half:
                colour = (0, 0, 0, 255)
            elif x < half:
                colour = (255, 0, 0, 255 - 255 * (y - half) // (half - 1))
            else:
                colour = (0, 0, 255, 255 * (x - half) // (half - 1))
            image.putpixel((x, y), colour)
    return image


def run(*command):
    done = subprocess.run(command, capture_output=True, text=True)
    if done.returncode != 0:
        fail(" ".join(command) + " failed: " + done.stderr.strip())


def main():
    if len(sys.argv) != 2:
        fail("usage: reader_make_icons.py OUTDIR")
    out = sys.argv[1]
    os.makedirs(out, exist_ok=True)

    def path(name):
        return os.path.join(out, name)

    for side in (16, 32, 48, 256):
        picture(side, QUADRANTS).save(path("q%d.png" % side))
    picture(32, BLACKWHITE).save(path("bw32.png"))
    q16, q32, q48, q256, bw32 = (path(n) for n in ("q16.png", "q32.png", "q48.png", "q256.png", "bw32.png"))

    run(ICOTOOL, "-c", "-b", "1", "-o", path("icotool_1.ico"), bw32)
    for depth in ("4", "8", "24", "32"):
        run(ICOTOOL, "-c", "-b", depth, "-o", path("icotool_%s.ico" % depth), q32)
    run(ICOTOOL, "-c", "-o", path("icotool_png256.ico"), "-r", q256)
    run(ICOTOOL, "-c", "--cursor", "-X", "3", "-Y", "4", "-b", "32", "-o", path("icotool_cursor.cur"), q32)
    run(ICOTOOL, "-c", "-o", path("icotool_depths.ico"), "-b", "8", q32, "-b", "32", q32, "-b", "4", q32)
    run(ICOTOOL, "-c", "-o", path("icotool_sizes.ico"), "-b", "32", q48, "-b", "8", q16, "-r", q256, "-b", "24", q32)

    run(CONVERT, q16, q32, q48, path("magick_sizes.ico"))
    run(CONVERT, q48, path("magick_48.ico"))
    run(CONVERT, q256, path("magick_256.ico"))
    run(CONVERT, q32, "-colors", "16", path("magick_4.ico"))

    source = Image.open(q32)
    source.save(path("pillow_png.ico"), sizes=[(16, 16), (32, 32)])
    source.save(path("pillow_bmp32.ico"), bitmap_format="bmp", sizes=[(32, 32)])
    source.convert("RGB").save(path("pillow_bmp24.ico"), bitmap_format="bmp", sizes=[(32, 32)])
    source.convert("P").save(path("pillow_bmp8.ico"), bitmap_format="bmp", sizes=[(32, 32)])
    Image.open(bw32).convert("1").save(path("pillow_bmp1.ico"), bitmap_format="bmp", sizes=[(32, 32)])
    # At 16 x 16 Pillow packs the mask rows into 2 bytes.
    small = Image.open(q16)
    small.save(path("pillow_bmp32_16.ico"), bitmap_format="bmp", sizes=[(16, 16)])
    small.convert("RGB").save(path("pillow_bmp24_16.ico"), bitmap_format="bmp", sizes=[(16, 16)])

    # Partial alpha beside opaque white, at both sizes and in every encoder's own way.
    soft(16).save(path("soft16.png"))
    soft(32).save(path("soft32.png"))
    soft16, soft32 = path("soft16.png"), path("soft32.png")
    run(ICOTOOL, "-c", "-o", path("icotool_soft.ico"), "-b", "32", soft16, "-b", "32", soft32)
    run(ICOTOOL, "-c", "-o", path("icotool_softpng.ico"), "-r", soft32)
    run(CONVERT, soft16, soft32, path("magick_soft.ico"))
    Image.open(soft32).save(path("pillow_softpng.ico"), sizes=[(16, 16), (32, 32)])
    Image.open(soft32).save(path("pillow_soft32.ico"), bitmap_format="bmp", sizes=[(32, 32)])


if __name__ == "__main__":
    main()
