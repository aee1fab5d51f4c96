// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/IconReader.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "iconfile/IconLayout.h"
#include "iconfile/PngEntry.h"

namespace {

using IconLayout::BitmapHeader;
using IconLayout::Directory;
using IconLayout::DirectoryEntry;
using IconLayout::TField;

// Enough for every size and depth a real icon carries to fail once.
constexpr std::size_t kMaxFailedDecodes = 8;

constexpr int kMaxEdge = 256;

constexpr char kTruncated[] = "данные изображения обрезаны";
constexpr char kBadPng[] = "повреждённые данные PNG";

struct TRefusal {
    std::string Reason;
};

[[noreturn]] void Refuse(std::string reason) {
    throw TRefusal{std::move(reason)};
}

// A window on the file. Offsets and lengths are 64-bit so that adding two
// 32-bit fields from the file cannot wrap around.
class TBytes {
  public:
    explicit TBytes(std::span<const std::uint8_t> data) : Data(data) {}

    std::uint64_t Size() const { return Data.size(); }
    std::span<const std::uint8_t> Span() const { return Data; }

    bool Contains(std::uint64_t offset, std::uint64_t length) const {
        return offset <= Data.size() && length <= Data.size() - offset;
    }
    TBytes Slice(std::uint64_t offset, std::uint64_t length) const {
        if (!Contains(offset, length)) Refuse(kTruncated);
        return TBytes(Data.subspan(offset, length));
    }
    // A field of the header these bytes start with.
    std::uint32_t Field(TField field) const {
        return IconLayout::Get(Slice(0, field.End()).Data, field);
    }

