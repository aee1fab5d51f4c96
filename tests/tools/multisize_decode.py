#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Decodes every image of an icon file with an independent decoder and prints
them, smallest first, in writer_decode.py's picture format (each picture
starting with its "WxH" line).

usage: multisize_decode.py pillow|imagemagick|icotool|gdk-pixbuf FILE

Pillow, ImageMagick and icotool give every image of the file; gdk-pixbuf's
loader gives only the one it picks for display. A missing decoder is an error
(exit 2), never a silent pass.
"""

import glob
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
# The picture format and the checks are writer_decode.py's.
from writer_decode import CONVERT, ICOTOOL, fail, load_pillow, print_picture, require, run  # noqa: E402


def pillow_images(path):
    Image = load_pillow()
    icon = Image.open(path)
    if icon.format != "ICO":
        fail(f"Pillow reads {path} as {icon.format}, not ICO")
    return [icon.ico.getimage(size).convert("RGBA") for size in icon.ico.sizes()]


def extracted(folder):
    Image = load_pillow()
    images = []
    for png in glob.glob(os.path.join(folder, "*.png")):
        image = Image.open(png)
        image.load()
        images.append(image.convert("RGBA"))
    return images


def imagemagick_images(path):
    require(CONVERT, "imagemagick")
    with tempfile.TemporaryDirectory() as folder:
        run([CONVERT, "ico:" + path, "png32:" + os.path.join(folder, "image-%d.png")])
        return extracted(folder)


def icotool_images(path):
    require(ICOTOOL, "icoutils")
    with tempfile.TemporaryDirectory() as folder:
        run([ICOTOOL, "--extract", "--output=" + folder, path])
        return extracted(folder)


def gdk_pixbuf_images(path):
    try:
        import gi
        gi.require_version("GdkPixbuf", "2.0")
        from gi.repository import GdkPixbuf
    except (ImportError, ValueError):
        fail("gdk-pixbuf for Python is missing (Debian packages python3-gi and "
             "gir1.2-gdkpixbuf-2.0; scripts/setup.sh installs them)")
    from gi.repository import GLib
    try:
        pixbuf = GdkPixbuf.Pixbuf.new_from_file(path)
    except GLib.Error as error:
        print("gdk-pixbuf: " + error.message, file=sys.stderr)
        sys.exit(1)
    if pixbuf.get_colorspace() != GdkPixbuf.Colorspace.RGB or pixbuf.get_bits_per_sample() != 8:
        fail("gdk-pixbuf gave an unexpected pixel layout")
    Image = load_pillow()
    mode = "RGBA" if pixbuf.get_has_alpha() else "RGB"
    image = Image.frombuffer(mode, (pixbuf.get_width(), pixbuf.get_height()),
                             pixbuf.get_pixels(), "raw", mode, pixbuf.get_rowstride(), 1)
    return [image.convert("RGBA")]


def main():
    if len(sys.argv) != 3:
        fail(__doc__.strip().splitlines()[4])
    decoder, path = sys.argv[1], sys.argv[2]
    decoders = {"pillow": pillow_images, "imagemagick": imagemagick_images,
                "icotool": icotool_images, "gdk-pixbuf": gdk_pixbuf_images}
    if decoder not in decoders:
        fail(f"unknown decoder {decoder!r}")
    for image in sorted(decoders[decoder](path), key=lambda image: image.size):
        print_picture(image)


if __name__ == "__main__":
    main()
