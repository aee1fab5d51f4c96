// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/IconWriter.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>

#include "raster/Alpha.h"

namespace {

// Every row of either plane is padded to a multiple of four bytes.
constexpr std::size_t RowBytes(int width, int bitCount) {
    // Rounds the row's bits up to whole 32-bit words, then turns words into bytes: 32 pixels at 24
    // bits give (768 + 31) / 32 * 4 = 96 bytes, and 16 mask pixels give (16 + 31) / 32 * 4 = 4.
    return (static_cast<std::size_t>(width) * static_cast<std::size_t>(bitCount) + 31) / 32 * 4;
}

using IconLayout::BitmapHeader;
using IconLayout::Directory;
using IconLayout::DirectoryEntry;
using IconLayout::Put;

// The upper limit is what a directory byte can express, with 256 written as 0.
constexpr bool IsSupportedIconSize(int iconSize) {
    return iconSize >= 1 && iconSize <= 256;
}

// With only these two depths, bitCount / 8 is exactly 3 or 4, which the pixel loops rely on for
// their step and for telling whether alpha is stored.
constexpr bool IsSupportedBitCount(int bitCount) {
    return bitCount == 24 || bitCount == 32;
}

// IconImage carries bare pointers without lengths, so this is the number of bytes that will be
// read through ColorBits.
std::size_t ColorPlaneBytes(const IconImage& image) {
    return RowBytes(image.Width, image.BitCount) * static_cast<std::size_t>(image.Height);
}

// For 16 × 16 this is 4 × 16 = 64 bytes, half of each row being padding.
std::size_t MaskPlaneBytes(const IconImage& image) {
    return RowBytes(image.Width, 1) * static_cast<std::size_t>(image.Height);
}

}  // namespace

IconPlanes BuildIconPlanes(const TRaster& surface, int iconSize, bool useTransparency,
                           TColor backColor, int bitCount) {
    assert(IsSupportedIconSize(iconSize));
    assert(IsSupportedBitCount(bitCount));
    assert(surface.Width() >= iconSize && surface.Height() >= iconSize);

    const auto size = static_cast<std::size_t>(iconSize);
    const auto pixelBytes = static_cast<std::size_t>(bitCount / 8);
    const std::size_t colorRowBytes = RowBytes(iconSize, bitCount);
    const std::size_t maskRowBytes = RowBytes(iconSize, 1);
    IconPlanes planes;
    planes.BitCount = bitCount;
    // The zero fill is part of the result: the loop never writes row padding, the mask bits of
    // opaque pixels or the colour of transparent 24-bit pixels, so all of these stay 0 from here.
    planes.ColorBits.assign(size * colorRowBytes, 0);
    planes.MaskBits.assign(size * maskRowBytes, 0);

    for (std::size_t y = 0; y < size; ++y) {
        const TColor* pixels = surface.Row(static_cast<int>(y));
        const std::size_t storedRow = size - 1 - y;  // bottom row first
        std::uint8_t* color = planes.ColorBits.data() + storedRow * colorRowBytes;
        std::uint8_t* mask = planes.MaskBits.data() + storedRow * maskRowBytes;
        for (std::size_t x = 0; x < size; ++x) {
            // Without transparency the file holds what the views show.
            const TColor pixel = SavedPixel(pixels[x], useTransparency, backColor, pixelBytes == 4);
            // Judged on the pixel as it will be saved, not on the surface's own, so mask and
            // colour plane agree when transparency is off.
            const bool hole = !IsOpaque(MaskAlpha(pixel));
            // Pixel 10 sets 0x80 >> 2 = 0x20 in byte 1 of the row. The bit is ORed in because
            // eight pixels share the byte.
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
            // Reached for every pixel at 32 bits, but at 24 bits only for opaque ones.
            stored[0] = GetBValue(pixel);
            stored[1] = GetGValue(pixel);
            stored[2] = GetRValue(pixel);
        }
    }
    return planes;
}

