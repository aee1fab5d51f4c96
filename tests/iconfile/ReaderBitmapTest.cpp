// SPDX-License-Identifier: GPL-3.0-or-later
// Bitmap entries at every depth, with pixels and masks written out by hand.

#include <gtest/gtest.h>

#include "ReaderFileBuilder.h"
#include "iconfile/IconReader.h"

namespace {

using namespace readertest;

// The three channels differ within each of these colours, so a reader that swapped red and blue
// would fail.
constexpr TColor kDark = RGB(10, 20, 30);
constexpr TColor kWarm = RGB(200, 100, 50);
constexpr TColor kMint = RGB(1, 250, 128);

// Entry i is RGB(i, 255 - i, 7): index 15 gives (15, 240, 7). Colours stay distinct up to 256
// entries, beyond which the byte casts wrap.
std::vector<TColor> Palette(int count) {
    std::vector<TColor> palette;
    for (int i = 0; i < count; ++i)
        palette.push_back(RGB(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7));
    return palette;
}
// The palettes have to stay above the table of cases, which copies from them: globals of one
// source file are initialised in the order they are defined.
const std::vector<TColor> kPalette16 = Palette(16);
const std::vector<TColor> kPalette256 = Palette(256);

struct TDepthCase {
    const char* Name;
    // Pixels and mask are listed from the top row down, in the same order as the expected vectors.
    TBitmapRecipe Recipe;
    std::vector<TColor> Colors;
    std::vector<std::uint8_t> Mask;
    // Empty when the picture is to carry no alpha at all, which is not the same as six values of
    // 255.
    std::vector<std::uint8_t> Alpha;
};

// Three pixels wide, so every depth but 32 has padding at the end of its rows.
TBitmapRecipe ThreeByTwo(int depth, std::vector<std::uint32_t> pixels,
                         std::vector<TColor> palette = {},
                         std::vector<std::uint8_t> mask = {0, 0, 1, 1, 0, 0}) {
    // Rows are padded to four bytes: three pixels take 9 bytes at 24 bits and fill 12, while at 32
    // bits they take exactly 12. The default mask marks the last pixel of the top row and the
    // first of the bottom one, so reversing just the rows or just the bits changes it.
    TBitmapRecipe recipe;
    recipe.Width = 3;
    recipe.Height = 2;
    recipe.Depth = depth;
    recipe.Pixels = std::move(pixels);
    recipe.Palette = std::move(palette);
    recipe.Mask = std::move(mask);
    return recipe;
}

// Takes the recipe by value and returns the changed copy, so a case can adjust one field inside
// the table's initialiser. The auto parameter makes this a template, as every lambda has its own
// type.
TBitmapRecipe With(TBitmapRecipe recipe, auto change) {
    change(recipe);
    return recipe;
}

// Must stay equal to the default mask of ThreeByTwo, which most cases below rely on.
const std::vector<std::uint8_t> kMask = {0, 0, 1, 1, 0, 0};
// Parentheses, not braces: six zeros, one for each pixel. Braces would make a vector of the two
// values 6 and 0.
const std::vector<std::uint8_t> kOpaque(6, 0);

// Direct colours are written as 0xRRGGBB, with alpha in the top byte at 32 bits. Narrow channels
// widen to the full range: in 555, 0x4210 holds 16 in each channel, which becomes 132; in 565,
// 0x0821 holds 1 in each, which becomes 8, 4, 8. The top bit of a 555 pixel is ignored, so 0xFFFF
// is white. Alpha counts as present once one pixel has a value other than zero; if it is zero
// throughout, the expected vector is empty and the mask decides.
const TDepthCase kDepthCases[] = {
    {"OneBitUsesItsPalette",
     ThreeByTwo(1, {1, 0, 1, 0, 1, 1}, {kDark, kWarm}),
     {kWarm, kDark, kWarm, kDark, kWarm, kWarm},
     kMask,
     {}},
    {"FourBitBothNibbles",
     ThreeByTwo(4, {0x0, 0xF, 0xA, 0x5, 0x1, 0xE}, kPalette16),
     {kPalette16[0], kPalette16[15], kPalette16[10], kPalette16[5], kPalette16[1], kPalette16[14]},
     kMask,
     {}},
    {"FourBitShortPalette",
     With(ThreeByTwo(4, {0, 1, 2, 2, 1, 0}, {kDark, kWarm, kMint}),
          [](auto& s) { s.ColorsUsed = 3; }),
     {kDark, kWarm, kMint, kMint, kWarm, kDark},
     kMask,
     {}},
    {"EightBit",
     ThreeByTwo(8, {0, 255, 128, 7, 200, 1}, kPalette256),
     {kPalette256[0], kPalette256[255], kPalette256[128], kPalette256[7], kPalette256[200],
      kPalette256[1]},
     kMask,
     {}},
    {"EightBitIndexPastPaletteIsBlack",
     With(ThreeByTwo(8, {0, 1, 5, 1, 0, 255}, {kDark, kWarm}), [](auto& s) { s.ColorsUsed = 2; }),
     {kDark, kWarm, clBlack, kWarm, kDark, clBlack},
     kMask,
     {}},
    {"SixteenBit555",
     ThreeByTwo(16, {0x7C00, 0x03E0, 0x001F, 0xFFFF, 0x0000, 0x4210}),
     {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255), clBlack,
      RGB(132, 132, 132)},
     kMask,
     {}},
    {"SixteenBit565Bitfields",
     With(ThreeByTwo(16, {0xF800, 0x07E0, 0x001F, 0x0821, 0xFFFF, 0x0000}),
          [](auto& s) {
              // 3 means that the channel masks come from the file; without it a 16-bit pixel is
              // read as 555.
              s.Compression = 3;
              // Red, green, blue. Green has six bits here, so its smallest step is 4 where red and
              // blue step by 8.
              s.ColorMasks = {0xF800, 0x07E0, 0x001F};
          }),
     {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(8, 4, 8), clWhite, clBlack},
     kMask,
     {}},
    {"TwentyFourBit",
     ThreeByTwo(24, {0x112233, 0x445566, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF}),
     {RGB(0x11, 0x22, 0x33), RGB(0x44, 0x55, 0x66), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
      clWhite},
     kMask,
     {}},
    {"TwentyFourBitV4Header",
     With(ThreeByTwo(24, {0x010203, 0, 0, 0, 0, 0x040506}), [](auto& s) { s.HeaderBytes = 108; }),
     {RGB(1, 2, 3), clBlack, clBlack, clBlack, clBlack, RGB(4, 5, 6)},
     kMask,
     {}},
    // Mask 1 over a colour other than black: the screen is inverted there.
    {"InvertedPixelKeepsColourAndMask",
     ThreeByTwo(24, {0xFFFFFF, 0x000000, 0x00FF00, 0, 0, 0}, {}, {1, 1, 1, 0, 0, 0}),
     {clWhite, clBlack, RGB(0, 255, 0), clBlack, clBlack, clBlack},
     {1, 1, 1, 0, 0, 0},
     {}},
    {"ThirtyTwoBitAlpha",
     ThreeByTwo(32, {0xFF112233, 0x80445566, 0x00FF0000, 0x01000000, 0xFE00FF00, 0xFF0000FF}),
     {RGB(0x11, 0x22, 0x33), RGB(0x44, 0x55, 0x66), RGB(255, 0, 0), clBlack, RGB(0, 255, 0),
      RGB(0, 0, 255)},
     kMask,
     {255, 128, 0, 1, 254, 255}},
    {"ThirtyTwoBitAllAlphaZeroLeavesItToTheMask",
     ThreeByTwo(32, {0x112233, 0x445566, 0, 0, 0, 0xFFFFFF}),
     {RGB(0x11, 0x22, 0x33), RGB(0x44, 0x55, 0x66), clBlack, clBlack, clBlack, clWhite},
     kMask,
     {}},
    {"ThirtyTwoBitWithoutMask",
     With(ThreeByTwo(32, {0xFF112233, 0x00445566, 0x80000000, 0, 0, 0xFFFFFFFF}),
          [](auto& s) { s.WriteMask = false; }),
     {RGB(0x11, 0x22, 0x33), RGB(0x44, 0x55, 0x66), clBlack, clBlack, clBlack, clWhite},
     kOpaque,
     {255, 0, 128, 0, 0, 255}},
    {"ThirtyTwoBitBitfieldsV5Header",
     With(ThreeByTwo(32, {0xFF010203, 0, 0, 0, 0, 0xFF040506}),
          [](auto& s) {
              // A header of this length has room for the channel masks inside it, while after the
              // 40-byte one they follow as separate words.
              s.HeaderBytes = 124;
              s.Compression = 3;
              s.ColorMasks = {0xFF0000, 0xFF00, 0xFF};
          }),
     {RGB(1, 2, 3), clBlack, clBlack, clBlack, clBlack, RGB(4, 5, 6)},
     kMask,
     {255, 0, 0, 0, 0, 255}},
};

