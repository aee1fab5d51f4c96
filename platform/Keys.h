// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;
class QObject;

// The key a press came from, named by the Latin letter it carries on a
// standard keyboard ('A' to 'Z'), whatever layout is in use: the same key is
// P in the Latin layout and З in the Russian one. 0 for any other key.
char PhysicalLetterOf(const QKeyEvent& event);

// Makes every Ctrl shortcut of the program's actions answer to its key in any
// layout: in one without Latin letters, Ctrl with the key that is Z in the
// Latin layout is Ctrl+Z, whatever letter the layout puts there.
void InstallPhysicalShortcuts(QObject& application);
