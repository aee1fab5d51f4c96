// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>

#include "raster/Canvas.h"
#include "raster/Paint.h"

namespace {

TColor BlendChannel(TColor src, TColor dst, unsigned alpha, int shift) {
    const unsigned s = (src >> shift) & 0xFFu;
    const unsigned d = (dst >> shift) & 0xFFu;
    return TColor{(s * alpha + d * (255u - alpha) + 127u) / 255u} << shift;
}

// Straight (not premultiplied) alpha, rounded to the nearest value.
TColor Blend(TColor src, TColor dst, unsigned alpha) {
    return BlendChannel(src, dst, alpha, 0) | BlendChannel(src, dst, alpha, 8) |
           BlendChannel(src, dst, alpha, 16);
}

// A picture whose colours (or alpha, when it has one) do not hold
// Width × Height values is malformed and draws nothing.
bool HoldsItsPixels(const TIconPicture& icon) {
    if (icon.IsEmpty()) return false;
    const std::size_t count =
        static_cast<std::size_t>(icon.Width) * static_cast<std::size_t>(icon.Height);
    return icon.Colors.size() == count && (!icon.HasAlpha() || icon.Alpha.size() == count);
}

// Calls write(target pixel, index into the icon's pixels) for each pixel of
// the icon at (x, y) that lies inside the target; answers the rectangle met.
template <typename Write>
TRect EachIconPixel(TRaster& target, int x, int y, const TIconPicture& icon, Write write) {
    const TRect c = target.Clip({x, y, x + icon.Width, y + icon.Height});
    for (int ty = c.Top; ty < c.Bottom; ++ty) {
        TColor* row = target.Row(ty);
        for (int tx = c.Left; tx < c.Right; ++tx)
            write(row[tx], static_cast<std::size_t>(ty - y) * icon.Width + (tx - x));
    }
    return c;
}

}  // namespace

// A mask shorter than the picture counts as 0 (opaque) where it has no value.
void TCanvas::Draw(int x, int y, const TIconPicture& icon) {
    if (!HoldsItsPixels(icon)) return;
    const TRect c = EachIconPixel(*target_, x, y, icon, [&](TColor& pixel, std::size_t i) {
        const TColor colour = icon.Colors[i] & kColorBits;
        if (icon.HasAlpha()) {
            pixel = Blend(colour, pixel, icon.Alpha[i]);
        } else {
            // AND with the mask, then XOR with the colour: mask 1 over a
            // non-black colour inverts those bits of the target.
            const bool keep = i < icon.Mask.size() && icon.Mask[i] != 0;
            pixel = (keep ? pixel : 0) ^ colour;
        }
    });
    if (!c.IsEmpty()) target_->Changed();
}

void TCanvas::Put(int x, int y, const TIconPicture& icon) {
    if (!icon.HasAlpha()) {
        Draw(x, y, icon);
        return;
    }
    if (!HoldsItsPixels(icon)) return;
    const TRect c = EachIconPixel(*target_, x, y, icon, [&](TColor& pixel, std::size_t i) {
        pixel = WithAlpha(icon.Colors[i], icon.Alpha[i]);
    });
    if (!c.IsEmpty()) target_->Changed(c);
}
