// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "iconfile/IconWriter.h"

// The file a save writes over target (its bytes as they are on disk, empty
// when there is none) for picture, an entry of iconSize × iconSize made by
// MakeIconEntry. Every entry of another size is kept byte for byte and in
// its order, decodable or not; the picture stands in place of all entries of
// its own size, or among the kept ones by size when there were none. A
// cursor stays a cursor, the picture taking the hot spot of the entry it
// replaces. Where the target is no icon or cursor this reader can list (or
// an entry of it lies outside the file), or an icon holding only entries of
// iconSize, the result is the single-image file of picture.
std::vector<std::uint8_t> MergeIconFile(std::span<const std::uint8_t> target,
                                        const IconFileEntry& picture, int iconSize);
