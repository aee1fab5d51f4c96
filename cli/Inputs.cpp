// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/Inputs.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QtGlobal>
#include <algorithm>
#include <map>
#include <optional>

#include "cli/Terminal.h"
#include "iconfile/BmpFile.h"
#include "iconfile/IconLoader.h"
#include "iconfile/IconReader.h"
#include "iconfile/PngEntry.h"
#include "raster/Exchange.h"

namespace {

// Reads input files and turns what they hold into pictures in one pixel layout. ReadSourcePictures
// sends an icon or cursor through the listing and the entry reader, and other files to
// DecodePicture, which uses the PNG decoder or Qt. Failures of a whole file end in Refuse, which
// throws with the path and a reason, so functions that return a picture have no error value to
// check. A single bad entry in an icon only causes a warning while another one can be read.
[[noreturn]] void Refuse(const std::string& path, const std::string& reason) {
    throw ECommandFailure(kStatusFailed,
                          "Не удалось прочитать " + Quoted(path) + ": " + reason + ".");
}

// Errors without a wording of their own share the last, general one.
std::string ReasonOf(QImageReader::ImageReaderError error) {
    if (error == QImageReader::UnsupportedFormatError)
        return "это не рисунок или его формат не поддерживается";
    if (error == QImageReader::InvalidDataError) return "рисунок повреждён или обрезан";
    return "рисунок не читается";
}

// The conversion first brings any Qt format to 32 bits with alpha that is not premultiplied, so
// the loop deals with one layout.
TRgbaPicture PictureFromImage(const QImage& source) {
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    const int width = image.width();
    TRgbaPicture picture{width, image.height(), {}};
    // Widened before multiplying, so the product is not computed in int.
    picture.Pixels.resize(static_cast<std::size_t>(width) *
                          static_cast<std::size_t>(picture.Height));
    std::uint32_t* out = picture.Pixels.data();
    for (int y = 0; y < picture.Height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        // 0xAARRGGBB to 0xAABBGGRR: red and blue change places.
        for (int x = 0; x < width; ++x) {
            // Alpha and green stay where they are. 0x80FF2010 keeps 0x80002000, red FF goes to the
            // bottom and blue 10 moves up, giving 0x801020FF.
            const QRgb pixel = line[x];
            *out++ = (pixel & 0xFF00FF00u) | ((pixel >> 16) & 0xFFu) | ((pixel & 0xFFu) << 16);
        }
    }
    return picture;
}

// Qt's image plugins say what they dislike in English on standard error
// ("libpng error: Read Error"); the reason the user reads is ours, in Russian.
class TQuietQt {
  public:
    // The handler belongs to the whole process, so while this object lives Qt's messages from
    // other code are dropped too. The destructor puts the former one back, also when Refuse throws
    // past it.
    TQuietQt() : previous_(qInstallMessageHandler(Drop)) {}
    ~TQuietQt() { qInstallMessageHandler(previous_); }
    TQuietQt(const TQuietQt&) = delete;
    TQuietQt& operator=(const TQuietQt&) = delete;

