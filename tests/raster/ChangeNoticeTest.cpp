// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "raster/Canvas.h"
#include "raster/Operations.h"

namespace {

// The 1:1 view repaints from the notice: exactly one per operation that drew,
// none for one that drew nothing.
TEST(ChangeNotice, OncePerOperationThatDrew) {
    // Black against the white raster of each case, so a stretch or copy that lands changes pixels.
    const TRaster other(8, 8, clBlack);
    // Four black pixels with mask 0, hence opaque, so drawing the icon inside the raster is
    // visible.
    const TIconPicture icon{2, 2, {clBlack, clBlack, clBlack, clBlack}, {0, 0, 0, 0}, {}, 24};
    struct {
        std::string name;
        // Takes both objects because some operations are canvas methods and others are free
        // functions on the raster. Both kinds have to report through the same OnChange.
        std::function<void(TCanvas&, TRaster&)> operation;
        int notices;
    } const cases[]{
        {"pixel", [](TCanvas& c, TRaster&) { c.Pixels(1, 1) = clBlack; }, 1},
        {"pixel outside", [](TCanvas& c, TRaster&) { c.Pixels(8, 1) = clBlack; }, 0},
        {"move", [](TCanvas& c, TRaster&) { c.MoveTo(3, 3); }, 0},
        {"line", [](TCanvas& c, TRaster&) { c.LineTo(7, 5); }, 1},
        {"wide line",
         [](TCanvas& c, TRaster&) {
             // A wide pen puts down several pixels per step, yet the whole line still counts as
             // one operation.
             c.Pen.Width = 3;
             c.LineTo(7, 5);
         },
         1},
        {"line outside",
         [](TCanvas& c, TRaster&) {
             // The line runs along y = -1 from end to end, so it passes above the raster without
             // touching it.
             c.MoveTo(-5, -1);
             c.LineTo(20, -1);
         },
         0},
        {"fill",
         [](TCanvas& c, TRaster&) {
             c.FillRect({1, 1, 5, 5});
         },
         1},
        {"frame",
         [](TCanvas& c, TRaster&) {
             c.FrameRect({1, 1, 5, 5});
         },
         1},
        {"frame around the raster",
         [](TCanvas& c, TRaster&) {
             // Right and bottom are exclusive, so the frame's sides lie at -1 and 8, just outside
             // the 8 × 8 raster. The rectangle covers every pixel, but a frame draws only its
             // border, so no notice is due.
             c.FrameRect({-1, -1, 9, 9});
         },
         0},
        {"ellipse", [](TCanvas& c, TRaster&) { c.Ellipse(0, 0, 8, 8); }, 1},
        {"arc", [](TCanvas& c, TRaster&) { c.Arc(0, 0, 8, 8, 0, 0, 0, 0); }, 1},
        {"ellipse outside", [](TCanvas& c, TRaster&) { c.Ellipse(9, 0, 12, 3); }, 0},
        {"flood", [](TCanvas& c, TRaster&) { c.FloodFill(0, 0, clWhite, fsSurface); }, 1},
        {"border fill of an area already in the brush colour",
         [](TCanvas& c, TRaster&) {
             // The brush must be white here, as the loop sets it to black. No pixel has the border
             // colour, so the fill may reach the whole raster, but it would only repaint white
             // with white and must stay silent.
             c.Brush.Color = clWhite;
             c.FloodFill(0, 0, clBlack, fsBorder);
         },
         0},
        {"icon", [&](TCanvas& c, TRaster&) { c.Draw(1, 1, icon); }, 1},
        {"icon outside", [&](TCanvas& c, TRaster&) { c.Draw(-2, 0, icon); }, 0},
        {"stretch",
         [&](TCanvas&, TRaster& r) {
             StretchBlt(r, {0, 0, 8, 8}, other, {0, 0, 2, 2});
         },
         1},
        {"copy", [&](TCanvas&, TRaster& r) { BitBlt(r, 0, 0, 8, 8, other, 0, 0, SRCCOPY); }, 1},
        {"copy outside", [&](TCanvas&, TRaster& r) { BitBlt(r, 8, 0, 8, 8, other, 0, 0, SRCCOPY); },
         0},
        {"invert",
         [](TCanvas&, TRaster& r) {
             InvertRect(r, {0, 0, 8, 8});
         },
         1},
        {"fill with a colour",
         [](TCanvas&, TRaster& r) {
             FillRect(r, {0, 0, 2, 2}, clBlack);
         },
         1},
        {"sunken edge",
         [](TCanvas&, TRaster& r) {
             DrawEdge(r, {0, 0, 8, 8}, EDGE_SUNKEN, BF_RECT);
         },
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new raster and canvas for each case keep drawn pixels, pen position and pen width from
        // leaking into the next one.
        TRaster raster(8, 8, clWhite);
        int notices = 0;
        // The handler is attached before the operation runs and only counts, so a notice sent per
        // pixel or per row would show up as a number above 1.
        raster.OnChange = [&] { ++notices; };
        TCanvas canvas(raster);
        // Pen and brush both differ from the white raster, so whatever lands inside it really
        // changes pixels, unless a case picks its own colour.
        canvas.Pen.Color = 0x0000FFu;
        canvas.Brush.Color = clBlack;
        c.operation(canvas, raster);
        EXPECT_EQ(notices, c.notices);
    }
}

}  // namespace
