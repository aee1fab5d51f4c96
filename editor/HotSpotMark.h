// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/Display.h"

// The magnified view's mark of a cursor's hot spot: a small cross over the
// middle of its pixel, drawn into what the view shows and never into the
// picture. A black outline around a white line shows over any colour.
struct THotSpotMark {
    static constexpr TColor kLine = 0xFFFFFFu;
    static constexpr TColor kOutline = 0x000000u;
    // How far each arm reaches from the middle, in display pixels.
    static int Arm(int zoom);
};

// The icon pixels the mark of the pixel at spot covers, at zoom, in the
// coordinates spot is given in.
TRect HotSpotMarkPixels(TPoint spot, int zoom);

// Over display, whose pixel (0, 0) is the first one of the icon pixel (0, 0).
void DrawHotSpotMark(TDisplayImage& display, TPoint spot, int zoom);