  private:
    std::span<const std::uint8_t> Data;
};

// Where the parts of a BMP-style entry lie, all offsets from the entry start.
struct TBitmapLayout {
    bool Is565 = false;  // 16-bit with BI_BITFIELDS 5-6-5; otherwise 5-5-5
    std::uint64_t PaletteOffset = 0;
    std::uint64_t PaletteCount = 0;  // entries actually stored, at most 2^depth
    std::uint64_t ColorOffset = 0;
    std::uint64_t ColorStride = 0;
    std::uint64_t MaskOffset = 0;
    std::uint64_t MaskStride = 0;
    bool HasMask = false;
};

struct TEntry {
    TBytes Data;
    bool IsPng = false;
    int Width = 0;
    int Height = 0;
    int BitDepth = 0;
    TBitmapLayout Bitmap;
};

void CheckEdges(std::int64_t width, std::int64_t height) {
    if (width < 1 || width > kMaxEdge || height < 1 || height > kMaxEdge)
        Refuse("недопустимый размер изображения: " + std::to_string(width) + " × " +
               std::to_string(height));
}

bool IsSupportedDepth(int depth) {
    return depth == 1 || depth == 4 || depth == 8 || depth == 16 || depth == 24 || depth == 32;
}

std::uint64_t RowStride(std::uint64_t width, std::uint64_t bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

// Reads the bitmap header and works out where the planes lie, refusing
// anything the decoder below would have to guess at.
void ReadBitmapHeader(TEntry& entry) {
    const TBytes& data = entry.Data;
    const std::uint32_t headerBytes = data.Field(BitmapHeader::HeaderBytes);
    // The first version of the header, or a later one, whose extra fields we ignore.
    if (headerBytes != BitmapHeader::Bytes && headerBytes != BitmapHeader::V4Bytes &&
        headerBytes != BitmapHeader::V5Bytes)
        Refuse("неподдерживаемый заголовок изображения: " + std::to_string(headerBytes) + " байт");
    if (!data.Contains(0, headerBytes)) Refuse(kTruncated);

    const auto width = static_cast<std::int32_t>(data.Field(BitmapHeader::Width));
    const auto storedHeight = static_cast<std::int32_t>(data.Field(BitmapHeader::Height));
    const auto depth = static_cast<int>(data.Field(BitmapHeader::BitCount));
    const std::uint32_t compression = data.Field(BitmapHeader::Compression);
    const std::uint32_t colorsUsed = data.Field(BitmapHeader::ColorsUsed);

    if (storedHeight < 0) Refuse("изображение записано сверху вниз, в иконке так нельзя");
    // The stored height covers the colour plane and the mask stacked.
    if (storedHeight % 2 != 0)
        Refuse("нечётная высота в заголовке изображения: " + std::to_string(storedHeight));
    const std::int32_t height = storedHeight / 2;
    CheckEdges(width, height);
    if (!IsSupportedDepth(depth))
        Refuse("неподдерживаемая глубина цвета: " + std::to_string(depth));

    TBitmapLayout& layout = entry.Bitmap;
    std::uint64_t cursor = headerBytes;
    if (compression == IconLayout::kRunLength8 || compression == IconLayout::kRunLength4) {
        Refuse("сжатие RLE в иконках не поддерживается");
    } else if (compression == IconLayout::kBitfields && (depth == 16 || depth == 32)) {
        // The three masks sit at the same place in every header version; only
        // after the first version's header do they take room of their own.
        const std::uint32_t red = data.Field(BitmapHeader::RedMask);
        const std::uint32_t green = data.Field(BitmapHeader::GreenMask);
        const std::uint32_t blue = data.Field(BitmapHeader::BlueMask);
        if (headerBytes == BitmapHeader::Bytes) cursor += BitmapHeader::MaskBytes;
        const bool is555 = red == 0x7C00 && green == 0x03E0 && blue == 0x001F;
        const bool is565 = red == 0xF800 && green == 0x07E0 && blue == 0x001F;
        const bool is888 = red == 0xFF0000 && green == 0xFF00 && blue == 0xFF;
        if (depth == 16 ? !(is555 || is565) : !is888) Refuse("неподдерживаемые маски цветов");
        layout.Is565 = is565;
    } else if (compression != IconLayout::kUncompressed) {
        Refuse("неподдерживаемое сжатие изображения: " + std::to_string(compression));
    }

    if (depth <= 8) {
        const std::uint64_t maxColors = std::uint64_t{1} << depth;
        if (colorsUsed > maxColors)
            Refuse("неверное число цветов палитры: " + std::to_string(colorsUsed));
        layout.PaletteCount = colorsUsed == 0 ? maxColors : colorsUsed;
    }
    layout.PaletteOffset = cursor;
    // Deeper images may still carry a colour table; it is skipped, not used.
    const std::uint64_t tableEntries = depth <= 8 ? layout.PaletteCount : colorsUsed;
    cursor += tableEntries * BitmapHeader::PaletteEntryBytes;

    const auto rows = static_cast<std::uint64_t>(height);
    layout.ColorOffset = cursor;
    layout.ColorStride = RowStride(static_cast<std::uint64_t>(width), depth);
    cursor += layout.ColorStride * rows;
    if (!data.Contains(0, cursor)) Refuse(kTruncated);

    // The mask is believed in the layout it was written in: rows padded to
    // 4 bytes; rows of whole bytes only, as some writers pack them; or none,
    // and then the picture is opaque, or its alpha decides. A mask of any
    // other length would have to be guessed at.
    const std::uint64_t maskRoom = data.Size() - cursor;
    const std::uint64_t paddedStride = RowStride(static_cast<std::uint64_t>(width), 1);
    const std::uint64_t packedStride = (static_cast<std::uint64_t>(width) + 7) / 8;
    layout.MaskOffset = cursor;
    if (maskRoom >= paddedStride * rows) {
        layout.MaskStride = paddedStride;
    } else if (maskRoom == packedStride * rows) {
        layout.MaskStride = packedStride;
    } else if (maskRoom != 0 && depth != 32) {
        // A 32-bit entry cut inside its mask still has its alpha.
        Refuse(kTruncated);
    }
    layout.HasMask = layout.MaskStride != 0;

    entry.Width = width;
    entry.Height = height;
    entry.BitDepth = depth;
}

void ReadPngHeader(TEntry& entry) {
    const std::optional<TPngInfo> info = ReadPngInfo(entry.Data.Span());
    if (!info) Refuse(kBadPng);
    CheckEdges(info->Width, info->Height);
    entry.IsPng = true;
    entry.Width = static_cast<int>(info->Width);
    entry.Height = static_cast<int>(info->Height);
    entry.BitDepth = info->BitDepth;
}

int DirectoryEdge(std::uint32_t stored) {
    return stored == 0 ? 256 : static_cast<int>(stored);
}

// The directory read once: every entry listed, and beside each that this
// reader can take, where its parts lie.
struct TDirectory {
    IconListing Listing;
    std::vector<std::optional<TEntry>> Entries;  // parallel to Listing.Entries
};

void ReadEntry(const TBytes& file, std::uint64_t index, std::uint64_t directoryEnd,
               TDirectory& directory) {
    const std::uint64_t entryAt = IconLayout::DirectoryEntryAt(index);
    IconEntryInfo info;
    const auto stored = file.Slice(entryAt, DirectoryEntry::Bytes).Span();
    std::copy(stored.begin(), stored.end(), info.Directory.begin());
    info.Size = IconLayout::Get(stored, DirectoryEntry::ImageBytes);
    info.Offset = IconLayout::Get(stored, DirectoryEntry::ImageAt);
    info.Width = DirectoryEdge(IconLayout::Get(stored, DirectoryEntry::Width));
    info.Height = DirectoryEdge(IconLayout::Get(stored, DirectoryEntry::Height));
    info.InFile = info.Offset >= directoryEnd && file.Contains(info.Offset, info.Size);

    std::optional<TEntry> entry;
    try {
        if (info.Offset < directoryEnd)
            Refuse("изображение " + std::to_string(index + 1) + " начинается внутри каталога");
        if (!info.InFile)
            Refuse("изображение " + std::to_string(index + 1) + " выходит за конец файла");
        TEntry read{.Data = file.Slice(info.Offset, info.Size), .Bitmap = {}};
        if (HasPngSignature(read.Data.Span())) {
            info.Format = IconEntryFormat::Png;
            ReadPngHeader(read);
        } else {
            ReadBitmapHeader(read);
        }
        info.Width = read.Width;
        info.Height = read.Height;
        info.BitDepth = read.BitDepth;
        entry = read;
    } catch (const TRefusal& refusal) {
        info.Refusal = refusal.Reason;
    }
    directory.Listing.Entries.push_back(std::move(info));
    directory.Entries.push_back(entry);
}

// The documented choice first: the deepest 32 × 32, then shallower ones, then
// the 16 × 16 ones the same way. A file with neither opens on its largest
// square picture, the one every other size is made from: larger before
// smaller, as 32 comes before 16, and deeper before shallower. Among equals
// the first in the file.
std::vector<std::size_t> CandidateOrder(const TDirectory& directory) {
    const auto& entries = directory.Entries;
    const auto square = [&](std::size_t i) {
        return entries[i] && entries[i]->Width == entries[i]->Height;
    };
    const auto documented = [&](std::size_t i) {
        return entries[i]->Width == 32 || entries[i]->Width == 16;
    };
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (square(i)) order.push_back(i);
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        const TEntry& first = *entries[a];
        const TEntry& second = *entries[b];
        if (documented(a) != documented(b)) return documented(a);
        if (first.Width != second.Width) return first.Width > second.Width;
        return first.BitDepth > second.BitDepth;
    });
    return order;
}

