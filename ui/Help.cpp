// The Help menu.
#include "editor/Unit1.h"
#include "platform/Application.h"

void TForm1::N24Click(QObject*) { Application->HelpCommand(HELP_CONTENTS, 0); }
void TForm1::N26Click(QObject*) {}
