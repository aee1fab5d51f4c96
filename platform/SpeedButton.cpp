// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SpeedButton.h"

#include <QButtonGroup>

#include "platform/Application.h"

// Makes a checkable button in the caller's group, which must not be null.
TSpeedButton::TSpeedButton(QWidget* parent, QButtonGroup* group) : QToolButton(parent) {
    setCheckable(true);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setIconSize(QSize(16, 16));
    group->addButton(this);
    connect(this, &QToolButton::clicked, this, [this] {
        // OnClick is tested at each click, so it can be set after construction.
        if (OnClick) Application->Dispatch([&] { OnClick(this); });
    });
}
