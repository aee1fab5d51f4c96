// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/PictureInput.h"

#include <QImage>
#include <span>

#include "iconfile/BmpFile.h"
#include "iconfile/IconLoader.h"
#include "iconfile/PngEntry.h"
#include "platform/Dialogs.h"

namespace {

TReadPicture ReadPng(std::span<const std::uint8_t> png) {
    QImage image;
    // Blue first: the byte order of Qt's 32-bit formats, so that the fit
    // reads the rows where they are.
    const TPngPictureRead::Status status = DecodePngInto(
        png, static_cast<std::uint64_t>(PictureLimitPixels()),
        [&](std::uint32_t width, std::uint32_t height) {
            image =
                QImage(static_cast<int>(width), static_cast<int>(height), QImage::Format_ARGB32);
            if (image.isNull()) return TPngRows{};
            return TPngRows{image.bits(), static_cast<std::size_t>(image.bytesPerLine()), true};
        });
    switch (status) {
        case TPngPictureRead::Status::Read:
            return {std::move(image), {}};
        case TPngPictureRead::Status::TooLarge:
            return {{}, kPictureTooLarge};
        case TPngPictureRead::Status::Damaged:
            break;
    }
    return {{}, kPictureDamaged};
}

}  // namespace

TReadPicture ReadPictureBytes(const QByteArray& bytes) {
    const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                             static_cast<std::size_t>(bytes.size()));
    if (HasPngSignature(data)) return ReadPng(data);
    // Qt's BMP reader takes one far past its limit for no BMP at all.
    const std::optional<std::uint64_t> bmpPixels = BmpFilePixels(data);
    if (bmpPixels && *bmpPixels > static_cast<std::uint64_t>(PictureLimitPixels()))
        return {{}, kPictureTooLarge};
    return ReadPicture(bytes);
}

TReadPicture ReadPictureFile(const QString& fileName) {
    try {
        const std::vector<std::uint8_t> bytes = ReadIconFileBytes(LocalPath(fileName));
        // Decoded from those bytes where they lie.
        return ReadPictureBytes(QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                                        static_cast<qsizetype>(bytes.size())));
    } catch (const EIconLoadError& error) {
        return {{}, QString::fromStdString(error.Reason())};
    }
}
