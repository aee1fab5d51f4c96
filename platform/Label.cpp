// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Label.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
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
    setAttribute(Qt::WA_OpaquePaintEvent);
    parent->installEventFilter(this);
}

void TLabel::SetBounds(int left, int top, int width, int height) {
    move(left, top);
    setFixedSize(width, height);
}

bool TLabel::event(QEvent* event) {
    if (ChangesLook(event)) {
        background_ = {};
        text_.Reset();
    }
    return QLabel::event(event);
}

bool TLabel::eventFilter(QObject* watched, QEvent* event) {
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
    std::vector<QWidget*> layers{parentWidget()};
    while (!layers.back()->isWindow() && !layers.back()->autoFillBackground())
        layers.push_back(layers.back()->parentWidget());
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer) {
        const QRect under(mapTo(*layer, QPoint(0, 0)), size());
        const bool bottom = layer == layers.rbegin();
        (*layer)->render(&background_, QPoint(), QRegion(under),
                         bottom ? QWidget::DrawWindowBackground : QWidget::RenderFlags());
    }
}

void TLabel::paintEvent(QPaintEvent* event) {
    if (background_.isNull() || background_.devicePixelRatio() != devicePixelRatioF())
        RenderBackground();
    const QImage& shown = text_.Compose(*this, background_);
    if (!shown.isNull()) {
        QPoint offset;
        QPaintDevice* const target = redirected(&offset);
        const TWindowImage window(target, offset, sharedPainter() != nullptr || graphicsEffect());
        if (window.Copy(event->region(), size(),
                        reinterpret_cast<const quint32*>(shown.constBits()),
                        shown.bytesPerLine() / 4, true))
            return;
        QPainter(this).drawImage(QPoint(0, 0), shown);
        return;
    }
    {
        QPainter painter(this);
        painter.drawImage(QPoint(0, 0), background_);
    }
    QLabel::paintEvent(event);
}
