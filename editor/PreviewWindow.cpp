// SPDX-License-Identifier: GPL-3.0-or-later
// Рисунок › Просмотр: the icon as its file will show it, over the usual
// backgrounds, in a window of its own that follows every change.
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>

#include "editor/Preview.h"
#include "editor/Unit1.h"
#include "platform/Placement.h"

namespace {

// The preview of the larger size; a 16 × 16 one uses its top-left part.
const TPreviewLayout kLargest(32);

}  // namespace

void TForm1::PreviewItemClick(QObject*) {
    if (!PreviewWindow) {
        // Owned by the main window, so it goes when the program does.
        PreviewWindow = new TForm(this);
        PreviewWindow->setWindowFlag(Qt::Window);
        PreviewWindow->SetCaption("Просмотр");
        PreviewWindow->setWindowIcon(windowIcon());
        PreviewWindow->setObjectName("PreviewWindow");
        PreviewImage = new TImage(PreviewWindow->Client(), kLargest.Width(), kLargest.Height());
        PreviewImage->setObjectName("PreviewImage");
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), PreviewWindow);
        QObject::connect(escape, &QShortcut::activated, PreviewWindow, &QWidget::close);
    }
    if (!PreviewWindow->isVisible()) {
        // Sized for the picture before it is placed, so it lands wholly on the screen.
        SizePreview();
        PlaceBesideMainWindow(PreviewWindow, TBeside::BelowOrAbove);
    }
    BringForward(PreviewWindow);
    ShowPreview();
}

// A stroke changes the surface several times in one event (a figure restores
// its snapshot, then draws): the preview is drawn once, after the event.
void TForm1::RefreshPreview() {
    RefreshTriedCursor();
    if (!PreviewWindow || !PreviewWindow->isVisible() || PreviewPending) return;
    PreviewPending = true;
    QTimer::singleShot(0, PreviewWindow, [this] {
        PreviewPending = false;
        ShowPreview();
    });
}

void TForm1::SizePreview() {
    const TPreviewLayout layout(IconSize);
    if (PreviewImage->width() == layout.Width() && PreviewImage->height() == layout.Height())
        return;
    PreviewWindow->SetClientSize(layout.Width(), layout.Height());
    PreviewImage->SetBounds(0, 0, layout.Width(), layout.Height());
}

void TForm1::ShowPreview() {
    if (!PreviewWindow || !PreviewWindow->isVisible()) return;
    SizePreview();
    const TSavedLook look = SavedLook();
    PreviewPainter.Update(PreviewImage->Picture(), WorkingSurface(), IconSize, look.UseTransparency,
                          look.Back, look.KeepAlpha);
}
