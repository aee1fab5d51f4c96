#pragma once

// The drawing tools, named after their buttons.
enum class Tool { Pencil, Line, Ellipse, Rect, FillEllipse, FillRect, Flood, Erase, Point, Scale };

inline constexpr bool IsFigureTool(Tool tool) {
    return tool == Tool::Line || tool == Tool::Ellipse || tool == Tool::Rect ||
           tool == Tool::FillEllipse || tool == Tool::FillRect;
}

// Index in the application's cursor table (crArrow for the standard arrow).
int ToolCursor(Tool tool);
