#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes small files that ask for much work, into FOLDER.

usage: hostile_make_files.py FOLDER

Each is a few megabytes at most and stands for what a crafted file can do:
  shared2000.ico   2 000 entries sharing one 256 x 256 32-bit bitmap
  shared65535.ico  65 535 entries sharing one 256 x 256 PNG
  failing20.ico    2 000 entries of 32 x 32 over 20 PNGs, each a few rows short
  trailing.ico     one 32 x 32 PNG entry whose image data go on with 2 GiB of
                   compressed zeros after the last row (about 2 MB)
  trailing.png     the same PNG alone, for import and paste
  opened2000.ico   a 32 x 32 bitmap, which Open shows, then shared2000.ico's entries
  opened65535.ico  a 32 x 32 bitmap, then 65 534 entries sharing one 256 x 256 PNG
"""

import os
import struct
import sys
import zlib

TRAILING_ZEROS = 2 << 30


def chunk(kind, body):
    crc = zlib.crc32(kind + body)
    return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", crc)


def png(width, height, compressed):
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", compressed) +
            chunk(b"IEND", b""))


def rows(width, height, shade):
    row = bytes([0]) + bytes([shade, 0x40, 0x80, 0xFF]) * width
    return row * height


def icon(images, entries):
    """entries: (image index, directory width) for each directory entry."""
    directory_end = 6 + 16 * len(entries)
    offsets = []
    at = directory_end
    for image in images:
        offsets.append(at)
        at += len(image)
    out = bytearray(struct.pack("<HHH", 0, 1, len(entries)))
    for image, edge in entries:
        out += struct.pack("<BBBBHHII", edge & 0xFF, edge & 0xFF, 0, 0, 1, 32,
                           len(images[image]), offsets[image])
    for image in images:
        out += image
    return bytes(out)


def bitmap(edge, shade):
    header = struct.pack("<IiiHHIIiiII", 40, edge, 2 * edge, 1, 32, 0, 0, 0, 0, 0, 0)
    colour = bytes([0x80, 0x40, shade, 0xFF]) * (edge * edge)
    mask = bytes(((edge + 31) // 32) * 4 * edge)
    return header + colour + mask


def with_trailing_zeros(raw, zeros):
    """A zlib stream of raw and then zeros zero bytes, made without deflating
    them all: a run-length stream repeats one bit pattern for a run of zeros,
    so the middle of that pattern is copied until the run is long enough."""
    sample = 8 << 20
    packer = zlib.compressobj(9, zlib.DEFLATED, 15, 9, zlib.Z_RLE)
    stream = packer.compress(raw + bytes(sample)) + packer.flush()
    best = (0, 0, 0)  # length, start, period
    for period in range(1, 17):
        start = None
        for i in range(len(stream) - period):
            if stream[i] == stream[i + period]:
                if start is None:
                    start = i
                if i - start > best[0]:
                    best = (i - start, start, period)
            else:
                start = None
    length, start, period = best
    # Each period holds a whole number of the (length 258, distance 1) pairs.
    run = stream[start + length // 2:start + length // 2 + period]
    # Without its checksum, which the copies make wrong.
    per_run = zlib.decompressobj().decompress(stream[:start + length // 2] + run * 64 +
                                              stream[start + length // 2:-4])
    grown = (len(per_run) - len(raw) - sample) // 64
    copies = max(0, (zeros - sample) // grown)
    middle = start + length // 2
    return stream[:middle] + run * copies + stream[middle:]


def trailing_png():
    return png(32, 32, with_trailing_zeros(rows(32, 32, 0x50), TRAILING_ZEROS))


def write_trailing_png(path):
    with open(path, "wb") as out:
        out.write(trailing_png())


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)

    def put(name, data):
        with open(os.path.join(folder, name), "wb") as out:
            out.write(data)

    put("shared2000.ico", icon([bitmap(256, 0x20)], [(0, 256)] * 2000))

    big = png(256, 256, zlib.compress(rows(256, 256, 0x30), 9))
    put("shared65535.ico", icon([big], [(0, 256)] * 65535))

    # Each PNG holds 28 of its 32 rows: libpng inflates them all, then finds
    # the image data ending early.
    failing = [png(32, 32, zlib.compress(rows(32, 28, shade), 9)) for shade in range(20)]
    put("failing20.ico", icon(failing, [(i % 20, 32) for i in range(2000)]))

    small = bitmap(32, 0x60)
    put("opened2000.ico", icon([small, bitmap(256, 0x20)], [(0, 32)] + [(1, 256)] * 2000))
    put("opened65535.ico", icon([small, big], [(0, 32)] + [(1, 256)] * 65534))

    trailing = trailing_png()
    put("trailing.ico", icon([trailing], [(0, 32)]))
    put("trailing.png", trailing)


if __name__ == "__main__":
    main()
