// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImageExchange.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QStringList>
#include <algorithm>

namespace {

QString ReasonOf(QImageReader::ImageReaderError error) {
    switch (error) {
        case QImageReader::UnsupportedFormatError:
            return "это не рисунок или его формат не поддерживается";
        case QImageReader::InvalidDataError:
            return "рисунок повреждён или обрезан";
        case QImageReader::DeviceError:
        case QImageReader::FileNotFoundError:
        case QImageReader::UnknownError:
            break;
    }
    return "рисунок не читается";
}

}  // namespace

TReadPicture ReadPicture(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {{}, kNoBytes};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A photograph turned by its camera comes in upright, as viewers show it.
    reader.setAutoTransform(true);
    // Refused from its header, before anything the size of it is made.
    const QSize size = reader.size();
    const qint64 limitPixels = qint64{QImageReader::allocationLimit()} * 1024 * 1024 / 4;
    if (size.isValid() && qint64{size.width()} * size.height() > limitPixels)
        return {{}, "рисунок слишком большой"};
    const QImage image = reader.read();
    if (image.isNull()) return {{}, ReasonOf(reader.error())};
    return {PictureFromImage(image), {}};
}

TRgbaPicture PictureFromImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    TRgbaPicture picture{image.width(), image.height(), {}};
    picture.Pixels.reserve(static_cast<std::size_t>(picture.Width) *
                           static_cast<std::size_t>(picture.Height));
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = line[x];
            picture.Pixels.push_back(
                TRgbaPicture::Make(RGB(static_cast<std::uint8_t>(qRed(pixel)),
                                       static_cast<std::uint8_t>(qGreen(pixel)),
                                       static_cast<std::uint8_t>(qBlue(pixel))),
                                   static_cast<std::uint8_t>(qAlpha(pixel))));
        }
    }
    return picture;
}

QImage ImageFromPicture(const TRgbaPicture& picture) {
    QImage image(picture.Width, picture.Height, QImage::Format_ARGB32);
    for (int y = 0; y < picture.Height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < picture.Width; ++x) {
            const std::uint32_t pixel =
                picture.Pixels[static_cast<std::size_t>(y) * picture.Width + x];
            line[x] = qRgba(GetRValue(pixel), GetGValue(pixel), GetBValue(pixel),
                            static_cast<int>(pixel >> 24));
        }
    }
    return image;
}

namespace {

bool IsImageType(const QString& format) {
    return format.startsWith("image/");
}

}  // namespace

bool HoldsPicture(const QMimeData& data) {
    if (data.hasImage()) return true;
    const QStringList formats = data.formats();
    return std::any_of(formats.begin(), formats.end(), IsImageType);
}

TReadPicture PictureFromMimeData(const QMimeData& data) {
    if (data.hasFormat(kPngMimeType)) return ReadPicture(data.data(kPngMimeType));
    if (data.hasImage()) {
        const QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) return {PictureFromImage(image), {}};
    }
    TReadPicture read{{}, "в буфере обмена нет рисунка"};
    for (const QString& format : data.formats()) {
        if (!IsImageType(format)) continue;
        read = ReadPicture(data.data(format));
        // An owner that sent nothing for one format will not for the next,
        // and each costs Qt's wait.
        if (read.Error.isEmpty() || read.Error == kNoBytes) break;
    }
    return read;
}

QString ImageReaderFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        patterns << "*." + QString::fromLatin1(format).toLower();
    }
    patterns.removeDuplicates();
    return "Рисунки|" + patterns.join(';') + "|Все файлы|*";
}
