// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The layout of icon and cursor files: the one place that knows where a field
// of a header lies. A file is a directory header, one directory entry per
// image, then the images, each a PNG stream or a bitmap header followed by
// its palette, colour plane and mask. Every field is little-endian.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace IconLayout {

// A field of a header: where it starts from the header's first byte, and how
// many bytes it takes (1, 2 or 4).
struct TField {
    std::size_t At;
    std::size_t Bytes;
    constexpr std::size_t End() const { return At + Bytes; }
};

// The start of the file.
struct Directory {
    static constexpr TField Reserved{0, 2};  // always 0
    static constexpr TField Type{2, 2};      // kIconFileType or kCursorFileType
    static constexpr TField Count{4, 2};     // directory entries that follow, up to 65535
    static constexpr std::size_t Bytes = 6;
};

inline constexpr std::uint16_t kIconFileType = 1;
inline constexpr std::uint16_t kCursorFileType = 2;

// One image's description; entry i starts at Directory::Bytes + i * Bytes.
struct DirectoryEntry {
    static constexpr TField Width{0, 1};       // in pixels, 0 meaning 256
    static constexpr TField Height{1, 1};      // in pixels, 0 meaning 256
    static constexpr TField ColorCount{2, 1};  // palette entries, 0 for none or 256
    static constexpr TField Reserved{3, 1};    // 0
    static constexpr TField Planes{4, 2};      // an icon's colour planes, 0 or 1
    static constexpr TField HotSpotX{4, 2};    // a cursor's, in its place
    static constexpr TField BitCount{6, 2};    // an icon's bits per pixel, often 0
    static constexpr TField HotSpotY{6, 2};    // a cursor's, in its place
    static constexpr TField ImageBytes{8, 4};  // the length of the image
    static constexpr TField ImageAt{12, 4};    // where the image starts in the file
    static constexpr std::size_t Bytes = 16;
    // What describes the picture, before where it lies in the file.
    static constexpr std::size_t DescriptionBytes = ImageBytes.At;
};

// The header a bitmap image starts with, in its first version; the later ones
// (108 and 124 bytes) add fields after these and keep them.
struct BitmapHeader {
    static constexpr TField HeaderBytes{0, 4};       // 40, 108 or 124: which version this is
    static constexpr TField Width{4, 4};             // in pixels, signed
    static constexpr TField Height{8, 4};            // twice the image's: the colour plane and
                                                     // the mask stacked; signed, a negative one
                                                     // (rows top first) is no icon's
    static constexpr TField Planes{12, 2};           // 1
    static constexpr TField BitCount{14, 2};         // 1, 4, 8, 16, 24 or 32 bits per pixel
    static constexpr TField Compression{16, 4};      // one of the compressions below
    static constexpr TField ImageBytes{20, 4};       // may be 0 for an uncompressed image
    static constexpr TField XPixelsPerMeter{24, 4};  // ignored by readers
    static constexpr TField YPixelsPerMeter{28, 4};  // ignored by readers
    static constexpr TField ColorsUsed{32, 4};       // palette entries stored, 0: all 2^BitCount
    static constexpr TField ColorsImportant{36, 4};  // ignored by readers
    static constexpr std::size_t Bytes = 40;
    static constexpr std::size_t V4Bytes = 108;
    static constexpr std::size_t V5Bytes = 124;
    // With kBitfields, the masks of red, green and blue: fields of the later
    // versions, and after the first version's header the next 12 bytes, at
    // the same places.
    static constexpr TField RedMask{40, 4};
    static constexpr TField GreenMask{44, 4};
    static constexpr TField BlueMask{48, 4};
    static constexpr std::size_t MaskBytes = 12;
    // The palette, after the header (and masks): blue, green, red, 0 per entry.
    static constexpr std::size_t PaletteEntryBytes = 4;
};

// The values of BitmapHeader::Compression.
inline constexpr std::uint32_t kUncompressed = 0;
inline constexpr std::uint32_t kRunLength8 = 1;
inline constexpr std::uint32_t kRunLength4 = 2;
inline constexpr std::uint32_t kBitfields = 3;

// The field as stored in header, which holds at least field.End() bytes.
constexpr std::uint32_t Get(std::span<const std::uint8_t> header, TField field) {
    assert(field.End() <= header.size());
    std::uint32_t value = 0;
    for (std::size_t i = field.Bytes; i-- > 0;) value = (value << 8) | header[field.At + i];
    return value;
}

// Stores value, cut to the field's width, into header.
constexpr void Put(std::span<std::uint8_t> header, TField field, std::uint32_t value) {
    assert(field.End() <= header.size());
    for (std::size_t i = 0; i < field.Bytes; ++i) {
        header[field.At + i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

// Where directory entry index starts in the file.
constexpr std::size_t DirectoryEntryAt(std::size_t index) {
    return Directory::Bytes + DirectoryEntry::Bytes * index;
}

}  // namespace IconLayout
