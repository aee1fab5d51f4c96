// SPDX-License-Identifier: GPL-3.0-or-later
// What a save writes over an existing file: the entries of other sizes kept
// byte for byte, the picture in place of its own size.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "ReaderFileBuilder.h"
#include "iconfile/IconMerge.h"
#include "iconfile/IconReader.h"

namespace {

using namespace readertest;

// Positions in the target count from 0, so -1 can never be one of them.
constexpr int kNew = -1;  // the picture's entry in an expected order

// Entries of each edge differ in colour, so a kept entry is told from another.
TBytes Bitmap(int edge, int depth) {
    // The edge goes into the low byte: 16 gives 0x00406090 and 48 gives 0x004060B0. An edge of 128
    // or more would carry into the next byte. Entries of one edge but different depths share their
    // colour.
    return SolidBitmapEntry(edge, depth, 0x00406080u + static_cast<TColor>(edge));
}

TBytes Png(int edge) {
    // The cast comes first so that the product is computed as std::size_t; an edge of 256 gives
    // 262144 bytes, four for each RGBA pixel.
    const TBytes rows(static_cast<std::size_t>(edge) * edge * 4, 0x7F);
    return PngFile(TPngRecipe{edge, edge, 6, 8, rows, {}, {}, {}});
}

// A header this reader refuses (RLE) over bytes that must survive anyway.
TBytes RleBitmap(int edge) {
    TBitmapRecipe recipe;
    recipe.Width = edge;
    recipe.Height = edge;
    recipe.Depth = 8;
    // With 8 bits per pixel, 1 marks run-length data; the Rle8 case in ReaderBrokenTest.cpp shows
    // ReadIcon refusing that value.
    recipe.Compression = 1;
    recipe.Palette = {RGB(9, 9, 9)};
    recipe.Pixels.assign(static_cast<std::size_t>(edge) * edge, 0);
    return BitmapEntry(recipe);
}

TEntryBlob Blob(TBytes data, int edge) {
    // The directory keeps an edge in one byte, where 0 stands for 256. Any other edge must fit in
    // that byte or the cast cuts it.
    const auto stored = static_cast<std::uint8_t>(edge == 256 ? 0 : edge);
    return {std::move(data), stored, stored, 32};
}

// A cursor's directory record keeps its hot spot in the two words an icon uses for planes and bit
// count. The index counts entries from 0, and the entry must already be in the file.
void SetHotSpot(TBytes& file, std::size_t index, std::uint16_t x, std::uint16_t y) {
    PutEntryField(file, index, IconLayout::DirectoryEntry::HotSpotX, x);
    PutEntryField(file, index, IconLayout::DirectoryEntry::HotSpotY, y);
}

// The positions 0 to 3 of these entries (16, 32, 48, 256) are what the expected orders below refer
// to, so changing the list means changing those orders too.
TBytes WindowsIcon() {
    return IconFile({Blob(Bitmap(16, 8), 16), Blob(Bitmap(32, 32), 32), Blob(Bitmap(48, 32), 48),
                     Blob(Png(256), 256)});
}

TBytes Cursor() {
    TBytes file = IconFile({Blob(Bitmap(16, 1), 16), Blob(Bitmap(32, 24), 32)}, kCursorType);
    // The two hot spots differ, so a picture that took the one of the wrong entry would be
    // noticed.
    SetHotSpot(file, 0, 3, 4);
    SetHotSpot(file, 1, 7, 9);
    return file;
}

struct TMergeCase {
    const char* Name;
    // A function, so the bytes are built when the test body calls it and not while the static
    // table is being initialised.
    std::function<TBytes()> Target;
    int IconSize;
    // Which entries the written file holds, in order: an index into the
    // target's entries, or kNew. Empty: the single-image file.
    std::vector<int> Order;
    // Compared with the written file only when Order is not empty, as is the hot spot.
    std::uint16_t Type = kIconType;
    // Without a value the picture's directory bytes must match those of MakeIconEntry exactly;
    // with one, the two hot spot fields are replaced before comparing.
    std::optional<std::pair<int, int>> HotSpot = std::nullopt;
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of the type. Without it a failing case would be printed as raw bytes.
void PrintTo(const TMergeCase& c, std::ostream* os) {
    *os << c.Name;
}

// An empty order covers targets with nothing to keep as well as targets that are damaged: those
// are replaced whole, not merged in part. In the other cases the picture takes the place of its
// own size, or is inserted when the target lacks that size. For example, 16 goes ahead of a lone
// 32, and 32 goes after a lone 16.
const TMergeCase kMergeCases[] = {
    {"TargetAbsent", [] { return TBytes{}; }, 32, {}},
    {"OnlyTheSameSize",
     [] {
         return IconFile({Blob(Bitmap(32, 24), 32), Blob(Png(32), 32)});
     },
     32,
     {}},
    {"FaviconGainsItsSecondSize",
     [] { return IconFile(Blob(Bitmap(16, 24), 16).Data); },
     32,
     {0, kNew}},
    {"WindowsIconRedrawn16", WindowsIcon, 16, {kNew, 1, 2, 3}},
    {"WindowsIconRedrawn32", WindowsIcon, 32, {0, kNew, 2, 3}},
    // Largest first, as ImageMagick writes them: the picture keeps its place.
    {"LargestFirstRedrawn32",
     [] {
         return IconFile({Blob(Png(256), 256), Blob(Bitmap(48, 32), 48), Blob(Bitmap(32, 32), 32),
                          Blob(Bitmap(16, 8), 16)});
     },
     32,
     {0, 1, kNew, 3}},
    {"SeveralDepthsOfTheSameSize",
     [] {
         // Positions 1, 2 and 3 are all 32 wide. One new entry stands for the three, at the place
         // of the first, so the 48 at position 4 follows it directly.
         return IconFile({Blob(Bitmap(16, 4), 16), Blob(Bitmap(32, 4), 32), Blob(Png(32), 32),
                          Blob(Bitmap(32, 32), 32), Blob(Bitmap(48, 8), 48)});
     },
     32,
     {0, kNew, 4}},
    {"UndecodableEntriesOfOtherSizesKept",
     [] {
         // Neither the run-length bitmap nor the 100 filler bytes decode, yet both must come
         // through unchanged. The picture goes first although the others are not sorted by size
         // (48, 32, 64).
         return IconFile(
             {Blob(RleBitmap(48), 48), Blob(Bitmap(32, 24), 32), Blob(TBytes(100, 0xEE), 64)});
     },
     16,
     {kNew, 0, 1, 2}},
    {"CursorKeepsTheReplacedHotSpot", Cursor, 32, {0, kNew}, kCursorType, {{7, 9}}},
    {"CursorOfOneSizeStaysACursor",
     [] {
         // The sole entry is replaced, but the order is {kNew} and not empty: the result must
         // still be a cursor with its hot spot, which the plain comparison with EncodeIconFile
         // would not accept.
         TBytes file = IconFile({Blob(Bitmap(32, 24), 32)}, kCursorType);
         SetHotSpot(file, 0, 10, 21);
         return file;
     },
     32,
     {kNew},
     kCursorType,
     {{10, 21}}},
    {"CursorWithoutTheSizeScalesTheHotSpot",
     [] {
         TBytes file = IconFile({Blob(Bitmap(32, 24), 32)}, kCursorType);
         // Going from 32 to 16 halves the point: 10 becomes 5, and 21 becomes 10.5, which is
         // expected rounded down to 10.
         SetHotSpot(file, 0, 10, 21);
         return file;
     },
     16,
     {kNew, 0},
     kCursorType,
     {{5, 10}}},
    {"NotAnIcon", [] { return Png(32); }, 16, {}},
    {"DirectoryCut",
     [] {
         TBytes file = WindowsIcon();
         // This leaves the header and two whole records, 38 bytes, while the count in the header
         // still says four.
         file.resize(IconLayout::DirectoryEntryAt(2));
         return file;
     },
     16,
     {}},
    {"EntryPastTheEnd",
     [] {
         TBytes file = WindowsIcon();
         // The last image starts after the directory, so a size equal to the whole file must run
         // past its end. The three sound entries do not save the target.
         PutEntryField(file, 3, IconLayout::DirectoryEntry::ImageBytes,
                       static_cast<std::uint32_t>(file.size()));
         return file;
     },
     16,
     {}},
    {"NoEntries", [] { return IconFile(std::vector<TEntryBlob>{}); }, 32, {}},
};

struct TStoredEntry {
    // The leading bytes of the directory record. In the format a record ends with the size and
    // offset of its image, and the offset of a kept entry shifts when an entry before it changes
    // length.
    std::array<std::uint8_t, IconLayout::DirectoryEntry::DescriptionBytes> Directory;
    TBytes Image;
};

std::vector<TStoredEntry> StoredEntries(const TBytes& file) {
    const IconListing listing = ListIcon(file);
    // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
    // value.
    EXPECT_EQ(listing.Error, "");
    std::vector<TStoredEntry> stored;
    for (const IconEntryInfo& entry : listing.Entries) {
        TStoredEntry one{};
        std::copy_n(entry.Directory.begin(), one.Directory.size(), one.Directory.begin());
        EXPECT_TRUE(entry.InFile);
        // The iterators below are valid only for an entry that lies inside the file, so one that
        // does not keeps an empty image after the failure is recorded.
        if (entry.InFile)
            one.Image.assign(file.begin() + static_cast<std::ptrdiff_t>(entry.Offset),
                             file.begin() + static_cast<std::ptrdiff_t>(entry.Offset + entry.Size));
        stored.push_back(std::move(one));
    }
    return stored;
}

class Merge : public testing::TestWithParam<TMergeCase> {};

TEST_P(Merge, KeepsOtherSizesByteForByte) {
    const TMergeCase& c = GetParam();
    const TBytes target = c.Target();
    const IconPlanes planes =
        BuildIconPlanes(TRaster(32, 32, RGB(0xC0, 0x10, 0x20)), c.IconSize, true, clWhite);
    const IconImage image = MakeIconImage(planes, c.IconSize);
    const IconFileEntry picture = MakeIconEntry(image);

    const TBytes written = MergeIconFile(target, picture, c.IconSize);

    if (c.Order.empty()) {
        EXPECT_EQ(written, EncodeIconFile(image));
        // What follows looks entries up through the order, which is empty here.
        return;
    }
    EXPECT_EQ(IconLayout::Get(written, IconLayout::Directory::Type), c.Type);
    const std::vector<TStoredEntry> kept = StoredEntries(target);
    const std::vector<TStoredEntry> out = StoredEntries(written);
    // Fatal, because the loop uses one index for both lists.
    ASSERT_EQ(out.size(), c.Order.size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE("entry " + std::to_string(i + 1));
        // Has to be tested before the cast below, which would turn -1 into a huge index.
        if (c.Order[i] != kNew) {
            EXPECT_EQ(out[i].Directory, kept[static_cast<std::size_t>(c.Order[i])].Directory);
            EXPECT_EQ(out[i].Image, kept[static_cast<std::size_t>(c.Order[i])].Image);
            continue;
        }
        EXPECT_EQ(out[i].Image, picture.Image);
        // A copy, since the picture itself is const and the expected hot spot is written over it.
        auto directory = picture.Directory;
        if (c.HotSpot) {
            IconLayout::Put(directory, IconLayout::DirectoryEntry::HotSpotX, c.HotSpot->first);
            IconLayout::Put(directory, IconLayout::DirectoryEntry::HotSpotY, c.HotSpot->second);
        }
        EXPECT_EQ(out[i].Directory, directory);
    }
    // The picture read back is the one drawn, whichever entry Open takes.
    const std::size_t at =
        static_cast<std::size_t>(std::find(c.Order.begin(), c.Order.end(), kNew) - c.Order.begin());
    // For the order {0, 1, kNew, 3} the index is 2. Every order that gets this far contains kNew,
    // so the search cannot run off the end.
    const IconReadResult back = ReadIconEntry(written, at);
    ASSERT_EQ(back.Error, "");
    EXPECT_EQ(back.Picture.Width, c.IconSize);
    // The source is one solid colour, so scaling to another size must leave the first pixel as it
    // was.
    EXPECT_EQ(back.Picture.Colors.front(), RGB(0xC0, 0x10, 0x20));
}

// GoogleTest builds test names from these strings, so they must be unique and consist of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Cases, Merge, testing::ValuesIn(kMergeCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(Merge, ThirtyTwoBitPictureReplacesItsSize) {
    const IconPlanes planes =
        BuildIconPlanes(TRaster(32, 32, RGB(0xC0, 0x10, 0x20)), 16, true, clWhite, 32);
    const IconFileEntry picture = MakeIconEntry(MakeIconImage(planes, 16));
    const TBytes written = MergeIconFile(WindowsIcon(), picture, 16);
    const IconListing listing = ListIcon(written);
    ASSERT_EQ(listing.Entries.size(), 4u);
    // The 16 pixel entry of the target was 8 bits deep, so a depth of 32 at position 0 can only
    // come from the picture.
    EXPECT_EQ(listing.Entries[0].BitDepth, 32);
    EXPECT_EQ(listing.Entries[0].Width, 16);
}

}  // namespace
