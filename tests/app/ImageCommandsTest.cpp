// SPDX-License-Identifier: GPL-3.0-or-later
// Convert, invert, clear, the mirrors and turns, and the transparency option.
#include <string>
#include <vector>

#include "FormFixture.h"
#include "Grid.h"

namespace {

// Drives the picture commands through their menu items and checks the result pixel by pixel
// against values worked out in the test. The working surface stays 32 × 32 even when the icon is
// 16 × 16, so the pixels outside the icon square are checked as well. Tests that need a 16 × 16
// icon only as a starting point convert first and paint afterwards, since converting rewrites the
// square. Two parameterised suites build on the same fixture: one follows the unsaved mark up to
// the question on closing, the other compares mirrors and turns with a picture painted in its
// final position.
class ImageCommandsTest : public FormTest {
  protected:
    TRaster& surface() { return form().WorkingSurface(); }

    // A picture where every pixel differs from its neighbours.
    static TColor Pattern(int x, int y) {
        // For x and y below 32 no channel wraps: the largest values are 31 * 7 = 217, 31 * 5 = 155
        // and 31 * 3 = 93. Red alone then gives the column and green the row, so a pixel that
        // lands in the wrong place cannot match by chance.
        return RGB(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 5),
                   static_cast<std::uint8_t>((x ^ y) * 3));
    }
    // Size 32 on a 16 × 16 icon also fills the pixels outside the icon square, which shows whether
    // a command strays there.
    void PaintPattern(int size) {
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x) surface().SetPixel(x, y, Pattern(x, y));
    }
    // Compares the big view's pixels with the picture, and the small view by its size alone. A
    // step of 3 still samples each magnified cell while the zoom is 3 or more; the callers arrive
    // with 8 or 16. A failed ASSERT ends only this helper, and the calling test runs on.
    void ExpectViewsMatch() {
        TForm1& f = form();
        const int view = f.IconSize * f.Zoom;
        ASSERT_EQ(f.BigIcon->size(), QSize(view, view));
        ASSERT_EQ(f.BigIcon->Display().Width(), view);
        ASSERT_EQ(f.SmallIcon->size(), QSize(f.IconSize, f.IconSize));
        for (int y = 0; y < view; y += 3)
            for (int x = 0; x < view; x += 3)
                ASSERT_EQ(f.BigIcon->Display().Pixel(x, y), ShownPixel(x / f.Zoom, y / f.Zoom))
                    << x << "," << y;
    }
};

TEST_F(ImageCommandsTest, ConvertingToTheCurrentSizeOnlySaysSo) {
    // 32 comes first because the form starts at that size; the round for 16 has to convert before
    // it paints.
    for (int size : {32, 16}) {
        if (size == 16) form().N10->trigger();
        PaintPattern(32);
        const TRaster before = surface();
        // Neither 5 nor 9 is a zoom that a conversion sets (8 for 32 × 32, 16 for 16 × 16), so a
        // reset would show below.
        form().Zoom = size == 32 ? 5 : 9;
        form().ResizeViews();
        // Drops the message of the round before; the count of one must speak for this trigger
        // alone.
        questions().asked.clear();
        form().Modified = 0;
        (size == 32 ? form().N11 : form().N10)->trigger();
        EXPECT_EQ(form().Modified, 0) << "nothing changed";
        ASSERT_EQ(questions().asked.size(), 1u) << size;
        EXPECT_EQ(questions().asked[0].text, "Иконка уже имеет этот размер!");
        EXPECT_EQ(questions().asked[0].caption, "Тессора");
        EXPECT_EQ(questions().asked[0].flags & MB_ICONS, MB_ICONINFORMATION);
        EXPECT_EQ(form().IconSize, size);
        EXPECT_EQ(form().Zoom, size == 32 ? 5 : 9) << "zoom is left alone";
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x) ASSERT_EQ(ShownPixel(x, y), before.Pixel(x, y));
    }
}

