// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "raster/Raster.h"

// Pixels with alpha: how they look over a background, and the rules that
// decide a pixel's alpha where the icon's format or the drawing flow does.

// The pixel over an opaque background, straight (not premultiplied) alpha,
// rounded to the nearest value; the result is opaque.
constexpr TColor ComposeOver(TColor pixel, TColor back) {
    if (IsOpaque(pixel)) return pixel;
    const unsigned alpha = AlphaOf(pixel);
    TColor out = 0;
    for (const int shift : {0, 8, 16}) {
        const unsigned s = (pixel >> shift) & 0xFFu;
        const unsigned d = (back >> shift) & 0xFFu;
        out |= TColor{(s * alpha + d * (255u - alpha) + 127u) / 255u} << shift;
    }
    return out;
}

// The colour a pixel shows in the views and in a file without transparency.
// Kept with a mask, a hole shows the colour it keeps, the one it was painted or
// opened in, so a drawing looks the same whatever the right button holds
// later; with alpha kept, every pixel shows over back.
constexpr TColor ShownColour(TColor pixel, TColor back, bool keepAlpha) {
    return keepAlpha ? ComposeOver(pixel, back) : ColourOf(pixel);
}

// An icon stored with a 1-bit mask has no partial alpha: below 128 is
// transparent, anything else opaque; the colour stays.
constexpr TColor MaskAlpha(TColor pixel) {
    return WithAlpha(pixel, AlphaOf(pixel) < 128 ? 0 : 255);
}

// The pixel as a saved icon holds it: with useTransparency off opaque as the
// views show it; on, with its own alpha where the icon keeps alpha, else with
// a mask's.
constexpr TColor SavedPixel(TColor pixel, bool useTransparency, TColor back, bool keepAlpha) {
    if (!useTransparency) return ShownColour(pixel, back, keepAlpha);
    return keepAlpha ? pixel : MaskAlpha(pixel);
}

// Painting with the right-button colour leaves the pixel transparent: that is
// how the two-colour drawing flow makes the holes of an icon. Only an opaque
// colour does so; a colour with alpha of its own paints that alpha.
constexpr TColor PaintedColour(TColor colour, TColor back) {
    return colour == back && IsOpaque(colour) ? WithAlpha(colour, 0) : colour;
}

// Every opaque pixel of r whose colour is back's becomes transparent, as if
// it had been painted with back. For pictures the program makes itself.
void MakeBackTransparent(TRaster& raster, const TRect& r, TColor back);

// Every pixel of r as the views show it (ShownColour), opaque.
void ShowRect(TRaster& raster, const TRect& r, TColor back, bool keepAlpha);

// Every pixel of r as a mask keeps it (MaskAlpha): for a picture that is
// stored with a mask from now on.
void CutToMask(TRaster& raster, const TRect& r);
