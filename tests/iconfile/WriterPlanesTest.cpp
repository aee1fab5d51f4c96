// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "iconfile/IconWriter.h"
#include "raster/Alpha.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr TColor kHidden = RGB(0x11, 0x22, 0x33);  // what lies outside a 16 × 16 icon

// A 32 × 32 surface whose icon square is iconFill and whose rest is kHidden.
TRaster Surface(int iconSize, TColor iconFill) {
    TRaster surface(32, 32, kHidden);
    for (int y = 0; y < iconSize; ++y) {
        for (int x = 0; x < iconSize; ++x) surface.SetPixel(x, y, iconFill);
    }
    return surface;
}

Bytes Repeated(std::size_t rows, std::initializer_list<std::uint8_t> row) {
    Bytes bytes;
    for (std::size_t i = 0; i < rows; ++i) bytes.insert(bytes.end(), row);
    return bytes;
}

void Put(Bytes& bytes, std::size_t offset, std::initializer_list<std::uint8_t> values) {
    std::copy(values.begin(), values.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
}

// A distinct colour in each corner shows the row order (bottom row first) and
// the byte order (blue, green, red); offsets are row × 3S + 3x.
struct CornerCase {
    int iconSize;
    std::size_t colorBytes, maskBytes;
    std::size_t bottomLeft, bottomRight, topLeft, topRight;
};
void PrintTo(const CornerCase& c, std::ostream* out) {
    *out << c.iconSize << "x" << c.iconSize;
}

class WriterPlanesCorners : public testing::TestWithParam<CornerCase> {};

TEST_P(WriterPlanesCorners, StoreBottomRowFirstInBlueGreenRed) {
    const CornerCase& c = GetParam();
    const int last = c.iconSize - 1;
    TRaster surface = Surface(c.iconSize, clWhite);
    surface.SetPixel(0, 0, RGB(0xFF, 0x00, 0x00));
    surface.SetPixel(last, 0, RGB(0x00, 0xFF, 0x00));
    surface.SetPixel(0, last, RGB(0x00, 0x00, 0xFF));
    surface.SetPixel(last, last, RGB(0x01, 0x02, 0x03));

    const IconPlanes planes = BuildIconPlanes(surface, c.iconSize, false, clWhite);

    Bytes color(c.colorBytes, 0xFF);
    Put(color, c.bottomLeft, {0xFF, 0x00, 0x00});
    Put(color, c.bottomRight, {0x03, 0x02, 0x01});
    Put(color, c.topLeft, {0x00, 0x00, 0xFF});
    Put(color, c.topRight, {0x00, 0xFF, 0x00});
    EXPECT_EQ(planes.ColorBits, color);
    EXPECT_EQ(planes.MaskBits, Bytes(c.maskBytes, 0x00));
}

INSTANTIATE_TEST_SUITE_P(BothSizes, WriterPlanesCorners,
                         testing::Values(CornerCase{16, 768, 64, 0, 45, 720, 765},
                                         CornerCase{32, 3072, 128, 0, 93, 2976, 3069}));

// Mask bits: most significant bit first, 1 = transparent, bottom row first,
// 4 bytes per row with the unused bits of a 16-pixel row left 0.
struct MaskCase {
    const char* name;
    int iconSize;
    TColor iconFill;
    std::vector<std::array<int, 2>> marked;  // pixels painted in the other colour
    std::array<std::uint8_t, 4> usualRow;
    std::vector<std::pair<std::size_t, std::array<std::uint8_t, 4>>> rows;  // offset, bytes
};
void PrintTo(const MaskCase& c, std::ostream* out) {
    *out << c.name;
}

class WriterPlanesMask : public testing::TestWithParam<MaskCase> {};

TEST_P(WriterPlanesMask, MarksExactlyTheBackColourPixels) {
    const MaskCase& c = GetParam();
    TRaster surface = Surface(c.iconSize, c.iconFill);
    const TColor other = c.iconFill == clWhite ? clBlack : clWhite;
    for (const auto& [x, y] : c.marked) surface.SetPixel(x, y, other);
    // The white pixels were painted with the second colour.
    MakeBackTransparent(surface, surface.Bounds(), clWhite);

    const IconPlanes planes = BuildIconPlanes(surface, c.iconSize, true, clWhite);

    Bytes mask;
    for (int row = 0; row < c.iconSize; ++row) {
        mask.insert(mask.end(), c.usualRow.begin(), c.usualRow.end());
    }
    for (const auto& [offset, bytes] : c.rows) {
        std::copy(bytes.begin(), bytes.end(), mask.begin() + static_cast<std::ptrdiff_t>(offset));
    }
    EXPECT_EQ(planes.MaskBits, mask);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterPlanesMask,
    testing::Values(
        // Top row is stored last: offset (S - 1) × 4.
        MaskCase{"OpaqueEitherSideOfByteBoundary16",
                 16,
                 clWhite,
                 {{7, 0}, {8, 0}},
                 {0xFF, 0xFF, 0x00, 0x00},
                 {{60, {0xFE, 0x7F, 0x00, 0x00}}}},
        MaskCase{"TransparentEitherSideOfByteBoundary16",
                 16,
                 clBlack,
                 {{7, 5}, {8, 5}},
                 {0x00, 0x00, 0x00, 0x00},
                 {{40, {0x01, 0x80, 0x00, 0x00}}}},
        MaskCase{"OpaqueCornersAndByteBoundaries32",
                 32,
                 clWhite,
                 {{0, 31}, {31, 31}, {7, 0}, {8, 0}, {23, 0}, {24, 0}},
                 {0xFF, 0xFF, 0xFF, 0xFF},
                 {{0, {0x7F, 0xFF, 0xFF, 0xFE}}, {124, {0xFE, 0x7F, 0xFE, 0x7F}}}}),
    [](const testing::TestParamInfo<MaskCase>& info) { return std::string(info.param.name); });

// Which colour counts as transparent, and what the colour plane then holds.
struct TransparencyCase {
    const char* name;
    bool useTransparency;
    TColor backColor;
    std::array<std::uint8_t, 3> whiteStored, orangeStored;
    std::uint8_t whiteMaskBit, orangeMaskBit;
};
void PrintTo(const TransparencyCase& c, std::ostream* out) {
    *out << c.name;
}

class WriterPlanesTransparency : public testing::TestWithParam<TransparencyCase> {};

TEST_P(WriterPlanesTransparency, StoresBackColourBlackAndMarked) {
    const TransparencyCase& c = GetParam();
    constexpr TColor kOrange = RGB(0xFF, 0x80, 0x00);
    TRaster surface = Surface(16, RGB(10, 20, 30));
    surface.SetPixel(3, 2, clWhite);
    surface.SetPixel(12, 9, kOrange);
    // Painted with the second colour, whichever it was.
    MakeBackTransparent(surface, surface.Bounds(), c.backColor);

    const IconPlanes planes = BuildIconPlanes(surface, 16, c.useTransparency, c.backColor);

    // (3, 2) is stored in row 13 and (12, 9) in row 6 of the 16-pixel planes.
    Bytes color = Repeated(256, {30, 20, 10});
    Put(color, 13 * 48 + 9, {c.whiteStored[0], c.whiteStored[1], c.whiteStored[2]});
    Put(color, 6 * 48 + 36, {c.orangeStored[0], c.orangeStored[1], c.orangeStored[2]});
    Bytes mask(64, 0x00);
    mask[13 * 4 + 0] = c.whiteMaskBit;
    mask[6 * 4 + 1] = c.orangeMaskBit;
    EXPECT_EQ(planes.ColorBits, color);
    EXPECT_EQ(planes.MaskBits, mask);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WriterPlanesTransparency,
    testing::Values(
        TransparencyCase{"WhiteBack", true, clWhite, {0, 0, 0}, {0x00, 0x80, 0xFF}, 0x10, 0x00},
        TransparencyCase{
            "OrangeBack", true, RGB(0xFF, 0x80, 0x00), {0xFF, 0xFF, 0xFF}, {0, 0, 0}, 0x00, 0x08},
        TransparencyCase{
            "Off", false, clWhite, {0xFF, 0xFF, 0xFF}, {0x00, 0x80, 0xFF}, 0x00, 0x00}),
    [](const testing::TestParamInfo<TransparencyCase>& info) {
        return std::string(info.param.name);
    });

TEST(WriterPlanes, SmallIconNeverReadsTheHiddenPartOfTheSurface) {
    // Were any hidden (transparent) pixel read, a mask bit would be set
    // somewhere: beyond x = 15 in the row padding, or in the rows below y = 15.
    TRaster surface = Surface(16, clBlack);
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            if (x >= 16 || y >= 16) surface.SetPixel(x, y, WithAlpha(clWhite, 0));
        }
    }
    const IconPlanes planes = BuildIconPlanes(surface, 16, true, clWhite);
    EXPECT_EQ(planes.ColorBits, Bytes(768, 0x00));
    EXPECT_EQ(planes.MaskBits, Bytes(64, 0x00));
}

