// SPDX-License-Identifier: GPL-3.0-or-later
#include "editor/Document.h"

#include <algorithm>
#include <utility>

#include "iconfile/IconChoices.h"
#include "iconfile/IconLoader.h"
#include "iconfile/IconReader.h"
#include "iconfile/PngWriter.h"
#include "raster/Canvas.h"
#include "raster/Exchange.h"
#include "raster/Operations.h"
#include "raster/Resample.h"

namespace {

using IconLayout::DirectoryEntry;

using TFileBytes = std::shared_ptr<const std::vector<std::uint8_t>>;

// The bytes of the entry where the file holds them; of a range running past
// the end of the file, the part inside it.
TStoredEntry StoredEntry(const TFileBytes& file, const IconEntryInfo& entry) {
    TStoredEntry stored;
    std::copy_n(entry.Directory.begin(), stored.Directory.size(), stored.Directory.begin());
    if (entry.Offset < file->size()) {
        stored.File = file;
        stored.Offset = static_cast<std::size_t>(entry.Offset);
        stored.Size = static_cast<std::size_t>(
            std::min<std::uint64_t>(entry.Size, file->size() - entry.Offset));
    }
    return stored;
}

PageFormat FormatOf(const IconEntryInfo& entry) {
    if (entry.Format == IconEntryFormat::Png) return PageFormat::Png;
    return entry.BitDepth == 32 ? PageFormat::Alpha32 : PageFormat::Masked24;
}

TPage PageOf(const TFileBytes& file, const IconEntryInfo& entry, std::size_t index, bool isCursor) {
    TPage page;
    page.Label = EntryLabel(entry);
    page.Stored = StoredEntry(file, entry);
    page.Entry = index;
    page.Format = FormatOf(entry);
    if (isCursor)
        page.HotSpot = {
            static_cast<int>(IconLayout::Get(entry.Directory, DirectoryEntry::HotSpotX)),
            static_cast<int>(IconLayout::Get(entry.Directory, DirectoryEntry::HotSpotY))};
    page.Reason = KeptEntryReason(entry);
    if (page.Reason.empty()) page.Size = entry.Width;
    return page;
}

// Onto the picture; true when it was outside.
bool ClampHotSpot(TPage& page) {
    const int edge = page.Editable() ? page.Size - 1 : 255;
    const THotSpot inside{std::clamp(page.HotSpot.X, 0, edge), std::clamp(page.HotSpot.Y, 0, edge)};
    const bool moved = inside.X != page.HotSpot.X || inside.Y != page.HotSpot.Y;
    page.HotSpot = inside;
    return moved;
}

// The picture as Open shows it: every pixel with its alpha, or drawn with its
// mask over holes in back.
TRaster OpenedPicture(const TIconPicture& picture, TColor back) {
    TRaster raster(picture.Width, picture.Height, WithAlpha(back, 0));
    TCanvas(raster).Put(0, 0, picture);
    return raster;
}

// The top-left size square of both is the same.
bool SameSquare(const TRaster& a, const TRaster& b, int size) {
    if (a.Width() < size || a.Height() < size || b.Width() < size || b.Height() < size)
        return false;
    for (int y = 0; y < size; ++y)
        if (!std::equal(a.Row(y), a.Row(y) + size, b.Row(y))) return false;
    return true;
}

using TDirectory = std::array<std::uint8_t, DirectoryEntry::DescriptionBytes>;

void PutHotSpot(TDirectory& directory, const THotSpot& spot) {
    IconLayout::Put(directory, DirectoryEntry::HotSpotX, static_cast<std::uint32_t>(spot.X));
    IconLayout::Put(directory, DirectoryEntry::HotSpotY, static_cast<std::uint32_t>(spot.Y));
}

std::optional<IconFileEntry> EncodePage(const TPage& page, const TSavedLook& look,
                                        DocumentKind kind) {
    IconFileEntry entry;
    if (page.Format == PageFormat::Png) {
        std::vector<std::uint8_t> png = EncodePng(
            ExportPicture(*page.Picture, page.Size, look.UseTransparency, look.Back, true));
        if (png.empty()) return std::nullopt;
        entry = MakePngIconEntry(std::move(png), page.Size, page.Size);
    } else {
        const bool alpha = page.Format == PageFormat::Alpha32;
        const IconPlanes planes = BuildIconPlanes(*page.Picture, page.Size, look.UseTransparency,
                                                  look.Back, alpha ? 32 : 24);
        entry = MakeIconEntry(MakeIconImage(planes, page.Size));
        // Some readers take the depth from the directory alone and read a
        // 32-bit image through its mask where it is 0. The documented 24-bit
        // file keeps its zeros.
        if (alpha) {
            IconLayout::Put(entry.Directory, DirectoryEntry::Planes, 1);
            IconLayout::Put(entry.Directory, DirectoryEntry::BitCount, 32);
        }
    }
    if (kind == DocumentKind::Cursor) PutHotSpot(entry.Directory, page.HotSpot);
    return entry;
}

// The bits per pixel an icon's directory names for an image stored as read:
// a bitmap's own, a PNG stream's 32.
std::uint32_t BitCountOf(std::span<const std::uint8_t> image) {
    if (image.size() < IconLayout::BitmapHeader::Bytes || image[0] == 0x89) return 32;
    return IconLayout::Get(image, IconLayout::BitmapHeader::BitCount);
}

// An entry as read, its directory saying what the file saved is: a cursor's
// hot spot, or the planes and bit count of an icon made from a cursor.
IconEntryView StoredAs(const TPage& page, DocumentKind kind, DocumentKind storedKind) {
    IconEntryView entry{page.Stored->Directory, page.Stored->Image()};
    if (kind == DocumentKind::Cursor) {
        PutHotSpot(entry.Directory, page.HotSpot);
    } else if (storedKind == DocumentKind::Cursor) {
        IconLayout::Put(entry.Directory, DirectoryEntry::Planes, 1);
        IconLayout::Put(entry.Directory, DirectoryEntry::BitCount, BitCountOf(entry.Image));
    }
    return entry;
}

bool WrittenAsStored(const TPage& page) {
    return !page.Editable() || (!page.Edited && page.Stored);
}

}  // namespace

