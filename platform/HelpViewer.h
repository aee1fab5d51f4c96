// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextBrowser;

// Shows the help file in a window of its own, at a topic (0 = the contents, a
// topic N = the anchor <a name="N">). There is one such window: a later request
// reuses it and brings it forward. A help file that cannot be read is reported
// in one message and nothing else happens.
void ShowHelp(const QString& helpFile, int topic);

// The help window, or nullptr before the first help shown.
QTextBrowser* HelpWindow();
