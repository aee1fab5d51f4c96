// SPDX-License-Identifier: GPL-3.0-or-later
// The two editing views.

#include "editor/PixelGrid.h"
#include "editor/Unit1.h"
#include "raster/Alpha.h"
#include "raster/Operations.h"

bool TForm1::MapToIcon(QObject* Sender, int X, int Y, int& IconX, int& IconY) const {
    if (Sender == BigIcon) {
        // Truncation toward zero: a drag just left of the view still maps to column 0.
        IconX = X / Zoom;
        IconY = Y / Zoom;
        return true;
    }
    if (Sender == SmallIcon) {
        IconX = X;
        IconY = Y;
        return true;
    }
    return false;
}

void TForm1::IconChanged(const TRect& r) {
    bigIconStale_ = Union(bigIconStale_, r);
    RefreshPreview();
}

// The view keeps what it shows: only the icon pixels changed since the last
// time are stretched again, and only their blocks repainted.
void TForm1::BigIconPaint(QObject*) {
    const TRect stale = Intersect(bigIconStale_, {0, 0, IconSize, IconSize});
    bigIconStale_ = {};
    if (stale.IsEmpty()) return;
    StretchBlt(BigIcon->Display(),
               {stale.Left * Zoom, stale.Top * Zoom, stale.Right * Zoom, stale.Bottom * Zoom},
               WorkingSurface(), stale, ViewBackdrop());
    if (ViewBackdrop().Checker) ShowOverChecker(BigIcon->Display(), WorkingSurface(), stale, Zoom);
    // The first paint comes before the menu is made.
    if (GridItem && GridItem->Checked() && Zoom >= TPixelGrid::kMinZoom) {
        DrawPixelGrid(BigIcon->Display(), stale, Zoom);
    }
}

void TForm1::CheckerItemClick(QObject*) {
    CheckerItem->SetChecked(!CheckerItem->Checked());
    BackdropChanged();
}

void TForm1::GridItemClick(QObject*) {
    GridItem->SetChecked(!GridItem->Checked());
    bigIconStale_ = WorkingSurface().Bounds();
    BigIconPaint(BigIcon);
}

bool TForm1::KeepsAlpha() const {
    // The first paint comes before the document is made.
    return !Document.Pages.empty() && Document.CurrentPage().Format != PageFormat::Masked24;
}

TColor TForm1::PaintColour(TColor Colour) const {
    const TColor painted = PaintedColour(Colour, BackColor);
    return KeepsAlpha() ? painted : MaskAlpha(painted);
}

void TForm1::BackdropChanged() {
    SmallIcon->Backdrop = ViewBackdrop();
    SmallIcon->update();
    bigIconStale_ = WorkingSurface().Bounds();
    BigIconPaint(BigIcon);
    RefreshPreview();
}

void TForm1::ResizeViews() {
    SmallIcon->SetBounds(SmallIcon->x(), SmallIcon->y(), IconSize, IconSize);
    SmallIcon->update();
    const int viewSize = IconSize * Zoom;
    BigIcon->SetBounds(BigIcon->x(), BigIcon->y(), viewSize, viewSize);
    bigIconStale_ = WorkingSurface().Bounds();
    BigIconPaint(BigIcon);
    RefreshPreview();
}

void TForm1::ShowIconSize() {
    Label1->setText(SmallIcon->width() == 32 ? "32x32" : "16x16");
}
