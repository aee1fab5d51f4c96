// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Form.h"

#include <QCloseEvent>
#include <QMenuBar>

#include "platform/Application.h"

// Keeps a window at a fixed client size and passes each close request through the overridable
// FormClose, whose action can refuse it.
TForm::TForm(QWidget* parent) : QMainWindow(parent), client_(new QWidget(this)) {
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);
}

void TForm::SetClientSize(int width, int height) {
    client_->setFixedSize(width, height);
    // Without a menu bar menuWidget() is null and adds nothing; a 300-high client under a 20-high
    // menu makes a 320-high window.
    const int menuHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    setFixedSize(width, height + menuHeight);
}

void TForm::FormClose(QObject*, TCloseAction&) {}

void TForm::closeEvent(QCloseEvent* event) {
    TCloseAction action = Application->MainForm() == this ? caFree : caHide;
    Application->Dispatch([&] { FormClose(this, action); });
    if (action == caNone) {
        event->ignore();
        return;
    }
    event->accept();
    // The main window takes the program with it, whatever else is still open.
    if (Application->MainForm() == this) Application->Terminate();
}
