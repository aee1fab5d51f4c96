// The palette strip.
#include "editor/Unit1.h"

// The strip's paint, press and double-click handlers, which do nothing.
void TForm1::PalettePaint(QObject*) {}
void TForm1::PaletteMouseDown(QObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::PaletteDblClick(QObject*) {}
