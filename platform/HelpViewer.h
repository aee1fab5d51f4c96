#pragma once

#include <QString>

// Shows the help file in a window of its own, at a topic (0 = the contents).
void ShowHelp(const QString& helpFile, int topic);
