// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "Grid.h"
#include "raster/Operations.h"

namespace {

// Tiny rasters are written as letter grids, changed by BitBlt and read back as letters, so an
// expected result can be seen as a picture. RasterFrom and Picture share this legend, and pixels
// that nothing has drawn show as dots because new rasters are white. The tests cover clipping
// against either raster, a block copied onto itself within one raster, the arithmetic of SRCERASE,
// and an operation code that must leave the target alone.
const Legend kColours{
    {'.', clWhite}, {'a', 0x0000FFu}, {'b', 0x00FF00u}, {'c', 0xFF0000u}, {'d', clBlack}};

TEST(BitBlt, CopiesOnlyWhereBothRastersHavePixels) {
    const TRaster source = RasterFrom({"abc", "dab"}, kColours);
    struct {
        std::string name;
        TPoint at;
        TRect block;  // Left/Top: source position, then width and height
        Grid expected;
    } const cases[]{
        {"inside", {1, 1}, {0, 0, 3, 2}, {"....", ".abc", ".dab"}},
        {"off the destination's left edge", {-1, 1}, {0, 0, 3, 2}, {"....", "bc..", "ab.."}},
        {"off the source's right edge", {0, 0}, {2, 1, 3, 1}, {"b...", "....", "...."}},
        {"no width", {0, 0}, {0, 0, 0, 2}, {"....", "....", "...."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRaster destination(4, 3);
        // Right and Bottom are passed as a size, not as edges. {2, 1, 3, 1} asks for three pixels
        // from (2, 1), but the source ends at x = 2, so only its b arrives, at (0, 0).
        BitBlt(destination, c.at.X, c.at.Y, c.block.Right, c.block.Bottom, source, c.block.Left,
               c.block.Top, SRCCOPY);
        EXPECT_EQ(Picture(destination, kColours), Picture(c.expected));
    }
}

TEST(BitBlt, OverlappingBlockOfOneRaster) {
    TRaster raster = RasterFrom({"ab.", "cd.", "..."}, kColours);
    // Source and target blocks share (1, 1). Its d has to reach (2, 2) even though a is written
    // over it, so a plain forward copy that rereads changed pixels would put a there instead.
    BitBlt(raster, 1, 1, 2, 2, raster, 0, 0, SRCCOPY);
    EXPECT_EQ(Picture(raster, kColours), Picture({"ab.", "cab", ".cd"}));

    raster = RasterFrom({"ab.", "cd.", "..."}, kColours);
    BitBlt(raster, 1, 1, 2, 2, raster, 0, 0, SRCERASE);
    // a over black stays a; anything over white becomes black.
    EXPECT_EQ(Picture(raster, kColours), Picture({"ab.", "cad", ".dd"}));
}

// Each result bit is the source bit AND NOT the destination bit: 0x123456 onto 0x0000FF clears the
// low byte and gives 0x123400.
TEST(BitBlt, SourceEraseKeepsSourceAndNotDestination) {
    struct {
        TColor source;
        TColor destination;
        TColor expected;
    } const cases[]{
        {clWhite, clBlack, clWhite},       {clWhite, clWhite, clBlack},
        {clBlack, clWhite, clBlack},       {clBlack, clBlack, clBlack},
        {0x123456u, 0x0000FFu, 0x123400u}, {0x00FFFFu, 0x0000FFu, 0x00FF00u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::hex << c.source << " onto " << c.destination);
        const TRaster source(1, 1, c.source);
        TRaster destination(1, 1, c.destination);
        BitBlt(destination, 0, 0, 1, 1, source, 0, 0, SRCERASE);
        EXPECT_EQ(destination.Pixel(0, 0), c.expected);
    }
}

TEST(BitBlt, OtherOperationsDoNothing) {
    const TRaster source(2, 2, clBlack);
    TRaster destination(2, 2, clWhite);
    // SRCCOPY and SRCERASE would both turn this white target black, so a picture still white shows
    // that the code drew nothing.
    BitBlt(destination, 0, 0, 2, 2, source, 0, 0, static_cast<TRasterOp>(0x00EE0086u));
    EXPECT_EQ(Picture(destination), Picture({"..", ".."}));
}

}  // namespace
