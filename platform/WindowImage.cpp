// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WindowImage.h"

#include <QImage>
#include <QRegion>
#include <algorithm>
#include <cmath>
#include <cstring>

TWindowImage::TWindowImage(QPaintDevice* redirected, QPoint offset, bool sharedPainter) {
    auto* image = dynamic_cast<QImage*>(redirected);
    if (image == nullptr || sharedPainter) return;
    // Opaque pixels have the same bits in both.
    if (image->format() != QImage::Format_RGB32 &&
        image->format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const qreal ratio = image->devicePixelRatio();
    if (ratio < 1 || ratio != std::floor(ratio)) return;
    ratio_ = static_cast<int>(ratio);
    // The painter would draw a widget's point p at p - offset, in logical pixels.
    origin_ = -offset * ratio_;
    image_ = image;
}

bool TWindowImage::Copy(TParts parts, QSize size, const std::uint32_t* bits, std::ptrdiff_t stride,
                        bool devicePixels) const {
    if (!Usable()) return false;
    const QRect widget(QPoint(0, 0), size);
    const auto onWindow = [&](const QRect& part) {
        return QRect(origin_ + part.topLeft() * ratio_, part.size() * ratio_);
    };
    for (const QRect& r : parts) {
        const QRect part = r & widget;
        if (!part.isEmpty() && !image_->rect().contains(onWindow(part))) return false;
    }
    const std::ptrdiff_t windowStride = image_->bytesPerLine() / 4;
    auto* const window = reinterpret_cast<std::uint32_t*>(image_->bits());
    for (const QRect& r : parts) {
        const QRect part = r & widget;
        if (part.isEmpty()) continue;
        const QRect target = onWindow(part);
        // Rows are copied whole where each source pixel is one device pixel;
        // at a larger ratio each pixel is repeated, and then its row.
        const int scale = devicePixels ? 1 : ratio_;
        for (int y = 0; y < target.height(); ++y) {
            std::uint32_t* to = window + (target.top() + y) * windowStride + target.left();
            if (y % scale != 0) {
                std::memcpy(to, to - windowStride, target.width() * sizeof *to);
                continue;
            }
            const int step = ratio_ / scale;
            const std::uint32_t* from =
                bits + (part.top() * step + y / scale) * stride + part.left() * step;
            if (scale == 1) {
                std::memcpy(to, from, target.width() * sizeof *to);
            } else {
                for (int x = 0; x < part.width(); ++x) std::fill_n(to + x * scale, scale, from[x]);
            }
        }
    }
    return true;
}
