// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Placement.h"

#include <QScreen>
#include <QWidget>
#include <algorithm>

#include "platform/Application.h"

namespace {

// Positions windows by their outer frames, since move() places the frame while resize() sets only
// the area inside it. PlaceBesideMainWindow limits the size, builds a candidate on each side of
// the main window, pushes both onto the screen and picks one. KeepOnScreen applies the same push
// to a window's present frame.
QSize FrameExtra(const QWidget* window) {
    return window->frameGeometry().size() - window->size();
}

// start moved so that length from it lies within span from low, as far as it can.
int Clamped(int start, int length, int low, int span) {
    // The outer max lets the low edge win when length exceeds span: start 50, length 120, low 0
    // and span 100 give min(50, -20) = -20, then 0.
    return std::max(low, std::min(start, low + span - length));
}

QRect OnScreen(const QRect& frame, const QRect& screen) {
    return {QPoint(Clamped(frame.left(), frame.width(), screen.left(), screen.width()),
                   Clamped(frame.top(), frame.height(), screen.top(), screen.height())),
            frame.size()};
}

qint64 Hidden(const QRect& frame, const QRect& mainFrame) {
    // Frames that do not overlap intersect in an empty rectangle, so the area is 0.
    const QRect hidden = frame & mainFrame;
    return static_cast<qint64>(hidden.width()) * hidden.height();
}

}  // namespace

void PlaceBesideMainWindow(QWidget* window, TBeside side) {
    const QWidget* main = Application->MainForm();
    if (!main) return;
    constexpr int kGap = 8;
    const QRect screen = main->screen()->availableGeometry();
    const QRect mainFrame = main->frameGeometry();
    // A window never shown has no frame yet: the window manager gives it the main window's.
    const QSize frameExtra = FrameExtra(window).expandedTo(FrameExtra(main));
    // The frame's share comes off first: a screen 1000 wide with 10 of frame leaves at most 990
    // inside.
    const QSize size = window->size().boundedTo(screen.size() - frameExtra);
    QRect first({}, size + frameExtra);
    QRect second = first;
    bool firstFits = false;
    bool secondFits = false;
    if (side == TBeside::RightOrLeft) {
        first.moveTopLeft(mainFrame.topRight() + QPoint(kGap, 0));
        second.moveTopLeft(first.topLeft());
        second.moveRight(mainFrame.left() - kGap);
        firstFits = first.right() <= screen.right();
        secondFits = second.left() >= screen.left();
    } else {
        first.moveTopLeft(mainFrame.bottomLeft() + QPoint(0, kGap));
        second.moveTopLeft(first.topLeft());
        second.moveBottom(mainFrame.top() - kGap);
        firstFits = first.bottom() <= screen.bottom();
        secondFits = second.top() >= screen.top();
    }
    // The fit flags must be taken before this push, because afterwards a candidate lies on the
    // screen but may cover the main window.
    first = OnScreen(first, screen);
    second = OnScreen(second, screen);
    // With room on neither side, the side that hides less of the main window.
    const bool takeFirst =
        firstFits || (!secondFits && Hidden(first, mainFrame) <= Hidden(second, mainFrame));
    const QRect place = takeFirst ? first : second;
    window->resize(size);
    window->move(place.topLeft());
}

void KeepOnScreen(QWidget* window) {
    const QRect screen = window->screen()->availableGeometry();
    const QRect frame = window->frameGeometry();
    const QPoint place = OnScreen(frame, screen).topLeft();
    if (place != frame.topLeft()) window->move(place);
}

void BringForward(QWidget* window) {
    // Clears only the minimised bit, so a maximised window stays maximised.
    window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    window->show();
    window->raise();
    window->activateWindow();
}
