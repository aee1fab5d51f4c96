// Commands that change the whole picture at once.
#include "editor/Unit1.h"

void TForm1::N10Click(QObject*) {}
void TForm1::N8Click(QObject*) {}
void TForm1::N9Click(QObject*) {}
void TForm1::N32Click(QObject*) {}
