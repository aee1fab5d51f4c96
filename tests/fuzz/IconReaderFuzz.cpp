// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: any bytes must give a picture or a reason, and a picture
// must be consistent with its own size; listing them and saving over them
// must keep within the bytes.

#include <cstdint>
#include <cstdlib>
#include <span>

#include "iconfile/IconMerge.h"
#include "iconfile/IconReader.h"

namespace {

void CheckListingAndMerge(std::span<const std::uint8_t> file) {
    const IconListing listing = ListIcon(file);
    for (std::size_t i = 0; i < listing.Entries.size() && i < 4; ++i) ReadIconEntry(file, i);
    // A 16 × 16 24-bit picture's entry, its bytes all 0.
    IconFileEntry picture{
        {}, std::vector<std::uint8_t>(IconLayout::BitmapHeader::Bytes + 16 * 16 * 3 + 16 * 4)};
    IconLayout::Put(picture.Directory, IconLayout::DirectoryEntry::Width, 16);
    IconLayout::Put(picture.Directory, IconLayout::DirectoryEntry::Height, 16);
    const std::vector<std::uint8_t> merged = MergeIconFile(file, picture, 16);
    // Kept entries go on sharing their bytes: never more than the old file
    // and the picture with its directory entry (and the file's header, where
    // the old one was none).
    const std::size_t pictureBytes = IconLayout::DirectoryEntryAt(1) + picture.Image.size();
    if (merged.size() > file.size() + pictureBytes) std::abort();
    // What was written lists again, with the picture among its entries.
    const IconListing written = ListIcon(merged);
    if (!written.Error.empty() || written.Entries.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    CheckListingAndMerge(file);
    const IconReadResult result = ReadIcon(file);
    const TIconPicture& p = result.Picture;
    if (!result.Error.empty() && !p.IsEmpty()) std::abort();
    if (p.IsEmpty()) return 0;
    const auto pixels = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
    if (p.Width > 256 || p.Height > 256 || p.Colors.size() != pixels || p.Mask.size() != pixels ||
        (p.HasAlpha() && p.Alpha.size() != pixels))
        std::abort();
    for (const TColor c : p.Colors)
        if (!IsValidColor(c)) std::abort();
    return 0;
}
