// SPDX-License-Identifier: GPL-3.0-or-later
// The palette strip: its pixels, the hit rules and the colour dialog.
#include <QApplication>
#include <QColorDialog>
#include <QTest>
#include <QTimer>

#include "FormFixture.h"
#include "editor/Palette.h"
#include "raster/Alpha.h"
#include "raster/Display.h"

namespace {

using PaletteTest = FormTest;

// Checks the palette strip pixel by pixel, the cells that presses and double clicks reach, and the
// way a colour with alpha passes from the dialog to the strip and the drawing. The form tests
// click on the strip or the transparent swatch, with a scripted colour queued where the dialog is
// to return one, and then read PaletteIndex, ForeColor, BackColor and the painted surfaces.
// PaletteColors is one table shared by all forms, and edits change it, while DefaultPaletteColors
// stays as the measure. The last test needs no form and answers a real QColorDialog from a timer.
constexpr TColor kShadow = 0x808080, kDarkShadow = 0x404040, kLight = 0xC0C0C0,
                 kHighlight = 0xFFFFFF;

struct StripPixel {
    int x, y;
    TColor colour;
    const char* what;
};

TEST_F(PaletteTest, StripAtStartShowsTheIndicatorAndTheSunkenCells) {
    // Painted by a direct call, so that the surface can be read without waiting for a paint event.
    form().PalettePaint(form().Palette);
    // Cells run down in pairs: cell c starts at x = 31 + 16 × (c / 2), y = 16 × (c % 2), and its
    // field lies 2 pixels in and is 12 wide. Cell 27 starts at 239, 16, so its field runs from
    // 241, 18 to 252, 29. Fourteen columns end the strip at 31 + 14 × 16 = 255.
    const StripPixel pixels[] = {
        {0, 0, clWhite, "indicator background"},
        {30, 31, clWhite, "indicator background, last pixel"},
        {4, 4, kShadow, "fore swatch outer top-left"},
        {5, 5, kDarkShadow, "fore swatch inner top-left"},
        {6, 6, clBlack, "fore swatch field"},
        {17, 17, clBlack, "fore swatch field, last pixel"},
        {18, 18, kLight, "fore swatch inner bottom-right"},
        {19, 19, kHighlight, "fore swatch outer bottom-right"},
        {19, 4, kHighlight, "fore swatch top-right corner belongs to the highlight"},
        {25, 25, clWhite, "back swatch field"},
        {26, 26, kLight, "back swatch inner bottom-right"},
        {27, 12, kHighlight, "back swatch outer right"},
        {21, 12, kShadow, "back swatch top edge right of the fore swatch"},
        {31, 0, kShadow, "cell 0 outer top-left"},
        {32, 1, kDarkShadow, "cell 0 inner top-left"},
        {33, 2, PaletteColors[0], "cell 0 field"},
        {44, 13, PaletteColors[0], "cell 0 field, last pixel"},
        {45, 14, kLight, "cell 0 inner bottom-right"},
        {46, 15, kHighlight, "cell 0 outer bottom-right"},
        {33, 18, PaletteColors[1], "cell 1 field"},
        {31, 16, kShadow, "cell 1 starts at y 16"},
        {49, 2, 0x808080, "cell 2 field (grey)"},
        {49, 18, 0xC0C0C0, "cell 3 field (silver)"},
        {241, 2, PaletteColors[26], "cell 26 field"},
        {252, 29, PaletteColors[27], "cell 27 field, last pixel"},
        {254, 31, kHighlight, "last cell's outer bottom-right ends the strip"},
    };
    const TRaster& strip = form().Palette->Surface();
    ASSERT_EQ(strip.Width(), 255);
    ASSERT_EQ(strip.Height(), 32);
    for (const StripPixel& p : pixels) {
        EXPECT_EQ(strip.Pixel(p.x, p.y), p.colour) << p.what << " at " << p.x << "," << p.y
                                                   << std::hex << " is 0x" << strip.Pixel(p.x, p.y);
    }
}

// One press and the state expected after it, counted from index 0, black and white.
struct Hit {
    Qt::MouseButton button;
    int x, y;
    int index;      // PaletteIndex afterwards
    int foreIndex;  // -1: ForeColor unchanged (black)
    int backIndex;  // -1: BackColor unchanged (white)
};

TEST_F(PaletteTest, PressesTakeTheCellUnderThePointer) {
    // The column is (x - 31) / 16: x 250 gives 13, and y 5 the upper row, so cell 26. For presses
    // the lower row begins at y 15, one pixel above where cell 1 is drawn. A press at x 30 is left
    // of the cells and changes nothing; the middle button moves the index but takes no colour.
    const Hit hits[] = {
        {Qt::LeftButton, 40, 20, 1, 1, -1},     {Qt::LeftButton, 40, 15, 1, 1, -1},
        {Qt::LeftButton, 40, 14, 0, 0, -1},     {Qt::RightButton, 250, 5, 26, -1, 26},
        {Qt::LeftButton, 31, 0, 0, 0, -1},      {Qt::LeftButton, 47, 0, 2, 2, -1},
        {Qt::RightButton, 254, 31, 27, -1, 27}, {Qt::LeftButton, 30, 20, 0, -1, -1},
        {Qt::MiddleButton, 100, 20, 9, -1, -1},
    };
    for (const Hit& hit : hits) {
        // Reset for each press, so that an unchanged value can be told from one a former press
        // left behind.
        form().PaletteIndex = 0;
        form().ForeColor = clBlack;
        form().BackColor = clWhite;
        Click(form().Palette, hit.button, {hit.x, hit.y});
        const std::string where = std::to_string(hit.x) + "," + std::to_string(hit.y);
        EXPECT_EQ(form().PaletteIndex, hit.index) << where;
        EXPECT_EQ(form().ForeColor, hit.foreIndex < 0 ? clBlack : PaletteColors[hit.foreIndex])
            << where;
        EXPECT_EQ(form().BackColor, hit.backIndex < 0 ? clWhite : PaletteColors[hit.backIndex])
            << where;
    }
}

TEST_F(PaletteTest, PressRedrawsBothSwatchesWithTheNewColours) {
    Click(form().Palette, Qt::RightButton, {40 + 16 * 2, 5});  // cell 4, 0x000080
    Click(form().Palette, Qt::LeftButton, {40 + 16 * 6, 20});  // cell 13, 0xFF0000
    const TRaster& strip = form().Palette->Surface();
    EXPECT_EQ(strip.Pixel(10, 10), PaletteColors[13]);
    // The fore swatch ends at 19, so 24, 24 shows the back swatch alone.
    EXPECT_EQ(strip.Pixel(24, 24), PaletteColors[4]);
}

TEST_F(PaletteTest, DoubleClickEditsTheCellAndTakesTheColourIntoForeColor) {
    constexpr TColor kChosen = 0x123456;
    questions().AnswerColor(kChosen);
    DoubleClick(form().Palette, Qt::LeftButton, {60, 20});  // cell 3
    // The two presses of a double click open one dialog, and it starts from the colour the cell
    // had.
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].kind, TScriptedQuestions::Kind::ColorDialog);
    EXPECT_EQ(questions().asked[0].color, DefaultPaletteColors[3]);
    EXPECT_EQ(PaletteColors[3], kChosen);
    EXPECT_EQ(form().ForeColor, kChosen);
    // Cell 3 is in the second column, lower row, so its field begins at 49, 18.
    EXPECT_EQ(form().Palette->Surface().Pixel(49, 18), kChosen) << "the strip is repainted";
    EXPECT_EQ(questions().unexpected, 0);
}

