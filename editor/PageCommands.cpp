// SPDX-License-Identifier: GPL-3.0-or-later
// The Размеры menu: the pages of the document, the one shown, adding and
// removing pages, their format, the two sets and sizes made from a picture.
#include <QIcon>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <algorithm>
#include <vector>

#include "editor/Caption.h"
#include "editor/HelpTopics.h"
#include "editor/PictureInput.h"
#include "editor/Unit1.h"
#include "platform/Application.h"
#include "platform/ImageExchange.h"
#include "raster/Alpha.h"
#include "raster/Display.h"
#include "raster/Exchange.h"
#include "raster/IconSizes.h"
#include "raster/Resample.h"

namespace {

// A file may hold 65535 entries: the menu lists these first ones, and the
// keys reach every page.
constexpr std::size_t kListedPages = 32;

const std::vector<int> kOfferedSizes = {16, 20, 24, 32, 40, 48, 64, 96, 128, 256};

QString PageCaption(const TPage& page) {
    if (!page.Editable())
        return QString("%1 — %2").arg(QString::fromStdString(page.Label),
                                      QString::fromStdString(page.Reason));
    return QString("%1x%1, %2").arg(page.Size).arg(QString::fromUtf8(PageFormatName(page.Format)));
}

// The page at 1:1, what is not opaque over a checkerboard of eight squares a
// side, so that they stay apart at the menu's icon size, whatever the page's.
QIcon PageIcon(const TRaster& picture, int size) {
    QImage image(size, size, QImage::Format_RGB32);
    const int cell = std::max(1, size / 8);
    // Every page's icon is made at each open: no division per pixel.
    std::vector<int> checkColumn(static_cast<std::size_t>(size));
    for (int x = 0; x < size; ++x) checkColumn[static_cast<std::size_t>(x)] = x / cell;
    for (int y = 0; y < size; ++y) {
        auto* row = reinterpret_cast<TDisplayPixel*>(image.scanLine(y));
        const TColor* pixels = picture.Row(y);
        const int checkRow = y / cell;
        for (int x = 0; x < size; ++x) {
            const TColor pixel = pixels[x];
            if (IsOpaque(pixel)) {
                row[x] = ToDisplay(pixel);
                continue;
            }
            const int check = checkRow + checkColumn[static_cast<std::size_t>(x)];
            row[x] = ToDisplay(ComposeOver(pixel, (check & 1) != 0 ? kCheckerDark : kCheckerLight));
        }
    }
    return QIcon(QPixmap::fromImage(image));
}

// A new format's default: the 256 page as PNG, as every other program stores it.
PageFormat FormatFor(int size) {
    return size == 256 ? PageFormat::Png : PageFormat::Masked24;
}

// The page made size × size from the top-left sourceSize square of source:
// area averaging down, whole pixels repeated up; alpha passes on exactly
// between pages that keep it.
TRaster MadeFrom(const TRaster& source, int sourceSize, PageFormat sourceFormat, int size,
                 const TSavedLook& look) {
    const TRgbaPicture picture = ExportPicture(source, sourceSize, look.UseTransparency, look.Back,
                                               sourceFormat != PageFormat::Masked24);
    return FitPicture(ResamplePicture(picture, size, size), size, look.Back,
                      FormatFor(size) != PageFormat::Masked24);
}

// A page made from another carries its hot spot, scaled.
TPage NewPage(int size, TRaster picture, THotSpot hotSpot = {}) {
    TPage page;
    page.Size = size;
    page.HotSpot = hotSpot;
    page.Format = FormatFor(size);
    page.Picture = std::move(picture);
    page.Edited = true;
    return page;
}

// Where a page of size goes: before the first larger page.
std::size_t PlaceFor(const TDocument& document, int size) {
    for (std::size_t i = 0; i < document.Pages.size(); ++i)
        if (document.Pages[i].Editable() && document.Pages[i].Size > size) return i;
    return document.Pages.size();
}

std::size_t EditablePages(const TDocument& document) {
    return static_cast<std::size_t>(
        std::count_if(document.Pages.begin(), document.Pages.end(),
                      [](const TPage& page) { return page.Editable(); }));
}

std::optional<std::size_t> PageOfSize(const TDocument& document, int size) {
    for (std::size_t i = 0; i < document.Pages.size(); ++i)
        if (document.Pages[i].Editable() && document.Pages[i].Size == size) return i;
    return std::nullopt;
}

}  // namespace

void TForm1::ShowPageState() {
    const TPage& current = Document.CurrentPage();
    const bool documented = IconSize == 16 || IconSize == 32;
    ConvertMenu->setEnabled(documented);
    N10->setEnabled(documented);
    N11->setEnabled(documented);
    AlphaChannelItem->SetChecked(current.Format == PageFormat::Alpha32);
    if (PagesMenu == nullptr) return;
    Masked24Item->SetChecked(current.Format == PageFormat::Masked24);
    Alpha32Item->SetChecked(current.Format == PageFormat::Alpha32);
    PngItem->SetChecked(current.Format == PageFormat::Png);
    RemovePageItem->setEnabled(EditablePages(Document) > 1);
}

