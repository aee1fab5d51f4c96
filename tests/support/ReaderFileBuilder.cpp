// SPDX-License-Identifier: GPL-3.0-or-later
#include "ReaderFileBuilder.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace readertest {
namespace {

using IconLayout::BitmapHeader;
using IconLayout::Directory;
using IconLayout::DirectoryEntry;
using IconLayout::Put;

// Builds bitmap entries, PNG files and whole icon files as byte vectors, and alters finished ones
// in place. Small helpers append integers, packed rows and PNG chunks; BitmapEntry and PngFile use
// them to make one image, and IconFile puts a directory in front of such images. PutField,
// PutEntryField and FixChunkCrc overwrite bytes without moving others, so stored offsets stay
// valid. Numbers in icons and bitmaps are little-endian, while PNG fields and the zlib checksum
// are big-endian.
void AppendU16(TBytes& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void AppendU32(TBytes& out, std::uint32_t value) {
    AppendU16(out, value & 0xFFFF);
    AppendU16(out, value >> 16);
}

void AppendBigEndian32(TBytes& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Rounds a row up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
// words, so 16 bytes.
std::size_t Stride(int width, int bitsPerPixel) {
    return (static_cast<std::size_t>(width) * bitsPerPixel + 31) / 32 * 4;
}

// Packs one row of values of the given bit width, most significant bits first.
void PackRow(TBytes& out, const std::uint32_t* values, int width, int bits) {
    TBytes row(Stride(width, bits), 0);
    for (int x = 0; x < width; ++x) {
        const std::uint32_t v = values[x];
        if (bits < 8) {
            const int bitPos = x * bits;
            // At 4 bits, pixel 1 has bitPos 4 and is shifted by 8 - 4 - 4 = 0, into the low half
            // of byte 0. The value must fit in bits, or it spills into the pixel on its left.
            row[bitPos / 8] |= static_cast<std::uint8_t>(v << (8 - bits - bitPos % 8));
        } else {
            // Low byte first, so 0xAARRGGBB lands as B, G, R, A, and at 24 bits the top byte is
            // dropped.
            for (int b = 0; b < bits / 8; ++b)
                row[static_cast<std::size_t>(x) * (bits / 8) + b] =
                    static_cast<std::uint8_t>(v >> (8 * b));
        }
    }
    out.insert(out.end(), row.begin(), row.end());
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= data[i];
        // 0u - (crc & 1) is all ones when the low bit is set and 0 otherwise, so the polynomial is
        // mixed in just for a set bit, without a branch.
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    }
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const TBytes& data) {
    std::uint32_t a = 1, b = 0;
    for (const std::uint8_t byte : data) {
        // Reducing at each byte keeps both sums below 65521, so they cannot overflow however long
        // the data is. Empty data gives 1.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void AppendChunk(TBytes& out, const char* type, const TBytes& body) {
    AppendBigEndian32(out, static_cast<std::uint32_t>(body.size()));
    // Noted after the length is written, because a chunk's CRC covers its type and body but not
    // its length.
    const std::size_t typeAt = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), body.begin(), body.end());
    AppendBigEndian32(out, Crc32(out.data() + typeAt, out.size() - typeAt));
}

TBytes StoredZlib(const TBytes& raw) {
    // A zlib header read as one big-endian number must be a multiple of 31: 0x7801 is 30721, or 31
    // × 991.
    TBytes out{0x78, 0x01};
    std::size_t at = 0;
    // The test comes last so that empty data still gets one final block, of length 0; a stream
    // without a block would not be valid.
    do {
        // A stored block has a 16-bit length, so 70000 bytes become blocks of 65535 and 4465.
        const std::size_t length = std::min<std::size_t>(raw.size() - at, 65535);
        const bool last = at + length == raw.size();
        out.push_back(last ? 1 : 0);
        AppendU16(out, static_cast<std::uint32_t>(length));
        // Deflate wants the length again as its complement: 5 is followed by 0xFFFA.
        AppendU16(out, static_cast<std::uint32_t>(~length & 0xFFFF));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(at),
                   raw.begin() + static_cast<std::ptrdiff_t>(at + length));
        at += length;
    } while (at < raw.size());
    AppendBigEndian32(out, Adler32(raw));
    return out;
}

// Samples per pixel for a PNG colour type. A palette pixel is a single index, and a type not
// listed counts as four, like RGBA.
int Channels(int colorType) {
    switch (colorType) {
        case 0:
        case 3:
            return 1;
        case 4:
            return 2;
        case 2:
            return 3;
        default:
            return 4;
    }
}

}  // namespace