TEST_F(PaletteTest, CancelledDialogChangesNothing) {
    questions().CancelDialog(TScriptedQuestions::Kind::ColorDialog);
    DoubleClick(form().Palette, Qt::LeftButton, {60, 20});
    // Compares the whole tables, so a change to some other cell would be noticed too.
    EXPECT_EQ(PaletteColors, DefaultPaletteColors);
    // The second press of the double click still took the cell's colour.
    EXPECT_EQ(form().ForeColor, DefaultPaletteColors[3]);
    EXPECT_EQ(form().PaletteIndex, 3);
}

TEST_F(PaletteTest, DoubleClickOnTheIndicatorEditsTheLastPressedCell) {
    Click(form().Palette, Qt::LeftButton, {100, 5});  // cell 8
    questions().AnswerColor(0x010203);
    // 10, 10 is on the indicator, where a press leaves PaletteIndex alone; the dialog therefore
    // edits cell 8 from the click before.
    DoubleClick(form().Palette, Qt::LeftButton, {10, 10});
    ASSERT_EQ(questions().asked.size(), 1u);
    EXPECT_EQ(questions().asked[0].color, DefaultPaletteColors[8]);
    EXPECT_EQ(PaletteColors[8], 0x010203u);
    EXPECT_EQ(form().ForeColor, 0x010203u);
}

