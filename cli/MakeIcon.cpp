// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/MakeIcon.h"

#include <algorithm>
#include <cassert>
#include <new>

#include "iconfile/PngWriter.h"
#include "raster/Rect.h"
#include "raster/Resample.h"

namespace {

// Turns the pictures read into square pages, and pages into the bytes of an icon or cursor file.
// MakePages copies a picture that already has the wanted size and resamples the largest for the
// rest; ComposePages has MakePageEntry encode each page and keeps the entries in page order. A
// cursor's hot spot goes in last, over directory bytes an icon uses for planes and bit depth.
TEntryStorage Resolved(const TRgbaPicture& page, TEntryStorage storage) {
    if (storage != TEntryStorage::Auto) return storage;
    // 32 bits even where the mask would do: Qt's reader drops the mask of a
    // 24-bit entry, and the alpha is what it reads.
    return page.Width == 256 ? TEntryStorage::Png : TEntryStorage::Alpha32;
}

}  // namespace

// pictures must not be empty, as the result refers to one of its elements. The area is 64-bit
// because two int sides, such as 65536 × 65536, can multiply past int.
const TSourcePicture& LargestPicture(std::span<const TSourcePicture> pictures) {
    assert(!pictures.empty());
    auto area = [](const TSourcePicture& source) {
        return std::int64_t{source.Picture.Width} * source.Picture.Height;
    };
    // max_element keeps the first of equals.
    return *std::max_element(
        pictures.begin(), pictures.end(),
        [&](const TSourcePicture& a, const TSourcePicture& b) { return area(a) < area(b); });
}

// Exact matches are filled at once, the other sizes collected for a single resampling call. With
// pictures of 16 and 32 and sizes 16, 48, 32, missing is {48} and places is {1}, so the made
// picture becomes the second page.
std::vector<TRgbaPicture> MakePages(std::span<const TSourcePicture> pictures,
                                    std::span<const int> sizes) {
    std::vector<TRgbaPicture> pages(sizes.size());
    std::vector<int> missing;  // the sizes no picture has, made in one pass
    std::vector<std::size_t> places;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const int size = sizes[i];
        const auto exact = std::find_if(pictures.begin(), pictures.end(), [&](const auto& source) {
            return source.Picture.Width == size && source.Picture.Height == size;
        });
        if (exact != pictures.end()) {
            pages[i] = exact->Picture;
            continue;
        }
        missing.push_back(size);
        places.push_back(i);
    }
    std::vector<TRgbaPicture> made = FitPictureInSquares(LargestPicture(pictures).Picture, missing);
    for (std::size_t i = 0; i < made.size(); ++i) pages[places[i]] = std::move(made[i]);
    return pages;
}

// The fitted picture's offset is added to the scaled point. A 64 × 32 picture in a square of 32
// fills 32 × 16 from row 8, so (10, 4) becomes (5, 10).
TPicturePoint ScalePoint(TPicturePoint point, int width, int height, int size) {
    assert(point.X >= 0 && point.X < width && point.Y >= 0 && point.Y < height);
    const TRect place = FitInSquare(width, height, size);
    return {place.Left + ScaledPixel(point.X, width, place.Width()),
            place.Top + ScaledPixel(point.Y, height, place.Height())};
}

IconFileEntry MakePageEntry(const TRgbaPicture& page, TEntryStorage storage) {
    const TEntryStorage resolved = Resolved(page, storage);
    if (resolved == TEntryStorage::Png) {
        std::vector<std::uint8_t> png = EncodePng(page);
        // An empty encoding is reported as lack of memory, not stored as an entry without bytes.
        if (png.empty()) throw std::bad_alloc();
        return MakePngIconEntry(std::move(png), page.Width, page.Height);
    }
    const int bits = resolved == TEntryStorage::Alpha32 ? 32 : 24;
    const IconPlanes planes = BuildPicturePlanes(page, bits);
    IconFileEntry entry = MakeIconEntry(MakeIconImage(planes, page.Width, page.Height));
    // Pillow takes the depth from the directory alone, and without 32 there
    // it reads the mask instead of the alpha.
    using IconLayout::DirectoryEntry;
    IconLayout::Put(entry.Directory, DirectoryEntry::Planes, 1);
    IconLayout::Put(entry.Directory, DirectoryEntry::BitCount, static_cast<std::uint32_t>(bits));
    return entry;
}

std::vector<std::uint8_t> ComposePages(std::span<const TRgbaPicture> pages, TEntryStorage storage,
                                       std::optional<TPicturePoint> hotSpot, int width,
                                       int height) {
    std::vector<IconFileEntry> entries;
    entries.reserve(pages.size());
    for (const TRgbaPicture& page : pages) {
        // Has to come before the hot spot: for a bitmap entry it sets Planes and BitCount, which
        // share those four bytes and would overwrite it.
        IconFileEntry entry = MakePageEntry(page, storage);
        if (hotSpot) {
            // Pages are square, so the width alone gives the size.
            const TPicturePoint spot = ScalePoint(*hotSpot, width, height, page.Width);
            using IconLayout::DirectoryEntry;
            IconLayout::Put(entry.Directory, DirectoryEntry::HotSpotX,
                            static_cast<std::uint32_t>(spot.X));
            IconLayout::Put(entry.Directory, DirectoryEntry::HotSpotY,
                            static_cast<std::uint32_t>(spot.Y));
        }
        entries.push_back(std::move(entry));
    }
    return ComposeIconFile(hotSpot ? kCursorFileType : kIconFileType, entries);
}
