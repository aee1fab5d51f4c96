// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "raster/Rect.h"
#include "raster/RgbaPicture.h"

// Making one size of a picture from another. The same picture gives the same
// bytes on every machine: the arithmetic is integer throughout and the sRGB
// transfer comes from tables.

// Where a width × height picture lands when fitted into a size × size square:
// its aspect kept, each side at least 1, centred (an odd margin puts the extra
// pixel right and below).
TRect FitInSquare(int width, int height, int size);

// The pixel of a row of to pixels under the centre of pixel at of a row of
// from pixels made into it: where a point such as a cursor's hot spot goes.
int ScaledPixel(int at, int from, int to);

// The source made width × height (each at least 1). Along an axis that
// shrinks, each new pixel is the average of the source area it covers,
// weighted by the exact share of each source pixel; where an axis grows by a
// whole factor each source pixel is repeated, otherwise the new pixel is
// interpolated between its two nearest (bilinear). Averaging and
// interpolation happen in linear light with the alpha premultiplied, so an
// edge against transparency keeps its colour and a fine black and white
// pattern becomes the grey it looks like. A picture that only repeats pixels
// keeps its bytes exactly, the colour under alpha 0 included.
TRgbaPicture ResamplePicture(const TRgbaPicture& source, int width, int height);

// The source as a size × size picture: resampled into FitInSquare's place,
// transparent around it.
TRgbaPicture FitPictureInSquare(const TRgbaPicture& source, int size);

// FitPictureInSquare's picture for each of sizes, the source read once for
// them all: what a set of icon sizes is made with.
std::vector<TRgbaPicture> FitPictureInSquares(const TRgbaPicture& source,
                                              std::span<const int> sizes);

// The sRGB transfer of one 8-bit channel: to linear light scaled to 0..65535,
// and back, rounded to the nearest 8-bit value.
std::uint16_t LinearFromSrgb(std::uint8_t value);
std::uint8_t SrgbFromLinear(std::uint16_t linear);
