// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/EntryChooser.h"

#include <QAbstractListModel>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QVBoxLayout>
#include <algorithm>
#include <list>
#include <utility>

#include "raster/Display.h"

namespace {

// Squares of raster/Display.h's checkerboard.
constexpr int kCheckSize = 4;
constexpr int kDecodedEdgeLimit = 256;
// A list this long shows every row at once; a longer one scrolls.
constexpr int kRowsShownWhole = 12;
// What the dialog needs besides its rows: the file name, the buttons, the
// margins and a window frame.
constexpr int kDialogBesideRows = 150;
constexpr int kRowBesideThumbnail = 8;

// The edge of every row's thumbnail: the largest picture among the rows shown
// first, made smaller where that many rows of it would not fit on the screen.
int ThumbnailEdge(const TEntryRows& rows, int screenHeight) {
    const int shown = std::clamp(rows.Count(), 1, kRowsShownWhole);
    int largest = 16;
    for (int row = 0; row < std::min(rows.Count(), kRowsShownWhole); ++row) {
        const TIconPicture thumbnail = rows.Row(row).Thumbnail;
        largest = std::max({largest, thumbnail.Width, thumbnail.Height});
    }
    const int fits = (screenHeight - kDialogBesideRows) / shown - kRowBesideThumbnail;
    return std::clamp(std::min(largest, fits), 16, kDecodedEdgeLimit);
}

// The thumbnail in a square of the row's edge: a smaller picture at its own
// size in the middle, never scaled up; a larger one made smaller to fit. The
// same size on every row keeps every row the height the view takes from one.
QPixmap RowPicture(const QImage& thumbnail, int edge) {
    QPixmap square(edge, edge);
    square.fill(Qt::transparent);
    if (thumbnail.isNull()) return square;
    const QImage fitted =
        thumbnail.width() > edge || thumbnail.height() > edge
            ? thumbnail.scaled(edge, edge, Qt::KeepAspectRatio, Qt::SmoothTransformation)
            : thumbnail;
    QPainter painter(&square);
    painter.drawImage((edge - fitted.width()) / 2, (edge - fitted.height()) / 2, fitted);
    return square;
}

// The rows as the view asks for them: each decoded when first shown and kept
// while among the last few shown.
class TEntryModel : public QAbstractListModel {
  public:
    TEntryModel(QObject* parent, const TEntryRows& rows, int edge)
        : QAbstractListModel(parent), Rows(rows), Edge(edge) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : Rows.Count();
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid()) return {};
        if (role == Qt::DisplayRole) {
            const Shown& row = Decoded(index.row());
            return row.Reason.isEmpty() ? row.Label : row.Label + " — " + row.Reason;
        }
        if (role == Qt::DecorationRole) return Decoded(index.row()).Thumbnail;
        return {};
    }
    Qt::ItemFlags flags(const QModelIndex& index) const override {
        if (!index.isValid() || !Decoded(index.row()).Reason.isEmpty()) return Qt::NoItemFlags;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }
    bool CanChoose(int row) const {
        return row >= 0 && row < Rows.Count() && Decoded(row).Reason.isEmpty();
    }

  private:
    struct Shown {
        QString Label;
        QString Reason;
        QPixmap Thumbnail;
    };
    static constexpr std::size_t kKeptRows = 64;

    const Shown& Decoded(int row) const {
        auto found = std::find_if(Recent.begin(), Recent.end(),
                                  [row](const auto& kept) { return kept.first == row; });
        if (found != Recent.end()) {
            Recent.splice(Recent.begin(), Recent, found);
        } else {
            const TEntryChoice choice = Rows.Row(row);
            Recent.emplace_front(
                row, Shown{choice.Label, choice.Reason,
                           RowPicture(ThumbnailOverCheckerboard(choice.Thumbnail), Edge)});
            if (Recent.size() > kKeptRows) Recent.pop_back();
        }
        return Recent.front().second;
    }

    const TEntryRows& Rows;
    const int Edge;
    mutable std::list<std::pair<int, Shown>> Recent;
};

}  // namespace

QImage ThumbnailOverCheckerboard(const TIconPicture& picture) {
    if (picture.IsEmpty()) return {};
    QImage image(picture.Width, picture.Height, QImage::Format_RGB32);
    for (int y = 0; y < picture.Height; ++y) {
        for (int x = 0; x < picture.Width; ++x) {
            const TColor check = CheckerAt(x, y, kCheckSize);
            const auto i = static_cast<std::size_t>(y) * static_cast<std::size_t>(picture.Width) +
                           static_cast<std::size_t>(x);
            const TColor colour = picture.Colors[i];
            TColor shown = ColourOf(colour);
            if (picture.HasAlpha()) {
                shown = ComposeOver(WithAlpha(colour, picture.Alpha[i]), check);
            } else if (picture.Mask[i] != 0) {
                // Mask over colour inverts what lies beneath; over black it is clear.
                shown = check ^ ColourOf(colour);
            }
            image.setPixel(x, y, ToDisplay(shown));
        }
    }
    return image;
}

TEntryChooser::TEntryChooser(QWidget* parent, const QString& fileName, const TEntryRows& rows,
                             int preselected)
    : QDialog(parent) {
    setWindowTitle("Открыть изображение");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QFileInfo(fileName).fileName(), this));
    const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    const int edge = ThumbnailEdge(rows, screen->availableGeometry().height());
    auto* model = new TEntryModel(this, rows, edge);
    List = new QListView(this);
    List->setModel(model);
    // Every row is as tall as the first: the view lays out thousands of rows
    // without asking for each.
    List->setUniformItemSizes(true);
    List->setIconSize(QSize(edge, edge));
    List->setSelectionMode(QAbstractItemView::SingleSelection);
    if (preselected >= 0 && preselected < rows.Count())
        List->setCurrentIndex(model->index(preselected));
    // Wide enough for the longest label, and for the shown row's reason.
    int textWidth = 0;
    const QFontMetrics metrics = List->fontMetrics();
    for (int row = 0; row < rows.Count(); ++row)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(rows.Label(row)));
    if (preselected >= 0 && preselected < rows.Count())
        textWidth = std::max(
            textWidth, metrics.horizontalAdvance(
                           model->data(model->index(preselected), Qt::DisplayRole).toString()));
    const int rowsWidth = edge + textWidth + 4 * List->spacing() + 16 + 2 * List->frameWidth() +
                          List->verticalScrollBar()->sizeHint().width();
    const int shownRows = std::clamp(rows.Count(), 1, kRowsShownWhole);
    const int rowsHeight = List->sizeHintForRow(0) * shownRows + 2 * List->spacing() * shownRows +
                           2 * List->frameWidth();
    List->setMinimumSize(std::max(480, rowsWidth), std::max(120, rowsHeight));
    layout->addWidget(List);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(List, &QListView::doubleClicked, this, [this, model](const QModelIndex& index) {
        if (model->CanChoose(index.row())) accept();
    });
    const auto updateOk = [this, buttons, model] {
        const QModelIndex current = List->currentIndex();
        buttons->button(QDialogButtonBox::Ok)
            ->setEnabled(current.isValid() && model->CanChoose(current.row()) &&
                         List->selectionModel()->isSelected(current));
    };
    connect(List->selectionModel(), &QItemSelectionModel::selectionChanged, this, updateOk);
    updateOk();
    layout->addWidget(buttons);
}

int TEntryChooser::ChosenRow() const {
    const QModelIndex current = List->currentIndex();
    const auto* model = static_cast<const TEntryModel*>(List->model());
    if (!current.isValid() || !model->CanChoose(current.row())) return -1;
    return current.row();
}
