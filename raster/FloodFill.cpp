// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>
#include <cstdint>
#include <vector>

#include "raster/Canvas.h"

namespace {

TColor MatchKey(TColor c, TFillMatch match) {
    return match == TFillMatch::Exact ? c : ColourOf(c);
}

}  // namespace

// Scanline fill over an explicit stack, 4-connected: an area never leaks
// through a diagonal gap. fsSurface fills the area of `colour` around (x, y);
// fsBorder fills the area around (x, y) bounded by pixels of `colour`.
void TCanvas::FloodFill(int x, int y, TColor colour, TFillStyle style, TFillMatch match) {
    TRaster& target = *target_;
    const TColor paint = Brush.Color;
    if (!target.Contains(x, y)) return;
    const bool surface = style == fsSurface;
    colour = MatchKey(colour, match);
    const TColor seed = MatchKey(target.Pixel(x, y), match);
    if (surface ? seed != colour : seed == colour) return;
    // Filling an area with its own colour would change nothing; matched by
    // colour alone, its alpha may still change, and the marks end the fill.
    if (surface && match == TFillMatch::Exact && paint == colour) return;

    const int width = target.Width();
    const int height = target.Height();
    // Visited marks keep fsBorder from revisiting what it painted in a colour
    // that still qualifies.
    std::vector<std::uint8_t> visited(static_cast<std::size_t>(width) * height, 0);
    auto fillable = [&](int px, int py) {
        if (visited[static_cast<std::size_t>(py) * width + px] != 0) return false;
        const bool matches = MatchKey(target.Row(py)[px], match) == colour;
        return surface ? matches : !matches;
    };

    bool changed = false;
    std::vector<TPoint> stack{{x, y}};
    while (!stack.empty()) {
        const TPoint p = stack.back();
        stack.pop_back();
        if (!fillable(p.X, p.Y)) continue;
        int left = p.X;
        while (left > 0 && fillable(left - 1, p.Y)) --left;
        int right = p.X + 1;
        while (right < width && fillable(right, p.Y)) ++right;

        TColor* row = target.Row(p.Y);
        std::uint8_t* marks = visited.data() + static_cast<std::size_t>(p.Y) * width;
        for (int px = left; px < right; ++px) {
            changed |= row[px] != paint;
            row[px] = paint;
            marks[px] = 1;
        }
        // One seed per run of fillable pixels directly above and below the span;
        // nothing beyond its ends, which would be a diagonal step.
        for (const int ny : {p.Y - 1, p.Y + 1}) {
            if (ny < 0 || ny >= height) continue;
            bool inRun = false;
            for (int px = left; px < right; ++px) {
                const bool open = fillable(px, ny);
                if (open && !inRun) stack.push_back({px, ny});
                inRun = open;
            }
        }
    }
    if (changed) target.Changed();
}
