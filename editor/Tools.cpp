// The ten drawing tools. The three mouse handlers run the steps every tool
// shares and leave the rest to the tool's row in kTools.
#include <array>

#include "editor/Unit1.h"
#include "platform/Application.h"
#include "raster/Operations.h"

namespace {

using PressStep = void (*)(TForm1& form, TMouseButton button, int x, int y);
using MoveStep = void (*)(TForm1& form, TShiftState shift, int x, int y);
using ReleaseStep = void (*)(TForm1& form, int x, int y);
// A figure between the anchor and the end point, both icon pixels.
using Shape = void (*)(TCanvas& canvas, TPoint anchor, TPoint end);

struct ToolRow {
    Tool tool;
    PressStep press;
    MoveStep move;
    ReleaseStep release;
    Shape shape;  // figure tools only
    int cursor;
};

void Repaint(TForm1& form) {
    form.BigIconPaint(form.BigIcon);
}

QString PairText(int a, int b) {
    return QString("%1, %2").arg(a).arg(b);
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
    const int zoom = form.Zoom + (button == mbLeft ? 1 : -1);
    // A refused step leaves Drawing set until the release.
    if (zoom < 2 || form.IconSize * zoom > 256) return;
    form.Zoom = zoom;
    form.ResizeViews();
    form.Drawing = 0;
}

void PickAt(TForm1& form, TMouseButton button, int x, int y) {
    form.PickColor(button, x, y);
}

void FloodAt(TForm1& form, TMouseButton, int x, int y) {
    TCanvas& canvas = form.SurfaceCanvas();
    canvas.FloodFill(x, y, canvas.Pixels(x, y), fsSurface);
    Repaint(form);
}

void StampEraser(TForm1& form, TMouseButton, int x, int y) {
    TCanvas& canvas = form.SurfaceCanvas();
    canvas.Pen.Color = form.BackColor;
    canvas.Brush.Color = form.BackColor;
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

void Nothing(TForm1&, TShiftState, int, int) {}
void Nothing(TForm1&, int, int) {}

// Point and Scale end like a figure without one: the repaint and the empty
// extent are all that remain. Scale's move only repaints for the same reason.
constexpr ToolRow kTools[] = {
    {Tool::Pencil, StartStroke, ContinueStroke, Nothing, nullptr, 1},
    {Tool::Line, StartFigure, PreviewFigure, FinishFigure, LineShape, 5},
    {Tool::Ellipse, StartFigure, PreviewFigure, FinishFigure, EllipseShape, 5},
    {Tool::Rect, StartFigure, PreviewFigure, FinishFigure, RectShape, 5},
    {Tool::FillEllipse, StartFigure, PreviewFigure, FinishFigure, FilledEllipseShape, 5},
    {Tool::FillRect, StartFigure, PreviewFigure, FinishFigure, FilledRectShape, 5},
    {Tool::Flood, FloodAt, Nothing, Nothing, nullptr, 3},
    {Tool::Erase, StampEraser, ContinueErasing, EndErasing, nullptr, crArrow},
    {Tool::Point, PickAt, PickUnderPointer, FinishFigure, nullptr, 2},
    {Tool::Scale, StepZoom, PreviewFigure, FinishFigure, nullptr, 4},
};

constexpr bool RowsFollowTheEnum() {
    for (std::size_t i = 0; i < std::size(kTools); ++i) {
        if (static_cast<std::size_t>(kTools[i].tool) != i) return false;
        if ((kTools[i].shape != nullptr) != IsFigureTool(kTools[i].tool)) return false;
    }
    return std::size(kTools) == 10;
}
static_assert(RowsFollowTheEnum(), "one row per tool, in the order of the Tool enum");

const ToolRow& RowOf(Tool tool) {
    return kTools[static_cast<std::size_t>(tool)];
}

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

}  // namespace

int ToolCursor(Tool tool) {
    return RowOf(tool).cursor;
}

void TForm1::BigIconMouseDown(QObject* Sender, TMouseButton Button, TShiftState, int X, int Y) {
    Modified = 1;
    if (Button != mbLeft && Button != mbRight) return;
    TCanvas& canvas = SurfaceCanvas();
    canvas.Pen.Color = canvas.Brush.Color = Button == mbLeft ? ForeColor : BackColor;
    if (Drawing != 0) {
        CancelDrag(*this);
        return;
    }
    Snapshot.reset();
    Drawing = 1;
    canvas.Pen.Width = 1;
    int iconX = 0;
    int iconY = 0;
    if (!MapToIcon(Sender, X, Y, iconX, iconY)) return;
    RowOf(CurrentTool()).press(*this, Button, iconX, iconY);
}

void TForm1::BigIconMouseMove(QObject* Sender, TShiftState Shift, int X, int Y) {
    int iconX = 0;
    int iconY = 0;
    if (!MapToIcon(Sender, X, Y, iconX, iconY)) return;
    Label2->setText(PairText(iconX, iconY));
    if (Drawing == 0 || (Shift & (ssLeft | ssRight)) == 0) return;
    RowOf(CurrentTool()).move(*this, Shift, iconX, iconY);
}

void TForm1::BigIconMouseUp(QObject* Sender, TMouseButton, TShiftState, int X, int Y) {
    int iconX = 0;
    int iconY = 0;
    if (Drawing == 0 || !MapToIcon(Sender, X, Y, iconX, iconY)) return;
    Drawing = 0;
    RowOf(CurrentTool()).release(*this, iconX, iconY);
    // Only a figure tool finishes its figure, but a tool chosen from the menu
    // in the middle of a figure drag must not keep that figure's snapshot alive.
    Snapshot.reset();
}

void TForm1::DrawFigure(int IconX, int IconY) {
    if (!Snapshot) return;
    RestoreSnapshot(*this);
    // A tool chosen from the menu in mid-drag may draw no figure.
    if (const Shape shape = RowOf(CurrentTool()).shape) {
        shape(SurfaceCanvas(), {StartX, StartY}, {IconX, IconY});
    }
    Label3->setText(PairText(IconX - StartX, IconY - StartY));
}

void TForm1::PickColor(TMouseButton Button, int IconX, int IconY) {
    if (Button != mbLeft && Button != mbRight) return;
    const TColor picked = SurfaceCanvas().Pixels(IconX, IconY);
    // Outside the surface there is no colour to take: the read answers
    // clInvalid, which must never become a drawing colour.
    if (!IsValidColor(picked)) return;
    if (Button == mbLeft) {
        ForeColor = picked;
        DrawForeSwatch();
    } else {
        BackColor = picked;
        DrawBackSwatch();
        DrawForeSwatch();
    }
}
