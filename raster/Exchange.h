// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string_view>

#include "raster/Raster.h"
#include "raster/RgbaPicture.h"

// Pictures exchanged with other programs (image files, the clipboard), with
// one rule for transparency both ways: the saved icon's.

// A picture given a row at a time in TRgbaPicture's pixel format, so that a
// large one is fitted without a full-size copy in that format.
class TRgbaRows {
  public:
    virtual ~TRgbaRows() = default;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // Width pixels of row y (0 <= y < Height), valid until the next call; the
    // fit asks for each row once, top to bottom.
    virtual const std::uint32_t* Row(int y) = 0;
};

// The icon size a picture of that size becomes: 16 when neither side is
// longer than 16, else 32.
int IconSizeFor(int width, int height);

// The picture as a size × size raster: scaled to fit with its aspect kept and
// centred on back; reduced by area averaging, enlarged by repeating whole
// pixels when the factor is a whole number (pixel art stays crisp), smoothly
// otherwise. With keepAlpha (a picture kept at 32 bits) every pixel keeps its
// colour and alpha, exactly where no scaling was needed. Otherwise a pixel
// with alpha below 128 becomes a hole in back's colour, and any other pixel
// its colour composited over back, opaque.
TRaster FitPicture(const TRgbaPicture& picture, int size, TColor back, bool keepAlpha = false);
TRaster FitPicture(TRgbaRows& rows, int size, TColor back, bool keepAlpha = false);

// The top-left size × size square of the surface going out as its saved icon
// shows it: with useTransparency off every pixel opaque as the views show it;
// on, every pixel with its alpha, exactly with keepAlpha (32 bits), else cut
// to a mask's two values.
TRgbaPicture ExportPicture(const TRaster& surface, int size, bool useTransparency, TColor back,
                           bool keepAlpha = false);

// Whether pictures of a format, by the lower-case name Qt's readers give it,
// are taken in from other programs: only formats whose readers read nothing
// but the bytes they are given. An SVG, for one, may name other files, and a
// file it names could be a FIFO that never answers.
bool IsTakenInFormat(std::string_view format);
