// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <string>
#include <vector>

#include "raster/Raster.h"

// Pictures written as rows of characters, one character per pixel.
using Legend = std::map<char, TColor>;
using Grid = std::vector<std::string>;

// Black ink on white paper; '+' is a second colour for brushes and fills.
inline constexpr TColor kRed = 0x0000FFu;
inline const Legend kInk{{'.', clWhite}, {'#', clBlack}, {'+', kRed}};

TRaster RasterFrom(const Grid& rows, const Legend& legend = kInk);

// The rows of a region; a colour the legend lacks shows as '?'.
Grid RowsOf(const TRaster& raster, TRect region, const Legend& legend = kInk);

// One line per row. Compared as a string, so a failure prints both pictures.
std::string Picture(const TRaster& raster, const Legend& legend = kInk);
std::string Picture(const Grid& rows);
