// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Transform.h"

#include <algorithm>
#include <vector>

void TurnSquare(TRaster& raster, int size, TSquareTurn turn) {
    size = std::clamp(size, 0, std::min(raster.Width(), raster.Height()));
    if (size == 0) return;
    const int last = size - 1;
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
