// SPDX-License-Identifier: GPL-3.0-or-later
// The Edit menu: undo and redo, and the hooks that make gestures and commands
// into steps.
#include <QString>

#include "editor/ToolRecords.h"
#include "editor/Unit1.h"

PictureState TForm1::CurrentPicture(bool WithPages) {
    if (!WithPages)
        return PictureState::Of(SmallIcon->Picture(), IconSize, Zoom, Document.Current,
                                Document.CurrentPage().HotSpot);
    Document.TakeCurrentPage(WorkingSurface());
    PictureState state;
    state.iconSize = IconSize;
    state.zoom = Zoom;
    state.page = Document.Current;
    state.pages = std::make_shared<const std::vector<TPage>>(Document.Pages);
    return state;
}

void TForm1::ShowPicture(const PictureState& State) {
    if (State.pages) {
        Document.Pages = *State.pages;
        Document.Current = State.page;
        ShowCurrentPage();
        return;
    }
    State.CopyTo(WorkingSurface());
    if (!(Document.CurrentPage().HotSpot == State.hotSpot)) MoveHotSpot(State.hotSpot);
    if (IconSize == State.iconSize && Zoom == State.zoom) {
        BigIconPaint(BigIcon);  // only what the copy changed
        return;
    }
    IconSize = State.iconSize;
    Document.SetCurrentPageSize(IconSize);
    Zoom = State.zoom;
    ResizeViews();
    ShowIconSize();
}

namespace {

// "&Отменить: заливка", or the bare command, disabled, when there is no step.
void ShowItem(TMenuItem* item, const char* command, TStepName step) {
    QString caption = QString::fromUtf8(command);
    if (step != nullptr) caption += QString::fromUtf8(": ") + QString::fromUtf8(step);
    item->setText(caption);
    item->setEnabled(step != nullptr);
}

}  // namespace

void TForm1::ShowHistory() {
    ShowItem(UndoItem, "&Отменить", History.NextUndo());
    ShowItem(RedoItem, "&Повторить", History.NextRedo());
}

void TForm1::BeginGesture() {
    GestureTool = CurrentTool();
    History.Begin(CurrentPicture());
}

void TForm1::EndGesture() {
    History.Commit(RecordOf(GestureTool).stepName, CurrentPicture());
    ShowHistory();
    RefreshTriedCursor();
}

// A command chosen from the keyboard in mid-drag splits the gesture: what was
// drawn before it, the command, and the rest are three steps.
void TForm1::BeginCommand() {
    if (Drawing != 0) EndGesture();
    History.Begin(CurrentPicture());
}

void TForm1::BeginPagesCommand() {
    if (Drawing != 0) EndGesture();
    History.Begin(CurrentPicture(true));
}

void TForm1::EndCommand(StepKind Kind) {
    History.Commit(StepName(Kind), CurrentPicture());
    if (Drawing != 0) History.Begin(CurrentPicture());
    ShowHistory();
}

void TForm1::StartHistory() {
    History.Clear();
    if (Drawing != 0) History.Begin(CurrentPicture());
    ShowHistory();
}

// While a drag is in progress nothing is undone or redone: no half-finished
// gesture is ever recorded or restored.
void TForm1::StepThroughHistory(bool Back) {
    if (Drawing != 0 || !(Back ? History.CanUndo() : History.CanRedo())) return;
    const PictureState& next = *(Back ? History.NextUndoState() : History.NextRedoState());
    // A step on another page shows that page first.
    if (!next.pages && next.page != Document.Current) MakePageCurrent(next.page);
    PictureState state = CurrentPicture(next.pages != nullptr);
    if (Back)
        History.Undo(state);
    else
        History.Redo(state);
    ShowPicture(state);
    Modified = 1;
    ShowHistory();
}

void TForm1::UndoItemClick(QObject*) {
    StepThroughHistory(true);
}

void TForm1::RedoItemClick(QObject*) {
    StepThroughHistory(false);
}
