// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRegion>
#include <QWidget>
#include <functional>
#include <vector>

#include "platform/ImmediateFrame.h"
#include "platform/WindowImage.h"
#include "raster/Canvas.h"
#include "raster/Display.h"

class QAction;

enum TMouseButton { mbLeft, mbRight, mbMiddle };

enum TShiftFlag : unsigned {
    ssShift = 1u << 0,
    ssAlt = 1u << 1,
    ssCtrl = 1u << 2,
    ssLeft = 1u << 3,
    ssRight = 1u << 4,
    ssMiddle = 1u << 5,
    ssDouble = 1u << 6,
};
using TShiftState = unsigned;

using TNotifyEvent = std::function<void(QObject* sender)>;
using TMouseEvent =
    std::function<void(QObject* sender, TMouseButton button, TShiftState shift, int x, int y)>;
using TMouseMoveEvent = std::function<void(QObject* sender, TShiftState shift, int x, int y)>;

// Help topic numbers carried by controls and menu items.
void SetHelpContext(QObject* object, int context);
int HelpContextOf(const QObject* object);

// Sets a cursor of the application's cursor table on a control.
void SetControlCursor(QWidget* control, int cursorIndex);

// A control that draws from a raster of its own and reports the mouse as the
// classic toolkit does: the second press of a left double click arrives as
// OnDblClick followed by OnMouseDown; moves come with or without a button held,
// and while one is held the control keeps them, also outside itself. What a
// move's handler changes shows in one immediate frame.
class TGraphicControl : public QWidget, protected TImmediatelyPainted {
  public:
    explicit TGraphicControl(QWidget* parent);

    TMouseEvent OnMouseDown;
    TMouseMoveEvent OnMouseMove;
    TMouseEvent OnMouseUp;
    TNotifyEvent OnDblClick;

    void SetBounds(int left, int top, int width, int height);

    // What the control shows, in the window system's own pixel format.
    const TDisplayImage& Display() const { return display_; }

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    // Puts the display image's part in the event's region on screen at 1:1
    // logical pixels, crisp at any device ratio: a plain copy, no conversion.
    void Present(const QPaintEvent* event);
    // The same straight into the window's image; false where that cannot be.
    bool CopyInto(const TWindowImage& window, TParts parts) const;

    virtual void SizeChanged() {}

    TDisplayImage display_;

  private:
    void DeliverPress(QMouseEvent* event, bool doubleClick);
};

// A paint box: its canvas is a raster the size of the control. OnPaint draws
// into it, or straight into the display image, when the window system asks;
// drawing outside OnPaint shows at the next frame without OnPaint, and only
// the changed rectangles are repainted.
class TPaintBox : public TGraphicControl {
    TRaster surface_;

  public:
    explicit TPaintBox(QWidget* parent);

    TCanvas Canvas;
    TNotifyEvent OnPaint;
    TRaster& Surface() { return surface_; }
    TDisplayImage& Display() { return display_; }

  protected:
    void paintEvent(QPaintEvent* event) override;
    void SizeChanged() override;
    bool PaintInto(const TWindowImage& window, TParts parts) override;

  private:
    void Drawn(const TRect& r);
    void ConvertDrawn();

    // The part of the surface drawn since its last conversion to the display.
    TRect unconverted_;
    bool painting_ = false;
    bool drawnSinceLastPaint_ = false;
    bool resized_ = true;
};

// An image control holding a bitmap, shown at 1:1 from its top-left corner and
// repainted whenever the bitmap changes. The bitmap keeps its size whatever
// the control's, until SetPictureSize.
class TImage : public TGraphicControl {
    TRaster picture_;

  public:
    TImage(QWidget* parent, int bitmapWidth, int bitmapHeight);

    TRaster& Picture() { return picture_; }
    // A bitmap of the new size, its new pixels white; the whole control repainted.
    void SetPictureSize(int width, int height);
    TCanvas Canvas;
    // What shows through the bitmap's transparent and partly transparent pixels.
    TBackdrop Backdrop;
    // Told where the bitmap changed, after the control has asked for its repaint.
    std::function<void(const TRect&)> OnPictureChange;

    // Shows the places of the bitmap changed without notice at the next frame,
    // and tells OnPictureChange of each.
    void PictureChanged(const std::vector<TRect>& places);

    // The bitmap's pixel shown at the control's top-left corner: (0, 0) but
    // for a bitmap larger than the control.
    TPoint Origin() const { return origin_; }
    void SetOrigin(TPoint origin);

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool PaintInto(const TWindowImage& window, TParts parts) override;

  private:
    void Repaint(const TRect& changed);
    // Asks Qt to repaint the places; false where there is none.
    bool RepaintInBands(const std::vector<TRect>& places);
    void ConvertShown(TParts parts);
    // Converts the bitmap under shown (control coordinates) into the display.
    void ToDisplay(const TRect& shown);

    TPoint origin_;
    // Asked to be repainted and converted already, by PictureChanged.
    QRegion converted_;
};
