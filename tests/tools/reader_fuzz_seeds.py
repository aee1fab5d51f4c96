#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes the tiny hand-built icons of tests/fuzz/seeds/ (run once, output committed).

Usage: reader_fuzz_seeds.py OUTDIR

Each file reaches a different path of the reader: every bitmap depth, the
longer headers, bit-field masks, a mask-less 32-bit entry, a cursor, PNG
entries and a file with several entries.
"""

import os
import struct
import sys
import zlib


def bitmap(width, height, depth, rows, palette=(), header=40, compression=0,
           masks=(), colors_used=0, mask=True):
    """rows: raw colour-plane rows, bottom first, already padded."""
    out = struct.pack("<IiiHHIIiiII", header, width, height * 2, 1, depth, compression,
                      0, 0, 0, colors_used, 0)
    if header > 40:
        out += struct.pack("<%dI" % len(masks), *masks)
        out += b"\0" * (header - len(out))
    else:
        out += struct.pack("<%dI" % len(masks), *masks)
    for r, g, b in palette:
        out += bytes((b, g, r, 0))
    out += b"".join(rows)
    if mask:
        stride = (width + 31) // 32 * 4
        out += bytes([0x80]) + b"\0" * (stride - 1)
        out += b"\0" * stride * (height - 1)
    return out


def png(width, height, color_type, rows, extra=()):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\0" + row for row in rows)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, color_type, 0, 0, 0))
    for kind, body in extra:
        out += chunk(kind, body)
    return out + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def icon(entries, kind=1):
    out = struct.pack("<HHH", 0, kind, len(entries))
    offset = 6 + 16 * len(entries)
    body = b""
    for data in entries:
        out += struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
        body += data
    return out + body


SEEDS = {
    "bmp1.ico": icon([bitmap(2, 2, 1, [b"\x80\0\0\0", b"\x40\0\0\0"], [(255, 0, 0), (0, 0, 255)])]),
    "bmp4.ico": icon([bitmap(3, 2, 4, [b"\x01\x20\0\0", b"\xfe\xd0\0\0"], [(i, 255 - i, 7) for i in range(16)])]),
    "bmp8_short_palette.ico": icon([bitmap(3, 1, 8, [b"\0\1\5\0"], [(1, 2, 3), (4, 5, 6)], colors_used=2)]),
    "bmp16_565.ico": icon([bitmap(2, 1, 16, [b"\x00\xf8\xe0\x07"], compression=3, masks=(0xF800, 0x07E0, 0x001F))]),
    "bmp24_v4.ico": icon([bitmap(1, 2, 24, [b"\1\2\3\0", b"\4\5\6\0"], header=108)]),
    "bmp32_no_mask.ico": icon([bitmap(2, 1, 32, [b"\1\2\3\xff\4\5\6\x80"], mask=False)]),
    "bmp32_v5_bitfields.ico": icon([bitmap(1, 1, 32, [b"\1\2\3\0"], header=124, compression=3,
                                           masks=(0xFF0000, 0xFF00, 0xFF))]),
    "cursor.cur": icon([bitmap(1, 1, 24, [b"\1\2\3\0"])], kind=2),
    "png_rgba.ico": icon([png(2, 1, 6, [b"\xff\0\0\xff\0\xff\0\x80"], [(b"tEXt", b"Comment\0x")])]),
    "png_palette.ico": icon([png(2, 1, 3, [b"\0\1"], [(b"PLTE", b"\1\2\3\4\5\6"), (b"tRNS", b"\x80")])]),
    "several.ico": icon([bitmap(1, 1, 24, [b"\1\2\3\0"]), png(1, 1, 2, [b"\x07\x08\x09"]),
                         bitmap(2, 2, 1, [b"\x80\0\0\0", b"\x40\0\0\0"], [(0, 0, 0), (255, 255, 255)])]),
    "empty.ico": icon([]),
}


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: reader_fuzz_seeds.py OUTDIR")
    os.makedirs(sys.argv[1], exist_ok=True)
    for name, data in SEEDS.items():
        with open(os.path.join(sys.argv[1], name), "wb") as f:
            f.write(data)


if __name__ == "__main__":
    main()
