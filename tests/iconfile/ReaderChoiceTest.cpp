// SPDX-License-Identifier: GPL-3.0-or-later
// Which entry of a many-image file is decoded.

#include <gtest/gtest.h>

#include "ReaderFileBuilder.h"
#include "iconfile/IconReader.h"

namespace {

using namespace readertest;

// Each entry is one solid colour, so the picture tells which one was taken.
struct TEntryShape {
    int Width;
    int Height;
    int Depth;  // 0 = a PNG entry (RGBA, depth 32)
    // Becomes the red channel of every pixel, with green and blue zero. It must differ between the
    // entries of a case, or the test could not tell them apart.
    std::uint8_t Tag;
    // Written as both width and height of the directory record. Most cases leave it at 0, which
    // the format reads as 256, so the choice has to come from the size in the entry's own header.
    std::uint8_t DirectoryWidth = 0;
};

TBytes SolidEntry(const TEntryShape& shape) {
    const std::size_t pixels = static_cast<std::size_t>(shape.Width) * shape.Height;
    // Pixels go in as the bytes red, green, blue, alpha, so the tag comes first and 255 makes them
    // opaque.
    if (shape.Depth == 0) {
        TBytes rows;
        for (std::size_t i = 0; i < pixels; ++i) rows.insert(rows.end(), {shape.Tag, 0, 0, 255});
        return PngFile(TPngRecipe{shape.Width, shape.Height, 6, 8, rows, {}, {}, {}});
    }
    TBitmapRecipe recipe;
    recipe.Width = shape.Width;
    recipe.Height = shape.Height;
    recipe.Depth = shape.Depth;
    if (shape.Depth <= 8) {
        recipe.Palette = {RGB(shape.Tag, 0, 0)};
        // The palette has a single colour, and the header has to say so: a count of zero would
        // stand for the full palette of that depth.
        recipe.ColorsUsed = 1;
        recipe.Pixels.assign(pixels, 0);
    } else {
        // Puts the tag in the red byte of 0xRRGGBB, which suits 24 and 32 bits but would not fit a
        // 16-bit pixel. At 32 bits the alpha is zero in every pixel.
        recipe.Pixels.assign(pixels, std::uint32_t{shape.Tag} << 16);
    }
    return BitmapEntry(recipe);
}

struct TChoiceCase {
    const char* Name;
    std::vector<TEntryShape> Entries;
    std::uint8_t ChosenTag;
    int Width;
    int Height;
    // The depth the reader reports, so a PNG entry given as 0 above is expected here as 32.
    int Depth;
};

// The order of preference the rows spell out: a 32 × 32 entry, then 16 × 16, then the largest
// square, then simply the first. Within one size the deepest wins, and among equals the one listed
// first. A PNG counts as 32 bits deep, so it ties with a 32-bit bitmap of the same size and wins
// by coming earlier. An entry of 32 × 16 does not count as 32.
const TChoiceCase kChoiceCases[] = {
    {"DeepestOf32",
     {{16, 16, 32, 1}, {32, 32, 4, 2}, {32, 32, 32, 3}, {32, 32, 24, 4}, {48, 48, 32, 5}},
     3,
     32,
     32,
     32},
    {"FirstOfEquallyDeep", {{32, 32, 24, 1}, {32, 32, 24, 2}}, 1, 32, 32, 24},
    {"ThirtyTwoBeforeSixteen", {{16, 16, 32, 1}, {32, 32, 1, 2}}, 2, 32, 32, 1},
    {"DeepestOf16WithoutA32", {{48, 48, 32, 1}, {16, 16, 4, 2}, {16, 16, 8, 3}}, 3, 16, 16, 8},
    {"LargestWhenNeitherSize", {{48, 48, 32, 1}, {64, 64, 32, 2}, {20, 20, 32, 3}}, 2, 64, 64, 32},
    {"DeepestOfTheLargest", {{64, 64, 8, 1}, {64, 64, 0, 2}, {64, 64, 24, 3}}, 2, 64, 64, 32},
    {"FirstWhenNoneIsSquare", {{48, 32, 32, 1}, {64, 48, 32, 2}}, 1, 48, 32, 32},
    {"NotSquareIsNot32", {{32, 16, 32, 1}, {16, 16, 24, 2}}, 2, 16, 16, 24},
    {"PngAmongBitmaps", {{256, 256, 0, 1}, {32, 32, 8, 2}, {32, 32, 0, 3}}, 3, 32, 32, 32},
    {"BitmapBeatsShallowerPng", {{32, 32, 0, 1}, {32, 32, 32, 2}}, 1, 32, 32, 32},
    // Directories lie; the entry's own header says 48.
    {"HeaderSizeNotDirectorySize", {{48, 48, 32, 1, 32}, {16, 16, 24, 2, 16}}, 2, 16, 16, 24},
};

void PrintTo(const TChoiceCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReaderChoice : public testing::TestWithParam<TChoiceCase> {};

TEST_P(ReaderChoice, TakesTheRightEntry) {
    const TChoiceCase& c = GetParam();
    std::vector<TEntryBlob> blobs;
    // The same 32 is passed for every shape, whatever its real depth, so the record offers no help
    // in finding the deepest entry.
    for (const TEntryShape& shape : c.Entries)
        blobs.push_back({SolidEntry(shape), shape.DirectoryWidth, shape.DirectoryWidth, 32});
    const IconReadResult result = ReadIcon(IconFile(blobs));
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Width, c.Width);
    EXPECT_EQ(result.Picture.Height, c.Height);
    EXPECT_EQ(result.Picture.BitDepth, c.Depth);
    // Fatal, because front() on an empty vector is undefined.
    ASSERT_FALSE(result.Picture.Colors.empty());
    EXPECT_EQ(result.Picture.Colors.front(), RGB(c.ChosenTag, 0, 0));
}

INSTANTIATE_TEST_SUITE_P(Files, ReaderChoice, testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReaderChoiceOthers, PixelsOfEntriesNotChosenAreNotDecoded) {
    TBytes big = SolidEntry({256, 256, 0, 1});
    big[FindChunk(big, "IDAT") + 100] ^= 0xFF;  // breaks the zlib data and the CRC
    // The small entry must be returned without an error even though its larger neighbour carries
    // broken pixel data.
    const IconReadResult result = ReadIcon(IconFile({{big}, {SolidEntry({32, 32, 24, 2})}}));
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Colors.front(), RGB(2, 0, 0));
}

