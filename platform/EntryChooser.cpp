// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EntryChooser.h"

#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr int kCheckSize = 4;
constexpr QRgb kCheckLight = 0xFFFFFFFF;
constexpr QRgb kCheckDark = 0xFFC8C8C8;
constexpr int kDecodedEdgeLimit = 256;

QRgb Blend(QRgb under, TColor colour, int alpha) {
    const auto mix = [alpha](int top, int bottom) {
        return (top * alpha + bottom * (255 - alpha)) / 255;
    };
    return qRgb(mix(GetRValue(colour), qRed(under)), mix(GetGValue(colour), qGreen(under)),
                mix(GetBValue(colour), qBlue(under)));
}

}  // namespace

QImage ThumbnailOverCheckerboard(const TIconPicture& picture) {
    if (picture.IsEmpty()) return {};
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const QRgb check = ((x / kCheckSize + y / kCheckSize) % 2) ? kCheckDark : kCheckLight;
            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) +
                           static_cast<std::size_t>(x);
            const TColor colour = picture.Colors[i];
            QRgb shown;
            if (picture.HasAlpha()) {
                shown = Blend(check, colour, picture.Alpha[i]);
            } else if (picture.Mask[i] != 0) {
                // Mask over colour inverts what lies beneath; over black it is clear.
                shown = check ^ (qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour)) &
                                 0x00FFFFFFu);
            } else {
                shown = qRgb(GetRValue(colour), GetGValue(colour), GetBValue(colour));
            }
            image.setPixel(x, y, shown);
        }
    }
    return image;
}

TEntryChooser::TEntryChooser(QWidget* parent, const QString& fileName,
                             const std::vector<TEntryChoice>& rows, int preselected)
    : QDialog(parent) {
    setWindowTitle("Открыть изображение");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QFileInfo(fileName).fileName(), this));
    List = new QListWidget(this);
    // Thumbnails are shown at their own size: an icon never scales a
    // smaller picture up to the list's icon size.
    List->setIconSize(QSize(kDecodedEdgeLimit, kDecodedEdgeLimit));
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    for (const TEntryChoice& row : rows) {
        QString text = row.Label;
        if (!row.Reason.isEmpty()) text += " — " + row.Reason;
        auto* item = new QListWidgetItem(
            QIcon(QPixmap::fromImage(ThumbnailOverCheckerboard(row.Thumbnail))), text, List);
        if (!row.Reason.isEmpty()) item->setFlags(Qt::NoItemFlags);
    }
    if (preselected >= 0 && preselected < List->count()) List->setCurrentRow(preselected);
    // Wide enough for the longest row and its reason, so nothing is cut off.
    const int rowsWidth = List->sizeHintForColumn(0) + 2 * List->frameWidth() +
                          List->verticalScrollBar()->sizeHint().width();
    List->setMinimumSize(std::max(480, rowsWidth), 360);
    layout->addWidget(List);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(List, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item->flags() & Qt::ItemIsEnabled) accept();
    });
    const auto updateOk = [this, buttons] {
        const QListWidgetItem* current = List->currentItem();
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(current != nullptr && (current->flags() & Qt::ItemIsEnabled) &&
                         current->isSelected());
    };
    connect(List, &QListWidget::itemSelectionChanged, this, updateOk);
    updateOk();
    layout->addWidget(buttons);
}

int TEntryChooser::ChosenRow() const {
    const QListWidgetItem* current = List->currentItem();
    if (current == nullptr || !(current->flags() & Qt::ItemIsEnabled)) return -1;
    return List->currentRow();
}
