// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "Grid.h"
#include "raster/Operations.h"

namespace {

// Checks how StretchBlt maps one rectangle of pixels onto another. Enlarging repeats source
// pixels, reducing combines those that meet with a bitwise AND, and parts outside either raster
// are skipped. Small cases are compared as character pictures, while larger ones use checkerboards
// or a colour computed from the position. The last tests use one raster as both source and
// destination, where reads must not pick up pixels already written.
const Legend kColours{
    {'.', clWhite}, {'a', 0x0000FFu}, {'b', 0x00FF00u}, {'c', 0xFF0000u}, {'d', clBlack}};

TEST(StretchBlt, EnlargingRepeatsEachPixel) {
    struct {
        std::string name;
        Grid source;
        TRect from;
        TRect to;
        Grid destination;  // starts white, its size
        Grid expected;
    } const cases[]{
        {"twice",
         {"ab", "cd"},
         {0, 0, 2, 2},
         {0, 0, 4, 4},
         Grid(4, "...."),
         {"aabb", "aabb", "ccdd", "ccdd"}},
        {"by five thirds", {"abc"}, {0, 0, 3, 1}, {0, 0, 5, 1}, {"....."}, {"aabbc"}},
        {"same size, moved",
         {"ab", "cd"},
         {0, 0, 2, 2},
         {1, 1, 3, 3},
         Grid(3, "..."),
         {"...", ".ab", ".cd"}},
        {"destination sticking out",
         {"ab", "cd"},
         {0, 0, 2, 2},
         {-1, -1, 3, 3},
         Grid(3, "..."),
         {"abb", "cdd", "cdd"}},
        {"source sticking out keeps those pixels",
         {"ab", "cd"},
         {-1, 0, 1, 2},
         {0, 0, 4, 2},
         {"....", "...."},
         {"..aa", "..cc"}},
        {"empty source", {"ab"}, {1, 0, 1, 1}, {0, 0, 2, 1}, {".."}, {".."}},
        {"inverted destination", {"ab"}, {0, 0, 2, 1}, {2, 0, 0, 1}, {".."}, {".."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TRaster source = RasterFrom(c.source, kColours);
        TRaster destination = RasterFrom(c.destination, kColours);
        StretchBlt(destination, c.to, source, c.from);
        EXPECT_EQ(Picture(destination, kColours), Picture(c.expected));
    }
}

TEST(StretchBlt, ReducingAndsThePixelsThatMeet) {
    // red, yellow | green, yellow | white
    TRaster source(5, 1);
    const TColor row[]{0x0000FFu, 0x00FFFFu, 0x00FF00u, 0x00FFFFu, clWhite};
    for (int x = 0; x < 5; ++x) source.SetPixel(x, 0, row[x]);
    // Black shows that the old destination takes no part: ANDed with it, every result would be
    // black.
    TRaster destination(3, 1, clBlack);
    // Source column x goes to x * 3 / 5, so the pairs 0, 1 and 2, 3 meet and column 4 stands
    // alone. Red AND yellow is red, green AND yellow is green.
    StretchBlt(destination, {0, 0, 3, 1}, source, {0, 0, 5, 1});
    EXPECT_EQ(destination.Pixel(0, 0), 0x0000FFu);
    EXPECT_EQ(destination.Pixel(1, 0), 0x00FF00u);
    EXPECT_EQ(destination.Pixel(2, 0), clWhite);
}

// Black where ((x / cell) + (y / cell)) is even, white elsewhere.
TRaster Checkerboard(int size, int cell) {
    TRaster raster(size, size);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            raster.SetPixel(x, y, (x / cell + y / cell) % 2 == 0 ? clBlack : clWhite);
        }
    }
    return raster;
}

TEST(StretchBlt, CheckerboardThereAndBack) {
    const TRaster small = Checkerboard(16, 1);
    // The starting colour occurs in neither checkerboard, so a pixel left unwritten would show.
    TRaster big(32, 32, 0x123456u);
    StretchBlt(big, {0, 0, 32, 32}, small, {0, 0, 16, 16});
    EXPECT_EQ(Picture(big), Picture(Checkerboard(32, 2)));

    TRaster back(16, 16, 0x123456u);
    // Each 2 by 2 block holds a single colour here, so the AND gives it back unchanged.
    StretchBlt(back, {0, 0, 16, 16}, big, {0, 0, 32, 32});
    EXPECT_EQ(Picture(back), Picture(small));
}

TEST(StretchBlt, HalvingAFinerCheckerboardGivesBlack) {
    TRaster half(16, 16);
    // Now every 2 by 2 block mixes black and white, and black wins the AND.
    StretchBlt(half, {0, 0, 16, 16}, Checkerboard(32, 1), {0, 0, 32, 32});
    EXPECT_EQ(Picture(half), Picture(Grid(16, std::string(16, '#'))));
}

TEST(StretchBlt, InPlaceOnOneRaster) {
    TRaster surface = RasterFrom({"ab.c", "cd.a", "....", "b..d"}, kColours);
    // The source is the top left quarter of the very area being written, so its pixels must be
    // read before they are overwritten.
    StretchBlt(surface, {0, 0, 4, 4}, surface, {0, 0, 2, 2});
    EXPECT_EQ(Picture(surface, kColours), Picture({"aabb", "aabb", "ccdd", "ccdd"}));

    surface = RasterFrom({"aabb", "abbb", "ccdd", "ccdd"}, kColours);
    StretchBlt(surface, {0, 0, 2, 2}, surface, {0, 0, 4, 4});
    // a AND b is black; the three other quarters keep the old picture.
    EXPECT_EQ(Picture(surface, kColours), Picture({"dbbb", "cdbb", "ccdd", "ccdd"}));
}

TEST(StretchBlt, SixteenToThirtyTwoAndBackInPlace) {
    // A picture that tells every pixel apart, so a wrong read order shows.
    auto colourOf = [](int x, int y) { return RGB(x * 16, y * 16, 7); };
    TRaster surface(32, 32, clWhite);
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) surface.SetPixel(x, y, colourOf(x, y));
    }
    StretchBlt(surface, {0, 0, 32, 32}, surface, {0, 0, 16, 16});
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(surface.Pixel(x, y), colourOf(x / 2, y / 2)) << x << "," << y;
    }
    StretchBlt(surface, {0, 0, 16, 16}, surface, {0, 0, 32, 32});
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            // Only the top left quarter is written back; the rest keeps the enlarged picture, so
            // (20,3) still shows colourOf(10, 1).
            const TColor expected = x < 16 && y < 16 ? colourOf(x, y) : colourOf(x / 2, y / 2);
            ASSERT_EQ(surface.Pixel(x, y), expected) << x << "," << y;
        }
    }
}

}  // namespace
