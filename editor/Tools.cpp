// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing tools: the table of their records and the three mouse handlers
// that run the steps every tool shares and leave the rest to the record.
#include <array>
#include <charconv>

#include "editor/ShiftSnap.h"
#include "editor/ToolRecords.h"
#include "editor/Unit1.h"
#include "editor/Zoom.h"
#include "platform/Application.h"
#include "raster/Alpha.h"
#include "raster/Operations.h"

namespace {

void Repaint(TForm1& form) {
    form.BigIconPaint(form.BigIcon);
}

// Built on every mouse move: written into one buffer, the text costs a fraction
// of what arg() or appended numbers do.
QString PairText(int a, int b) {
    char text[32];
    char* end = std::to_chars(text, text + 12, a).ptr;
    *end++ = ',';
    *end++ = ' ';
    end = std::to_chars(end, end + 12, b).ptr;
    return QString::fromLatin1(text, end - text);
}

// Right and bottom exclusive. Dragged left of or above the anchor, the box
// stops short of the anchor's own column or row.
TRect FigureBox(TPoint anchor, TPoint end) {
    TRect box;
    if (end.X < anchor.X) {
        box.Left = end.X;
        box.Right = anchor.X;
    } else {
        box.Left = anchor.X;
        box.Right = end.X + 1;
    }
    if (end.Y < anchor.Y) {
        box.Top = end.Y;
        box.Bottom = anchor.Y;
    } else {
        box.Top = anchor.Y;
        box.Bottom = end.Y + 1;
    }
    return box;
}

// Press steps.

void StepZoom(TForm1& form, TMouseButton button, int, int) {
    const int zoom = SteppedZoom(form.IconSize, form.Zoom, button == mbLeft ? 1 : -1);
    // A refused step leaves Drawing set until the release.
    if (zoom == 0) return;
    form.Zoom = zoom;
    form.ResizeViews();
    form.Drawing = 0;
}

void PickAt(TForm1& form, TMouseButton button, int x, int y) {
    form.PickColor(button, x, y);
}

void FloodAt(TForm1& form, TMouseButton, int x, int y) {
    TCanvas& canvas = form.SurfaceCanvas();
    // Kept with a mask, pixels are alike by the colour they show.
    canvas.FloodFill(x, y, canvas.Pixels(x, y), fsSurface,
                     form.KeepsAlpha() ? TFillMatch::Exact : TFillMatch::Colour);
    Repaint(form);
}

void StampEraser(TForm1& form, TMouseButton, int x, int y) {
    TCanvas& canvas = form.SurfaceCanvas();
    canvas.Pen.Color = canvas.Brush.Color = form.PaintColour(form.BackColor);
    canvas.FillRect({x - 1, y - 1, x + 2, y + 2});
    canvas.Pen.Width = 3;
    canvas.MoveTo(x, y);
    Repaint(form);
}

void StartStroke(TForm1& form, TMouseButton, int x, int y) {
    TCanvas& canvas = form.SurfaceCanvas();
    canvas.MoveTo(x, y);
    canvas.Pixels(x, y) = canvas.Pen.Color;
    Repaint(form);
}

void StartFigure(TForm1& form, TMouseButton, int x, int y) {
    form.StartX = x;
    form.StartY = y;
    form.Snapshot = std::make_unique<TRaster>(form.WorkingSurface());
}

// Move steps. Qt merges queued moves, so the freehand tools join each point
// to the one before rather than setting single pixels.

void PickUnderPointer(TForm1& form, TShiftState shift, int x, int y) {
    form.PickColor((shift & ssLeft) != 0 ? mbLeft : mbRight, x, y);
}

void ContinueStroke(TForm1& form, TShiftState, int x, int y) {
    TCanvas& canvas = form.SurfaceCanvas();
    canvas.LineTo(x, y);
    canvas.Pixels(x, y) = canvas.Pen.Color;
    Repaint(form);
}

void ContinueErasing(TForm1& form, TShiftState, int x, int y) {
    form.SurfaceCanvas().LineTo(x, y);
    Repaint(form);
}

void PreviewFigure(TForm1& form, TShiftState, int x, int y) {
    form.DrawFigure(x, y);
    Repaint(form);
}

// Release steps.

void EndErasing(TForm1& form, int, int) {
    form.SurfaceCanvas().Pen.Width = 1;
}

void FinishFigure(TForm1& form, int x, int y) {
    form.DrawFigure(x, y);
    Repaint(form);
    form.Snapshot.reset();
    form.Label3->setText("");
}

// Shapes.

void LineShape(TCanvas& canvas, TPoint anchor, TPoint end) {
    canvas.MoveTo(anchor.X, anchor.Y);
    canvas.LineTo(end.X, end.Y);
    canvas.Pixels(end.X, end.Y) = canvas.Pen.Color;
}

void EllipseShape(TCanvas& canvas, TPoint anchor, TPoint end) {
    const TRect box = FigureBox(anchor, end);
    canvas.Arc(box.Left, box.Top, box.Right, box.Bottom, 0, 0, 0, 0);
}

void RectShape(TCanvas& canvas, TPoint anchor, TPoint end) {
    canvas.FrameRect(FigureBox(anchor, end));
}

// Pen and brush share the button colour, so this is a solid ellipse.
void FilledEllipseShape(TCanvas& canvas, TPoint anchor, TPoint end) {
    const TRect box = FigureBox(anchor, end);
    canvas.Ellipse(box.Left, box.Top, box.Right, box.Bottom);
}

void FilledRectShape(TCanvas& canvas, TPoint anchor, TPoint end) {
    canvas.FillRect(FigureBox(anchor, end));
}

// Shift's rules, defined here so that the table's check can see they are not null.
TPoint StraightLineEnd(TPoint anchor, TPoint end) {
    return SnapLineEnd(anchor, end);
}
TPoint SquareEnd(TPoint anchor, TPoint end) {
    return SquareBoxEnd(anchor, end);
}

void Nothing(TForm1&, TShiftState, int, int) {}
void Nothing(TForm1&, int, int) {}

// The tools, in the order of the Tools menu. Besides its record here, a new
// tool needs (tests/app/ToolRecordsTest.cpp checks what it can):
//   editor/Tool.h: a value in Tool;
//   editor/Unit1.h: its button and its menu item;
//   resources/glyphs/<glyph>.xpm, and its row in resources/README.md;
//   its cursor: an existing CursorName or crArrow, or one of its own in
//     resources/cursors/ and editor/Cursors.h, with resources/cursors/README.md;
//   the help file: the key table, the tables of topics 1 and 7, topic 7's keys;
//   room in the tool box (ui/MainWindow.cpp), full at ten, and so the layout's
//     tables in tests/app/MainWindowTest.cpp and tests/e2e/harness.py;
//   README.md: the number of tools and the keys.
//
// Point and Scale end like a figure without one: the repaint and the empty
// extent are all that remain. Scale's move only repaints for the same reason.
// Their gestures change pixels only when a freehand tool was chosen from the
// menu in mid-drag, so such a step is named as a pencil stroke.
constexpr char kPencilStroke[] = "карандаш";

constexpr ToolRecord kToolRecords[] = {
    {
        .tool = Tool::Pencil,
        .button = &TForm1::PencilButton,
        .buttonName = "PencilButton",
        .buttonPlace = {33, 44},
        .glyph = "pencil",
        .tooltip = "Карандаш",
        .key = 'P',
        .menuItem = &TForm1::N15,
        .menuCaption = "&Карандаш",
        .menuClick = &TForm1::N15Click,
        .cursor = crPen,
        .helpTopic = kHelpDrawingTools,
        .press = StartStroke,
        .move = ContinueStroke,
        .release = Nothing,
        .shape = nullptr,
        .shiftEnd = nullptr,
        .stepName = kPencilStroke,
    },
    {
        .tool = Tool::Line,
        .button = &TForm1::LineButton,
        .buttonName = "LineButton",
        .buttonPlace = {8, 44},
        .glyph = "line",
        .tooltip = "Линия",
        .key = 'L',
        .menuItem = &TForm1::N16,
        .menuCaption = "&Линия",
        .menuClick = &TForm1::N16Click,
        .cursor = crFigures,
        .helpTopic = kHelpDrawingTools,
        .press = StartFigure,
        .move = PreviewFigure,
        .release = FinishFigure,
        .shape = LineShape,
        .shiftEnd = StraightLineEnd,
        .stepName = "линия",
    },
    {
        .tool = Tool::Ellipse,
        .button = &TForm1::EllipseButton,
        .buttonName = "EllipseButton",
        .buttonPlace = {8, 94},
        .glyph = "ellipse",
        .tooltip = "Эллипс",
        .key = 'E',
        .menuItem = &TForm1::N17,
        .menuCaption = "&Эллипс",
        .menuClick = &TForm1::N17Click,
        .cursor = crFigures,
        .helpTopic = kHelpDrawingTools,
        .press = StartFigure,
        .move = PreviewFigure,
        .release = FinishFigure,
        .shape = EllipseShape,
        .shiftEnd = SquareEnd,
        .stepName = "эллипс",
    },
    {
        .tool = Tool::Rect,
        .button = &TForm1::RectButton,
        .buttonName = "RectButton",
        .buttonPlace = {33, 94},
        .glyph = "rect",
        .tooltip = "Прямоугольник",
        .key = 'R',
        .menuItem = &TForm1::N18,
        .menuCaption = "&Парямоугольник",
        .menuClick = &TForm1::N18Click,
        .cursor = crFigures,
        .helpTopic = kHelpDrawingTools,
        .press = StartFigure,
        .move = PreviewFigure,
        .release = FinishFigure,
        .shape = RectShape,
        .shiftEnd = SquareEnd,
        .stepName = "прямоугольник",
    },
    {
        .tool = Tool::Flood,
        .button = &TForm1::FloodButton,
        .buttonName = "FloodButton",
        .buttonPlace = {33, 19},
        .glyph = "flood",
        .tooltip = "Заливка",
        .key = 'F',
        .menuItem = &TForm1::N19,
        .menuCaption = "&Заливка",
        .menuClick = &TForm1::N19Click,
        .cursor = crFlood,
        .helpTopic = kHelpDrawingTools,
        .press = FloodAt,
        .move = Nothing,
        .release = Nothing,
        .shape = nullptr,
        .shiftEnd = nullptr,
        .stepName = "заливка",
    },
    {
        .tool = Tool::Erase,
        .button = &TForm1::EraseButton,
        .buttonName = "EraseButton",
        .buttonPlace = {8, 19},
        .glyph = "erase",
        .tooltip = "Резинка",
        .key = 'X',
        .menuItem = &TForm1::N20,
        .menuCaption = "&Резинка",
        .menuClick = &TForm1::N20Click,
        .cursor = crArrow,
        .helpTopic = kHelpDrawingTools,
        .press = StampEraser,
        .move = ContinueErasing,
        .release = EndErasing,
        .shape = nullptr,
        .shiftEnd = nullptr,
        .stepName = "резинка",
    },
    {
        .tool = Tool::Point,
        .button = &TForm1::PointButton,
        .buttonName = "PointButton",
        .buttonPlace = {8, 69},
        .glyph = "point",
        .tooltip = "Пипетка",
        .key = 'I',
        .menuItem = &TForm1::N27,
        .menuCaption = "Пипетка",
        .menuClick = &TForm1::N27Click,
        .cursor = crPipette,
        .helpTopic = kHelpDrawingTools,
        .press = PickAt,
        .move = PickUnderPointer,
        .release = FinishFigure,
        .shape = nullptr,
        .shiftEnd = nullptr,
        .stepName = kPencilStroke,
    },
    {
        .tool = Tool::Scale,
        .button = &TForm1::ScaleButton,
        .buttonName = "ScaleButton",
        .buttonPlace = {33, 69},
        .glyph = "scale",
        .tooltip = "Масштаб",
        .key = 'Z',
        .menuItem = &TForm1::N28,
        .menuCaption = "Масштаб",
        .menuClick = &TForm1::N28Click,
        .cursor = crScale,
        .helpTopic = kHelpDrawingTools,
        .press = StepZoom,
        .move = PreviewFigure,
        .release = FinishFigure,
        .shape = nullptr,
        .shiftEnd = nullptr,
        .stepName = kPencilStroke,
    },
    {
        .tool = Tool::FillEllipse,
        .button = &TForm1::FillEllipseButton,
        .buttonName = "FillEllipseButton",
        .buttonPlace = {8, 119},
        .glyph = "fillellipse",
        .tooltip = "Эллипс заполненный",
        .key = 'W',
        .menuItem = &TForm1::N21,
        .menuCaption = "Э&ллипс заполненный",
        .menuClick = &TForm1::N21Click,
        .cursor = crFigures,
        .helpTopic = kHelpDrawingTools,
        .press = StartFigure,
        .move = PreviewFigure,
        .release = FinishFigure,
        .shape = FilledEllipseShape,
        .shiftEnd = SquareEnd,
        .stepName = "эллипс заполненный",
    },
    {
        .tool = Tool::FillRect,
        .button = &TForm1::FillRectButton,
        .buttonName = "FillRectButton",
        .buttonPlace = {33, 119},
        .glyph = "fillrect",
        .tooltip = "Прямоугольник заполненный",
        .key = 'T',
        .menuItem = &TForm1::N22,
        .menuCaption = "П&рямоугольник заполн.",
        .menuClick = &TForm1::N22Click,
        .cursor = crFigures,
        .helpTopic = kHelpDrawingTools,
        .press = StartFigure,
        .move = PreviewFigure,
        .release = FinishFigure,
        .shape = FilledRectShape,
        .shiftEnd = SquareEnd,
        .stepName = "прямоугольник заполненный",
    },
};

// Every enum value has exactly one record, only figure tools have a shape,
// and no two tools share a key.
constexpr bool OneRecordPerTool() {
    constexpr std::size_t count = std::size(kToolRecords);
    std::array<int, count> seen{};
    for (const ToolRecord& record : kToolRecords) {
        const auto index = static_cast<std::size_t>(record.tool);
        if (index >= count || seen[index]++ != 0) return false;
        if ((record.shape != nullptr) != (record.press == StartFigure)) return false;
        if ((record.shiftEnd != nullptr) != (record.shape != nullptr)) return false;
        for (const ToolRecord& other : kToolRecords) {
            if (&other != &record && other.key == record.key) return false;
        }
    }
    return true;
}
static_assert(OneRecordPerTool(), "one record per tool");

// BitBlt rather than assignment: the small view must hear of the change.
void RestoreSnapshot(TForm1& form) {
    const TRaster& snapshot = *form.Snapshot;
    BitBlt(form.WorkingSurface(), 0, 0, snapshot.Width(), snapshot.Height(), snapshot, 0, 0,
           SRCCOPY);
}

// A second button during a drag: a figure goes back to the picture it started
// from, any other tool just stops.
void CancelDrag(TForm1& form) {
    form.Drawing = 0;
    if (!form.Snapshot) return;
    RestoreSnapshot(form);
    Repaint(form);
    form.Snapshot.reset();
}

// Shift held keeps a figure straight or square; every other tool, and a drag
// without Shift, ends where the pointer is.
TPoint FigureEnd(const TForm1& form, TShiftState shift, TPoint pointer) {
    const ToolRecord::ShiftEnd shiftEnd = RecordOf(form.CurrentTool()).shiftEnd;
    if ((shift & ssShift) == 0 || !form.Snapshot || shiftEnd == nullptr) return pointer;
    return shiftEnd({form.StartX, form.StartY}, pointer);
}

}  // namespace

