// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "iconfile/IconLayout.h"
#include "iconfile/IconReader.h"
#include "iconfile/IconWriter.h"
#include "raster/Colour.h"
#include "raster/IconPicture.h"
#include "raster/Raster.h"

// The icon or cursor file being edited, as the user sees it: one page per
// entry of the file, in its order. The current page's pixels live on the
// window's working surface while it is current; the document holds every
// other fact of the file. No Qt here.

enum class DocumentKind { Icon, Cursor };

// How an edited page is written.
enum class PageFormat {
    Masked24,  // a 24-bit colour plane and a 1-bit mask: the documented file
    Alpha32,   // 32 bits with alpha, and the same mask
    Png,
};

// «24 бита с маской», «32 бита», «PNG».
const char* PageFormatName(PageFormat format);

// The largest page; a new one this large is stored as PNG unless told otherwise.
inline constexpr int kMaxPageSize = 256;

// What writing an edited page takes from the window besides its pixels.
struct TSavedLook {
    bool UseTransparency = true;  // pixels keep their transparency; else all opaque
    TColor Back = clWhite;        // what shows through them in the views
    bool KeepAlpha = false;       // the page keeps any alpha: 32 bits or PNG
};

struct THotSpot {
    int X = 0;
    int Y = 0;
    bool operator==(const THotSpot&) const = default;
};

// The hot spot of a page of size to made from one of size from: the pixel
// under the middle of the old one.
THotSpot ScaledHotSpot(THotSpot spot, int from, int to);

// An entry's bytes where the file read holds them: every entry of a file
// refers into the one copy of it, however many there are and however many
// of them share their bytes.
struct TStoredEntry {
    std::array<std::uint8_t, IconLayout::DirectoryEntry::DescriptionBytes> Directory{};
    std::shared_ptr<const std::vector<std::uint8_t>> File;
    std::size_t Offset = 0;
    std::size_t Size = 0;

    std::span<const std::uint8_t> Image() const {
        return File ? std::span(*File).subspan(Offset, Size) : std::span<const std::uint8_t>();
    }
};

// What a save writes: every page's entry in order, an untouched one viewing
// its bytes where they were read, an edited one its bytes in Encoded.
struct TEntriesToSave {
    std::vector<IconEntryView> Entries;
    std::vector<std::vector<std::uint8_t>> Encoded;
};

// One entry of the file. A page one edits is a square picture; any other
// entry is kept as its bytes, with the reason, and written back as read.
struct TPage {
    int Size = 0;  // the edge of its square picture; 0 for a kept entry
    PageFormat Format = PageFormat::Masked24;
    std::string Reason;  // why it is kept as bytes; empty for a page one edits
    std::string Label;   // the entry as the entry list names it, for a kept one
    THotSpot HotSpot;    // where a cursor clicks
    // The entry as read, its directory as last saved; none for a page made here.
    std::optional<TStoredEntry> Stored;
    // Its pixels, in the top-left Size square, as last decoded or taken from
    // the surface (which may be larger); none until needed.
    std::optional<TRaster> Picture;
    // Made or changed here: every save encodes it anew. Otherwise it is an
    // entry as read, and goes out as its bytes.
    bool Edited = false;
    // Its place in the file read, for decoding it; none for a page made here.
    std::optional<std::size_t> Entry;

    bool Editable() const { return Reason.empty(); }
};

class TDocument {
  public:
    // One page of size whose picture is what the surface shows when it
    // becomes current; fileName is the name Save As offers.
    static TDocument Blank(int size, PageFormat format, std::string fileName);
    // The file at path, every entry a page; current is the entry to show,
    // already decoded as picture (drawn over back).
    static TDocument OfFile(std::vector<std::uint8_t> file, std::string path, std::size_t current,
                            const TIconPicture& picture, TColor back);
    // The same with the file's listing made already (ListIcon's).
    static TDocument OfFile(std::vector<std::uint8_t> file, const IconListing& listing,
                            std::string path, std::size_t current, const TIconPicture& picture,
                            TColor back);

    std::vector<TPage> Pages;
    std::size_t Current = 0;
    DocumentKind Kind = DocumentKind::Icon;
    // The file it was opened from or saved as; with none, the name Save As offers.
    std::string FileName;
    int HasFileName = 0;  // Save may write to FileName without asking
    int Modified = 0;     // something changed since the last save
    // Pages of the file read whose hot spot lay outside their picture and was
    // moved onto its edge.
    int ClampedHotSpots = 0;

    TPage& CurrentPage() { return Pages[Current]; }
    const TPage& CurrentPage() const { return Pages[Current]; }

    // Decodes the page's picture from the file if it has none yet, drawn
    // over back; a page that does not decode becomes a kept entry saying
    // why. False when it has no picture then.
    bool Decode(std::size_t index, TColor back);

    // The surface is the current page's picture now; the page counts as
    // edited where its square differs from before.
    void TakeCurrentPage(const TRaster& surface);
    // The current page is size × size now, as Преобразовать к makes it: an
    // entry as read no longer is what it shows.
    void SetCurrentPageSize(int size);

    // Every page in order: an untouched one as it was read, an edited one
    // encoded in its format; the current page as TakeCurrentPage last took
    // it. No entries when an encoder had no memory.
    TEntriesToSave EntriesToSave(const TSavedLook& look) const;
    // The bytes of the file holding the entries: bytes that untouched entries
    // shared in the file read are stored once and shared again. Throws
    // EIconFileTooLarge past what the directory's offsets reach.
    std::vector<std::uint8_t> FileBytes(const TEntriesToSave& save) const;
    // After the entries were written to fileName: they are what the file holds now.
    void Saved(const TEntriesToSave& save, std::string fileName);

  private:
    // What the stored entries' directories describe: an icon's planes and
    // bit count or a cursor's hot spot.
    DocumentKind storedKind_ = DocumentKind::Icon;
    // The file the pages were read from, for decoding them when needed.
    std::shared_ptr<const std::vector<std::uint8_t>> source_;
    // The bytes decoded last and what they gave: entries sharing their bytes
    // are decoded once, however many of them are shown.
    struct TLastDecoded {
        std::size_t Offset = 0;
        std::size_t Size = 0;
        IconReadResult Read;
    };
    std::optional<TLastDecoded> lastDecoded_;
};

// The file Open reads, with the entry Open shows, as the reader chose it.
struct TOpenedFile {
    std::vector<std::uint8_t> Bytes;
    IconListing Listing;
    std::size_t Index = 0;
    TIconPicture Picture;  // empty for a valid file that holds no picture
};

// Throws EIconLoadError for a file that cannot be read or is no icon.
TOpenedFile ReadOpenedFile(const std::string& path);