// Works like BuildIconPlanes, but takes each pixel as the picture holds it, with no background
// colour applied, and allows width and height to differ.
IconPlanes BuildPicturePlanes(const TRgbaPicture& picture, int bitCount) {
    assert(IsSupportedBitCount(bitCount));
    assert(picture.Width > 0 && picture.Width <= 256 && picture.Height > 0 &&
           picture.Height <= 256);
    const auto width = static_cast<std::size_t>(picture.Width);
    const auto height = static_cast<std::size_t>(picture.Height);
    const auto pixelBytes = static_cast<std::size_t>(bitCount / 8);
    const std::size_t colorRowBytes = RowBytes(picture.Width, bitCount);
    const std::size_t maskRowBytes = RowBytes(picture.Width, 1);
    IconPlanes planes;
    planes.BitCount = bitCount;
    planes.ColorBits.assign(height * colorRowBytes, 0);
    planes.MaskBits.assign(height * maskRowBytes, 0);
    for (std::size_t y = 0; y < height; ++y) {
        const std::size_t storedRow = height - 1 - y;  // bottom row first
        std::uint8_t* color = planes.ColorBits.data() + storedRow * colorRowBytes;
        std::uint8_t* mask = planes.MaskBits.data() + storedRow * maskRowBytes;
        for (std::size_t x = 0; x < width; ++x) {
            // Picture rows follow each other without padding, top row first, with alpha in the top
            // byte of each word.
            const std::uint32_t pixel = picture.Pixels[y * width + x];
            const auto alpha = static_cast<std::uint8_t>(pixel >> 24);
            // Alpha 127 is transparent and 128 opaque.
            const bool transparent = alpha < 128;
            // Set before the 24-bit skip below, so the mask is complete at both depths.
            if (transparent) mask[x / 8] |= static_cast<std::uint8_t>(0x80u >> (x % 8));
            // Without alpha a transparent pixel is black, as the mask needs it
            // to show the background rather than invert it.
            if (transparent && pixelBytes == 3) continue;
            std::uint8_t* stored = color + x * pixelBytes;
            stored[0] = GetBValue(pixel);
            stored[1] = GetGValue(pixel);
            stored[2] = GetRValue(pixel);
            if (pixelBytes == 4) stored[3] = alpha;
        }
    }
    return planes;
}

IconImage MakeIconImage(const IconPlanes& planes, int iconSize) {
    assert(IsSupportedIconSize(iconSize));
    return MakeIconImage(planes, iconSize, iconSize);
}

// Copies no pixels. The size passed in must be the one the planes were built for, since planes
// themselves do not record it.
IconImage MakeIconImage(const IconPlanes& planes, int width, int height) {
    IconImage image{};
    image.Width = width;
    image.Height = height;
    image.Planes = 1;
    image.BitCount = static_cast<std::uint8_t>(planes.BitCount);
    image.MaskBits = planes.MaskBits.data();
    image.ColorBits = planes.ColorBits.data();
    // Later reads through the bare pointers take their length from width, height and bit count, so
    // a size that disagrees with the planes has to be caught here. A 32 × 32 image at 24 bits
    // needs 3072 colour and 128 mask bytes.
    assert(planes.ColorBits.size() == ColorPlaneBytes(image));
    assert(planes.MaskBits.size() == MaskPlaneBytes(image));
    return image;
}

