// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>
#include <span>

class QImage;
class QWindow;

// Puts rectangles of a window's image (in device pixels) straight into the
// window on the X server. Qt's own flush sends each to a pixmap first and
// copies them on from there under a clip it sets and resets: for the few
// small rectangles of a pointer move, more requests than pixels. False, with
// nothing sent, where the window is not on an X server of the image's pixel
// layout or a rectangle needs more than one request.
bool PutOnX11(QWindow* window, const QImage& image, std::span<const QRect> rects);

// Whether PutOnX11 can put anything in the window.
bool CanPutOnX11(QWindow* window);
