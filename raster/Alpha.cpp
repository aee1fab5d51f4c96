// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Alpha.h"

namespace {

// Rewrites a rectangle's pixels in place. Each public function hands EachPixel a rule for one
// pixel; it clips the rectangle to the raster, applies the rule row by row and reports the clipped
// area once, or does nothing if that is empty.
template <class Change>
void EachPixel(TRaster& raster, const TRect& r, Change change) {
    const TRect c = raster.Clip(r);
    if (c.IsEmpty()) return;
    for (int y = c.Top; y < c.Bottom; ++y) {
        TColor* row = raster.Row(y);
        for (int x = c.Left; x < c.Right; ++x) row[x] = change(row[x]);
    }
    raster.Changed(c);
}

}  // namespace

void MakeBackTransparent(TRaster& raster, const TRect& r, TColor back) {
    EachPixel(raster, r, [back](TColor p) { return PaintedColour(p, back); });
}

void ShowRect(TRaster& raster, const TRect& r, TColor back, bool keepAlpha) {
    EachPixel(raster, r, [=](TColor p) { return ShownColour(p, back, keepAlpha); });
}

void CutToMask(TRaster& raster, const TRect& r) {
    EachPixel(raster, r, [](TColor p) { return MaskAlpha(p); });
}