// Copies both planes into the entry, so the image's pointers need to stay valid only until this
// returns.
IconFileEntry MakeIconEntry(const IconImage& image) {
    assert(image.Width > 0 && image.Width <= 256 && image.Height > 0 && image.Height <= 256);
    const auto width = static_cast<std::uint32_t>(image.Width);
    const auto height = static_cast<std::uint32_t>(image.Height);
    const std::size_t colorBytes = ColorPlaneBytes(image);
    const std::size_t maskBytes = MaskPlaneBytes(image);

    IconFileEntry entry;
    // Colour count 0: the image has no palette. Planes and bit count stay 0
    // here: readers take them from the bitmap header, the only place that
    // carries them. A byte holds 256 as 0.
    Put(entry.Directory, DirectoryEntry::Width, width % 256);
    Put(entry.Directory, DirectoryEntry::Height, height % 256);

    // Uncompressed, no palette; the image size, resolutions and important
    // colours 0, as readers ignore them.
    entry.Image.assign(BitmapHeader::Bytes, 0);
    Put(entry.Image, BitmapHeader::HeaderBytes, BitmapHeader::Bytes);
    Put(entry.Image, BitmapHeader::Width, width);
    // The header's height counts the colour and mask rows together, so a 32-row icon stores 64
    // here while its directory entry says 32.
    Put(entry.Image, BitmapHeader::Height, 2 * height);
    Put(entry.Image, BitmapHeader::Planes, image.Planes);
    Put(entry.Image, BitmapHeader::BitCount, image.BitCount);
    entry.Image.reserve(BitmapHeader::Bytes + colorBytes + maskBytes);
    // Colour must come before mask: nothing in the header says where the mask starts, so readers
    // find it by the size of the colour plane.
    entry.Image.insert(entry.Image.end(), image.ColorBits, image.ColorBits + colorBytes);
    entry.Image.insert(entry.Image.end(), image.MaskBits, image.MaskBits + maskBytes);
    return entry;
}

// The stream is taken over as it is and not compared with width and height, so the caller must
// pass the size the PNG really has.
IconFileEntry MakePngIconEntry(std::vector<std::uint8_t> png, int width, int height) {
    assert(width > 0 && width <= 256 && height > 0 && height <= 256);
    IconFileEntry entry;
    // 256 is cut to the byte's 0. Planes 1 and 32 bits, as the programs that
    // write PNG entries fill them in.
    Put(entry.Directory, DirectoryEntry::Width, static_cast<std::uint32_t>(width));
    Put(entry.Directory, DirectoryEntry::Height, static_cast<std::uint32_t>(height));
    Put(entry.Directory, DirectoryEntry::Planes, 1);
    Put(entry.Directory, DirectoryEntry::BitCount, 32);
    entry.Image = std::move(png);
    return entry;
}

EIconFileTooLarge::EIconFileTooLarge()
    : std::runtime_error("изображения заняли бы больше 4 ГиБ, а столько файл иконки не адресует") {}

std::vector<std::uint8_t> ComposeIconFile(std::uint16_t type,
                                          std::span<const IconFileEntry> entries) {
    return ComposeIconFile(type, entries, {});
}

// Sharing is expressed by giving two views the same bytes; ComposeIconFileSharing then sees the
// overlap and stores them once.
std::vector<std::uint8_t> ComposeIconFile(
    std::uint16_t type, std::span<const IconFileEntry> entries,
    std::span<const std::optional<std::size_t>> sharesImageOf) {
    std::vector<IconEntryView> views(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::size_t owner = i;
        // The list may be shorter than entries, and entries beyond its end keep their own image. A
        // link is followed one step only, so it must name the entry that holds the bytes itself.
        if (i < sharesImageOf.size() && sharesImageOf[i]) {
            assert(*sharesImageOf[i] < i);
            owner = *sharesImageOf[i];
        }
        // The description stays the entry's own even when the image is shared, so two cursors can
        // use one image with different hot spots.
        views[i].Directory = entries[i].Directory;
        views[i].Image = entries[owner].Image;
    }
    return ComposeIconFileSharing(type, views);
}

