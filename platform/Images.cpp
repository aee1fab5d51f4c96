#include "platform/Images.h"

TIconPicture IconPictureFromImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    TIconPicture icon;
    icon.Width = image.width();
    icon.Height = image.height();
    icon.BitDepth = 32;
    icon.Colors.reserve(static_cast<std::size_t>(icon.Width * icon.Height));
    icon.Mask.reserve(icon.Colors.capacity());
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