const char* PageFormatName(PageFormat format) {
    switch (format) {
        case PageFormat::Masked24:
            return "24 бита с маской";
        case PageFormat::Alpha32:
            return "32 бита";
        case PageFormat::Png:
            return "PNG";
    }
    return "";
}

THotSpot ScaledHotSpot(THotSpot spot, int from, int to) {
    if (from <= 0 || to <= 0) return {};
    const auto scaled = [&](int at) { return std::clamp(ScaledPixel(at, from, to), 0, to - 1); };
    return {scaled(spot.X), scaled(spot.Y)};
}

TDocument TDocument::Blank(int size, PageFormat format, std::string fileName) {
    TDocument document;
    TPage page;
    page.Size = size;
    page.Format = format;
    page.Edited = true;
    document.Pages.push_back(std::move(page));
    document.FileName = std::move(fileName);
    return document;
}

TDocument TDocument::OfFile(std::vector<std::uint8_t> file, std::string path, std::size_t current,
                            const TIconPicture& picture, TColor back) {
    const IconListing listing = ListIcon(file);
    return OfFile(std::move(file), listing, std::move(path), current, picture, back);
}

TDocument TDocument::OfFile(std::vector<std::uint8_t> file, const IconListing& listing,
                            std::string path, std::size_t current, const TIconPicture& picture,
                            TColor back) {
    TDocument document;
    document.source_ = std::make_shared<const std::vector<std::uint8_t>>(std::move(file));
    document.Kind = listing.Type == kCursorFileType ? DocumentKind::Cursor : DocumentKind::Icon;
    document.Pages.reserve(listing.Entries.size());
    for (std::size_t i = 0; i < listing.Entries.size(); ++i) {
        TPage page =
            PageOf(document.source_, listing.Entries[i], i, document.Kind == DocumentKind::Cursor);
        if (ClampHotSpot(page)) ++document.ClampedHotSpots;
        document.Pages.push_back(std::move(page));
    }
    document.Current = current;
    TPage& page = document.CurrentPage();
    // The reader found the pixels good whatever the headers say.
    page.Reason.clear();
    page.Size = picture.Width;
    page.Picture = OpenedPicture(picture, back);
    if (ClampHotSpot(page)) ++document.ClampedHotSpots;
    document.storedKind_ = document.Kind;
    document.FileName = std::move(path);
    document.HasFileName = 1;
    return document;
}

