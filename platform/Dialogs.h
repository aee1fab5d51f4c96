#pragma once

#include <QString>
#include <string>

#include "raster/Colour.h"

// File dialogs that keep their file name, title, filter and default extension
// between runs, as the program's document name lives in the save dialog.
class TFileDialog {
  public:
    enum class Kind { Open, Save };
    explicit TFileDialog(Kind kind) : kind_(kind) {}

    Kind DialogKind() const { return kind_; }
    QString FileName;
    QString Title;
    QString Filter;      // "Description|*.ext", several pairs separated by '|'
    QString DefaultExt;  // appended when a typed name has no extension

    bool Execute();

  private:
    Kind kind_;
};

class TOpenDialog : public TFileDialog {
  public:
    TOpenDialog() : TFileDialog(Kind::Open) {}
};

class TSaveDialog : public TFileDialog {
  public:
    TSaveDialog() : TFileDialog(Kind::Save) {}
};

class TColorDialog {
  public:
    TColor Color = clBlack;
    bool Execute();
};

// A file name as the operating system spells it.
std::string LocalPath(const QString& fileName);
