// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <string>
#include <string_view>

#include "raster/Colour.h"

// File dialogs that keep their file name, title, filter and default extension
// from one Execute to the next while the program runs (nothing is kept between
// runs); the document's file name lives in the save dialog's. A save dialog
// asks before it hands back the name of a file that is there; an absolute
// FileName opens the dialog in its folder.
class TFileDialog {
  public:
    enum class Kind { Open, Save };
    explicit TFileDialog(Kind kind) : kind_(kind) {}

    Kind DialogKind() const { return kind_; }
    QString FileName;
    QString Title;
    QString Filter;       // "Description|*.ext", several pairs separated by '|'
    int FilterIndex = 1;  // the pair shown, from 1; after Execute, the one chosen
    QString DefaultExt;   // appended when a typed name has no extension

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
    // Offers the alpha channel too; without it the colour chosen is opaque.
    bool ShowAlpha = false;
    bool Execute();
};

// File names between Qt and the system. A Linux name is any string of bytes;
// Qt 6 reads every name as UTF-8 and turns a byte that is none into U+FFFD, so
// such a name would never find its file again. Here each such byte (0x80 or
// more) becomes the lone surrogate U+DC00 + byte, U+DC80 to U+DCFF, which no
// UTF-8 text can hold, and back again:
// for UTF-8 names both are QFile::decodeName and QFile::encodeName.
QString QtFileName(std::string_view localPath);
std::string LocalPath(const QString& fileName);
// The name as a person reads it in a message: each such byte shows as U+FFFD.
QString ShownFileName(const QString& fileName);
// A relative name taken from the working folder, byte for byte; an absolute
// or empty one as it is.
QString AbsoluteFileName(const QString& fileName);