TEST_F(ImageCommandsTest, GrowingRepeatsEachPixelAndShrinkingGivesThePictureBack) {
    form().N10->trigger();
    // Fills the 16 × 16 square only, which is what growing reads: pixel (5, 7) must afterwards
    // equal Pattern(2, 3).
    PaintPattern(16);
    form().N11->trigger();
    EXPECT_EQ(form().IconSize, 32);
    EXPECT_EQ(form().Label1->text(), "32x32");
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(ShownPixel(x, y), Pattern(x / 2, y / 2)) << x << "," << y;
    // Growing made the four pixels of each block equal, and a value ANDed with itself is
    // unchanged, so the round trip loses nothing.
    form().N10->trigger();
    EXPECT_EQ(form().Label1->text(), "16x16");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(ShownPixel(x, y), Pattern(x, y));
}

TEST_F(ImageCommandsTest, ShrinkingAndsEachBlockAndKeepsTheRestHidden) {
    // Each 2 × 2 block holds these four, whose AND is 0x0000F0.
    const TColor block[2][2] = {{0xF0F0F0, 0x0FFFFF}, {0xFFFFFF, 0xFF00FF}};
    // Step by step: 0xF0F0F0 & 0x0FFFFF = 0x00F0F0, 0xFFFFFF leaves that as it is, and 0xFF00FF
    // brings it to 0x0000F0. None of the four has that value itself, so picking one pixel instead
    // of combining them would fail.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) surface().SetPixel(x, y, block[y % 2][x % 2]);
    form().N10->trigger();
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(ShownPixel(x, y), 0x0000F0u);
    // The right half, then the lower left quarter: together the L-shaped rest of the surface,
    // which shrinking must leave as painted.
    for (int y = 0; y < 32; ++y)
        for (int x = 16; x < 32; ++x)
            ASSERT_EQ(ShownPixel(x, y), block[y % 2][x % 2]) << "hidden " << x << "," << y;
    for (int y = 16; y < 32; ++y)
        for (int x = 0; x < 16; ++x) ASSERT_EQ(ShownPixel(x, y), block[y % 2][x % 2]);
    // Growing overwrites the hidden pixels from the 16 × 16 square, so none of the old blocks
    // comes back.
    form().N11->trigger();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(ShownPixel(x, y), 0x0000F0u);
}

TEST_F(ImageCommandsTest, BlackAndWhiteCheckerboardShrinksToBlack) {
    // Each 2 × 2 block holds two white and two black pixels; black is 0, so the AND is black
    // whatever the others are.
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) surface().SetPixel(x, y, (x + y) % 2 ? clWhite : clBlack);
    form().N10->trigger();
    EXPECT_EQ(RowsOf(surface(), {0, 0, 16, 2}), Grid(2, std::string(16, '#')));
}

TEST_F(ImageCommandsTest, ConversionResetsZoomAndResizesBothViews) {
    struct Step {
        TMenuItem* TForm1::*item;
        int zoomBefore;
        int size;
        int zoom;
    };
    // The order matters: each step starts at the size the one before left, as converting to the
    // current size only brings a message. Both targets give a 256-pixel view, 16 * 16 and 32 * 8.
    const Step steps[] = {
        {&TForm1::N10, 3, 16, 16},
        {&TForm1::N11, 2, 32, 8},
        {&TForm1::N10, 8, 16, 16},
        {&TForm1::N11, 16, 32, 8},
    };
    for (const Step& step : steps) {
        form().Zoom = step.zoomBefore;
        // Puts the views at the old zoom first, 32 * 3 = 96 pixels in the first step, so the
        // conversion has real resizing to do there.
        form().ResizeViews();
        (form().*step.item)->trigger();
        EXPECT_EQ(form().IconSize, step.size);
        EXPECT_EQ(form().Zoom, step.zoom);
        ExpectViewsMatch();
    }
}

TEST_F(ImageCommandsTest, InvertTwiceRestoresAndTouchesOnlyTheIconSquare) {
    form().N10->trigger();
    PaintPattern(32);
    form().N8->trigger();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inIcon = x < 16 && y < 16;
            // The ~ also flips the bits above the 24 of the colour; the mask removes them before
            // comparing.
            ASSERT_EQ(ShownPixel(x, y), inIcon ? (~Pattern(x, y) & 0xFFFFFFu) : Pattern(x, y))
                << x << "," << y;
        }
    }
    ExpectViewsMatch();
    form().N8->trigger();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(ShownPixel(x, y), Pattern(x, y));
}