// With no press before it, the double click falls back on the index the form starts with, 0.
TEST_F(PaletteTest, DoubleClickAtStartEditsCellZero) {
    questions().AnswerColor(0x00FF00);
    DoubleClick(form().Palette, Qt::LeftButton, {10, 10});
    EXPECT_EQ(PaletteColors[0], 0x00FF00u);
}

TEST_F(PaletteTest, RightDoubleClickIsTwoPressesAndOpensNoDialog) {
    DoubleClick(form().Palette, Qt::RightButton, {60, 5});
    EXPECT_TRUE(questions().asked.empty());
    EXPECT_EQ(form().BackColor, DefaultPaletteColors[2]);
}

TEST_F(PaletteTest, AnEditedColourLastsWhileTheProgramRuns) {
    questions().AnswerColor(0x0A0B0C);
    DoubleClick(form().Palette, Qt::LeftButton, {40, 5});
    // A second form reads the same table as the first, so its cell 0 shows the edited colour at
    // once when painted.
    TForm1 another;
    another.PalettePaint(another.Palette);
    EXPECT_EQ(another.Palette->Surface().Pixel(33, 2), 0x0A0B0Cu);
    EXPECT_EQ(DefaultPaletteColors[0], 0x000000u) << "the table a new start begins with";
}