void PrintTo(const TDepthCase& c, std::ostream* os) {
    *os << c.Name;
}

// One test per row of the table, each a file with a single entry.
class ReaderDepths : public testing::TestWithParam<TDepthCase> {};

TEST_P(ReaderDepths, DecodesPixelsMaskAndAlpha) {
    const TDepthCase& c = GetParam();
    const IconReadResult result = ReadIcon(IconFile(BitmapEntry(c.Recipe)));
    // Fatal, because after an error there is no picture worth comparing and the real reason would
    // drown in mismatches.
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Width, c.Recipe.Width);
    EXPECT_EQ(result.Picture.Height, c.Recipe.Height);
    EXPECT_EQ(result.Picture.BitDepth, c.Recipe.Depth);
    EXPECT_EQ(result.Picture.Colors, c.Colors);
    EXPECT_EQ(result.Picture.Mask, c.Mask);
    // Whole vectors are compared, so the length counts too: an alpha filled with 255 where none is
    // expected is a failure.
    EXPECT_EQ(result.Picture.Alpha, c.Alpha);
}

INSTANTIATE_TEST_SUITE_P(AllDepths, ReaderDepths, testing::ValuesIn(kDepthCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// Written byte by byte, not through the builder, to pin the layout itself:
// a 2 × 2 one-bit icon, rows bottom first, bits most significant first.
TEST(ReaderLayout, HandWrittenOneBitIcon) {
    // The sizes add up by hand: the image starts at 6 + 16 = 22 and takes 40 of header, 8 of
    // palette, 8 of colour and 8 of mask, which is 64. The header height is 4 because it counts
    // the colour rows and the mask rows together. Palette entries are stored blue, green, red,
    // unused, so 0, 0, 255, 0 is red.
    const TBytes file = {
        0,    0, 1, 0, 1, 0,                                    // icon, one entry
        2,    2, 2, 0, 1, 0, 1, 0, 64, 0, 0,   0, 22, 0, 0, 0,  // 64 bytes at 22
        40,   0, 0, 0, 2, 0, 0, 0, 4,  0, 0,   0, 1,  0, 1, 0,  // 2 × (2 + 2), 1 bit
        0,    0, 0, 0, 0, 0, 0, 0, 0,  0, 0,   0, 0,  0, 0, 0,
        0,    0, 0, 0, 0, 0, 0, 0, 0,  0, 255, 0,  // palette 0: red
        255,  0, 0, 0,                             // palette 1: blue
        0x80, 0, 0, 0,                             // bottom row: blue, red
        0x40, 0, 0, 0,                             // top row: red, blue
        0x40, 0, 0, 0,                             // bottom mask: 0 1
        0x00, 0, 0, 0,                             // top mask: 0 0
    };
    const IconReadResult result = ReadIcon(file);
    ASSERT_EQ(result.Error, "");
    const TColor red = RGB(255, 0, 0);
    const TColor blue = RGB(0, 0, 255);
    // Top row first, the reverse of the file: 0x40 is the bits 0 1, red then blue, and 0x80 from
    // the bottom row is 1 0, blue then red.
    EXPECT_EQ(result.Picture.Colors, (std::vector<TColor>{red, blue, blue, red}));
    // The bottom mask row, 0x40, sets its second pixel, which is the last one of the picture.
    EXPECT_EQ(result.Picture.Mask, (std::vector<std::uint8_t>{0, 0, 0, 1}));
    EXPECT_TRUE(result.Picture.Alpha.empty());
}

// 33 pixels need two 32-bit words in both planes.
TEST(ReaderLayout, RowsWiderThanOneWord) {
    TBitmapRecipe recipe;
    recipe.Width = 33;
    recipe.Height = 2;
    recipe.Depth = 1;
    recipe.Palette = {kDark, kWarm};
    recipe.Pixels.assign(66, 0);
    // Pixel 32 ends the top row and is the first bit of that row's second word; pixel 33 begins
    // the bottom row. A reader that took one word per row would misplace both.
    recipe.Pixels[32] = 1;
    recipe.Pixels[33] = 1;
    recipe.Mask.assign(66, 0);
    // The last pixel of the bottom row, 2 × 33 - 1, puts the mask plane to the same test in its
    // second word.
    recipe.Mask[65] = 1;
    const IconReadResult result = ReadIcon(IconFile(BitmapEntry(recipe)));
    ASSERT_EQ(result.Error, "");
    std::vector<TColor> colors(66, kDark);
    colors[32] = kWarm;
    colors[33] = kWarm;
    std::vector<std::uint8_t> mask(66, 0);
    mask[65] = 1;
    EXPECT_EQ(result.Picture.Colors, colors);
    EXPECT_EQ(result.Picture.Mask, mask);
}

TEST(ReaderLayout, CursorReadsLikeAnIcon) {
    const TBytes entry = BitmapEntry(ThreeByTwo(24, {0x010203, 0, 0, 0, 0, 0}));
    // The type word is what sets this file apart from an icon; colours and mask must decode in the
    // same way.
    const IconReadResult result = ReadIcon(IconFile({{entry}}, kCursorType));
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Colors[0], RGB(1, 2, 3));
    EXPECT_EQ(result.Picture.Mask, kMask);
}

// The six bytes are a complete header with a count of zero. An empty Error therefore does not
// promise a picture, and callers have to check IsEmpty as well.
TEST(ReaderLayout, NoImagesIsAnEmptyPictureNotAnError) {
    const IconReadResult result = ReadIcon(TBytes{0, 0, 1, 0, 0, 0});
    EXPECT_EQ(result.Error, "");
    EXPECT_TRUE(result.Picture.IsEmpty());
}

}  // namespace