TEST_F(ImageCommandsTest, ClearFillsTheIconSquareWithTheSecondColour) {
    form().N10->trigger();
    PaintPattern(32);
    // Green is neither the default white nor a value Pattern yields, as its green channel stops at
    // 155, so filled and untouched pixels can be told apart.
    form().BackColor = 0x00FF00;
    form().N9->trigger();
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool inIcon = x < 16 && y < 16;
            ASSERT_EQ(ShownPixel(x, y), inIcon ? 0x00FF00u : Pattern(x, y)) << x << "," << y;
        }
    }
    ExpectViewsMatch();
}

TEST_F(ImageCommandsTest, TransparencyOptionTogglesItsCheckMark) {
    EXPECT_TRUE(form().N32->Checked());
    form().N32->trigger();
    EXPECT_FALSE(form().N32->Checked());
    form().N32->trigger();
    EXPECT_TRUE(form().N32->Checked());
}

// Each command changes the picture, so closing afterwards asks to save it.
struct PictureCommand {
    const char* name;
    std::vector<TMenuItem * TForm1::*> items;  // the last one is the command under test
};
// GoogleTest finds this overload through the argument's namespace and prints the name in failure
// messages instead of the struct's bytes.
void PrintTo(const PictureCommand& c, std::ostream* out) {
    *out << c.name;
}

class MarkingCommandTest : public ImageCommandsTest,
                           public ::testing::WithParamInterface<PictureCommand> {};

TEST_P(MarkingCommandTest, MarksThePictureUnsavedAndClosingAsks) {
    const PictureCommand& c = GetParam();
    // Modified is reset before each item, so the check after the loop speaks for the last one;
    // earlier items only set the scene.
    for (TMenuItem* TForm1::*item : c.items) {
        form().Modified = 0;
        (form().*item)->trigger();
    }
    EXPECT_EQ(form().Modified, 1);
    // The answer has to be in place before close() asks. Cancelling keeps the window open, hence
    // the false.
    questions().AnswerMessage(IDCANCEL);
    EXPECT_FALSE(form().close());
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].text, "Файл не сохранён!\rСохранить его сейчас?");
}

// ConvertTo32 goes through 16 × 16 because the form starts at 32 × 32, where N11 alone would leave
// Modified at 0.
INSTANTIATE_TEST_SUITE_P(Commands, MarkingCommandTest,
                         ::testing::Values(PictureCommand{"ConvertTo16", {&TForm1::N10}},
                                           PictureCommand{"ConvertTo32",
                                                          {&TForm1::N10, &TForm1::N11}},
                                           PictureCommand{"Invert", {&TForm1::N8}},
                                           PictureCommand{"Clear", {&TForm1::N9}}),
                         [](const auto& info) { return std::string(info.param.name); });

// New clears the picture as Clear does, but starts a document: nothing to save.
TEST_F(ImageCommandsTest, NewAndTheTransparencyOptionLeaveThePictureSaved) {
    for (TMenuItem* item : {form().N16x161, form().N32, form().N32x321, form().N32}) {
        item->trigger();
        EXPECT_EQ(form().Modified, 0) << item->text().toStdString();
    }
    EXPECT_TRUE(form().close());
    EXPECT_TRUE(questions().asked.empty());
}

// The picture: white, a black L in the top-left corner and one red pixel near
// the bottom-left one, so every mirror and turn puts them somewhere else.
struct Spots {
    std::pair<int, int> black[3];  // {x, y}
    std::pair<int, int> red;
};

// A null item means no command: the picture is compared as painted, which checks the painting and
// reading the other cases rest on.
struct Turn {
    const char* name;
    TMenuItem* TForm1::*item;
    Spots (*spots)(int last);  // where they land, from the icon's last row and column
};

