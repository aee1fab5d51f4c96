// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Grid.h"
#include "raster/Canvas.h"

namespace {

// One row of pixels, each with its own icon values and target.
struct IconPixel {
    TColor colour;
    // As a mask value, 0 is opaque and 1 lets the target through. As alpha, it runs from 0,
    // transparent, to 255, opaque.
    std::uint8_t maskOrAlpha;
    TColor target;
    TColor expected;
};

// Lays the cases side by side as an icon n pixels wide and one high, so a single Draw checks them
// all. The flag decides whether the per-pixel values fill Alpha or Mask.
void ExpectRow(const std::vector<IconPixel>& pixels, bool alpha) {
    const int n = static_cast<int>(pixels.size());
    // The 24 stays even for rows with alpha, so blending has to follow from Alpha being filled.
    TIconPicture icon{n, 1, {}, {}, {}, 24};
    TRaster raster(n, 1);
    for (int x = 0; x < n; ++x) {
        icon.Colors.push_back(pixels[x].colour);
        (alpha ? icon.Alpha : icon.Mask).push_back(pixels[x].maskOrAlpha);
        raster.SetPixel(x, 0, pixels[x].target);
    }
    // If this mask were used, red over blue would come out as their XOR, 0xFF00FF, instead of the
    // blend, and the row at alpha 255 would fail.
    if (alpha) icon.Mask.assign(n, 1);  // ignored when there is alpha
    TCanvas canvas(raster);
    canvas.Draw(0, 0, icon);
    for (int x = 0; x < n; ++x) {
        EXPECT_EQ(raster.Pixel(x, 0), pixels[x].expected)
            << std::hex << "colour " << pixels[x].colour << " over " << pixels[x].target;
    }
}

// The target is first cleared to black where the mask is 0 and kept where it is 1, then the colour
// is XORed in. White at mask 1 therefore inverts: 0x123456 becomes 0xEDCBA9.
TEST(Draw, MaskAndThenXor) {
    ExpectRow(
        {
            {0x0000FFu, 0, clWhite, 0x0000FFu},  // opaque: the colour
            {clBlack, 0, clWhite, clBlack},      // opaque black
            {clBlack, 1, 0x123456u, 0x123456u},  // transparent: the target stays
            {clWhite, 1, 0x123456u, 0xEDCBA9u},  // inverted
            {0x0000FFu, 1, 0x0000FFu, clBlack},  // XOR of equal colours
            {0x0000FFu, 1, clWhite, 0xFFFF00u},  // XOR of red into white
        },
        false);
}

// Each channel is (colour × alpha + target × (255 - alpha) + 127) / 255 in whole numbers. White at
// alpha 1 over black gives (255 + 127) / 255 = 1, so even the faintest alpha leaves a trace.
TEST(Draw, StraightAlphaRounded) {
    ExpectRow(
        {
            {0x0000FFu, 0, 0xFF0000u, 0xFF0000u},    // fully transparent
            {0x0000FFu, 255, 0xFF0000u, 0x0000FFu},  // opaque, mask ignored
            {0x0000FFu, 128, 0xFF0000u, 0x7F0080u},  // 128.5 -> 128 and 127.5 -> 127
            {clWhite, 1, clBlack, 0x010101u},
            {0x000064u, 51, 0x0000C8u, 0x0000B4u},  // (5100 + 40800 + 127) / 255 = 180
        },
        true);
}

TEST(Draw, AtItsOwnSizeAndClipped) {
    const Legend legend{
        {'.', clWhite}, {'a', 0x0000FFu}, {'b', 0x00FF00u}, {'c', 0xFF0000u}, {'d', clBlack}};
    // Colours run row by row from the top: a and b above c and d. Drawn at (-1, 2) in the 3 × 3
    // raster, only b remains, at (0, 2).
    const TIconPicture icon{2, 2, {0x0000FFu, 0x00FF00u, 0xFF0000u, clBlack}, {0, 0, 0, 0}, {}, 24};
    struct {
        TPoint at;
        Grid expected;
    } const cases[]{
        {{1, 0}, {".ab", ".cd", "..."}},
        {{-1, 2}, {"...", "...", "b.."}},
        {{3, 0}, {"...", "...", "..."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.at.X << "," << c.at.Y);
        TRaster raster(3, 3);
        TCanvas canvas(raster);
        canvas.Draw(c.at.X, c.at.Y, icon);
        EXPECT_EQ(Picture(raster, legend), Picture(c.expected));
    }
}

TEST(Draw, MalformedPicturesDrawNothingAndAMissingMaskIsOpaque) {
    TRaster raster(2, 1);
    TCanvas canvas(raster);
    // Two pixels are declared but only one colour is given. The next call has enough colours but a
    // single alpha value. Neither may draw even the part it has data for.
    canvas.Draw(0, 0, TIconPicture{2, 1, {clBlack}, {0, 0}, {}, 24});
    canvas.Draw(0, 0, TIconPicture{2, 1, {clBlack, clBlack}, {}, {255}, 32});
    EXPECT_EQ(Picture(raster), Picture({".."}));
    // With Mask and Alpha both empty each pixel counts as opaque. This call comes last because the
    // raster is shared and had to be white for the check above.
    canvas.Draw(0, 0, TIconPicture{2, 1, {clBlack, kRed}, {}, {}, 24});
    EXPECT_EQ(Picture(raster), Picture({"#+"}));
}

}  // namespace
