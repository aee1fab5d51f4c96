// SPDX-License-Identifier: GPL-3.0-or-later
// The two editing views.

#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

#include "editor/PixelGrid.h"
#include "editor/Unit1.h"
#include "editor/Zoom.h"
#include "raster/Alpha.h"
#include "raster/Operations.h"

namespace {

// The 1:1 view's side: a larger page shows a part of itself there.
constexpr int kSmallSide = 32;

}  // namespace

// Any other sender gives false and leaves IconX and IconY untouched. The result is not clamped to
// the page, so a drag past the view can give a position outside it. At Zoom 8 and Scroll.X 10, X
// 20 gives column 12, and X -5 gives column 10.
bool TForm1::MapToIcon(QObject* Sender, int X, int Y, int& IconX, int& IconY) const {
    if (Sender == BigIcon) {
        // Truncation toward zero: a drag just left of the view still maps to
        // the first column shown.
        IconX = X / Zoom + Scroll.X;
        IconY = Y / Zoom + Scroll.Y;
        return true;
    }
    if (Sender == SmallIcon) {
        IconX = X + SmallIcon->Origin().X;
        IconY = Y + SmallIcon->Origin().Y;
        return true;
    }
    return false;
}

// Takes r in icon pixels and adds it to what BigIconPaint has still to draw; the magnified view
// itself is not painted here.
void TForm1::IconChanged(const TRect& r) {
    bigIconStale_ = Union(bigIconStale_, r);
    RefreshPreview();
}

// The view keeps what it shows: only the icon pixels changed since the last
// time are stretched again, and only their blocks repainted.
void TForm1::BigIconPaint(QObject*) {
    // Rounded up so that a partly visible last column counts: a view 241 wide at zoom 8 shows 31
    // columns, not 30.
    const TRect shown{Scroll.X, Scroll.Y, Scroll.X + (BigIcon->width() + Zoom - 1) / Zoom,
                      Scroll.Y + (BigIcon->height() + Zoom - 1) / Zoom};
    const TRect stale = Intersect(Intersect(bigIconStale_, {0, 0, IconSize, IconSize}), shown);
    // Stale pixels outside the shown part are forgotten too. ScrollBigIcon marks the whole page
    // stale whenever the position changes, so they are drawn once they come into view.
    bigIconStale_ = {};
    if (stale.IsEmpty()) return;
    const TRect inView = Offset(stale, -Scroll.X, -Scroll.Y);
    StretchBlt(BigIcon->Display(),
               {inView.Left * Zoom, inView.Top * Zoom, inView.Right * Zoom, inView.Bottom * Zoom},
               WorkingSurface(), stale, ViewBackdrop());
    if (ViewBackdrop().Checker) ShowOverChecker(BigIcon->Display(), WorkingSurface(), stale, Zoom);
    // The first paint comes before the menu is made.
    if (GridItem && GridItem->Checked() && Zoom >= TPixelGrid::kMinZoom) {
        DrawPixelGrid(BigIcon->Display(), inView, Zoom);
    }
    // Comes last because the stretch has just painted over these blocks.
    DrawHotSpotMarkOver(inView);
}

void TForm1::CheckerItemClick(QObject*) {
    CheckerItem->SetChecked(!CheckerItem->Checked());
    BackdropChanged();
}

void TForm1::GridItemClick(QObject*) {
    GridItem->SetChecked(!GridItem->Checked());
    // The grid lines lie in the kept picture, so removing them takes stretching the page again.
    // With nothing marked stale, BigIconPaint would return at once.
    bigIconStale_ = WorkingSurface().Bounds();
    BigIconPaint(BigIcon);
}

bool TForm1::KeepsAlpha() const {
    // The first paint comes before the document is made.
    return !Document.Pages.empty() && Document.CurrentPage().Format != PageFormat::Masked24;
}

TColor TForm1::PaintColour(TColor Colour) const {
    const TColor painted = PaintedColour(Colour, BackColor);
    // A Masked24 page takes the colour through MaskAlpha, as does a form that has no pages yet.
    return KeepsAlpha() ? painted : MaskAlpha(painted);
}

void TForm1::BackdropChanged() {
    // The 1:1 view holds a backdrop of its own, while BigIconPaint asks ViewBackdrop() at each
    // paint.
    SmallIcon->Backdrop = ViewBackdrop();
    SmallIcon->update();
    bigIconStale_ = WorkingSurface().Bounds();
    BigIconPaint(BigIcon);
    RefreshPreview();
}

