// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <cstdint>

#include "raster/Display.h"
#include "raster/Operations.h"

namespace {

// Every channel distinct, so a swapped pair of channels shows.
TColor Sample(int x, int y) {
    // The casts wrap modulo 256: at y = 24 green is 266, stored as 10. That does no harm, since
    // expected and shown pixels come from the same values. At (5, 2) the colour is RGB(36, 24,
    // 94).
    return RGB(static_cast<std::uint8_t>(x * 7 + 1), static_cast<std::uint8_t>(y * 11 + 2),
               static_cast<std::uint8_t>((x ^ y) * 13 + 3));
}

TRaster SampleRaster(int width, int height) {
    TRaster raster(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) raster.SetPixel(x, y, Sample(x, y));
    return raster;
}

TEST(Display, PixelsAreRgb32AndReadBackAsTheColour) {
    // A display pixel has 0xFF in its top byte, then red, green and blue, while TColor keeps red
    // in the lowest byte. The conversion therefore has to swap red and blue.
    EXPECT_EQ(ToDisplay(RGB(0x12, 0x34, 0x56)), 0xFF123456u);
    for (const TColor c : {clBlack, clWhite, RGB(1, 2, 3), RGB(0xFE, 0, 0x80)})
        EXPECT_EQ(FromDisplay(ToDisplay(c)), c);
}

TEST(Display, RowsStartOn64ByteBoundaries) {
    TDisplayImage image;
    image.SetSize(19, 3, RGB(9, 8, 7));
    // The stride counts pixels, not bytes: 19 pixels take 76 bytes, which round up to 128, or 32
    // pixels of 4 bytes.
    EXPECT_EQ(image.Stride(), 32);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(image.Row(y)) % 64, 0u) << "row " << y;
    EXPECT_EQ(image.Pixel(18, 2), RGB(9, 8, 7));
    // Column 19 exists in memory as row padding but lies outside the image, so reading it has to
    // give clInvalid.
    EXPECT_EQ(image.Pixel(19, 0), clInvalid);
}

// The view's stretch must show exactly what the raster stretch makes, and tell
// which rectangle it wrote.
TEST(Display, StretchShowsWhatTheRasterStretchMakes) {
    struct {
        const char* name;
        TRect to;
        TRect from;
    } const cases[]{
        {"zoom 8", {0, 0, 256, 256}, {0, 0, 32, 32}},
        {"one block", {40, 16, 48, 24}, {5, 2, 6, 3}},
        {"clipped at the far edges", {200, 200, 300, 300}, {25, 25, 35, 35}},
        {"by five thirds", {1, 1, 6, 6}, {0, 0, 3, 3}},
        {"reduced", {0, 0, 16, 16}, {0, 0, 32, 32}},
    };
    const TRaster source = SampleRaster(32, 32);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both images start out white, so comparing all 256 × 256 pixels also catches writes
        // outside the target rectangle.
        TRaster expected(256, 256);
        StretchBlt(expected, c.to, source, c.from);
        TDisplayImage shown;
        shown.SetSize(256, 256);
        TRect told;
        // Attached after SetSize, so the rectangle recorded can only come from the stretch.
        shown.OnChange = [&](const TRect& r) { told = r; };
        StretchBlt(shown, c.to, source, c.from);
        // For the target {200, 200, 300, 300} this gives {200, 200, 256, 256}. At that factor of
        // 10 the last visible column, 255, falls in source column 30, still inside the source
        // although the rectangle asked for runs on to 35.
        const TRect written = expected.Clip(c.to);
        EXPECT_EQ(told, written);
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 256; ++x)
                ASSERT_EQ(shown.Pixel(x, y), expected.Pixel(x, y)) << x << "," << y;
    }
}

TEST(Display, CopyConvertsOnlyTheClippedRectangle) {
    const TRaster source = SampleRaster(8, 8);
    TDisplayImage shown;
    shown.SetSize(6, 6);
    TRect told;
    shown.OnChange = [&](const TRect& r) { told = r; };
    // The rectangle names the same position in source and display, so cutting it to {4, 0, 6, 3}
    // must not shift the content: display (4, 0) still shows source (4, 0).
    CopyToDisplay(shown, source, {4, -2, 10, 3});
    EXPECT_EQ(told, (TRect{4, 0, 6, 3}));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(shown.Pixel(x, y), x >= 4 && y < 3 ? Sample(x, y) : clWhite) << x << "," << y;
}

}  // namespace
