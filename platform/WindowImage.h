// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QVarLengthArray>
#include <cstdint>
#include <span>

class QImage;
class QPaintDevice;

// Rectangles of a widget that do not overlap, as a region's or a frame's.
using TParts = std::span<const QRect>;
// A few rectangles, kept without an allocation.
using TRects = QVarLengthArray<QRect, 8>;
inline TParts PartsOf(const QRegion& region) {
    return {region.begin(), region.end()};
}

// The window's own image, written straight from a paint event: a frame of a
// few small rectangles costs less than the painter that would copy them.
// Only where the painter would do a plain copy: the event paints the window
// itself (not a grab or a render into something else), the window keeps
// 32-bit pixels, and each logical pixel is a whole number of device pixels.
class TWindowImage {
  public:
    // From what QWidget::redirected() and sharedPainter() answer inside a
    // paint event; not usable where a painter is needed.
    TWindowImage(QPaintDevice* redirected, QPoint offset, bool sharedPainter);

    bool Usable() const { return image_ != nullptr; }

    // Copies the parts of a widget's pixels (0xFFRRGGBB, rows stride
    // apart, size logical pixels) to the window: one source pixel to each
    // device pixel where the source is in device pixels, or to ratio × ratio
    // of them where it is in logical pixels. False, and nothing written,
    // where a part lies outside the window.
    bool Copy(TParts parts, QSize size, const std::uint32_t* bits, std::ptrdiff_t stride,
              bool devicePixels) const;

  private:
    QImage* image_ = nullptr;
    QPoint origin_;  // the widget's top-left corner, in device pixels
    int ratio_ = 0;
};
