// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Grid.h"
#include "raster/Alpha.h"
#include "raster/Exchange.h"

namespace {

// Pictures with alpha are brought into an icon surface and taken out again. FitPicture scales one
// into a square raster, ExportPicture reads the top-left square of a surface back, and IconSizeFor
// chooses the square's size. Both directions share one paper colour and a flag that either keeps
// each alpha value or reduces it to hole or opaque. The last test sends a surface out and back in,
// which only works if the two sides agree on that rule.
constexpr TColor kBack = 0x00FF00u;            // green paper, so white and black both show
constexpr TColor kHole = WithAlpha(kBack, 0);  // a hole that keeps the paper's colour
constexpr std::uint32_t kOpaque = 255;

const Legend kColors{{'.', kHole},   {'g', kBack},     {'w', clWhite},
                     {'k', clBlack}, {'m', 0x808080u}, {'r', 0x0000FFu}};

// Takes the width from the first row, so the grid needs at least one row and equal row lengths.
// Each letter must be in the legend, since at() throws for an unknown one.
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
        {"whole-number factor repeats pixels", {"wk"}, 4, {"....", "wwkk", "wwkk", "...."}},
        {"one pixel fills the square", {"r"}, 3, {"rrr", "rrr", "rrr"}},
        {"other factors are smooth", {"kw", "kw"}, 3, {"kmw", "kmw", "kmw"}},
        {"a long strip keeps its aspect and a row of its own", {"kkkkwwww"}, 2, {"kw", ".."}},
    };
    for (const auto& c : cases) {
        // The 2 × 1 picture doubles to 4 × 2 and is centred in the square of 4, leaving a row of
        // holes above and below. The strip of 8 × 1 would shrink to a quarter of a row at size 2,
        // but keeps one whole row. At factor 1.5 the middle column falls halfway between black and
        // white, hence m.
        const TRaster fitted = FitPicture(Opaque(c.source), c.size, kBack);
        ASSERT_EQ(fitted.Width(), c.size) << c.name;
        EXPECT_EQ(Picture(fitted, kColors), Picture(c.expected)) << c.name;
    }
}

TEST(FitPicture, AlphaBelowHalfIsAHoleTheRestIsCompositedOpaqueUnlessAlphaIsKept) {
    constexpr TColor kRed = RGB(255, 0, 0);
    struct {
        std::uint8_t alpha;
        TColor expected;      // kept with a mask
        TColor expectedKept;  // kept at 32 bits
    } const cases[]{
        {0, kHole, WithAlpha(kRed, 0)},
        {1, kHole, WithAlpha(kRed, 1)},
        {127, kHole, WithAlpha(kRed, 127)},
        {128, RGB(128, 127, 0), WithAlpha(kRed, 128)},  // red 255 at 128/255 over green
        {254, RGB(254, 1, 0), WithAlpha(kRed, 254)},
        {255, kRed, kRed},
    };
    for (const auto& c : cases) {
        TRgbaPicture picture{1, 1, {TRgbaPicture::Make(kRed, c.alpha)}};
        // Without kept alpha, 127 becomes a hole in the paper's colour and loses its red. From 128
        // on the pixel is blended over the paper and stored opaque: 128 parts red and 127 parts
        // green.
        EXPECT_EQ(FitPicture(picture, 1, kBack).Pixel(0, 0), c.expected) << int{c.alpha};
        // With alpha kept nothing is blended, and even a fully transparent pixel keeps its own
        // red.
        EXPECT_EQ(FitPicture(picture, 1, kBack, true).Pixel(0, 0), c.expectedKept) << int{c.alpha};
        // Repeated whole, a pixel keeps its colour and alpha exactly too.
        EXPECT_EQ(FitPicture(picture, 4, kBack, true).Pixel(3, 3), c.expectedKept) << int{c.alpha};
    }
}

TEST(FitPicture, IconSizeByTheLongerSide) {
    struct {
        int width;
        int height;
        int size;
    } const cases[]{{16, 16, 16}, {1, 1, 16},   {8, 16, 16},   {17, 2, 32},
                    {32, 32, 32}, {48, 48, 32}, {1000, 10, 32}};
    // A longer side of up to 16 gives 16 and anything above gives 32, so 17 × 2 already needs the
    // larger icon, and 1000 × 10 is capped at 32.
    for (const auto& c : cases)
        EXPECT_EQ(IconSizeFor(c.width, c.height), c.size) << c.width << "x" << c.height;
}

TEST(ExportPicture, EachPixelWithTheAlphaTheSavedIconGivesIt) {
    // Alpha 100 lies below half, so this one pixel gives a different result in each of the three
    // modes: transparent, kept, or blended to RGB(100, 155, 0).
    constexpr TColor kSoftRed = WithAlpha(RGB(255, 0, 0), 100);
    TRaster surface(3, 3, clWhite);
    surface.SetPixel(0, 0, kHole);
    surface.SetPixel(1, 0, kSoftRed);
    surface.SetPixel(1, 1, kBack);  // opaque in the paper's colour: never a hole
    surface.SetPixel(2, 2, kHole);  // outside the 2 × 2 square
    using P = TRgbaPicture;
    struct {
        const char* name;
        bool useTransparency;
        bool keepAlpha;
        // The 2 × 2 square row by row from the top: the hole, the soft red, untouched white,
        // opaque paper.
        std::vector<std::uint32_t> pixels;
    } const cases[]{
        {"mask",
         true,
         false,
         {P::Make(kBack, 0), P::Make(RGB(255, 0, 0), 0), P::Make(clWhite, 255),
          P::Make(kBack, 255)}},
        {"alpha",
         true,
         true,
         {P::Make(kBack, 0), P::Make(RGB(255, 0, 0), 100), P::Make(clWhite, 255),
          P::Make(kBack, 255)}},
        // Opaque, as the views show it over the paper.
        {"no transparency",
         false,
         true,
         {P::Make(kBack, 255), P::Make(RGB(100, 155, 0), 255), P::Make(clWhite, 255),
          P::Make(kBack, 255)}},
    };
    for (const auto& c : cases) {
        const TRgbaPicture picture =
            ExportPicture(surface, 2, c.useTransparency, kBack, c.keepAlpha);
        // The surface is 3 × 3, so the size has to come from the argument, and the hole at (2, 2)
        // must not appear.
        EXPECT_EQ(picture.Width, 2);
        EXPECT_EQ(picture.Height, 2);
        EXPECT_EQ(picture.Pixels, c.pixels) << c.name;
    }
}

TEST(ExportPicture, ComesBackUnchangedThroughTheImportRule) {
    TRaster surface(2, 2, clBlack);
    surface.SetPixel(0, 0, kHole);
    surface.SetPixel(1, 1, WithAlpha(RGB(1, 2, 3), 77));
    // Only the hole and an opaque pixel are compared after this trip. The pixel with alpha 77
    // would come back as a hole, because a mask cannot hold partial alpha.
    const TRaster masked = FitPicture(ExportPicture(surface, 2, true, kBack), 2, kBack);
    EXPECT_EQ(masked.Pixel(0, 0), kHole);
    EXPECT_EQ(masked.Pixel(1, 0), clBlack);
    // Both calls need alpha kept. If either dropped it, the pixel with alpha 77 would not return
    // unchanged.
    const TRaster kept = FitPicture(ExportPicture(surface, 2, true, kBack, true), 2, kBack, true);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x) EXPECT_EQ(kept.Pixel(x, y), surface.Pixel(x, y)) << x << y;
}

}  // namespace