bool TDocument::Decode(std::size_t index, TColor back) {
    TPage& page = Pages[index];
    if (page.Picture) return true;
    if (!page.Editable() || !page.Entry || !source_) return false;
    // An entry's bytes are its place in the file; one read from it has them.
    const std::size_t offset = page.Stored ? page.Stored->Offset : 0;
    const std::size_t size = page.Stored ? page.Stored->Size : 0;
    if (!lastDecoded_ || lastDecoded_->Offset != offset || lastDecoded_->Size != size)
        lastDecoded_ = TLastDecoded{offset, size, ReadIconEntry(*source_, *page.Entry)};
    const IconReadResult& read = lastDecoded_->Read;
    if (!read.Error.empty()) {
        page.Reason = read.Error;
    } else if (read.Picture.Width != page.Size || read.Picture.Height != page.Size) {
        page.Reason = "размер рисунка не тот, что в заголовке";
    } else {
        page.Picture = OpenedPicture(read.Picture, back);
        return true;
    }
    page.Size = 0;
    return false;
}

void TDocument::TakeCurrentPage(const TRaster& surface) {
    TPage& page = CurrentPage();
    if (!page.Picture || !SameSquare(*page.Picture, surface, page.Size)) page.Edited = true;
    // All of it: a 16 × 16 page keeps the hidden quarters of its surface.
    page.Picture = surface;
}

void TDocument::SetCurrentPageSize(int size) {
    TPage& page = CurrentPage();
    if (page.Size == size) return;
    page.Size = size;
    page.Edited = true;
}

TEntriesToSave TDocument::EntriesToSave(const TSavedLook& look) const {
    TEntriesToSave save;
    save.Entries.reserve(Pages.size());
    // Never moved once the entries view them.
    save.Encoded.reserve(Pages.size());
    for (const TPage& page : Pages) {
        if (WrittenAsStored(page)) {
            save.Entries.push_back(StoredAs(page, Kind, storedKind_));
            continue;
        }
        std::optional<IconFileEntry> encoded = EncodePage(page, look, Kind);
        if (!encoded) return {};
        save.Encoded.push_back(std::move(encoded->Image));
        save.Entries.push_back({encoded->Directory, save.Encoded.back()});
    }
    return save;
}

std::vector<std::uint8_t> TDocument::FileBytes(const TEntriesToSave& save) const {
    return ComposeIconFileSharing(Kind == DocumentKind::Cursor ? kCursorFileType : kIconFileType,
                                  save.Entries);
}

void TDocument::Saved(const TEntriesToSave& save, std::string fileName) {
    // A page encoded here stays so: the next save encodes it again with the
    // transparency option and second colour of that moment, as the documented
    // file asks. Only entries as read travel as their bytes, and what their
    // directories now say is what the file holds.
    for (std::size_t i = 0; i < Pages.size(); ++i) {
        TPage& page = Pages[i];
        if (WrittenAsStored(page)) page.Stored->Directory = save.Entries[i].Directory;
    }
    storedKind_ = Kind;
    FileName = std::move(fileName);
    HasFileName = 1;
    Modified = 0;
}

TOpenedFile ReadOpenedFile(const std::string& path) {
    TOpenedFile opened;
    opened.Bytes = ReadIconFileBytes(path);
    IconReadResult read = ReadIcon(opened.Bytes, opened.Listing);
    if (!read.Error.empty()) throw EIconLoadError(path, read.Error);
    opened.Index = read.Entry;
    opened.Picture = std::move(read.Picture);
    return opened;
}