TEST_F(PaletteTest, TheColourDialogOffersAlphaOnlyWherePixelsKeepIt) {
    struct Case {
        PageFormat format;
        bool offered;
    };
    const Case cases[] = {
        {PageFormat::Masked24, false}, {PageFormat::Alpha32, true}, {PageFormat::Png, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(PageFormatName(c.format));
        // Emptied in each pass, as asked[0] must be the question of this case.
        questions().asked.clear();
        form().SetPageFormat(c.format);
        questions().AnswerColor(WithAlpha(0x123456, 100));
        DoubleClick(form().Palette, Qt::LeftButton, {60, 20});  // cell 3
        ASSERT_EQ(questions().asked.size(), 1u);
        EXPECT_EQ(questions().asked[0].showAlpha, c.offered);
    }
    // The colour comes with its alpha; its cell and the first colour's swatch
    // show it over a checkerboard, the two squares of which differ.
    EXPECT_EQ(form().ForeColor, WithAlpha(0x123456, 100));
    const TRaster& strip = form().Palette->Surface();
    EXPECT_EQ(strip.Pixel(49, 18), ComposeOver(WithAlpha(0x123456, 100), kCheckerLight));
    // Three pixels to the right of the first sample, in the next square of the checkerboard.
    EXPECT_EQ(strip.Pixel(52, 18), ComposeOver(WithAlpha(0x123456, 100), kCheckerDark));
    EXPECT_EQ(strip.Pixel(6, 6), ComposeOver(WithAlpha(0x123456, 100), kCheckerLight));
    EXPECT_EQ(questions().unexpected, 0);
}

TEST_F(PaletteTest, TheTransparentSwatchGivesTheLeftButtonAHole) {
    form().BackColor = 0x00FF00;
    Click(form().TransparentSwatch, Qt::RightButton, {16, 16});
    EXPECT_EQ(form().ForeColor, clBlack) << "the right button's colour stays opaque";
    EXPECT_EQ(form().BackColor, 0x00FF00u);
    Click(form().TransparentSwatch, Qt::LeftButton, {16, 16});
    // The hole is the right button's colour with alpha 0, so that colour stays stored in it though
    // nothing of it is seen.
    EXPECT_EQ(form().ForeColor, WithAlpha(0x00FF00, 0));
    const TRaster& strip = form().Palette->Surface();
    EXPECT_EQ(strip.Pixel(6, 6), kCheckerLight) << "the first colour's swatch shows the hole";
    EXPECT_EQ(strip.Pixel(9, 6), kCheckerDark);
    const TRaster& swatch = form().TransparentSwatch->Surface();
    EXPECT_EQ(swatch.Pixel(2, 2), kCheckerLight);
    EXPECT_EQ(swatch.Pixel(5, 2), kCheckerDark);

    // A hole in the colour the right button paints, on either kind of page.
    for (const PageFormat format : {PageFormat::Masked24, PageFormat::Alpha32}) {
        SCOPED_TRACE(PageFormatName(format));
        form().SetPageFormat(format);
        DragWith(Tool::Pencil, form().BigIcon, Qt::LeftButton, {{3, 3}});
        EXPECT_EQ(form().WorkingSurface().Pixel(3, 3), WithAlpha(0x00FF00, 0));
        // Puts an opaque pixel back, or the second format would find the hole of the first and
        // pass without a stroke.
        form().WorkingSurface().SetPixel(3, 3, clBlack);
    }
}

// The swatch's panel is an addition: it covers none of the documented ones.
TEST_F(PaletteTest, TheTransparentSwatchTakesOnlyTheFreeCorner) {
    const QRect panel = form().TransparentPanel->geometry();
    // geometry is in the parent's coordinates, as is the parent's rect, so this shows that the
    // panel is not cut off.
    EXPECT_TRUE(form().TransparentPanel->parentWidget()->rect().contains(panel));
    for (const QWidget* documented : std::initializer_list<const QWidget*>{
             form().Panel1, form().Panel2, form().GroupBox1, form().GroupBox2}) {
        EXPECT_FALSE(panel.intersects(documented->geometry()))
            << documented->objectName().toStdString();
    }
}

// Qt's own colour dialog, answered through its widgets: alpha comes back when
// it is offered, and only then.
TEST(PaletteColourDialog, RealDialogReturnsTheChosenColour) {
    struct Case {
        bool showAlpha;
        TColor start;
        TColor seen;    // what the dialog shows at first, as a colour with alpha
        TColor chosen;  // what it returns after 10, 20, 30 with alpha 40 is chosen
    };
    // Without alpha on offer a start colour loses its alpha of 100 in the dialog and the chosen 40
    // is dropped from the result; with it, both are kept.
    const Case cases[] = {
        {false, 0x336699, 0x336699, RGB(10, 20, 30)},
        {false, WithAlpha(0x336699, 100), 0x336699, RGB(10, 20, 30)},
        {true, WithAlpha(0x336699, 100), WithAlpha(0x336699, 100), WithAlpha(RGB(10, 20, 30), 40)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.showAlpha);
        TColorDialog dialog;
        dialog.Color = c.start;
        dialog.ShowAlpha = c.showAlpha;
        TColor seen = 0;
        // Starts as the opposite of what is expected, so the check fails if the timer's code never
        // reads the option.
        bool offered = !c.showAlpha;
        // Queued before Execute, which blocks until the dialog closes; the timer then fires in the
        // dialog's own event loop. It still waits for the window, up to 5 seconds, since it may
        // fire before the dialog is modal.
        QTimer::singleShot(0, [&] {
            ASSERT_TRUE(
                QTest::qWaitFor([] { return QApplication::activeModalWidget() != nullptr; }, 5000));
            auto* colourDialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(colourDialog, nullptr);
            offered = colourDialog->testOption(QColorDialog::ShowAlphaChannel);
            const QColor start = colourDialog->currentColor();
            // Read before the new colour is set, or it would show the answer and not the start.
            // With an alpha of 255, WithAlpha gives the plain number, so an opaque start compares
            // equal to 0x336699.
            seen = WithAlpha(RGB(static_cast<std::uint8_t>(start.red()),
                                 static_cast<std::uint8_t>(start.green()),
                                 static_cast<std::uint8_t>(start.blue())),
                             static_cast<std::uint8_t>(start.alpha()));
            colourDialog->setCurrentColor(QColor(10, 20, 30, 40));
            colourDialog->accept();
        });
        ASSERT_TRUE(dialog.Execute());
        EXPECT_EQ(offered, c.showAlpha);
        EXPECT_EQ(seen, c.seen);
        EXPECT_EQ(dialog.Color, c.chosen);
    }
}

}  // namespace
