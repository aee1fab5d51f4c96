// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keys.h"

#include <QKeyEvent>
#include <string>

namespace {

// The letter rows of a standard keyboard from left to right, and the X key
// codes (evdev's plus 8) of their first keys.
struct LetterRow {
    quint32 firstCode;
    const char* latin;
    const char16_t* cyrillic;  // the Russian layout on the same keys
};
constexpr LetterRow kLetterRows[] = {
    {24, "QWERTYUIOP", u"ЙЦУКЕНГШЩЗ"},
    {38, "ASDFGHJKL", u"ФЫВАПРОЛД"},
    {52, "ZXCVBNM", u"ЯЧСМИТЬ"},
};

char LetterOfCode(quint32 code) {
    for (const LetterRow& row : kLetterRows) {
        const quint32 length = static_cast<quint32>(std::char_traits<char>::length(row.latin));
        if (code >= row.firstCode && code < row.firstCode + length) {
            return row.latin[code - row.firstCode];
        }
    }
    return 0;
}

// Without a key code (a platform that has none, or input made by a test) the
// key's own letter tells the key, in either layout.
char LetterOfKey(int key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return static_cast<char>('A' + (key - Qt::Key_A));
    for (const LetterRow& row : kLetterRows) {
        for (int i = 0; row.cyrillic[i] != 0; ++i) {
            if (key == row.cyrillic[i]) return row.latin[i];
        }
    }
    return 0;
}

}  // namespace

char PhysicalLetterOf(const QKeyEvent& event) {
    // Under X11 and Wayland the native scan code is the X key code, which
    // names the key itself and not what the layout puts on it.
    if (const quint32 code = event.nativeScanCode(); code != 0) return LetterOfCode(code);
    return LetterOfKey(event.key());
}
