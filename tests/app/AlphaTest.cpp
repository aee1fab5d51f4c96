// SPDX-License-Identifier: GPL-3.0-or-later
// Pixels carry their own alpha: opened and saved untouched they come back,
// a picked alpha is painted and saved, and holes are what was painted in the
// right-button colour, not whatever that colour is at the save.
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QTest>

#include "FormFixture.h"
#include "ReaderFileBuilder.h"
#include "editor/PixelGrid.h"
#include "iconfile/IconReader.h"
#include "platform/EntryChooser.h"
#include "raster/Alpha.h"
#include "raster/Display.h"

namespace {

using namespace readertest;

class AlphaTest : public FormTest {
  protected:
    QString Path(const char* name) const { return QString::fromStdString(folder_ / name); }

    // A 32 × 32 entry: opaque white on the left half (a colour the right button
    // holds at start), alpha falling from 255 to 0 along the right half's rows.
    static TBitmapRecipe SoftRecipe(int depth) {
        TBitmapRecipe recipe;
        recipe.Width = recipe.Height = 32;
        recipe.Depth = depth;
        for (int y = 0; y < 32; ++y) {
            for (int x = 0; x < 32; ++x) {
                const bool masked = depth == 24 && x >= 16 && y >= 16;
                const std::uint32_t alpha = depth == 32 && x >= 16 ? 255 - 8 * y - y / 4 : 255;
                // Black under the mask, as encoders write it.
                const std::uint32_t rgb = masked   ? 0
                                          : x < 16 ? 0xFFFFFFu
                                                   : 0x102030u + static_cast<std::uint32_t>(x);
                recipe.Pixels.push_back(alpha << 24 | rgb);
                recipe.Mask.push_back(masked ? 1 : 0);
            }
        }
        return recipe;
    }

    TIconPicture Saved(const QString& path) {
        const IconReadResult read = ReadIcon(ReadBytes(path.toStdString()));
        EXPECT_EQ(read.Error, "");
        return read.Picture;
    }

    void ClickPixel(Qt::MouseButton button, int x, int y) {
        Click(form().BigIcon, button, {x * form().Zoom + 1, y * form().Zoom + 1});
    }

