// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QString>

#include "platform/Controls.h"

// A menu item with its help topic; OnClick runs when it is chosen. A checkable
// item's check mark belongs to its handler, as on the classic toolkit: choosing
// it does not toggle the mark by itself.
class TMenuItem : public QAction {
  public:
    TMenuItem(QMenu* menu, const QString& caption, int helpContext);

    TNotifyEvent OnClick;
    bool Checked() const { return isChecked(); }
    void SetChecked(bool checked);
    // Runs OnClick as if the item had been chosen.
    void Click();
};

// A submenu of a menu bar or of another menu, carrying a help topic.
QMenu* AddSubmenu(QWidget* parent, const QString& caption, int helpContext);
