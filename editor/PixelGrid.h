// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/Display.h"

// A magnified view's pixel grid: one-pixel lines between the blocks of icon
// pixels, drawn into what the view shows and never into the picture.
struct TPixelGrid {
    // Below this the lines would cover a third of the picture or more.
    static constexpr int kMinZoom = 4;
    // Dots of both, alternating, so the line shows over black, white and grey.
    static constexpr TColor kDots[2] = {0xFFFFFFu, 0x000000u};
};

// Over the blocks of the icon pixels in icons (already stretched at zoom into
// display): the first column and row of every block but the first ones.
void DrawPixelGrid(TDisplayImage& display, const TRect& icons, int zoom);
