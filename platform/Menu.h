// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

#include "platform/Controls.h"

// A menu item with its help topic; OnClick runs when it is chosen. Given a
// window instead of a menu, it is a key of that window with no item shown. A checkable
// item's check mark belongs to its handler, as on the classic toolkit: choosing
// it does not toggle the mark by itself.
class TMenuItem : public QAction {
  public:
    TMenuItem(QWidget* menu, const QString& caption, int helpContext);

    TNotifyEvent OnClick;
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    // Runs OnClick as if the item had been chosen.
    void Click();
};

// A submenu of a menu bar or of another menu, carrying a help topic.
QMenu* AddSubmenu(QWidget* parent, const QString& caption, int helpContext);
