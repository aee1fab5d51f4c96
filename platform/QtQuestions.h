// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/Questions.h"

// The questions asked with Qt's own widget dialogs.
class TQtQuestions : public TQuestions {
  public:
    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    // FilterIndex counts from 1 and is updated to the filter in use on confirmation; cancelling
    // leaves the dialog object unchanged.
    bool ExecuteFileDialog(TFileDialog& dialog) override;
    bool ExecuteColorDialog(TColorDialog& dialog) override;
    int ChooseEntry(const QString& fileName, const TEntryRows& rows, int preselected) override;
    bool AskNewPage(TNewPage& page, const std::vector<int>& sizes) override;
    // Sizes come back in the order of offered; accepting with nothing ticked gives the same empty
    // list as cancelling.
    std::vector<int> ChooseSizes(const std::vector<int>& offered,
                                 const std::vector<int>& checked) override;
    void Help(const QString& helpFile, int command, int data) override;
};