    ScratchFolder folder_;
};

TEST_F(AlphaTest, OpenedAndSavedUntouchedEveryPixelComesBack) {
    for (const int depth : {32, 24}) {
        SCOPED_TRACE(depth);
        const QString path = Path(depth == 32 ? "soft.ico" : "holes.ico");
        ASSERT_TRUE(WriteBytes(path.toStdString(), IconFile(BitmapEntry(SoftRecipe(depth)))));
        const TIconPicture before = Saved(path);
        questions().AnswerOpen(path);
        form().N2->trigger();
        EXPECT_EQ(form().KeepsAlpha(), depth == 32) << "kept in the entry's own format";
        form().N3->trigger();
        const TIconPicture after = Saved(path);
        EXPECT_EQ(after.Colors, before.Colors);
        EXPECT_EQ(after.Alpha, before.Alpha);
        // With alpha the mask only serves readers that ignore alpha.
        if (depth == 24) {
            EXPECT_EQ(after.Mask, before.Mask);
        }
        // The left half is opaque white while the right button holds white.
        EXPECT_EQ(after.Mask[0], 0);
    }
    EXPECT_EQ(questions().unexpected, 0);
}

TEST_F(AlphaTest, APickedAlphaIsPaintedAndSavedThere) {
    const QString path = Path("soft.ico");
    ASSERT_TRUE(WriteBytes(path.toStdString(), IconFile(BitmapEntry(SoftRecipe(32)))));
    questions().AnswerOpen(path);
    form().N2->trigger();
    // Row 19 of the right half has alpha 255 - 152 - 4 = 99.
    const TColor soft = form().WorkingSurface().Pixel(20, 19);
    ASSERT_EQ(AlphaOf(soft), 99);
    form().SelectTool(Tool::Point);
    ClickPixel(Qt::LeftButton, 20, 19);
    EXPECT_EQ(form().ForeColor, soft);
    form().SelectTool(Tool::Pencil);
    ClickPixel(Qt::LeftButton, 3, 3);
    form().N3->trigger();
    const TIconPicture saved = Saved(path);
    ASSERT_TRUE(saved.HasAlpha());
    EXPECT_EQ(saved.Alpha[3 * 32 + 3], 99);
    EXPECT_EQ(saved.Colors[3 * 32 + 3], ColourOf(soft));
}

// Painted in the right colour, a pixel is a hole and keeps that colour on the
// screen; another right colour taken later makes no opaque pixel a hole.
TEST_F(AlphaTest, HolesAreWhatWasPaintedInTheRightColour) {
    form().N32x321->trigger();  // a cleared picture: holes in white
    form().SelectTool(Tool::Pencil);
    ClickPixel(Qt::LeftButton, 1, 1);                                          // black
    form().PaletteMouseDown(form().Palette, mbRight, 0, 31 + 16 * 2 + 1, 20);  // red
    ASSERT_EQ(form().BackColor, RGB(255, 0, 0));
    ClickPixel(Qt::RightButton, 2, 1);
    EXPECT_EQ(form().BigIcon->Display().Pixel(0, 0), clWhite) << "a hole keeps its colour";
    EXPECT_EQ(form().BigIcon->Display().Pixel(2 * 8, 8), RGB(255, 0, 0));
    form().PaletteMouseDown(form().Palette, mbRight, 0, 31 + 1, 1);  // black
    const QString path = Path("drawn.ico");
    questions().AnswerSave(path);
    form().N3->trigger();
    const TIconPicture saved = Saved(path);
    EXPECT_EQ(saved.Mask[0], 1) << "painted in white while white was the right colour";
    EXPECT_EQ(saved.Mask[32 + 1], 0) << "black, now the right colour, stays opaque";
    EXPECT_EQ(saved.Mask[32 + 2], 1) << "painted in red while red was the right colour";
    EXPECT_EQ(saved.Colors[32 + 1], clBlack);
}

// Рисунок › Шахматка shows holes over a checkerboard in both views, under the
// grid, and takes nothing from the picture.
TEST_F(AlphaTest, CheckerboardShowsHolesInBothViewsUnderTheGrid) {
    form().N32x321->trigger();  // holes in white
    form().SelectTool(Tool::Pencil);
    ClickPixel(Qt::LeftButton, 0, 0);  // one opaque black pixel
    const TRaster before = form().WorkingSurface();
    EXPECT_FALSE(form().CheckerItem->Checked()) << "off at every start";
    form().CheckerItem->trigger();
    form().GridItem->trigger();
    const TDisplayImage& big = form().BigIcon->Display();
    EXPECT_EQ(big.Pixel(3, 3), clBlack);
    // Zoom 8 and cells of 8: the block of (1, 0) is dark, that of (2, 0) light.
    EXPECT_EQ(big.Pixel(8 + 3, 3), kCheckerDark);
    EXPECT_EQ(big.Pixel(16 + 3, 3), kCheckerLight);
    EXPECT_EQ(big.Pixel(16, 3), TPixelGrid::kDots[(16 + 3) % 2]) << "the grid lies over it";
    form().SmallIcon->repaint();
    const TDisplayImage& small = form().SmallIcon->Display();
    EXPECT_EQ(small.Pixel(0, 0), clBlack);
    EXPECT_EQ(small.Pixel(5, 1), kCheckerDark);
    EXPECT_EQ(small.Pixel(1, 1), kCheckerLight);
    form().CheckerItem->trigger();
    form().SmallIcon->repaint();
    EXPECT_EQ(big.Pixel(8 + 3, 3), clWhite) << "off, a hole shows its own colour again";
    EXPECT_EQ(small.Pixel(5, 1), clWhite);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(form().WorkingSurface().Pixel(x, y), before.Pixel(x, y));
}

// Each change of format is one step; only a mask loses alpha, cut at 128,
// and undo brings it back.
TEST_F(AlphaTest, FormatChangesAreOneStepAndOnlyAMaskCutsAlpha) {
    const std::uint8_t alphas[] = {0, 1, 100, 127, 128, 200, 254, 255};
    form().Alpha32Item->trigger();
    for (int x = 0; x < 8; ++x)
        form().WorkingSurface().SetPixel(x, 0,
                                         WithAlpha(0x102030u + static_cast<TColor>(x), alphas[x]));
    auto row = [&] {
        std::vector<TColor> pixels;
        for (int x = 0; x < 8; ++x) pixels.push_back(form().WorkingSurface().Pixel(x, 0));
        return pixels;
    };
    const std::vector<TColor> soft = row();
    std::vector<TColor> masked;
    for (int x = 0; x < 8; ++x)
        masked.push_back(WithAlpha(0x102030u + static_cast<TColor>(x), alphas[x] < 128 ? 0 : 255));
    struct Change {
        TMenuItem* item;
        PageFormat format;
        const std::vector<TColor>& pixels;
    };
    const Change changes[] = {
        {form().PngItem, PageFormat::Png, soft},
        {form().Masked24Item, PageFormat::Masked24, masked},
        {form().AlphaChannelItem, PageFormat::Alpha32, masked},
        {form().PngItem, PageFormat::Png, masked},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(PageFormatName(change.format));
        const std::size_t steps = form().History.UndoCount();
        change.item->trigger();
        EXPECT_EQ(form().Document.CurrentPage().Format, change.format);
        EXPECT_EQ(row(), change.pixels);
        EXPECT_EQ(form().History.UndoCount(), steps + 1);
        EXPECT_EQ(form().UndoItem->text(), "&Отменить: формат");
    }
    for (int undo = 0; undo < 3; ++undo) form().UndoItem->trigger();
    EXPECT_EQ(form().Document.CurrentPage().Format, PageFormat::Png);
    EXPECT_EQ(row(), soft) << "undoing the mask brings every alpha back";
}

// The Размеры menu pictures each page over a checkerboard of eight squares a
// side, holes and partial alpha alike.
TEST_F(AlphaTest, PageIconsShowWhatIsNotOpaqueOverACheckerboard) {
    form().N32x321->trigger();  // holes in white
    form().Alpha32Item->trigger();
    form().WorkingSurface().SetPixel(0, 0, clBlack);
    const TColor soft = WithAlpha(RGB(200, 0, 0), 100);
    form().WorkingSurface().SetPixel(4, 0, soft);
    form().PagesMenu->aboutToShow();
    ASSERT_EQ(form().PageItems.size(), 1u);
    const QImage icon = form().PageItems[0]->icon().pixmap(32, 32).toImage();
    ASSERT_EQ(icon.size(), QSize(32, 32));
    auto shown = [&](int x, int y) { return FromDisplay(icon.pixel(x, y)); };
    EXPECT_EQ(shown(0, 0), clBlack);
    EXPECT_EQ(shown(1, 0), kCheckerLight);
    EXPECT_EQ(shown(4, 0), ComposeOver(soft, kCheckerDark)) << "squares of 4 for a 32 page";
    EXPECT_EQ(shown(8, 0), kCheckerLight);
    EXPECT_EQ(shown(4, 4), kCheckerLight);
}

// The entry list's thumbnails: alpha over the same checkerboard, a mask over
// black clear, over a colour inverting.
TEST(EntryThumbnail, ShowsAlphaHolesAndInvertedPixelsOverTheCheckerboard) {
    struct Case {
        TColor colour;
        std::uint8_t mask;
        int alpha;  // -1: the picture has a mask alone
        TColor shown;
    };
    const TColor soft = RGB(200, 0, 0);
    const Case cases[] = {
        {soft, 0, 100, ComposeOver(WithAlpha(soft, 100), kCheckerLight)},
        {soft, 0, 255, soft},
        {RGB(1, 2, 3), 0, -1, RGB(1, 2, 3)},
        {clBlack, 1, -1, kCheckerLight},
        {RGB(0xFF, 0, 0x0F), 1, -1, kCheckerLight ^ RGB(0xFF, 0, 0x0F)},
    };
    for (const Case& c : cases) {
        TIconPicture picture;
        picture.Width = picture.Height = 1;
        picture.Colors = {c.colour};
        picture.Mask = {c.mask};
        if (c.alpha >= 0) picture.Alpha = {static_cast<std::uint8_t>(c.alpha)};
        EXPECT_EQ(FromDisplay(ThumbnailOverCheckerboard(picture).pixel(0, 0)), c.shown)
            << std::hex << c.colour << " alpha " << std::dec << c.alpha;
    }
}

}  // namespace
