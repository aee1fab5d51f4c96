// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Grid.h"
#include "raster/Alpha.h"
#include "raster/Canvas.h"

namespace {

// Checks the canvas flood fill by comparing character pictures of a raster before and after it.
// Surface fills replace the connected area of a given colour, while border fills spread until they
// meet one. Each case builds its own raster and then a canvas on it, so no case sees another's
// pixels. Apart from the pictures, the tests watch the change listener and how alpha counts in the
// comparison of colours.
struct FloodCase {
    std::string name;
    Grid before;
    TPoint seed;
    Grid after;
};

// Fills the area of the seed's own colour with red, as the flood tool does.
void ExpectSurfaceFills(const std::vector<FloodCase>& cases) {
    for (const FloodCase& c : cases) {
        SCOPED_TRACE(c.name);
        TRaster raster = RasterFrom(c.before);
        TCanvas canvas(raster);
        canvas.Brush.Color = kRed;
        // The colour to replace is read from the seed itself before the fill starts. The seed must
        // lie inside the raster, because a read outside gives clInvalid.
        canvas.FloodFill(c.seed.X, c.seed.Y, raster.Pixel(c.seed.X, c.seed.Y), fsSurface);
        EXPECT_EQ(Picture(raster), Picture(c.after));
    }
}

TEST(FloodFill, FillsTheFourConnectedArea) {
    // In the first case a fill that also went diagonally would slip from (4,0) to (5,1) and flood
    // the lower right. In the second, the three white pixels at the bottom left stay, cut off by
    // the black one at (3,6).
    ExpectSurfaceFills({
        {"stops at a diagonal gap",
         {".....#", "....#.", "...#..", "..#...", ".#....", "#....."},
         {0, 0},
         {"+++++#", "++++#.", "+++#..", "++#...", "+#....", "#....."}},
        {"winds up and down",
         {".......", "######.", ".......", ".######", ".......", "####..#", "...#..#"},
         {0, 0},
         {"+++++++", "######+", "+++++++", "+######", "+++++++", "####++#", "...#++#"}},
        {"black area inside white",
         {"....", ".##.", ".#..", "...."},
         {1, 2},
         {"....", ".++.", ".+..", "...."}},
        {"single pixel", {"#.#", ".#.", "#.#"}, {1, 1}, {"#.#", ".+.", "#.#"}},
    });
}

TEST(FloodFill, WholeSurface) {
    TRaster raster(32, 32, clWhite);
    TCanvas canvas(raster);
    canvas.Brush.Color = kRed;
    canvas.FloodFill(31, 0, clWhite, fsSurface);
    EXPECT_EQ(Picture(raster), Picture(Grid(32, std::string(32, '+'))));
}

TEST(FloodFill, ChangesNothingWhenThereIsNothingToFill) {
    const Grid picture{"..#", ".#.", "#.."};
    struct {
        std::string name;
        TPoint seed;
        TColor colour;
        TColor brush;
    } const cases[]{
        {"brush already the area's colour", {0, 0}, clWhite, clWhite},
        {"seed not of that colour", {2, 0}, clWhite, kRed},
        {"seed left of the raster", {-1, 0}, clWhite, kRed},
        {"seed below the raster", {0, 3}, clWhite, kRed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRaster raster = RasterFrom(picture);
        int changes = 0;
        // When brush and area share a colour, a needless repaint would leave the same picture, so
        // only this count can show it.
        raster.OnChange = [&] { ++changes; };
        TCanvas canvas(raster);
        canvas.Brush.Color = c.brush;
        canvas.FloodFill(c.seed.X, c.seed.Y, c.colour, fsSurface);
        EXPECT_EQ(Picture(raster), Picture(picture));
        EXPECT_EQ(changes, 0);
    }
}

TEST(FloodFill, BorderStyleFillsUpToTheBorderColour) {
    const Legend legend{{'.', clWhite}, {'#', clBlack}, {'+', kRed}, {'g', 0x00FF00u}};
    // The red pixel at (2,1) is the only way from the seed to the right part. A border fill must
    // pass it even when the brush is red too; a fill that took it for finished would stop there.
    const Grid before{"#####.", "#.+..#", "#..#.#", "#####."};
    struct {
        std::string name;
        TColor brush;
        Grid after;
    } const cases[]{
        {"new colour", 0x00FF00u, {"#####.", "#gggg#", "#gg#g#", "#####."}},
        {"a colour already inside", kRed, {"#####.", "#++++#", "#++#+#", "#####."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRaster raster = RasterFrom(before, legend);
        TCanvas canvas(raster);
        canvas.Brush.Color = c.brush;
        canvas.FloodFill(1, 1, clBlack, fsBorder);
        EXPECT_EQ(Picture(raster, legend), Picture(c.after));
    }
}

// Alpha takes part: exactly, a soft red, a hole in white and opaque white are
// three colours; by colour alone, as a picture kept with a mask shows them,
// the hole and the opaque white are one.
TEST(FloodFill, MatchesAlphaExactlyOrColourAlone) {
    const Legend legend{
        {'.', clWhite}, {'o', WithAlpha(clWhite, 0)}, {'s', WithAlpha(kRed, 100)}, {'#', clBlack}};
    struct {
        const char* name;
        TFillMatch match;
        Grid after;
    } const cases[]{
        {"exact", TFillMatch::Exact, {"sso#", "ssss", "#sss"}},
        {"colour alone", TFillMatch::Colour, {"sss#", "ssss", "#sss"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TRaster raster = RasterFrom({"..o#", "...s", "#..s"}, legend);
        TCanvas canvas(raster);
        canvas.Brush.Color = WithAlpha(kRed, 100);  // the soft red, alpha and all
        canvas.FloodFill(0, 0, raster.Pixel(0, 0), fsSurface, c.match);
        EXPECT_EQ(Picture(raster, legend), Picture(c.after)) << c.name;
    }
}

}  // namespace
