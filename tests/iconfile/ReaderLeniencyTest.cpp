// SPDX-License-Identifier: GPL-3.0-or-later
// What the reader forgives in bitmap entries, one row per sloppiness that
// real writers produce, and where it stops forgiving. Lying header and
// directory fields are in ReaderBrokenTest; a 32-bit entry whose alpha is
// all 0 (old writers) is in ReaderBitmapTest.

#include <gtest/gtest.h>

#include "ReaderFileBuilder.h"
#include "iconfile/IconReader.h"

namespace {

using namespace readertest;

constexpr int kEdge = 16;
constexpr std::size_t kPixels = kEdge * kEdge;
constexpr std::uint8_t kAlpha = 0x80;

// A mask that differs from row to row and inside each byte, so rows read at
// the wrong stride or bits read in the wrong order show.
std::vector<std::uint8_t> MaskPattern() {
    std::vector<std::uint8_t> mask(kPixels);
    for (std::size_t i = 0; i < kPixels; ++i) mask[i] = (i % kEdge + i / kEdge) % 3 == 0;
    return mask;
}

TBitmapRecipe Sixteen(int depth) {
    TBitmapRecipe recipe;
    recipe.Width = kEdge;
    recipe.Height = kEdge;
    recipe.Depth = depth;
    for (std::uint32_t i = 0; i < kPixels; ++i)
        recipe.Pixels.push_back((depth == 32 ? std::uint32_t{kAlpha} << 24 : 0) |
                                ((i * 0x010203) & 0xFFFFFF));
    recipe.Mask = MaskPattern();
    return recipe;
}

std::vector<TColor> SixteenColors() {
    std::vector<TColor> colors;
    for (std::uint32_t i = 0; i < kPixels; ++i) {
        const std::uint32_t v = i * 0x010203;
        colors.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    }
    return colors;
}

TBitmapRecipe With(TBitmapRecipe recipe, auto change) {
    change(recipe);
    return recipe;
}

TBytes Entry(const TBitmapRecipe& recipe, std::ptrdiff_t sizeChange = 0) {
    TBytes entry = BitmapEntry(recipe);
    entry.resize(static_cast<std::size_t>(static_cast<std::ptrdiff_t>(entry.size()) + sizeChange));
    return entry;
}

struct TLeniencyCase {
    const char* Name;
    TBytes Entry;
    std::string Refusal;  // empty: accepted with the mask and alpha below
    std::vector<std::uint8_t> Mask;
    bool KeepsAlpha;
};

void PrintTo(const TLeniencyCase& c, std::ostream* os) {
    *os << c.Name;
}

const std::vector<std::uint8_t> kOpaque(kPixels, 0);
constexpr char kTruncated[] = "данные изображения обрезаны";

const TLeniencyCase kCases[] = {
    // Pillow 9.4 with bitmap_format="bmp": 2-byte mask rows at 16 × 16.
    {"MaskRowsOfWholeBytes", Entry(With(Sixteen(24), [](auto& r) { r.PackMaskRows = true; })), "",
     MaskPattern(), false},
    {"ThirtyTwoBitMaskRowsOfWholeBytes",
     Entry(With(Sixteen(32), [](auto& r) { r.PackMaskRows = true; })), "", MaskPattern(), true},
    // Pillow 9.4 with bitmap_format="bmp" at 32 bits: the alpha decides.
    {"ThirtyTwoBitWithoutMask", Entry(With(Sixteen(32), [](auto& r) { r.WriteMask = false; })), "",
     kOpaque, true},
    // Writers that take the mask for optional: nothing says a pixel is clear.
    {"TwentyFourBitWithoutMask", Entry(With(Sixteen(24), [](auto& r) { r.WriteMask = false; })), "",
     kOpaque, false},
    // Directories that round the entry's size up.
    {"BytesAfterTheMask", Entry(Sixteen(24), 40), "", MaskPattern(), false},
    // Neither layout: rows of 4 bytes cut short, or of 2 with more after
    // them. Reading either way would invent transparency.
    {"MaskShortOfFullRows", Entry(Sixteen(24), -1), kTruncated, {}, false},
    {"MaskPastWholeByteRows", Entry(Sixteen(24), -(kEdge * 2 - 1)), kTruncated, {}, false},
    // The alpha still tells what is clear; the cut mask is left unread.
    {"ThirtyTwoBitMaskShortOfFullRows", Entry(Sixteen(32), -1), "", kOpaque, true},
    // The colour plane is never made up.
    {"ColourPlaneShort",
     Entry(With(Sixteen(32), [](auto& r) { r.WriteMask = false; }), -1),
     kTruncated,
     {},
     false},
};

class ReaderLeniency : public testing::TestWithParam<TLeniencyCase> {};

TEST_P(ReaderLeniency, AcceptsWhatWritersWriteAndNoGuess) {
    const TLeniencyCase& c = GetParam();
    const IconReadResult result = ReadIcon(IconFile(c.Entry));
    if (!c.Refusal.empty()) {
        EXPECT_EQ(result.Error, c.Refusal);
        EXPECT_TRUE(result.Picture.IsEmpty());
        return;
    }
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Colors, SixteenColors());
    EXPECT_EQ(result.Picture.Mask, c.Mask);
    EXPECT_EQ(result.Picture.Alpha, c.KeepsAlpha ? std::vector<std::uint8_t>(kPixels, kAlpha)
                                                 : std::vector<std::uint8_t>{});
}

INSTANTIATE_TEST_SUITE_P(Writers, ReaderLeniency, testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
