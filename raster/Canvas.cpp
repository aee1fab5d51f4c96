// SPDX-License-Identifier: GPL-3.0-or-later
#include "raster/Canvas.h"

#include <cstdint>
#include <cstdlib>

#include "raster/Paint.h"

namespace {

// Visits the points of the one-pixel line from `from` to `to`, leaving out
// `to`, whose coordinate along the line's longer axis lies within area; the
// rest of the line is skipped without being walked.
template <class Visit>
void VisitLine(TPoint from, TPoint to, const TRect& area, Visit visit) {
    const std::int64_t dx = std::int64_t{to.X} - from.X;
    const std::int64_t dy = std::int64_t{to.Y} - from.Y;
    const bool xMajor = std::llabs(dx) >= std::llabs(dy);
    const std::int64_t steps = xMajor ? std::llabs(dx) : std::llabs(dy);
    if (steps == 0) return;
    const std::int64_t rise = xMajor ? std::llabs(dy) : std::llabs(dx);
    const std::int64_t majorStep = (xMajor ? dx : dy) < 0 ? -1 : 1;
    const std::int64_t minorStep = (xMajor ? dy : dx) < 0 ? -1 : 1;
    const std::int64_t major0 = xMajor ? from.X : from.Y;
    const std::int64_t minor0 = xMajor ? from.Y : from.X;
    const std::int64_t lo = xMajor ? area.Left : area.Top;
    const std::int64_t hi = xMajor ? area.Right : area.Bottom;

    std::int64_t first = majorStep > 0 ? lo - major0 : major0 - (hi - 1);
    std::int64_t last = majorStep > 0 ? hi - 1 - major0 : major0 - lo;
    first = std::max<std::int64_t>(first, 0);
    last = std::min(last, steps - 1);
    for (std::int64_t i = first; i <= last; ++i) {
        // Ties round towards the start in every octant, so mirrored lines give
        // mirrored pixels. The product can exceed 64 bits for far-away ends.
        const auto offset = static_cast<std::int64_t>(
            (static_cast<__int128>(2 * i) * rise + steps - 1) / (2 * steps));
        const auto major = static_cast<int>(major0 + majorStep * i);
        const auto minor = static_cast<int>(minor0 + minorStep * offset);
        if (xMajor) {
            visit(major, minor);
        } else {
            visit(minor, major);
        }
    }
}

}  // namespace

TCanvas::PixelRef& TCanvas::PixelRef::operator=(TColor c) {
    TRaster& target = *canvas_.target_;
    if (!target.Contains(x_, y_)) return *this;
    target.SetPixel(x_, y_, c);
    target.Changed({x_, y_, x_ + 1, y_ + 1});
    return *this;
}

void TCanvas::MoveTo(int x, int y) {
    PenPos = {x, y};
}

// A wider pen stamps a square tip of its width on every point of the thin
// line, so successive strokes join without notches; its tip therefore covers
// the end point too, as a wide pen does.
void TCanvas::LineTo(int x, int y) {
    const TPoint from = PenPos;
    PenPos = {x, y};
    TRaster& target = *target_;
    const TColor colour = Pen.Color;
    TRect drawn;
    if (Pen.Width <= 1) {
        VisitLine(from, PenPos, target.Bounds(), [&](int px, int py) {
            if (!target.Contains(px, py)) return;
            target.SetPixel(px, py, colour);
            drawn = Union(drawn, {px, py, px + 1, py + 1});
        });
    } else {
        const int before = (Pen.Width - 1) / 2;
        const int after = Pen.Width / 2;
        const TRect reach{-after, -after, target.Width() + before, target.Height() + before};
        VisitLine(from, PenPos, reach, [&](int px, int py) {
            const TRect tip{px - before, py - before, px + after + 1, py + after + 1};
            if (PaintRect(target, tip, colour)) drawn = Union(drawn, tip);
        });
    }
    if (!drawn.IsEmpty()) target.Changed(drawn);
}

void TCanvas::FillRect(const TRect& r) {
    if (PaintRect(*target_, r, Brush.Color)) target_->Changed(r);
}

void TCanvas::FrameRect(const TRect& r) {
    if (r.IsEmpty()) return;
    TRaster& target = *target_;
    const TColor colour = Brush.Color;
    bool drawn = PaintRect(target, {r.Left, r.Top, r.Right, r.Top + 1}, colour);
    drawn |= PaintRect(target, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, colour);
    drawn |= PaintRect(target, {r.Left, r.Top, r.Left + 1, r.Bottom}, colour);
    drawn |= PaintRect(target, {r.Right - 1, r.Top, r.Right, r.Bottom}, colour);
    if (drawn) target.Changed(r);
}
