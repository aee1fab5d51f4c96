// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QLabel>

#include "platform/ImmediateFrame.h"
#include "platform/LabelText.h"

// A label that paints what lies under it itself. A plain label is transparent,
// so each change of its text makes Qt repaint the widgets beneath it too (a
// group box's frame, drawn by the style from a file each time); this one keeps
// a picture of them and is opaque, so a change repaints the label alone. It
// shows the same pixels as a plain label on the same parent. A new text
// during a pointer move shows in that move's immediate frame.
class TLabel : public QLabel, private TImmediatelyPainted {
  public:
    TLabel(const QString& caption, QWidget* parent);

    // QLabel's, shown at once during a pointer move.
    void setText(const QString& text);

    // Places the label at a fixed size: a new text then asks the parent for no
    // new layout (a posted event on every change otherwise).
    void SetBounds(int left, int top, int width, int height);

  protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool PaintInto(const TWindowImage& window, TParts parts) override;
    void RenderBackground();
    // The text over what lies under the label; null where the style must draw
    // it. Where changed is given, it gets the part that differs from the last.
    const QImage& Composed(QRect* changed = nullptr);

    // What the parent shows under the label, in device pixels; null when stale.
    QImage background_;
    TLabelText text_;
    // Composed as the text was set for the open frame, which shows it next.
    bool composedForFrame_ = false;
};