// With l as the last index, a pixel (x, y) moves to (l - x, y) in the horizontal flip, (x, l - y)
// in the vertical one, (l - y, x) clockwise and (y, l - x) counterclockwise.
const Turn kTurns[] = {
    {"Unturned", nullptr,
     [](int l) {
         return Spots{{{0, 0}, {1, 0}, {0, 1}}, {2, l}};
     }},
    {"FlipHorizontal", &TForm1::FlipHorizontalItem,
     [](int l) {
         return Spots{{{l, 0}, {l - 1, 0}, {l, 1}}, {l - 2, l}};
     }},
    {"FlipVertical", &TForm1::FlipVerticalItem,
     [](int l) {
         return Spots{{{0, l}, {1, l}, {0, l - 1}}, {2, 0}};
     }},
    {"Clockwise", &TForm1::RotateClockwiseItem,
     [](int l) {
         // For l = 15 the red pixel goes from (2, 15) to (15 - 15, 2) = (0, 2), and the black one
         // at (1, 0) to (15, 1).
         return Spots{{{l, 0}, {l, 1}, {l - 1, 0}}, {0, 2}};
     }},
    {"CounterClockwise", &TForm1::RotateCounterClockwiseItem,
     [](int l) {
         return Spots{{{0, l}, {0, l - 1}, {1, l}}, {l, l - 2}};
     }},
};

class TurnTest : public ImageCommandsTest,
                 public ::testing::WithParamInterface<std::tuple<Turn, int>> {
  protected:
    // Over the pattern, with the icon square white.
    static void Paint(TRaster& raster, int size, const Spots& spots) {
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                raster.SetPixel(x, y, x < size && y < size ? clWhite : Pattern(x, y));
        // The spots go on last, or the white square would cover them.
        for (const auto& [x, y] : spots.black) raster.SetPixel(x, y, clBlack);
        raster.SetPixel(spots.red.first, spots.red.second, kRed);
    }
};

// Adds the size, as in "Clockwise_16", because each turn runs at both sizes and test names must be
// unique.
std::string TurnName(const ::testing::TestParamInfo<std::tuple<Turn, int>>& info) {
    return std::string(std::get<0>(info.param).name) + "_" +
           std::to_string(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(EveryTurnBothSizes, TurnTest,
                         ::testing::Combine(::testing::ValuesIn(kTurns), ::testing::Values(16, 32)),
                         TurnName);

TEST_P(TurnTest, MovesTheIconSquareOnlyAndMarksTheDrawingModified) {
    const auto& [turn, size] = GetParam();
    if (size == 16) form().N10->trigger();
    Paint(surface(), size, kTurns[0].spots(size - 1));
    if (turn.item) (form().*turn.item)->trigger();
    // Painted with the spots already in their final places, so the expected picture does not
    // depend on the code that moves pixels.
    TRaster expected(32, 32);
    Paint(expected, size, turn.spots(size - 1));
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(ShownPixel(x, y), expected.Pixel(x, y)) << x << "," << y;
    if (turn.item) {
        EXPECT_EQ(form().Modified, 1);
        ExpectViewsMatch();
    }
}

TEST_F(ImageCommandsTest, EachTurnIsOneUndoStep) {
    PaintPattern(32);
    const TRaster before = surface();
    form().FlipVerticalItem->trigger();
    form().RotateCounterClockwiseItem->trigger();
    EXPECT_EQ(form().UndoItem->text(), "&Отменить: повернуть против часовой стрелки");
    form().UndoItem->trigger();
    EXPECT_EQ(form().UndoItem->text(), "&Отменить: отразить по вертикали");
    form().UndoItem->trigger();
    // Two undos use up the list, so painting straight onto the surface made no step of its own.
    EXPECT_FALSE(form().UndoItem->isEnabled());
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(ShownPixel(x, y), before.Pixel(x, y));
}

TEST_F(ImageCommandsTest, FourTurnsOrTwoFlipsGiveThePictureBack) {
    PaintPattern(32);
    const TRaster before = surface();
    // Each group cancels out by itself: four quarter turns, two equal flips, and a turn followed
    // by its opposite.
    for (int i = 0; i < 4; ++i) form().RotateClockwiseItem->trigger();
    for (int i = 0; i < 2; ++i) form().FlipVerticalItem->trigger();
    for (int i = 0; i < 2; ++i) form().FlipHorizontalItem->trigger();
    form().RotateClockwiseItem->trigger();
    form().RotateCounterClockwiseItem->trigger();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(ShownPixel(x, y), before.Pixel(x, y));
}

}  // namespace
