// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QWidget;

// Where the program's own non-modal windows open when a window manager does
// not place them: beside the main window, wholly on its screen.
enum class TBeside {
    RightOrLeft,  // on its right, else on its left, level with it
    BelowOrAbove  // under it, else over it, at its left edge
};

void PlaceBesideMainWindow(QWidget* window, TBeside side);

// Moved as little as it takes to lie wholly on its screen, after it grew.
void KeepOnScreen(QWidget* window);

// Shown, not minimised, raised and active.
void BringForward(QWidget* window);
