// SPDX-License-Identifier: GPL-3.0-or-later
// Commands that change the whole picture at once, each one step of the history
// and each a change the user made: the picture is marked unsaved.
#include "editor/Unit1.h"
#include "raster/Alpha.h"
#include "raster/Operations.h"
#include "raster/Transform.h"

void TForm1::N10Click(QObject* Sender) {
    int newSize = 0;
    if (Sender == N10) newSize = 16;
    if (Sender == N11) newSize = 32;
    if (newSize == 0) return;
    if (newSize == IconSize) {
        ShowNotice("Иконка уже имеет этот размер!", 0);
        return;
    }
    BeginCommand();
    SmallIcon->SetBounds(SmallIcon->x(), SmallIcon->y(), 32, 32);
    // In place: growing repeats each pixel as a 2 × 2 block, shrinking ANDs each
    // block into one pixel and leaves the rest of the old picture in the hidden part.
    const TRect from{0, 0, IconSize, IconSize};
    const TRect to{0, 0, newSize, newSize};
    if (newSize < IconSize && !KeepsAlpha()) {
        // Holes take part in the colour they show, and what comes out in
        // BackColor is a hole, as if drawn so.
        TRaster shown = WorkingSurface();
        ShowRect(shown, from, BackColor, false);
        StretchBlt(WorkingSurface(), to, shown, from);
        MakeBackTransparent(WorkingSurface(), to, BackColor);
    } else {
        StretchBlt(WorkingSurface(), to, WorkingSurface(), from);
    }
    MoveHotSpot(ScaledHotSpot(Document.CurrentPage().HotSpot, IconSize, newSize));
    IconSize = newSize;
    Document.SetCurrentPageSize(newSize);
    Zoom = 256 / newSize;
    ResizeViews();
    ShowIconSize();
    Modified = 1;
    EndCommand(newSize == 16 ? StepKind::ConvertTo16 : StepKind::ConvertTo32);
}

void TForm1::N8Click(QObject*) {
    BeginCommand();
    const TRect square{0, 0, IconSize, IconSize};
    // Kept with a mask, the picture is inverted as it is shown: a hole becomes
    // the complement of the colour it shows, and a pixel that becomes
    // BackColor a hole. With alpha kept, each pixel keeps its alpha.
    if (!KeepsAlpha()) ShowRect(WorkingSurface(), square, BackColor, false);
    InvertRect(WorkingSurface(), square);
    if (!KeepsAlpha()) MakeBackTransparent(WorkingSurface(), square, BackColor);
    SmallIcon->update();
    BigIconPaint(BigIcon);
    Modified = 1;
    EndCommand(StepKind::Invert);
}

void TForm1::N9Click(QObject*) {
    BeginCommand();
    ClearIconSquare();
    Modified = 1;
    EndCommand(StepKind::Clear);
}

void TForm1::ClearIconSquare() {
    SurfaceCanvas().Brush.Color = PaintColour(BackColor);
    SurfaceCanvas().FillRect({0, 0, IconSize, IconSize});
    BigIconPaint(BigIcon);
}

void TForm1::N32Click(QObject*) {
    N32->SetChecked(!N32->Checked());
    RefreshPreview();
}

void TForm1::FlipItemClick(QObject* Sender) {
    struct Turn {
        TMenuItem* item;
        TSquareTurn turn;
        StepKind step;
    };
    const Turn turns[] = {
        {FlipHorizontalItem, TSquareTurn::FlipHorizontal, StepKind::FlipHorizontal},
        {FlipVerticalItem, TSquareTurn::FlipVertical, StepKind::FlipVertical},
        {RotateClockwiseItem, TSquareTurn::Clockwise, StepKind::RotateClockwise},
        {RotateCounterClockwiseItem, TSquareTurn::CounterClockwise,
         StepKind::RotateCounterClockwise},
    };
    for (const Turn& turn : turns) {
        if (Sender != turn.item) continue;
        BeginCommand();
        TurnSquare(WorkingSurface(), IconSize, turn.turn);
        // A cursor clicks where it did on its picture.
        const THotSpot spot = Document.CurrentPage().HotSpot;
        const TPoint turned = TurnedPoint({spot.X, spot.Y}, IconSize, turn.turn);
        MoveHotSpot({turned.X, turned.Y});
        BigIconPaint(BigIcon);
        Modified = 1;
        EndCommand(turn.step);
    }
}

// The format of the current page: checked is «32 бита», unchecked «24 бита с маской».
void TForm1::AlphaChannelItemClick(QObject*) {
    SetPageFormat(Document.CurrentPage().Format == PageFormat::Alpha32 ? PageFormat::Masked24
                                                                       : PageFormat::Alpha32);
}
