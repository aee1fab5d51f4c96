// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/IconPicture.h"
#include "raster/Raster.h"

struct TPen {
    TColor Color = clBlack;
    int Width = 1;
};

struct TBrush {
    TColor Color = clWhite;
};

// fsSurface fills the connected area of the given colour; fsBorder fills up to it.
enum TFillStyle { fsSurface, fsBorder };

// Which pixels count as the same colour for a fill: equal in colour and alpha,
// or equal in colour whatever their alpha (a picture kept with a mask, whose
// holes show the colour they keep).
enum class TFillMatch { Exact, Colour };

// Pen, brush and current position over a raster. Every operation clips to the
// raster and, when done, tells the raster it changed.
class TCanvas {
  public:
    explicit TCanvas(TRaster& target) : target_(&target) {}

    TPen Pen;
    TBrush Brush;
    TPoint PenPos;

    TRaster& Target() const { return *target_; }

    // Canvas.Pixels(x, y) reads or, assigned to, sets one pixel.
    class PixelRef {
      public:
        PixelRef(TCanvas& canvas, int x, int y) : canvas_(canvas), x_(x), y_(y) {}
        operator TColor() const { return canvas_.target_->Pixel(x_, y_); }
        PixelRef& operator=(TColor c);

      private:
        TCanvas& canvas_;
        int x_;
        int y_;
    };
    PixelRef Pixels(int x, int y) { return {*this, x, y}; }
    TColor Pixels(int x, int y) const { return target_->Pixel(x, y); }

    void MoveTo(int x, int y);
    // Pen line from PenPos to (x, y), the end pixel left out (a wider pen's square
    // tip still reaches it); (x, y) becomes PenPos.
    void LineTo(int x, int y);
    void FillRect(const TRect& r);
    // One-pixel border just inside r, in the brush colour.
    void FrameRect(const TRect& r);
    // Inscribed in the box: outline with the pen, inside with the brush. An
    // empty or inverted box draws nothing.
    void Ellipse(int left, int top, int right, int bottom);
    // Only the whole outline is supported: the program passes equal start and
    // end points, and any others draw the whole outline too.
    void Arc(int left, int top, int right, int bottom, int startX, int startY, int endX, int endY);
    // Paints with the brush; 4-connected.
    void FloodFill(int x, int y, TColor colour, TFillStyle style,
                   TFillMatch match = TFillMatch::Exact);
    // The icon at its own size, top-left at (x, y).
    void Draw(int x, int y, const TIconPicture& icon);
    // An icon with alpha: its own pixels, colour and alpha exactly, in place
    // of the target's. One with a mask is drawn as Draw draws it, so its holes
    // keep the target's pixels.
    void Put(int x, int y, const TIconPicture& icon);

  private:
    TRaster* target_;
};
