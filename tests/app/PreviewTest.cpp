// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "editor/Preview.h"
#include "raster/Alpha.h"
#include "raster/Display.h"

namespace {

// Checks the preview bitmap, which shows an icon over several backgrounds at 1× and, where there
// is room, at 2×. TPreviewLayout says where the cells and icons lie, RenderPreview draws the whole
// bitmap in one go, and TPreviewPainter brings an existing bitmap up to date and answers the
// rectangles it drew. The layout is tested on its own by arithmetic. The drawing tests then read
// pixels at places taken from that layout, and the painter tests use RenderPreview as the
// reference for what its updates must leave behind.
constexpr TColor kRed = 0x0000FFu;
constexpr TColor kBack = 0x00FF00u;

// A 16 × 16 picture of holes painted in the back colour with one red pixel at
// (3, 5), on a 32 × 32 surface whose hidden part is red too (it must never show).
TRaster Surface() {
    TRaster surface(32, 32, kRed);
    // The holes keep the back colour under their zero alpha, so the same surface serves both
    // cases: the background shows with transparency on, kBack with it off.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            surface.SetPixel(x, y, x == 3 && y == 5 ? kRed : WithAlpha(kBack, 0));
    return surface;
}

// Takes a point of the whole preview, not of a cell. Backgrounds 0 to 3 are plain colours; from 4
// on it is a checkerboard counted from the cell's own corner, so the pattern starts afresh there
// wherever the cell lies. The default layout suits 16 × 16 previews only; other sizes must pass
// theirs.
TColor BackgroundOf(int background, TPoint at, const TPreviewLayout& layout = TPreviewLayout(16)) {
    if (background < 4) return TPreviewLayout::kPlain[background];
    const TRect cell = layout.Cell(background);
    return CheckerAt(at.X - cell.Left, at.Y - cell.Top, 4);
}

// Cutting inner to outer leaves it unchanged only if no part sticks out. Right and Bottom are
// exclusive, so touching edges still count as inside.
bool Inside(const TRect& outer, const TRect& inner) {
    return Intersect(outer, inner) == inner;
}

// The documented 16 and 32 previews: one row of cells 3 × 8 + 3 × size wide,
// the 1× icon at (8, 8 + size / 2) of each, the 2× one at (16 + size, 8).
TEST(Preview, SixteenAndThirtyTwoKeepTheirOneRow) {
    struct Case {
        int size;
        int width;
        int height;
        TPoint oneToOneOfThird;
        TPoint doubledOfLast;
    };
    // For 16 a cell is 24 + 48 = 72 wide and five make 360. The third starts at 144, which puts
    // its 1× icon at 152; the last starts at 288, which puts its 2× icon at 288 + 16 + 16 = 320.
    // For 32 the cells are 120 wide, giving 600, 248 and 528.
    const Case cases[] = {
        {16, 360, 48, {152, 16}, {320, 8}},
        {32, 600, 80, {248, 24}, {528, 8}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        const TPreviewLayout layout(c.size);
        EXPECT_TRUE(layout.Doubles);
        EXPECT_EQ(layout.Width(), c.width);
        EXPECT_EQ(layout.Height(), c.height);
        EXPECT_EQ(layout.OneToOne(2), c.oneToOneOfThird);
        EXPECT_EQ(layout.Doubled(4), c.doubledOfLast);
    }
}

// Whatever the page's size the preview fits a 1024 × 768 screen with room for
// its frame and a panel; the backgrounds tile it, each icon inside its own
// background's cell with a margin around it; the usual small sizes keep 2×.
TEST(Preview, EveryPageSizeFitsASmallScreenEachIconInItsCell) {
    for (int size = 1; size <= 256; ++size) {
        SCOPED_TRACE(size);
        const TPreviewLayout layout(size);
        // These limits leave 24 pixels of the screen's width and 88 of its height for the frame
        // and the panel.
        ASSERT_LE(layout.Width(), 1000);
        ASSERT_LE(layout.Height(), 680);
        if (size <= 48) {
            EXPECT_TRUE(layout.Doubles);
        }
        // The cells are shown below to lie inside the preview and not to overlap, so if their
        // areas add up to the preview's there can be no gap between them.
        int area = 0;
        for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
            const TRect cell = layout.Cell(b);
            ASSERT_TRUE(Inside({0, 0, layout.Width(), layout.Height()}, cell)) << b;
            for (int other = 0; other < b; ++other)
                ASSERT_TRUE(Intersect(cell, layout.Cell(other)).IsEmpty()) << b << " " << other;
            area += cell.Width() * cell.Height();
            const int m = TPreviewLayout::kMargin;
            const TRect room{cell.Left + m, cell.Top + m, cell.Right - m, cell.Bottom - m};
            const TPoint one = layout.OneToOne(b);
            ASSERT_TRUE(Inside(room, {one.X, one.Y, one.X + size, one.Y + size})) << b;
            // Without a 2× icon there is no second place to check; Doubled is asked only when
            // Doubles is set.
            if (!layout.Doubles) continue;
            const TPoint two = layout.Doubled(b);
            ASSERT_TRUE(Inside(room, {two.X, two.Y, two.X + 2 * size, two.Y + 2 * size})) << b;
            // The two icons of a cell must keep a margin between them as well, not just towards
            // the cell's edges.
            ASSERT_GE(two.X, one.X + size + m) << b;
        }
        EXPECT_EQ(area, layout.Width() * layout.Height());
    }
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
        // Icon pixel (3, 5) doubled covers columns 6 and 7 and rows 10 and 11, and all four must
        // be red.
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
        // Offset 31 is the last doubled pixel, from icon pixel 15, so both ends of the icon are
        // covered.
        EXPECT_EQ(preview.Pixel(layout.Doubled(b).X + 31, layout.Doubled(b).Y + 31), kBack) << b;
    }
}