// The file's header; the end of its directory.
std::uint64_t ReadFileHeader(const TBytes& file, std::uint16_t& type, std::uint16_t& count) {
    if (file.Size() < Directory::Bytes) Refuse("файл слишком короткий");
    type = static_cast<std::uint16_t>(file.Field(Directory::Type));
    if (file.Field(Directory::Reserved) != 0 ||
        (type != IconLayout::kIconFileType && type != IconLayout::kCursorFileType))
        Refuse("это не файл иконки");
    count = static_cast<std::uint16_t>(file.Field(Directory::Count));
    const std::uint64_t directoryEnd = IconLayout::DirectoryEntryAt(count);
    if (!file.Contains(0, directoryEnd)) Refuse("каталог изображений обрезан");
    return directoryEnd;
}

TDirectory ReadDirectory(const TBytes& file) {
    std::uint16_t type = 0;
    std::uint16_t count = 0;
    const std::uint64_t directoryEnd = ReadFileHeader(file, type, count);
    // The directory's own width, height, colour count and depth are often
    // left 0 or wrong by writers; only the entries' own headers are believed.
    TDirectory directory;
    directory.Listing.Type = type;
    directory.Listing.Entries.reserve(count);
    directory.Entries.reserve(count);
    for (std::uint64_t i = 0; i < count; ++i) ReadEntry(file, i, directoryEnd, directory);
    directory.Listing.Candidates = CandidateOrder(directory);
    return directory;
}

