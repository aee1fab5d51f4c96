// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QToolButton>

#include "platform/Controls.h"

class QButtonGroup;

// A flat button that stays down. Buttons of one group are exclusive: pressing
// one puts it down and lifts the others, and pressing a down button keeps it
// down (OnClick still runs).
class TSpeedButton : public QToolButton {
  public:
    TSpeedButton(QWidget* parent, QButtonGroup* group);

    bool Down() const { return isChecked(); }
    void SetDown(bool down) { setChecked(down); }

    TNotifyEvent OnClick;
};
