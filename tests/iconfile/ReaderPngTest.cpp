// SPDX-License-Identifier: GPL-3.0-or-later
// PNG entries: every colour type expanded to colours + alpha, and damaged PNGs refused.

#include <gtest/gtest.h>

#include <functional>

#include "ReaderFileBuilder.h"
#include "iconfile/IconReader.h"

namespace {

using namespace readertest;

// Builds small PNGs from recipes, wraps each as an icon entry and reads it back through ReadIcon.
// One table checks how colour types become colours, alpha and bit depth; another damages a good
// PNG in one way per row and expects an exact message. Damage meant to be found behind a chunk's
// checksum has that CRC recomputed, or the checksum alone would explain the refusal. Sizes out of
// range get a message naming the size, while the other damage gets this one.
constexpr char kBadPng[] = "повреждённые данные PNG";

// BitDepth is the expected bits per whole pixel, not per sample: 16-bit RGBA gives 4 × 16 = 64.
struct TPngCase {
    const char* Name;
    TPngRecipe Recipe;
    int BitDepth;
    std::vector<TColor> Colors;
    std::vector<std::uint8_t> Alpha;
};

// Makes a one-row image, so rows holds just that row's packed samples, without a filter byte. The
// palette is RGB triples and transparency has one alpha byte per palette entry.
TPngRecipe Png(int width, int colorType, int sampleBits, TBytes rows, TBytes palette = {},
               TBytes transparency = {}) {
    return TPngRecipe{width,
                      1,
                      colorType,
                      sampleBits,
                      std::move(rows),
                      std::move(palette),
                      std::move(transparency),
                      {}};
}

// In the palette case pixels 1, 0 pick (40, 50, 60) and then (10, 20, 30). The single transparency
// byte belongs to entry 0, so the second pixel gets 0x80 and the first stays at 255. One-bit grey
// reads from the top bit: 101 gives white, black, white. Of a 16-bit sample such as 0x1234 the
// high byte 0x12 remains.
const TPngCase kPngCases[] = {
    {"Rgba",
     Png(3, 6, 8, {255, 0, 0, 255, 0, 255, 0, 128, 17, 34, 51, 0}),
     32,
     {RGB(255, 0, 0), RGB(0, 255, 0), RGB(17, 34, 51)},
     {255, 128, 0}},
    {"RgbIsOpaque",
     Png(2, 2, 8, {1, 2, 3, 250, 251, 252}),
     24,
     {RGB(1, 2, 3), RGB(250, 251, 252)},
     {255, 255}},
    {"PaletteWithTransparency",
     Png(2, 3, 8, {1, 0}, {10, 20, 30, 40, 50, 60}, {0x80}),
     8,
     {RGB(40, 50, 60), RGB(10, 20, 30)},
     {255, 0x80}},
    {"OneBitGrey", Png(3, 0, 1, {0b10100000}), 1, {clWhite, clBlack, clWhite}, {255, 255, 255}},
    {"GreyWithAlpha", Png(1, 4, 8, {100, 50}), 16, {RGB(100, 100, 100)}, {50}},
    {"SixteenBitKeepsHighBytes",
     Png(1, 6, 16, {0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF0}),
     64,
     {RGB(0x12, 0x56, 0x9A)},
     {0xDE}},
};

void PrintTo(const TPngCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReaderPngTypes : public testing::TestWithParam<TPngCase> {};

TEST_P(ReaderPngTypes, ExpandsToColoursAndAlpha) {
    const TPngCase& c = GetParam();
    const IconReadResult result = ReadIcon(IconFile(PngFile(c.Recipe)));
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Width, c.Recipe.Width);
    EXPECT_EQ(result.Picture.Height, 1);
    EXPECT_EQ(result.Picture.BitDepth, c.BitDepth);
    EXPECT_EQ(result.Picture.Colors, c.Colors);
    EXPECT_EQ(result.Picture.Alpha, c.Alpha);
    // The mask stays 0 even for the RGBA pixel whose alpha is 0: transparency from a PNG is told
    // by Alpha alone.
    EXPECT_EQ(result.Picture.Mask, std::vector<std::uint8_t>(c.Colors.size(), 0));
}

INSTANTIATE_TEST_SUITE_P(ColourTypes, ReaderPngTypes, testing::ValuesIn(kPngCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(ReaderPng, LargestAllowedSizeSpansSeveralDeflateBlocks) {
    TPngRecipe recipe{256, 256, 6, 8, TBytes(256 * 256 * 4, 0), {}, {}, {}};
    // The last pixel begins at 262144 - 4 = 262140. All others are zero, so the values below
    // appear only if the data was decoded to its very end.
    const std::size_t last = recipe.Rows.size() - 4;
    recipe.Rows[last] = 9;  // bottom-right pixel: red 9, opaque
    recipe.Rows[last + 3] = 255;
    const IconReadResult result = ReadIcon(IconFile(PngFile(recipe)));
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Width, 256);
    EXPECT_EQ(result.Picture.Height, 256);
    EXPECT_EQ(result.Picture.Colors.back(), RGB(9, 0, 0));
    EXPECT_EQ(result.Picture.Alpha.back(), 255);
    EXPECT_EQ(result.Picture.Alpha.front(), 0);
}

// The undamaged starting point: one row of two opaque pixels. The text is there so that the damage
// cases have a tEXt chunk to find.
TBytes GoodPng() {
    TPngRecipe recipe = Png(2, 6, 8, {1, 2, 3, 255, 4, 5, 6, 255});
    recipe.Text = "Comment";
    return PngFile(recipe);
}

// Overwrites bytes in the IHDR body, which begins 8 bytes into the chunk, after its length and
// type. Offsets in the body are 0 for width, 4 for height, 8 for sample depth, 9 for colour type
// and 12 for interlace; numbers are big-endian. The CRC is renewed last, over the changed bytes.
void SetIhdrField(TBytes& png, std::size_t offsetInBody, std::vector<std::uint8_t> value) {
    const std::size_t ihdr = FindChunk(png, "IHDR");
    for (std::size_t i = 0; i < value.size(); ++i) png.at(ihdr + 8 + offsetInBody + i) = value[i];
    FixChunkCrc(png, ihdr);
}

struct TDamageCase {
    const char* Name;
    std::function<void(TBytes&)> Damage;
    std::string Error;
};

// Offsets count from a chunk's length field. IHDR + 21 is 8 + 13 body bytes, the first byte of the
// stored CRC, while IDAT + 10 and tEXt + 8 hit the body and leave the CRC stale.
const TDamageCase kDamageCases[] = {
    {"ImageDataCrc", [](TBytes& p) { p[FindChunk(p, "IDAT") + 10] ^= 1; }, kBadPng},
    {"HeaderCrc", [](TBytes& p) { p[FindChunk(p, "IHDR") + 21] ^= 1; }, kBadPng},
    // Ancillary chunks too: a bad CRC anywhere means a damaged file.
    {"TextChunkCrc", [](TBytes& p) { p[FindChunk(p, "tEXt") + 8] ^= 1; }, kBadPng},
    {"ZlibChecksum",
     [](TBytes& p) {
         const std::size_t idat = FindChunk(p, "IDAT");
         // The low length byte is enough because this tiny image's data stays under 256 bytes.
         const std::size_t length = p[idat + 3];
         // The zlib stream ends in its own checksum, so the last body byte belongs to that. With
         // the chunk CRC renewed, only inflating the data can show the damage.
         p[idat + 8 + length - 1] ^= 1;
         FixChunkCrc(p, idat);
     },
     kBadPng},
    {"TooLittleImageData",
     [](TBytes& p) {
         // The header now promises two rows while the data still holds one.
         SetIhdrField(p, 4, {0, 0, 0, 2});
     },
     kBadPng},
    // Would have libpng allocate a gigabyte before finding the data missing.
    {"ChunkLongerThanEntry", [](TBytes& p) { p[FindChunk(p, "tEXt")] = 0x40; }, kBadPng},
    {"NoEndChunk", [](TBytes& p) { p.resize(FindChunk(p, "IEND")); }, kBadPng},
    {"UnknownColourType", [](TBytes& p) { SetIhdrField(p, 9, {5}); }, kBadPng},
    {"DepthNotAllowedForRgba", [](TBytes& p) { SetIhdrField(p, 8, {4}); }, kBadPng},
    {"Interlace method 2", [](TBytes& p) { SetIhdrField(p, 12, {2}); }, kBadPng},
    {"HeaderNotFirst", [](TBytes& p) { p[FindChunk(p, "IHDR") + 4] = 'X'; }, kBadPng},
    {"ZeroWidth",
     [](TBytes& p) {
         SetIhdrField(p, 0, {0, 0, 0, 0});
     },
     "недопустимый размер изображения: 0 × 1"},
    {"TooWide",
     [](TBytes& p) {
         // 0x0101 is 257, one more than the largest edge accepted above.
         SetIhdrField(p, 0, {0, 0, 1, 1});
     },
     "недопустимый размер изображения: 257 × 1"},
    {"HugeHeight",
     [](TBytes& p) {
         SetIhdrField(p, 4, {0x7F, 0xFF, 0xFF, 0xFF});
     },
     "недопустимый размер изображения: 2 × 2147483647"},
};

void PrintTo(const TDamageCase& c, std::ostream* os) {
    *os << c.Name;
}

class ReaderPngDamage : public testing::TestWithParam<TDamageCase> {};

TEST_P(ReaderPngDamage, IsRefused) {
    TBytes png = GoodPng();
    GetParam().Damage(png);
    EXPECT_EQ(ReadIcon(IconFile(png)).Error, GetParam().Error);
}

INSTANTIATE_TEST_SUITE_P(Damages, ReaderPngDamage, testing::ValuesIn(kDamageCases),
                         [](const auto& info) {
                             std::string name = info.param.Name;
                             // Test names may hold only letters, digits and underscores, so
                             // "Interlace method 2" becomes "Interlacemethod2".
                             std::erase(name, ' ');
                             return name;
                         });

// The directory gives the entry fewer bytes than the PNG has: libpng must
// not read on into whatever follows.
TEST(ReaderPng, EntryShorterThanThePngIsRefusedAtEveryLength) {
    const TBytes png = GoodPng();
    // 8 bytes is the PNG signature, so each length tried keeps it whole. The loop stops one byte
    // short of the full PNG.
    for (std::size_t length = 8; length < png.size(); ++length) {
        TBytes file = IconFile(png);
        // Only the directory's length shrinks. The rest of the PNG is still in the file, so a
        // reader that ignored the length would succeed.
        PutEntryField(file, 0, IconLayout::DirectoryEntry::ImageBytes,
                      static_cast<std::uint32_t>(length));
        EXPECT_EQ(ReadIcon(file).Error, kBadPng) << "entry of " << length << " bytes";
    }
}

TEST(ReaderPng, BytesAfterTheEndChunkAreIgnored) {
    TBytes png = GoodPng();
    png.insert(png.end(), 16, 0xEE);
    const IconReadResult result = ReadIcon(IconFile(png));
    ASSERT_EQ(result.Error, "");
    EXPECT_EQ(result.Picture.Colors, (std::vector<TColor>{RGB(1, 2, 3), RGB(4, 5, 6)}));
}

}  // namespace
