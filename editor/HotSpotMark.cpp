// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/HotSpotMark.h"

#include <algorithm>

namespace {

// Rounds toward minus infinity: a mark near the top-left corner reaches
// outside the view.
int FloorDiv(int a, int b) {
    // Division in C++ truncates toward zero, so -5 / 8 is 0 and the remainder -5 takes off one
    // more, giving -1; -8 / 8 is exact and stays -1. b must be positive.
    return a / b - (a % b != 0 && a < 0 ? 1 : 0);
}

TPoint Middle(TPoint spot, int zoom) {
    return {spot.X * zoom + zoom / 2, spot.Y * zoom + zoom / 2};
}

// The whole cross with its outline, in display pixels.
TRect MarkArea(TPoint spot, int zoom) {
    const TPoint middle = Middle(spot, zoom);
    // One pixel more than the arm, for the outline around its tip.
    const int reach = THotSpotMark::Arm(zoom) + 1;
    return {middle.X - reach, middle.Y - reach, middle.X + reach + 1, middle.Y + reach + 1};
}

void Fill(TDisplayImage& display, const TRect& r, TColor colour) {
    // Clipped first, because the row pointers below are not checked against the display.
    const TRect inside = Intersect(r, display.Bounds());
    for (int y = inside.Top; y < inside.Bottom; ++y)
        std::fill(display.Row(y) + inside.Left, display.Row(y) + inside.Right, ToDisplay(colour));
}

}  // namespace

int THotSpotMark::Arm(int zoom) {
    return std::clamp(zoom, 4, 8);
}

TRect HotSpotMarkPixels(TPoint spot, int zoom) {
    const TRect area = MarkArea(spot, zoom);
    // Right and Bottom are exclusive, so the last covered pixel is divided and one added back. At
    // zoom 8 and spot (0, 0) the area runs from -5 to 14, giving icon pixels -1 up to, not
    // including, 2.
    return {FloorDiv(area.Left, zoom), FloorDiv(area.Top, zoom), FloorDiv(area.Right - 1, zoom) + 1,
            FloorDiv(area.Bottom - 1, zoom) + 1};
}

void DrawHotSpotMark(TDisplayImage& display, TPoint spot, int zoom) {
    const TPoint middle = Middle(spot, zoom);
    const int arm = THotSpotMark::Arm(zoom);
    const TRect area = MarkArea(spot, zoom);
    // Both outline bars come before the white lines; otherwise the second bar would cut through
    // the first line at the crossing.
    Fill(display, {area.Left, middle.Y - 1, area.Right, middle.Y + 2}, THotSpotMark::kOutline);
    Fill(display, {middle.X - 1, area.Top, middle.X + 2, area.Bottom}, THotSpotMark::kOutline);
    Fill(display, {middle.X - arm, middle.Y, middle.X + arm + 1, middle.Y + 1},
         THotSpotMark::kLine);
    Fill(display, {middle.X, middle.Y - arm, middle.X + 1, middle.Y + arm + 1},
         THotSpotMark::kLine);
    display.Changed(Intersect(area, display.Bounds()));
}
