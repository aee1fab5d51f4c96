// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "raster/Colour.h"

// A picture from or for another program: straight (not premultiplied) alpha, top row
// first, each pixel a colour in the low 24 bits (0x00BBGGRR) and alpha in the top byte.
struct TRgbaPicture {
    int Width = 0;
    int Height = 0;
    std::vector<std::uint32_t> Pixels;

    static constexpr std::uint32_t Make(TColor color, std::uint8_t alpha) {
        return (color & 0x00FFFFFFu) | (std::uint32_t{alpha} << 24);
    }
};
