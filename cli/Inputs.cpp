// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Inputs.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <map>

#include "cli/Terminal.h"
#include "iconfile/IconLoader.h"
#include "iconfile/IconReader.h"

namespace {

[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw ECommandFailure(kStatusFailed,
                          "Не удалось прочитать " + Quoted(path) + ": " + reason + ".");
}

// Formats whose reader reads nothing but the bytes it is given: an SVG, for
// one, may name other files, and a file named by a picture could be a FIFO
// that never answers.
bool ReadsOnlyItsOwnBytes(const QByteArray& format) {
    static const char* const kFormats[] = {"png", "bmp", "gif", "jpeg", "jpg", "webp", "tiff",
                                           "tif", "ppm", "pgm", "pbm",  "xpm", "xbm",  "tga"};
    return std::any_of(std::begin(kFormats), std::end(kFormats),
                       [&](const char* known) { return format == known; });
}

std::string ReasonOf(QImageReader::ImageReaderError error) {
    if (error == QImageReader::UnsupportedFormatError)
        return "это не рисунок или его формат не поддерживается";
    if (error == QImageReader::InvalidDataError) return "рисунок повреждён или обрезан";
    return "рисунок не читается";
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

TRgbaPicture DecodePicture(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) Refuse(path, "файл пуст");
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A photograph turned by its camera comes in upright, as viewers show it.
    reader.setAutoTransform(true);
    if (!reader.canRead()) Refuse(path, ReasonOf(QImageReader::UnsupportedFormatError));
    if (!ReadsOnlyItsOwnBytes(reader.format()))
        Refuse(path, "рисунки формата " + reader.format().toStdString() + " не принимаются");
    const QSize size = reader.size();
    const qint64 limitPixels = qint64{QImageReader::allocationLimit()} * 1024 * 1024 / 4;
    if (size.isValid() && qint64{size.width()} * size.height() > limitPixels)
        Refuse(path, "рисунок слишком большой");
    const QImage image = reader.read();
    if (image.isNull()) Refuse(path, ReasonOf(reader.error()));
    return PictureFromImage(image);
}

}  // namespace

std::vector<std::uint8_t> ReadInputFile(const std::string& path) {
    try {
        return ReadPictureFileBytes(path);
    } catch (const EIconLoadError& error) {
        Refuse(path, error.Reason());
    }
}

bool LooksLikeIconFile(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 &&
           (bytes[2] == 1 || bytes[2] == 2) && bytes[3] == 0;
}

TRgbaPicture PictureFromIconPicture(const TIconPicture& picture) {
    TRgbaPicture result{picture.Width, picture.Height, {}};
    const std::size_t count = picture.Colors.size();
    result.Pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t alpha = picture.HasAlpha() ? picture.Alpha[i]
                                   : picture.Mask[i]  ? 0
                                                      : 255;
        result.Pixels[i] =
            alpha == 0 && !picture.HasAlpha() ? 0 : TRgbaPicture::Make(picture.Colors[i], alpha);
    }
    return result;
}

std::vector<TSourcePicture> ReadSourcePictures(const std::string& path, int input) {
    const std::vector<std::uint8_t> bytes = ReadInputFile(path);
    if (!LooksLikeIconFile(bytes)) return {{DecodePicture(path, bytes), Quoted(path), input}};
    const IconListing listing = ListIcon(bytes);
    if (!listing.Error.empty()) Refuse(path, listing.Error);
    // The deepest entry of each size that decodes.
    std::map<std::pair<int, int>, std::pair<int, TSourcePicture>> best;
    std::string firstFailure;
    for (std::size_t i = 0; i < listing.Entries.size(); ++i) {
        const IconEntryInfo& info = listing.Entries[i];
        const std::string origin = Quoted(path) + ", запись " + std::to_string(i + 1);
        IconReadResult read =
            info.Refusal.empty() ? ReadIconEntry(bytes, i) : IconReadResult{{}, info.Refusal};
        if (!read.Error.empty()) {
            PrintError("convert", origin + " пропущена: " + read.Error + ".");
            if (firstFailure.empty()) firstFailure = read.Error;
            continue;
        }
        const auto key = std::make_pair(read.Picture.Width, read.Picture.Height);
        const auto found = best.find(key);
        if (found != best.end() && found->second.first >= info.BitDepth) continue;
        best[key] = {info.BitDepth, {PictureFromIconPicture(read.Picture), origin, input}};
    }
    if (best.empty())
        Refuse(path, firstFailure.empty() ? "в файле нет ни одного изображения" : firstFailure);
    std::vector<TSourcePicture> pictures;
    for (auto& [size, entry] : best) pictures.push_back(std::move(entry.second));
    return pictures;
}
