// SPDX-License-Identifier: GPL-3.0-or-later
// Saving the picture: the two planes from the surface, the file, the caption.
#include <cerrno>

#include "editor/Caption.h"
#include "editor/Unit1.h"
#include "iconfile/IconLoader.h"
#include "iconfile/IconMerge.h"
#include "iconfile/IconWriter.h"
#include "iconfile/SafeFileWriter.h"
#include "iconfile/SystemReason.h"

namespace {

// What the file holds now, for the entries of other sizes to be kept. A
// target that is absent or will not be read gives nothing, and the save
// writes the picture alone; the write itself then says what is wrong.
std::vector<std::uint8_t> CurrentBytes(const std::string& path) {
    try {
        return ReadIconFileBytes(path);
    } catch (const EIconLoadError&) {
        return {};
    }
}

}  // namespace

bool TForm1::WriteIcon(const QString& FileName) {
    const IconPlanes planes = BuildIconPlanes(WorkingSurface(), IconSize, N32->Checked(), BackColor,
                                              AlphaChannelItem->Checked() ? 32 : 24);
    if (WriteIconFile(MakeIconImage(planes, IconSize), FileName) != 0) return false;
    // The name becomes the document's only once the file holds the picture.
    SaveDialog->FileName = FileName;
    SetCaption(QString::fromStdString(DocumentCaption(LocalPath(FileName))));
    HasFileName = 1;
    Modified = 0;
    return true;
}

int TForm1::WriteIconFile(const IconImage& Image, const QString& FileName) {
    const std::string path = LocalPath(FileName);
    std::vector<std::uint8_t> bytes;
    try {
        bytes = MergeIconFile(CurrentBytes(path), MakeIconEntry(Image), Image.Width);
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
