// SPDX-License-Identifier: GPL-3.0-or-later
// libFuzzer entry: any bytes must give a picture or a reason, and a picture
// must be consistent with its own size; listing them, showing a few pages
// and saving the document with its picture redrawn must keep within the
// bytes.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "editor/Document.h"
#include "iconfile/IconReader.h"

namespace {

// Save as F2 does, the page Open shows drawn over: never more than the old
// file and the page encoded, its old directory aside where entries' bytes
// lie in it (they go out as those entries' bytes).
void CheckSave(std::span<const std::uint8_t> file, const IconReadResult& read) {
    const IconListing listing = ListIcon(file);
    TDocument document = TDocument::OfFile(std::vector<std::uint8_t>(file.begin(), file.end()),
                                           "fuzz.ico", read.Entry, read.Picture, clWhite);
    for (std::size_t i = 0; i < document.Pages.size() && i < 4; ++i) document.Decode(i, clWhite);
    const int side = std::max(document.CurrentPage().Size, 32);
    document.TakeCurrentPage(TRaster(side, side, clBlack));
    const TEntriesToSave save = document.EntriesToSave({});
    if (save.Entries.size() != document.Pages.size()) std::abort();
    const std::vector<std::uint8_t> written = document.FileBytes(save);

    std::size_t bound = file.size();
    for (const std::vector<std::uint8_t>& encoded : save.Encoded) bound += encoded.size();
    const std::uint64_t directoryEnd = IconLayout::DirectoryEntryAt(listing.Entries.size());
    if (std::any_of(listing.Entries.begin(), listing.Entries.end(),
                    [&](const IconEntryInfo& e) { return e.Size > 0 && e.Offset < directoryEnd; }))
        bound += directoryEnd;
    if (written.size() > bound) std::abort();
    // What was written lists again, an entry for each page.
    const IconListing again = ListIcon(written);
    if (!again.Error.empty() || again.Entries.size() != document.Pages.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> file(data, size);
    const IconReadResult result = ReadIcon(file);
    const TIconPicture& p = result.Picture;
    if (!result.Error.empty() && !p.IsEmpty()) std::abort();
    const IconListing listing = ListIcon(file);
    for (std::size_t i = 0; i < listing.Entries.size() && i < 4; ++i) ReadIconEntry(file, i);
    if (p.IsEmpty()) return 0;
    const auto pixels = static_cast<std::size_t>(p.Width) * static_cast<std::size_t>(p.Height);
    if (p.Width > 256 || p.Height > 256 || p.Colors.size() != pixels || p.Mask.size() != pixels ||
        (p.HasAlpha() && p.Alpha.size() != pixels))
        std::abort();
    for (const TColor c : p.Colors)
        if (!IsValidColor(c)) std::abort();
    // What Open makes a document of.
    if (p.Width == p.Height && (p.Width == 16 || p.Width == 32)) CheckSave(file, result);
    return 0;
}
