// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Controls.h"

#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QVariant>
#include <QWindow>
#include <algorithm>
#include <cmath>
#include <optional>

#include "platform/Application.h"
#include "platform/WindowImage.h"

namespace {

constexpr char kHelpContextProperty[] = "helpContext";

TShiftState ShiftOf(const QMouseEvent* event) {
    TShiftState shift = 0;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers & Qt::ShiftModifier) shift |= ssShift;
    if (modifiers & Qt::AltModifier) shift |= ssAlt;
    if (modifiers & Qt::ControlModifier) shift |= ssCtrl;
    const Qt::MouseButtons buttons = event->buttons();
    if (buttons & Qt::LeftButton) shift |= ssLeft;
    if (buttons & Qt::RightButton) shift |= ssRight;
    if (buttons & Qt::MiddleButton) shift |= ssMiddle;
    return shift;
}

bool ButtonOf(const QMouseEvent* event, TMouseButton& button) {
    switch (event->button()) {
        case Qt::LeftButton:
            button = mbLeft;
            return true;
        case Qt::RightButton:
            button = mbRight;
            return true;
        case Qt::MiddleButton:
            button = mbMiddle;
            return true;
        default:
            return false;
    }
}

// The logical pixel of the control that a device pixel of the window shows:
// the one under the device pixel's centre, and the first of two when the
// centre lies on the border between them.
int LogicalPixel(qreal sceneCoordinate, int controlOrigin, qreal ratio) {
    // A whole device pixel divided by the ratio and multiplied back may come
    // out a rounding error short of itself; the window system's own fractions
    // are at least 1/65536.
    constexpr qreal kRoundingError = 1e-6;
    const qreal device = std::floor(sceneCoordinate * ratio + kRoundingError);
    const qreal centre = (device + 0.5) / ratio - controlOrigin;
    // Outside the control during a drag the result is negative: -0.5 gives -1.
    return static_cast<int>(std::ceil(centre)) - 1;
}

// The last mouse event a top-level window got, before Qt hands it on to the
// control under the pointer. Its position is exact on every event, while the
// control's copy loses its window-relative position (to (-1, -1)) on the first
// move after the pointer jumped off another control in one go.
class WindowPointer : public QObject {
  public:
    static const WindowPointer& Installed() {
        static QPointer<WindowPointer> installed;
        if (!installed) {
            installed = new WindowPointer(qApp);
            qApp->installEventFilter(installed);
        }
        return *installed;
    }

    // The window position of the event the control got, when the window's own
    // copy of it was the last one seen.
    std::optional<QPointF> Of(const QWidget* control, const QMouseEvent* event) const {
        if (window_ == nullptr || window_ != control->window()->windowHandle() ||
            timestamp_ != event->timestamp() || type_ != event->type())
            return std::nullopt;
        return position_;
    }

  private:
    using QObject::QObject;

    bool eventFilter(QObject* receiver, QEvent* event) override {
        switch (event->type()) {
            case QEvent::MouseMove:
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
                if (receiver->isWindowType()) {
                    const auto* mouse = static_cast<const QMouseEvent*>(event);
                    window_ = static_cast<QWindow*>(receiver);
                    position_ = mouse->position();
                    timestamp_ = mouse->timestamp();
                    type_ = mouse->type();
                }
                break;
            default:
                break;
        }
        return false;
    }

    QPointer<QWindow> window_;
    QPointF position_;
    quint64 timestamp_ = 0;
    QEvent::Type type_ = QEvent::None;
};

// Where the pointer is on the control, in its logical pixels, as the screen
// shows them. QMouseEvent::position() is rounded to whole logical pixels, which
// at a display scale above 1 puts the last device pixels of one on the next;
// the window-relative position keeps the fraction.
QPoint PositionIn(const QWidget* control, const QMouseEvent* event) {
    const qreal ratio = control->devicePixelRatio();
    const QPoint origin = control->mapTo(control->window(), QPoint(0, 0));
    const QPointF rounded = event->position();
    // Within the rounding of the control's own position, which is never lost.
    const auto agrees = [&](QPointF exact) {
        return std::abs(exact.x() - origin.x() - rounded.x()) <= 0.5 + 1e-6 &&
               std::abs(exact.y() - origin.y() - rounded.y()) <= 0.5 + 1e-6;
    };
    QPointF scene = event->scenePosition();
    if (!agrees(scene)) {
        const std::optional<QPointF> window = WindowPointer::Installed().Of(control, event);
        // An event made up for the control alone has only its rounded position.
        if (!window || !agrees(*window)) return rounded.toPoint();
        scene = *window;
    }
    return {LogicalPixel(scene.x(), origin.x(), ratio), LogicalPixel(scene.y(), origin.y(), ratio)};
}

}  // namespace

