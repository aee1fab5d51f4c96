// SPDX-License-Identifier: GPL-3.0-or-later
// Broken files made from good ones: every one must end in a clear reason or
// in the right picture, never in a read outside the file.

#include <gtest/gtest.h>

#include "ReaderFileBuilder.h"
#include "iconfile/IconReader.h"

namespace {

using namespace readertest;
using IconLayout::BitmapHeader;
using IconLayout::Directory;
using IconLayout::DirectoryEntry;

// These texts are compared with the reader's messages letter for letter, so a change of wording
// there has to be repeated here. Images are numbered from 1 in them.
constexpr char kTruncated[] = "данные изображения обрезаны";
constexpr char kOutOfFile[] = "изображение 1 выходит за конец файла";
constexpr char kInsideDirectory[] = "изображение 1 начинается внутри каталога";

// A 4 × 2 four-bit icon: header, 16 colours, 8 bytes of colour and 8 of mask.
constexpr std::size_t kEntryBytes = BitmapHeader::Bytes + 16 * 4 + 8 + 8;

// The entry comes to 40 + 64 + 8 + 8 = 120 bytes: four pixels take 2 bytes of colour and half a
// byte of mask, and both kinds of row are padded to 4. Palette entry i has red i × 10, so a
// pixel's colour reveals its index.
TBitmapRecipe FourBitSpec() {
    TBitmapRecipe recipe;
    recipe.Width = 4;
    recipe.Height = 2;
    recipe.Depth = 4;
    for (int i = 0; i < 16; ++i)
        recipe.Palette.push_back(RGB(static_cast<std::uint8_t>(i * 10), 0, 0));
    // The last pixel uses index 15, the end of the palette, and gives red 150.
    recipe.Pixels = {0, 1, 2, 3, 4, 5, 6, 15};
    recipe.Mask = {1, 0, 0, 0, 0, 0, 0, 1};
    return recipe;
}

// Worked out by hand from the palette and the pixels above, so that the expected picture does not
// depend on the reader.
const std::vector<TColor> kFourBitColors = {RGB(0, 0, 0),  RGB(10, 0, 0), RGB(20, 0, 0),
                                            RGB(30, 0, 0), RGB(40, 0, 0), RGB(50, 0, 0),
                                            RGB(60, 0, 0), RGB(150, 0, 0)};
const std::vector<std::uint8_t> kFourBitMask = {1, 0, 0, 0, 0, 0, 0, 1};

// The directory takes 22 bytes and the entry 120, so the file is 142 bytes long; the boundary
// cases below are built around these numbers.
TBytes FourBitFile() {
    return IconFile(BitmapEntry(FourBitSpec()));
}

// What a lying field must lead to besides a reason of its own.
const std::string kSamePicture = "(same picture)";
// The outcomes in brackets are markers that the test compares by value. They must never be equal
// to a message of the reader, and they must be defined before the table that copies them.
const std::string kEmpty = "(no images)";
const std::string kAnyOutcome = "(error or a picture)";

// Where the headers of a file built by IconFile start.
constexpr std::size_t kInFile = 0;
// Field offsets are relative to the header they belong to, so each case names the start of that
// header along with the field.
constexpr std::size_t kInEntry = kDirectoryEntryAt;
constexpr std::size_t kInBitmap = kFirstEntryAt;

struct TLieCase {
    const char* Name;
    std::size_t HeaderAt;
    IconLayout::TField Field;
    // The value that replaces the true one; the rest of the file is left as it was.
    std::uint32_t Value;
    // Either one of the bracketed markers or the full text of the expected error.
    std::string Outcome;
};

void PrintTo(const TLieCase& c, std::ostream* os) {
    *os << c.Name;
}

// With a count of two the directory would end at 38, so the image at 22 falls inside it. An offset
// one byte late ends at 143 in a file of 142. The largest offset would wrap round in 32-bit
// arithmetic if the size were added to it. A width of 17 needs 12 bytes a row, 24 for the colours
// alone, and 16 are left. The stored height counts colour and mask rows together: 4 means two
// rows, 3 cannot be halved, and 0x7FFFFFFE means 1073741823.
const TLieCase kLieCases[] = {
    // The directory header.
    {"ReservedSet", kInFile, Directory::Reserved, 1, "это не файл иконки"},
    {"TypeZero", kInFile, Directory::Type, 0, "это не файл иконки"},
    {"TypeThree", kInFile, Directory::Type, 3, "это не файл иконки"},
    {"TypeBigEndian", kInFile, Directory::Type, 0x0100, "это не файл иконки"},
    {"CountZero", kInFile, Directory::Count, 0, kEmpty},
    {"CountTwo", kInFile, Directory::Count, 2, kInsideDirectory},
    {"CountMax", kInFile, Directory::Count, 65535, "каталог изображений обрезан"},
    // The directory entry: its picture fields are not believed.
    {"DirectoryWidth", kInEntry, DirectoryEntry::Width, 16, kSamePicture},
    {"DirectoryHeight", kInEntry, DirectoryEntry::Height, 0, kSamePicture},
    {"DirectoryColourCount", kInEntry, DirectoryEntry::ColorCount, 99, kSamePicture},
    {"DirectoryReserved", kInEntry, DirectoryEntry::Reserved, 0xFF, kSamePicture},
    {"DirectoryPlanes", kInEntry, DirectoryEntry::Planes, 0xFFFF, kSamePicture},
    {"DirectoryDepth", kInEntry, DirectoryEntry::BitCount, 7, kSamePicture},
    {"SizeZero", kInEntry, DirectoryEntry::ImageBytes, 0, kTruncated},
    {"SizeOneShort", kInEntry, DirectoryEntry::ImageBytes, kEntryBytes - 1, kTruncated},
    {"SizeOneOver", kInEntry, DirectoryEntry::ImageBytes, kEntryBytes + 1, kOutOfFile},
    {"SizeMax", kInEntry, DirectoryEntry::ImageBytes, 0xFFFFFFFF, kOutOfFile},
    {"OffsetZero", kInEntry, DirectoryEntry::ImageAt, 0, kInsideDirectory},
    {"OffsetInDirectory", kInEntry, DirectoryEntry::ImageAt, kFirstEntryAt - 1, kInsideDirectory},
    {"OffsetOneLate", kInEntry, DirectoryEntry::ImageAt, kFirstEntryAt + 1, kOutOfFile},
    {"OffsetAtEnd", kInEntry, DirectoryEntry::ImageAt, kFirstEntryAt + kEntryBytes, kOutOfFile},
    {"OffsetMax", kInEntry, DirectoryEntry::ImageAt, 0xFFFFFFFF, kOutOfFile},
    // The bitmap header.
    {"HeaderSizeZero", kInBitmap, BitmapHeader::HeaderBytes, 0,
     "неподдерживаемый заголовок изображения: 0 байт"},
    {"HeaderSizeCore", kInBitmap, BitmapHeader::HeaderBytes, 12,
     "неподдерживаемый заголовок изображения: 12 байт"},
    {"HeaderSizeMax", kInBitmap, BitmapHeader::HeaderBytes, 0xFFFFFFFF,
     "неподдерживаемый заголовок изображения: 4294967295 байт"},
    {"HeaderSizeV4", kInBitmap, BitmapHeader::HeaderBytes, 108, kTruncated},
    {"WidthZero", kInBitmap, BitmapHeader::Width, 0, "недопустимый размер изображения: 0 × 2"},
    {"WidthNegative", kInBitmap, BitmapHeader::Width, 0xFFFFFFFF,
     "недопустимый размер изображения: -1 × 2"},
    {"WidthMin", kInBitmap, BitmapHeader::Width, 0x80000000,
     "недопустимый размер изображения: -2147483648 × 2"},
    {"Width257", kInBitmap, BitmapHeader::Width, 257, "недопустимый размер изображения: 257 × 2"},
    {"WidthMax", kInBitmap, BitmapHeader::Width, 0x7FFFFFFF,
     "недопустимый размер изображения: 2147483647 × 2"},
    {"WidthNeedsLongerRows", kInBitmap, BitmapHeader::Width, 17, kTruncated},
    {"HeightZero", kInBitmap, BitmapHeader::Height, 0, "недопустимый размер изображения: 4 × 0"},
    {"HeightOdd", kInBitmap, BitmapHeader::Height, 3, "нечётная высота в заголовке изображения: 3"},
    {"HeightTopDown", kInBitmap, BitmapHeader::Height, static_cast<std::uint32_t>(-4),
     "изображение записано сверху вниз, в иконке так нельзя"},
    {"HeightMin", kInBitmap, BitmapHeader::Height, 0x80000000,
     "изображение записано сверху вниз, в иконке так нельзя"},
    {"HeightHuge", kInBitmap, BitmapHeader::Height, 0x7FFFFFFE,
     "недопустимый размер изображения: 4 × 1073741823"},
    {"HeightNeedsMoreRows", kInBitmap, BitmapHeader::Height, 6, kTruncated},
    {"HeightNotDoubled", kInBitmap, BitmapHeader::Height, 2, kAnyOutcome},
    {"PlanesZero", kInBitmap, BitmapHeader::Planes, 0, kSamePicture},
    {"DepthZero", kInBitmap, BitmapHeader::BitCount, 0, "неподдерживаемая глубина цвета: 0"},
    {"DepthTwo", kInBitmap, BitmapHeader::BitCount, 2, "неподдерживаемая глубина цвета: 2"},
    {"DepthSeven", kInBitmap, BitmapHeader::BitCount, 7, "неподдерживаемая глубина цвета: 7"},
    {"Depth64", kInBitmap, BitmapHeader::BitCount, 64, "неподдерживаемая глубина цвета: 64"},
    {"DepthMax", kInBitmap, BitmapHeader::BitCount, 0xFFFF,
     "неподдерживаемая глубина цвета: 65535"},
    {"DepthEightNeedsBiggerPalette", kInBitmap, BitmapHeader::BitCount, 8, kTruncated},
    {"DepthOne", kInBitmap, BitmapHeader::BitCount, 1, kAnyOutcome},
    {"Depth24", kInBitmap, BitmapHeader::BitCount, 24, kAnyOutcome},
    {"Depth32", kInBitmap, BitmapHeader::BitCount, 32, kAnyOutcome},
    {"Rle8", kInBitmap, BitmapHeader::Compression, 1, "сжатие RLE в иконках не поддерживается"},
    {"Rle4", kInBitmap, BitmapHeader::Compression, 2, "сжатие RLE в иконках не поддерживается"},
    {"BitfieldsOnFourBit", kInBitmap, BitmapHeader::Compression, 3,
     "неподдерживаемое сжатие изображения: 3"},
    {"Jpeg", kInBitmap, BitmapHeader::Compression, 4, "неподдерживаемое сжатие изображения: 4"},
    {"EmbeddedPng", kInBitmap, BitmapHeader::Compression, 5,
     "неподдерживаемое сжатие изображения: 5"},
    {"CompressionMax", kInBitmap, BitmapHeader::Compression, 0xFFFFFFFF,
     "неподдерживаемое сжатие изображения: 4294967295"},
    {"ImageSize", kInBitmap, BitmapHeader::ImageBytes, 0xFFFFFFFF, kSamePicture},
    {"HorizontalResolution", kInBitmap, BitmapHeader::XPixelsPerMeter, 0xFFFFFFFF, kSamePicture},
    {"VerticalResolution", kInBitmap, BitmapHeader::YPixelsPerMeter, 0x80000000, kSamePicture},
    {"ColoursUsedFull", kInBitmap, BitmapHeader::ColorsUsed, 16, kSamePicture},
    {"ColoursUsedTooMany", kInBitmap, BitmapHeader::ColorsUsed, 17,
     "неверное число цветов палитры: 17"},
    {"ColoursUsedMax", kInBitmap, BitmapHeader::ColorsUsed, 0xFFFFFFFF,
     "неверное число цветов палитры: 4294967295"},
    {"ColoursUsedFewer", kInBitmap, BitmapHeader::ColorsUsed, 2, kAnyOutcome},
    {"ColoursImportant", kInBitmap, BitmapHeader::ColorsImportant, 0xFFFFFFFF, kSamePicture},
};

class ReaderLyingField : public testing::TestWithParam<TLieCase> {};

TEST_P(ReaderLyingField, GivesTheReasonOrThePicture) {
    const TLieCase& c = GetParam();
    TBytes file = FourBitFile();
    // One field at a time, so a failure points at the check for that field.
    PutField(file, c.HeaderAt, c.Field, c.Value);
    const IconReadResult result = ReadIcon(file);

    // Used where the changed field still describes something readable, such as a height of 2,
    // meaning one row. The content is left open, but there must be either an error or a picture,
    // never both and never neither.
    if (c.Outcome == kAnyOutcome) {
        EXPECT_EQ(result.Error.empty(), !result.Picture.IsEmpty()) << result.Error;
    } else if (c.Outcome == kEmpty) {
        // A count of zero is a valid file without images, so neither an error nor a picture is
        // expected.
        EXPECT_EQ(result.Error, "");
        EXPECT_TRUE(result.Picture.IsEmpty());
    } else if (c.Outcome == kSamePicture) {
        // The directory's own idea of size and depth, and header fields such as resolution, must
        // have no effect on the result.
        ASSERT_EQ(result.Error, "");
        EXPECT_EQ(result.Picture.Colors, kFourBitColors);
        EXPECT_EQ(result.Picture.Mask, kFourBitMask);
    } else {
        EXPECT_EQ(result.Error, c.Outcome);
        // A refused file must not hand back a half-decoded picture beside its error.
        EXPECT_TRUE(result.Picture.IsEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(Fields, ReaderLyingField, testing::ValuesIn(kLieCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReaderCut, FileCutAtEveryByte) {
    const TBytes file = FourBitFile();
    // Pins the 142 bytes that the limits below are derived from; if the builder changed its
    // layout, this fails first.
    ASSERT_EQ(file.size(), kFirstEntryAt + kEntryBytes);
    for (std::size_t length = 0; length < file.size(); ++length) {
        const TBytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
        // The directory still promises the full entry, so three answers are possible: up to 5
        // bytes the header is incomplete, from 6 to 21 the record is, and from 22 to 141 the image
        // runs past the end.
        const char* expected = length < Directory::Bytes ? "файл слишком короткий"
                               : length < kFirstEntryAt ? "каталог изображений обрезан"
                                                        : kOutOfFile;
        EXPECT_EQ(ReadIcon(cut).Error, expected) << "cut at " << length;
    }
}

// The directory agrees with the shorter entry, so the cut reaches the checks
// of the header, the palette and both planes. Two cuts leave a layout other
// writers use (ReaderLeniencyTest): no mask, and mask rows of one byte.
TEST(ReaderCut, EntryCutAtEveryByte) {
    const TBytes entry = BitmapEntry(FourBitSpec());
    ASSERT_EQ(entry.size(), kEntryBytes);
    // 40 + 64 + 8 = 112, the point where the mask begins.
    constexpr std::size_t kColorEnd = BitmapHeader::Bytes + 16 * 4 + 8;
    for (std::size_t length = 0; length < entry.size(); ++length) {
        const TBytes cut(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(length));
        // At 112 bytes there is no mask at all, and at 114 there are two bytes, one for each of
        // the two rows. Both are read without an error; every other length is refused.
        const bool otherLayout = length == kColorEnd || length == kColorEnd + 2;
        // IconFile is given the shortened entry, so the size in the directory is the shortened one
        // and the check against the end of the file passes.
        EXPECT_EQ(ReadIcon(IconFile(cut)).Error, otherLayout ? "" : kTruncated)
            << "entry cut at " << length;
    }
}

// A 32-bit entry may end after its colour plane: without its mask the alpha decides.
TEST(ReaderCut, ThirtyTwoBitEntryCutInItsMaskKeepsItsColours) {
    TBitmapRecipe recipe;
    recipe.Width = 2;
    recipe.Height = 2;
    recipe.Depth = 32;
    // The top byte is alpha: 255, 128, 0, 255. As it is not zero throughout, it is kept in the
    // picture.
    recipe.Pixels = {0xFF010203, 0x80040506, 0x00070809, 0xFF0A0B0C};
    recipe.Mask = {1, 1, 1, 1};
    const TBytes entry = BitmapEntry(recipe);
    // 40 + 2 × 2 × 4 = 56, as there is no palette at this depth; the full mask adds two rows of 4
    // bytes.
    constexpr std::size_t kColorEnd = BitmapHeader::Bytes + 16;
    // The mask is set everywhere, so a bottom row begins with 0xC0 followed by zero padding. With
    // 58 bytes the 0xC0 is taken as the whole bottom row and the 0x00 after it as the top row,
    // which leaves the set pixels in the lower half: {0, 0, 1, 1}.
    const std::vector<std::uint8_t> kAllSet(4, 1), kNoneSet(4, 0), kBottomSet{0, 0, 1, 1};
    ASSERT_EQ(entry.size(), kColorEnd + 8);
    // Up to and including the full length, so the uncut entry is checked as well, with its mask
    // intact.
    for (std::size_t length = 0; length <= entry.size(); ++length) {
        const TBytes cut(entry.begin(), entry.begin() + static_cast<std::ptrdiff_t>(length));
        const IconReadResult result = ReadIcon(IconFile(cut));
        // While a colour is missing the entry is refused; from here on a missing or partial mask
        // is no longer an error.
        if (length < kColorEnd) {
            EXPECT_EQ(result.Error, kTruncated) << "entry cut at " << length;
            continue;
        }
        ASSERT_EQ(result.Error, "") << "entry cut at " << length;
        EXPECT_EQ(result.Picture.Colors,
                  (std::vector<TColor>{RGB(1, 2, 3), RGB(4, 5, 6), RGB(7, 8, 9), RGB(10, 11, 12)}));
        // The alpha must not depend on how much of the mask is left.
        EXPECT_EQ(result.Picture.Alpha, (std::vector<std::uint8_t>{255, 128, 0, 255}));
        // Two bytes left read as mask rows of one byte each: the bottom row's
        // first byte and its padding.
        const std::vector<std::uint8_t> mask = length == entry.size()    ? kAllSet
                                               : length == kColorEnd + 2 ? kBottomSet
                                                                         : kNoneSet;
        // Any remainder other than 2 or the full 8 bytes counts as no mask, and the picture is
        // then opaque as far as the mask goes.
        EXPECT_EQ(result.Picture.Mask, mask);
    }
}

struct TMaskCase {
    const char* Name;
    int Depth;
    // Red, green and blue in that order, so a first mask of 0x001F puts red in the low bits.
    std::vector<std::uint32_t> Masks;
};

void PrintTo(const TMaskCase& c, std::ostream* os) {
    *os << c.Name;
}

// The accepted layouts are in ReaderBitmapTest.cpp: 565, and 0xFF0000, 0xFF00, 0xFF at 32 bits.
// These rows have fewer bits in a channel, the channels in reverse, or no bits at all.
const TMaskCase kOddMasks[] = {
    {"SixteenBit444", 16, {0x0F00, 0x00F0, 0x000F}},
    {"SixteenBitBlueFirst", 16, {0x001F, 0x03E0, 0x7C00}},
    {"ThirtyTwoBitBlueFirst", 32, {0x0000FF, 0x00FF00, 0xFF0000}},
    {"ThirtyTwoBitNoMasks", 32, {0, 0, 0}},
};

class ReaderColourMasks : public testing::TestWithParam<TMaskCase> {};

// The entry is otherwise well formed, so the masks alone lead to the refusal; the reader must not
// go on and return swapped or wrongly scaled colours.
TEST_P(ReaderColourMasks, OtherThanTheStandardOnesAreRefused) {
    TBitmapRecipe recipe;
    recipe.Depth = GetParam().Depth;
    recipe.Pixels = {0};
    recipe.Compression = IconLayout::kBitfields;
    recipe.ColorMasks = GetParam().Masks;
    EXPECT_EQ(ReadIcon(IconFile(BitmapEntry(recipe))).Error, "неподдерживаемые маски цветов");
}

INSTANTIATE_TEST_SUITE_P(Masks, ReaderColourMasks, testing::ValuesIn(kOddMasks),
                         [](const auto& info) { return std::string(info.param.Name); });

// The upper limit from the accepted side: 256 is read, while the Width257 case above is refused.
TEST(ReaderEdges, LargestBitmapIsRead) {
    TBitmapRecipe recipe;
    recipe.Width = 256;
    recipe.Height = 256;
    recipe.Depth = 1;
    recipe.Palette = {clBlack, clWhite};
    recipe.Pixels.assign(256 * 256, 0);
    // The last pixel is the bottom right corner, which the file stores in its first row. Together
    // with the first pixel it shows that the whole height was read and turned the right way up.
    recipe.Pixels.back() = 1;
    const IconReadResult result = ReadIcon(IconFile(BitmapEntry(recipe)));
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Colors.back(), clWhite);
    EXPECT_EQ(result.Picture.Colors.front(), clBlack);
}

TEST(ReaderEdges, NotAnIconAtAll) {
    // The text is 20 bytes long, so it passes the length check, and its first two letters land in
    // the reserved word, which has to be zero.
    const std::string text = "GIF89a and then some";
    EXPECT_EQ(ReadIcon(TBytes(text.begin(), text.end())).Error, "это не файл иконки");
}

}  // namespace
