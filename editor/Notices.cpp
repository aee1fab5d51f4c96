// SPDX-License-Identifier: GPL-3.0-or-later
// The program's message box: a notice of its own texts, with a code and a
// detail line.
#include <QString>

#include "editor/Caption.h"
#include "editor/Unit1.h"
#include "platform/Application.h"

void TForm1::ShowNotice(const char* Format, int Code, const QString& Detail) {
    // The formats are the program's own texts with at most one %d; it is
    // substituted here rather than handed to printf.
    QString text = QString::fromUtf8(Format);
    const qsizetype at = text.indexOf("%d");
    if (at >= 0) text.replace(at, 2, QString::number(Code));
    constexpr int kBufferCharacters = 128;
    text.truncate(kBufferCharacters - 1);
    // Not cut to the buffer: it may carry a long file name.
    if (!Detail.isEmpty()) text += "\n" + Detail;
    Application->MessageBox(text, ProgramTitle,
                            MB_OK | (Code != 0 ? MB_ICONERROR : MB_ICONINFORMATION));
}
