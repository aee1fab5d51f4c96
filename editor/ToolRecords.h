// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

#include "editor/Cursors.h"
#include "editor/HelpTopics.h"
#include "editor/History.h"
#include "editor/Tool.h"
#include "platform/Controls.h"
#include "raster/Canvas.h"

class TForm1;
class TMenuItem;
class TSpeedButton;
class QObject;

// Everything the program knows about one tool. The window makes its button and
// its menu item from the record, the views take its cursor, and the three mouse
// handlers run the steps every tool shares and leave the rest to these.
struct ToolRecord {
    using PressStep = void (*)(TForm1& form, TMouseButton button, int x, int y);
    using MoveStep = void (*)(TForm1& form, TShiftState shift, int x, int y);
    using ReleaseStep = void (*)(TForm1& form, int x, int y);
    // A figure between the anchor and the end point, both icon pixels.
    using Shape = void (*)(TCanvas& canvas, TPoint anchor, TPoint end);
    // Where a figure ends while Shift is held, from the anchor and the pointer.
    using ShiftEnd = TPoint (*)(TPoint anchor, TPoint end);

    Tool tool;
    TSpeedButton* TForm1::*button;
    const char* buttonName;
    TPoint buttonPlace;  // in the tool box
    const char* glyph;   // resources/glyphs/<glyph>.xpm
    const char* tooltip;
    // Chooses the tool: the key with this Latin letter, in any layout.
    char key;
    TMenuItem* TForm1::*menuItem;
    const char* menuCaption;
    // Null: the item just selects the tool.
    void (TForm1::*menuClick)(QObject* Sender);
    int cursor;  // a CursorName or crArrow
    HelpTopic helpTopic;
    PressStep press;
    MoveStep move;
    ReleaseStep release;
    Shape shape;        // figure tools only
    ShiftEnd shiftEnd;  // figure tools only
    TStepName stepName;  // what the Edit menu calls a gesture with it ("Отменить: заливка")
};

// In the order of the Tools menu.
std::span<const ToolRecord> ToolRecords();
const ToolRecord& RecordOf(Tool tool);