void SetHelpContext(QObject* object, int context) {
    object->setProperty(kHelpContextProperty, context);
}

int HelpContextOf(const QObject* object) {
    return object->property(kHelpContextProperty).toInt();
}

void SetControlCursor(QWidget* control, int cursorIndex) {
    control->setCursor(Application->Cursor(cursorIndex));
}

TGraphicControl::TGraphicControl(QWidget* parent) : QWidget(parent) {
    WindowPointer::Installed();
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TGraphicControl::SetBounds(int left, int top, int width, int height) {
    TImmediateFrame::Settle();
    setGeometry(left, top, width, height);
    SizeChanged();
}

void TGraphicControl::DeliverPress(QMouseEvent* event, bool doubleClick) {
    TMouseButton button;
    if (!ButtonOf(event, button)) return;
    const TShiftState shift = ShiftOf(event) | (doubleClick ? ssDouble : 0u);
    const QPoint at = PositionIn(this, event);
    if (doubleClick && button == mbLeft && OnDblClick) {
        Application->Dispatch([&] { OnDblClick(this); });
    }
    if (OnMouseDown)
        Application->Dispatch([&] { OnMouseDown(this, button, shift, at.x(), at.y()); });
}

void TGraphicControl::mousePressEvent(QMouseEvent* event) {
    DeliverPress(event, false);
}

void TGraphicControl::mouseDoubleClickEvent(QMouseEvent* event) {
    DeliverPress(event, true);
}

void TGraphicControl::mouseMoveEvent(QMouseEvent* event) {
    if (!OnMouseMove) return;
    const TShiftState shift = ShiftOf(event);
    const QPoint at = PositionIn(this, event);
    const TImmediateFrame frame;
    Application->Dispatch([&] { OnMouseMove(this, shift, at.x(), at.y()); });
}

void TGraphicControl::mouseReleaseEvent(QMouseEvent* event) {
    TMouseButton button;
    if (!OnMouseUp || !ButtonOf(event, button)) return;
    const TShiftState shift = ShiftOf(event);
    const QPoint at = PositionIn(this, event);
    Application->Dispatch([&] { OnMouseUp(this, button, shift, at.x(), at.y()); });
}

bool TGraphicControl::CopyInto(const TWindowImage& window, TParts parts) const {
    const QSize shownSize(std::min(width(), display_.Width()),
                          std::min(height(), display_.Height()));
    return window.Copy(parts, shownSize, display_.Bits(), display_.Stride(), false);
}

void TGraphicControl::Present(const QPaintEvent* event) {
    QPoint offset;
    QPaintDevice* const target = redirected(&offset);
    const TWindowImage window(target, offset, sharedPainter() != nullptr || graphicsEffect());
    if (CopyInto(window, PartsOf(event->region()))) return;
    const QImage image(reinterpret_cast<const uchar*>(display_.Bits()), display_.Width(),
                       display_.Height(), display_.Stride() * 4, QImage::Format_RGB32);
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    const QRect shown = rect() & image.rect();
    for (const QRect& r : event->region()) {
        const QRect part = r & shown;
        if (!part.isEmpty()) painter.drawImage(part, image, part);
    }
}

namespace {

QRect QRectOf(const TRect& r) {
    return QRect(r.Left, r.Top, r.Width(), r.Height());
}

}  // namespace

TPaintBox::TPaintBox(QWidget* parent) : TGraphicControl(parent), Canvas(surface_) {
    surface_.OnChange = [this] {
        const TRect changed = surface_.TakeChangedArea();
        unconverted_ = Union(unconverted_, changed);
        Drawn(changed);
    };
    display_.OnChange = [this](const TRect& r) { Drawn(r); };
}

void TPaintBox::Drawn(const TRect& r) {
    if (painting_ || r.IsEmpty()) return;
    // A box new or resized since its last frame is painted whole by Qt.
    if (!resized_ && TImmediateFrame::Take(this, this, QRectOf(r))) return;
    drawnSinceLastPaint_ = true;
    update(QRectOf(r));
}

void TPaintBox::ConvertDrawn() {
    if (unconverted_.IsEmpty()) return;
    painting_ = true;
    CopyToDisplay(display_, surface_, unconverted_);
    painting_ = false;
    unconverted_ = {};
}

bool TPaintBox::PaintInto(const TWindowImage& window, TParts parts) {
    ConvertDrawn();
    return CopyInto(window, parts);
}

void TPaintBox::SizeChanged() {
    surface_.SetSize(width(), height());
    display_.SetSize(width(), height());
    unconverted_ = {};
    resized_ = true;
}

void TPaintBox::paintEvent(QPaintEvent* event) {
    // A frame asked for by our own drawing shows the display image as it is:
    // running OnPaint again would only redraw the same pixels on every mouse
    // move. A box new or resized since the last frame is always painted whole.
    const bool ownFrame = drawnSinceLastPaint_ && !resized_;
    drawnSinceLastPaint_ = false;
    resized_ = false;
    if (OnPaint && !ownFrame) {
        painting_ = true;
        Application->Dispatch([&] { OnPaint(this); });
        painting_ = false;
    }
    ConvertDrawn();
    Present(event);
}

TImage::TImage(QWidget* parent, int bitmapWidth, int bitmapHeight)
    : TGraphicControl(parent), picture_(bitmapWidth, bitmapHeight), Canvas(picture_) {
    display_.SetSize(bitmapWidth, bitmapHeight);
    picture_.OnChange = [this] {
        const TRect changed = picture_.TakeChangedArea();
        if (changed.IsEmpty()) return;
        if (!converted_.isEmpty()) converted_ = QRegion();
        Repaint(changed);
        if (OnPictureChange) OnPictureChange(changed);
    };
}

void TImage::Repaint(const TRect& changed) {
    const QRect shown = QRectOf(Offset(changed, -origin_.X, -origin_.Y));
    if (!TImmediateFrame::Take(this, this, shown)) update(shown);
}

void TImage::SetPictureSize(int width, int height) {
    picture_.SetSize(width, height);
    // What is shown is as large as the bitmap: a smaller display would clip it.
    display_.SetSize(width, height);
    converted_ = QRegion();
    update();
}

void TImage::ToDisplay(const TRect& shown) {
    if (origin_ == TPoint{}) {
        CopyToDisplay(display_, picture_, shown, Backdrop);
    } else {
        StretchBlt(display_, shown, picture_, Offset(shown, origin_.X, origin_.Y), Backdrop);
    }
}

void TImage::PictureChanged(const std::vector<TRect>& places) {
    if (TImmediateFrame::Takes(this)) {
        for (const TRect& r : places) Repaint(r);
    } else if (!RepaintInBands(places)) {
        return;
    }
    if (OnPictureChange)
        for (const TRect& r : places) OnPictureChange(r);
}

bool TImage::RepaintInBands(const std::vector<TRect>& places) {
    // Places on the same rows go to the window as one band: each rectangle
    // repainted and sent costs more than the pixels between them. Only the
    // places themselves are converted, now; the band is shown as converted.
    std::vector<TRect> bands;
    for (const TRect& place : places) {
        const TRect shown = Offset(place, -origin_.X, -origin_.Y);
        if (shown.IsEmpty()) continue;
        ToDisplay(shown);
        const auto band = std::find_if(bands.begin(), bands.end(), [&](const TRect& r) {
            return r.Top == shown.Top && r.Bottom == shown.Bottom;
        });
        if (band == bands.end()) {
            bands.push_back(shown);
        } else {
            *band = Union(*band, shown);
        }
    }
    if (bands.empty()) return false;
    QRegion region;
    for (const TRect& band : bands) region += QRectOf(band);
    converted_ = converted_.isEmpty() ? region : converted_ + region;
    update(region);
    return true;
}

void TImage::SetOrigin(TPoint origin) {
    if (origin == origin_) return;
    origin_ = origin;
    converted_ = QRegion();
    update();
}

void TImage::ConvertShown(TParts parts) {
    // The part shown is small: converting it at every frame costs less than
    // tracking what changed, and shows pixels set without notice too.
    // Part by part: a change told in several places converts those places only.
    for (const QRect& r : parts) ToDisplay({r.left(), r.top(), r.right() + 1, r.bottom() + 1});
}

void TImage::paintEvent(QPaintEvent* event) {
    // A repaint of just what PictureChanged converted has nothing to convert.
    if (event->region() != converted_) ConvertShown(PartsOf(event->region()));
    converted_ = QRegion();
    Present(event);
}

bool TImage::PaintInto(const TWindowImage& window, TParts parts) {
    ConvertShown(parts);
    return CopyInto(window, parts);
}
