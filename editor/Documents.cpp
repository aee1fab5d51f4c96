// SPDX-License-Identifier: GPL-3.0-or-later
// The File menu commands and the unsaved-drawing question.
#include <algorithm>

#include "editor/Caption.h"
#include "editor/Unit1.h"
#include "editor/Zoom.h"
#include "iconfile/IconChoices.h"
#include "iconfile/IconLoader.h"
#include "platform/Application.h"
#include "raster/Operations.h"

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

namespace {

// The pair of the save dialog's filter that names cursors.
constexpr int kCursorFilter = 3;

bool HasExtension(const QString& fileName, const char* extension) {
    return fileName.endsWith(extension, Qt::CaseInsensitive);
}

// What Save As writes: the typed extension decides, else the filter chosen.
DocumentKind ChosenKind(const TSaveDialog& dialog) {
    if (HasExtension(dialog.FileName, ".cur")) return DocumentKind::Cursor;
    if (HasExtension(dialog.FileName, ".ico")) return DocumentKind::Icon;
    return dialog.FilterIndex == kCursorFilter ? DocumentKind::Cursor : DocumentKind::Icon;
}

}  // namespace

bool TForm1::SaveIcon(bool UseName) {
    if (UseName && HasFileName) return WriteIcon(SaveDialog->FileName);
    // Asked on a copy: a refused name must not become the next save's target
    // nor the folder the dialog opens in next time.
    TSaveDialog chosen = *SaveDialog;
    const bool cursor = Document.Kind == DocumentKind::Cursor;
    chosen.FilterIndex = cursor ? kCursorFilter : 1;
    chosen.DefaultExt = cursor ? "CUR" : "ICO";
    if (!chosen.Execute()) return false;
    const DocumentKind was = Document.Kind;
    Document.Kind = ChosenKind(chosen);
    if (WriteIcon(chosen.FileName)) return true;
    Document.Kind = was;
    return false;
}

void TForm1::N16x161Click(QObject* Sender) {
    if (!QuerySave()) return;
    ClearIconSquare();
    int size = 0;
    if (Sender == N16x161) size = 16;
    if (Sender == N32x321 || Sender == NewCursorItem) size = 32;
    if (size == 0) return;
    if (Sender == NewCursorItem) {
        TDocument cursor = TDocument::Blank(size, PageFormat::Masked24, "NewCursor.cur");
        cursor.Kind = DocumentKind::Cursor;
        BecomeDocument(std::move(cursor));
        return;
    }
    // The picture is what Clear left: a 16 × 16 square grown to 32 keeps the hidden part.
    BecomeDocument(TDocument::Blank(size, PageFormat::Masked24, "NewIcon.ico"));
}

void TForm1::BecomeDocument(TDocument Next) {
    const int modified = Modified;
    Document = std::move(Next);
    Modified = modified;
    ShowCurrentPage();
    SaveDialog->FileName = QtFileName(Document.FileName);
    SetCaption(HasFileName ? QString::fromStdString(DocumentCaption(Document.FileName))
                           : QString(ProgramTitle));
    StartHistory();
}

void TForm1::ShowCurrentPage() {
    TPage& page = Document.CurrentPage();
    IconSize = page.Size;
    Zoom = StartZoom(IconSize);
    Scroll = {};
    // The documented 32 × 32 surface for 16 and 32 pages, the page's own size above.
    const int side = std::max(IconSize, 32);
    if (WorkingSurface().Width() != side) WorkingSurface().SetSize(side, side, BackColor);
    if (page.Picture) {
        const TRaster& picture = *page.Picture;
        BitBlt(WorkingSurface(), 0, 0, std::min(picture.Width(), side),
               std::min(picture.Height(), side), picture, 0, 0, SRCCOPY);
    } else {
        // A page made here takes what the surface shows.
        Document.TakeCurrentPage(WorkingSurface());
    }
    ResizeViews();
    ShowIconSize();
    ShowPageState();
    BackdropChanged();
    ShowHotSpotLabel();
}

