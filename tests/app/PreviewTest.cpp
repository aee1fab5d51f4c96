// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "editor/Preview.h"
#include "raster/Alpha.h"
#include "raster/Display.h"

namespace {

constexpr TColor kRed = 0x0000FFu;
constexpr TColor kBack = 0x00FF00u;

// A 16 × 16 picture of holes painted in the back colour with one red pixel at
// (3, 5), on a 32 × 32 surface whose hidden part is red too (it must never show).
TRaster Surface() {
    TRaster surface(32, 32, kRed);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            surface.SetPixel(x, y, x == 3 && y == 5 ? kRed : WithAlpha(kBack, 0));
    return surface;
}

TColor BackgroundOf(int background, TPoint at) {
    const TPreviewLayout layout(16);
    if (background < 4) return TPreviewLayout::kPlain[background];
    const int x = at.X - background * layout.CellWidth();
    return CheckerAt(x, at.Y, 4);
}

TEST(Preview, ShowsTheSavedPictureOverEveryBackgroundAtBothScales) {
    const TPreviewLayout layout(16);
    const TRaster preview = RenderPreview(Surface(), 16, true, kBack);
    ASSERT_EQ(preview.Width(), layout.Width());
    ASSERT_EQ(preview.Height(), layout.Height());
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        const TPoint one = layout.OneToOne(b);
        const TPoint two = layout.Doubled(b);
        EXPECT_EQ(preview.Pixel(one.X + 3, one.Y + 5), kRed) << b;
        for (const TPoint p : {TPoint{6, 10}, TPoint{7, 10}, TPoint{6, 11}, TPoint{7, 11}})
            EXPECT_EQ(preview.Pixel(two.X + p.X, two.Y + p.Y), kRed) << b;
        // Transparent pixels, and the hidden part past the icon, show the background.
        for (const TPoint p : {TPoint{one.X, one.Y}, TPoint{one.X + 16, one.Y + 5},
                               TPoint{two.X + 8, two.Y + 10}, TPoint{two.X + 32, two.Y}})
            EXPECT_EQ(preview.Pixel(p.X, p.Y), BackgroundOf(b, p)) << b << " " << p.X;
    }
}

TEST(Preview, WithoutTransparencyEveryPixelIsOpaque) {
    const TPreviewLayout layout(16);
    const TRaster preview = RenderPreview(Surface(), 16, false, kBack);
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        EXPECT_EQ(preview.Pixel(layout.OneToOne(b).X, layout.OneToOne(b).Y), kBack) << b;
        EXPECT_EQ(preview.Pixel(layout.Doubled(b).X + 31, layout.Doubled(b).Y + 31), kBack) << b;
    }
}

TEST(Preview, CheckerboardAlternatesInFourPixelSquares) {
    const TPreviewLayout layout(32);
    const TRaster preview = RenderPreview(TRaster(32, 32, kBack), 32, true, kBack);
    const int left = 4 * layout.CellWidth();
    EXPECT_EQ(preview.Pixel(left, 0), kCheckerLight);
    EXPECT_EQ(preview.Pixel(left + 3, 3), kCheckerLight);
    EXPECT_EQ(preview.Pixel(left + 4, 0), kCheckerDark);
    EXPECT_EQ(preview.Pixel(left, 4), kCheckerDark);
    EXPECT_EQ(preview.Pixel(left + 4, 4), kCheckerLight);
}

// The preview kept up to date by drawing what changed shows, after every
// change, what drawing it whole shows: pixels on both sizes, the hidden part
// of a 16 × 16 picture, new sizes, transparency and second colours.
TEST(Preview, DrawingWhatChangedShowsWhatDrawingItWholeShows) {
    std::mt19937 random(29);
    const TColor colours[] = {kRed, kBack, clBlack, clWhite};
    const auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    TRaster surface(32, 32, kBack);
    const TPreviewLayout largest(32);
    TRaster preview(largest.Width(), largest.Height(), clInvalid);
    TPreviewPainter painter;
    int iconSize = 32;
    bool transparency = true;
    TColor back = kBack;
    for (int step = 0; step < 3000; ++step) {
        switch (any(40)) {
            case 0:
                iconSize = 48 - iconSize;
                break;
            case 1:
                transparency = !transparency;
                break;
            case 2:
                back = colours[any(4)];
                break;
            default:
                for (int n = 1 + any(3); n > 0; --n)
                    surface.SetPixel(any(32), any(32), colours[any(4)]);
        }
        painter.Update(preview, surface, iconSize, transparency, back);
        const TRaster expected = RenderPreview(surface, iconSize, transparency, back);
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                ASSERT_EQ(preview.Pixel(x, y), expected.Pixel(x, y))
                    << "step " << step << " at " << x << ", " << y;
    }
}

// Pages larger than the 32 × 32 working surface keep the whole of what they show.
TEST(Preview, LargerPagesAreDrawnWholeAndThenByWhatChanged) {
    for (const int side : {48, 256}) {
        SCOPED_TRACE(side);
        TRaster surface(side, side, kBack);
        const TPreviewLayout layout(side);
        TRaster preview(layout.Width(), layout.Height(), clInvalid);
        TPreviewPainter painter;
        painter.Update(preview, surface, side, true, kBack);
        for (const TPoint pixel :
             {TPoint{side - 1, side - 1}, TPoint{0, side - 1}, TPoint{33, 2}}) {
            surface.SetPixel(pixel.X, pixel.Y, kRed);
            painter.Update(preview, surface, side, true, kBack);
        }
        const TRaster expected = RenderPreview(surface, side, true, kBack);
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                ASSERT_EQ(preview.Pixel(x, y), expected.Pixel(x, y)) << x << ", " << y;
    }
}

// A one-pixel change is drawn as its pixel at each scale over each background,
// never as the whole preview.
TEST(Preview, APixelChangedIsDrawnAsItsOwnPixels) {
    TRaster surface(32, 32, kBack);
    const TPreviewLayout layout(32);
    TRaster preview(layout.Width(), layout.Height());
    TPreviewPainter painter;
    std::vector<TRect> drawn = painter.Update(preview, surface, 32, true, kBack);
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Width() * drawn[0].Height(), layout.Width() * layout.Height());
    EXPECT_TRUE(painter.Update(preview, surface, 32, true, kBack).empty()) << "nothing changed";
    surface.SetPixel(7, 9, kRed);
    drawn = painter.Update(preview, surface, 32, true, kBack);
    ASSERT_EQ(drawn.size(), 2u * TPreviewLayout::kBackgrounds);
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        const TPoint one = layout.OneToOne(b);
        const TPoint two = layout.Doubled(b);
        EXPECT_EQ(drawn[2 * b], (TRect{one.X + 7, one.Y + 9, one.X + 8, one.Y + 10})) << b;
        EXPECT_EQ(drawn[2 * b + 1], (TRect{two.X + 14, two.Y + 18, two.X + 16, two.Y + 20})) << b;
    }
}

}  // namespace
