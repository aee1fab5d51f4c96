// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "raster/Colour.h"
#include "raster/Rect.h"

// A width × height grid of colours, top row first. Reads outside yield
// clInvalid and writes outside change nothing, so callers never clip.
class TRaster {
  public:
    TRaster() = default;
    TRaster(int width, int height, TColor fill = clWhite);

    // Copies carry the pixels only, never the change listener.
    TRaster(const TRaster& other);
    TRaster& operator=(const TRaster& other);

    int Width() const { return width_; }
    int Height() const { return height_; }
    TRect Bounds() const { return {0, 0, width_, height_}; }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }

    TColor Pixel(int x, int y) const { return Contains(x, y) ? pixels_[Index(x, y)] : clInvalid; }
    void SetPixel(int x, int y, TColor c) {
        if (Contains(x, y)) pixels_[Index(x, y)] = c;
    }

    TColor* Row(int y) { return pixels_.data() + Index(0, y); }
    const TColor* Row(int y) const { return pixels_.data() + Index(0, y); }
    TColor* Bits() { return pixels_.data(); }
    const TColor* Bits() const { return pixels_.data(); }

    // Resizes to width × height; the overlapping top-left part keeps its pixels,
    // new pixels take fill.
    void SetSize(int width, int height, TColor fill = clWhite);

    // Told after every operation that changed pixels, so a view can repaint;
    // TakeChangedArea() answers where, since the last time it was asked.
    std::function<void()> OnChange;
    void Changed() const { Changed(Bounds()); }
    void Changed(const TRect& r) const {
        changed_ = Union(changed_, Clip(r));
        if (OnChange) OnChange();
    }
    TRect TakeChangedArea() const { return std::exchange(changed_, TRect{}); }

    // The rectangle clipped to the raster.
    TRect Clip(const TRect& r) const;

  private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<TColor> pixels_;
    mutable TRect changed_;
};
