// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>
#include <utility>
#include <vector>

#include "platform/WindowImage.h"

namespace {

// Events after which a widget may look different beneath the label.
bool ChangesLook(const QEvent* event) {
    switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::EnabledChange:
            return true;
        default:
            return false;
    }
}

}  // namespace

TLabel::TLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    // Qt paints nothing beneath an opaque widget before its paint event, so each path through
    // paintEvent has to fill the whole label, background included.
    setAttribute(Qt::WA_OpaquePaintEvent);
    parent->installEventFilter(this);
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    TImmediateFrame::Settle();
    move(left, top);
    setFixedSize(width, height);
}

bool TLabel::event(QEvent* event) {
    if (ChangesLook(event)) {
        // The text state goes too: it was checked for one font, colour, height and style, and
        // these events can change them.
        background_ = {};
        text_.Reset();
    }
    return QLabel::event(event);
}

bool TLabel::eventFilter(QObject* watched, QEvent* event) {
    // A change of the parent makes only the picture stale. The new one has another cache key, by
    // which text_ sees that it must compose again.
    if (ChangesLook(event)) background_ = {};
    return QLabel::eventFilter(watched, event);
}

// As Qt paints the window: the nearest ancestor that fills its background
// first, then each widget down to the parent over it, children left out.
// Siblings under the label are not expected.
void TLabel::RenderBackground() {
    const qreal ratio = devicePixelRatioF();
    background_ = QImage(size() * ratio, QImage::Format_RGB32);
    background_.setDevicePixelRatio(ratio);
    // The walk ends at the window even if that fills no background, so it does not run past the
    // top of the tree.
    std::vector<QWidget*> layers{parentWidget()};
    while (!layers.back()->isWindow() && !layers.back()->autoFillBackground())
        layers.push_back(layers.back()->parentWidget());
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        // The label's area as this layer sees it: for a label at (10, 5) in a box at (20, 30) of
        // the window, it starts at (30, 35) in the window and at (10, 5) in the box.
        const QRect under(mapTo(*layer, QPoint(0, 0)), size());
        const bool bottom = layer == layers.rbegin();
        (*layer)->render(&background_, QPoint(), QRegion(under),
                         bottom ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
}

void TLabel::setText(const QString& text) {
    if (text == this->text()) return;
    if (!TImmediateFrame::Takes(this)) {
        QLabel::setText(text);
        return;
    }
    // QLabel would ask Qt for a repaint of all of itself.
    setAttribute(Qt::WA_UpdatesDisabled);
    QLabel::setText(text);
    // Cleared directly, because setUpdatesEnabled(true) would itself ask for a repaint of the
    // whole label.
    setAttribute(Qt::WA_UpdatesDisabled, false);
    QRect changed;
    const QImage& shown = Composed(&changed);
    // The device pixels that changed, in whole logical ones.
    const qreal ratio = shown.devicePixelRatio();
    // At ratio 1.5, device columns 10 to 13 give floor(6.67) = 6 and ceil(9.33) - 1 = 9, so
    // logical columns 6 to 9 cover them.
    const QRect part = shown.isNull()
                           ? rect()
                           : QRect(QPoint(qFloor(changed.left() / ratio), 0),
                                   QPoint(qCeil((changed.right() + 1) / ratio) - 1, height() - 1));
    composedForFrame_ = !shown.isNull();
    if (!changed.isEmpty() && !TImmediateFrame::Take(this, this, part)) update(part);
}

const QImage& TLabel::Composed(QRect* changed) {
    // The ratio can change with the screen while the label keeps its place and size in the parent.
    if (background_.isNull() || background_.devicePixelRatio() != devicePixelRatioF())
        RenderBackground();
    return text_.Compose(*this, background_, changed);
}

bool TLabel::PaintInto(const TWindowImage& window, TParts parts) {
    // The flag serves one call: the next goes through Composed() again, which renders a stale
    // background anew.
    const QImage& shown = std::exchange(composedForFrame_, false) ? text_.Composed() : Composed();
    return !shown.isNull() &&
           window.Copy(parts, size(), reinterpret_cast<const quint32*>(shown.constBits()),
                       shown.bytesPerLine() / 4, true);
}

void TLabel::paintEvent(QPaintEvent* event) {
    const QImage& shown = Composed();
    if (!shown.isNull()) {
        QPoint offset;
        QPaintDevice* const target = redirected(&offset);
        const TWindowImage window(target, offset, sharedPainter() != nullptr || graphicsEffect());
        if (window.Copy(PartsOf(event->region()), size(),
                        reinterpret_cast<const quint32*>(shown.constBits()),
                        shown.bytesPerLine() / 4, true))
            return;
        QPainter(this).drawImage(QPoint(0, 0), shown);
        return;
    }
    {
        // This painter has to end before QLabel::paintEvent opens its own, as a widget takes one
        // painter at a time.
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), background_);
    }
    QLabel::paintEvent(event);
}