TEST(WriterPlanes, ImageRecordDescribesTheBuiltPlanes) {
    const IconPlanes planes = BuildIconPlanes(Surface(32, clWhite), 32, true, clWhite);
    const IconImage image = MakeIconImage(planes, 32);
    EXPECT_EQ(image.Width, 32);
    EXPECT_EQ(image.Height, 32);
    EXPECT_EQ(image.Planes, 1);
    EXPECT_EQ(image.BitCount, 24);
    EXPECT_EQ(image.ColorBits, planes.ColorBits.data());
    EXPECT_EQ(image.MaskBits, planes.MaskBits.data());
}

TEST(WriterPlanes, ThirtyTwoBitsAddAlphaThatFollowsTheMask) {
    TRaster surface = Surface(16, RGB(10, 20, 30));
    surface.SetPixel(3, 2, WithAlpha(clWhite, 0));  // stored in row 13

    const IconPlanes planes = BuildIconPlanes(surface, 16, true, clWhite, 32);

    // The hole keeps its colour: a 32-bit entry read back gives the same pixel.
    Bytes color = Repeated(256, {30, 20, 10, 0xFF});
    Put(color, 13 * 64 + 12, {0xFF, 0xFF, 0xFF, 0});
    Bytes mask(64, 0x00);
    mask[13 * 4] = 0x10;
    EXPECT_EQ(planes.ColorBits, color);
    EXPECT_EQ(planes.MaskBits, mask);
    const IconImage image = MakeIconImage(planes, 16);
    EXPECT_EQ(image.BitCount, 32);
    // 40 + 16 × 16 × 4 + 16 × 4
    EXPECT_EQ(MakeIconEntry(image).Image.size(), 1128u);
}

TEST(WriterPlanes, ThirtyTwoBitsWithoutTransparencyAreOpaque) {
    const IconPlanes planes = BuildIconPlanes(Surface(32, clWhite), 32, false, clWhite, 32);
    EXPECT_EQ(planes.ColorBits, Repeated(1024, {0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(planes.MaskBits, Bytes(128, 0x00));
}

}  // namespace
