// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPointer>
#include <QRegion>
#include <QWidget>
#include <vector>

#include "platform/WindowImage.h"

class QBackingStore;

// A widget that can write its own look straight into its window's image.
class TImmediatelyPainted {
  public:
    // Writes what the widget shows in the parts (its own coordinates, inside
    // it); false where it cannot, and then Qt repaints them.
    virtual bool PaintInto(const TWindowImage& window, TParts parts) = 0;

  protected:
    ~TImmediatelyPainted() = default;
};

// What one pointer move changes, put on screen once the move is handled:
// written straight into the window's image and sent in one flush. A repaint
// asked of Qt costs a posted event, a pass over the dirty widgets and what
// covers each, and a paint event for each of them: more than the drawing, on
// every move of a stroke. Opened on the stack around a move's handler, which
// must not wait for the user; outside one, changes are repainted by Qt.
class TImmediateFrame {
  public:
    TImmediateFrame();
    ~TImmediateFrame();
    TImmediateFrame(const TImmediateFrame&) = delete;
    TImmediateFrame& operator=(const TImmediateFrame&) = delete;

    // Tells Qt all that frames put on screen past it; before a widget moves,
    // which Qt does by copying what it holds of it.
    static void Settle();

    // Whether the open frame, if any, can show changes of the widget.
    static bool Takes(const QWidget* widget);
    // Takes a change of a widget's look for the open frame; false where there
    // is none or the widget cannot be painted so, and the caller asks Qt.
    static bool Take(QWidget* widget, TImmediatelyPainted* painter, const QRect& changed);

    // No frame is open while this lives: what it shows waits for the user.
    class Suspension {
      public:
        Suspension();
        ~Suspension();
        Suspension(const Suspension&) = delete;
        Suspension& operator=(const Suspension&) = delete;

      private:
        TImmediateFrame* suspended_;
    };

  private:
    struct Change {
        QPointer<QWidget> widget;
        TImmediatelyPainted* painter;
        TRects parts;
    };

    // The window's image where it can be written, checked once a frame.
    QBackingStore* StoreOf(const QWidget* window);
    void Present();
    using TChanges = QVarLengthArray<Change*, 8>&;
    void PresentIn(QWidget* window, TChanges changes);

    std::vector<Change> changes_;
    const QWidget* checkedWindow_ = nullptr;
    QBackingStore* checkedStore_ = nullptr;
    TImmediateFrame* outer_;
};

// Where a widget shows, in its own coordinates: inside every ancestor, less
// what a child of it or a sibling above it or above an ancestor lies over
// (covers). Under a
// see-through sibling the widget shows too, but only Qt paints the two together.
struct TShowing {
    QRect inside;
    TRects opaqueCovers;
    TRects seeThroughCovers;
};
TShowing ShowingOf(const QWidget* widget);
