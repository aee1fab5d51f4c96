// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Display.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#include "raster/Paint.h"

namespace {

// Turns raster colours into display pixels held in an aligned buffer. SetSize allocates the rows
// that the two drawing functions write. CopyToDisplay converts at 1:1, while ShowOverChecker goes
// over an already zoomed picture and repaints just its non-opaque pixels; both then report the
// area through Changed.
constexpr std::size_t kRowAlignment = 64;
constexpr int kPixelsPerAlignment = kRowAlignment / sizeof(TDisplayPixel);

}  // namespace

// Memory from aligned_alloc must go back through free, not delete[].
void TDisplayImage::Free::operator()(TDisplayPixel* p) const {
    std::free(p);
}

void TDisplayImage::SetSize(int width, int height, TColor fill) {
    width_ = std::max(width, 0);
    height_ = std::max(height, 0);
    // Rounds up to whole blocks of 16 pixels: width 17 gives (17 + 15) / 16 * 16 = 32, and 16
    // stays 16.
    stride_ = (width_ + kPixelsPerAlignment - 1) / kPixelsPerAlignment * kPixelsPerAlignment;
    const std::size_t count = Offset(height_);
    // One alignment block at least, so that an empty image still has a valid pointer.
    const std::size_t bytes = std::max(count * sizeof(TDisplayPixel), kRowAlignment);
    // The size is a multiple of the alignment, as aligned_alloc expects, because the stride is.
    // The old pixels are discarded.
    pixels_.reset(static_cast<TDisplayPixel*>(std::aligned_alloc(kRowAlignment, bytes)));
    if (!pixels_) throw std::bad_alloc();
    std::fill_n(pixels_.get(), count, ToDisplay(fill));
}

void CopyToDisplay(TDisplayImage& dst, const TRaster& src, const TRect& r,
                   const TBackdrop& backdrop) {
    const TRect c = Intersect(Intersect(r, dst.Bounds()), src.Bounds());
    if (c.IsEmpty()) return;
    for (int y = c.Top; y < c.Bottom; ++y) {
        const TColor* in = src.Row(y) + c.Left;
        TDisplayPixel* out = dst.Row(y) + c.Left;
        // Checker wins over Compose when both are set.
        if (backdrop.Checker) {
            for (int x = c.Left; x < c.Right; ++x) {
                const TColor p = in[x - c.Left];
                // The squares follow the image's own coordinates, so areas copied separately join
                // without a seam.
                out[x - c.Left] = ToDisplay(IsOpaque(p) ? p : ComposeOver(p, CheckerAt(x, y, 4)));
            }
        } else if (backdrop.Compose) {
            std::transform(in, in + c.Width(), out, [&backdrop](TColor p) {
                return ToDisplay(ComposeOver(p, backdrop.Colour));
            });
        } else {
            std::transform(in, in + c.Width(), out, ToDisplay);
        }
    }
    dst.Changed(c);
}

void ShowOverChecker(TDisplayImage& dst, const TRaster& src, const TRect& icons, int zoom) {
    const TRect c = src.Clip(icons);
    if (c.IsEmpty() || zoom <= 0) return;
    const int cell = 8;
    for (int iy = c.Top; iy < c.Bottom; ++iy) {
        for (int ix = c.Left; ix < c.Right; ++ix) {
            const TColor p = src.Pixel(ix, iy);
            if (IsOpaque(p)) continue;
            // At zoom 8, pixel (2, 1) covers x 16 to 23 and y 8 to 15, cut to the image.
            const TRect block =
                Intersect({ix * zoom, iy * zoom, (ix + 1) * zoom, (iy + 1) * zoom}, dst.Bounds());
            for (int y = block.Top; y < block.Bottom; ++y) {
                TDisplayPixel* row = dst.Row(y);
                for (int x = block.Left; x < block.Right; ++x)
                    row[x] = ToDisplay(ComposeOver(p, CheckerAt(x, y, cell)));
            }
        }
    }
    dst.Changed({c.Left * zoom, c.Top * zoom, c.Right * zoom, c.Bottom * zoom});
}
