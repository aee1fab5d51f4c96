// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <queue>
#include <string>
#include <vector>

#include "Grid.h"
#include "raster/Canvas.h"

namespace {

// Ellipse and Arc are checked in two ways: small boxes against hand-drawn pictures, and larger
// ranges of boxes by properties of the drawn shape. For the second way, CheckOutline draws one box
// with both methods on separate rasters, and PixelsOf turns each colour of interest into a Mask.
// Reach then walks those masks to test that the outline is connected and closed. Boxes have
// exclusive right and bottom edges, so a box of w × h at (1, 1) ends at (w + 1, h + 1).
struct ShapeCase {
    std::string name;
    TRect box;
    Grid expected;  // its size is the raster's
};

// Takes the width from the first row, so the grid needs at least one row and rows of equal length.
// The raster starts out white, shown as a dot.
TRaster Blank(const Grid& like) {
    return TRaster(static_cast<int>(like.front().size()), static_cast<int>(like.size()));
}

TEST(Ellipse, SmallBoxes) {
    const std::vector<ShapeCase> cases{
        {"1x1", {1, 1, 2, 2}, {"...", ".#.", "..."}},
        {"2x2", {1, 1, 3, 3}, {"....", ".##.", ".##.", "...."}},
        {"3x3", {1, 1, 4, 4}, {".....", "..#..", ".#+#.", "..#..", "....."}},
        {"4x4", {1, 1, 5, 5}, {"......", "..##..", ".#++#.", ".#++#.", "..##..", "......"}},
        {"5x4", {1, 1, 6, 5}, {".......", "..###..", ".#+++#.", ".#+++#.", "..###..", "......."}},
        {"clipped at the top-left", {-1, -1, 2, 2}, {"+#.", "#..", "..."}},
        {"empty", {2, 1, 2, 3}, {"....", "....", "...."}},
        {"inverted", {3, 3, 1, 1}, {"....", "....", "...."}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRaster raster = Blank(c.expected);
        TCanvas canvas(raster);
        // Red differs from the pen's black, so the picture tells the inside, +, from the outline,
        // #.
        canvas.Brush.Color = kRed;
        // The box {-1, -1, 2, 2} is the 3x3 shape moved up and left by two. Its red centre lands
        // on (0, 0), and only the outline pixels to the right of it and below it stay visible.
        canvas.Ellipse(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom);
        EXPECT_EQ(Picture(raster), Picture(c.expected));
    }
}

TEST(Arc, SmallBoxesDrawTheOutlineOnly) {
    const std::vector<ShapeCase> cases{
        {"1x1", {1, 1, 2, 2}, {"...", ".#.", "..."}},
        {"2x2", {0, 0, 2, 2}, {"##", "##"}},
        {"3x3", {0, 0, 3, 3}, {".#.", "#.#", ".#."}},
        {"5x4", {0, 0, 5, 4}, {".###.", "#...#", "#...#", ".###."}},
        {"empty", {1, 1, 1, 1}, {"...", "..."}},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRaster raster = Blank(c.expected);
        TCanvas canvas(raster);
        // Arc must not use the brush. Setting it to red makes any filled pixel show up as +.
        canvas.Brush.Color = kRed;
        // With the last four arguments all 0, the start and end points coincide and the arc goes
        // all the way round.
        canvas.Arc(c.box.Left, c.box.Top, c.box.Right, c.box.Bottom, 0, 0, 0, 0);
        EXPECT_EQ(Picture(raster), Picture(c.expected));
    }
}

// Pixels of one colour within a raster, by position.
struct Mask {
    int width;
    int height;
    std::vector<bool> set;
    bool At(int x, int y) const {
        // Positions outside count as not set, so callers may ask about any coordinates. The bounds
        // are tested first, which keeps the index y × width + x within the vector.
        return x >= 0 && y >= 0 && x < width && y < height && set[y * width + x];
    }
};

Mask PixelsOf(const TRaster& raster, TColor colour) {
    Mask mask{raster.Width(), raster.Height(), {}};
    for (int y = 0; y < raster.Height(); ++y) {
        // Pixels are appended row by row, the order At relies on. Masks from rasters of equal size
        // can then be compared through their vectors alone.
        for (int x = 0; x < raster.Width(); ++x) mask.set.push_back(raster.Pixel(x, y) == colour);
    }
    return mask;
}

// Everything reachable from (x, y) through 4- or 8-neighbours for which `open` holds.
template <class Open>
Mask Reach(int width, int height, int x, int y, bool diagonal, Open open) {
    Mask seen{width, height, std::vector<bool>(width * height, false)};
    std::queue<TPoint> todo;
    todo.push({x, y});
    // The start counts as reached without asking `open`, so callers must pass a position inside
    // the area that belongs to what they are walking.
    seen.set[y * width + x] = true;
    while (!todo.empty()) {
        const TPoint p = todo.front();
        todo.pop();
        for (int dy = -1; dy <= 1; ++dy) {
            for (int dx = -1; dx <= 1; ++dx) {
                // Skips the position itself and, unless diagonal steps are allowed, the four
                // corner neighbours.
                if ((dx == 0 && dy == 0) || (!diagonal && dx != 0 && dy != 0)) continue;
                const int nx = p.X + dx;
                const int ny = p.Y + dy;
                if (nx < 0 || ny < 0 || nx >= width || ny >= height) continue;
                if (seen.At(nx, ny) || !open(nx, ny)) continue;
                // Marked when queued, not when taken out, so no position enters the queue twice
                // and the walk ends.
                seen.set[ny * width + nx] = true;
                todo.push({nx, ny});
            }
        }
    }
    return seen;
}

// Draws the box w × h at (1, 1) of a raster one pixel larger on every side and
// checks what the callers rely on.
void CheckOutline(int w, int h) {
    SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
    // The margin of one pixel makes drawing outside the box visible and leaves a path all round it
    // for the walk from (0, 0).
    TRaster arcRaster(w + 2, h + 2);
    TCanvas arc(arcRaster);
    arc.Arc(1, 1, w + 1, h + 1, 0, 0, 0, 0);
    TRaster filledRaster(w + 2, h + 2);
    TCanvas filled(filledRaster);
    filled.Brush.Color = kRed;
    filled.Ellipse(1, 1, w + 1, h + 1);

    const Mask outline = PixelsOf(arcRaster, clBlack);
    const Mask inside = PixelsOf(filledRaster, kRed);
    EXPECT_EQ(outline.set, PixelsOf(filledRaster, clBlack).set)
        << "filled outline differs from arc";

    int count = 0;
    TPoint first{-1, -1};
    for (int y = 0; y < h + 2; ++y) {
        for (int x = 0; x < w + 2; ++x) {
            if (!outline.At(x, y)) continue;
            // The first outline pixel in row order becomes the start of the connectivity walk
            // below.
            if (count++ == 0) first = {x, y};
            // The box covers columns 1 to w, so with w = 5 column 1 pairs with 5, and column 3
            // with itself.
            const int mx = w + 1 - x;  // mirror within the box at (1, 1)
            const int my = h + 1 - y;
            ASSERT_TRUE(outline.At(mx, y)) << "not left-right symmetric at " << x << "," << y;
            ASSERT_TRUE(outline.At(x, my)) << "not top-bottom symmetric at " << x << "," << y;
        }
    }
    // The box's edges each carry outline, and nothing lies outside the box.
    auto rowHas = [&](int y) {
        for (int x = 0; x < w + 2; ++x) {
            if (outline.At(x, y)) return true;
        }
        return false;
    };
    auto columnHas = [&](int x) {
        for (int y = 0; y < h + 2; ++y) {
            if (outline.At(x, y)) return true;
        }
        return false;
    };
    EXPECT_TRUE(rowHas(1) && rowHas(h) && columnHas(1) && columnHas(w)) << "misses its box";
    EXPECT_FALSE(rowHas(0) || rowHas(h + 1) || columnHas(0) || columnHas(w + 1))
        << "leaves its box";

    const Mask connected =
        Reach(w + 2, h + 2, first.X, first.Y, true, [&](int x, int y) { return outline.At(x, y); });
    // The walk steps only on outline pixels, so a second, separate piece would be missing from its
    // result.
    EXPECT_EQ(connected.set, outline.set) << "outline is not one 8-connected piece";

    // Closed: from outside, a 4-connected walk around the outline never gets in,
    // and what it cannot reach is exactly the brush-filled inside.
    const Mask outside =
        Reach(w + 2, h + 2, 0, 0, false, [&](int x, int y) { return !outline.At(x, y); });
    for (int y = 0; y < h + 2; ++y) {
        for (int x = 0; x < w + 2; ++x) {
            if (outline.At(x, y)) continue;
            // The two must differ: a pixel off the outline is either reached from outside or red.
            // Both at once means a gap in the outline or paint spilled past it, neither means a
            // hole in the fill.
            ASSERT_NE(outside.At(x, y), inside.At(x, y)) << "at " << x << "," << y;
        }
    }
}

TEST(Ellipse, BigBoxesAreSymmetricClosedAndFillTheirBox) {
    CheckOutline(16, 16);
    CheckOutline(32, 32);
}

// Covers all 33 × 33 pairs of width and height, so odd meets even and boxes one pixel thin are
// included. A failed ASSERT leaves only that CheckOutline call, so the remaining sizes still run.
TEST(Ellipse, EveryBoxUpTo33IsSymmetricClosedAndFillsItsBox) {
    for (int w = 1; w <= 33; ++w) {
        for (int h = 1; h <= 33; ++h) CheckOutline(w, h);
    }
}

}  // namespace
