// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Writes icon files byte by byte the way other programs lay them out, so the
// reader's tests can build good files and then break them on purpose.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "Files.h"
#include "iconfile/IconLayout.h"
#include "raster/Colour.h"

namespace readertest {

using TBytes = Bytes;

void PutU16(TBytes& out, std::size_t at, std::uint16_t value);
void PutU32(TBytes& out, std::size_t at, std::uint32_t value);

// Sets a field of the header that starts at headerAt in file (see
// iconfile/IconLayout.h), to break a good file on purpose.
void PutField(TBytes& file, std::size_t headerAt, IconLayout::TField field, std::uint32_t value);
// Sets a field of the file's directory entry index.
void PutEntryField(TBytes& file, std::size_t index, IconLayout::TField field, std::uint32_t value);

struct TBitmapRecipe {
    int Width = 1;
    int Height = 1;
    int Depth = 24;
    std::vector<TColor> Palette;  // written as RGBQUADs, as many as given
    // Top row first. A palette index, a 16-bit word, or for 24 and 32 bits
    // 0xAARRGGBB (the bytes B, G, R, A as they sit in the file).
    std::vector<std::uint32_t> Pixels;
    std::vector<std::uint8_t> Mask;  // top row first, 1 = transparent; empty = all 0
    bool WriteMask = true;
    bool PackMaskRows = false;  // mask rows of whole bytes, not padded to 4
    std::uint32_t HeaderBytes = 40;
    std::uint32_t Compression = 0;
    std::uint32_t ColorsUsed = 0;
    std::vector<std::uint32_t> ColorMasks;  // written after a 40-byte header when given
};

// A BMP-style entry: header, palette, colour plane, AND mask, both planes
// bottom row first with rows padded to 4 bytes.
TBytes BitmapEntry(const TBitmapRecipe& recipe);

// An edge × edge bitmap entry of one colour: a one-entry palette of it at
// depths up to 8, the colour itself in every pixel above.
TBytes SolidBitmapEntry(int edge, int depth, TColor color);

struct TPngRecipe {
    int Width = 1;
    int Height = 1;
    int ColorType = 6;  // 0 grey, 2 RGB, 3 palette, 4 grey + alpha, 6 RGBA
    int SampleBits = 8;
    TBytes Rows;          // unfiltered scanlines, top row first, without filter bytes
    TBytes Palette;       // PLTE contents, RGB triples
    TBytes Transparency;  // tRNS contents
    std::string Text;     // written as a tEXt chunk when not empty
};

// A complete PNG file with the image data in stored (uncompressed) deflate
// blocks, so every byte of it is predictable.
TBytes PngFile(const TPngRecipe& recipe);

// Where a chunk of the given type starts (its length field) in a PNG.
std::size_t FindChunk(const TBytes& png, const char* type);

// Recomputes the CRC of the chunk at chunkAt after its body was changed.
void FixChunkCrc(TBytes& png, std::size_t chunkAt);

struct TEntryBlob {
    TBytes Data;
    std::uint8_t DirectoryWidth = 0;  // what the directory claims; the reader ignores it
    std::uint8_t DirectoryHeight = 0;
    std::uint16_t DirectoryDepth = 0;
};

inline constexpr std::uint16_t kIconType = IconLayout::kIconFileType;
inline constexpr std::uint16_t kCursorType = IconLayout::kCursorFileType;

// Directory followed by the entries in order.
TBytes IconFile(const std::vector<TEntryBlob>& entries, std::uint16_t type = kIconType);
inline TBytes IconFile(const TBytes& entry) {
    return IconFile(std::vector<TEntryBlob>{{entry}});
}

// Where the first directory entry and, in a one-entry file built by
// IconFile, the image start.
inline constexpr std::size_t kDirectoryEntryAt = IconLayout::DirectoryEntryAt(0);
inline constexpr std::size_t kFirstEntryAt = IconLayout::DirectoryEntryAt(1);

}  // namespace readertest