void TForm1::N2Click(QObject* Sender) {
    for (;;) {
        if (!QuerySave()) return;
        if (!OpenDialog->Execute()) return;
        if (OpenIcon(Sender)) return;
    }
}

bool TForm1::OpenIcon(QObject*) {
    // A name from the command line may be relative: the document is where the
    // file really is, whichever folder a dialog shows later.
    OpenDialog->FileName = AbsoluteFileName(OpenDialog->FileName);
    // A file that cannot be read or is no icon raises an error that ends the
    // command here, with nothing changed.
    const std::string path = LocalPath(OpenDialog->FileName);
    TOpenedFile file = ReadOpenedFile(path);
    return OpenFileAt(path, std::move(file.Bytes), file.Index, file.Picture, file.Listing);
}

namespace {

// The rows of a file's listing for the list, each decoded when shown.
class TDecodedRows : public TEntryRows {
  public:
    TDecodedRows(std::span<const std::uint8_t> file, const IconEntryChoices& choices)
        : Choices(choices), Decoder(file, choices) {}
    int Count() const override { return static_cast<int>(Choices.Rows.size()); }
    QString Label(int row) const override {
        return QString::fromStdString(Choices.Rows[static_cast<std::size_t>(row)].Label);
    }
    TEntryChoice Row(int row) const override {
        IconChoiceView view = Decoder.Row(static_cast<std::size_t>(row));
        return {Label(row), QString::fromStdString(view.Reason), std::move(view.Thumbnail)};
    }

  private:
    const IconEntryChoices& Choices;
    mutable TIconChoiceDecoder Decoder;
};

}  // namespace

void TForm1::OpenEntryItemClick(QObject* Sender) {
    for (;;) {
        if (!QuerySave()) return;
        if (!OpenDialog->Execute()) return;
        const std::string path = LocalPath(OpenDialog->FileName);
        std::vector<std::uint8_t> bytes = ReadIconFileBytes(path);
        IconEntryChoices choices = ListIconChoices(bytes);
        if (!choices.Error.empty()) throw EIconLoadError(path, choices.Error);
        // With nothing to choose from, Open's own refusals say why.
        if (!choices.Preselected) {
            if (OpenIcon(Sender)) return;
            continue;
        }
        std::size_t entry = *choices.Preselected;
        TIconPicture picture = std::move(choices.Opened);
        if (choices.EditableRows > 1) {
            const TDecodedRows rows(bytes, choices);
            const int row = Application->Questions().ChooseEntry(OpenDialog->FileName, rows,
                                                                 static_cast<int>(entry));
            if (row < 0) return;
            if (static_cast<std::size_t>(row) != entry) {
                entry = static_cast<std::size_t>(row);
                picture = rows.Row(row).Thumbnail;
            }
        }
        OpenFileAt(path, std::move(bytes), entry, picture);
        return;
    }
}

bool TForm1::OpenFileAt(const std::string& Path, std::vector<std::uint8_t> Bytes, std::size_t Index,
                        const TIconPicture& Icon, const std::optional<IconListing>& Listing) {
    if (Icon.IsEmpty()) {
        ShowNotice(
            "Не удалось загрузить файл, возможно он имеет\r"
            "неправильный формат. Выберите другой файл!",
            0);
        return false;
    }
    // Every square page up to 256 can be drawn; the reader takes no larger one.
    if (Icon.Width != Icon.Height) {
        ShowNotice(
            "Иконка должна иметь размер 16x16 или 32x32 пикселей\r"
            "Выберите другой файл!",
            0);
        return false;
    }
    BecomeDocument(Listing
                       ? TDocument::OfFile(std::move(Bytes), *Listing, Path, Index, Icon, BackColor)
                       : TDocument::OfFile(std::move(Bytes), Path, Index, Icon, BackColor));
    if (Document.ClampedHotSpots > 0)
        ShowNotice("Горячая точка курсора лежала за краем рисунка и перенесена на край.", 0,
                   QString("Файл «%1».").arg(ShownFileName(QtFileName(Path))));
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
