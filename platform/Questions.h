// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <vector>

#include "raster/IconPicture.h"

class TFileDialog;
class TColorDialog;

// Message box flags and answers, with the values of the classic platform.
inline constexpr unsigned MB_OK = 0x00;
inline constexpr unsigned MB_YESNOCANCEL = 0x03;
inline constexpr unsigned MB_ICONERROR = 0x10;
inline constexpr unsigned MB_ICONQUESTION = 0x20;
inline constexpr unsigned MB_ICONINFORMATION = 0x40;
inline constexpr unsigned MB_BUTTONS = 0x0F;
inline constexpr unsigned MB_ICONS = 0xF0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// Help commands.
inline constexpr int HELP_CONTEXT = 1;
inline constexpr int HELP_CONTENTS = 3;

// One row of the list of a file's pictures.
struct TEntryChoice {
    QString Label;           // "32x32, 8 бит"
    QString Reason;          // why the row cannot be chosen; empty when it can
    TIconPicture Thumbnail;  // shown 1:1; may be empty
};

// The rows of that list. A file may hold thousands of entries: a row is
// decoded only when it is shown, and may be asked for again.
class TEntryRows {
  public:
    virtual ~TEntryRows() = default;
    virtual int Count() const = 0;
    // Known without decoding: "32x32, 8 бит".
    virtual QString Label(int row) const = 0;
    // The whole row, its picture decoded.
    virtual TEntryChoice Row(int row) const = 0;
};

// A page to add to a document: its size (1 to 256), blank or made from the
// page shown.
struct TNewPage {
    int Size = 48;
    bool FromCurrent = false;
};

// Every modal question the program asks goes through one of these, so that
// tests can answer from a script and see what was asked.
class TQuestions {
  public:
    virtual ~TQuestions() = default;
    // Returns IDOK, IDYES, IDNO or IDCANCEL.
    virtual int MessageBox(const QString& text, const QString& caption, unsigned flags) = 0;
    // On confirmation sets the dialog's FileName and returns true.
    virtual bool ExecuteFileDialog(TFileDialog& dialog) = 0;
    // On confirmation sets the dialog's Color and returns true.
    virtual bool ExecuteColorDialog(TColorDialog& dialog) = 0;
    // The row chosen from rows, starting at preselected; -1 when cancelled.
    virtual int ChooseEntry(const QString& fileName, const TEntryRows& rows, int preselected) = 0;
    // On confirmation sets page from what was chosen (sizes offers a list,
    // any other from 1 to 256 may be typed) and returns true.
    virtual bool AskNewPage(TNewPage& page, const std::vector<int>& sizes) = 0;
    // The sizes to make, chosen from offered with checked marked at first;
    // empty when cancelled.
    virtual std::vector<int> ChooseSizes(const std::vector<int>& offered,
                                         const std::vector<int>& checked) = 0;
    // HELP_CONTENTS (data 0) or HELP_CONTEXT (data = topic number).
    virtual void Help(const QString& helpFile, int command, int data) = 0;
};