constexpr std::uint8_t Expand5(unsigned v) {
    return static_cast<std::uint8_t>((v << 3) | (v >> 2));
}
constexpr std::uint8_t Expand6(unsigned v) {
    return static_cast<std::uint8_t>((v << 2) | (v >> 4));
}

void DecodeColorRow(const TEntry& entry, std::span<const std::uint8_t> row,
                    const std::array<TColor, 256>& palette, TColor* colors, std::uint8_t* alpha) {
    const int width = entry.Width;
    switch (entry.BitDepth) {
        case 1:
            for (int x = 0; x < width; ++x) colors[x] = palette[(row[x >> 3] >> (7 - (x & 7))) & 1];
            break;
        case 4:
            for (int x = 0; x < width; ++x)
                colors[x] = palette[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F];
            break;
        case 8:
            for (int x = 0; x < width; ++x) colors[x] = palette[row[x]];
            break;
        case 16:
            for (int x = 0; x < width; ++x) {
                const unsigned v = row[2 * x] | (row[2 * x + 1] << 8);
                colors[x] = entry.Bitmap.Is565
                                ? RGB(Expand5(v >> 11), Expand6((v >> 5) & 0x3F), Expand5(v & 0x1F))
                                : RGB(Expand5((v >> 10) & 0x1F), Expand5((v >> 5) & 0x1F),
                                      Expand5(v & 0x1F));
            }
            break;
        case 24:
            for (int x = 0; x < width; ++x)
                colors[x] = RGB(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            break;
        case 32:
            for (int x = 0; x < width; ++x) {
                colors[x] = RGB(row[4 * x + 2], row[4 * x + 1], row[4 * x]);
                alpha[x] = row[4 * x + 3];
            }
            break;
    }
}

void DecodeMaskRow(std::span<const std::uint8_t> row, std::size_t width, std::uint8_t* mask) {
    for (std::size_t x = 0; x < width; ++x) mask[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
}

TIconPicture DecodeBitmap(const TEntry& entry) {
    const TBitmapLayout& layout = entry.Bitmap;
    // Indices past the stored palette come out black.
    std::array<TColor, 256> palette{};
    for (std::uint64_t i = 0; i < layout.PaletteCount; ++i) {
        const auto quad = entry.Data.Slice(layout.PaletteOffset + 4 * i, 4).Span();
        palette[i] = RGB(quad[2], quad[1], quad[0]);
    }

    TIconPicture picture;
    picture.Width = entry.Width;
    picture.Height = entry.Height;
    picture.BitDepth = entry.BitDepth;
    const auto width = static_cast<std::size_t>(entry.Width);
    const auto pixelCount = width * static_cast<std::size_t>(entry.Height);
    picture.Colors.resize(pixelCount);
    picture.Mask.assign(pixelCount, 0);
    if (entry.BitDepth == 32) picture.Alpha.resize(pixelCount);

    // Both planes are stored bottom row first.
    for (int y = 0; y < entry.Height; ++y) {
        const auto storedRow = static_cast<std::uint64_t>(entry.Height - 1 - y);
        const std::size_t first = static_cast<std::size_t>(y) * width;
        const auto colorRow =
            entry.Data
                .Slice(layout.ColorOffset + storedRow * layout.ColorStride, layout.ColorStride)
                .Span();
        DecodeColorRow(entry, colorRow, palette, picture.Colors.data() + first,
                       picture.HasAlpha() ? picture.Alpha.data() + first : nullptr);
        if (!layout.HasMask) continue;
        const auto maskRow =
            entry.Data.Slice(layout.MaskOffset + storedRow * layout.MaskStride, layout.MaskStride)
                .Span();
        DecodeMaskRow(maskRow, width, picture.Mask.data() + first);
    }

    // Old writers fill the fourth byte with 0: such an image has no alpha
    // and its mask alone decides.
    if (std::all_of(picture.Alpha.begin(), picture.Alpha.end(),
                    [](std::uint8_t a) { return a == 0; }))
        picture.Alpha.clear();
    return picture;
}

TIconPicture Decode(const TEntry& entry) {
    if (!entry.IsPng) return DecodeBitmap(entry);
    std::optional<TIconPicture> picture = DecodePng(entry.Data.Span(), kMaxEdge);
    if (!picture) Refuse(kBadPng);
    return std::move(*picture);
}

// ReadIcon's choice among the entries listed.
IconReadResult ChooseAndDecode(const TDirectory& directory) {
    try {
        const auto& entries = directory.Entries;
        if (entries.empty()) return {};
        // An entry this reader cannot take (a size past 256, RLE, a damaged
        // header) is passed over when others are usable: real files carry
        // sizes and formats side by side. Only when none is usable is the
        // file refused, for the first entry's reason.
        const auto usable = std::find_if(entries.begin(), entries.end(),
                                         [](const auto& entry) { return entry.has_value(); });
        if (usable == entries.end()) Refuse(directory.Listing.Entries.front().Refusal);
        // The first usable entry stands in when none is square, so the
        // caller can name the size it found.
        std::vector<std::size_t> order = directory.Listing.Candidates;
        if (order.empty()) order.push_back(static_cast<std::size_t>(usable - entries.begin()));
        // The headers can look right over damaged pixels: another candidate
        // may still hold a usable picture. The first failure is the reason.
        // Entries may share their bytes (thousands of them one damaged
        // image): bytes that failed once are not decoded again, and the
        // search ends after a few failures, so that a hostile file costs no
        // more than a few decodes.
        std::optional<std::string> firstRefusal;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> failed;
        for (const std::size_t index : order) {
            const IconEntryInfo& info = directory.Listing.Entries[index];
            const auto overlaps = [&](const auto& range) {
                return info.Offset < range.first + range.second &&
                       range.first < info.Offset + info.Size;
            };
            if (std::any_of(failed.begin(), failed.end(), overlaps)) continue;
            try {
                return {Decode(*entries[index]), {}, index};
            } catch (const TRefusal& refusal) {
                if (!firstRefusal) firstRefusal = refusal.Reason;
                failed.emplace_back(info.Offset, info.Size);
                if (failed.size() == kMaxFailedDecodes) break;
            }
        }
        Refuse(*firstRefusal);
    } catch (const TRefusal& refusal) {
        return {TIconPicture{}, refusal.Reason};
    }
}

}  // namespace

IconReadResult ReadIcon(std::span<const std::uint8_t> file) {
    IconListing listing;
    return ReadIcon(file, listing);
}

IconReadResult ReadIcon(std::span<const std::uint8_t> file, IconListing& listing) {
    try {
        TDirectory directory = ReadDirectory(TBytes(file));
        IconReadResult read = ChooseAndDecode(directory);
        listing = std::move(directory.Listing);
        return read;
    } catch (const TRefusal& refusal) {
        listing = IconListing{};
        listing.Error = refusal.Reason;
        return {TIconPicture{}, refusal.Reason};
    }
}

IconListing ListIcon(std::span<const std::uint8_t> file) {
    try {
        return ReadDirectory(TBytes(file)).Listing;
    } catch (const TRefusal& refusal) {
        IconListing listing;
        listing.Error = refusal.Reason;
        return listing;
    }
}

IconReadResult ReadIconEntry(std::span<const std::uint8_t> file, std::size_t index) {
    try {
        // Only this entry is read: a list of many asks for each in turn.
        const TBytes bytes(file);
        std::uint16_t type = 0;
        std::uint16_t count = 0;
        const std::uint64_t directoryEnd = ReadFileHeader(bytes, type, count);
        if (index >= count) Refuse("в файле нет изображения " + std::to_string(index + 1));
        TDirectory directory;
        ReadEntry(bytes, index, directoryEnd, directory);
        const std::optional<TEntry>& entry = directory.Entries.front();
        if (!entry) Refuse(directory.Listing.Entries.front().Refusal);
        return {Decode(*entry), {}, index};
    } catch (const TRefusal& refusal) {
        return {TIconPicture{}, refusal.Reason};
    }
}
