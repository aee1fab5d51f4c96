// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PixelGrid.h"

#include <algorithm>

namespace {

// Draws dotted one-pixel lines over a stretched view, choosing each dot's colour by the parity of
// its display coordinates, so a partly redrawn area continues the pattern around it.
TDisplayPixel Dot(int x, int y) {
    return ToDisplay(TPixelGrid::kDots[(x + y) & 1]);
}

}  // namespace

void DrawPixelGrid(TDisplayImage& display, const TRect& icons, int zoom) {
    const TRect area =
        Intersect({icons.Left * zoom, icons.Top * zoom, icons.Right * zoom, icons.Bottom * zoom},
                  display.Bounds());
    if (area.IsEmpty()) return;
    for (int y = area.Top; y < area.Bottom; ++y) {
        TDisplayPixel* row = display.Row(y);
        if (y % zoom == 0 && y > 0) {
            for (int x = area.Left; x < area.Right; ++x) row[x] = Dot(x, y);
            continue;
        }
        const int first = std::max(area.Left, zoom);
        // Rounds up to a multiple of zoom: at zoom 8 a left edge of 13 starts at 16, and 0 starts
        // at 8.
        for (int x = (first + zoom - 1) / zoom * zoom; x < area.Right; x += zoom) {
            row[x] = Dot(x, y);
        }
    }
    display.Changed(area);
}
