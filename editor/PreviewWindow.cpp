// SPDX-License-Identifier: GPL-3.0-or-later
// Рисунок › Просмотр: the icon as its file will show it, over the usual
// backgrounds, in a window of its own that follows every change.
#include <QKeySequence>
#include <QShortcut>
#include <QTimer>
#include <algorithm>

#include "editor/Preview.h"
#include "editor/Unit1.h"
#include "platform/Placement.h"

namespace {

// A frame of a 60 Hz screen, in ms.
constexpr qint64 kPreviewFrameMs = 16;

}  // namespace

void TForm1::PreviewItemClick(QObject*) {
    if (!PreviewWindow) {
        // Owned by the main window, so it goes when the program does.
        PreviewWindow = new TForm(this);
        PreviewWindow->setWindowFlag(Qt::Window);
        PreviewWindow->SetCaption("Просмотр");
        PreviewWindow->setWindowIcon(windowIcon());
        PreviewWindow->setObjectName("PreviewWindow");
        // Sized for the page by SizePreview.
        PreviewImage = new TImage(PreviewWindow->Client(), 0, 0);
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
// its snapshot, then draws): the preview is drawn once, after the event. A
// second window of ten small places, it is drawn at most once a screen frame,
// with every change since the last: pointer events come faster than frames.
void TForm1::RefreshPreview() {
    RefreshTriedCursor();
    if (!PreviewWindow || !PreviewWindow->isVisible() || PreviewPending) return;
    PreviewPending = true;
    const qint64 since = PreviewFrame.isValid() ? PreviewFrame.elapsed() : kPreviewFrameMs;
    const int wait =
        static_cast<int>(std::clamp<qint64>(kPreviewFrameMs - since, 0, kPreviewFrameMs));
    QTimer::singleShot(wait, Qt::PreciseTimer, PreviewWindow, [this] {
        PreviewPending = false;
        ShowPreview();
    });
}

void TForm1::SizePreview() {
    const TPreviewLayout layout(IconSize);
    const TRaster& picture = PreviewImage->Picture();
    if (picture.Width() == layout.Width() && picture.Height() == layout.Height()) return;
    PreviewImage->SetPictureSize(layout.Width(), layout.Height());
    PreviewWindow->SetClientSize(layout.Width(), layout.Height());
    PreviewImage->SetBounds(0, 0, layout.Width(), layout.Height());
    // A larger page's preview grows from where the window is.
    if (PreviewWindow->isVisible()) KeepOnScreen(PreviewWindow);
}

void TForm1::ShowPreview() {
    if (!PreviewWindow || !PreviewWindow->isVisible()) return;
    SizePreview();
    PreviewFrame.start();
    const TSavedLook look = SavedLook();
    PreviewImage->PictureChanged(PreviewPainter.Update(PreviewImage->Picture(), WorkingSurface(),
                                                       IconSize, look.UseTransparency, look.Back,
                                                       look.KeepAlpha));
}
