// SPDX-License-Identifier: GPL-3.0-or-later
// The palette strip: the two drawing colours and the 28 palette cells; beside
// it, the transparent swatch.
#include "editor/PaletteStrip.h"

#include "editor/Unit1.h"
#include "raster/Alpha.h"
#include "raster/Display.h"
#include "raster/Operations.h"

namespace {

constexpr TRect kIndicator = {0, 0, 31, 32};
constexpr TRect kBackSwatch = {12, 12, 28, 28};
constexpr TRect kForeSwatch = {4, 4, 20, 20};
constexpr int kFirstCellX = 31;
constexpr int kCellSize = 16;
constexpr int kColumns = PaletteColorCount / 2;
// A press lands on the bottom row from y = 15, one pixel above the drawn boundary.
constexpr int kBottomRowHitY = 15;
// Squares of the checkerboard a colour with alpha shows over: four to a
// palette cell's field.
constexpr int kSwatchCheck = 3;

void DrawSwatch(TCanvas& canvas, const TRect& r, TColor colour) {
    DrawSwatch(canvas, r.Left, r.Top, r.Width(), r.Height(), colour);
}

}  // namespace

void DrawSwatch(TCanvas& canvas, int x, int y, int width, int height, TColor colour) {
    TRaster& target = canvas.Target();
    DrawEdge(target, {x, y, x + width, y + height}, EDGE_SUNKEN, BF_RECT);
    const TRect field{x + 2, y + 2, x + width - 2, y + height - 2};
    if (IsOpaque(colour)) {
        FillRect(target, field, colour);
        return;
    }
    const TRect inside = Intersect(field, target.Bounds());
    for (int py = inside.Top; py < inside.Bottom; ++py)
        for (int px = inside.Left; px < inside.Right; ++px)
            target.SetPixel(
                px, py,
                ComposeOver(colour, CheckerAt(px - field.Left, py - field.Top, kSwatchCheck)));
    target.Changed(inside);
}

void TForm1::DrawBackSwatch() {
    DrawSwatch(Palette->Canvas, kBackSwatch, BackColor);
}

void TForm1::DrawForeSwatch() {
    DrawSwatch(Palette->Canvas, kForeSwatch, ForeColor);
}

void TForm1::PalettePaint(QObject*) {
    FillRect(Palette->Surface(), kIndicator, clWhite);
    DrawBackSwatch();
    DrawForeSwatch();
    for (int column = 0; column < kColumns; ++column) {
        const int x = kFirstCellX + kCellSize * column;
        DrawSwatch(Palette->Canvas, x, 0, kCellSize, kCellSize, PaletteColors[2 * column]);
        DrawSwatch(Palette->Canvas, x, kCellSize, kCellSize, kCellSize,
                   PaletteColors[2 * column + 1]);
    }
}

void TForm1::PaletteMouseDown(QObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (X < kFirstCellX) return;
    const int column = (X - kFirstCellX) / kCellSize;
    // The strip is one pixel narrower than its last cell; nothing lies past it.
    if (column >= kColumns) return;
    PaletteIndex = 2 * column + (Y >= kBottomRowHitY ? 1 : 0);
    if (Button == mbLeft) ForeColor = PaletteColors[PaletteIndex];
    if (Button == mbRight) {
        BackColor = PaletteColors[PaletteIndex];
        BackdropChanged();
    }
    DrawBackSwatch();
    DrawForeSwatch();
}

void TForm1::PaletteDblClick(QObject*) {
    ColorDialog->Color = PaletteColors[PaletteIndex];
    // A page kept with a mask has no partial alpha to choose.
    ColorDialog->ShowAlpha = KeepsAlpha();
    if (!ColorDialog->Execute()) return;
    PaletteColors[PaletteIndex] = ColorDialog->Color;
    ForeColor = ColorDialog->Color;
    PalettePaint(Palette);
}

void TForm1::TransparentSwatchPaint(QObject*) {
    DrawSwatch(TransparentSwatch->Canvas, 0, 0, TransparentSwatch->width(),
               TransparentSwatch->height(), WithAlpha(BackColor, 0));
}

// The left button's colour becomes a hole, as the right button paints it;
// the right button's own colour is what holes show, so it stays opaque.
void TForm1::TransparentSwatchMouseDown(QObject*, TMouseButton Button, TShiftState, int, int) {
    if (Button != mbLeft) return;
    ForeColor = WithAlpha(BackColor, 0);
    DrawForeSwatch();
}