void PutU16(TBytes& out, std::size_t at, std::uint16_t value) {
    out.at(at) = static_cast<std::uint8_t>(value);
    out.at(at + 1) = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(TBytes& out, std::size_t at, std::uint32_t value) {
    PutU16(out, at, static_cast<std::uint16_t>(value));
    PutU16(out, at + 2, static_cast<std::uint16_t>(value >> 16));
}

void PutField(TBytes& file, std::size_t headerAt, IconLayout::TField field, std::uint32_t value) {
    // Tested first because subspan with an offset past the end is undefined.
    if (headerAt + field.End() > file.size()) throw std::out_of_range("field past the file");
    Put(std::span(file).subspan(headerAt), field, value);
}

void PutEntryField(TBytes& file, std::size_t index, IconLayout::TField field, std::uint32_t value) {
    PutField(file, IconLayout::DirectoryEntryAt(index), field, value);
}

TBytes BitmapEntry(const TBitmapRecipe& recipe) {
    const std::size_t pixelCount = static_cast<std::size_t>(recipe.Width) * recipe.Height;
    // Rows are read through a raw pointer further down, so the count has to match exactly.
    if (recipe.Pixels.size() != pixelCount) throw std::invalid_argument("pixel count");
    // The first version's fields, whatever the header's length: a shorter one
    // is cut from it, a longer one has them first. The image size is left 0,
    // as readers ignore it.
    TBytes out(std::max<std::size_t>(recipe.HeaderBytes, BitmapHeader::Bytes), 0);
    Put(out, BitmapHeader::HeaderBytes, recipe.HeaderBytes);
    Put(out, BitmapHeader::Width, static_cast<std::uint32_t>(recipe.Width));
    // An icon's bitmap header counts the colour plane and the mask together, so a 16-pixel-high
    // entry says 32. This holds even when WriteMask is false.
    Put(out, BitmapHeader::Height, static_cast<std::uint32_t>(recipe.Height * 2));
    Put(out, BitmapHeader::Planes, 1);
    Put(out, BitmapHeader::BitCount, static_cast<std::uint32_t>(recipe.Depth));
    Put(out, BitmapHeader::Compression, recipe.Compression);
    Put(out, BitmapHeader::ColorsUsed, recipe.ColorsUsed);
    // Comes before the masks and palette, which are appended at the end. A HeaderBytes of 12 cuts
    // the buffer to its first 12 bytes.
    out.resize(recipe.HeaderBytes);
    // In a later version's header the masks are its fields; after the first
    // version's they follow it, which puts them at the same places.
    const IconLayout::TField masks[] = {BitmapHeader::RedMask, BitmapHeader::GreenMask,
                                        BitmapHeader::BlueMask};
    for (std::size_t i = 0; i < recipe.ColorMasks.size(); ++i) {
        if (recipe.HeaderBytes > BitmapHeader::Bytes)
            Put(out, masks[i], recipe.ColorMasks[i]);
        else
            AppendU32(out, recipe.ColorMasks[i]);
    }
    // An RGBQUAD has blue first and a reserved fourth byte of 0.
    for (const TColor c : recipe.Palette) {
        out.push_back(GetBValue(c));
        out.push_back(GetGValue(c));
        out.push_back(GetRValue(c));
        out.push_back(0);
    }
    for (int y = recipe.Height - 1; y >= 0; --y)
        PackRow(out, recipe.Pixels.data() + static_cast<std::size_t>(y) * recipe.Width,
                recipe.Width, recipe.Depth);
    if (recipe.WriteMask) {
        std::vector<std::uint32_t> mask(pixelCount, 0);
        // A short or empty Mask leaves the remaining pixels at 0, opaque. It must not be longer
        // than the picture.
        for (std::size_t i = 0; i < recipe.Mask.size(); ++i) mask[i] = recipe.Mask[i];
        const std::size_t packedBytes = (static_cast<std::size_t>(recipe.Width) + 7) / 8;
        for (int y = recipe.Height - 1; y >= 0; --y) {
            PackRow(out, mask.data() + static_cast<std::size_t>(y) * recipe.Width, recipe.Width, 1);
            // PackRow has just padded the row to 4 bytes, and this cuts the padding off again: a
            // 16-pixel row goes from 4 bytes to 2.
            if (recipe.PackMaskRows) out.resize(out.size() - Stride(recipe.Width, 1) + packedBytes);
        }
    }
    return out;
}

TBytes SolidBitmapEntry(int edge, int depth, TColor color) {
    TBitmapRecipe recipe;
    recipe.Width = edge;
    recipe.Height = edge;
    recipe.Depth = depth;
    const std::size_t pixels = static_cast<std::size_t>(edge) * static_cast<std::size_t>(edge);
    if (depth <= 8) {
        recipe.Palette = {color};
        // A count of 0 would mean a full palette of 2 to the power of depth colours, and only one
        // is written.
        recipe.ColorsUsed = 1;
        recipe.Pixels.assign(pixels, 0);
    } else {
        recipe.Pixels.assign(pixels, color);
    }
    return BitmapEntry(recipe);
}

TBytes PngFile(const TPngRecipe& recipe) {
    TBytes out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    TBytes header;
    AppendBigEndian32(header, static_cast<std::uint32_t>(recipe.Width));
    AppendBigEndian32(header, static_cast<std::uint32_t>(recipe.Height));
    // The zeros stand for the compression method, the filter method and no interlacing.
    header.insert(header.end(), {static_cast<std::uint8_t>(recipe.SampleBits),
                                 static_cast<std::uint8_t>(recipe.ColorType), 0, 0, 0});
    AppendChunk(out, "IHDR", header);
    // PNG wants the palette before the transparency, and both before the image data.
    if (!recipe.Palette.empty()) AppendChunk(out, "PLTE", recipe.Palette);
    if (!recipe.Transparency.empty()) AppendChunk(out, "tRNS", recipe.Transparency);
    if (!recipe.Text.empty())
        AppendChunk(out, "tEXt", TBytes(recipe.Text.begin(), recipe.Text.end()));

    // Bits rounded up to whole bytes: 5 grey pixels of 1 bit take (5 + 7) / 8 = 1. Rows must hold
    // Height times this many bytes, as the copy below does not check.
    const std::size_t rowBytes =
        (static_cast<std::size_t>(recipe.Width) * Channels(recipe.ColorType) * recipe.SampleBits +
         7) /
        8;
    TBytes filtered;
    for (int y = 0; y < recipe.Height; ++y) {
        filtered.push_back(0);  // filter type None
        const auto first = recipe.Rows.begin() + static_cast<std::ptrdiff_t>(y * rowBytes);
        filtered.insert(filtered.end(), first, first + static_cast<std::ptrdiff_t>(rowBytes));
    }
    AppendChunk(out, "IDAT", StoredZlib(filtered));
    AppendChunk(out, "IEND", {});
    return out;
}

std::size_t FindChunk(const TBytes& png, const char* type) {
    // Skips the 8-byte PNG signature.
    std::size_t at = 8;
    while (at + 8 <= png.size()) {
        const std::uint32_t length = (std::uint32_t{png[at]} << 24) |
                                     (std::uint32_t{png[at + 1]} << 16) |
                                     (std::uint32_t{png[at + 2]} << 8) | png[at + 3];
        if (std::memcmp(png.data() + at + 4, type, 4) == 0) return at;
        // Length, type and CRC take 12 bytes beside the body: an IHDR at 8 with 13 bytes of body
        // puts the next chunk at 8 + 25 = 33.
        at += 12 + length;
    }
    throw std::invalid_argument(std::string("no chunk ") + type);
}

void FixChunkCrc(TBytes& png, std::size_t chunkAt) {
    const std::uint32_t length = (std::uint32_t{png.at(chunkAt)} << 24) |
                                 (std::uint32_t{png.at(chunkAt + 1)} << 16) |
                                 (std::uint32_t{png.at(chunkAt + 2)} << 8) | png.at(chunkAt + 3);
    // The length field is trusted to match the body, since both the CRC's place and the bytes it
    // covers are worked out from it.
    const std::size_t crcAt = chunkAt + 8 + length;
    const std::uint32_t crc = Crc32(png.data() + chunkAt + 4, 4 + length);
    for (int i = 0; i < 4; ++i) png.at(crcAt + i) = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
}

TBytes IconFile(const std::vector<TEntryBlob>& entries, std::uint16_t type) {
    // The images start right after the last directory entry. offset then grows by the size of each
    // in turn, which must match the order they are appended in below.
    std::size_t offset = IconLayout::DirectoryEntryAt(entries.size());
    TBytes out(offset, 0);
    Put(out, Directory::Type, type);
    Put(out, Directory::Count, static_cast<std::uint32_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TEntryBlob& e = entries[i];
        const auto stored =
            std::span(out).subspan(IconLayout::DirectoryEntryAt(i), DirectoryEntry::Bytes);
        Put(stored, DirectoryEntry::Width, e.DirectoryWidth);
        Put(stored, DirectoryEntry::Height, e.DirectoryHeight);
        // A cursor's directory entry keeps its hot spot where an icon's has planes and bit count,
        // so DirectoryDepth is not used for cursors.
        if (type == kCursorType) {
            Put(stored, DirectoryEntry::HotSpotX, 3);
            Put(stored, DirectoryEntry::HotSpotY, 4);
        } else {
            Put(stored, DirectoryEntry::Planes, 1);
            Put(stored, DirectoryEntry::BitCount, e.DirectoryDepth);
        }
        Put(stored, DirectoryEntry::ImageBytes, static_cast<std::uint32_t>(e.Data.size()));
        Put(stored, DirectoryEntry::ImageAt, static_cast<std::uint32_t>(offset));
        offset += e.Data.size();
    }
    for (const TEntryBlob& e : entries) out.insert(out.end(), e.Data.begin(), e.Data.end());
    return out;
}

}  // namespace readertest
