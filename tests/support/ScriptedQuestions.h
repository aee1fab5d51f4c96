// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <deque>
#include <vector>

#include "platform/Questions.h"
#include "raster/Colour.h"

// Answers the program's questions from a queue and records what was asked.
// An unexpected question (empty queue, or an answer of the wrong kind) is
// answered with Cancel and recorded as such, so a test sees it.
class TScriptedQuestions : public TQuestions {
  public:
    enum class Kind {
        Message,
        OpenDialog,
        SaveDialog,
        ColorDialog,
        EntryChoice,
        Help,
        NewPage,
        Sizes
    };

    struct Asked {
        Kind kind = Kind::Message;
        QString text{};     // message text, or a dialog's title
        QString caption{};  // message caption, or a dialog's file name when shown
        unsigned flags = 0;
        TColor color = 0;        // a colour dialog's starting colour
        bool showAlpha = false;  // whether it offered the alpha channel
        int helpCommand = 0;
        int helpData = 0;
        QString helpFile{};
        // An entry list's rows, decoded as the list would show them (of a
        // long list only the labels, as it never shows them all at once).
        std::vector<TEntryChoice> rows{};
        int preselected = -1;
        QString filter{};  // a file dialog's filter, and the pair it showed first
        int filterIndex = 0;
    };

    struct Answer {
        Kind kind;
        int button = IDOK;         // for messages
        bool confirm = true;       // for dialogs
        QString fileName{};        // for file dialogs
        TColor color = 0;          // for the colour dialog
        int row = -1;              // for the entry list
        TNewPage page{};           // for the new page
        std::vector<int> sizes{};  // for the sizes to make
        int filterIndex = 0;       // for file dialogs: the filter chosen, 0 leaving it
    };

    void AnswerMessage(int button) { answers.push_back({.kind = Kind::Message, .button = button}); }
    void AnswerOpen(const QString& file) {
        answers.push_back({.kind = Kind::OpenDialog, .fileName = file});
    }
    void AnswerSave(const QString& file, int filterIndex = 0) {
        answers.push_back({.kind = Kind::SaveDialog, .fileName = file, .filterIndex = filterIndex});
    }
    void CancelDialog(Kind kind) { answers.push_back({.kind = kind, .confirm = false}); }
    void AnswerEntry(int row) { answers.push_back({.kind = Kind::EntryChoice, .row = row}); }
    void AnswerColor(TColor color) {
        answers.push_back({.kind = Kind::ColorDialog, .color = color});
    }

    void AnswerNewPage(int size, bool fromCurrent) {
        answers.push_back({.kind = Kind::NewPage, .page = {size, fromCurrent}});
    }
    void AnswerSizes(std::vector<int> sizes) {
        answers.push_back({.kind = Kind::Sizes, .sizes = std::move(sizes)});
    }

    std::deque<Answer> answers;
    std::vector<Asked> asked;
    int unexpected = 0;

    int MessageBox(const QString& text, const QString& caption, unsigned flags) override;
    bool ExecuteFileDialog(TFileDialog& dialog) override;
    bool ExecuteColorDialog(TColorDialog& dialog) override;
    int ChooseEntry(const QString& fileName, const TEntryRows& rows, int preselected) override;
    bool AskNewPage(TNewPage& page, const std::vector<int>& sizes) override;
    std::vector<int> ChooseSizes(const std::vector<int>& offered,
                                 const std::vector<int>& checked) override;
    void Help(const QString& helpFile, int command, int data) override;

  private:
    bool Take(Kind kind, Answer& answer);
};
