// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Raster.h"

#include <algorithm>

// Negative sizes count as 0. pixels_ is sized from the clamped members, so it must stay declared
// after them.
TRaster::TRaster(int width, int height, TColor fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), fill) {}

TRaster::TRaster(const TRaster& other)
    : width_(other.width_), height_(other.height_), pixels_(other.pixels_) {}

// This raster keeps its own listener and changed area and is not notified; a caller that wants a
// repaint must call Changed itself.
TRaster& TRaster::operator=(const TRaster& other) {
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels_;
    return *this;
}

void TRaster::SetSize(int width, int height, TColor fill) {
    // A view set to the size it has would otherwise copy all its pixels.
    if (width == width_ && height == height_) return;
    // Built aside because a new width moves every row's offset. Only size and pixels are taken
    // over afterwards, so the listener stays.
    TRaster resized(width, height, fill);
    const int w = std::min(width_, resized.width_);
    const int h = std::min(height_, resized.height_);
    for (int y = 0; y < h; ++y) std::copy_n(Row(y), w, resized.Row(y));
    width_ = resized.width_;
    height_ = resized.height_;
    pixels_ = std::move(resized.pixels_);
}

TRect TRaster::Clip(const TRect& r) const {
    TRect c{std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, width_),
            std::min(r.Bottom, height_)};
    if (c.IsEmpty()) return {};
    return c;
}
