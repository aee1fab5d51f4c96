// The ten drawing tools.
#include "editor/Unit1.h"
#include "platform/Application.h"

int ToolCursor(Tool tool) {
    switch (tool) {
        case Tool::Pencil: return 1;
        case Tool::Point: return 2;
        case Tool::Flood: return 3;
        case Tool::Erase: return crArrow;
        case Tool::Scale: return 4;
        default: return 5;
    }
}

void TForm1::BigIconMouseDown(QObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::BigIconMouseMove(QObject*, TShiftState, int, int) {}
void TForm1::BigIconMouseUp(QObject*, TMouseButton, TShiftState, int, int) {}
void TForm1::DrawFigure(int, int) {}
void TForm1::PickColor(TMouseButton, int, int) {}
