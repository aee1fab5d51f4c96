#pragma once

#include <cstdint>
#include <vector>

#include "raster/Colour.h"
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

// The two planes of a 24-bit icon image, each stored bottom row first:
// colour rows of 3 bytes (blue, green, red) per pixel, mask rows of 4 bytes,
// most significant bit first, 1 = transparent.
struct IconPlanes {
    std::vector<std::uint8_t> ColorBits;
    std::vector<std::uint8_t> MaskBits;
};

// Builds the planes from the top-left iconSize square of the surface (iconSize
// is 16 or 32 and the surface at least that large); nothing outside the square
// is read. With useTransparency on, every pixel equal to backColor is marked
// transparent in the mask and stored black in the colour plane.
IconPlanes BuildIconPlanes(const TRaster& surface, int iconSize, bool useTransparency,
                           TColor backColor);

// The record that describes planes built for an icon of iconSize; it points
// into planes, which must outlive it.
IconImage MakeIconImage(const IconPlanes& planes, int iconSize);

// The bytes of a single-image icon file holding image: 3262 for a 32 × 32
// 24-bit image, 894 for a 16 × 16 one.
std::vector<std::uint8_t> EncodeIconFile(const IconImage& image);
