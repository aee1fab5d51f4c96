#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Decodes an icon file (or, with png, a PNG file) with an independent decoder
and prints its picture.

usage: writer_decode.py pillow|imagemagick|icotool|png FILE
       writer_decode.py icotool-list FILE

The picture is printed as a first line "WxH", then one line per row, top row
first, of space-separated cells: RRGGBB for an opaque pixel, "------" for a
transparent one (whatever colour the decoder leaves under it) and RRGGBB/AA
for anything half transparent. A missing decoder is an error (exit 2), never
a silent pass.
"""

import io
import os
import subprocess
import sys
import tempfile

CONVERT = "/usr/bin/convert"  # Debian's ImageMagick, not a locally built one
ICOTOOL = "/usr/bin/icotool"


def fail(message):
    print("writer_decode.py: " + message, file=sys.stderr)
    sys.exit(2)


def load_pillow():
    try:
        from PIL import Image
    except ImportError:
        fail("Pillow is missing (Debian package python3-pil; scripts/setup.sh installs it)")
    return Image


def require(program, package):
    if not os.access(program, os.X_OK):
        fail(f"{program} is missing (Debian package {package}; scripts/setup.sh installs it)")


def run(command):
    done = subprocess.run(command, capture_output=True)
    if done.returncode != 0:
        fail(f"{' '.join(command)} failed ({done.returncode}): "
             + done.stderr.decode(errors="replace"))
    return done.stdout


def decode_pillow(path):
    image = load_pillow().open(path)
    if image.format != "ICO":
        fail(f"Pillow reads {path} as {image.format}, not ICO")
    return image.convert("RGBA")


def decode_png(path):
    image = load_pillow().open(path)
    if image.format != "PNG" or image.mode != "RGBA":
        fail(f"Pillow reads {path} as {image.format} {image.mode}, not an RGBA PNG")
    return image


def decode_imagemagick(path):
    require(CONVERT, "imagemagick")
    # PNG out keeps the size with the pixels; Pillow's PNG reader is not its ICO one.
    png = run([CONVERT, "ico:" + path, "png32:-"])
    return load_pillow().open(io.BytesIO(png)).convert("RGBA")


def decode_icotool(path):
    require(ICOTOOL, "icoutils")
    with tempfile.TemporaryDirectory() as folder:
        png = os.path.join(folder, "image.png")
        run([ICOTOOL, "--extract", "--index=1", "--output=" + png, path])
        image = load_pillow().open(png)
        image.load()
        return image.convert("RGBA")


def cell(rgba):
    red, green, blue, alpha = rgba
    if alpha == 0:
        return "------"
    colour = f"{red:02X}{green:02X}{blue:02X}"
    return colour if alpha == 255 else f"{colour}/{alpha:02X}"


def print_picture(image):
    width, height = image.size
    print(f"{width}x{height}")
    for y in range(height):
        print(" ".join(cell(image.getpixel((x, y))) for x in range(width)))


def main():
    if len(sys.argv) != 3:
        fail(__doc__.strip().splitlines()[2])
    decoder, path = sys.argv[1], sys.argv[2]
    if decoder == "icotool-list":
        require(ICOTOOL, "icoutils")
        sys.stdout.write(run([ICOTOOL, "--list", path]).decode())
        return
    decoders = {"pillow": decode_pillow, "imagemagick": decode_imagemagick,
                "icotool": decode_icotool, "png": decode_png}
    if decoder not in decoders:
        fail(f"unknown decoder {decoder!r}")
    print_picture(decoders[decoder](path))


if __name__ == "__main__":
    main()
