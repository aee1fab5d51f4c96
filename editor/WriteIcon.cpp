// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the document: every page in its place, the file, the caption.
#include <cerrno>

#include "editor/Caption.h"
#include "editor/Unit1.h"
#include "iconfile/IconWriter.h"
#include "iconfile/SafeFileWriter.h"
#include "iconfile/SystemReason.h"

TSavedLook TForm1::SavedLook() const {
    return {N32->Checked(), BackColor, KeepsAlpha()};
}

bool TForm1::WriteIcon(const QString& FileName) {
    Document.TakeCurrentPage(WorkingSurface());
    const TEntriesToSave save = Document.EntriesToSave(SavedLook());
    if (WriteIconFile(save, FileName) != 0) return false;
    // The name becomes the document's only once the file holds the pictures.
    Document.Saved(save, LocalPath(FileName));
    SaveDialog->FileName = FileName;
    SetCaption(QString::fromStdString(DocumentCaption(Document.FileName)));
    return true;
}

int TForm1::WriteIconFile(const TEntriesToSave& Save, const QString& FileName) {
    if (Save.Entries.empty()) {
        ReportWriteFailure({FileWriteResult::Status::WriteFailed, ENOMEM, FileAction::Write},
                           FileName);
        return 1;
    }
    std::vector<std::uint8_t> bytes;
    try {
        bytes = Document.FileBytes(Save);
    } catch (const EIconFileTooLarge& tooLarge) {
        // Refused before anything was written: the file stays as it was.
        ShowNotice("Ошибка записи файла: %d", EFBIG,
                   QString("Не удалось сохранить «%1»: %2.")
                       .arg(ShownFileName(FileName), QString::fromUtf8(tooLarge.what())));
        return 1;
    }
    return WriteFileReporting(bytes, FileName) ? 0 : 1;
}

bool TForm1::WriteFileReporting(const std::vector<std::uint8_t>& Bytes, const QString& FileName) {
    const FileWriteResult result = WriteFileReplacing(LocalPath(FileName), Bytes);
    if (result.status == FileWriteResult::Status::Written) return true;
    ReportWriteFailure(result, FileName);
    return false;
}

void TForm1::ReportWriteFailure(const FileWriteResult& Result, const QString& FileName) {
    const QString why =
        QString("Не удалось сохранить «%1»: %2.")
            .arg(ShownFileName(FileName),
                 QString::fromStdString(SystemReason(Result.errorCode, Result.action)));
    if (Result.status == FileWriteResult::Status::CannotCreate) {
        ShowNotice("Cannot create file!", 0, why);
    } else {
        // The file on disk is as it was before; only the save failed.
        ShowNotice("Ошибка записи файла: %d", Result.errorCode, why);
    }
}
