// The File menu commands and the unsaved-drawing question.
#include "editor/Unit1.h"

// Each member here returns a fixed value or does nothing: no argument is read, no file is touched
// and no form state changes.
bool TForm1::WriteIcon() { return false; }
int TForm1::WriteIconFile(const IconImage&, const QString&) { return 1; }
bool TForm1::SaveIcon(bool) { return false; }
bool TForm1::QuerySave() { return true; }
void TForm1::N16x161Click(QObject*) {}
void TForm1::N2Click(QObject*) {}
void TForm1::N3Click(QObject*) {}
void TForm1::N4Click(QObject*) {}
void TForm1::N6Click(QObject*) {}
void TForm1::FormClose(QObject*, TCloseAction&) {}