void TForm1::ShowPages() {
    if (PagesMenu == nullptr) return;
    // Only here, as the menu opens: each item decodes its page for its icon,
    // and a page found damaged no longer counts for the commands.
    for (QAction* item : PageItems) delete item;
    PageItems.clear();
    const auto addItem = [this](QAction* item) {
        SetHelpContext(item, kHelpPages);
        PagesMenu->insertAction(PagesEnd, item);
        PageItems.push_back(item);
    };
    const auto addPage = [&](std::size_t i) {
        if (i != Document.Current) Document.Decode(i, BackColor);
        const TPage& page = Document.Pages[i];
        auto* item = new QAction(PageCaption(page), PagesMenu);
        item->setCheckable(true);
        item->setChecked(i == Document.Current);
        item->setEnabled(page.Editable());
        if (i == Document.Current) {
            item->setIcon(PageIcon(WorkingSurface(), page.Size));
        } else if (page.Picture) {
            item->setIcon(PageIcon(*page.Picture, page.Size));
        }
        connect(item, &QAction::triggered, this,
                [this, i] { Application->Dispatch([&] { MakePageCurrent(i); }); });
        addItem(item);
    };
    const std::size_t listed = std::min(Document.Pages.size(), kListedPages);
    for (std::size_t i = 0; i < listed; ++i) addPage(i);
    if (Document.Pages.size() > listed) {
        auto* more = new QAction(QString("ещё %1…").arg(Document.Pages.size() - listed), PagesMenu);
        more->setEnabled(false);
        addItem(more);
    }
    // The page shown, reached with the keys past the listed ones, stays in view.
    if (Document.Current >= listed) addPage(Document.Current);
    ShowPageState();
}

void TForm1::MakePageCurrent(std::size_t Index) {
    if (Drawing != 0 || Index >= Document.Pages.size() || Index == Document.Current) return;
    if (!Document.Decode(Index, BackColor)) {
        ShowPageState();
        return;
    }
    Document.TakeCurrentPage(WorkingSurface());
    Document.Current = Index;
    ShowCurrentPage();
}

void TForm1::StepPage(int Direction) {
    if (Drawing != 0) return;
    for (auto i = static_cast<std::ptrdiff_t>(Document.Current) + Direction;
         i >= 0 && i < static_cast<std::ptrdiff_t>(Document.Pages.size()); i += Direction) {
        if (Document.Decode(static_cast<std::size_t>(i), BackColor)) {
            MakePageCurrent(static_cast<std::size_t>(i));
            return;
        }
    }
}

void TForm1::AddPageItemClick(QObject*) {
    TNewPage answer;
    for (const int size : kOfferedSizes) {
        if (PageOfSize(Document, size)) continue;
        answer.Size = size;
        break;
    }
    if (!Application->Questions().AskNewPage(answer, kOfferedSizes)) return;
    if (answer.Size < 1 || answer.Size > kMaxPageSize) return;
    BeginPagesCommand();
    const TPage page =
        answer.FromCurrent
            ? NewPage(answer.Size,
                      MadeFrom(WorkingSurface(), IconSize, Document.CurrentPage().Format,
                               answer.Size, SavedLook()),
                      ScaledHotSpot(Document.CurrentPage().HotSpot, IconSize, answer.Size))
            : NewPage(answer.Size, TRaster(answer.Size, answer.Size, BackColor));
    const std::size_t at = PlaceFor(Document, answer.Size);
    Document.Pages.insert(Document.Pages.begin() + static_cast<std::ptrdiff_t>(at), page);
    Document.Current = at;
    ShowCurrentPage();
    Modified = 1;
    EndCommand(StepKind::AddPage);
}

void TForm1::RemovePageItemClick(QObject*) {
    if (EditablePages(Document) <= 1) return;
    BeginPagesCommand();
    const std::size_t removed = Document.Current;
    Document.Pages.erase(Document.Pages.begin() + static_cast<std::ptrdiff_t>(removed));
    // The page that took its place, else the nearest one before it.
    std::size_t next = std::min(removed, Document.Pages.size() - 1);
    while (next < Document.Pages.size() && !Document.Decode(next, BackColor)) ++next;
    if (next == Document.Pages.size()) {
        next = std::min(removed, Document.Pages.size()) - 1;
        while (next > 0 && !Document.Decode(next, BackColor)) --next;
    }
    Document.Current = next;
    ShowCurrentPage();
    Modified = 1;
    EndCommand(StepKind::RemovePage);
}

