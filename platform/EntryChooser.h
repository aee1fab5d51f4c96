// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>
#include <QImage>
#include <vector>

#include "platform/Questions.h"

class QListView;

// The picture as it would show over any background: transparent pixels over
// a grey and white checkerboard, 1:1.
QImage ThumbnailOverCheckerboard(const TIconPicture& picture);

// The list of a file's pictures, each row a thumbnail with its size and depth;
// rows that cannot be opened are shown disabled with the reason. Rows are
// decoded as they come into view, and only the pictures of the last few
// shown are kept.
class TEntryChooser : public QDialog {
  public:
    TEntryChooser(QWidget* parent, const QString& fileName, const TEntryRows& rows,
                  int preselected);
    // The chosen row, or -1.
    int ChosenRow() const;

  private:
    QListView* List;
};
