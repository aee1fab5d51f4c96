// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/IconWriter.h"

#include "raster/Alpha.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>

namespace {

// Four bytes per mask row whatever the width: enough for 32 pixels, and the
// row stride the format asks for at 16 as well.
constexpr std::size_t kMaskRowBytes = 4;

using IconLayout::BitmapHeader;
using IconLayout::Directory;
using IconLayout::DirectoryEntry;
using IconLayout::Put;

constexpr bool IsSupportedIconSize(int iconSize) {
    return iconSize == 16 || iconSize == 32;
}

constexpr bool IsSupportedBitCount(int bitCount) {
    return bitCount == 24 || bitCount == 32;
}

std::size_t ColorPlaneBytes(const IconImage& image) {
    return static_cast<std::size_t>(image.BitCount) * static_cast<std::size_t>(image.Width) *
           static_cast<std::size_t>(image.Height) / 8;
}

std::size_t MaskPlaneBytes(const IconImage& image) {
    return static_cast<std::size_t>(image.Height) * kMaskRowBytes;
}

}  // namespace

IconPlanes BuildIconPlanes(const TRaster& surface, int iconSize, bool useTransparency,
                           TColor backColor, int bitCount) {
    assert(IsSupportedIconSize(iconSize));
    assert(IsSupportedBitCount(bitCount));
    assert(surface.Width() >= iconSize && surface.Height() >= iconSize);

    const auto size = static_cast<std::size_t>(iconSize);
    const auto pixelBytes = static_cast<std::size_t>(bitCount / 8);
    const std::size_t colorRowBytes = size * pixelBytes;
    IconPlanes planes;
    planes.BitCount = bitCount;
    planes.ColorBits.assign(size * colorRowBytes, 0);
    planes.MaskBits.assign(size * kMaskRowBytes, 0);

    for (std::size_t y = 0; y < size; ++y) {
        const TColor* pixels = surface.Row(static_cast<int>(y));
        const std::size_t storedRow = size - 1 - y;  // bottom row first
        std::uint8_t* color = planes.ColorBits.data() + storedRow * colorRowBytes;
        std::uint8_t* mask = planes.MaskBits.data() + storedRow * kMaskRowBytes;
        for (std::size_t x = 0; x < size; ++x) {
            // Without transparency the file holds what the views show.
            const TColor pixel =
                useTransparency ? pixels[x] : ShownColour(pixels[x], backColor, pixelBytes == 4);
            const bool hole = AlphaOf(pixel) < 128;
            if (hole) mask[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            std::uint8_t* stored = color + x * pixelBytes;
            if (pixelBytes == 4) {
                // Colour and alpha exactly; the mask serves readers that ignore alpha.
                stored[3] = AlphaOf(pixel);
            } else if (hole) {
                // The colour stays black: readers that honour the mask show the
                // background, and the rest show black rather than a stray colour.
                continue;
            }
            stored[0] = GetBValue(pixel);
            stored[1] = GetGValue(pixel);
            stored[2] = GetRValue(pixel);
        }
    }
    return planes;
}

IconImage MakeIconImage(const IconPlanes& planes, int iconSize) {
    assert(IsSupportedIconSize(iconSize));
    IconImage image{};
    image.Width = iconSize;
    image.Height = iconSize;
    image.Planes = 1;
    image.BitCount = static_cast<std::uint8_t>(planes.BitCount);
    image.MaskBits = planes.MaskBits.data();
    image.ColorBits = planes.ColorBits.data();
    assert(planes.ColorBits.size() == ColorPlaneBytes(image));
    assert(planes.MaskBits.size() == MaskPlaneBytes(image));
    return image;
}

IconFileEntry MakeIconEntry(const IconImage& image) {
    assert(image.Width > 0 && image.Width <= 255 && image.Height > 0 && image.Height <= 255);
    const auto width = static_cast<std::uint32_t>(image.Width);
    const auto height = static_cast<std::uint32_t>(image.Height);
    const std::size_t colorBytes = ColorPlaneBytes(image);
    const std::size_t maskBytes = MaskPlaneBytes(image);

    IconFileEntry entry;
    // Colour count 0: the image has no palette. Planes and bit count stay 0
    // here: readers take them from the bitmap header, the only place that
    // carries them.
    Put(entry.Directory, DirectoryEntry::Width, width);
    Put(entry.Directory, DirectoryEntry::Height, height);

    // Uncompressed, no palette; the image size, resolutions and important
    // colours 0, as readers ignore them.
    entry.Image.assign(BitmapHeader::Bytes, 0);
    Put(entry.Image, BitmapHeader::HeaderBytes, BitmapHeader::Bytes);
    Put(entry.Image, BitmapHeader::Width, width);
    Put(entry.Image, BitmapHeader::Height, 2 * height);
    Put(entry.Image, BitmapHeader::Planes, image.Planes);
    Put(entry.Image, BitmapHeader::BitCount, image.BitCount);
    entry.Image.reserve(BitmapHeader::Bytes + colorBytes + maskBytes);
    entry.Image.insert(entry.Image.end(), image.ColorBits, image.ColorBits + colorBytes);
    entry.Image.insert(entry.Image.end(), image.MaskBits, image.MaskBits + maskBytes);
    return entry;
}

std::vector<std::uint8_t> ComposeIconFile(std::uint16_t type,
                                          std::span<const IconFileEntry> entries) {
    std::size_t offset = IconLayout::DirectoryEntryAt(entries.size());
    std::size_t total = offset;
    for (const IconFileEntry& entry : entries) total += entry.Image.size();

    std::vector<std::uint8_t> out(offset);
    out.reserve(total);
    const std::span<std::uint8_t> directory(out);
    Put(directory, Directory::Type, type);
    Put(directory, Directory::Count, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IconFileEntry& entry = entries[i];
        const auto stored =
            directory.subspan(IconLayout::DirectoryEntryAt(i), DirectoryEntry::Bytes);
        std::copy(entry.Directory.begin(), entry.Directory.end(), stored.begin());
        Put(stored, DirectoryEntry::ImageBytes, static_cast<std::uint32_t>(entry.Image.size()));
        Put(stored, DirectoryEntry::ImageAt, static_cast<std::uint32_t>(offset));
        offset += entry.Image.size();
    }
    for (const IconFileEntry& entry : entries)
        out.insert(out.end(), entry.Image.begin(), entry.Image.end());
    return out;
}

std::vector<std::uint8_t> EncodeIconFile(const IconImage& image) {
    const IconFileEntry entry = MakeIconEntry(image);
    return ComposeIconFile(kIconFileType, std::span(&entry, 1));
}
