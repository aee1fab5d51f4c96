// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "iconfile/IconLayout.h"
#include "raster/IconPicture.h"

struct IconReadResult {
    TIconPicture Picture;
    std::string Error;      // empty on success; a Russian reason otherwise
    std::size_t Entry = 0;  // on success, the index of the entry decoded
};

// Reads an icon (.ico) or cursor (.cur) file held in memory and decodes the
// one image the editor wants: the deepest 32 × 32 entry, else the deepest
// 16 × 16, else the deepest of the largest square ones, else the first. A
// valid file with no images gives success with an empty picture. Never shows
// anything. Bytes that several entries share are decoded at most once, and
// only a few candidates that fail are tried.
IconReadResult ReadIcon(std::span<const std::uint8_t> file);

enum class IconEntryFormat { Bitmap, Png };

// One entry of an icon or cursor file as listed, before its pixels are read.
struct IconEntryInfo {
    // Its directory entry as stored (IconLayout::DirectoryEntry).
    std::array<std::uint8_t, IconLayout::DirectoryEntry::Bytes> Directory{};
    std::uint64_t Offset = 0;  // where its image lies in the file
    std::uint64_t Size = 0;
    bool InFile = false;  // that range lies after the directory, inside the file
    // From the entry's own header; where that cannot be read, width and
    // height are the directory's (0 there meaning 256) and the depth 0.
    int Width = 0;
    int Height = 0;
    int BitDepth = 0;
    IconEntryFormat Format = IconEntryFormat::Bitmap;
    std::string Refusal;  // empty when the header is one this reader decodes
};

struct IconListing {
    std::uint16_t Type = 0;  // 1 for an icon, 2 for a cursor
    std::vector<IconEntryInfo> Entries;
    // The square entries in the order ReadIcon tries them.
    std::vector<std::size_t> Candidates;
    // Empty when the directory was read; a Russian reason otherwise, and
    // then nothing else is filled in.
    std::string Error;
};

// Lists every entry of the file in file order, decoding no pixels.
IconListing ListIcon(std::span<const std::uint8_t> file);

// ReadIcon, giving the listing it chose from too (ListIcon's).
IconReadResult ReadIcon(std::span<const std::uint8_t> file, IconListing& listing);

// Decodes the entry at index of ListIcon's list, whatever its size.
IconReadResult ReadIconEntry(std::span<const std::uint8_t> file, std::size_t index);
