// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Grid.h"
#include "raster/Raster.h"

namespace {

// Pins down the raster's own rules: bounds, copying, resizing and clipping. Pixels are checked
// through character pictures, notices through counting listeners.
TEST(Raster, OutsideReadsAreInvalidAndWritesChangeNothing) {
    TRaster raster(2, 2, clBlack);
    for (const TPoint p : {TPoint{-1, 0}, TPoint{0, -1}, TPoint{2, 0}, TPoint{0, 2}}) {
        EXPECT_EQ(raster.Pixel(p.X, p.Y), clInvalid) << p.X << "," << p.Y;
        raster.SetPixel(p.X, p.Y, clWhite);
    }
    EXPECT_EQ(Picture(raster), Picture({"##", "##"}));
}

TEST(Raster, CopiesCarryPixelsButNotTheListener) {
    TRaster original(2, 1, clBlack);
    int originalNotices = 0;
    original.OnChange = [&] { ++originalNotices; };

    TRaster copy(original);
    EXPECT_FALSE(copy.OnChange);
    EXPECT_EQ(Picture(copy), Picture({"##"}));

    TRaster assigned(1, 1);
    int assignedNotices = 0;
    assigned.OnChange = [&] { ++assignedNotices; };
    // Assignment takes over size and pixels but keeps the target's own listener, and gives no
    // notice itself: the single one counted comes from Changed().
    assigned = original;
    EXPECT_EQ(Picture(assigned), Picture({"##"}));
    assigned.Changed();
    EXPECT_EQ(assignedNotices, 1);
    EXPECT_EQ(originalNotices, 0);
}

TEST(Raster, ResizingKeepsTheTopLeftPart) {
    TRaster raster = RasterFrom({"#+", ".#"});
    raster.SetSize(3, 1, clBlack);
    EXPECT_EQ(Picture(raster), Picture({"#+#"}));
}

TEST(Raster, ClipsRectanglesToItsBounds) {
    const TRaster raster(4, 3);
    EXPECT_EQ(raster.Clip({-1, 1, 9, 2}), (TRect{0, 1, 4, 2}));
    // A rectangle wholly outside gives the all-zero one, not an inverted {5, 0, 4, 3}.
    EXPECT_EQ(raster.Clip({5, 0, 7, 3}), TRect{});
}

}  // namespace
