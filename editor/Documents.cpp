// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu commands and the unsaved-drawing question.
#include <algorithm>

#include "editor/Caption.h"
#include "editor/Unit1.h"
#include "iconfile/IconChoices.h"
#include "iconfile/IconLoader.h"
#include "platform/Application.h"

bool TForm1::QuerySave() {
    while (Modified) {
        const int answer = Application->MessageBox("Файл не сохранён!\rСохранить его сейчас?",
                                                   "Внимание!", MB_YESNOCANCEL | MB_ICONQUESTION);
        if (answer == IDNO) return true;
        if (answer != IDYES) return false;
        // A save that failed or was cancelled leaves Modified set: ask again.
        SaveIcon(true);
    }
    return true;
}

bool TForm1::SaveIcon(bool UseName) {
    if (UseName && HasFileName) return WriteIcon(SaveDialog->FileName);
    // Asked on a copy: a refused name must not become the next save's target
    // nor the folder the dialog opens in next time.
    TSaveDialog chosen = *SaveDialog;
    if (!chosen.Execute()) return false;
    return WriteIcon(chosen.FileName);
}

void TForm1::N16x161Click(QObject* Sender) {
    if (!QuerySave()) return;
    ClearIconSquare();
    if (Sender == N16x161) {
        IconSize = 16;
    } else if (Sender == N32x321) {
        IconSize = 32;
    } else {
        return;
    }
    Zoom = 256 / IconSize;
    ResizeViews();
    ShowIconSize();
    SaveDialog->FileName = "NewIcon.ico";
    SetCaption(ProgramTitle);
    HasFileName = 0;
    StartHistory();
}

void TForm1::N2Click(QObject* Sender) {
    for (;;) {
        if (!QuerySave()) return;
        if (!OpenDialog->Execute()) return;
        if (OpenIcon(Sender)) return;
    }
}

bool TForm1::OpenIcon(QObject* Sender) {
    // A file that cannot be read or is no icon raises an error that ends the
    // command here, with nothing changed.
    return ShowOpenedIcon(LoadIconFile(LocalPath(OpenDialog->FileName)), Sender);
}

void TForm1::OpenEntryItemClick(QObject* Sender) {
    for (;;) {
        if (!QuerySave()) return;
        if (!OpenDialog->Execute()) return;
        const std::string path = LocalPath(OpenDialog->FileName);
        const std::vector<std::uint8_t> bytes = ReadIconFileBytes(path);
        const IconEntryChoices choices = ListIconChoices(bytes);
        if (!choices.Error.empty()) throw EIconLoadError(path, choices.Error);
        std::vector<TEntryChoice> rows;
        for (const IconEntryChoice& choice : choices.Rows)
            rows.push_back({QString::fromStdString(choice.Label),
                            QString::fromStdString(choice.Reason), choice.Thumbnail});
        const auto openable =
            std::count_if(choices.Rows.begin(), choices.Rows.end(),
                          [](const IconEntryChoice& row) { return row.CanOpen(); });
        // With nothing to choose from, Open's own refusals say why.
        if (openable == 0) {
            if (OpenIcon(Sender)) return;
            continue;
        }
        int row = static_cast<int>(*choices.Preselected);
        if (openable > 1) {
            row = Application->Questions().ChooseEntry(OpenDialog->FileName, rows, row);
            if (row < 0) return;
        }
        ShowOpenedIcon(choices.Rows[static_cast<std::size_t>(row)].Thumbnail, Sender);
        return;
    }
}

bool TForm1::ShowOpenedIcon(const TIconPicture& icon, QObject*) {
    if (icon.IsEmpty()) {
        ShowNotice(
            "Не удалось загрузить файл, возможно он имеет\r"
            "неправильный формат. Выберите другой файл!",
            0);
        return false;
    }
    if (icon.Width == 16 && icon.Height == 16) {
        IconSize = 16;
        Zoom = 16;
    } else if (icon.Width == 32 && icon.Height == 32) {
        IconSize = 32;
        Zoom = 8;
    } else {
        ShowNotice(
            "Иконка должна иметь размер 16x16 или 32x32 пикселей\r"
            "Выберите другой файл!",
            0);
        return false;
    }
    // The entry's own format: one with alpha is kept at 32 bits, its pixels
    // exactly; one with a mask is drawn over holes in BackColor.
    SetKeepsAlpha(icon.HasAlpha());
    ClearIconSquare();
    SurfaceCanvas().Put(0, 0, icon);
    ResizeViews();
    SaveDialog->FileName = OpenDialog->FileName;
    SetCaption(QString::fromStdString(DocumentCaption(LocalPath(OpenDialog->FileName))));
    HasFileName = 1;
    ShowIconSize();
    StartHistory();
    return true;
}

void TForm1::N3Click(QObject*) {
    SaveIcon(true);
}

void TForm1::N4Click(QObject*) {
    SaveIcon(false);
}

void TForm1::N6Click(QObject*) {
    if (QuerySave()) Application->Terminate();
}

void TForm1::FormClose(QObject*, TCloseAction& Action) {
    if (!QuerySave()) Action = caNone;
}
