// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <vector>

#include "iconfile/IconLayout.h"
#include "raster/Colour.h"
#include "raster/Exchange.h"
#include "raster/Raster.h"

// The one image of an icon file as it is handed to the encoder. The two
// pointers are borrowed: they must outlive the call that reads them.
struct IconImage {
    std::int32_t Width;
    std::int32_t Height;
    std::uint8_t Planes;
    std::uint8_t BitCount;
    const std::uint8_t* MaskBits;
    const std::uint8_t* ColorBits;
};

// The two planes of an icon image, each stored bottom row first: colour rows
// of 3 bytes (blue, green, red) per pixel, or 4 with alpha after them, mask
// rows of one bit per pixel, most significant bit first, 1 = transparent;
// every row padded to a multiple of 4 bytes.
struct IconPlanes {
    int BitCount = 24;  // 24, or 32 with an alpha byte per pixel
    std::vector<std::uint8_t> ColorBits;
    std::vector<std::uint8_t> MaskBits;
};

// Builds the planes from the top-left iconSize square of the surface (iconSize
// from 1 to 256 and the surface at least that large); nothing outside the square
// is read. With useTransparency on, each pixel's own alpha decides: at 24 bits
// a pixel of alpha below 128 is marked transparent in the mask and stored
// black in the colour plane; at 32 bits every pixel keeps its colour and alpha
// and the mask marks those below 128. With it off, every pixel is stored
// opaque as the views show it (ShownColour: at 32 bits over backColor).
IconPlanes BuildIconPlanes(const TRaster& surface, int iconSize, bool useTransparency,
                           TColor backColor, int bitCount = 24);

// The planes of a picture of any size up to 256 × 256: a pixel with alpha
// below 128 is transparent in the mask. At 24 bits a transparent pixel is
// stored black and every other with its colour; at 32 bits every pixel keeps
// its colour and alpha.
IconPlanes BuildPicturePlanes(const TRgbaPicture& picture, int bitCount);

// The record that describes planes built for an icon of iconSize, or for a
// picture of width × height; it points into planes, which must outlive it.
IconImage MakeIconImage(const IconPlanes& planes, int iconSize);
IconImage MakeIconImage(const IconPlanes& planes, int width, int height);

// One picture of an icon or cursor file: its directory entry up to where the
// image lies, as stored (IconLayout::DirectoryEntry: width, height, colour
// count, reserved, then planes and bit count for an icon, the hot spot for a
// cursor), and the bytes of its image (a bitmap with its header, or a PNG
// stream).
struct IconFileEntry {
    std::array<std::uint8_t, IconLayout::DirectoryEntry::DescriptionBytes> Directory{};
    std::vector<std::uint8_t> Image;
};

// An entry whose image bytes are borrowed, as a kept entry's are from the
// file being written over: they must outlive the call that reads them.
struct IconEntryView {
    std::array<std::uint8_t, IconLayout::DirectoryEntry::DescriptionBytes> Directory{};
    std::span<const std::uint8_t> Image;
};

// Raised when the images would end past what the directory's 32-bit offsets
// reach; what() is the Russian reason, lower case, without a full stop.
class EIconFileTooLarge : public std::runtime_error {
  public:
    EIconFileTooLarge();
};

using IconLayout::kCursorFileType;
using IconLayout::kIconFileType;

// The entry for image: the bitmap header and both planes, with planes and bit
// count left 0 in the directory, where readers do not look for them.
IconFileEntry MakeIconEntry(const IconImage& image);

// The entry for a picture of width × height stored as the PNG stream png.
IconFileEntry MakePngIconEntry(std::vector<std::uint8_t> png, int width, int height);

// A file of the type holding the entries in their order, each image stored
// after the directory in the same order; sizes and offsets are computed here.
// Throws EIconFileTooLarge, having copied nothing, past 4 GiB.
std::vector<std::uint8_t> ComposeIconFile(std::uint16_t type,
                                          std::span<const IconFileEntry> entries);

// As above, but an entry whose sharesImageOf is set points at the image of
// that earlier entry, and its own is not stored again. Throws as above.
std::vector<std::uint8_t> ComposeIconFile(
    std::uint16_t type, std::span<const IconFileEntry> entries,
    std::span<const std::optional<std::size_t>> sharesImageOf);

// The same for borrowed images, where entries whose bytes overlap in memory
// (a file's entries pointing at one image, or into each other's) keep
// sharing them: each run of overlapping bytes is stored once, where its
// first entry comes, so the file is never larger than the distinct bytes.
std::vector<std::uint8_t> ComposeIconFileSharing(std::uint16_t type,
                                                 std::span<const IconEntryView> entries);

// The bytes of a single-image icon file holding image: 3262 for a 32 × 32
// 24-bit image, 894 for a 16 × 16 one.
std::vector<std::uint8_t> EncodeIconFile(const IconImage& image);
