// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ImageExchange.h"

#include <QBuffer>
#include <QImageReader>
#include <QMimeData>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

namespace {

QString ReasonOf(QImageReader::ImageReaderError error) {
    switch (error) {
        case QImageReader::UnsupportedFormatError:
            return "это не рисунок или его формат не поддерживается";
        case QImageReader::InvalidDataError:
            return kPictureDamaged;
        case QImageReader::DeviceError:
        case QImageReader::FileNotFoundError:
        case QImageReader::UnknownError:
            break;
    }
    return "рисунок не читается";
}

// Qt's readers tell of a picture past the allocation limit, and libjpeg of
// data that end early, only as warnings, in English on standard error:
// gathered here instead while a picture is read.
class TReaderWarnings {
  public:
    TReaderWarnings() : previous_(qInstallMessageHandler(Keep)) { Kept().clear(); }
    ~TReaderWarnings() { qInstallMessageHandler(previous_); }
    TReaderWarnings(const TReaderWarnings&) = delete;
    TReaderWarnings& operator=(const TReaderWarnings&) = delete;

    bool Mention(const char* words) const {
        return std::any_of(Kept().begin(), Kept().end(), [&](const QString& warning) {
            return warning.contains(QLatin1String(words), Qt::CaseInsensitive);
        });
    }

  private:
    static QStringList& Kept() {
        static QStringList kept;
        return kept;
    }
    static void Keep(QtMsgType, const QMessageLogContext&, const QString& warning) {
        Kept() << warning;
    }
    QtMessageHandler previous_;
};

std::uint32_t LittleEndian(const QByteArray& bytes, qsizetype at, int length) {
    std::uint32_t value = 0;
    for (int i = length - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

// Qt's reader leaves the rows of a cut BMP blank and says nothing; its
// header tells how far the rows of an uncompressed one reach.
bool BmpEndsEarly(const QByteArray& bytes) {
    constexpr qsizetype kHeadersBytes = 14 + 40;
    if (bytes.size() < kHeadersBytes || LittleEndian(bytes, 14, 4) < 40) return false;
    const std::uint32_t compression = LittleEndian(bytes, 30, 4);
    if (compression != 0 && compression != 3) return false;  // run lengths: no fixed size
    const auto width = static_cast<std::int32_t>(LittleEndian(bytes, 18, 4));
    const auto height = static_cast<std::int32_t>(LittleEndian(bytes, 22, 4));
    const std::uint64_t bitCount = LittleEndian(bytes, 28, 2);
    const std::uint64_t stride =
        (std::uint64_t{static_cast<std::uint32_t>(std::abs(static_cast<std::int64_t>(width)))} *
             bitCount +
         31) /
        32 * 4;
    const std::uint64_t rows =
        static_cast<std::uint64_t>(std::abs(static_cast<std::int64_t>(height)));
    return LittleEndian(bytes, 10, 4) + stride * rows > static_cast<std::uint64_t>(bytes.size());
}

// The formats taken in that Qt's readers here read, as a reason names them.
QString TakenInFormats() {
    QStringList names;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (IsTakenInFormat(format.toLower().toStdString()) && format.toLower() != "jpg")
            names << QString::fromLatin1(format).toUpper();
    }
    return names.join(", ");
}

}  // namespace

qint64 PictureLimitPixels() {
    return qint64{QImageReader::allocationLimit()} * 1024 * 1024 / 4;
}

TReadPicture ReadPicture(const QByteArray& bytes) {
    if (bytes.isEmpty()) return {{}, kNoBytes};
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A photograph turned by its camera comes in upright, as viewers show it.
    reader.setAutoTransform(true);
    const QByteArray format = reader.format();
    if (format.isEmpty()) return {{}, ReasonOf(QImageReader::UnsupportedFormatError)};
    if (!IsTakenInFormat(format.toStdString()))
        return {{},
                QString("рисунки формата %1 не принимаются, только %2")
                    .arg(QString::fromLatin1(format).toUpper(), TakenInFormats())};
    // Refused from its header, before anything the size of it is made.
    const QSize size = reader.size();
    if (size.isValid() && qint64{size.width()} * size.height() > PictureLimitPixels())
        return {{}, kPictureTooLarge};
    const TReaderWarnings warnings;
    QImage image = reader.read();
    if (image.isNull())
        return {{},
                warnings.Mention("allocation limit") ? QString(kPictureTooLarge)
                                                     : ReasonOf(reader.error())};
    if (warnings.Mention("premature end") || (format == "bmp" && BmpEndsEarly(bytes)))
        return {{}, ReasonOf(QImageReader::InvalidDataError)};
    return {std::move(image), {}};
}

namespace {

// The rows of a decoded image in the exchange format. The two formats Qt's
// readers mostly give are read in place; any other is converted as Qt
// converts it to ARGB32, a band of rows at a time.
class ImageRows : public TRgbaRows {
  public:
    explicit ImageRows(const QImage& image)
        : image_(image),
          inPlace_(image.format() == QImage::Format_ARGB32 ||
                   image.format() == QImage::Format_RGB32),
          row_(static_cast<std::size_t>(image.width())) {}
    int Width() const override { return image_.width(); }
    int Height() const override { return image_.height(); }