// Lays both views out from IconSize and Zoom, which must already hold their new values.
void TForm1::ResizeViews() {
    const int small = std::min(IconSize, kSmallSide);
    SmallIcon->SetBounds(SmallIcon->x(), SmallIcon->y(), small, small);
    SmallIcon->update();
    // A magnified page larger than the area scrolls inside it.
    const int magnified = IconSize * Zoom;
    const bool scrolls = magnified > kViewArea;
    const int bar = scrolls ? style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int viewSize = scrolls ? kViewArea - bar : magnified;
    BigIcon->SetBounds(BigIcon->x(), BigIcon->y(), viewSize, viewSize);
    // The division rounds down, so the page's last column can be scrolled fully into view. A 256
    // page at zoom 2 with a bar of 16 has a view of 240, shows 120 columns and scrolls up to 136.
    const int maxScroll = scrolls ? IconSize - viewSize / Zoom : 0;
    for (QScrollBar* scrollBar : {BigIconHScroll, BigIconVScroll}) {
        // setRange can move the bar's value and signal it; blocked, the position changes only
        // through ScrollBigIcon below.
        const QSignalBlocker quiet(scrollBar);
        scrollBar->setRange(0, maxScroll);
        scrollBar->setPageStep(std::max(1, viewSize / Zoom));
        scrollBar->setVisible(scrolls);
    }
    BigIconHScroll->setGeometry(BigIcon->x(), BigIcon->y() + viewSize, viewSize, bar);
    BigIconVScroll->setGeometry(BigIcon->x() + viewSize, BigIcon->y(), bar, viewSize);
    // Repaint is forced because the zoom or view size may have changed while the position stayed
    // the same.
    ScrollBigIcon({std::clamp(Scroll.X, 0, maxScroll), std::clamp(Scroll.Y, 0, maxScroll)}, true);
    RefreshPreview();
}

void TForm1::ScrollBigIcon(TPoint To, bool Repaint) {
    // The limits are the bars' maxima, so ResizeViews must set the ranges first. A page that does
    // not scroll has 0 for both and stays at the origin.
    To = {std::clamp(To.X, 0, BigIconHScroll->maximum()),
          std::clamp(To.Y, 0, BigIconVScroll->maximum())};
    if (!(To == Scroll)) Repaint = true;
    Scroll = To;
    {
        const QSignalBlocker quietH(BigIconHScroll);
        const QSignalBlocker quietV(BigIconVScroll);
        BigIconHScroll->setValue(To.X);
        BigIconVScroll->setValue(To.Y);
    }
    // The 1:1 view shows the part of a large page under the middle of the
    // magnified one.
    if (IconSize > kSmallSide) {
        const int visible = BigIcon->width() / Zoom;
        auto origin = [&](int first) {
            // For a 256 page with 120 columns visible from 50, the 1:1 view starts at 50 + 60 - 16
            // = 94.
            return std::clamp(first + visible / 2 - kSmallSide / 2, 0, IconSize - kSmallSide);
        };
        SmallIcon->SetOrigin({origin(Scroll.X), origin(Scroll.Y)});
    } else {
        SmallIcon->SetOrigin({});
    }
    if (!Repaint) return;
    bigIconStale_ = WorkingSurface().Bounds();
    BigIconPaint(BigIcon);
}

void TForm1::ZoomAround(int Direction, QPoint InView) {
    const int zoom = SteppedZoom(IconSize, Zoom, Direction);
    if (zoom == 0) return;
    // Taken with the old Zoom and Scroll, before either changes.
    const TPoint under{InView.x() / Zoom + Scroll.X, InView.y() / Zoom + Scroll.Y};
    Zoom = zoom;
    ResizeViews();
    // Puts the same pixel back under the pointer, as far as the new range allows. With the pointer
    // at 100, going from zoom 2 at scroll 30 to zoom 4, pixel 80 stays put at scroll 80 - 25 = 55.
    ScrollBigIcon({under.X - InView.x() / zoom, under.Y - InView.y() / zoom}, false);
}

void TForm1::wheelEvent(QWheelEvent* event) {
    const QPoint inView = BigIcon->mapFrom(this, event->position().toPoint());
    if (!BigIcon->rect().contains(inView) || Drawing != 0) return TForm::wheelEvent(event);
    // Integer division: a turn smaller than one full step counts as 0 and does not zoom.
    const int steps = event->angleDelta().y() / QWheelEvent::DefaultDeltasPerStep;
    if (event->modifiers() & Qt::ControlModifier) {
        if (steps != 0) ZoomAround(steps > 0 ? 1 : -1, inView);
    } else if (BigIconVScroll->isVisible()) {
        // Counted in icon pixels, three to a step; a positive turn moves toward the top or left.
        const int lines = 3 * (steps != 0 ? steps : event->angleDelta().x() / 120);
        const bool across = event->modifiers() & Qt::ShiftModifier || event->angleDelta().y() == 0;
        ScrollBigIcon(
            across ? TPoint{Scroll.X - lines, Scroll.Y} : TPoint{Scroll.X, Scroll.Y - lines},
            false);
    }
    event->accept();
}

void TForm1::ShowIconSize() {
    if (IconSize == 16 || IconSize == 32) {
        // Reads the width ResizeViews gave the 1:1 view, so the views must be resized first.
        Label1->setText(SmallIcon->width() == 32 ? "32x32" : "16x16");
    } else {
        Label1->setText(QString("%1x%1").arg(IconSize));
    }
}