std::span<const ToolRecord> ToolRecords() {
    return kToolRecords;
}

const ToolRecord& RecordOf(Tool tool) {
    for (const ToolRecord& record : kToolRecords) {
        if (record.tool == tool) return record;
    }
    return kToolRecords[0];
}

bool IsFigureTool(Tool tool) {
    return RecordOf(tool).shape != nullptr;
}

void TForm1::BigIconMouseDown(QObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    // Setting the hot spot, a press draws nothing; a drag begun before goes on.
    if (SettingHotSpot() && Drawing == 0) {
        int iconX = 0;
        int iconY = 0;
        if (Button == mbLeft && MapToIcon(Sender, X, Y, iconX, iconY)) SetHotSpot(iconX, iconY);
        return;
    }
    Modified = 1;
    if (Button != mbLeft && Button != mbRight) return;
    TCanvas& canvas = SurfaceCanvas();
    canvas.Pen.Color = canvas.Brush.Color = PaintColour(Button == mbLeft ? ForeColor : BackColor);
    if (Drawing != 0) {
        CancelDrag(*this);
        EndGesture();
        return;
    }
    Snapshot.reset();
    Drawing = 1;
    BeginGesture();
    canvas.Pen.Width = 1;
    int iconX = 0;
    int iconY = 0;
    if (!MapToIcon(Sender, X, Y, iconX, iconY)) return;
    RecordOf(CurrentTool()).press(*this, Button, iconX, iconY);
}

