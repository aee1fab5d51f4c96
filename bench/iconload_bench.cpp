// SPDX-License-Identifier: GPL-3.0-or-later
// Opening the 32 × 32 picture of a four-entry icon (16, 32, 48 as 32-bit
// bitmaps, 256 as PNG) from bytes in memory: the program's reader against Qt's
// own ico reader. Both read the directory and decode the one entry each time;
// the file's reading from disk is left out. The 256 PNG entry alone, too.

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <cstdint>
#include <utility>
#include <vector>

#include "iconfile/IconLayout.h"
#include "iconfile/IconReader.h"
#include "iconfile/IconWriter.h"

namespace {

using IconLayout::BitmapHeader;
using IconLayout::DirectoryEntry;
using IconLayout::Put;

// A 32-bit entry with a gradient, some translucency and an AND mask.
std::vector<std::uint8_t> BitmapEntry(int side) {
    std::vector<std::uint8_t> out(BitmapHeader::Bytes, 0);
    Put(out, BitmapHeader::HeaderBytes, BitmapHeader::Bytes);
    Put(out, BitmapHeader::Width, static_cast<std::uint32_t>(side));
    Put(out, BitmapHeader::Height, static_cast<std::uint32_t>(side * 2));
    Put(out, BitmapHeader::Planes, 1);
    Put(out, BitmapHeader::BitCount, 32);
    for (int y = side - 1; y >= 0; --y)
        for (int x = 0; x < side; ++x) {
            out.push_back(static_cast<std::uint8_t>(x * 255 / side));
            out.push_back(static_cast<std::uint8_t>(y * 255 / side));
            out.push_back(128);
            out.push_back(x < side / 2 ? 255 : 128);
        }
    const int maskStride = (side + 31) / 32 * 4;
    out.resize(out.size() + static_cast<std::size_t>(maskStride * side), 0);
    return out;
}

std::vector<std::uint8_t> PngEntry(int side) {
    QImage image(side, side, QImage::Format_ARGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) image.setPixel(x, y, qRgba(x, y, 128, (x + y) & 0xFF));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "png");
    return {png.begin(), png.end()};
}

QByteArray FourEntryIcon() {
    const int sides[] = {16, 32, 48, 256};
    std::vector<IconFileEntry> entries;
    for (const int side : sides) {
        IconFileEntry entry;
        entry.Image = side == 256 ? PngEntry(side) : BitmapEntry(side);
        Put(entry.Directory, DirectoryEntry::Width, side == 256 ? 0 : side);
        Put(entry.Directory, DirectoryEntry::Height, side == 256 ? 0 : side);
        Put(entry.Directory, DirectoryEntry::Planes, 1);
        Put(entry.Directory, DirectoryEntry::BitCount, 32);
        entries.push_back(std::move(entry));
    }
    const std::vector<std::uint8_t> file = ComposeIconFile(kIconFileType, entries);
    return {reinterpret_cast<const char*>(file.data()), static_cast<qsizetype>(file.size())};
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

// The 256 × 256 PNG entry of the same icon, decoded to colours and alpha.
void TessoraRead256PngEntry(benchmark::State& state) {
    const QByteArray& bytes = IconBytes();
    const std::span<const std::uint8_t> file(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size()));
    for (auto _ : state) {
        IconReadResult result = ReadIconEntry(file, 3);
        benchmark::DoNotOptimize(result.Picture.Colors.data());
        if (result.Picture.Width != 256) state.SkipWithError("wrong entry");
    }
}
BENCHMARK(TessoraRead256PngEntry);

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
