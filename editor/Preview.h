// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/Raster.h"

// The icon as a saved file will show it, at 1× and at 2×, over each of the
// backgrounds icons meet: white, light grey, dark grey, black and a
// checkerboard. Pixels show over each background with the alpha the file
// gives them.
struct TPreviewLayout {
    static constexpr int kBackgrounds = 5;
    static constexpr int kMargin = 8;
    static constexpr int kCheckerCell = 4;
    static constexpr TColor kChecker[2] = {0xFFFFFFu, 0xC0C0C0u};
    static constexpr TColor kPlain[kBackgrounds - 1] = {0xFFFFFFu, 0xD4D4D4u, 0x404040u, 0x000000u};

    explicit TPreviewLayout(int iconSize) : IconSize(iconSize) {}

    int IconSize;
    // One cell per background, side by side: the 1× icon centred on the
    // height of the 2× one, then the 2× icon.
    int CellWidth() const { return 3 * kMargin + 3 * IconSize; }
    int Height() const { return 2 * kMargin + 2 * IconSize; }
    int Width() const { return kBackgrounds * CellWidth(); }
    TPoint OneToOne(int background) const {
        return {background * CellWidth() + kMargin, kMargin + IconSize / 2};
    }
    TPoint Doubled(int background) const {
        return {background * CellWidth() + 2 * kMargin + IconSize, kMargin};
    }
};

TRaster RenderPreview(const TRaster& surface, int iconSize, bool useTransparency, TColor back,
                      bool keepAlpha = false);
