// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "raster/Colour.h"

// An icon as the platform draws it: an AND mask and an XOR colour image, or
// colours with straight (not premultiplied) alpha. Rows are top row first.
struct TIconPicture {
    int Width = 0;
    int Height = 0;
    std::vector<TColor> Colors;       // Width × Height, the XOR image
    std::vector<std::uint8_t> Mask;   // Width × Height, 1 = keep the target
    std::vector<std::uint8_t> Alpha;  // empty, or Width × Height, 0..255
    int BitDepth = 0;                 // depth of the stored image, for choosing among entries

    bool IsEmpty() const { return Width <= 0 || Height <= 0; }
    bool HasAlpha() const { return !Alpha.empty(); }
};
