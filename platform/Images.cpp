// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/Images.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>

namespace {

// Qt's own icon engine enlarges a picture smoothly for a high-density screen,
// which blurs a 16 × 16 glyph at 2×.
class CrispIconEngine : public QIconEngine {
  public:
    explicit CrispIconEngine(const QPixmap& picture) : picture_(picture) {}

    QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
        if (picture_.isNull() || size == picture_.size()) return picture_;
        // FastTransformation takes the nearest source pixel, so 16 × 16 asked for at 32 × 32 turns
        // each pixel into a 2 × 2 block.
        return picture_.scaled(size, Qt::KeepAspectRatio, Qt::FastTransformation);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        const qreal ratio = painter->device()->devicePixelRatio();
        QPixmap shown = pixmap(rect.size() * ratio, mode, state);
        // The pixmap was made in device pixels, 32 × 32 for a 16 × 16 rect at ratio 2; without the
        // ratio set it would be drawn twice too large. Setting it detaches this copy from
        // picture_.
        shown.setDevicePixelRatio(ratio);
        painter->save();
        painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
        painter->drawPixmap(rect.topLeft(), shown);
        painter->restore();
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        // Scaled by the same aspect rule as pixmap(): a 16 × 16 picture asked for at 40 × 24
        // reports 24 × 24.
        return picture_.size().scaled(size, Qt::KeepAspectRatio);
    }

    QIconEngine* clone() const override { return new CrispIconEngine(picture_); }

  private:
    QPixmap picture_;
};

}  // namespace

QIcon CrispIcon(const QString& file) {
    // QIcon takes ownership of the engine.
    return QIcon(new CrispIconEngine(QPixmap(file)));
}

TIconPicture IconPictureFromImage(const QImage& source) {
    // ARGB32 holds straight alpha, so a half-transparent pixel gives its colour undimmed even from
    // a premultiplied source.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    TIconPicture icon;
    icon.Width = image.width();
    icon.Height = image.height();
    icon.BitDepth = 32;
    icon.Colors.reserve(static_cast<std::size_t>(icon.Width * icon.Height));
    icon.Mask.reserve(icon.Colors.capacity());
    // Row by row from the top: pixel (x, y) lands at y * Width + x in both Colors and Mask.
    for (int y = 0; y < icon.Height; ++y) {
        for (int x = 0; x < icon.Width; ++x) {
            const QRgb pixel = image.pixel(x, y);
            const bool transparent = qAlpha(pixel) == 0;
            icon.Mask.push_back(transparent ? 1 : 0);
            icon.Colors.push_back(transparent ? clBlack
                                              : RGB(static_cast<std::uint8_t>(qRed(pixel)),
                                                    static_cast<std::uint8_t>(qGreen(pixel)),
                                                    static_cast<std::uint8_t>(qBlue(pixel))));
        }
    }
    return icon;
}