// A PNG entry whose header reads well and whose pixels do not decode.
TBytes DamagedPng(int edge, std::uint8_t tag) {
    TBytes png = SolidEntry({edge, edge, 0, tag});
    // Inverting a byte always changes it, so the checksum of the chunk no longer matches. The
    // image header comes before this chunk and stays intact, which lets the entry compete for
    // selection and fail only when decoded.
    png[FindChunk(png, "IDAT") + 20] ^= 0xFF;
    return png;
}

struct TFallbackCase {
    const char* Name;
    std::vector<TBytes> Entries;
    // Must not be 0 for an entry that is meant to be chosen, since the test takes 0 as the sign of
    // a refusal.
    std::uint8_t ChosenTag;  // 0: refused
    int Width;
};

void PrintTo(const TFallbackCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReaderFallback : public testing::TestWithParam<TFallbackCase> {};

// In SameSizeLowerDepth the damaged PNG ranks first as 32 bits deep, so the 24-bit entry is next
// and the 8-bit one is not reached. In ThenSixteen the 32 fails, then the PNG among the 16s, and
// the 4-bit bitmap is left.
TEST_P(ReaderFallback, TriesTheNextCandidateWhenTheChosenOneDoesNotDecode) {
    const TFallbackCase& c = GetParam();
    std::vector<TEntryBlob> blobs;
    for (const TBytes& entry : c.Entries) blobs.push_back({entry});
    const IconReadResult result = ReadIcon(IconFile(blobs));
    if (c.ChosenTag == 0) {
        // Once no candidate decodes, the error comes from the decoding, as every header here was
        // readable.
        EXPECT_EQ(result.Error, "повреждённые данные PNG");
        EXPECT_TRUE(result.Picture.IsEmpty());
        return;
    }
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Width, c.Width);
    ASSERT_FALSE(result.Picture.Colors.empty());
    EXPECT_EQ(result.Picture.Colors.front(), RGB(c.ChosenTag, 0, 0));
}

