// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the 32 × 32 picture of a four-entry icon (16, 32, 48 as 32-bit
// bitmaps, 256 as PNG) from bytes in memory: the program's reader against Qt's
// own ico reader. Both read the directory and decode the one entry each time;
// the file's reading from disk is left out.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <vector>

#include "iconfile/IconReader.h"

namespace {

void AppendU16(QByteArray& out, std::uint32_t v) {
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>((v >> 8) & 0xFF));
}

void AppendU32(QByteArray& out, std::uint32_t v) {
    AppendU16(out, v & 0xFFFF);
    AppendU16(out, v >> 16);
}

// A 32-bit entry with a gradient, some translucency and an AND mask.
QByteArray BitmapEntry(int side) {
    QByteArray out;
    for (const std::uint32_t field : {40u, std::uint32_t(side), std::uint32_t(side * 2)})
        AppendU32(out, field);
    AppendU16(out, 1);
    AppendU16(out, 32);
    for (int i = 0; i < 6; ++i) AppendU32(out, 0);
    for (int y = side - 1; y >= 0; --y)
        for (int x = 0; x < side; ++x) {
            out.append(static_cast<char>(x * 255 / side));
            out.append(static_cast<char>(y * 255 / side));
            out.append(static_cast<char>(128));
            out.append(static_cast<char>(x < side / 2 ? 255 : 128));
        }
    const int maskStride = (side + 31) / 32 * 4;
    out.append(QByteArray(maskStride * side, '\0'));
    return out;
}

QByteArray PngEntry(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, qRgba(x, y, 128, (x + y) & 0xFF));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return png;
}

QByteArray FourEntryIcon() {
    const std::vector<QByteArray> entries = {BitmapEntry(16), BitmapEntry(32), BitmapEntry(48),
                                             PngEntry(256)};
    const int sides[] = {16, 32, 48, 0};
    QByteArray out;
    AppendU16(out, 0);
    AppendU16(out, 1);
    AppendU16(out, static_cast<std::uint32_t>(entries.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        out.append(static_cast<char>(sides[i]));
        out.append(static_cast<char>(sides[i]));
        AppendU16(out, 0);
        AppendU16(out, 1);
        AppendU16(out, 32);
        AppendU32(out, static_cast<std::uint32_t>(entries[i].size()));
        AppendU32(out, offset);
        offset += static_cast<std::uint32_t>(entries[i].size());
    }
    for (const QByteArray& e : entries) out.append(e);
    return out;
}

const QByteArray& IconBytes() {
    static const QByteArray bytes = FourEntryIcon();
    return bytes;
}

void TessoraReadIcon(benchmark::State& state) {
    const QByteArray& bytes = IconBytes();
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size()));
    for (auto _ : state) {
        IconReadResult result = ReadIcon(file);
        benchmark::DoNotOptimize(result.Picture.Colors.data());
        if (result.Picture.Width != 32) state.SkipWithError("wrong entry");
    }
}
BENCHMARK(TessoraReadIcon);

// The buffer and the reader (with its plugin looked up) are made once; each
// pass rewinds the buffer and reads the entry again.
void QtImageReader(benchmark::State& state) {
    QByteArray bytes = IconBytes();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "ico");
    for (auto _ : state) {
        buffer.seek(0);
        reader.jumpToImage(1);
        const QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
        if (image.width() != 32) state.SkipWithError("wrong entry");
    }
}
BENCHMARK(QtImageReader);

}  // namespace