    const std::uint32_t* Row(int y) override {
        const QRgb* line = Line(y);
        for (std::size_t x = 0; x < row_.size(); ++x) {
            const QRgb pixel = line[x];
            row_[x] = TRgbaPicture::Make(RGB(static_cast<std::uint8_t>(qRed(pixel)),
                                             static_cast<std::uint8_t>(qGreen(pixel)),
                                             static_cast<std::uint8_t>(qBlue(pixel))),
                                         static_cast<std::uint8_t>(qAlpha(pixel)));
        }
        return row_.data();
    }

  private:
    static constexpr int kBandRows = 64;

    const QRgb* Line(int y) {
        if (inPlace_) return reinterpret_cast<const QRgb*>(image_.constScanLine(y));
        if (band_.isNull() || y < bandTop_ || y >= bandTop_ + band_.height()) {
            bandTop_ = y;
            band_ = image_.copy(0, y, image_.width(), std::min(kBandRows, image_.height() - y))
                        .convertToFormat(QImage::Format_ARGB32);
        }
        return reinterpret_cast<const QRgb*>(band_.constScanLine(y - bandTop_));
    }

    const QImage& image_;
    const bool inPlace_;
    QImage band_;
    int bandTop_ = 0;
    std::vector<std::uint32_t> row_;
};

}  // namespace

TRaster FitImage(const QImage& image, int size, TColor back, bool keepAlpha) {
    ImageRows rows(image);
    return FitPicture(rows, size, back, keepAlpha);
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

TReadPicture PictureFromMimeData(const QMimeData& data, TPictureReader read) {
    if (data.hasFormat(kPngMimeType)) return read(data.data(kPngMimeType));
    if (data.hasImage()) {
        QImage image = qvariant_cast<QImage>(data.imageData());
        if (!image.isNull()) return {std::move(image), {}};
    }
    TReadPicture picture{{}, "в буфере обмена нет рисунка"};
    for (const QString& format : data.formats()) {
        if (!IsImageType(format)) continue;
        picture = read(data.data(format));
        // An owner that sent nothing for one format will not for the next,
        // and each costs Qt's wait.
        if (picture.Error.isEmpty() || picture.Error == kNoBytes) break;
    }
    return picture;
}

QString ImageReaderFilter() {
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats()) {
        if (IsTakenInFormat(format.toLower().toStdString()))
            patterns << "*." + QString::fromLatin1(format).toLower();
    }
    patterns.removeDuplicates();
    return "Рисунки|" + patterns.join(';') + "|Все файлы|*";
}
