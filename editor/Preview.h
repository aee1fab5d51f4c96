// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <vector>

#include "raster/Raster.h"

// The icon as a saved file will show it over each of the backgrounds icons
// meet: white, light grey, dark grey, black and a checkerboard, at 1× and at
// 2×. Pixels show over each background with the alpha the file gives them.
// The preview fits a 1024 × 768 screen: a larger page puts the backgrounds in
// two rows, and a page too large for 2× even so shows at 1× only.
struct TPreviewLayout {
    static constexpr int kBackgrounds = 5;
    static constexpr int kMargin = 8;
    static constexpr int kCheckerCell = 4;  // squares of raster/Display.h's checkerboard
    static constexpr TColor kPlain[kBackgrounds - 1] = {0xFFFFFFu, 0xD4D4D4u, 0x404040u, 0x000000u};
    // What the preview may take of the screen; the rest is for its frame and a panel.
    static constexpr int kMostWidth = 1000;
    static constexpr int kMostHeight = 680;

    explicit TPreviewLayout(int iconSize);

    int IconSize;
    bool Doubles = true;
    // Backgrounds in the first row; the others share the width of a second.
    int Columns = kBackgrounds;

    int Width() const { return Columns * (2 * kMargin + ContentWidth()); }
    int Height() const { return Rows() * CellHeight(); }
    // The part of the preview that background b fills.
    TRect Cell(int background) const { return cells_[background]; }
    // Where the icon shows in each cell, centred in it: the 1× icon centred on
    // the height of the 2× one, then the 2× icon.
    TPoint OneToOne(int background) const { return oneToOne_[background]; }
    TPoint Doubled(int background) const { return doubled_[background]; }  // where Doubles

  private:
    int Rows() const { return Columns < kBackgrounds ? 2 : 1; }
    int ContentWidth() const { return Doubles ? 3 * IconSize + kMargin : IconSize; }
    int CellHeight() const { return 2 * kMargin + (Doubles ? 2 : 1) * IconSize; }
    void Place();

    // Worked out once: a drawing event asks for them for every pixel it changed.
    TRect cells_[kBackgrounds];
    TPoint oneToOne_[kBackgrounds];
    TPoint doubled_[kBackgrounds];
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
    TPreviewLayout layout_{0};
    bool useTransparency_ = false;
    TColor back_ = 0;
    bool keepAlpha_ = false;
    // The picture as the preview shows it, iconSize_ pixels a row.
    std::vector<TColor> shown_;
};