TEST(Preview, CheckerboardAlternatesInFourPixelSquares) {
    const TPreviewLayout layout(32);
    const TRaster preview = RenderPreview(TRaster(32, 32, kBack), 32, true, kBack);
    // Cell 4 is the checkerboard. The points read reach only 4 pixels into it, while its icons
    // start 8 or more from its left and top, so the picture cannot cover them.
    const int left = layout.Cell(4).Left;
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
    // The fixed seed repeats the same steps on each run, so the step number in a failure leads
    // back to the same change.
    std::mt19937 random(29);
    const TColor colours[] = {kRed, kBack, clBlack, clWhite};
    const auto any = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    TRaster surface(32, 32, kBack);
    // One bitmap serves both sizes and so has the larger one's measure. At 16 only the part that
    // the expected picture covers is compared.
    const TPreviewLayout largest(32);
    TRaster preview(largest.Width(), largest.Height(), clInvalid);
    // One painter must live through all the steps, as it finds what changed by what it drew last.
    TPreviewPainter painter;
    int iconSize = 32;
    bool transparency = true;
    TColor back = kBack;
    for (int step = 0; step < 3000; ++step) {
        // Size, transparency and second colour each change in about one step of 40, some 75 times
        // in all; the other steps set pixels.
        switch (any(40)) {
            case 0:
                // Swaps the two sizes: 48 - 32 = 16 and 48 - 16 = 32.
                iconSize = 48 - iconSize;
                break;
            case 1:
                transparency = !transparency;
                break;
            case 2:
                back = colours[any(4)];
                break;
            default:
                // One to three pixels anywhere on the 32 × 32 surface. At size 16 three quarters
                // of the places are hidden, and changes there must not show.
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

// A large page shows whole over each background, in both rows, at 1× and
// where it fits at 2×; the margins keep each cell's background.
TEST(Preview, ALargePageShowsWholeOverEachBackground) {
    for (const int size : {64, 128, 256}) {
        SCOPED_TRACE(size);
        const TPreviewLayout layout(size);
        TRaster surface(size, size, WithAlpha(kBack, 0));
        // Only the first and last pixels are red, so a page cut short or shifted loses one of
        // them.
        for (const TPoint corner : {TPoint{0, 0}, TPoint{size - 1, size - 1}})
            surface.SetPixel(corner.X, corner.Y, kRed);
        const TRaster preview = RenderPreview(surface, size, true, kBack);
        ASSERT_EQ(preview.Width(), layout.Width());
        ASSERT_EQ(preview.Height(), layout.Height());
        for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
            const TPoint one = layout.OneToOne(b);
            EXPECT_EQ(preview.Pixel(one.X, one.Y), kRed) << b;
            EXPECT_EQ(preview.Pixel(one.X + size - 1, one.Y + size - 1), kRed) << b;
            EXPECT_EQ(preview.Pixel(one.X + 1, one.Y), BackgroundOf(b, {one.X + 1, one.Y}, layout))
                << b;
            if (layout.Doubles) {
                const TPoint two = layout.Doubled(b);
                // Reads the far pixel of the first doubled block, then one of the last block: at
                // size 64 that block covers 126 and 127 each way.
                EXPECT_EQ(preview.Pixel(two.X + 1, two.Y + 1), kRed) << b;
                EXPECT_EQ(preview.Pixel(two.X + 2 * size - 2, two.Y + 2 * size - 1), kRed) << b;
            }
            const TRect cell = layout.Cell(b);
            for (const TPoint edge :
                 {TPoint{cell.Left, cell.Top}, TPoint{cell.Right - 1, cell.Bottom - 1}})
                EXPECT_EQ(preview.Pixel(edge.X, edge.Y), BackgroundOf(b, edge, layout)) << b;
        }
    }
}

// Pages larger than the 32 × 32 working surface keep the whole of what they
// show, and every pixel an update draws lies in a place it answers.
TEST(Preview, LargerPagesAreDrawnWholeAndThenByWhatChanged) {
    for (const int side : {48, 64, 128, 256}) {
        SCOPED_TRACE(side);
        TRaster surface(side, side, kBack);
        const TPreviewLayout layout(side);
        TRaster preview(layout.Width(), layout.Height(), clInvalid);
        TPreviewPainter painter;
        painter.Update(preview, surface, side, true, kBack);
        // The last corner, the bottom left one and a pixel just past column 31, each outside a 32
        // × 32 area.
        for (const TPoint pixel :
             {TPoint{side - 1, side - 1}, TPoint{0, side - 1}, TPoint{33, 2}}) {
            surface.SetPixel(pixel.X, pixel.Y, kRed);
            // Kept from before the update, so the comparison finds the pixels really altered,
            // whatever the painter answers.
            const TRaster before = preview;
            const std::vector<TRect> drawn = painter.Update(preview, surface, side, true, kBack);
            for (int y = 0; y < preview.Height(); ++y)
                for (int x = 0; x < preview.Width(); ++x) {
                    // A rectangle may cover unchanged pixels too; only an altered pixel outside
                    // them all is an error.
                    if (preview.Pixel(x, y) == before.Pixel(x, y)) continue;
                    ASSERT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                                            [&](const TRect& r) {
                                                return Inside(r, {x, y, x + 1, y + 1});
                                            }))
                        << "drawn unanswered at " << x << ", " << y;
                }
        }
        // Compared once after the three updates, so anything one of them left stale still shows
        // here.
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
    // The first update has nothing to build on and answers one rectangle for the whole preview.
    ASSERT_EQ(drawn.size(), 1u);
    EXPECT_EQ(drawn[0].Width() * drawn[0].Height(), layout.Width() * layout.Height());
    EXPECT_TRUE(painter.Update(preview, surface, 32, true, kBack).empty()) << "nothing changed";
    surface.SetPixel(7, 9, kRed);
    drawn = painter.Update(preview, surface, 32, true, kBack);
    // Two rectangles for each background, in cell order with the 1× before the 2×, which the
    // indexes 2 * b and 2 * b + 1 below rely on.
    ASSERT_EQ(drawn.size(), 2u * TPreviewLayout::kBackgrounds);
    for (int b = 0; b < TPreviewLayout::kBackgrounds; ++b) {
        const TPoint one = layout.OneToOne(b);
        const TPoint two = layout.Doubled(b);
        EXPECT_EQ(drawn[2 * b], (TRect{one.X + 7, one.Y + 9, one.X + 8, one.Y + 10})) << b;
        // Pixel (7, 9) doubled starts at (14, 18) and ends before (16, 20).
        EXPECT_EQ(drawn[2 * b + 1], (TRect{two.X + 14, two.Y + 18, two.X + 16, two.Y + 20})) << b;
    }
}

}  // namespace
