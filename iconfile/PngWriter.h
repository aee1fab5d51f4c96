// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <vector>

#include "raster/Exchange.h"

// The picture as a PNG stream: 8 bits per channel, red, green, blue and
// straight alpha, not interlaced. Empty when libpng fails (out of memory).
std::vector<std::uint8_t> EncodePng(const TRgbaPicture& picture);
