// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>

#include "Grid.h"
#include "raster/Transform.h"

namespace {

// Checks the flips and quarter turns of a square in the top left corner of a raster. Distinct
// letters make a misplaced pixel visible, and an outer row and column show whether anything beyond
// the square moved. Other tests check that the turns undo themselves, that the listener hears of a
// turn once, and that turning a point agrees with turning the pixels.
const Legend kLetters{{'.', clWhite}, {'a', 0x0000FFu}, {'b', 0x00FF00u}, {'c', 0xFF0000u},
                      {'d', clBlack}, {'e', 0x808080u}, {'x', 0x123456u}};

// A 3 × 3 square with no symmetry inside a 4 × 4 raster whose outer row and
// column ('x') must not move.
const Grid kPicture{"abcx", "d.ex", "..ax", "xxxx"};

TEST(TurnSquare, MovesEveryPixelOfTheSquareOnly) {
    struct {
        std::string name;
        TSquareTurn turn;
        Grid expected;
    } const cases[]{
        {"flip horizontal", TSquareTurn::FlipHorizontal, {"cbax", "e.dx", "a..x", "xxxx"}},
        {"flip vertical", TSquareTurn::FlipVertical, {"..ax", "d.ex", "abcx", "xxxx"}},
        {"clockwise", TSquareTurn::Clockwise, {".dax", "..bx", "aecx", "xxxx"}},
        {"counter-clockwise", TSquareTurn::CounterClockwise, {"ceax", "b..x", "ad.x", "xxxx"}},
    };
    for (const auto& c : cases) {
        TRaster raster = RasterFrom(kPicture, kLetters);
        TurnSquare(raster, 3, c.turn);
        EXPECT_EQ(Picture(raster, kLetters), Picture(c.expected)) << c.name;
    }
}

TEST(TurnSquare, FourQuarterTurnsAndTwoFlipsGiveThePictureBack) {
    for (TSquareTurn turn : {TSquareTurn::Clockwise, TSquareTurn::CounterClockwise}) {
        TRaster raster = RasterFrom(kPicture, kLetters);
        // Three quarter turns would not do: the square has no symmetry, so only a full round
        // restores it.
        for (int i = 0; i < 4; ++i) TurnSquare(raster, 3, turn);
        EXPECT_EQ(Picture(raster, kLetters), Picture(kPicture));
    }
    for (TSquareTurn turn : {TSquareTurn::FlipHorizontal, TSquareTurn::FlipVertical}) {
        TRaster raster = RasterFrom(kPicture, kLetters);
        TurnSquare(raster, 3, turn);
        TurnSquare(raster, 3, turn);
        EXPECT_EQ(Picture(raster, kLetters), Picture(kPicture));
    }
}

TEST(TurnSquare, TellsItsRasterOnceAndClipsTheSize) {
    TRaster raster = RasterFrom(kPicture, kLetters);
    int changes = 0;
    raster.OnChange = [&changes] { ++changes; };
    TurnSquare(raster, 9, TSquareTurn::FlipVertical);  // larger than the raster: the whole of it
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Picture(raster, kLetters), Picture(Grid{"xxxx", "..ax", "d.ex", "abcx"}));
    // An empty square changes nothing, so the count stays at one.
    TurnSquare(raster, 0, TSquareTurn::Clockwise);
    EXPECT_EQ(changes, 1);
}

// A cursor's hot spot turns with its picture: the point lands where its pixel does.
TEST(TurnedPoint, LandsWhereTurnSquarePutsThePixel) {
    for (const TSquareTurn turn : {TSquareTurn::FlipHorizontal, TSquareTurn::FlipVertical,
                                   TSquareTurn::Clockwise, TSquareTurn::CounterClockwise}) {
        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                // A single black pixel on white marks where the turn really puts it. Clockwise
                // with size 3, (2,1) lands on (1,2), and TurnedPoint must say the same.
                TRaster raster(4, 4, clWhite);
                raster.SetPixel(x, y, clBlack);
                TurnSquare(raster, 3, turn);
                const TPoint landed = TurnedPoint({x, y}, 3, turn);
                EXPECT_EQ(raster.Pixel(landed.X, landed.Y), clBlack)
                    << static_cast<int>(turn) << " at " << x << "," << y;
            }
        }
    }
}

}  // namespace
