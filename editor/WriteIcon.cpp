// Saving the picture: the two planes from the surface, the file, the caption.
#include "editor/Unit1.h"
#include "iconfile/Caption.h"
#include "iconfile/IconWriter.h"
#include "iconfile/SafeFileWriter.h"

bool TForm1::WriteIcon() {
    const IconPlanes planes =
        BuildIconPlanes(WorkingSurface(), IconSize, N32->Checked(), BackColor);
    if (WriteIconFile(MakeIconImage(planes, IconSize), SaveDialog->FileName) != 0) return false;
    SetCaption(QString::fromStdString(DocumentCaption(LocalPath(SaveDialog->FileName))));
    HasFileName = 1;
    Modified = 0;
    return true;
}

int TForm1::WriteIconFile(const IconImage& Image, const QString& FileName) {
    const std::vector<std::uint8_t> bytes = EncodeIconFile(Image);
    const FileWriteResult result = WriteFileReplacing(LocalPath(FileName), bytes);
    switch (result.status) {
        case FileWriteResult::Status::Written:
            return 0;
        case FileWriteResult::Status::CannotCreate:
            ShowNotice("Cannot create file!", 0);
            return 1;
        case FileWriteResult::Status::WriteFailed:
            // The file on disk is as it was before; only the save failed.
            ShowNotice("Ошибка записи файла: %d", result.errorCode);
            return 1;
    }
    return 1;
}
