// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The drawing tools, named after their buttons; everything else about a tool is
// its record (editor/ToolRecords.h; the table is in editor/Tools.cpp).
enum class Tool { Pencil, Line, Ellipse, Rect, FillEllipse, FillRect, Flood, Erase, Point, Scale };

// Drags a figure from an anchor, previewed over a snapshot of the picture.
bool IsFigureTool(Tool tool);
