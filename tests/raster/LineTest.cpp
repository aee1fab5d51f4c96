// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Grid.h"
#include "raster/Canvas.h"

namespace {

// Draws segments on small rasters and compares them with character pictures. The table tests go
// through one helper, which moves the pen to the start, draws to the end, then checks both the
// picture and the pen position. The last tests drive the canvas directly, to see lines chain and
// take the pen's colour.
struct LineCase {
    std::string name;
    TPoint from;
    TPoint to;
    Grid expected;  // its size is the raster's
};

void ExpectLines(const std::vector<LineCase>& cases, int penWidth) {
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row gives the width, so an expected picture needs at least one row.
        TRaster raster(static_cast<int>(c.expected.front().size()),
                       static_cast<int>(c.expected.size()));
        TCanvas canvas(raster);
        canvas.Pen.Width = penWidth;
        canvas.MoveTo(c.from.X, c.from.Y);
        canvas.LineTo(c.to.X, c.to.Y);
        EXPECT_EQ(Picture(raster), Picture(c.expected));
        // The pen arrives at the end point even though that pixel is not drawn, and even when it
        // lies outside the raster, as (9,-1) does.
        EXPECT_EQ(canvas.PenPos, c.to);
    }
}

TEST(LineTo, OnePixelLinesLeaveOutTheirEnd) {
    // From (0,0) to (5,2) the height grows by 0.4 a column: 0, 0.4, 0.8, 1.2, 1.6 round to rows 0,
    // 0, 1, 1, 2, and column 5 is left out.
    ExpectLines(
        {
            // The eight octants: each segment drawn in both directions.
            {"east-south-east", {0, 0}, {5, 2}, {"##....", "..##..", "....#."}},
            {"west-north-west", {5, 2}, {0, 0}, {".#....", "..##..", "....##"}},
            {"east-north-east", {0, 2}, {5, 0}, {"....#.", "..##..", "##...."}},
            {"west-south-west", {5, 0}, {0, 2}, {"....##", "..##..", ".#...."}},
            {"south-south-east", {0, 0}, {2, 5}, {"#..", "#..", ".#.", ".#.", "..#", "..."}},
            {"north-north-west", {2, 5}, {0, 0}, {"...", "#..", ".#.", ".#.", "..#", "..#"}},
            {"south-south-west", {2, 0}, {0, 5}, {"..#", "..#", ".#.", ".#.", "#..", "..."}},
            {"north-north-east", {0, 5}, {2, 0}, {"...", "..#", ".#.", ".#.", "#..", "#.."}},
            // Axes and diagonals.
            {"east", {0, 1}, {4, 1}, {".....", "####.", "....."}},
            {"west", {4, 1}, {0, 1}, {".....", ".####", "....."}},
            {"north", {1, 3}, {1, 0}, {"...", ".#.", ".#.", ".#."}},
            {"south-east", {0, 0}, {3, 3}, {"#...", ".#..", "..#.", "...."}},
            {"south-west", {3, 0}, {0, 3}, {"...#", "..#.", ".#..", "...."}},
            // Half-way points round towards the start, so the two directions mirror.
            {"tie forwards", {0, 0}, {4, 2}, {"##...", "..##.", "....."}},
            {"tie backwards", {4, 2}, {0, 0}, {".....", ".##..", "...##"}},
            {"no length", {2, 1}, {2, 1}, {".....", ".....", "....."}},
        },
        1);
}

TEST(LineTo, ClippingKeepsThePixelsOfTheWholeLine) {
    // The line from (-3,0) to (7,2) is at height 1.4 in column 4 and 1.6 in column 5, so it steps
    // down there. Begun afresh at (0,1), it would step one column early. The two-billion case has
    // a width that fits in 32 bits, but twice that width does not.
    ExpectLines(
        {
            {"through both sides", {-2, 1}, {7, 1}, {".....", "#####", "....."}},
            {"starting outside", {-3, 0}, {7, 2}, {"......", "#####.", ".....#"}},
            {"from two billion pixels away", {-2000000000, 0}, {4, 2}, {".....", ".....", "####."}},
            {"entirely outside", {-5, -1}, {9, -1}, {"...", "..."}},
        },
        1);
}

TEST(LineTo, WidePenIsThreePixelsWideAlongTheWholeLine) {
    // Each pixel of the thin line becomes a 3 by 3 square, before clipping: a line in column -1
    // still paints column 0.
    ExpectLines(
        {
            {"horizontal", {1, 2}, {5, 2}, {".......", "######.", "######.", "######.", "......."}},
            {"diagonal",
             {1, 1},
             {4, 4},
             {"###...", "####..", "#####.", ".####.", "..###.", "......"}},
            {"along the edge", {0, 0}, {0, 3}, {"##.", "##.", "##.", "##."}},
            {"just outside, reaching in", {-1, 1}, {-1, 2}, {"#..", "#..", "#.."}},
        },
        3);
}

TEST(LineTo, MoveToDrawsNothingAndLinesChain) {
    TRaster raster(4, 3);
    TCanvas canvas(raster);
    canvas.MoveTo(0, 0);
    EXPECT_EQ(Picture(raster), Picture({"....", "....", "...."}));
    canvas.LineTo(3, 0);
    // The first line left out (3,0); this one starts there and closes the corner.
    canvas.LineTo(3, 2);
    EXPECT_EQ(Picture(raster), Picture({"####", "...#", "...."}));
}

TEST(LineTo, UsesThePenColour) {
    TRaster raster(3, 1);
    TCanvas canvas(raster);
    canvas.Pen.Color = kRed;
    canvas.Brush.Color = clBlack;
    canvas.MoveTo(0, 0);
    canvas.LineTo(2, 0);
    EXPECT_EQ(Picture(raster), Picture({"++."}));
}

}  // namespace
