// SPDX-License-Identifier: GPL-3.0-or-later
// The two editing views and the program's message box.
#include <QString>

#include "editor/PixelGrid.h"
#include "editor/Unit1.h"
#include "iconfile/Caption.h"
#include "platform/Application.h"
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
               WorkingSurface(), stale);
    // The first paint comes before the menu is made.
    if (GridItem && GridItem->Checked() && Zoom >= TPixelGrid::kMinZoom) {
        DrawPixelGrid(BigIcon->Display(), stale, Zoom);
    }
}

void TForm1::GridItemClick(QObject*) {
    GridItem->SetChecked(!GridItem->Checked());
    bigIconStale_ = WorkingSurface().Bounds();
    BigIconPaint(BigIcon);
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

void TForm1::ShowNotice(const char* Format, int Code, const QString& Detail) {
    // The formats are the program's own texts with at most one %d; it is
    // substituted here rather than handed to printf.
    QString text = QString::fromUtf8(Format);
    const qsizetype at = text.indexOf("%d");
    if (at >= 0) text.replace(at, 2, QString::number(Code));
    constexpr int kBufferCharacters = 128;
    text.truncate(kBufferCharacters - 1);
    // Not cut to the buffer: it may carry a long file name.
    if (!Detail.isEmpty()) text += "\n" + Detail;
    Application->MessageBox(text, ProgramTitle,
                            MB_OK | (Code != 0 ? MB_ICONERROR : MB_ICONINFORMATION));
}
