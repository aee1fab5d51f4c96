// SPDX-License-Identifier: GPL-3.0-or-later
// Pictures to and from other programs: Файл › Импорт рисунка and Экспорт в PNG,
// Правка › Копировать and Вставить. One rule for transparency both ways
// (raster/Exchange.h), the saved icon's: going out, each pixel with the alpha
// the saved icon gives it; coming in, alpha kept exactly on a page that keeps
// alpha, else alpha below 128 a hole.
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <cerrno>
#include <filesystem>

#include "editor/Caption.h"
#include "editor/PictureInput.h"
#include "editor/Unit1.h"
#include "iconfile/PngWriter.h"
#include "iconfile/SafeFileWriter.h"
#include "platform/Application.h"
#include "platform/ClipboardOffer.h"
#include "platform/ImageExchange.h"
#include "raster/Exchange.h"
#include "raster/Operations.h"

namespace {

// The name with its last extension, if any, replaced by extension (".png").
QString WithExtension(const QString& fileName, const QString& extension) {
    const qsizetype slash = fileName.lastIndexOf('/');
    const qsizetype dot = fileName.lastIndexOf('.');
    const qsizetype end = dot > slash + 1 ? dot : fileName.size();
    return fileName.left(end) + extension;
}

bool SameFile(const QString& first, const QString& second) {
    std::error_code error;
    return first == second ||
           std::filesystem::equivalent(LocalPath(first), LocalPath(second), error);
}

void ShowRefusal(const QString& text) {
    Application->MessageBox(text, ProgramTitle, MB_OK | MB_ICONERROR);
}

TRgbaPicture CurrentSquare(TForm1& form) {
    const TSavedLook look = form.SavedLook();
    return ExportPicture(form.WorkingSurface(), form.IconSize, look.UseTransparency, look.Back,
                         look.KeepAlpha);
}

}  // namespace

void TForm1::ImportItemClick(QObject*) {
    if (!QuerySave()) return;
    if (!ImportDialog->Execute()) return;
    ImportPicture(ImportDialog->FileName);
}

bool TForm1::ImportPicture(const QString& FileName) {
    int size = 0;
    TRaster fitted;
    {
        const TReadPicture read = ReadPictureFile(FileName);
        if (!read.Error.isEmpty()) {
            ShowRefusal(QString("Не удалось открыть рисунок «%1»:\n%2.")
                            .arg(ShownFileName(FileName), read.Error));
            return false;
        }
        size = IconSizeFor(read.Image.width(), read.Image.height());
        fitted = FitImage(read.Image, size, BackColor, KeepsAlpha());
    }  // the decoded picture goes before the document is made
    ImportedFileName = FileName;
    // The new page is stored as the one it replaces: on a page kept with
    // alpha, what came in keeps its alpha when saved.
    const PageFormat format = KeepsAlpha() ? Document.CurrentPage().Format : PageFormat::Masked24;
    // A new picture: nothing of the old one stays, not even in the hidden part.
    SurfaceCanvas().Brush.Color = PaintColour(BackColor);
    SurfaceCanvas().FillRect({0, 0, WorkingSurface().Width(), WorkingSurface().Height()});
    BitBlt(WorkingSurface(), 0, 0, size, size, fitted, 0, 0, SRCCOPY);
    // No file yet; Save As offers the picture's name beside it.
    BecomeDocument(TDocument::Blank(size, format, LocalPath(WithExtension(FileName, ".ico"))));
    Modified = 1;
    return true;
}

void TForm1::ExportItemClick(QObject*) {
    // The document's name, or the one New gives it before it has any.
    const QString document = SaveDialog->FileName.isEmpty() ? "NewIcon" : SaveDialog->FileName;
    ExportDialog->FileName = WithExtension(document, ".png");
    if (!ImportedFileName.isEmpty() && SameFile(ExportDialog->FileName, ImportedFileName))
        ExportDialog->FileName = WithExtension(document, QString("-%1x%1.png").arg(IconSize));
    if (!ExportDialog->Execute()) return;
    const std::vector<std::uint8_t> png = EncodePng(CurrentSquare(*this));
    if (png.empty()) {
        ReportWriteFailure({FileWriteResult::Status::WriteFailed, ENOMEM, FileAction::Write},
                           ExportDialog->FileName);
        return;
    }
    // Neither the document's name nor its unsaved mark: the icon is not saved.
    WriteFileReporting(png, ExportDialog->FileName);
}

void TForm1::CopyItemClick(QObject*) {
    const TRgbaPicture picture = CurrentSquare(*this);
    const std::vector<std::uint8_t> png = EncodePng(picture);
    auto* data = new QMimeData;
    if (!png.empty()) {
        data->setData(kPngMimeType, QByteArray(reinterpret_cast<const char*>(png.data()),
                                               static_cast<qsizetype>(png.size())));
    }
    // For programs that take only Qt's or the system's own image formats.
    data->setImageData(ImageFromPicture(picture));
    QGuiApplication::clipboard()->setMimeData(data);
}

void TForm1::PasteItemClick(QObject*) {
    if (OfferedOnClipboard(true) == ClipboardOffer::NoPicture) return;
    TRaster fitted;
    {
        const TReadPicture read = PictureOnClipboard(ReadPictureBytes);
        if (!read.Error.isEmpty()) {
            ShowRefusal(
                QString("Не удалось вставить рисунок из буфера обмена:\n%1.").arg(read.Error));
            return;
        }
        fitted = FitImage(read.Image, IconSize, BackColor, KeepsAlpha());
    }  // the decoded picture goes before the undo step is made
    BeginCommand();
    BitBlt(WorkingSurface(), 0, 0, IconSize, IconSize, fitted, 0, 0, SRCCOPY);
    BigIconPaint(BigIcon);
    Modified = 1;
    EndCommand(StepKind::Paste);
}

void TForm1::ShowPasteState(bool AskAgain) {
    // A silent owner leaves Paste on, so that it can say why nothing comes.
    PasteItem->setEnabled(OfferedOnClipboard(AskAgain) != ClipboardOffer::NoPicture);
}
