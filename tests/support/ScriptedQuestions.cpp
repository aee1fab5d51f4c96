// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScriptedQuestions.h"

#include "platform/Dialogs.h"

// Answers the program's questions from a queue and logs them in asked. A question is recorded
// before Take looks for its answer, so the log also holds those that got none. Take hands over the
// front answer only when its kind fits; otherwise it raises unexpected, leaves the queue as it is,
// and the caller falls back to a default. Answers must therefore be queued in the order the
// questions come. Help is logged but takes no answer.
bool TScriptedQuestions::Take(Kind kind, Answer& answer) {
    if (answers.empty() || answers.front().kind != kind) {
        ++unexpected;
        return false;
    }
    answer = answers.front();
    answers.pop_front();
    return true;
}

int TScriptedQuestions::MessageBox(const QString& text, const QString& caption, unsigned flags) {
    Asked record{.kind = Kind::Message};
    record.text = text;
    record.caption = caption;
    record.flags = flags;
    asked.push_back(record);
    Answer answer;
    // Without a fitting answer a yes/no/cancel box is cancelled and any other gets IDOK, so the
    // program can go on.
    if (!Take(Kind::Message, answer))
        return (flags & MB_BUTTONS) == MB_YESNOCANCEL ? IDCANCEL : IDOK;
    return answer.button;
}

bool TScriptedQuestions::ExecuteFileDialog(TFileDialog& dialog) {
    const Kind kind =
        dialog.DialogKind() == TFileDialog::Kind::Open ? Kind::OpenDialog : Kind::SaveDialog;
    Asked record{.kind = kind};
    record.text = dialog.Title;
    record.caption = dialog.FileName;
    record.filter = dialog.Filter;
    record.filterIndex = dialog.FilterIndex;
    asked.push_back(record);
    Answer answer;
    // Take runs first, so an answer that declines is still used up and does not count as
    // unexpected.
    if (!Take(kind, answer) || !answer.confirm) return false;
    dialog.FileName = answer.fileName;
    // An answer with filterIndex 0 keeps the filter the dialog came with.
    if (answer.filterIndex != 0) dialog.FilterIndex = answer.filterIndex;
    return true;
}

bool TScriptedQuestions::ExecuteColorDialog(TColorDialog& dialog) {
    Asked record{.kind = Kind::ColorDialog};
    record.color = dialog.Color;
    record.showAlpha = dialog.ShowAlpha;
    asked.push_back(record);
    Answer answer;
    if (!Take(Kind::ColorDialog, answer) || !answer.confirm) return false;
    dialog.Color = answer.color;
    return true;
}

int TScriptedQuestions::ChooseEntry(const QString& fileName, const TEntryRows& rows,
                                    int preselected) {
    Asked record{.kind = Kind::EntryChoice};
    record.caption = fileName;
    // Row is called for the whole list only up to this many rows; with 65, the record holds labels
    // and the other fields stay empty.
    constexpr int kDecodedRows = 64;
    for (int row = 0; row < rows.Count(); ++row)
        record.rows.push_back(rows.Count() <= kDecodedRows ? rows.Row(row)
                                                           : TEntryChoice{rows.Label(row), {}, {}});
    record.preselected = preselected;
    asked.push_back(record);
    Answer answer;
    if (!Take(Kind::EntryChoice, answer) || !answer.confirm) return -1;
    // A row that cannot be chosen cannot be answered either.
    if (answer.row < 0 || answer.row >= rows.Count() || !rows.Row(answer.row).Reason.isEmpty()) {
        // The answer has already left the queue here, so this counts one that did not suit the
        // list, not a missing one.
        ++unexpected;
        return -1;
    }
    return answer.row;
}

bool TScriptedQuestions::AskNewPage(TNewPage& page, const std::vector<int>&) {
    asked.push_back({.kind = Kind::NewPage});
    Answer answer;
    if (!Take(Kind::NewPage, answer) || !answer.confirm) return false;
    page = answer.page;
    return true;
}

std::vector<int> TScriptedQuestions::ChooseSizes(const std::vector<int>&, const std::vector<int>&) {
    asked.push_back({.kind = Kind::Sizes});
    Answer answer;
    // The caller cannot tell a refusal from an answer without sizes, as both give an empty list.
    if (!Take(Kind::Sizes, answer) || !answer.confirm) return {};
    return answer.sizes;
}

void TScriptedQuestions::Help(const QString& helpFile, int command, int data) {
    Asked record{.kind = Kind::Help};
    record.helpCommand = command;
    record.helpData = data;
    record.helpFile = helpFile;
    asked.push_back(record);
}