// Works in three passes: overlapping images are merged into runs in address order, runs get file
// offsets in entry order, then directory and runs are written out.
std::vector<std::uint8_t> ComposeIconFileSharing(std::uint16_t type,
                                                 std::span<const IconEntryView> entries) {
    // Images may lie in unrelated buffers, where comparing pointers with < gives no dependable
    // order, so addresses are compared as integers.
    const auto address = [](const std::uint8_t* p) { return reinterpret_cast<std::uintptr_t>(p); };
    // Runs of bytes that overlap in memory, found over the entries in
    // address order; bytes that only touch are separate objects, not shared.
    struct Run {
        const std::uint8_t* Begin;
        const std::uint8_t* End;
        // The run's offset in the file, meaningful only once Placed is set.
        std::uint64_t At = 0;
        bool Placed = false;
    };
    std::vector<std::size_t> byAddress;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (!entries[i].Image.empty()) byAddress.push_back(i);
    std::sort(byAddress.begin(), byAddress.end(), [&](std::size_t a, std::size_t b) {
        return address(entries[a].Image.data()) < address(entries[b].Image.data());
    });
    std::vector<Run> runs;
    std::vector<std::size_t> runOf(entries.size());
    for (const std::size_t i : byAddress) {
        const std::span<const std::uint8_t> image = entries[i].Image;
        const std::uint8_t* end = image.data() + image.size();
        // Images at addresses 100–200, 150–250 and 250–300 (ends exclusive) make two runs, 100–250
        // and 250–300. An image lying wholly inside the last run leaves its end as it is.
        if (runs.empty() || address(image.data()) >= address(runs.back().End)) {
            runs.push_back({image.data(), end});
        } else if (address(end) > address(runs.back().End)) {
            runs.back().End = end;
        }
        // Because of the sort, an image can only join the latest run. Empty images get no run, and
        // their slot here is not read.
        runOf[i] = runs.size() - 1;
    }

    // Kept in 64 bits so that the total can pass the 32-bit limit and be compared with it below.
    std::uint64_t offset = IconLayout::DirectoryEntryAt(entries.size());
    std::vector<std::size_t> placement;
    std::vector<std::uint64_t> imageAt(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // An empty image lies where the next would start.
        imageAt[i] = offset;
        if (entries[i].Image.empty()) continue;
        Run& run = runs[runOf[i]];
        if (!run.Placed) {
            run.Placed = true;
            run.At = offset;
            // The whole run is reserved at its first entry, even if that entry covers only part of
            // it.
            offset += static_cast<std::uint64_t>(run.End - run.Begin);
            placement.push_back(runOf[i]);
        }
        // An image starting 50 bytes into a run placed at offset 1000 lies at 1050.
        imageAt[i] = run.At + static_cast<std::uint64_t>(entries[i].Image.data() - run.Begin);
    }
    // Checked before the output is allocated. It also ensures that the 32-bit casts of sizes and
    // offsets below lose nothing.
    if (offset > 0xFFFFFFFFu) throw EIconFileTooLarge();

    std::vector<std::uint8_t> out(IconLayout::DirectoryEntryAt(entries.size()));
    // Reserving the final size before the span is taken means no later growth moves the directory
    // bytes it points at.
    out.reserve(static_cast<std::size_t>(offset));
    const std::span<std::uint8_t> directory(out);
    Put(directory, Directory::Type, type);
    Put(directory, Directory::Count, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const IconEntryView& entry = entries[i];
        const auto stored =
            directory.subspan(IconLayout::DirectoryEntryAt(i), DirectoryEntry::Bytes);
        std::copy(entry.Directory.begin(), entry.Directory.end(), stored.begin());
        Put(stored, DirectoryEntry::ImageBytes, static_cast<std::uint32_t>(entry.Image.size()));
        Put(stored, DirectoryEntry::ImageAt, static_cast<std::uint32_t>(imageAt[i]));
    }
    // Must follow the order in which offsets were given out, or the directory would point at the
    // wrong bytes.
    for (const std::size_t r : placement) out.insert(out.end(), runs[r].Begin, runs[r].End);
    return out;
}

std::vector<std::uint8_t> EncodeIconFile(const IconImage& image) {
    const IconFileEntry entry = MakeIconEntry(image);
    return ComposeIconFile(kIconFileType, std::span(&entry, 1));
}
