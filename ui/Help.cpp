// SPDX-License-Identifier: GPL-3.0-or-later
// The Help menu.
#include "editor/Unit1.h"
#include "platform/Application.h"
#include "ui/Unit2.h"

void TForm1::N24Click(QObject*) {
    Application->HelpCommand(HELP_CONTENTS, 0);
}

// Not modal: the editor stays usable while the box is open.
void TForm1::N26Click(QObject*) {
    if (!AboutBox) return;
    AboutBox->setWindowState(AboutBox->windowState() & ~Qt::WindowMinimized);
    AboutBox->show();
    AboutBox->raise();
    AboutBox->activateWindow();
}