void TForm1::SetPageFormat(PageFormat Format) {
    if (Document.CurrentPage().Format == Format) {
        ShowPageState();
        return;
    }
    BeginPagesCommand();
    TPage& page = Document.CurrentPage();
    page.Format = Format;
    page.Edited = true;
    // What a mask cannot hold goes now, in the same step, so the page shows
    // what it will save and undo brings the alpha back.
    if (Format == PageFormat::Masked24) CutToMask(WorkingSurface(), WorkingSurface().Bounds());
    ShowPageState();
    BackdropChanged();
    Modified = 1;
    EndCommand(StepKind::ChangePageFormat);
}

void TForm1::FormatItemClick(QObject* Sender) {
    if (Sender == Masked24Item) SetPageFormat(PageFormat::Masked24);
    if (Sender == Alpha32Item) SetPageFormat(PageFormat::Alpha32);
    if (Sender == PngItem) SetPageFormat(PageFormat::Png);
}

void TForm1::PageSetItemClick(QObject* Sender) {
    const std::span<const int> set = Sender == WindowsSetItem
                                         ? std::span<const int>(kWindowsIconSizes)
                                         : std::span<const int>(kSiteIconSizes);
    std::vector<int> missing;
    for (const int size : set)
        if (!PageOfSize(Document, size)) missing.push_back(size);
    if (missing.empty()) return;
    BeginPagesCommand();
    // The largest page, the one with most to give.
    std::size_t largest = Document.Current;
    for (std::size_t i = 0; i < Document.Pages.size(); ++i) {
        const TPage& page = Document.Pages[i];
        if (page.Editable() && page.Size > Document.Pages[largest].Size &&
            Document.Decode(i, BackColor))
            largest = i;
    }
    const TRaster source = *Document.Pages[largest].Picture;
    const int sourceSize = Document.Pages[largest].Size;
    const PageFormat sourceFormat = Document.Pages[largest].Format;
    const THotSpot sourceSpot = Document.Pages[largest].HotSpot;
    std::size_t current = Document.Current;
    for (const int size : missing) {
        const std::size_t at = PlaceFor(Document, size);
        Document.Pages.insert(
            Document.Pages.begin() + static_cast<std::ptrdiff_t>(at),
            NewPage(size, MadeFrom(source, sourceSize, sourceFormat, size, SavedLook()),
                    ScaledHotSpot(sourceSpot, sourceSize, size)));
        if (at <= current) ++current;
    }
    Document.Current = current;
    ShowPageState();
    Modified = 1;
    EndCommand(Sender == WindowsSetItem ? StepKind::WindowsSet : StepKind::SiteSet);
}

void TForm1::PagesFromPictureItemClick(QObject*) {
    if (!ImportDialog->Execute()) return;
    const TReadPicture read = ReadPictureFile(ImportDialog->FileName);
    if (!read.Error.isEmpty()) {
        Application->MessageBox(QString("Не удалось открыть рисунок «%1»:\n%2.")
                                    .arg(ShownFileName(ImportDialog->FileName), read.Error),
                                ProgramTitle, MB_OK | MB_ICONERROR);
        return;
    }
    std::vector<int> present;
    for (const int size : kOfferedSizes)
        if (PageOfSize(Document, size)) present.push_back(size);
    const std::vector<int> chosen = Application->Questions().ChooseSizes(
        kOfferedSizes, present.empty() ? std::vector<int>{16, 32, 48, 256} : present);
    if (chosen.empty()) return;
    // Pages of these sizes are drawn over: the unsaved drawing is asked about first.
    if (std::any_of(chosen.begin(), chosen.end(),
                    [&](int size) { return PageOfSize(Document, size).has_value(); }) &&
        !QuerySave())
        return;
    BeginPagesCommand();
    std::size_t current = Document.Current;
    // The new sizes click where the page shown does; a page drawn over keeps its own spot.
    const THotSpot spot = Document.CurrentPage().HotSpot;
    for (const int size : chosen) {
        const std::optional<std::size_t> page = PageOfSize(Document, size);
        // A page that keeps alpha takes the picture's exactly.
        const PageFormat format = page ? Document.Pages[*page].Format : FormatFor(size);
        TRaster made = FitImage(read.Image, size, BackColor, format != PageFormat::Masked24);
        if (page) {
            TPage& replaced = Document.Pages[*page];
            replaced.Picture = std::move(made);
            replaced.Edited = true;
            continue;
        }
        const std::size_t at = PlaceFor(Document, size);
        Document.Pages.insert(Document.Pages.begin() + static_cast<std::ptrdiff_t>(at),
                              NewPage(size, std::move(made), ScaledHotSpot(spot, IconSize, size)));
        if (at <= current) ++current;
    }
    Document.Current = current;
    ShowCurrentPage();
    Modified = 1;
    EndCommand(StepKind::PagesFromPicture);
}
