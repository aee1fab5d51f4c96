// SPDX-License-Identifier: GPL-3.0-or-later
// Files dropped on the window: an icon opens as Open opens it, any other
// image is imported.
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "editor/Caption.h"
#include "editor/Unit1.h"
#include "platform/Application.h"

namespace {

const char kOneFileOnly[] = "В окно можно перетащить только один файл: иконку или рисунок.";

// The bytes of the name as the system has them: QUrl::toLocalFile would read
// them as UTF-8 and lose every byte that is none.
QString FileNameOf(const QUrl& url) {
    const QByteArray local =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return QtFileName(std::string_view(local.constData(), static_cast<std::size_t>(local.size())));
}

bool IsIconName(const QString& fileName) {
    return fileName.endsWith(".ico", Qt::CaseInsensitive) ||
           fileName.endsWith(".cur", Qt::CaseInsensitive);
}

}  // namespace

// While a button is held over a view a drop would land in the middle of a
// gesture: it is not taken.
void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    if (Drawing != 0) return event->ignore();
    event->acceptProposedAction();
}

void TForm1::dragMoveEvent(QDragMoveEvent* event) {
    if (Drawing != 0) return event->ignore();
    event->acceptProposedAction();
}

void TForm1::dropEvent(QDropEvent* event) {
    if (Drawing != 0) return event->ignore();
    event->acceptProposedAction();
    const QList<QUrl> urls = event->mimeData()->urls();
    const QString fileName =
        urls.size() == 1 && urls.front().isLocalFile() ? FileNameOf(urls.front()) : QString();
    // After the drop has ended: the program the file came from waits for it,
    // and what follows may ask questions.
    QMetaObject::invokeMethod(
        this, [this, fileName] { Application->Dispatch([&] { OpenDropped(fileName); }); },
        Qt::QueuedConnection);
}

void TForm1::OpenDropped(const QString& FileName) {
    if (FileName.isEmpty()) {
        Application->MessageBox(kOneFileOnly, ProgramTitle, MB_OK | MB_ICONERROR);
        return;
    }
    if (!QuerySave()) return;
    if (!IsIconName(FileName)) {
        ImportPicture(FileName);
        return;
    }
    OpenDialog->FileName = FileName;
    OpenIcon(this);
}
