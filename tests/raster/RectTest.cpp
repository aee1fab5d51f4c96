// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Grid.h"
#include "raster/Canvas.h"
#include "raster/Operations.h"

namespace {

// Checks framing, filling, inverting and edge drawing on small rasters, with rectangles whose
// right and bottom lie just outside the painted part. Frames and fills run through one helper that
// hands a fresh white raster and the rectangle to a paint function, then compares pictures. The
// canvas fill and the free function share one table, so both must give the same result. Inversion
// and edges are checked on rasters of their own.
struct RectCase {
    std::string name;
    TRect r;
    Grid expected;  // its size is the raster's, which starts white
};

// The paint function is called once per case and must paint straight into the raster it is given,
// since that raster is compared afterwards.
template <class Paint>
void ExpectRects(const std::vector<RectCase>& cases, Paint paint) {
    for (const RectCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRaster raster(static_cast<int>(c.expected.front().size()),
                       static_cast<int>(c.expected.size()));
        paint(raster, c.r);
        EXPECT_EQ(Picture(raster), Picture(c.expected));
    }
}

// Besides saying that nothing is painted, this sets the raster to 5 by 4 in the cases that use it.
const Grid kUntouched{".....", ".....", ".....", "....."};

TEST(FrameRect, OnePixelBorderJustInsideInTheBrushColour) {
    // The border belongs to the whole rectangle and is clipped only afterwards. {-1, -1, 6, 5} has
    // its sides in columns -1 and 5 and rows -1 and 4, all outside; clipping first would wrongly
    // frame the raster.
    ExpectRects(
        {
            {"inside", {1, 0, 5, 4}, {".++++.", ".+..+.", ".+..+.", ".++++.", "......"}},
            {"1x1", {2, 1, 3, 2}, {".....", "..+..", ".....", "....."}},
            {"two rows", {1, 1, 4, 3}, {".....", ".+++.", ".+++.", "....."}},
            {"across the top-left corner", {-2, -1, 3, 3}, {"..+..", "..+..", "+++..", "....."}},
            {"around the raster", {-1, -1, 6, 5}, kUntouched},
            {"empty", {2, 2, 2, 4}, kUntouched},
            {"inverted", {4, 3, 1, 1}, kUntouched},
        },
        [](TRaster& raster, const TRect& r) {
            TCanvas canvas(raster);
            canvas.Brush.Color = kRed;
            canvas.FrameRect(r);
        });
}

// Must stay below kUntouched, which it copies: globals of one file are initialised in the order
// they are written.
const std::vector<RectCase> kFills{
    {"inside", {1, 1, 3, 3}, {".....", ".++..", ".++..", "....."}},
    {"1x1", {4, 3, 5, 4}, {".....", ".....", ".....", "....+"}},
    {"across the bottom-right corner", {3, 2, 9, 9}, {".....", ".....", "...++", "...++"}},
    {"over the whole raster", {-3, -3, 8, 8}, {"+++++", "+++++", "+++++", "+++++"}},
    {"empty", {1, 1, 1, 3}, kUntouched},
    {"inverted", {3, 3, 1, 1}, kUntouched},
};

TEST(FillRect, FillsWithTheBrushClipped) {
    ExpectRects(kFills, [](TRaster& raster, const TRect& r) {
        TCanvas canvas(raster);
        canvas.Brush.Color = kRed;
        // The pen gets another colour so that an outline drawn with it would show as black.
        canvas.Pen.Color = clBlack;
        canvas.FillRect(r);
    });
}

TEST(FillRect, WithAColourFillsTheSame) {
    ExpectRects(kFills, [](TRaster& raster, const TRect& r) { FillRect(raster, r, kRed); });
}

TEST(InvertRect, ComplementsWithinTheColourBits) {
    TRaster raster(3, 2, clWhite);
    raster.SetPixel(1, 0, 0x123456u);
    raster.SetPixel(2, 1, clBlack);
    // Clipped to the raster, this covers columns 1 and 2 in both rows; column 0 must stay white.
    InvertRect(raster, {1, 0, 5, 9});
    EXPECT_EQ(raster.Pixel(0, 0), clWhite);
    // Each of the 24 colour bits flips, 0xFFFFFF - 0x123456, while the top byte stays zero.
    EXPECT_EQ(raster.Pixel(1, 0), 0xEDCBA9u);
    EXPECT_EQ(raster.Pixel(2, 0), clBlack);
    EXPECT_EQ(raster.Pixel(2, 1), clWhite);
    EXPECT_EQ(raster.Pixel(0, 1), clWhite);
}

TEST(InvertRect, TwiceRestoresThePicture) {
    const TRaster before = RasterFrom({"#.+.", "+#..", "..#+"});
    TRaster raster = before;
    InvertRect(raster, {0, 0, 4, 3});
    // Without this check an inversion that did nothing would pass as well.
    EXPECT_NE(Picture(raster), Picture(before));
    InvertRect(raster, {0, 0, 4, 3});
    EXPECT_EQ(Picture(raster), Picture(before));
}

const Legend kEdge{{'.', 0x00FF00u},
                   {'s', clEdgeShadow},
                   {'h', clEdgeHighlight},
                   {'d', clEdgeDarkShadow},
                   {'l', clEdgeLight}};

TEST(DrawEdge, SunkenBorderOfAPaletteCell) {
    TRaster raster(18, 18, 0x00FF00u);
    // The border is two pixels deep and leaves the 12 by 12 inside alone. In both rings the right
    // and bottom colours own the shared corners, so top right and bottom left show the highlight.
    DrawEdge(raster, {1, 1, 17, 17}, EDGE_SUNKEN, BF_RECT);
    EXPECT_EQ(Picture(raster, kEdge), Picture({
                                          "..................",
                                          ".sssssssssssssssh.",
                                          ".sdddddddddddddlh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sd............lh.",
                                          ".sllllllllllllllh.",
                                          ".hhhhhhhhhhhhhhhh.",
                                          "..................",
                                      }));
}

TEST(DrawEdge, ClippedAtTheRasterEdge) {
    TRaster raster(4, 4, 0x00FF00u);
    // The left and top sides fall in columns and rows -2 and -1, so only the right and bottom
    // pairs remain visible.
    DrawEdge(raster, {-2, -2, 4, 4}, EDGE_SUNKEN, BF_RECT);
    EXPECT_EQ(Picture(raster, kEdge), Picture({"..lh", "..lh", "lllh", "hhhh"}));
}

TEST(DrawEdge, OtherEdgesAndSidesDrawNothing) {
    TRaster raster(6, 6, 0x00FF00u);
    DrawEdge(raster, {0, 0, 6, 6}, BDR_SUNKENOUTER, BF_RECT);
    DrawEdge(raster, {0, 0, 6, 6}, EDGE_SUNKEN, BF_LEFT | BF_TOP);
    EXPECT_EQ(Picture(raster, kEdge), Picture(Grid(6, "......")));
}

}  // namespace
