// SPDX-License-Identifier: GPL-3.0-or-later
// Рисунок › Горячая точка and Проверить курсор: where a cursor clicks, chosen
// with a click on the picture and marked in the magnified view, and the page
// tried as the mouse cursor over that view.
#include <QCursor>
#include <QImage>
#include <QPixmap>
#include <QTimer>
#include <algorithm>

#include "editor/HotSpotMark.h"
#include "editor/ToolRecords.h"
#include "editor/Unit1.h"
#include "platform/ImageExchange.h"
#include "raster/Exchange.h"
#include "raster/Resample.h"

namespace {

// Said in full by Label3's tooltip: the fixed 57-pixel label holds only the
// coordinates.
constexpr char kHotSpotLabel[] = "горячая точка";

}  // namespace

bool TForm1::SettingHotSpot() const {
    return HotSpotItem && HotSpotItem->Checked();
}

bool TForm1::TryingCursor() const {
    return TryCursorItem && TryCursorItem->Checked();
}

void TForm1::HotSpotItemClick(QObject*) {
    HotSpotItem->SetChecked(!HotSpotItem->Checked());
    HotSpotMarkChanged(Document.CurrentPage().HotSpot);
    ShowHotSpotLabel();
    ShowViewCursors();
}

void TForm1::TryCursorItemClick(QObject*) {
    TryCursorItem->SetChecked(!TryCursorItem->Checked());
    ShowViewCursors();
}

void TForm1::EndCursorModes() {
    if (TryingCursor()) TryCursorItem->SetChecked(false);
    if (SettingHotSpot()) HotSpotItemClick(HotSpotItem);
}

void TForm1::SetHotSpot(int IconX, int IconY) {
    if (IconX < 0 || IconY < 0 || IconX >= IconSize || IconY >= IconSize) return;
    const THotSpot spot{IconX, IconY};
    if (Document.CurrentPage().HotSpot == spot) return;
    BeginCommand();
    MoveHotSpot(spot);
    Modified = 1;
    EndCommand(StepKind::HotSpot);
}

void TForm1::MoveHotSpot(THotSpot Spot) {
    const THotSpot was = Document.CurrentPage().HotSpot;
    Document.CurrentPage().HotSpot = Spot;
    HotSpotMarkChanged(was);
    HotSpotMarkChanged(Spot);
    ShowHotSpotLabel();
    RefreshTriedCursor();
}

void TForm1::HotSpotMarkChanged(THotSpot Spot) {
    const TRect marked = HotSpotMarkPixels({Spot.X, Spot.Y}, Zoom);
    bigIconStale_ = Union(bigIconStale_, Intersect(marked, {0, 0, IconSize, IconSize}));
    BigIconPaint(BigIcon);
}

void TForm1::DrawHotSpotMarkOver(const TRect& Repainted) {
    if (!SettingHotSpot()) return;
    const THotSpot spot = Document.CurrentPage().HotSpot;
    const TPoint inView{spot.X - Scroll.X, spot.Y - Scroll.Y};
    // The cross is the same whatever lies under it: drawn again whole where
    // a repaint covered any of it.
    if (Intersect(HotSpotMarkPixels(inView, Zoom), Repainted).IsEmpty()) return;
    DrawHotSpotMark(BigIcon->Display(), inView, Zoom);
}

void TForm1::ShowHotSpotLabel() {
    if (!SettingHotSpot()) {
        if (!Label3->toolTip().isEmpty()) Label3->setText("");
        Label3->setToolTip("");
        return;
    }
    const THotSpot spot = Document.CurrentPage().HotSpot;
    Label3->setText(QString("%1, %2").arg(spot.X).arg(spot.Y));
    Label3->setToolTip(QString("%1 %2").arg(kHotSpotLabel, Label3->text()));
}

void TForm1::ShowViewCursors() {
    const int toolCursor = RecordOf(CurrentTool()).cursor;
    if (SettingHotSpot()) {
        SmallIcon->setCursor(Qt::CrossCursor);
    } else {
        SetControlCursor(SmallIcon, toolCursor);
    }
    if (TryingCursor()) {
        BigIcon->setCursor(PageCursor());
    } else if (SettingHotSpot()) {
        BigIcon->setCursor(Qt::CrossCursor);
    } else {
        SetControlCursor(BigIcon, toolCursor);
    }
}

// A stroke changes the page many times: the cursor is made again once it has
// ended, and once per event for the other changes.
void TForm1::RefreshTriedCursor() {
    if (!TryingCursor() || Drawing != 0 || TriedCursorPending) return;
    TriedCursorPending = true;
    QTimer::singleShot(0, this, [this] {
        TriedCursorPending = false;
        if (TryingCursor()) BigIcon->setCursor(PageCursor());
    });
}

QCursor TForm1::PageCursor() {
    const TSavedLook look = SavedLook();
    QImage image = ImageFromPicture(
        ExportPicture(WorkingSurface(), IconSize, look.UseTransparency, look.Back, look.KeepAlpha));
    // As large as the view's other pixels are on the screen.
    const qreal ratio = BigIcon->devicePixelRatioF();
    const int side = std::max(1, static_cast<int>(IconSize * ratio + 0.5));
    if (side != IconSize)
        image = image.scaled(side, side, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    // Qt's X11 cursors take the pixmap and the hot spot in device pixels,
    // whatever the ratio: the spot is the device pixel under the middle of
    // the hot spot's own pixel.
    const THotSpot spot = Document.CurrentPage().HotSpot;
    return QCursor(QPixmap::fromImage(image), ScaledPixel(spot.X, IconSize, side),
                   ScaledPixel(spot.Y, IconSize, side));
}
