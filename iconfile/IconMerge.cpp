// SPDX-License-Identifier: GPL-3.0-or-later
#include "iconfile/IconMerge.h"

#include <algorithm>
#include <cstddef>

#include "iconfile/IconReader.h"

namespace {

bool IsOfSize(const IconEntryInfo& entry, int iconSize) {
    return entry.Width == iconSize && entry.Height == iconSize;
}

// Borrowed, not copied: entries that share their bytes in the target go on
// sharing them in what is written.
IconEntryView KeptEntry(std::span<const std::uint8_t> target, const IconEntryInfo& entry) {
    IconEntryView kept;
    std::copy_n(entry.Directory.begin(), kept.Directory.size(), kept.Directory.begin());
    kept.Image = target.subspan(entry.Offset, entry.Size);
    return kept;
}

using IconLayout::DirectoryEntry;

// The hot spot of the first entry replaced; with none replaced, the first
// entry's, scaled to the picture's size so it points at the same place.
void TakeHotSpot(const IconListing& listing, int iconSize, IconEntryView& picture) {
    const auto replaced =
        std::find_if(listing.Entries.begin(), listing.Entries.end(),
                     [&](const IconEntryInfo& entry) { return IsOfSize(entry, iconSize); });
    const IconEntryInfo& source =
        replaced != listing.Entries.end() ? *replaced : listing.Entries.front();
    auto x = static_cast<int>(IconLayout::Get(source.Directory, DirectoryEntry::HotSpotX));
    auto y = static_cast<int>(IconLayout::Get(source.Directory, DirectoryEntry::HotSpotY));
    if (replaced == listing.Entries.end()) {
        x = std::min(x * iconSize / source.Width, iconSize - 1);
        y = std::min(y * iconSize / source.Height, iconSize - 1);
    }
    IconLayout::Put(picture.Directory, DirectoryEntry::HotSpotX, static_cast<std::uint32_t>(x));
    IconLayout::Put(picture.Directory, DirectoryEntry::HotSpotY, static_cast<std::uint32_t>(y));
}

}  // namespace

std::vector<std::uint8_t> MergeIconFile(std::span<const std::uint8_t> target,
                                        const IconFileEntry& picture, int iconSize) {
    const std::vector<std::uint8_t> single = ComposeIconFile(kIconFileType, std::span(&picture, 1));
    if (target.empty()) return single;
    const IconListing listing = ListIcon(target);
    if (!listing.Error.empty() || listing.Entries.empty()) return single;
    if (!std::all_of(listing.Entries.begin(), listing.Entries.end(),
                     [](const IconEntryInfo& entry) { return entry.InFile; }))
        return single;
    const bool isCursor = listing.Type == kCursorFileType;
    const bool othersExist =
        std::any_of(listing.Entries.begin(), listing.Entries.end(),
                    [&](const IconEntryInfo& entry) { return !IsOfSize(entry, iconSize); });
    const bool ownSizeExists =
        std::any_of(listing.Entries.begin(), listing.Entries.end(),
                    [&](const IconEntryInfo& entry) { return IsOfSize(entry, iconSize); });
    if (!isCursor && !othersExist) return single;

    IconEntryView placed{picture.Directory, picture.Image};
    if (isCursor) TakeHotSpot(listing, iconSize, placed);

    std::vector<IconEntryView> entries;
    entries.reserve(listing.Entries.size() + 1);
    bool pictureWritten = false;
    for (const IconEntryInfo& entry : listing.Entries) {
        if (IsOfSize(entry, iconSize)) {
            if (!pictureWritten) entries.push_back(placed);
            pictureWritten = true;
            continue;
        }
        // With no entry of its size, the picture goes before the first larger one.
        if (!ownSizeExists && !pictureWritten && entry.Width * entry.Height > iconSize * iconSize) {
            entries.push_back(placed);
            pictureWritten = true;
        }
        entries.push_back(KeptEntry(target, entry));
    }
    if (!pictureWritten) entries.push_back(placed);
    // The directory counts to 65535: a file already that full cannot take
    // one more, and is written as the picture alone, as before.
    if (entries.size() > 0xFFFF) return single;
    return ComposeIconFileSharing(listing.Type, entries);
}
