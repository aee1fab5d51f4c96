// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "raster/Alpha.h"
#include "raster/Raster.h"

// A pixel as the window system shows it without conversion: 0xFFRRGGBB, which
// is Qt's Format_RGB32 and the X server's 24-bit visual.
using TDisplayPixel = std::uint32_t;

constexpr TDisplayPixel ToDisplay(TColor c) {
    return 0xFF000000u | (c & 0xFFu) << 16 | (c & 0xFF00u) | (c >> 16 & 0xFFu);
}
constexpr TColor FromDisplay(TDisplayPixel p) {
    return (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
}
// What shows through the pixels of a picture in a view: nothing for a picture
// kept with a mask, whose holes show the colour they keep; Colour for one kept
// with alpha (ShownColour).
// With Checker, every pixel that is not opaque shows over a checkerboard.
struct TBackdrop {
    bool Compose = false;
    TColor Colour = clWhite;
    bool Checker = false;
};

// The checkerboard behind transparent pixels: squares of cell display pixels.
inline constexpr TColor kCheckerLight = 0xFFFFFFu;
inline constexpr TColor kCheckerDark = 0xC0C0C0u;
constexpr TColor CheckerAt(int x, int y, int cell) {
    return ((x / cell + y / cell) & 1) != 0 ? kCheckerDark : kCheckerLight;
}

// What a view shows: width × height display pixels, every row on a 64-byte
// boundary. Reads answer colours, so a reader never meets the display format.
class TDisplayImage {
  public:
    TDisplayImage() = default;
    TDisplayImage(const TDisplayImage&) = delete;
    TDisplayImage& operator=(const TDisplayImage&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Pixels from one row to the next.
    int Stride() const { return stride_; }
    TRect Bounds() const { return {0, 0, width_, height_}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    TColor Pixel(int x, int y) const { return Contains(x, y) ? FromDisplay(Row(y)[x]) : clInvalid; }
    TDisplayPixel* Row(int y) { return pixels_.get() + Offset(y); }
    const TDisplayPixel* Row(int y) const { return pixels_.get() + Offset(y); }
    const TDisplayPixel* Bits() const { return pixels_.get(); }

    // All pixels become fill.
    void SetSize(int width, int height, TColor fill = clWhite);

    // Told of the rectangle that changed, so a view can repaint just that.
    std::function<void(const TRect&)> OnChange;
    void Changed(const TRect& r) const {
        if (OnChange && !r.IsEmpty()) OnChange(r);
    }

  private:
    struct Free {
        void operator()(TDisplayPixel* p) const;
    };
    std::size_t Offset(int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(stride_);
    }

    int width_ = 0;
    int height_ = 0;
    int stride_ = 0;
    std::unique_ptr<TDisplayPixel[], Free> pixels_;
};

// The 1:1 copy: r of src, converted as shown over the backdrop, to the same place in dst.
void CopyToDisplay(TDisplayImage& dst, const TRaster& src, const TRect& r,
                   const TBackdrop& backdrop = {});

// StretchBlt into a view: the same pixels as into a raster, converted as shown
// over the backdrop on the way.
void StretchBlt(TDisplayImage& dst, const TRect& dstRect, const TRaster& src, const TRect& srcRect,
                const TBackdrop& backdrop = {});

// The pixels of src inside icons (its coordinates) that are not opaque, shown
// zoom times over the checkerboard; opaque ones are left as they were drawn.
void ShowOverChecker(TDisplayImage& dst, const TRaster& src, const TRect& icons, int zoom);
