// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "raster/Raster.h"

// The icon as a saved file will show it, at 1× and at 2×, over each of the
// backgrounds icons meet: white, light grey, dark grey, black and a
// checkerboard. Pixels show over each background with the alpha the file
// gives them.
struct TPreviewLayout {
    static constexpr int kBackgrounds = 5;
    static constexpr int kMargin = 8;
    static constexpr int kCheckerCell = 4;  // squares of raster/Display.h's checkerboard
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

// Keeps a preview raster showing the picture at the cost of what changed:
// after a drawing event only the pixels that differ from the last time are
// drawn again, at each scale over each background. A new size, transparency
// option or second colour draws everything.
class TPreviewPainter {
  public:
    // Answers the rectangles of the preview it drew: one per scale and
    // background, or the whole preview. The preview raster is not told: the
    // caller repaints them at once.
    // preview is at least TPreviewLayout(iconSize)'s size and written by no one else.
    std::vector<TRect> Update(TRaster& preview, const TRaster& surface, int iconSize,
                              bool useTransparency, TColor back, bool keepAlpha = false);

  private:
    bool drawn_ = false;
    int iconSize_ = 0;
    bool useTransparency_ = false;
    TColor back_ = 0;
    bool keepAlpha_ = false;
    // The picture as the preview shows it, iconSize_ pixels a row.
    std::vector<TColor> shown_;
};
