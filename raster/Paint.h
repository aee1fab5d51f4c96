// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>

#include "raster/Raster.h"

// Helpers shared by the raster operations; not part of the layer's interface.

// The bits a pixel's colour may use; complements and masks stay inside them.
inline constexpr TColor kColorBits = 0x00FFFFFFu;

// Fills r clipped to the raster without telling it, so that an operation made
// of several rectangles can notify once at its end. True when any pixel was written.
inline bool PaintRect(TRaster& dst, const TRect& r, TColor colour) {
    const TRect c = dst.Clip(r);
    if (c.IsEmpty()) return false;
    for (int y = c.Top; y < c.Bottom; ++y)
        std::fill(dst.Row(y) + c.Left, dst.Row(y) + c.Right, colour);
    return true;
}
