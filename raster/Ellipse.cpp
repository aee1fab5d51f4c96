// SPDX-License-Identifier: GPL-3.0-or-later
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "raster/Canvas.h"
#include "raster/Paint.h"

namespace {

using Wide = unsigned __int128;

// Larger boxes would overflow the exact arithmetic below; nothing that large is ever drawn.
constexpr std::int64_t kMaxExtent = std::int64_t{1} << 30;

std::int64_t FloorSqrt(std::uint64_t q) {
    auto s = static_cast<std::uint64_t>(std::sqrt(static_cast<double>(q)));
    while (s * s > q) --s;
    while ((s + 1) * (s + 1) <= q) ++s;
    return static_cast<std::int64_t>(s);
}

// Columns [Lo, Hi) of one row, relative to the box.
struct Span {
    std::int64_t Lo = 0;
    std::int64_t Hi = 0;
    bool IsEmpty() const { return Lo >= Hi; }
};

// The pixels of a w × h box whose centres lie inside the ellipse with semi-axes
// (w - 1/2) / 2 and (h - 1/2) / 2: a little less than inscribed, so that 3 × 3
// comes out round and 2 × 2 still full. Every row keeps at least its middle
// pixel(s) and the middle row(s) span the whole width, so the shape always
// touches all four sides of its box. Rows are mirror images about the middle
// and widen towards it, which keeps the outline closed.
class EllipseShape {
  public:
    EllipseShape(std::int64_t width, std::int64_t height) : w_(width), h_(height) {}

    Span Row(std::int64_t y) const {
        if (y < 0 || y >= h_) return {};
        const bool middle = h_ % 2 == 1 ? y == (h_ - 1) / 2 : (y == h_ / 2 - 1 || y == h_ / 2);
        if (middle) return {0, w_};
        // Coordinates scaled by 4 about the box centre keep the test in integers.
        const std::int64_t a = 2 * w_ - 1;
        const std::int64_t b = 2 * h_ - 1;
        const std::int64_t v = 4 * y + 2 - 2 * h_;
        const Wide reach = Wide(a) * Wide(a) * Wide(b * b - v * v) / (Wide(b) * Wide(b));
        const std::int64_t s = FloorSqrt(static_cast<std::uint64_t>(reach));
        // Column offsets from the centre are 4j (odd width) or 4j + 2 (even width).
        if (w_ % 2 == 1) {
            const std::int64_t j = std::min(s / 4, (w_ - 1) / 2);
            return {(w_ - 1) / 2 - j, (w_ - 1) / 2 + j + 1};
        }
        const std::int64_t j = std::min(s >= 2 ? (s - 2) / 4 : 0, w_ / 2 - 1);
        return {w_ / 2 - 1 - j, w_ / 2 + j + 1};
    }

    // The part of row y that is not outline: pixels whose four neighbours all
    // belong to the shape.
    Span Inside(std::int64_t y) const {
        const Span row = Row(y);
        const Span up = Row(y - 1);
        const Span down = Row(y + 1);
        if (up.IsEmpty() || down.IsEmpty()) return {};
        return {std::max({row.Lo + 1, up.Lo, down.Lo}), std::min({row.Hi - 1, up.Hi, down.Hi})};
    }

  private:
    std::int64_t w_;
    std::int64_t h_;
};

// Empty or inverted boxes draw nothing. The outline is one pixel wide whatever
// the pen width. Returns whether any pixel was written.
bool PaintEllipse(TRaster& target, const TRect& box, TColor outline, const TColor* inside) {
    const std::int64_t w = std::int64_t{box.Right} - box.Left;
    const std::int64_t h = std::int64_t{box.Bottom} - box.Top;
    if (w <= 0 || h <= 0 || w > kMaxExtent || h > kMaxExtent) return false;
    const EllipseShape shape(w, h);
    const std::int64_t firstRow = std::max<std::int64_t>(0, -std::int64_t{box.Top});
    const std::int64_t endRow = std::min<std::int64_t>(h, std::int64_t{target.Height()} - box.Top);
    bool drawn = false;
    for (std::int64_t y = firstRow; y < endRow; ++y) {
        const Span row = shape.Row(y);
        Span inner = shape.Inside(y);
        if (inner.IsEmpty()) inner = {row.Hi, row.Hi};
        const int ty = static_cast<int>(box.Top + y);
        auto paint = [&](std::int64_t lo, std::int64_t hi, TColor colour) {
            if (lo >= hi) return;
            drawn |= PaintRect(
                target,
                {static_cast<int>(box.Left + lo), ty, static_cast<int>(box.Left + hi), ty + 1},
                colour);
        };
        paint(row.Lo, inner.Lo, outline);
        if (inside != nullptr) paint(inner.Lo, inner.Hi, *inside);
        paint(inner.Hi, row.Hi, outline);
    }
    return drawn;
}

}  // namespace

void TCanvas::Ellipse(int left, int top, int right, int bottom) {
    if (PaintEllipse(*target_, {left, top, right, bottom}, Pen.Color, &Brush.Color)) {
        target_->Changed({left, top, right, bottom});
    }
}

// The program asks only for whole outlines; any start and end points draw the
// whole outline, partial arcs are not supported.
void TCanvas::Arc(int left, int top, int right, int bottom, int, int, int, int) {
    if (PaintEllipse(*target_, {left, top, right, bottom}, Pen.Color, nullptr)) {
        target_->Changed({left, top, right, bottom});
    }
}
