// SPDX-License-Identifier: GPL-3.0-or-later
// Choosing a tool: its button goes down, and both views take its cursor.
#include "editor/ToolRecords.h"
#include "editor/Unit1.h"

#include <QKeyEvent>

#include "platform/Keys.h"

TSpeedButton* TForm1::ButtonOf(Tool tool) const {
    return this->*RecordOf(tool).button;
}

Tool TForm1::CurrentTool() const {
    for (const ToolRecord& record : ToolRecords()) {
        if ((this->*record.button)->Down()) return record.tool;
    }
    return Tool::Pencil;
}

void TForm1::PencilButtonClick(QObject*) {
    EndCursorModes();
    ShowViewCursors();
}

void TForm1::SelectTool(Tool tool) {
    ButtonOf(tool)->SetDown(true);
    PencilButtonClick(ButtonOf(tool));
}

// Only keys typed into the main window come here: a dialog or another window
// of the program keeps its own.
void TForm1::keyPressEvent(QKeyEvent* event) {
    const char letter = PhysicalLetterOf(*event);
    const bool plain =
        (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) == 0;
    for (const ToolRecord& record : ToolRecords()) {
        if (plain && letter != 0 && record.key == letter) {
            SelectTool(record.tool);
            return;
        }
    }
    TForm::keyPressEvent(event);
}

// Before any control sees the key: after a menu was used from the keyboard the
// menu bar keeps the focus, and would take Esc for itself.
bool TForm1::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape && CancelDragByKey()) {
        event->accept();
        return true;
    }
    return TForm::event(event);
}

void TForm1::N15Click(QObject*) {
    SelectTool(Tool::Pencil);
}
void TForm1::N16Click(QObject*) {
    SelectTool(Tool::Line);
}
void TForm1::N17Click(QObject*) {
    SelectTool(Tool::Ellipse);
}
void TForm1::N18Click(QObject*) {
    SelectTool(Tool::Rect);
}
void TForm1::N19Click(QObject*) {
    SelectTool(Tool::Flood);
}
void TForm1::N20Click(QObject*) {
    SelectTool(Tool::Erase);
}
void TForm1::N27Click(QObject*) {
    SelectTool(Tool::Point);
}
void TForm1::N28Click(QObject*) {
    SelectTool(Tool::Scale);
}
void TForm1::N21Click(QObject*) {
    SelectTool(Tool::FillEllipse);
}
void TForm1::N22Click(QObject*) {
    SelectTool(Tool::FillRect);
}