  private:
    static void Drop(QtMsgType, const QMessageLogContext&, const QString&) {}
    QtMessageHandler previous_;
};

// As many pixels as Qt's readers would allocate for one picture.
qint64 PixelLimit() {
    // The limit is in megabytes and a pixel takes 4 bytes: 256 gives 67108864 pixels. The
    // arithmetic is in 64 bits, so it does not overflow int.
    return qint64{QImageReader::allocationLimit()} * 1024 * 1024 / 4;
}

// PNG as icon entries are read: it says nothing on standard error, where
// Qt's reader lets libpng print in English.
TRgbaPicture ReadPng(const std::string& path, std::span<const std::uint8_t> bytes) {
    TPngPictureRead read = DecodePngPicture(bytes, static_cast<std::uint64_t>(PixelLimit()));
    // Refuse does not return, so the two failing cases do not run on into what follows them.
    switch (read.Result) {
        case TPngPictureRead::Status::Read:
            break;
        case TPngPictureRead::Status::TooLarge:
            Refuse(path, "рисунок слишком большой");
        case TPngPictureRead::Status::Damaged:
            Refuse(path, ReasonOf(QImageReader::InvalidDataError));
    }
    return std::move(read.Picture);
}

// The tests go from the bytes alone to the full decoding, so a picture whose size is known
// beforehand is refused before its pixels are read. The path serves only for messages.
TRgbaPicture DecodePicture(const std::string& path, std::span<const std::uint8_t> bytes) {
    if (bytes.empty()) Refuse(path, "файл пуст");
    if (HasPngSignature(bytes)) return ReadPng(path, bytes);
    // Qt's BMP reader takes one far past its limit for no BMP at all.
    const std::optional<std::uint64_t> bmpPixels = BmpFilePixels(bytes);
    if (bmpPixels && *bmpPixels > static_cast<std::uint64_t>(PixelLimit()))
        Refuse(path, "рисунок слишком большой");
    const TQuietQt quiet;
    // The array refers to the caller's bytes without copying them, so they must outlive the buffer
    // and the reader, as they do within this call.
    QByteArray data = QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<qsizetype>(bytes.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // A photograph turned by its camera comes in upright, as viewers show it.
    reader.setAutoTransform(true);
    if (!reader.canRead()) Refuse(path, ReasonOf(QImageReader::UnsupportedFormatError));
    // Qt can read more formats than are accepted here, so its own answer is not enough.
    if (!IsTakenInFormat(reader.format().toStdString()))
        Refuse(path, "рисунки формата " + reader.format().toStdString() + " не принимаются");
    const QSize size = reader.size();
    // A format may not tell its size before decoding; then this test is passed over and read() has
    // to succeed or fail by itself.
    if (size.isValid() && qint64{size.width()} * size.height() > PixelLimit())
        Refuse(path, "рисунок слишком большой");
    const QImage image = reader.read();
    if (image.isNull()) Refuse(path, ReasonOf(reader.error()));
    return PictureFromImage(image);
}

}  // namespace

// Only an error of the whole file throws. Entries that were refused stay in the listing with their
// reasons, for the caller to report.
IconListing ListIconFile(const std::string& path, std::span<const std::uint8_t> bytes) {
    IconListing listing = ListIcon(bytes);
    if (!listing.Error.empty()) Refuse(path, listing.Error);
    return listing;
}

// RunCommand does not catch EIconLoadError, so it is turned here into the failure that it does.
std::vector<std::uint8_t> ReadInputFile(const std::string& path) {
    try {
        return ReadPictureFileBytes(path);
    } catch (const EIconLoadError& error) {
        Refuse(path, error.Reason());
    }
}

// Remembers the error of each run of bytes, but not its picture. The second value returned is true
// for a run seen before. As the key is only offset and size, one reader serves one file.
TEntryReader::TRead TEntryReader::Read(const IconListing& listing, std::size_t index) {
    const IconEntryInfo& info = listing.Entries[index];
    if (!info.Refusal.empty()) return {{{}, info.Refusal}, false};
    const auto [read, first] = errors_.try_emplace({info.Offset, info.Size});
    // A repeat of a good run has no error and an empty picture, so the caller must look at the
    // flag before using the picture.
    if (!first) return {{{}, read->second}, true};
    IconReadResult result = ReadIconEntry(file_, index);
    read->second = result.Error;
    return {std::move(result), false};
}

// Tests the zero word and the type, 1 for an icon or 2 for a cursor, both little-endian. It
// decides only which way the file is read; the rest of the structure is left to the listing.
bool LooksLikeIconFile(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 &&
           (bytes[2] == 1 || bytes[2] == 2) && bytes[3] == 0;
}

TRgbaPicture PictureFromIconPicture(const TIconPicture& picture) {
    TRgbaPicture result{picture.Width, picture.Height, {}};
    const std::size_t count = picture.Colors.size();
    result.Pixels.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        // Without an alpha channel the mask decides: a set point becomes 0, any other 255.
        const std::uint8_t alpha = picture.HasAlpha() ? picture.Alpha[i]
                                   : picture.Mask[i]  ? 0
                                                      : 255;
        // Points hidden by a mask lose their colour and become 0 altogether, while a picture with
        // alpha keeps the colour even where alpha is 0.
        result.Pixels[i] =
            alpha == 0 && !picture.HasAlpha() ? 0 : TRgbaPicture::Make(picture.Colors[i], alpha);
    }
    return result;
}

// Returns at least one picture or throws. An ordinary file gives one; an icon gives one for each
// size, with the entry's number in its origin for later messages.
std::vector<TSourcePicture> ReadSourcePictures(const std::string& path, int input) {
    const std::vector<std::uint8_t> bytes = ReadInputFile(path);
    if (!LooksLikeIconFile(bytes)) return {{DecodePicture(path, bytes), Quoted(path), input}};
    const IconListing listing = ListIconFile(path, bytes);
    // The deepest entry of each size that decodes.
    std::map<std::pair<int, int>, std::pair<int, TSourcePicture>> best;
    // Held back until it is known that some entry reads. If none does, the first failure becomes
    // the reason and these warnings are not printed.
    std::vector<std::string> skipped;
    std::string firstFailure;
    TEntryReader reader(bytes);
    for (std::size_t i = 0; i < listing.Entries.size(); ++i) {
        const IconEntryInfo& info = listing.Entries[i];
        const std::string origin = Quoted(path) + ", изображение " + std::to_string(i + 1);
        auto [read, repeat] = reader.Read(listing, i);
        if (!read.Error.empty()) {
            skipped.push_back("Пропущено " + origin + ": " + read.Error + ".");
            if (firstFailure.empty()) firstFailure = read.Error;
            continue;
        }
        // The same picture as an earlier entry's, of its size and depth.
        if (repeat) continue;
        const auto key = std::make_pair(read.Picture.Width, read.Picture.Height);
        const auto found = best.find(key);
        // At equal depth the earlier entry stays. Of two 48x48 entries with 8 and 32 bits the
        // second replaces the first, and in the other order it is passed over.
        if (found != best.end() && found->second.first >= info.BitDepth) continue;
        best[key] = {info.BitDepth, {PictureFromIconPicture(read.Picture), origin, input}};
    }
    if (best.empty())
        Refuse(path, firstFailure.empty() ? "в файле нет ни одного изображения" : firstFailure);
    for (const std::string& warning : skipped) PrintError("convert", warning);
    std::vector<TSourcePicture> pictures;
    // The map is ordered by width and then height, so the pictures come out from small to large,
    // whatever their order in the file.
    for (auto& [size, entry] : best) pictures.push_back(std::move(entry.second));
    return pictures;
}
