// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Keys.h"

#include <QAction>
#include <QKeyEvent>
#include <QKeySequence>
#include <QWidget>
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

namespace {

// Qt matches shortcuts by the character a key types: in a Latin layout Ctrl+Z
// is found, in the Russian one the key types Я and nothing matches. What no
// shortcut took comes to the focused control as a key press, and is looked up
// here once more by the key's Latin letter.
class PhysicalShortcuts : public QObject {
  public:
    using QObject::QObject;

  private:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !receiver->isWidgetType()) return false;
        const auto& key = static_cast<const QKeyEvent&>(*event);
        const Qt::KeyboardModifiers modifiers =
            key.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // A Latin letter was matched already; a key that types no letter outside
        // Latin-1 (digits, punctuation, a Latin layout's own order) means itself.
        if (!(modifiers & Qt::ControlModifier) || key.key() < 0x100 || key.key() >= Qt::Key_Escape)
            return false;
        const char letter = PhysicalLetterOf(key);
        if (letter == 0) return false;
        const QKeySequence wanted(QKeyCombination(modifiers, Qt::Key(Qt::Key_A + (letter - 'A'))));
        QWidget* window = static_cast<QWidget*>(receiver)->window();
        for (QAction* action : window->findChildren<QAction*>()) {
            if (action->isEnabled() && action->shortcuts().contains(wanted)) {
                action->trigger();
                return true;
            }
        }
        return false;
    }
};

}  // namespace

void InstallPhysicalShortcuts(QObject& application) {
    application.installEventFilter(new PhysicalShortcuts(&application));
}
