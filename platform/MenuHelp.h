// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QMenuBar;

// F1 over an open menu asks for the help topic of the highlighted item (of the
// menu itself when none is highlighted) instead of choosing it; F1 over a title
// of the bar highlighted from the keyboard, no menu open, asks for that menu's
// own topic. Covers every menu and submenu the bar holds when this is called.
void InstallMenuHelp(QMenuBar* menuBar);
