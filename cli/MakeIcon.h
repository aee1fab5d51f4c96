// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cli/Inputs.h"
#include "iconfile/IconWriter.h"
#include "raster/Exchange.h"

// Making the pictures of an icon or cursor from the pictures convert read,
// and the file that holds them. The same pictures give the same bytes.

// How each entry is stored.
enum class TEntryStorage {
    Auto,      // PNG at 256, 32 bits below
    Masked24,  // 24 bits and a mask: alpha below 128 is transparent, the rest opaque
    Alpha32,   // 32 bits, the alpha exact, and the mask
    Png,
};

// A point of a picture, in its pixels from the top left.
struct TPicturePoint {
    int X = 0;
    int Y = 0;
};

// The largest picture by area, the first of equals: the one other sizes are made from.
const TSourcePicture& LargestPicture(std::span<const TSourcePicture> pictures);

// A size × size picture for each of sizes, in that order: a picture of
// exactly that size is taken as it is, any other size is made from the
// largest picture, its aspect kept and centred.
std::vector<TRgbaPicture> MakePages(std::span<const TSourcePicture> pictures,
                                    std::span<const int> sizes);

// Where point of a width × height picture lies in it made size × size (as
// MakePages fits it), for a cursor's hot spot.
TPicturePoint ScalePoint(TPicturePoint point, int width, int height, int size);

// The entry that stores page.
IconFileEntry MakePageEntry(const TRgbaPicture& page, TEntryStorage storage);

// An icon file of the pages, or with hotSpot a cursor whose hot spot is that
// point of a width × height picture, scaled to each page.
std::vector<std::uint8_t> ComposePages(std::span<const TRgbaPicture> pages, TEntryStorage storage,
                                       std::optional<TPicturePoint> hotSpot, int width, int height);