// The vector type is spelled out because ValuesIn cannot deduce one from a bare braced list.
INSTANTIATE_TEST_SUITE_P(
    Files, ReaderFallback,
    testing::ValuesIn(std::vector<TFallbackCase>{
        {"SameSizeLowerDepth",
         {SolidEntry({32, 32, 8, 1}), DamagedPng(32, 2), SolidEntry({32, 32, 24, 3})},
         3,
         32},
        {"ThenSixteen", {DamagedPng(32, 1), SolidEntry({16, 16, 4, 2}), DamagedPng(16, 3)}, 2, 16},
        // The file opens on another size rather than be refused.
        {"ThenAnotherSize", {DamagedPng(32, 1), SolidEntry({48, 48, 24, 2})}, 2, 48},
        {"NoneDecodes", {DamagedPng(16, 1), DamagedPng(32, 2)}, 0, 0},
    }),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(ReaderChoiceOthers, EntryThatCannotBeReadIsPassedOverBesideUsableOnes) {
    TBytes odd = SolidEntry({16, 16, 24, 1});
    // The position is 0 because this is a bare entry, not yet placed in a file, and its bitmap
    // header starts at its first byte.
    PutField(odd, 0, IconLayout::BitmapHeader::BitCount, 7);
    TBytes huge = SolidEntry({16, 16, 24, 3});
    PutField(huge, 0, IconLayout::BitmapHeader::Width,
             512);  // wider than any icon this reader takes
    const IconReadResult result =
        ReadIcon(IconFile({{odd}, {SolidEntry({32, 32, 24, 2})}, {huge}}));
    // Unreadable entries on both sides of the good one must neither stop the search nor leave an
    // error behind.
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Width, 32);
    EXPECT_EQ(result.Picture.Colors.front(), RGB(2, 0, 0));
}

// The second entry has the size that is normally preferred, yet the message must be about the
// depth of 7: with nothing usable, the order in the directory decides which reason is reported.
TEST(ReaderChoiceOthers, FileWithNoUsableEntryIsRefusedForTheFirstReason) {
    TBytes odd = SolidEntry({16, 16, 24, 1});
    PutField(odd, 0, IconLayout::BitmapHeader::BitCount, 7);
    TBytes rle = SolidEntry({32, 32, 8, 1});
    PutField(rle, 0, IconLayout::BitmapHeader::Compression, IconLayout::kRunLength8);
    const IconReadResult result = ReadIcon(IconFile({{odd}, {rle}}));
    EXPECT_EQ(result.Error, "неподдерживаемая глубина цвета: 7");
}

TEST(ReaderChoiceOthers, ChosenEntryOutsideTheBoundsOfTheFirstIsFound) {
    // The first entry lies at the end of the file, the second right after the directory.
    const TBytes first = SolidEntry({16, 16, 24, 1});
    const TBytes second = SolidEntry({32, 32, 24, 2});
    // The builder lays images out in the order given, so the 32 lands right after the directory
    // and the 16 at the end.
    TBytes file = IconFile({{second}, {first}});
    // Swap the two directory records so directory order differs from file order.
    const auto at = [&](std::size_t index) {
        return file.begin() + static_cast<std::ptrdiff_t>(IconLayout::DirectoryEntryAt(index));
    };
    // Exchanges the two 16-byte records, [0, 1) with [1, 2), which do not overlap. Offsets in them
    // count from the start of the file, so both still point at their own image. The directory now
    // lists the 16 first, while its data lies behind that of the 32.
    std::swap_ranges(at(0), at(1), at(1));
    const IconReadResult result = ReadIcon(file);
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Width, 32);
    EXPECT_EQ(result.Picture.Colors.front(), RGB(2, 0, 0));
}

}  // namespace
