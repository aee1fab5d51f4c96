// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QKeyEvent;

// The key a press came from, named by the Latin letter it carries on a
// standard keyboard ('A' to 'Z'), whatever layout is in use: the same key is
// P in the Latin layout and З in the Russian one. 0 for any other key.
char PhysicalLetterOf(const QKeyEvent& event);
