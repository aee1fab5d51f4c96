// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/Application.h"

void PlaceBesideMainWindow(QWidget* window, TBeside side) {
    const QWidget* main = Application->MainForm();
    if (!main) return;
    constexpr int kGap = 8;
    const QRect screen = main->screen()->availableGeometry();
    const QRect mainFrame = main->frameGeometry();
    const QSize frameExtra = window->frameGeometry().size() - window->size();
    const QSize size = window->size().boundedTo(screen.size() - frameExtra);
    QRect place({}, size + frameExtra);
    if (side == TBeside::RightOrLeft) {
        place.moveTopLeft(mainFrame.topRight() + QPoint(kGap, 0));
        if (place.right() > screen.right()) place.moveRight(mainFrame.left() - kGap);
    } else {
        place.moveTopLeft(mainFrame.bottomLeft() + QPoint(0, kGap));
        if (place.bottom() > screen.bottom()) place.moveBottom(mainFrame.top() - kGap);
    }
    const auto clamped = [](int start, int length, int low, int span) {
        return std::clamp(start, low, low + span - length);
    };
    place.moveTo(clamped(place.left(), place.width(), screen.left(), screen.width()),
                 clamped(place.top(), place.height(), screen.top(), screen.height()));
    window->resize(size);
    window->move(place.topLeft());
}

void BringForward(QWidget* window) {
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
