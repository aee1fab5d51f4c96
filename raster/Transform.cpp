// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Transform.h"

#include <algorithm>
#include <vector>

// Turns or mirrors the top left size × size square of a raster in place, and maps a single point
// the same way. TurnSquare looks up the source of each destination while TurnedPoint goes from
// source to destination, so their formulas are inverses and must change together.
void TurnSquare(TRaster& raster, int size, TSquareTurn turn) {
    // A 5 × 3 raster turns at most 3 × 3; a negative size becomes 0.
    size = std::clamp(size, 0, std::min(raster.Width(), raster.Height()));
    if (size == 0) return;
    const int last = size - 1;
    // Rows are overwritten while later ones still need their old pixels.
    std::vector<TColor> before(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    for (int y = 0; y < size; ++y) std::copy_n(raster.Row(y), size, before.begin() + y * size);
    for (int y = 0; y < size; ++y) {
        TColor* row = raster.Row(y);
        for (int x = 0; x < size; ++x) {
            // The source pixel that lands on (x, y).
            int sx = x;
            int sy = y;
            switch (turn) {
                case TSquareTurn::FlipHorizontal:
                    sx = last - x;
                    break;
                case TSquareTurn::FlipVertical:
                    sy = last - y;
                    break;
                case TSquareTurn::Clockwise:
                    // With size 4, destination (3, 1) reads source (1, 0).
                    sx = y;
                    sy = last - x;
                    break;
                case TSquareTurn::CounterClockwise:
                    sx = last - y;
                    sy = x;
                    break;
            }
            row[x] = before[static_cast<std::size_t>(sy * size + sx)];
        }
    }
    raster.Changed();
}

// Size is not clamped here, so it must be the side TurnSquare really turned.
TPoint TurnedPoint(TPoint point, int size, TSquareTurn turn) {
    const int last = size - 1;
    switch (turn) {
        case TSquareTurn::FlipHorizontal:
            return {last - point.X, point.Y};
        case TSquareTurn::FlipVertical:
            return {point.X, last - point.Y};
        case TSquareTurn::Clockwise:
            // With size 4, (1, 0) goes to (3, 1).
            return {last - point.Y, point.X};
        case TSquareTurn::CounterClockwise:
            return {point.Y, last - point.X};
    }
    return point;
}
