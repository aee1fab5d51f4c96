// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Menu.h"

#include <QMenuBar>
#include <QSignalBlocker>

#include "platform/Application.h"

// Ties menu choices to their handlers: Qt's triggered signal leads to Click, which runs OnClick
// inside Application->Dispatch, and nothing happens while OnClick is unset. Help topics are
// attached as items and submenus are made.
TMenuItem::TMenuItem(QWidget* menu, const QString& caption, int helpContext)
    : QAction(caption, menu) {
    SetHelpContext(this, helpContext);
    menu->addAction(this);
    connect(this, &QAction::triggered, this, [this] {
        if (isCheckable()) {
            // Qt has already toggled the mark; give it back to the handler.
            const QSignalBlocker blocker(this);
            setChecked(!isChecked());
        }
        Click();
    });
}

void TMenuItem::SetChecked(bool checked) {
    setCheckable(true);
    setChecked(checked);
}

void TMenuItem::Click() {
    if (OnClick) Application->Dispatch([&] { OnClick(this); });
}

QMenu* AddSubmenu(QWidget* parent, const QString& caption, int helpContext) {
    QMenu* submenu = nullptr;
    if (auto* bar = qobject_cast<QMenuBar*>(parent)) {
        submenu = bar->addMenu(caption);
    } else {
        submenu = qobject_cast<QMenu*>(parent)->addMenu(caption);
    }
    SetHelpContext(submenu, helpContext);
    // F1 handling reads the topic from the highlighted action, or from the menu when none is
    // highlighted, so both must carry it.
    SetHelpContext(submenu->menuAction(), helpContext);
    return submenu;
}
