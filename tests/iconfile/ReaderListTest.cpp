// SPDX-License-Identifier: GPL-3.0-or-later
// Every entry of a file listed, and any one of them decoded on demand.

#include <gtest/gtest.h>

#include "ReaderFileBuilder.h"
#include "iconfile/IconReader.h"

namespace {

using namespace readertest;

// Builds icon files in memory and checks what ListIcon reports for each entry, then what
// ReadIconEntry and ReadIcon make of the same bytes. The listing must keep file order, take sizes
// from the images themselves where they can be reached, and give a reason for an entry it cannot
// use. Entries are numbered from 0 in calls and from 1 in messages. SolidPng supplies the PNG
// entries: edge × edge opaque RGBA pixels of one colour.
TBytes SolidPng(int edge) {
    TBytes rows;
    for (int i = 0; i < edge * edge; ++i) rows.insert(rows.end(), {0x10, 0x20, 0x30, 0xFF});
    return PngFile(TPngRecipe{edge, edge, 6, 8, rows, {}, {}, {}});
}

// What one listed entry must show. Refused says only whether a reason is present; the wording is
// checked separately.
struct TListed {
    int Width;
    int Height;
    int Depth;
    IconEntryFormat Format;
    bool Refused;
};

TEST(ReaderList, EveryEntryInFileOrderWithItsOwnHeader) {
    TBitmapRecipe rle;
    rle.Width = rle.Height = 24;
    rle.Depth = 8;
    // 1 is the bitmap header's code for 8-bit RLE, which makes this the one refused entry. It is
    // still listed with its size, but with a depth of 0.
    rle.Compression = 1;
    rle.Pixels.assign(24 * 24, 0);
    // The directory claims 32 for the first entry; its header says 48.
    const TBytes file = IconFile({
        {SolidBitmapEntry(48, 32, 0x00112233), 32, 32, 0},
        {SolidBitmapEntry(32, 8, 0x000000FF), 32, 32, 8},
        {SolidPng(256), 0, 0, 32},
        {BitmapEntry(rle), 24, 24, 8},
        {SolidBitmapEntry(16, 24, 0x00445566), 16, 16, 24},
        {SolidBitmapEntry(32, 24, 0x00778899), 32, 32, 24},
    });
    const IconListing listing = ListIcon(file);
    ASSERT_EQ(listing.Error, "");
    EXPECT_EQ(listing.Type, kIconType);
    const TListed expected[] = {
        {48, 48, 32, IconEntryFormat::Bitmap, false}, {32, 32, 8, IconEntryFormat::Bitmap, false},
        {256, 256, 32, IconEntryFormat::Png, false},  {24, 24, 0, IconEntryFormat::Bitmap, true},
        {16, 16, 24, IconEntryFormat::Bitmap, false}, {32, 32, 24, IconEntryFormat::Bitmap, false},
    };
    ASSERT_EQ(listing.Entries.size(), std::size(expected));
    // The images start right behind the directory: a 6-byte header and six 16-byte entries put the
    // first at 102.
    std::uint64_t offset = IconLayout::DirectoryEntryAt(std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        const IconEntryInfo& entry = listing.Entries[i];
        EXPECT_EQ(entry.Width, expected[i].Width);
        EXPECT_EQ(entry.Height, expected[i].Height);
        EXPECT_EQ(entry.BitDepth, expected[i].Depth);
        EXPECT_EQ(entry.Format, expected[i].Format);
        EXPECT_EQ(entry.Refusal.empty(), !expected[i].Refused) << entry.Refusal;
        EXPECT_TRUE(entry.InFile);
        EXPECT_EQ(entry.Offset, offset);
        // The raw directory bytes are kept as they stand, so the first entry's false 32 survives
        // here while Width says 48.
        EXPECT_TRUE(std::equal(
            entry.Directory.begin(), entry.Directory.end(),
            file.begin() + static_cast<std::ptrdiff_t>(IconLayout::DirectoryEntryAt(i))));
        offset += entry.Size;
    }
    // Adding up the sizes must land exactly on the end of the file, so no byte between or after
    // the images is left out.
    EXPECT_EQ(offset, file.size());
    // Deepest 32 first, then the 16s, then the others largest first; the
    // 32 × 32 the directory claimed is a 48.
    EXPECT_EQ(listing.Candidates, (std::vector<std::size_t>{5, 1, 4, 2, 0}));
    EXPECT_EQ(listing.Entries[3].Refusal, "сжатие RLE в иконках не поддерживается");
}

TEST(ReaderList, DecodesAnyEntryOnDemand) {
    const TBytes file = IconFile({
        {SolidBitmapEntry(48, 32, 0xFF112233), 48, 48, 32},
        {SolidPng(256), 0, 0, 32},
        {SolidBitmapEntry(16, 24, 0x00445566), 16, 16, 24},
    });
    const IconReadResult big = ReadIconEntry(file, 1);
    ASSERT_EQ(big.Error, "");
    EXPECT_EQ(big.Picture.Width, 256);
    EXPECT_EQ(big.Picture.Colors.front(), RGB(0x10, 0x20, 0x30));
    const IconReadResult mid = ReadIconEntry(file, 0);
    ASSERT_EQ(mid.Error, "");
    EXPECT_EQ(mid.Picture.Width, 48);
    EXPECT_EQ(mid.Picture.Colors.front(), RGB(0x11, 0x22, 0x33));
    // Open's own choice is untouched by the listing.
    EXPECT_EQ(ReadIcon(file).Picture.Width, 16);
    // Index 3 is one past the last of three entries; the message counts from 1 and so names image
    // 4.
    EXPECT_EQ(ReadIconEntry(file, 3).Error, "в файле нет изображения 4");
}

TEST(ReaderList, EntryOutsideTheFileIsListedWithItsReason) {
    TBytes file = IconFile(
        {{SolidBitmapEntry(16, 24, 0), 16, 16, 24}, {SolidBitmapEntry(32, 24, 0), 32, 32, 24}});
    // 100000 bytes reach far past the end of this small file. Only the second entry's length
    // changes, so the first stays readable.
    PutEntryField(file, 1, IconLayout::DirectoryEntry::ImageBytes, 100000);
    const IconListing listing = ListIcon(file);
    ASSERT_EQ(listing.Entries.size(), 2u);
    EXPECT_TRUE(listing.Entries[0].InFile);
    EXPECT_FALSE(listing.Entries[1].InFile);
    EXPECT_EQ(listing.Entries[1].Width, 32);  // from the directory
    EXPECT_EQ(listing.Entries[1].Refusal, "изображение 2 выходит за конец файла");
    EXPECT_EQ(ReadIconEntry(file, 1).Error, "изображение 2 выходит за конец файла");
    // The 32 × 32 would be preferred, but its data cannot be reached, so the choice falls to the
    // 16 × 16 instead of failing.
    EXPECT_EQ(ReadIcon(file).Picture.Width, 16);
}

TEST(ReaderList, NoIconIsAnErrorAndNoEntries) {
    const IconListing listing = ListIcon(SolidPng(16));
    EXPECT_EQ(listing.Error, "это не файл иконки");
    EXPECT_TRUE(listing.Entries.empty());
}

}  // namespace