bool TForm1::CancelDragByKey() {
    if (Drawing == 0) return false;
    CancelDrag(*this);
    EndGesture();
    return true;
}

void TForm1::BigIconMouseMove(QObject* Sender, TShiftState Shift, int X, int Y) {
    int iconX = 0;
    int iconY = 0;
    if (!MapToIcon(Sender, X, Y, iconX, iconY)) return;
    Label2->setText(PairText(iconX, iconY));
    if (Drawing == 0 || (Shift & (ssLeft | ssRight)) == 0) return;
    const TPoint end = FigureEnd(*this, Shift, {iconX, iconY});
    RecordOf(CurrentTool()).move(*this, Shift, end.X, end.Y);
}

void TForm1::BigIconMouseUp(QObject* Sender, TMouseButton, TShiftState Shift, int X, int Y) {
    int iconX = 0;
    int iconY = 0;
    if (Drawing == 0 || !MapToIcon(Sender, X, Y, iconX, iconY)) return;
    Drawing = 0;
    const TPoint end = FigureEnd(*this, Shift, {iconX, iconY});
    RecordOf(CurrentTool()).release(*this, end.X, end.Y);
    // Only a figure tool finishes its figure, but a tool chosen from the menu
    // in the middle of a figure drag must not keep that figure's snapshot alive.
    Snapshot.reset();
    EndGesture();
}

void TForm1::DrawFigure(int IconX, int IconY) {
    if (!Snapshot) return;
    RestoreSnapshot(*this);
    // A tool chosen from the menu in mid-drag may draw no figure.
    if (const ToolRecord::Shape shape = RecordOf(CurrentTool()).shape) {
        shape(SurfaceCanvas(), {StartX, StartY}, {IconX, IconY});
    }
    Label3->setText(PairText(IconX - StartX, IconY - StartY));
}

void TForm1::PickColor(TMouseButton Button, int IconX, int IconY) {
    if (Button != mbLeft && Button != mbRight) return;
    // Outside the surface there is no colour to take.
    if (!WorkingSurface().Contains(IconX, IconY)) return;
    TColor picked = SurfaceCanvas().Pixels(IconX, IconY);
    // Kept with a mask, a pixel is taken as it is shown: a hole by the colour it keeps.
    if (!KeepsAlpha()) picked = ColourOf(picked);
    if (Button == mbLeft) {
        ForeColor = picked;
        DrawForeSwatch();
    } else {
        BackColor = picked;
        BackdropChanged();
        DrawBackSwatch();
        DrawForeSwatch();
    }
}
