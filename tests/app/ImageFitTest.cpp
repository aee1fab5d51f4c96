// SPDX-License-Identifier: GPL-3.0-or-later
// A decoded image is fitted from its own rows, whatever format Qt's reader
// chose, exactly as from the whole picture converted to straight alpha.
#include <gtest/gtest.h>

#include <QImage>

#include "platform/ImageExchange.h"
#include "raster/Exchange.h"

namespace {

// Colours and alphas that differ everywhere; alpha 0, 255 and between.
QImage Varied(int width, int height) {
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y,
                           qRgba((x * 7) % 256, (y * 5) % 256, (x * y) % 256,
                                 (x + y) % 3 == 0 ? 255 : (x * 11 + y) % 256));
    return image;
}

TRgbaPicture Straight(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    TRgbaPicture picture{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            picture.Pixels.push_back(TRgbaPicture::Make(
                RGB(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                    static_cast<std::uint8_t>(qBlue(p))),
                static_cast<std::uint8_t>(qAlpha(p))));
        }
    return picture;
}

TEST(FitImage, EveryFormatFitsAsItsStraightAlphaPicture) {
    const struct {
        const char* name;
        QImage::Format format;
    } formats[]{
        {"ARGB32", QImage::Format_ARGB32},
        {"RGB32", QImage::Format_RGB32},
        {"premultiplied", QImage::Format_ARGB32_Premultiplied},
        {"indexed", QImage::Format_Indexed8},
        {"grey", QImage::Format_Grayscale8},
        {"16 bits a channel", QImage::Format_RGBA64},
        {"24 bits", QImage::Format_RGB888},
    };
    // Reduced across several bands of rows, with boxes that share rows and
    // columns; enlarged smoothly; enlarged by whole pixels.
    const QSize sizes[]{{150, 131}, {10, 7}, {8, 16}};
    for (const auto& f : formats) {
        for (const QSize size : sizes) {
            SCOPED_TRACE(testing::Message()
                         << f.name << " " << size.width() << "x" << size.height());
            const QImage image = Varied(size.width(), size.height()).convertToFormat(f.format);
            const TRaster fitted = FitImage(image, 32, 0x00FF00u);
            const TRaster expected = FitPicture(Straight(image), 32, 0x00FF00u);
            int differing = 0;
            for (int y = 0; y < 32; ++y)
                for (int x = 0; x < 32; ++x)
                    differing += fitted.Pixel(x, y) != expected.Pixel(x, y);
            EXPECT_EQ(differing, 0);
        }
    }
}

}  // namespace
