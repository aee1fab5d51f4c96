// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Grid.h"
#include "raster/Exchange.h"

namespace {

constexpr TColor kBack = 0x00FF00u;  // green paper, so white and black both show
constexpr std::uint32_t kOpaque = 255;

const Legend kColors{
    {'g', kBack}, {'w', clWhite}, {'k', clBlack}, {'m', 0x808080u}, {'r', 0x0000FFu}};

TRgbaPicture Opaque(const Grid& rows) {
    TRgbaPicture picture;
    picture.Height = static_cast<int>(rows.size());
    picture.Width = static_cast<int>(rows[0].size());
    for (const std::string& row : rows)
        for (char c : row) picture.Pixels.push_back(TRgbaPicture::Make(kColors.at(c), kOpaque));
    return picture;
}

TEST(FitPicture, SizesAndScalingByTheRules) {
    struct {
        std::string name;
        Grid source;
        int size;
        Grid expected;
    } const cases[]{
        {"same size kept", {"wk", "kr"}, 2, {"wk", "kr"}},
        {"reduced by area: each 2 x 2 block averaged",
         {"wwkk", "kkkk", "rrww", "rrww"},
         2,
         {"mk", "rw"}},
        {"whole-number factor repeats pixels", {"wk"}, 4, {"gggg", "wwkk", "wwkk", "gggg"}},
        {"one pixel fills the square", {"r"}, 3, {"rrr", "rrr", "rrr"}},
        {"other factors are smooth", {"kw", "kw"}, 3, {"kmw", "kmw", "kmw"}},
        {"a long strip keeps its aspect and a row of its own", {"kkkkwwww"}, 2, {"kw", "gg"}},
    };
    for (const auto& c : cases) {
        const TRaster fitted = FitPicture(Opaque(c.source), c.size, kBack);
        ASSERT_EQ(fitted.Width(), c.size) << c.name;
        EXPECT_EQ(Picture(fitted, kColors), Picture(c.expected)) << c.name;
    }
}

TEST(FitPicture, AlphaBelowHalfIsPaperTheRestIsCompositedOpaque) {
    struct {
        std::uint8_t alpha;
        TColor expected;
    } const cases[]{
        {0, kBack},
        {127, kBack},
        {128, RGB(128, 127, 0)},  // red 255 at 128/255 over green
        {255, RGB(255, 0, 0)},
    };
    for (const auto& c : cases) {
        TRgbaPicture picture{1, 1, {TRgbaPicture::Make(RGB(255, 0, 0), c.alpha)}};
        EXPECT_EQ(FitPicture(picture, 1, kBack).Pixel(0, 0), c.expected) << int{c.alpha};
    }
}

TEST(FitPicture, IconSizeByTheLongerSide) {
    struct {
        int width;
        int height;
        int size;
    } const cases[]{{16, 16, 16}, {1, 1, 16},   {8, 16, 16},   {17, 2, 32},
                    {32, 32, 32}, {48, 48, 32}, {1000, 10, 32}};
    for (const auto& c : cases)
        EXPECT_EQ(IconSizeFor(c.width, c.height), c.size) << c.width << "x" << c.height;
}

TEST(ExportPicture, TransparentExactlyWhereTheIconMaskWouldBe) {
    TRaster surface(3, 3, clWhite);
    surface.SetPixel(0, 0, kBack);
    surface.SetPixel(1, 0, clBlack);
    surface.SetPixel(2, 2, kBack);  // outside the 2 × 2 square
    struct {
        bool useTransparency;
        std::vector<std::uint32_t> pixels;
    } const cases[]{
        {true,
         {TRgbaPicture::Make(kBack, 0), TRgbaPicture::Make(clBlack, 255),
          TRgbaPicture::Make(clWhite, 255), TRgbaPicture::Make(clWhite, 255)}},
        {false,
         {TRgbaPicture::Make(kBack, 255), TRgbaPicture::Make(clBlack, 255),
          TRgbaPicture::Make(clWhite, 255), TRgbaPicture::Make(clWhite, 255)}},
    };
    for (const auto& c : cases) {
        const TRgbaPicture picture = ExportPicture(surface, 2, c.useTransparency, kBack);
        EXPECT_EQ(picture.Width, 2);
        EXPECT_EQ(picture.Height, 2);
        EXPECT_EQ(picture.Pixels, c.pixels) << c.useTransparency;
    }
}

TEST(ExportPicture, ComesBackUnchangedThroughTheImportRule) {
    TRaster surface(2, 2, clBlack);
    surface.SetPixel(0, 0, kBack);
    const TRaster back = FitPicture(ExportPicture(surface, 2, true, kBack), 2, kBack);
    EXPECT_EQ(back.Pixel(0, 0), kBack);
    EXPECT_EQ(back.Pixel(1, 0), clBlack);
}

}  // namespace
