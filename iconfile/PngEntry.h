// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>

#include "raster/Exchange.h"
#include "raster/IconPicture.h"

// Icon entries stored as whole PNG files inside the icon directory.

struct TPngInfo {
    std::uint32_t Width = 0;
    std::uint32_t Height = 0;
    int BitDepth = 0;  // bits per pixel of the stored image, all channels
};

bool HasPngSignature(std::span<const std::uint8_t> entry);

// Size and depth from the IHDR chunk alone, for choosing among entries;
// nullopt when the entry does not start with a well-formed IHDR.
std::optional<TPngInfo> ReadPngInfo(std::span<const std::uint8_t> entry);

// The whole image as Colors + Alpha (Mask all zero). Any libpng complaint,
// a bad CRC included, or data running past the entry gives nullopt.
// Images larger than maxEdge on either side are refused before decoding.
std::optional<TIconPicture> DecodePng(std::span<const std::uint8_t> entry, int maxEdge);

// A PNG file coming from another program (an imported file, the clipboard),
// read as an entry is: every chunk's CRC checked, and nothing after the last
// row inflated, however much compressed data follows it.
struct TPngPictureRead {
    enum class Status { Read, Damaged, TooLarge } Result = Status::Read;
    TRgbaPicture Picture;
};
TPngPictureRead DecodePngPicture(std::span<const std::uint8_t> png, std::uint64_t maxPixels);

// Where DecodePngInto puts the rows: row y's width × 4 bytes at Rows + y ×
// Stride, each pixel red, green, blue, alpha (straight), or blue first
// (B, G, R, A) with BlueFirst. Null Rows when there is no room for them.
struct TPngRows {
    std::uint8_t* Rows = nullptr;
    std::size_t Stride = 0;
    bool BlueFirst = false;
};

// The same read into rows the caller holds, asked for once the header says
// the size and it is within maxPixels; no room for them is TooLarge.
TPngPictureRead::Status DecodePngInto(
    std::span<const std::uint8_t> png, std::uint64_t maxPixels,
    const std::function<TPngRows(std::uint32_t width, std::uint32_t height)>& place);
