#pragma once

class QMenuBar;

// F1 over an open menu asks for the help topic of the highlighted item (of the
// menu itself when none is highlighted) instead of choosing it. Covers every
// menu and submenu the bar holds when this is called.
void InstallMenuHelp(QMenuBar* menuBar);
